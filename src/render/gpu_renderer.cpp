/*
 * Draws the engine's scene through GL into framebuffers of its own and shows the result. Render
 * runs the frame: cameras with a target texture first, then the screen's, then debug lines and the
 * UI, and last the eviction of idle GL objects. RenderCamera collects a camera's visible renderers
 * into Draw records, sorts and issues them, and sends the picture through post-processing when
 * there is any. Component callbacks run in between and can use Blit and DrawMeshNow; the latter
 * takes the current camera's target and matrices. Meshes, render targets and named textures are
 * cached by address or name.
 */
#include "render/gpu_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/debug_draw.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "render/gpu_resources.h"

namespace hearth::render {

namespace {

// A cached mesh or render target unused this many frames gives its GL objects back.
constexpr std::int64_t kEvictAfterFrames = 120;
// The fixed key light (direction towards the light, world space): above, left and in front of a
// camera looking along +z.
constexpr engine::Vector3 kLightDirection{-0.35f, 0.8f, -0.5f};

// Appends one vertex as twelve floats: position 3, normal 3, uv 2, colour 4. CollectDraws divides
// a buffer's size by kFloatsPerVertex to number its vertices, so that constant has to change
// together with this list.
void RendererPushVertex(std::vector<float>& out, engine::Vector3 p, engine::Vector3 n,
                        engine::Vector2 uv, engine::Color c) {
  out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Tells whether a program can run without vertex data. Blit accepts only such programs, since
// FullScreenPass gives the shader no mesh.
bool RendererIsScreenProgram(const ProgramEntry& entry) {
  return entry.defines.rfind("SCREEN", 0) == 0;
}

// The value a uniform takes when neither the block nor the material gives one.
engine::Vector4 RendererDefaultVector(const std::string& name) {
  if (name == "_Black" || name == "_EmissionColor") return {0, 0, 0, 1};
  if (name == "_TintColor") return {0.5f, 0.5f, 0.5f, 0.5f};
  return {1, 1, 1, 1};
}
float RendererDefaultFloat(const std::string& name) {
  if (name == "_Brightness" || name == "_Saturation" || name == "_Contrast") return 1;
  if (name == "_Cutoff") return 0.5f;
  return 0;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

GpuRenderer::GpuRenderer(engine::Engine& engine, std::unique_ptr<GlContext> context)
    : engine_(engine), context_(std::move(context)) {}

Result<std::unique_ptr<GpuRenderer>> GpuRenderer::Create(engine::Engine& engine,
                                                         std::unique_ptr<GlContext> context) {
  // Initialise and the destructor both use the context without a check, so a null one is refused
  // before a renderer exists.
  if (!context) return Fail("no GL context");
  std::unique_ptr<GpuRenderer> renderer(new GpuRenderer(engine, std::move(context)));
  if (auto ok = renderer->Initialise(); !ok) return Fail("{}", ok.error());
  return renderer;
}

Result<GpuRenderer*> GpuRenderer::InstallHeadless(engine::Engine& engine) {
  auto context = CreateHeadlessContext();
  if (!context) return Fail("{}", context.error());
  auto renderer = Create(engine, std::move(*context));
  if (!renderer) return Fail("{}", renderer.error());
  // Read before the move, which leaves the unique_ptr empty. The caller gets a plain pointer,
  // while ownership goes to the engine.
  GpuRenderer* raw = renderer->get();
  engine.set_graphics(std::move(*renderer));
  return raw;
}

Result<> GpuRenderer::Initialise() {
  context_->MakeCurrent();
  // epoxy gives major times ten plus minor: a 3.1 context yields 31, is refused, and is reported
  // as 3.1.
  const int version = epoxy_gl_version();
  if (version < 33) {
    return Fail("OpenGL 3.3 core is needed; the context gives {}.{}", version / 10, version % 10);
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  device_name_ = name != nullptr ? name : "unknown";
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_texture_ = UploadRgba(0, 1, 1, white, false);
  // A core context refuses to draw without a vertex array bound, even when the shader reads no
  // attributes; FullScreenPass binds this one.
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glGenBuffers(1, &ui_ebo_);
  // The vertex array records the index buffer binding and the attribute layout, so it has to be
  // bound before both.
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ebo_);
  constexpr GLsizei kUiStride = sizeof(uikit::UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiStride,
                        reinterpret_cast<void*>(offsetof(uikit::UiVertex, x)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kUiStride,
                        reinterpret_cast<void*>(offsetof(uikit::UiVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kUiStride,
                        reinterpret_cast<void*>(offsetof(uikit::UiVertex, rgba)));
  glBindVertexArray(0);
  stats_ = {};  // the white texel is no frame's upload
  return Ok();
}

GpuRenderer::~GpuRenderer() {
  // Lets go of everything that holds GL objects while the context is current and still exists;
  // left to the members' own destruction, that would hang on their order of declaration.
  context_->MakeCurrent();
  meshes_.clear();
  dynamic_meshes_.clear();
  named_textures_.clear();
  ui_textures_.clear();
  targets_.clear();
  temporaries_.clear();
  screen_.reset();
  programs_ = ProgramLibrary();
  glDeleteTextures(1, &white_texture_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_vbo_);
  glDeleteBuffers(1, &ui_ebo_);
}

// Reports each text once. The same trouble can come up again every frame, so the text itself is
// the key and the log does not fill.
void GpuRenderer::Problem(const std::string& text) {
  if (std::find(problems_.begin(), problems_.end(), text) != problems_.end()) return;
  problems_.push_back(text);
  engine_.log().Warning("renderer: {}", text);
}

// ---- targets ---------------------------------------------------------------------------------

GpuRenderer::GpuTarget& GpuRenderer::ScreenTarget() {
  const int w = std::max(1, engine_.screen().width());
  const int h = std::max(1, engine_.screen().height());
  if (!screen_) screen_ = std::make_unique<GpuTarget>();
  if (screen_->width != w || screen_->height != h) screen_->Make(w, h);
  return *screen_;
}

// Gives the GL side of a render texture, making or resizing it as needed; null stands for the
// screen. The call also marks a texture's target as used in this frame, which keeps EvictUnused
// from taking it.
GpuRenderer::GpuTarget* GpuRenderer::TargetFor(const engine::RenderTexture* texture) {
  if (texture == nullptr) return &ScreenTarget();
  auto& slot = targets_[texture];
  if (!slot) slot = std::make_unique<GpuTarget>();
  if (slot->width != texture->width() || slot->height != texture->height()) {
    slot->Make(texture->width(), texture->height());
    slot->uploaded_version = ~std::uint64_t{0};
  }
  slot->used_frame = frames_;
  // A CPU-fed texture (video frames): upload the frame when its version moved.
  if (!texture->pixels().empty() && slot->uploaded_version != texture->version()) {
    UploadRgba(slot->color, texture->width(), texture->height(), texture->pixels().data(), false);
    slot->uploaded_version = texture->version();
  }
  return slot.get();
}

unsigned GpuRenderer::TextureOf(const engine::RenderTexture* texture) {
  return TargetFor(texture)->color;
}

// Scratch targets by index, kept between calls but with no promise about their contents. The pool
// holds pointers, so a reference stays good while the pool grows, though asking for an index in
// another size remakes its target.
GpuRenderer::GpuTarget& GpuRenderer::Temporary(int index, int width, int height) {
  while (static_cast<int>(temporaries_.size()) <= index) {
    temporaries_.push_back(std::make_unique<GpuTarget>());
  }
  GpuTarget& t = *temporaries_[static_cast<std::size_t>(index)];
  if (t.width != width || t.height != height) t.Make(width, height);
  return t;
}

void GpuRenderer::BindTarget(const GpuTarget& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
}

// ---- the frame -------------------------------------------------------------------------------

void GpuRenderer::Render() {
  context_->MakeCurrent();
  stats_ = {};
  dynamic_used_ = 0;
  ++frames_;
  GpuTarget& screen = ScreenTarget();
  BindTarget(screen);
  // glClear obeys the scissor and the depth mask, and the last draws of the previous frame may
  // have left either restricting it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<engine::Camera*> cameras;
  for (engine::Camera* camera : engine_.FindObjectsOfType<engine::Camera>()) {
    if (camera->is_active_and_enabled()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const auto* a, const auto* b) {
    // Targets first, so the screen's cameras can show what they drew.
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) {
      return a->targetTexture != nullptr;
    }
    return a->depth < b->depth;
  });
  engine::Handle<engine::Camera> overlay_camera;
  for (engine::Camera* camera : cameras) {
    const engine::Handle<engine::Camera> handle(camera);
    RenderCamera(*camera);
    if (handle && camera->targetTexture == nullptr) overlay_camera = handle;
  }

  auto& debug = engine_.Context<engine::DebugDraw>();
  // The main camera is preferred for the debug lines; without one, the last surviving camera that
  // drew to the screen serves.
  if (engine::Camera* camera = engine::Camera::main(engine_); camera != nullptr) {
    overlay_camera = engine::Handle<engine::Camera>(camera);
  }
  if (engine::Camera* camera = overlay_camera.Get(); camera != nullptr && !debug.lines().empty()) {
    View view;
    view.view_proj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    view.position = camera->transform().position();
    BindTarget(ScreenTarget());
    DrawDebugLines(view);
  }
  debug.Clear();

  DrawUi();
  EvictUnused();
  last_stats_ = stats_;
  // RenderCamera leaves this set when its camera dies in a callback. Reset, it sends a later
  // DrawMeshNow to the screen target.
  current_target_ = nullptr;
  GpuTarget& shown = ScreenTarget();
  context_->Present(shown.fbo, shown.width, shown.height);
}

// Draws one camera: picks the target, clears it as the camera asks, draws the visible renderers,
// runs OnPostRender and then the post-processing. The order matters, as OnPostRender may still add
// meshes to the scene's target before the effects read it.
void GpuRenderer::RenderCamera(engine::Camera& camera) {
  engine::RenderTexture* final_texture = camera.targetTexture.get();
  GpuTarget& final_target = *TargetFor(final_texture);
  const int width = final_target.width, height = final_target.height;

  std::vector<engine::Behaviour*> effects;
  for (engine::Behaviour* b : camera.scene_object().GetComponents<engine::Behaviour>()) {
    if (b->is_active_and_enabled() && b->HasRenderImage()) effects.push_back(b);
  }
  bool depth_of_field = false;
  // Same conditions as in ApplyDepthOfField. Should that still decline, for want of its program,
  // RunPostProcess goes on with the plain scene.
  for (engine::PostProcessVolume* volume : engine_.FindObjectsOfType<engine::PostProcessVolume>()) {
    if (volume->isGlobal && volume->weight > 0 && volume->profile() &&
        volume->profile()->GetDepthOfField() != nullptr &&
        volume->profile()->GetDepthOfField()->enabled) {
      depth_of_field = true;
    }
  }
  const bool post = !effects.empty() || depth_of_field;
  // With post-processing the camera draws into a texture of its own first.
  engine::RenderTexture* scene_texture = post ? ChainTexture(0, width, height) : nullptr;
  GpuTarget* scene = post ? TargetFor(scene_texture) : &final_target;
  if (post && (camera.clearFlags == engine::CameraClearFlags::Depth ||
               camera.clearFlags == engine::CameraClearFlags::Nothing)) {
    // What is under the camera stays under it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene->fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  BindTarget(*scene);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const engine::Color bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
    case engine::CameraClearFlags::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case engine::CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case engine::CameraClearFlags::Nothing:
      break;
  }

  View view;
  view.view_proj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  view.position = camera.transform().position();
  view.right = camera.transform().right();
  view.up = camera.transform().up();
  view.culling_mask = camera.cullingMask;
  current_view_proj_ = view.view_proj;
  current_camera_pos_ = view.position;
  current_target_ = scene;

  std::vector<engine::Renderer*> renderers;
  for (engine::Renderer* r : engine_.FindObjectsOfType<engine::Renderer>()) {
    const int layer = r->scene_object().layer();
    // The layer is checked against 0 to 31 before it is used as a shift count. Layer 5 passes when
    // bit 5 of the mask, 0x20, is set.
    if (r->isVisible() && layer >= 0 && layer < 32 && (view.culling_mask >> layer) & 1) {
      renderers.push_back(r);
    }
  }
  std::vector<Draw> draws;
  CollectDraws(renderers, view, draws);
  // Draws hold bare pointers to meshes, materials and property blocks, so they are used up before
  // OnPostRender can change those.
  DrawList(draws, view);

  const engine::Handle<engine::Camera> alive(&camera);
  for (engine::Behaviour* b : camera.scene_object().GetComponents<engine::Behaviour>()) {
    if (!b->is_active_and_enabled()) continue;
    try {
      b->OnPostRender();
    } catch (const std::exception& e) {
      engine_.log().Exception(e.what());
    }
  }
  if (!alive) return;
  if (post) RunPostProcess(camera, scene_texture, final_texture);
  current_target_ = nullptr;
}

// Turns renderers into Draw records, one for each material. Plain meshes come from the cache in
// Upload; skinned poses, particles and trails are built anew for this camera in dynamic slots,
// with vertices in world space and so an identity model matrix. Renderers with nothing to show are
// skipped.
void GpuRenderer::CollectDraws(const std::vector<engine::Renderer*>& renderers, const View& view,
                               std::vector<Draw>& out) {
  int sequence = 0;
  for (engine::Renderer* r : renderers) {
    GpuMesh* mesh = nullptr;
    engine::Matrix4x4 model = r->transform().localToWorldMatrix();
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(r)) {
      if (!m->mesh() || m->mesh()->triangles().empty()) continue;
      mesh = &Upload(*m->mesh(), nullptr);
      // The weak owner lets Upload and EvictUnused notice that the mesh is gone, although the
      // cache is keyed by address.
      mesh->owner = m->mesh();
      mesh->owned_weakly = true;
    } else if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
      if (!s->sharedMesh() || s->sharedMesh()->triangles().empty()) continue;
      if (!s->bones().empty() && !s->sharedMesh()->boneWeights().empty()) {
        const std::vector<engine::Matrix4x4> skin = s->BoneMatrices();
        mesh = &Upload(*s->sharedMesh(), &skin);
        model = engine::Matrix4x4(1.0f);  // skinned positions are in world space
      } else {
        mesh = &Upload(*s->sharedMesh(), nullptr);
        mesh->owner = s->sharedMesh();
        mesh->owned_weakly = true;
      }
    } else if (dynamic_cast<engine::ParticleSystemRenderer*>(r) != nullptr) {
      auto* system = r->scene_object().GetComponent<engine::ParticleSystem>();
      if (system == nullptr || system->particles().empty()) continue;
      std::vector<float> vertices;
      std::vector<std::uint32_t> indices;
      for (const engine::Particle& p : system->particles()) {
        const auto base = static_cast<std::uint32_t>(vertices.size() / kFloatsPerVertex);
        // Half the size along each camera axis, so the quad faces the camera: size 2 reaches 1
        // unit to either side of the centre.
        const engine::Vector3 rx = view.right * (p.startSize * 0.5f);
        const engine::Vector3 uy = view.up * (p.startSize * 0.5f);
        // Towards the camera: right (1,0,0) and up (0,1,0) give (0,0,-1), against a view along +z.
        const engine::Vector3 n = -glm::cross(view.right, view.up);
        RendererPushVertex(vertices, p.position - rx - uy, n, {0, 0}, p.startColor);
        RendererPushVertex(vertices, p.position + rx - uy, n, {1, 0}, p.startColor);
        RendererPushVertex(vertices, p.position + rx + uy, n, {1, 1}, p.startColor);
        RendererPushVertex(vertices, p.position - rx + uy, n, {0, 1}, p.startColor);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      mesh = &Dynamic(dynamic_used_++);
      mesh->Fill(vertices, indices, GL_STREAM_DRAW);
      model = engine::Matrix4x4(1.0f);
    } else if (auto* t = dynamic_cast<engine::TrailRenderer*>(r)) {
      std::vector<engine::Vector3> points;
      for (const auto& p : t->points()) points.push_back(p.position);
      const engine::Vector3 head = t->transform().position();
      // The stored points may end behind the object; adding the head joins the ribbon to it. A
      // head that has not moved would only add a segment without length.
      if (t->emitting() && (points.empty() || glm::distance(points.back(), head) > 1e-5f)) {
        points.push_back(head);
      }
      if (points.size() < 2) continue;
      std::vector<float> vertices;
      std::vector<std::uint32_t> indices;
      const std::size_t n = points.size();
      for (std::size_t i = 0; i < n; ++i) {
        // 0 at the oldest point (the end of the trail), 1 at the head (its start).
        const float k = static_cast<float>(i) / static_cast<float>(n - 1);
        const float width = t->endWidth() + (t->startWidth() - t->endWidth()) * k;
        const engine::Color a = t->endColor(), b = t->startColor();
        const engine::Color c{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                              a.a + (b.a - a.a) * k};
        // The direction at a point is taken between its neighbours, or from the one neighbour at
        // either end, which smooths the joints: with four points, point 1 uses 2 minus 0 and point
        // 3 uses 3 minus 2.
        const engine::Vector3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        engine::Vector3 side = glm::cross(along, view.position - points[i]);
        const float len = glm::length(side);
        // The ribbon's side is at right angles to both the trail and the line of sight. That
        // product vanishes when the trail runs straight at the camera or its points coincide, and
        // the camera's up takes over.
        side = len > 1e-6f ? side / len * (width * 0.5f) : view.up * (width * 0.5f);
        const engine::Vector3 normal = glm::normalize(view.position - points[i] + 1e-6f);
        RendererPushVertex(vertices, points[i] - side, normal, {k, 0}, c);
        RendererPushVertex(vertices, points[i] + side, normal, {k, 1}, c);
        if (i + 1 < n) {
          const auto v = static_cast<std::uint32_t>(i * 2);
          // Two triangles join the vertex pairs of this point and the next; for i = 1 they are 2,
          // 4, 3 and 3, 4, 5.
          indices.insert(indices.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
        }
      }
      mesh = &Dynamic(dynamic_used_++);
      mesh->Fill(vertices, indices, GL_STREAM_DRAW);
      model = engine::Matrix4x4(1.0f);
    } else {
      continue;
    }
    const engine::Vector3 center(model[3]);
    const float distance = glm::distance(center, view.position);
    for (const auto& material : r->sharedMaterials()) {
      if (material == nullptr) continue;
      const engine::Shader* shader = material->shader();
      if (!programs_.Knows(shader->name())) {
        Problem(fmt::format("the shader \"{}\" has no GLSL program; drawn with {}", shader->name(),
                            ProgramLibrary::kFallback));
      }
      Draw d;
      d.mesh = mesh;
      d.model = model;
      d.material = material.get();
      d.block = r->HasPropertyBlock() ? &r->property_block() : nullptr;
      d.entry = &programs_.Resolve(shader->name(), shader->ActiveVariant().name);
      d.distance = distance;
      d.sorting_order = r->sortingOrder();
      d.sequence = sequence++;
      if (d.entry->state.occluded_pass) {
        // The renderer's property block wins over the material, as in SetMaterialUniforms; any
        // value but 0 asks for the second pass in DrawList.
        const int occ = d.block != nullptr && d.block->HasInt("_OccState")
                            ? d.block->GetInt("_OccState")
                            : material->GetInt("_OccState");
        d.occluded = occ != 0;
      }
      out.push_back(d);
    }
  }
}

void GpuRenderer::DrawList(std::vector<Draw>& draws, const View& view) {
  // Opaque first in order, then blended ones back to front; sorting order wins over both.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    // Blending is compared before the sorting order: an opaque draw of order 5 still comes before
    // a blended one of order 0. Distance counts among blended draws only, and the sequence settles
    // the rest.
    const bool at = a.entry->state.blend != BlendMode::Opaque;
    const bool bt = b.entry->state.blend != BlendMode::Opaque;
    if (at != bt) return !at;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    if (at && a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });
  for (const Draw& d : draws) DrawOne(d, view, false);
  // This pass keeps only what lies behind the depth already there, so it waits until the ordinary
  // draws are done.
  for (const Draw& d : draws) {
    if (d.occluded) DrawOne(d, view, true);
  }
  glDepthFunc(GL_LESS);
}

// Draws one record, for the ordinary or the occluded pass. A program that does not build is
// replaced by the error shader, still with the state of the entry asked for; if that fails too,
// nothing is drawn.
void GpuRenderer::DrawOne(const Draw& d, const View& view, bool occluded_pass) {
  ProgramEntry& entry = occluded_pass ? programs_.Resolve(ProgramLibrary::kOccluded, "") : *d.entry;
  const GlProgram* program = UseProgram(entry);
  if (program == nullptr) {
    program = UseProgram(programs_.Resolve("Hidden/InternalErrorShader", ""));
    if (program == nullptr) return;
  }
  ApplyState(entry.state);
  glDepthFunc(occluded_pass ? GL_GREATER : GL_LEQUAL);
  // Uniforms the program does not have come back as -1, which GL ignores.
  glUniformMatrix4fv(program->Location("hearth_Model"), 1, GL_FALSE, glm::value_ptr(d.model));
  glUniformMatrix4fv(program->Location("hearth_ViewProj"), 1, GL_FALSE,
                     glm::value_ptr(view.view_proj));
  glUniform3fv(program->Location("hearth_CameraPos"), 1, glm::value_ptr(view.position));
  const engine::Vector3 light = glm::normalize(kLightDirection);
  glUniform3fv(program->Location("hearth_LightDir"), 1, glm::value_ptr(light));
  glUniform1f(program->Location("hearth_Time"), engine_.time().time());
  SetMaterialUniforms(*program, d.material, d.block, nullptr);
  glBindVertexArray(d.mesh->vao);
  DrawTriangles(d.mesh->index_count, 0);
}

// Draws at once, without sorting, to the camera being rendered or, when there is none, to the
// screen with the matrices of the last camera. The pass number is not used.
void GpuRenderer::DrawMeshNow(const engine::Mesh& mesh, const engine::Material& material, int,
                              const engine::Matrix4x4& matrix) {
  context_->MakeCurrent();
  if (mesh.triangles().empty()) return;
  BindTarget(current_target_ != nullptr ? *current_target_ : ScreenTarget());
  Draw d;
  d.mesh = &Upload(mesh, nullptr);
  d.model = matrix;
  d.material = &material;
  d.entry = &programs_.Resolve(material.shader()->name(), material.shader()->ActiveVariant().name);
  View view;
  view.view_proj = current_view_proj_;
  view.position = current_camera_pos_;
  DrawOne(d, view, false);
}

// ---- post-processing ---------------------------------------------------------------------------

engine::RenderTexture* GpuRenderer::ChainTexture(int index, int width, int height) {
  while (static_cast<int>(chain_textures_.size()) <= index) chain_textures_.emplace_back();
  auto& slot = chain_textures_[static_cast<std::size_t>(index)];
  if (!slot || slot->width() != width || slot->height() != height) {
    // targets_ is keyed by address, and a later texture may get the address freed here, so the old
    // entry goes first.
    if (slot) targets_.erase(slot.get());
    slot = std::make_unique<engine::RenderTexture>(width, height);
  }
  return slot.get();
}

// Passes the scene through depth of field and the camera's image effects, each reading what the
// one before wrote. With depth of field and two effects, the scene is in chain texture 0 and the
// focused picture in 1, the first effect writes 2 and the second the final texture.
void GpuRenderer::RunPostProcess(engine::Camera& camera, engine::RenderTexture* scene,
                                 engine::RenderTexture* final_texture) {
  const int width = scene->width(), height = scene->height();
  int next = 1;
  const engine::RenderTexture* source = scene;
  // Depth of field reads the scene's depth, so it runs first.
  engine::RenderTexture* focused = ChainTexture(next, width, height);
  if (ApplyDepthOfField(camera, *TargetFor(scene), *TargetFor(focused))) {
    source = focused;
    ++next;
  }
  // Held by handle, since one effect may destroy another before its turn.
  std::vector<engine::Handle<engine::Behaviour>> effects;
  for (engine::Behaviour* b : camera.scene_object().GetComponents<engine::Behaviour>()) {
    if (b->is_active_and_enabled() && b->HasRenderImage()) effects.emplace_back(b);
  }
  for (std::size_t i = 0; i < effects.size(); ++i) {
    engine::Behaviour* b = effects[i].Get();
    if (b == nullptr) continue;
    engine::RenderTexture* destination =
        i + 1 == effects.size() ? final_texture : ChainTexture(next++, width, height);
    try {
      b->OnRenderImage(const_cast<engine::RenderTexture*>(source), destination);
    } catch (const std::exception& e) {
      engine_.log().Exception(e.what());
    }
    source = destination;
  }
  if (effects.empty()) Blit(source, final_texture, nullptr, 0);
}

// Finds the volume in charge and renders `scene` with its blur into `out`. False means `out` was
// not written, so the caller goes on reading the scene.
bool GpuRenderer::ApplyDepthOfField(engine::Camera& camera, GpuTarget& scene, GpuTarget& out) {
  const engine::DepthOfField* dof = nullptr;
  float priority = 0;
  for (engine::PostProcessVolume* volume : engine_.FindObjectsOfType<engine::PostProcessVolume>()) {
    if (!volume->isGlobal || volume->weight <= 0 || !volume->profile()) continue;
    const engine::DepthOfField* candidate = volume->profile()->GetDepthOfField();
    if (candidate == nullptr || !candidate->enabled) continue;
    // Ties go to the later volume: of priorities 1, 3 and 3 the last is taken.
    if (dof == nullptr || volume->priority >= priority) {
      dof = candidate;
      priority = volume->priority;
    }
  }
  if (dof == nullptr) return false;
  const GlProgram* program = UseProgram(programs_.Resolve(ProgramLibrary::kDepthOfField, ""));
  if (program == nullptr) return false;
  BindTarget(out);
  ApplyState({BlendMode::Opaque, false, false, false});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.color);
  glUniform1i(program->Location("_MainTex"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, scene.depth);
  glUniform1i(program->Location("hearth_Depth"), 1);
  glUniform2f(program->Location("hearth_TexelSize"), 1.0f / scene.width, 1.0f / scene.height);
  // The circle of confusion of a thin lens (focal length in mm, a 24 mm high sensor), in pixels
  // per unit of relative distance from the focus.
  const float focal = dof->focalLength / 1000.0f;
  // Keeps the focus at least 1 mm beyond the focal length, so the divisor below stays positive.
  const float focus = std::max(dof->focusDistance, focal + 1e-3f);
  const float coc = focal * focal / (std::max(dof->aperture, 0.1f) * (focus - focal));
  // A 50 mm lens at aperture 5.6 focused at 10 m: 0.0025 / (5.6 * 9.95) is about 0.000045 m, which
  // on a 1080 pixel high target is about 2 pixels.
  const float pixels = coc / 0.024f * static_cast<float>(scene.height);
  glUniform4f(program->Location("hearth_DepthParams"), camera.nearClipPlane, camera.farClipPlane,
              focus, pixels);
  FullScreenPass(*program);
  // Later binds, as in UploadRgba, go to whichever unit is selected, so unit 0 is selected again.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Copies or filters one target into another; null means the screen on either side. It uses the
// material's shader if that is a full-screen program, otherwise a plain copy. The pass number is
// not used.
void GpuRenderer::Blit(const engine::RenderTexture* source, engine::RenderTexture* destination,
                       const engine::Material* material, int) {
  context_->MakeCurrent();
  GpuTarget* dst = TargetFor(destination);
  GLuint src_texture = source != nullptr ? TextureOf(source) : ScreenTarget().color;
  if (src_texture == dst->color) {
    // Reading and writing one texture is undefined in GL: copy it first.
    GpuTarget& copy = Temporary(1, dst->width, dst->height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, dst->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.fbo);
    glBlitFramebuffer(0, 0, dst->width, dst->height, 0, 0, dst->width, dst->height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src_texture = copy.color;
  }
  ProgramEntry* entry = &programs_.Resolve(ProgramLibrary::kBlitCopy, "");
  if (material != nullptr) {
    ProgramEntry& wanted =
        programs_.Resolve(material->shader()->name(), material->shader()->ActiveVariant().name);
    if (RendererIsScreenProgram(wanted)) {
      entry = &wanted;
    } else {
      Problem(fmt::format("the shader \"{}\" is no full-screen program; blitted as a copy",
                          material->shader()->name()));
    }
  }
  const GlProgram* program = UseProgram(*entry);
  if (program == nullptr) return;
  BindTarget(*dst);
  glDisable(GL_SCISSOR_TEST);
  ApplyState(entry->state);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src_texture);
  SetMaterialUniforms(*program, material, nullptr, source != nullptr ? source : nullptr);
  // _MainTex is the source, whatever the material says.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src_texture);
  glUniform1i(program->Location("_MainTex"), 0);
  FullScreenPass(*program);
}

// Draws three vertices with no attributes behind them; the shader has to place them itself to
// cover the target. The caller has already set the target, program and state.
void GpuRenderer::FullScreenPass(const GlProgram&) {
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  stats_.triangles += 1;
}

// ---- overlay -----------------------------------------------------------------------------------

void GpuRenderer::DrawDebugLines(const View& view) {
  const auto& lines = engine_.Context<engine::DebugDraw>().lines();
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(lines.size() * 2 * kFloatsPerVertex);
  for (const auto& line : lines) {
    // Each line adds two vertices and two indices, so the index count is also the next vertex
    // number: the third line starts at 4.
    const auto base = static_cast<std::uint32_t>(indices.size());
    RendererPushVertex(vertices, line.from, {0, 0, 0}, {0, 0}, line.color);
    RendererPushVertex(vertices, line.to, {0, 0, 0}, {0, 0}, line.color);
    indices.insert(indices.end(), {base, base + 1});
  }
  ProgramEntry& entry = programs_.Resolve(ProgramLibrary::kLines, "");
  const GlProgram* program = UseProgram(entry);
  if (program == nullptr) return;
  ApplyState(entry.state);
  glUniformMatrix4fv(program->Location("hearth_ViewProj"), 1, GL_FALSE,
                     glm::value_ptr(view.view_proj));
  GpuMesh& mesh = Dynamic(dynamic_used_++);
  mesh.Fill(vertices, indices, GL_STREAM_DRAW);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_LINES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
  ++stats_.draw_calls;
}

// ---- GL helpers ------------------------------------------------------------------------------

GpuRenderer::GpuMesh& GpuRenderer::Upload(const engine::Mesh& mesh,
                                          const std::vector<engine::Matrix4x4>* skin) {
  GpuMesh* target = nullptr;
  // A pose belongs to one renderer at one moment, so a skinned mesh takes a slot of its own each
  // time; in the cache by address, two renderers sharing a mesh would overwrite each other.
  if (skin != nullptr) {
    target = &Dynamic(dynamic_used_++);
  } else {
    auto& slot = meshes_[&mesh];
    // Another mesh at the address of one that went away starts afresh.
    if (slot && slot->owned_weakly && slot->owner.expired()) slot.reset();
    if (!slot) slot = std::make_unique<GpuMesh>();
    slot->used_frame = frames_;
    if (slot->version == mesh.version()) return *slot;
    slot->version = mesh.version();
    target = slot.get();
  }
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uv();
  const auto& colors = mesh.colors();
  const auto& weights = mesh.boneWeights();
  std::vector<float> vertices;
  vertices.reserve(positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    engine::Vector3 p = positions[i];
    // Attributes may be shorter than the positions: missing normals and uvs are zero, missing
    // colours white.
    engine::Vector3 n = i < normals.size() ? normals[i] : engine::Vector3(0);
    if (skin != nullptr && i < weights.size()) {
      engine::Matrix4x4 m(0.0f);
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        const int bone = weights[i].boneIndex[k];
        const float w = weights[i].weight[k];
        if (w <= 0 || bone < 0 || bone >= static_cast<int>(skin->size())) continue;
        m += (*skin)[static_cast<std::size_t>(bone)] * w;
        total += w;
      }
      if (total > 0) {
        // Weights that do not add up to 1 would pull the vertex towards the origin or push it
        // away. With 0.5 and 0.25 left, total is 0.75 and they count as two thirds and one third.
        // A vertex with no usable weight keeps its unskinned position.
        m /= total;
        p = engine::Vector3(m * engine::Vector4(p, 1));
        n = engine::Vector3(m * engine::Vector4(n, 0));
      }
    }
    RendererPushVertex(vertices, p, n, i < uvs.size() ? uvs[i] : engine::Vector2(0),
                       i < colors.size() ? colors[i] : engine::Color{1, 1, 1, 1});
  }
  // Indices out of range would read past the buffer: such a mesh draws nothing.
  std::vector<std::uint32_t> indices = mesh.triangles();
  // Cuts an incomplete triangle at the end: 8 indices become 6.
  indices.resize(indices.size() / 3 * 3);
  for (std::uint32_t index : indices) {
    if (index >= positions.size()) {
      indices.clear();
      Problem(fmt::format("the mesh \"{}\" has indices out of range; not drawn", mesh.name()));
      break;
    }
  }
  target->Fill(vertices, indices, skin != nullptr ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  return *target;
}

// Hands out buffers that are refilled every frame. Render sets dynamic_used_ back to 0, so slots
// are reused, and within a frame each user takes the next one because earlier Draws still point to
// theirs. The meshes are held by pointer, so they stay put while the pool grows.
GpuRenderer::GpuMesh& GpuRenderer::Dynamic(int slot) {
  while (static_cast<int>(dynamic_meshes_.size()) <= slot) {
    dynamic_meshes_.push_back(std::make_unique<GpuMesh>());
  }
  return *dynamic_meshes_[static_cast<std::size_t>(slot)];
}

// Creates a texture when given 0, otherwise replaces the image of the one given, and leaves it
// bound; TextureByName relies on that to change the wrapping.
unsigned GpuRenderer::UploadRgba(unsigned texture, int width, int height,
                                 const std::uint8_t* pixels, bool single_channel) {
  const bool fresh = texture == 0;
  if (fresh) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Stored bottom row first, as GL and the camera targets have it: images arrive top row first.
  const int channels = single_channel ? 1 : 4;
  const std::size_t row = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels + row * static_cast<std::size_t>(height - 1 - y), row,
                flipped.data() + row * static_cast<std::size_t>(y));
  }
  // Rows are packed without padding, while GL by default expects each to start at a multiple of 4
  // bytes: a 5 pixel wide single-channel row would be read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (single_channel) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Coverage is the alpha of white: the vertex colour gives the text its colour.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
  }
  // GL's default minifying filter wants mipmaps, and without them the texture would count as
  // incomplete. A texture passed in keeps the settings it has.
  if (fresh) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  ++stats_.texture_uploads;
  return texture;
}

// Looks a texture up by name, loading it on first use. A failure is cached too, as an entry with
// id 0 that draws white, so the source is not asked again each frame; ForgetTextures gives it
// another chance.
unsigned GpuRenderer::TextureByName(const std::string& name) {
  auto it = named_textures_.find(name);
  if (it == named_textures_.end()) {
    auto texture = std::make_unique<GpuTexture>();
    std::shared_ptr<const framework::Texture> image;
    if (texture_source_) {
      try {
        image = texture_source_(name);
      } catch (const std::exception& e) {
        Problem(fmt::format("the texture \"{}\" cannot be loaded: {}", name, e.what()));
      }
    }
    if (image != nullptr && image->width() > 0 && image->height() > 0) {
      texture->id = UploadRgba(0, image->width(), image->height(), image->pixels().data(), false);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
      Problem(fmt::format("no texture named \"{}\"; drawn white", name));
    }
    it = named_textures_.emplace(name, std::move(texture)).first;
  }
  return it->second->id != 0 ? it->second->id : white_texture_;
}

void GpuRenderer::ForgetTextures() {
  context_->MakeCurrent();
  named_textures_.clear();
}

// Makes the entry's program current, or reports the error it is given and returns null, so callers
// choose between a fallback and not drawing.
const GlProgram* GpuRenderer::UseProgram(ProgramEntry& entry) {
  std::string error;
  const GlProgram* program = programs_.Program(entry, &error);
  if (program == nullptr) {
    if (!error.empty()) Problem(error);
    return nullptr;
  }
  glUseProgram(program->id());
  return program;
}

// Sets blending, depth test, depth writes and culling in full, so a draw inherits none of them
// from the one before. The depth comparison and the scissor are left to the callers.
void GpuRenderer::ApplyState(const ProgramState& state) {
  switch (state.blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // The alpha channel has factors of its own: alpha 0.25 over an opaque pixel gives 0.25 + 1 *
      // 0.75 = 1, so the target stays opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  if (state.depth_test) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(state.depth_write ? GL_TRUE : GL_FALSE);
  // Both faces are drawn, so the winding of the quads and ribbons does not matter.
  glDisable(GL_CULL_FACE);
}

// Gives each material uniform a value: the property block first, then the material, then a
// default. Every uniform of a handled type is set anew, since a program keeps its values from the
// previous draw.
void GpuRenderer::SetMaterialUniforms(const GlProgram& program, const engine::Material* material,
                                      const engine::MaterialPropertyBlock* block,
                                      const engine::RenderTexture* main_override) {
  int unit = 0;
  for (const GlProgram::Uniform& u : program.material_uniforms()) {
    const std::string& name = u.name;
    if (u.type == GL_SAMPLER_2D) {
      GLuint texture = white_texture_;
      if (name == "_MainTex" && main_override != nullptr) {
        texture = TextureOf(main_override);
      } else {
        std::string asset;
        if (block != nullptr && block->HasTexture(name)) {
          asset = block->GetTexture(name);
        } else if (material != nullptr) {
          asset = material->GetTexture(name);
        }
        if (!asset.empty()) texture = TextureByName(asset);
      }
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, texture);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    const engine::ShaderValue* declared = material != nullptr ? material->FindValue(name) : nullptr;
    switch (u.type) {
      case GL_FLOAT: {
        float v = RendererDefaultFloat(name);
        if (block != nullptr && block->HasFloat(name)) {
          v = block->GetFloat(name);
        } else if (block != nullptr && block->HasInt(name)) {
          v = static_cast<float>(block->GetInt(name));
        } else if (declared != nullptr) {
          v = material->GetFloat(name);
        }
        glUniform1f(u.location, v);
        break;
      }
      case GL_INT: {
        int v = 0;
        if (block != nullptr && block->HasInt(name)) {
          v = block->GetInt(name);
        } else if (block != nullptr && block->HasFloat(name)) {
          // Rounded to the nearest, not cut: 2.6 becomes 3.
          v = static_cast<int>(std::lround(block->GetFloat(name)));
        } else if (declared != nullptr) {
          v = material->GetInt(name);
        }
        glUniform1i(u.location, v);
        break;
      }
      case GL_FLOAT_VEC4: {
        engine::Vector4 v = RendererDefaultVector(name);
        if (block != nullptr && block->HasColor(name)) {
          const engine::Color c = block->GetColor(name);
          v = {c.r, c.g, c.b, c.a};
        } else if (block != nullptr && block->HasVector(name)) {
          v = block->GetVector(name);
        } else if (declared != nullptr) {
          v = material->GetVector(name);
        }
        glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
      }
      // Other types, such as vec2 or matrices, keep the value the program already has.
      default:
        break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// Expects the vertex array with its index buffer to be bound; the offset is in bytes into that
// buffer. 36 indices count as 12 triangles.
void GpuRenderer::DrawTriangles(int index_count, std::int64_t offset_bytes) {
  if (index_count <= 0) return;
  glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(offset_bytes));
  ++stats_.draw_calls;
  stats_.triangles += index_count / 3;
}

// Reads the last frame from the renderer's own target, not from a window, and returns it top row
// first. Before the first frame the result is empty.
engine::ScreenPixels GpuRenderer::ReadScreenPixels() {
  engine::ScreenPixels out;
  if (frames_ == 0 || !screen_) return out;
  context_->MakeCurrent();
  out.width = screen_->width;
  out.height = screen_->height;
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(out.height));
  glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  out.rgba.resize(bottom_up.size());
  for (int y = 0; y < out.height; ++y) {
    std::copy_n(bottom_up.data() + row * static_cast<std::size_t>(out.height - 1 - y), row,
                out.rgba.data() + row * static_cast<std::size_t>(y));
  }
  return out;
}

// Runs at the end of Render. An entry last used in frame 10 survives frame 130 and goes in 131; a
// mesh whose weak owner is gone goes at once.
void GpuRenderer::EvictUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    const bool gone = it->second->owned_weakly && it->second->owner.expired();
    if (gone || frames_ - it->second->used_frame > kEvictAfterFrames) {
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (frames_ - it->second->used_frame > kEvictAfterFrames) {
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = ui_textures_.begin(); it != ui_textures_.end();) {
    if (frames_ - it->second->used_frame > kEvictAfterFrames) {
      it = ui_textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hearth::render
