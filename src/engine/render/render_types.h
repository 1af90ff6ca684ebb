#pragma once
// The render components as object-template types ("MeshRenderer", "SkinnedMeshRenderer",
// "TrailRenderer", "ParticleSystemRenderer", "ParticleSystem", and "PostProcessVolume" of
// engine/render/post_process_types.h), and materials made by shader
// name. Field formats: docs/content-formats.md.
#include <memory>
#include <string_view>

#include "engine/component_factory.h"
#include "engine/render/material.h"

namespace hearth::engine {

class Engine;

void RegisterRenderTypes(ComponentFactory& factory);

// A material of the named shader; an unknown name gives the error shader
// ("Hidden/InternalErrorShader") and an error line naming it, so the object still shows.
std::shared_ptr<Material> MakeMaterial(Engine& engine, std::string_view shader_name);

}  // namespace hearth::engine
