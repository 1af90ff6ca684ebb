#pragma once
// The template component type "PostProcessVolume": `profile` (a profile asset's name, or the
// profile inline as {"effects": {...}}), `isGlobal`, `weight`, `priority`. Format:
// docs/content-formats.md.
#include <functional>
#include <memory>
#include <string>

namespace hearth::engine {

class ComponentFactory;
class Engine;
class PostProcessProfile;

// How the `profile` field reaches a profile asset by name; the framework fills it in with its
// resource manager. The resolver returns a copy the volume then owns (null when the asset cannot
// be had, which the resolver logs). Left empty, a named profile is logged as unavailable.
struct PostProcessAssetResolver {
  std::function<std::shared_ptr<PostProcessProfile>(Engine&, const std::string& name)> profile;
};

void RegisterPostProcessTypes(ComponentFactory& factory, PostProcessAssetResolver resolver = {});

}  // namespace hearth::engine
