#pragma once
// The engine's GPU renderer (engine::Graphics) on OpenGL 3.3 core: every frame it draws the
// enabled cameras by depth (their culling masks, clear flags and targets), each camera's mesh,
// skinned-mesh, particle and trail renderers with their materials' programs, the camera's
// post-processing (depth of field) and image-effect chain, the debug overlay and the toolkit's
// draw list over the world, into a framebuffer of the screen's size that a window then shows.
// Owns its GL context and every GL object; caches meshes, textures and render targets by the
// identity of what they show. docs/rendering.md describes the pipeline.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/types.h"
#include "framework/resource/texture.h"
#include "render/gl_context.h"
#include "render/program_library.h"
#include "uikit/ui_draw_list.h"

namespace hearth::engine {
class Camera;
class MaterialPropertyBlock;
class Engine;
class Renderer;
class SceneObject;
}  // namespace hearth::engine

namespace hearth::render {

class GpuRenderer final : public engine::Graphics {
 public:
  // Material textures are asset names; the source turns one into pixels (null: none, drawn
  // white). Asked once per name; ForgetTextures() asks again.
  using TextureSource =
      std::function<std::shared_ptr<const framework::Texture>(const std::string& name)>;
  // Fills the toolkit's list for this frame (called once per frame, before the UI pass).
  using UiSource = std::function<void(uikit::UiDrawList&)>;

  // Fails when no GL 3.3 context can be made.
  static Result<std::unique_ptr<GpuRenderer>> Create(engine::Engine& engine,
                                                     std::unique_ptr<GlContext> context);
  // The common case: a headless renderer installed as the engine's graphics.
  static Result<GpuRenderer*> InstallHeadless(engine::Engine& engine);
  ~GpuRenderer() override;

  // engine::Graphics
  void Render() override;
  void DrawMeshNow(const engine::Mesh& mesh, const engine::Material& material, int pass,
                   const engine::Matrix4x4& matrix) override;
  void Blit(const engine::RenderTexture* source, engine::RenderTexture* destination,
            const engine::Material* material, int pass) override;
  engine::ScreenPixels ReadScreenPixels() override;
  std::string deviceName() const override { return device_name_; }
  engine::FrameStats lastFrameStats() const override { return last_stats_; }

  void set_texture_source(TextureSource source) { texture_source_ = std::move(source); }
  void ForgetTextures();
  void set_ui_source(UiSource source) { ui_source_ = std::move(source); }
  // The GLSL programs by shader name (a project may register its own).
  ProgramLibrary& programs() { return programs_; }
  GlContext& context() { return *context_; }
  // Frames drawn so far.
  std::int64_t frames() const { return frames_; }
  // Logged once per cause: a shader without a program (drawn with the fallback), a program that
  // does not compile.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct GpuTarget;
  struct Draw;
  struct View;

  GpuRenderer(engine::Engine& engine, std::unique_ptr<GlContext> context);
  Result<> Initialise();

  // Targets.
  GpuTarget& ScreenTarget();
  GpuTarget* TargetFor(const engine::RenderTexture* texture);
  GpuTarget& Temporary(int index, int width, int height);
  void BindTarget(const GpuTarget& target);
  unsigned TextureOf(const engine::RenderTexture* texture);

  // The world.
  void RenderCamera(engine::Camera& camera);
  void CollectDraws(const std::vector<engine::Renderer*>& renderers, const View& view,
                    std::vector<Draw>& out);
  void DrawList(std::vector<Draw>& draws, const View& view);
  void DrawOne(const Draw& draw, const View& view, bool occluded_pass);
  // The renderer's own render textures of the post-processing chain, by step.
  engine::RenderTexture* ChainTexture(int index, int width, int height);
  void RunPostProcess(engine::Camera& camera, engine::RenderTexture* scene,
                      engine::RenderTexture* final_texture);
  bool ApplyDepthOfField(engine::Camera& camera, GpuTarget& scene, GpuTarget& out);
  void DrawDebugLines(const View& view);
  void DrawUi();
  void DrawHolder(const uikit::UiDrawBatch& batch, const engine::Matrix4x4& ui_projection);

  // GL helpers.
  GpuMesh& Upload(const engine::Mesh& mesh, const std::vector<engine::Matrix4x4>* skin);
  GpuMesh& Dynamic(int slot);
  unsigned TextureByName(const std::string& name);
  unsigned TextureOfUi(const uikit::UiTextureRef& ref);
  unsigned UploadRgba(unsigned texture, int width, int height, const std::uint8_t* rgba,
                      bool single_channel);
  const GlProgram* UseProgram(ProgramEntry& entry);
  void ApplyState(const ProgramState& state);
  void SetMaterialUniforms(const GlProgram& program, const engine::Material* material,
                           const engine::MaterialPropertyBlock* block,
                           const engine::RenderTexture* main_override);
  void DrawTriangles(int index_count, std::int64_t offset_bytes);
  void FullScreenPass(const GlProgram& program);
  void Problem(const std::string& text);
  void EvictUnused();

  engine::Engine& engine_;
  std::unique_ptr<GlContext> context_;
  ProgramLibrary programs_;
  std::string device_name_;
  TextureSource texture_source_;
  UiSource ui_source_;
  uikit::UiDrawList ui_list_;

  std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::vector<std::unique_ptr<GpuMesh>> dynamic_meshes_;  // particles, trails, skins, lines
  int dynamic_used_ = 0;
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> named_textures_;
  std::unordered_map<std::uintptr_t, std::unique_ptr<GpuTexture>> ui_textures_;
  std::unordered_map<const engine::RenderTexture*, std::unique_ptr<GpuTarget>> targets_;
  std::unique_ptr<GpuTarget> screen_;
  std::vector<std::unique_ptr<GpuTarget>> temporaries_;
  std::vector<std::unique_ptr<engine::RenderTexture>> chain_textures_;
  unsigned white_texture_ = 0;
  unsigned empty_vao_ = 0;
  unsigned ui_vao_ = 0, ui_vbo_ = 0, ui_ebo_ = 0;

  // While a camera renders: what DrawMeshNow draws through.
  engine::Matrix4x4 current_view_proj_{1.0f};
  engine::Vector3 current_camera_pos_{0};
  const GpuTarget* current_target_ = nullptr;

  engine::FrameStats stats_;
  engine::FrameStats last_stats_;
  std::int64_t frames_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace hearth::render
