// The UI pass of GpuRenderer: the toolkit's draw list over the world, one draw call per batch.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "render/gpu_renderer.h"
#include "render/gpu_resources.h"

namespace hearth::render {

// Fills the toolkit's list through the UI source, uploads its vertices and indices once, and draws
// the batches in list order onto the screen target, so later ones land over earlier ones. Each
// batch's texture comes from a cache keyed by the reference, while a batch that carries a scene
// object goes through the same collect-and-draw steps as world renderers. Those steps share GL
// state with the UI, so the loop sets its program, vertex array and blending again before the next
// quads.
unsigned GpuRenderer::TextureOfUi(const uikit::UiTextureRef& ref) {
  switch (ref.kind) {
    case uikit::UiTextureRef::Kind::None:
      return white_texture_;
    case uikit::UiTextureRef::Kind::Render:
      return ref.render != nullptr ? TextureOf(ref.render) : white_texture_;
    case uikit::UiTextureRef::Kind::Image:
    case uikit::UiTextureRef::Kind::GlyphPage:
      break;
  }
  auto& slot = ui_textures_[ref.key];
  if (!slot) slot = std::make_unique<GpuTexture>();
  slot->used_frame = frames_;
  if (ref.kind == uikit::UiTextureRef::Kind::Image) {
    if (ref.image == nullptr || ref.image->width() <= 0) return white_texture_;
    // Uploaded only while the slot has no texture: pixels changed later under the same key do not
    // show.
    if (slot->id == 0) {
      slot->id =
          UploadRgba(0, ref.image->width(), ref.image->height(), ref.image->pixels().data(), false);
    }
    return slot->id;
  }
  // A glyph page: uploaded again whenever glyphs were added.
  if (ref.coverage == nullptr || ref.width <= 0 || ref.height <= 0 ||
      ref.coverage->size() < static_cast<std::size_t>(ref.width) * ref.height) {
    // Coverage is one byte per pixel, so a 256 x 128 page needs at least 32768 bytes; a shorter
    // one would be read past its end.
    return white_texture_;
  }
  if (slot->id == 0 || slot->version != ref.version) {
    slot->id = UploadRgba(slot->id, ref.width, ref.height, ref.coverage->data(), true);
    slot->version = ref.version;
  }
  return slot->id;
}

void GpuRenderer::DrawUi() {
  if (!ui_source_) return;
  ui_list_.Clear();
  // A source that throws may leave the list half filled, so this frame's UI is dropped whole.
  try {
    ui_source_(ui_list_);
  } catch (const std::exception& e) {
    engine_.log().Exception(e.what());
    return;
  }
  if (ui_list_.batches.empty()) return;
  GpuTarget& screen = ScreenTarget();
  BindTarget(screen);
  current_target_ = &screen;
  // A list without a size counts as screen-sized, which makes the scale 1. A list 960 wide on a
  // 1920 target gives sx = 2.
  const float list_w = ui_list_.width > 0 ? ui_list_.width : static_cast<float>(screen.width);
  const float list_h = ui_list_.height > 0 ? ui_list_.height : static_cast<float>(screen.height);
  const float sx = static_cast<float>(screen.width) / list_w;
  const float sy = static_cast<float>(screen.height) / list_h;
  // Root pixels (origin top left, y down) onto the whole target; a wide depth range for the
  // 3D-object holders.
  const engine::Matrix4x4 projection =
      glm::ortho(0.0f, list_w, list_h, 0.0f, -100000.0f, 100000.0f);

  // Indices out of range would read past the buffer: the list is drawn only when it is sound.
  const auto vertex_count = static_cast<std::uint32_t>(ui_list_.vertices.size());
  for (std::uint32_t index : ui_list_.indices) {
    if (index >= vertex_count) {
      Problem("the toolkit's draw list has indices out of range; not drawn");
      return;
    }
  }
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(ui_list_.vertices.size() * sizeof(uikit::UiVertex)),
               ui_list_.vertices.data(), GL_STREAM_DRAW);
  // The element buffer binding is stored in the bound vertex array, so ui_vao_ has to be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(ui_list_.indices.size() * sizeof(std::uint32_t)),
               ui_list_.indices.data(), GL_STREAM_DRAW);

  ProgramEntry& entry = programs_.Resolve(ProgramLibrary::kUi, "");
  const GlProgram* program = UseProgram(entry);
  if (program == nullptr) return;
  for (const uikit::UiDrawBatch& batch : ui_list_.batches) {
    if (batch.clipped) {
      // Edges round outward so that partly covered pixels stay: x 10.3 with width 5.2 at scale 1
      // becomes 10 to 16.
      const int x = static_cast<int>(std::floor(batch.clip.x * sx));
      const int y = static_cast<int>(std::floor(batch.clip.y * sy));
      const int right = static_cast<int>(std::ceil((batch.clip.x + batch.clip.width) * sx));
      const int bottom = static_cast<int>(std::ceil((batch.clip.y + batch.clip.height) * sy));
      glEnable(GL_SCISSOR_TEST);
      // GL counts scissor rows from the bottom: on a 1080-high target, rows 100 to 300 start at
      // 780. A negative size is a GL error, hence the clamp to 0.
      glScissor(x, screen.height - bottom, std::max(0, right - x), std::max(0, bottom - y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (batch.object != nullptr) {
      DrawHolder(batch, projection);
      glUseProgram(program->id());
      glBindVertexArray(ui_vao_);
      continue;
    }
    if (batch.index_count == 0) continue;
    if (static_cast<std::size_t>(batch.first_index) + batch.index_count > ui_list_.indices.size()) {
      Problem("a batch of the toolkit's draw list runs past its indices; skipped");
      continue;
    }
    // Applied per batch, because an additive batch or a holder before this one has changed the
    // state.
    ApplyState(entry.state);
    if (batch.blend == uikit::UiBlend::Additive) {
      // Adds colour weighted by source alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOfUi(batch.texture));
    glUseProgram(program->id());
    glUniform1i(program->Location("_MainTex"), 0);
    glUniformMatrix4fv(program->Location("hearth_ViewProj"), 1, GL_FALSE,
                       glm::value_ptr(projection));
    glBindVertexArray(ui_vao_);
    DrawTriangles(static_cast<int>(batch.index_count),
                  static_cast<std::int64_t>(batch.first_index) * sizeof(std::uint32_t));
  }
  // A scissor left on would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
}

void GpuRenderer::DrawHolder(const uikit::UiDrawBatch& batch,
                             const engine::Matrix4x4& ui_projection) {
  auto* object = const_cast<engine::SceneObject*>(batch.object);
  // World units to root pixels: the origin at the holder's point, y up, and z into the screen
  // (the toolkit's camera looks along +z).
  const float ppu = batch.pixels_per_unit;
  View view;
  // Applied right to left: with ppu 100 and origin (200, 300), the point (1, 2, 0) lands on root
  // pixel (300, 100).
  view.view_proj =
      ui_projection *
      glm::translate(engine::Matrix4x4(1.0f), engine::Vector3(batch.origin_x, batch.origin_y, 0)) *
      glm::scale(engine::Matrix4x4(1.0f), engine::Vector3(ppu, -ppu, -ppu));
  view.position = engine::Vector3(0, 0, -10000);
  // glClear skips depth while depth writes are off, so the mask comes first. Clearing keeps depth
  // already in the target from hiding the object.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);  // within the scissor when clipped
  std::vector<engine::Renderer*> renderers;
  for (engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>()) {
    if (r->isVisible()) renderers.push_back(r);
  }
  std::vector<Draw> draws;
  CollectDraws(renderers, view, draws);
  DrawList(draws, view);
  // Quads after the holder must cover by list order, not by the depth it wrote.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

}  // namespace hearth::render
