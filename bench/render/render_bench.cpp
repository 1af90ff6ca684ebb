// One headless frame of 200 visible textured meshes plus a toolkit draw list, drawn by the
// renderer and by a minimal hand-written GL loop that draws the same meshes and quads with the
// same textures on the same context. Target: the renderer within 1.3x of the hand loop.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "render/gpu_renderer.h"
#include "render/png_file.h"

namespace {

using namespace hearth;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kEntities = 200;
constexpr int kTextures = 4;
// Quads are dealt out by the integer division kUiQuads / kUiBatches, here 10 per batch. Keep the
// first a multiple of the second, or the list holds fewer quads than the final report prints.
constexpr int kUiQuads = 60;  // in kUiBatches batches, one texture each
constexpr int kUiBatches = 6;
constexpr double kTarget = 1.3;

// Builds a 64x64 checkerboard of 8-pixel squares. An odd seed swaps the two colours, and the red
// of the "off" squares is 40 * seed, so seeds 0 to 3 give 0, 40, 80 and 120 and no two textures
// are equal.
std::shared_ptr<framework::Texture> BenchTexture(int seed) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool on = ((x / 8) + (y / 8) + seed) % 2 == 0;
      px.insert(px.end(), {static_cast<std::uint8_t>(on ? 255 : 40 * seed),
                           static_cast<std::uint8_t>(on ? 200 : 60), 90, 255});
    }
  }
  // The pixels go through PNG and back because the texture is made by DecodePng. HandLoop later
  // uploads the pixels of this same decoded object, so both sides sample identical images.
  auto png = render::EncodePng(64, 64, px);
  return std::make_shared<framework::Texture>(framework::Texture::DecodePng(*png, "bench"));
}

std::shared_ptr<engine::Mesh> BenchCube() {
  return engine::MakeCubeMesh();
}

// Holds the scene in two forms: engine objects for the renderer, and flat arrays (models,
// texture_of, view_proj, list) that HandLoop reads directly. The callbacks set in the constructor
// capture this, and the UI batches point into textures, so the object must stay where it was built
// for as long as the engine lives.
struct BenchWorld {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "hearth-render-bench";
  std::unique_ptr<engine::Engine> engine;
  render::GpuRenderer* renderer = nullptr;
  std::vector<std::shared_ptr<framework::Texture>> textures;
  std::shared_ptr<engine::Mesh> cube = BenchCube();
  // Entry i of models and entry i of texture_of describe the same entity. HandLoop::Frame walks
  // them with one index, so they must grow together.
  std::vector<engine::Matrix4x4> models;
  std::vector<int> texture_of;
  engine::Matrix4x4 view_proj{1.0f};
  uikit::UiDrawList list;

  BenchWorld() {
    engine::EngineConfig config;
    config.log_console = false;
    config.application.screen_width = kWidth;
    config.application.screen_height = kHeight;
    // The three paths share one parent folder, so the destructor can clear them with a single
    // remove_all.
    config.application.data_path = folder / "data";
    config.application.persistent_data_path = folder / "persistent";
    config.application.temporary_cache_path = folder / "cache";
    engine = std::make_unique<engine::Engine>(config,
                                              std::make_unique<engine::FixedStepClock>(1.0 / 60));
    auto installed = render::GpuRenderer::InstallHeadless(*engine);
    if (!installed) {
      std::fprintf(stderr, "no renderer: %s\n", installed.error().c_str());
      std::exit(1);
    }
    renderer = *installed;
    for (int i = 0; i < kTextures; ++i) textures.push_back(BenchTexture(i));
    // A texture's name is its index as a digit: material 2 asks for "2", and '2' - '0' gives
    // textures[2]. Only the first character is read, so this scheme works for at most ten
    // textures.
    renderer->set_texture_source([this](const std::string& name) {
      return std::shared_ptr<const framework::Texture>(
          textures[static_cast<std::size_t>(name[0] - '0')]);
    });
    engine::SceneObject& cam = engine->CreateObject("Camera");
    cam.transform().set_position({0, 0, -30});
    auto& camera = cam.AddComponent<engine::Camera>();
    // A flat colour clear, to match the plain glClear that starts the hand loop's frame.
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // Taken once, after the camera is placed. Moving the camera later would change the renderer's
    // picture but not the hand loop's, and the two would no longer draw the same frame.
    view_proj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    std::vector<std::shared_ptr<engine::Material>> materials;
    // One material per texture, so each is shared by 50 of the 200 entities.
    for (int i = 0; i < kTextures; ++i) {
      auto m = std::make_shared<engine::Material>(engine->shaders().Find("Unlit/Texture"));
      m->set_mainTexture(std::to_string(i));
      materials.push_back(m);
    }
    for (int i = 0; i < kEntities; ++i) {
      engine::SceneObject& o = engine->CreateObject("Entity");
      // Lays the entities out in 20 columns, 1.6 apart and centred on the origin. i / 20 is an
      // integer division, giving rows 0 to 9, so entity 0 sits at (-15.2, -7.2) and entity 199 at
      // (15.2, 7.2).
      o.transform().set_position({(i % 20 - 9.5f) * 1.6f, (i / 20 - 4.5f) * 1.6f, 0});
      o.transform().set_eulerAngles({20.0f + i, 30.0f + 2 * i, 0});
      auto& r = o.AddComponent<engine::MeshRenderer>();
      r.set_mesh(cube);
      r.set_sharedMaterial(materials[static_cast<std::size_t>(i % kTextures)]);
      // The matrix is copied, so it has to be read after both the position and the rotation are
      // set.
      models.push_back(o.transform().localToWorldMatrix());
      texture_of.push_back(i % kTextures);
    }
    list.width = kWidth;
    list.height = kHeight;
    for (int b = 0; b < kUiBatches; ++b) {
      uikit::UiDrawBatch batch;
      // Batch b uses texture b % kTextures, so batches 4 and 5 reuse textures 0 and 1.
      // HandLoop::Frame repeats this rule instead of reading the batch's texture, and the two must
      // stay the same. The pointer is borrowed from textures, and its address serves as the key.
      batch.texture.kind = uikit::UiTextureRef::Kind::Image;
      batch.texture.image = textures[static_cast<std::size_t>(b % kTextures)].get();
      batch.texture.key = reinterpret_cast<std::uintptr_t>(batch.texture.image);
      batch.first_index = static_cast<std::uint32_t>(list.indices.size());
      for (int q = 0; q < kUiQuads / kUiBatches; ++q) {
        // Squares of 100 pixels on a 110-pixel pitch. The last one ends at x = 1110, y = 670,
        // inside the 1280x720 screen, so no quad is clipped.
        const float x = 20.0f + q * 110, y = 20.0f + b * 110;
        // Indices count from the start of the shared vertex array, not from the batch. The first
        // quad of batch 1 has base 40, and that batch's first_index is 60, so a draw needs no
        // vertex offset.
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        list.vertices.push_back({x, y, 0, 0, 0xc0ffffff});
        list.vertices.push_back({x + 100, y, 1, 0, 0xc0ffffff});
        list.vertices.push_back({x + 100, y + 100, 1, 1, 0xc0ffffff});
        list.vertices.push_back({x, y + 100, 0, 1, 0xc0ffffff});
        list.indices.insert(list.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      batch.index_count = static_cast<std::uint32_t>(list.indices.size()) - batch.first_index;
      list.batches.push_back(batch);
    }
    // Hands out a copy of the whole list each time it is asked, which leaves the original intact
    // for the hand loop.
    renderer->set_ui_source([this](uikit::UiDrawList& out) { out = list; });
  }
  ~BenchWorld() {
    // The engine goes first, while textures and list, which its callbacks reach through this,
    // still exist, and before its data folders are deleted. The error_code overload keeps a failed
    // delete from throwing out of the destructor.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// The same frame in plain GL: one program, the cube in one buffer, the textures, an FBO of the
// screen's size; per entity a matrix and a texture; per UI batch a texture and a draw.
class HandLoop {
 public:
  // Needs a current GL context and the filled world, so it is built after BenchWorld. It keeps a
  // reference to the world, which must outlive it.
  explicit HandLoop(BenchWorld& world) : world_(world) {
    // One program draws both cubes and UI. Locations 0, 2 and 3 must match the attribute pointers
    // set below. The UI supplies only two floats for p, and GL fills the missing z with 0.
    const char* vs = R"(#version 330 core
layout(location = 0) in vec3 p; layout(location = 2) in vec2 uv; layout(location = 3) in vec4 c;
uniform mat4 mvp; out vec2 v_uv; out vec4 v_c;
void main() { v_uv = uv; v_c = c; gl_Position = mvp * vec4(p, 1.0); })";
    const char* fs = R"(#version 330 core
in vec2 v_uv; in vec4 v_c; uniform sampler2D tex; out vec4 o;
void main() { o = texture(tex, v_uv) * v_c; })";
    program_ = glCreateProgram();
    for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      GLuint s = glCreateShader(kind);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      glAttachShader(program_, s);
      // The shader is still attached, so this only marks it for deletion; GL keeps it until the
      // program lets go of it.
      glDeleteShader(s);
    }
    glLinkProgram(program_);
    mvp_ = glGetUniformLocation(program_, "mvp");
    // Keeps the order of world.textures, so the values in texture_of index textures_ directly.
    for (const auto& t : world.textures) {
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, t->pixels().data());
      // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without this
      // line the texture would be incomplete and not sample properly.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      textures_.push_back(id);
    }
    // The cube: position, uv, colour.
    std::vector<float> v;
    const auto& mesh = *world.cube;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
      const auto& p = mesh.vertices()[static_cast<std::size_t>(i)];
      const auto& uv = mesh.uv()[static_cast<std::size_t>(i)];
      // Nine floats per vertex make the 36-byte stride below, with uv at byte 12 and colour at
      // byte 20. The colour is white, so the shader's multiply leaves the texture unchanged.
      v.insert(v.end(), {p.x, p.y, p.z, uv.x, uv.y, 1, 1, 1, 1});
    }
    glGenVertexArrays(1, &cube_vao_);
    glBindVertexArray(cube_vao_);
    GLuint vbo = 0, ebo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ebo);
    // The element buffer binding is stored in the bound vertex array, so this must come after
    // cube_vao_ is bound. Frame can then draw by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(20));
    glGenVertexArrays(1, &ui_vao_);
    glBindVertexArray(ui_vao_);
    glGenBuffers(1, &ui_vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    glGenBuffers(1, &ui_ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ebo_);
    glEnableVertexAttribArray(0);
    // These describe the UI vertex as two floats of position, two of uv and four colour bytes, 20
    // bytes in all, and must follow the layout of the list's vertices. The buffers are still
    // empty; Frame fills them, and the pointers stay valid because they refer to the buffer, not
    // to its contents.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(16));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kWidth, kHeight, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  }

  // Sets framebuffer, viewport, depth and blend state on each call, since the renderer draws on
  // the same context between calls and the UI half of this frame changes depth testing and
  // blending itself.
  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.19f, 0.3f, 0.47f, 1);
    // glClear obeys the depth mask. If it had been left off, old depth values would survive and
    // hide the new cubes.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glBindVertexArray(cube_vao_);
    const auto count = static_cast<GLsizei>(world_.cube->triangles().size());
    for (std::size_t i = 0; i < world_.models.size(); ++i) {
      // The product is worked out inside the timed frame on purpose: per-entity matrix work is
      // part of what a minimal loop has to pay.
      const engine::Matrix4x4 mvp = world_.view_proj * world_.models[i];
      glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
      glBindTexture(GL_TEXTURE_2D, textures_[static_cast<std::size_t>(world_.texture_of[i])]);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    // The UI is drawn last, without a depth test, so it covers the cubes whatever their depth, and
    // blended, because its vertex colours are partly transparent.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto& list = world_.list;
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    // Vertices and indices are uploaded again on each frame: 240 vertices of 20 bytes and 360
    // indices of 4 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * 20),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4),
                 list.indices.data(), GL_STREAM_DRAW);
    // Bottom is the height and top is 0, which puts the origin at the top left with y pointing
    // down: pixel (0, 0) lands on (-1, 1) in clip space.
    const engine::Matrix4x4 ortho =
        glm::ortho(0.0f, float(kWidth), float(kHeight), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(ortho));
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
      glBindTexture(GL_TEXTURE_2D, textures_[b % textures_.size()]);
      // The last argument is a byte offset into the bound element buffer, hence the times 4: batch
      // 1 starts at index 60, byte 240.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.batches[b].index_count),
                     GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::uintptr_t{list.batches[b].first_index} * 4));
    }
  }

 private:
  BenchWorld& world_;
  GLuint program_ = 0, cube_vao_ = 0, ui_vao_ = 0, ui_vbo_ = 0, ui_ebo_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLint mvp_ = -1;
  std::vector<GLuint> textures_;
};

// Benchmark functions receive only a State, so they reach the world and the hand loop through
// these. Both point to locals of main and are set before the benchmarks run.
BenchWorld* gWorld = nullptr;
HandLoop* gHand = nullptr;
// One entry per benchmark run. Entry i of each is taken as a pair in main, so neither may be
// sorted in place.
std::vector<double> gRendererMs, gHandMs;

// The best of a few frames: the frame's own cost, without the machine's noise.
template <class F>
double BestFrameMs(F&& frame) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    glFinish();  // the GPU's work, not only its queueing
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

// Registered with one iteration, so a run is one call of BestFrameMs, five frames. The library's
// own time covers all five; ms_per_frame is the figure to read. Render is called directly, which
// keeps the rest of RunFrame out of the measurement.
void BM_RendererFrame(benchmark::State& state) {
  double ms = 0;
  for (auto _ : state) ms = BestFrameMs([] { gWorld->engine->graphics()->Render(); });
  gRendererMs.push_back(ms);
  state.counters["ms_per_frame"] = ms;
  state.counters["draw_calls"] = gWorld->renderer->lastFrameStats().draw_calls;
}

void BM_HandLoopFrame(benchmark::State& state) {
  double ms = 0;
  for (auto _ : state) ms = BestFrameMs([] { gHand->Frame(); });
  gHandMs.push_back(ms);
  state.counters["ms_per_frame"] = ms;
}

// Takes a copy, so sorting leaves the caller's run order intact. With an even count it returns the
// upper of the two middle values, and with none it returns 0.
double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  BenchWorld world;
  gWorld = &world;
  world.engine->RunFrame();  // uploads the meshes and textures once
  HandLoop hand(world);
  gHand = &hand;
  // Registers the two sides in turn, so they run as nine neighbouring pairs and a slow drift of
  // the machine's speed touches both members of a pair about equally.
  for (int rep = 0; rep < 9; ++rep) {
    benchmark::RegisterBenchmark("RendererFrame/200", BM_RendererFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HandLoopFrame/200", BM_HandLoopFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::vector<double> ratios;
  // A command-line filter can leave one side without runs. The shorter length then gives no
  // ratios, and the report below says NOT met instead of passing on a ratio of 0.
  for (std::size_t i = 0; i < std::min(gRendererMs.size(), gHandMs.size()); ++i) {
    if (gHandMs[i] > 0) ratios.push_back(gRendererMs[i] / gHandMs[i]);
  }
  // The median of the ratios, not the ratio of the medians. Pairs (2, 2), (6, 4) and (4, 1) give
  // 1, 1.5 and 4, so 1.5, while the medians 4 and 2 would give 2. The printed times therefore need
  // not divide to the printed ratio.
  const double ratio = MedianOf(ratios);
  std::printf(
      "\n%d textured meshes and a %d-quad UI list, %dx%d headless on %s: renderer %.2f ms, hand "
      "loop %.2f ms per frame (medians); ratio %.2fx (pairwise median of %zu), target <= %.2fx: "
      "%s\n",
      kEntities, kUiQuads, kWidth, kHeight, world.renderer->deviceName().c_str(),
      MedianOf(gRendererMs), MedianOf(gHandMs), ratio, ratios.size(), kTarget,
      !ratios.empty() && ratio <= kTarget ? "met" : "NOT met");
  // The verdict is only printed; a missed target does not change the exit code.
  return 0;
}
