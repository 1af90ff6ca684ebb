/*
 * Wraps the OpenGL objects behind cached meshes, textures and render targets, each deleted by its
 * struct's destructor, and adds the plain records for one draw and one camera view. A mesh sets up
 * its vertex array once on construction and can then be refilled, while a target can be remade at
 * another size. The methods call OpenGL directly, so the context that owns the objects must be
 * current when they run, destruction included.
 */
#pragma once
// GpuRenderer's GL objects (private to src/render): cached meshes, textures and targets, and one
// frame's draws.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/gpu_renderer.h"

namespace hearth::render {

// Interleaved vertex: position 3, normal 3, uv 2, colour 4 floats.
inline constexpr int kFloatsPerVertex = 12;
// 12 floats of 4 bytes put 48 bytes between one vertex and the next.
inline constexpr GLsizei kVertexStride = kFloatsPerVertex * sizeof(float);

// Bind the vertex array and then the vertex buffer before calling this: each pointer call records
// the current GL_ARRAY_BUFFER in the current vertex array. The offsets count the floats ahead of
// each attribute (0, 3, 6, 8), and the locations must match those in the vertex shaders.
inline void RendererVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kVertexStride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
}

struct GpuRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  int index_count = 0;
  // Starts at the largest 64-bit value, so even a mesh version of 0 differs from it before the
  // first upload.
  std::uint64_t version = ~std::uint64_t{0};
  std::int64_t used_frame = 0;
  std::weak_ptr<const engine::Mesh> owner;
  // An unset weak_ptr and one whose mesh is gone both report expired(); this flag can tell the two
  // apart.
  bool owned_weakly = false;
  GpuMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is stored in the vertex array, so it has to be made while vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    RendererVertexLayout();
    // Unbinding keeps later index buffer bindings from changing this vertex array.
    glBindVertexArray(0);
  }
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
  void Fill(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices,
            GLenum usage) {
    // Comes first because binding ebo below would otherwise change whichever vertex array was
    // current. It stays bound on return.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 usage);
    // Counts indices, not triangles: a quad of two triangles gives 6. Empty input gives 0.
    index_count = static_cast<int>(indices.size());
  }
};

struct GpuRenderer::GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  std::int64_t used_frame = 0;
  ~GpuTexture() {
    if (id != 0) glDeleteTextures(1, &id);
  }
};

struct GpuRenderer::GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  std::uint64_t uploaded_version = ~std::uint64_t{0};
  std::int64_t used_frame = 0;
  // Frees the old objects first, so it can be called again for a new size. It leaves fbo bound as
  // the current framebuffer, which the caller has to expect.
  void Make(int w, int h) {
    Free();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // Depth is a texture rather than a renderbuffer, so that a shader can sample it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  void Free() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (color != 0) glDeleteTextures(1, &color);
    if (depth != 0) glDeleteTextures(1, &depth);
    // Zeroed names make a second Free, or the destructor after it, do nothing.
    fbo = color = depth = 0;
  }
  ~GpuTarget() { Free(); }
};

// One mesh with the state to draw it. The pointers own nothing, so the mesh, material, block and
// program entry must outlive the record.
struct GpuRenderer::Draw {
  GpuMesh* mesh = nullptr;
  engine::Matrix4x4 model{1.0f};
  const engine::Material* material = nullptr;
  const engine::MaterialPropertyBlock* block = nullptr;
  ProgramEntry* entry = nullptr;
  float distance = 0;
  int sorting_order = 0;
  int sequence = 0;
  bool occluded = false;  // also draw the see-through silhouette
};

struct GpuRenderer::View {
  engine::Matrix4x4 view_proj{1.0f};
  engine::Vector3 position{0};
  engine::Vector3 right{1, 0, 0};
  engine::Vector3 up{0, 1, 0};
  // -1 has every bit set, so by default the mask excludes no layer.
  int culling_mask = -1;
};

}  // namespace hearth::render
