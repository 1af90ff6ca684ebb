#pragma once
// A linked GLSL program with its active uniforms by name (the renderer sets a material's values
// on the uniforms whose names are the material's property names).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/result.h"

namespace hearth::render {

class GlProgram {
 public:
  struct Uniform {
    std::string name;
    int location = -1;
    unsigned type = 0;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
  };

  // Compiles and links; the reason names `label` and carries the GL info log.
  static Result<GlProgram> Build(const std::string& label, const std::string& vertex,
                                 const std::string& fragment);
  GlProgram() = default;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  unsigned id() const { return id_; }
  int Location(const std::string& name) const;
  // Every active uniform not beginning with "hearth_" (the renderer's own: matrices, time).
  const std::vector<Uniform>& material_uniforms() const { return material_uniforms_; }

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
  std::vector<Uniform> material_uniforms_;
};

}  // namespace hearth::render
