/*
 * Turns a vertex and a fragment source into a linked GL program and lists its active uniforms, so
 * the renderer can set values by name. Build compiles both stages, fixes the attribute slots,
 * links, then asks GL for the uniforms; a stage or link that fails ends in a reason with GL's log.
 * The resulting object alone owns the program id and passes it on by moving, with 0 for none. The
 * GL context has to be current for Build and whenever an object with a program is destroyed.
 */
#include "render/gl_program.h"

#include <epoxy/gl.h>

#include <utility>

namespace hearth::render {

namespace {

std::string ProgramShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so an empty log still gives a terminated string.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

Result<GLuint> ProgramCompile(GLenum kind, const std::string& source, const std::string& label) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = ProgramShaderLog(shader);
    glDeleteShader(shader);
    return Fail("{}: the {} shader does not compile: {}", label,
                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
  }
  return shader;
}

}  // namespace

Result<GlProgram> GlProgram::Build(const std::string& label, const std::string& vertex,
                                   const std::string& fragment) {
  auto vs = ProgramCompile(GL_VERTEX_SHADER, vertex, label);
  if (!vs) return Fail("{}", vs.error());
  auto fs = ProgramCompile(GL_FRAGMENT_SHADER, fragment, label);
  if (!fs) {
    // The vertex shader has no owner but this function.
    glDeleteShader(*vs);
    return Fail("{}", fs.error());
  }
  GlProgram program;
  program.id_ = glCreateProgram();
  glAttachShader(program.id_, *vs);
  glAttachShader(program.id_, *fs);
  // Takes effect only at the link below. The renderer's vertex arrays use the same slot numbers.
  glBindAttribLocation(program.id_, 0, "a_position");
  glBindAttribLocation(program.id_, 1, "a_normal");
  glBindAttribLocation(program.id_, 2, "a_uv");
  glBindAttribLocation(program.id_, 3, "a_color");
  glLinkProgram(program.id_);
  // Attached shaders live on until the program goes, so they can be let go here.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program.id_, GL_LINK_STATUS, &ok);
  // The destructor of `program` deletes the id on this return.
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program.id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.id_, length, nullptr, log.data());
    return Fail("{}: the program does not link: {}", label, log.c_str());
  }
  GLint count = 0;
  glGetProgramiv(program.id_, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.id_, static_cast<GLuint>(i), sizeof name, &length, &size, &type,
                       name);
    std::string uniform(name, static_cast<std::size_t>(length));
    const int location = glGetUniformLocation(program.id_, uniform.c_str());
    program.locations_[uniform] = location;
    // Tests the start of the name only: hearth_Time is left out, _MainTex is kept.
    if (uniform.rfind("hearth_", 0) != 0) {
      program.material_uniforms_.push_back({uniform, location, type});
    }
  }
  return program;
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      locations_(std::move(other.locations_)),
      material_uniforms_(std::move(other.material_uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
    locations_ = std::move(other.locations_);
    material_uniforms_ = std::move(other.material_uniforms_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

// GL ignores a uniform set at -1, so callers need not check.
int GlProgram::Location(const std::string& name) const {
  auto it = locations_.find(name);
  return it == locations_.end() ? -1 : it->second;
}

}  // namespace hearth::render
