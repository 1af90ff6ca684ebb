/*
 * Gives asset kinds their names and hands out the parsed form an asset holds. Each getter probes
 * the payload variant for one exact type, so the stored alternative decides the answer and the
 * kind is not consulted. A getter that finds another alternative returns null instead of throwing.
 * The shared pointers handed out keep the parsed object alive even after the asset is gone.
 */
#include "framework/resource/asset.h"

#include "engine/animation/playable_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/model/model_data.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/object_template.h"
#include "engine/scene_loader.h"

namespace hearth::framework {

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text:
      return "TextAsset";
    case AssetKind::RawBytes:
      return "RawBytes";
    case AssetKind::ObjectTemplate:
      return "ObjectTemplate";
    case AssetKind::Scene:
      return "Scene";
    case AssetKind::Texture:
      return "Texture2D";
    case AssetKind::AudioClip:
      return "AudioClip";
    case AssetKind::ShaderVariantCollection:
      return "ShaderVariantCollection";
    case AssetKind::PostProcessProfile:
      return "PostProcessProfile";
    case AssetKind::Model:
      return "Model";
    case AssetKind::Skeleton:
      return "Skeleton";
    case AssetKind::Timeline:
      return "TimelineAsset";
    case AssetKind::NavMesh:
      return "NavMeshData";
    case AssetKind::Sound:
      return "Sound";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new kind lacks a name.
  return "Unknown";
}

// Kind and payload are stored as given, with no check that they match. A default payload is
// monostate, for which each getter of a parsed form returns null.
Asset::Asset(std::string name, AssetKind kind, engine::Bytes bytes, Payload payload)
    : name_(std::move(name)), kind_(kind), bytes_(std::move(bytes)), payload_(std::move(payload)) {}

const engine::ObjectTemplate* Asset::object_template() const {
  // The temporary shared_ptr dies here, but the payload keeps its own reference, so the raw
  // pointer stays valid while the asset lives.
  return shared_template().get();
}

std::shared_ptr<const engine::ObjectTemplate> Asset::shared_template() const {
  const auto* t = std::get_if<std::shared_ptr<const engine::ObjectTemplate>>(&payload_);
  return t != nullptr ? *t : nullptr;
}

std::shared_ptr<const engine::ModelData> Asset::model() const {
  const auto* m = std::get_if<std::shared_ptr<const engine::ModelData>>(&payload_);
  return m != nullptr ? *m : nullptr;
}

// The timeline is not const and not copied: a change made through one holder is seen by all.
std::shared_ptr<engine::TimelineAsset> Asset::timeline() const {
  const auto* t = std::get_if<std::shared_ptr<engine::TimelineAsset>>(&payload_);
  return t != nullptr ? *t : nullptr;
}

std::shared_ptr<engine::NavMeshData> Asset::nav_mesh() const {
  const auto* n = std::get_if<std::shared_ptr<engine::NavMeshData>>(&payload_);
  return n != nullptr ? *n : nullptr;
}

std::shared_ptr<const engine::SceneFile> Asset::scene_file() const {
  const auto* s = std::get_if<std::shared_ptr<const engine::SceneFile>>(&payload_);
  return s != nullptr ? *s : nullptr;
}

// This is engine::AudioClip, a different alternative from the framework's AudioClip that
// audio_clip() returns, so an asset never has both.
std::shared_ptr<const engine::AudioClip> Asset::sound() const {
  const auto* s = std::get_if<std::shared_ptr<const engine::AudioClip>>(&payload_);
  return s != nullptr ? *s : nullptr;
}

}  // namespace hearth::framework
