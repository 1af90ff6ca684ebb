#pragma once
// The GLSL programs behind the engine's shaders, by shader name and level-of-detail variant name
// (docs/rendering.md lists them with the properties each honours). A shader the library does not
// know draws with kFallback (texture times colour, lit); a variant it does not know draws with the
// shader's first registered variant. Programs are compiled on first use and kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl_program.h"

namespace hearth::render {

enum class BlendMode { Opaque, Alpha, Additive };

// How a program draws besides its GLSL.
struct ProgramState {
  BlendMode blend = BlendMode::Opaque;
  bool depth_write = true;
  bool depth_test = true;
  // Also drawn where hidden behind other geometry (as a flat silhouette) when the material's
  // "_OccState" is not 0: the actors' see-through outline.
  bool occluded_pass = false;
};

struct ProgramEntry {
  std::string shader;   // the engine shader's name
  std::string variant;  // its LOD variant's name ("" for a shader without named variants)
  std::string defines;  // the features of the uber-shader this variant turns on
  ProgramState state;
  std::unique_ptr<GlProgram> program;  // built on first use
  bool failed = false;
};

class ProgramLibrary {
 public:
  static constexpr std::string_view kFallback = "Hearth/Fallback";
  static constexpr std::string_view kBlitCopy = "Hidden/BlitCopy";
  static constexpr std::string_view kColorAdjust = "Hidden/ColorAdjustEffect";
  static constexpr std::string_view kDepthOfField = "Hidden/DepthOfField";
  static constexpr std::string_view kUi = "Hidden/UIDrawList";
  static constexpr std::string_view kLines = "Hidden/DebugLines";
  static constexpr std::string_view kOccluded = "Hidden/Occluded";

  ProgramLibrary();

  // A project's own program for a shader name (replaces one of the same name and variant).
  void Register(std::string shader, std::string variant, std::string defines, ProgramState state);
  // The entry drawing `shader` at `variant`, with the fallbacks above; never null.
  ProgramEntry& Resolve(std::string_view shader, std::string_view variant);
  // Whether a program is registered for the shader name (no fallback).
  bool Knows(std::string_view shader) const;
  std::vector<std::string> shader_names() const;
  // The linked program of an entry; null (and logged once through `error`) when it fails.
  const GlProgram* Program(ProgramEntry& entry, std::string* error);

 private:
  std::vector<std::unique_ptr<ProgramEntry>> entries_;
};

}  // namespace hearth::render
