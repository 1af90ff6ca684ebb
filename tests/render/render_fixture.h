#pragma once
// A real engine with the headless GPU renderer on a small screen, and the few things render tests
// build: cameras, meshes, materials by shader name and textures made from pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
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
#include "support/test_engine.h"

namespace hearth::testing {

inline std::uint32_t Rgba(int r, int g, int b, int a = 255) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
}

// A texture of `width` x `height` from RGBA pixels (through PNG, the only way to make one).
inline std::shared_ptr<const framework::Texture> MakeTexture(
    int width, int height, const std::vector<std::uint8_t>& rgba) {
  auto png = render::EncodePng(width, height, rgba);
  if (!png) throw std::runtime_error(png.error());
  return std::make_shared<framework::Texture>(framework::Texture::DecodePng(*png, "test texture"));
}

// Four quadrants: red top left, green top right, blue bottom left, white bottom right.
inline std::shared_ptr<const framework::Texture> QuadrantTexture() {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool right = x >= 4, bottom = y >= 4;
      if (!bottom && !right) px.insert(px.end(), {255, 0, 0, 255});
      if (!bottom && right) px.insert(px.end(), {0, 255, 0, 255});
      if (bottom && !right) px.insert(px.end(), {0, 0, 255, 255});
      if (bottom && right) px.insert(px.end(), {255, 255, 255, 255});
    }
  }
  return MakeTexture(8, 8, px);
}

// A unit quad in the xy plane facing -z (towards a camera looking along +z), uv v up.
inline std::shared_ptr<engine::Mesh> QuadMesh() {
  auto mesh = std::make_shared<engine::Mesh>("quad");
  mesh->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->set_triangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

// A unit cube with face normals and uvs.
inline std::shared_ptr<engine::Mesh> CubeMesh() {
  return engine::MakeCubeMesh();
}

class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  static engine::Color PixelAt(const engine::ScreenPixels& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {frame.rgba[i] / 255.0f, frame.rgba[i + 1] / 255.0f, frame.rgba[i + 2] / 255.0f,
            frame.rgba[i + 3] / 255.0f};
  }

 protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.application.screen_width = kWidth;
    config.application.screen_height = kHeight;
    engine_ = MakeTestEngine(dir_.path(), 0.02, config);
    auto installed = render::GpuRenderer::InstallHeadless(*engine_);
    ASSERT_TRUE(installed) << installed.error();
    renderer_ = *installed;
    renderer_->set_texture_source([this](const std::string& name) {
      auto it = textures_.find(name);
      return it == textures_.end() ? nullptr : it->second;
    });
  }

  engine::Engine& engine() { return *engine_; }
  render::GpuRenderer& renderer() { return *renderer_; }

  engine::Camera& AddCamera(const std::string& name, engine::Vector3 position,
                            engine::Color background = {0.1f, 0.1f, 0.1f, 1}) {
    engine::SceneObject& object = engine().CreateObject(name);
    object.transform().set_position(position);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = background;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    return camera;
  }

  std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader) {
    engine::Shader* found = engine().shaders().Find(shader);
    return std::make_shared<engine::Material>(
        found != nullptr ? found : &engine().shaders().error_shader());
  }

  engine::MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material,
                                engine::Vector3 position, engine::Vector3 scale = {1, 1, 1}) {
    engine::SceneObject& object = engine().CreateObject(name);
    object.transform().set_position(position);
    object.transform().set_localScale(scale);
    auto& r = object.AddComponent<engine::MeshRenderer>();
    r.set_mesh(std::move(mesh));
    r.set_sharedMaterial(std::move(material));
    return r;
  }

 protected:
  // Runs a frame and reads what it drew.
  engine::ScreenPixels Frame() {
    engine().RunFrame();
    return renderer().ReadScreenPixels();
  }

  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  render::GpuRenderer* renderer_ = nullptr;
  std::map<std::string, std::shared_ptr<const framework::Texture>> textures_;
};

// Colour channels within 3/255.
MATCHER_P(NearColor, expected, "") {
  const engine::Color& c = arg;
  auto near = [](float a, float b) { return std::abs(a - b) <= 3.0f / 255; };
  *result_listener << "is (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  return near(c.r, expected.r) && near(c.g, expected.g) && near(c.b, expected.b);
}

}  // namespace hearth::testing
