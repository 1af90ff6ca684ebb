#pragma once
// One loaded asset: its full name, its kind, the bytes it was stored as and, for the kinds the
// host reads further, the parsed form (object template, scene file, decoded texture, audio clip
// facts, shader variant collection, post-processing profile, navigation mesh). Shared by everyone
// who loaded it.
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/bytes.h"
#include "engine/render/post_process_profile.h"
#include "framework/resource/audio_clip.h"
#include "framework/resource/shader_variant_collection.h"
#include "framework/resource/texture.h"

namespace hearth::engine {
class ObjectTemplate;
class SceneFile;
struct ModelData;
class TimelineAsset;
class NavMeshData;
class AudioClip;
}  // namespace hearth::engine

namespace hearth::framework {

enum class AssetKind {
  Text = 0,      // text and byte assets (scripts, lists, dictionaries, data)
  RawBytes = 1,  // videos and pictures kept as their stored bytes
  ObjectTemplate = 2,
  Scene = 3,    // a scene file, parsed and checked; the scene manager instantiates it
  Texture = 4,  // PNG, decoded
  AudioClip = 5,
  ShaderVariantCollection = 6,
  PostProcessProfile = 7,
  Model = 8,      // glTF / GLB, decoded into engine::ModelData
  Skeleton = 9,   // a .skel.json skeleton kept as its bytes; the skeleton layer parses it
  Timeline = 10,  // an ".asset" of type "TimelineAsset"
  NavMesh = 11,   // a ".navmesh", decoded into engine::NavMeshData
  Sound = 12,     // a .wav or .ogg in the sound folder, decoded into an engine::AudioClip
};
std::string_view AssetKindName(AssetKind kind);

class Asset {
 public:
  using Payload =
      std::variant<std::monostate, std::shared_ptr<const engine::ObjectTemplate>, Texture,
                   AudioClip, ShaderVariantCollection, engine::PostProcessProfile,
                   std::shared_ptr<const engine::ModelData>, std::shared_ptr<engine::TimelineAsset>,
                   std::shared_ptr<engine::NavMeshData>, std::shared_ptr<const engine::SceneFile>,
                   std::shared_ptr<const engine::AudioClip>>;

  Asset(std::string name, AssetKind kind, engine::Bytes bytes, Payload payload = {});

  const std::string& name() const { return name_; }
  AssetKind kind() const { return kind_; }
  // The bytes as stored in the source tree (a script container stays encrypted).
  const engine::Bytes& bytes() const { return bytes_; }
  std::string text() const { return engine::ToString(bytes_); }

  // The parsed form, or nullptr when the asset is of another kind.
  const engine::ObjectTemplate* object_template() const;
  std::shared_ptr<const engine::ObjectTemplate> shared_template() const;
  const Texture* texture() const { return std::get_if<Texture>(&payload_); }
  const AudioClip* audio_clip() const { return std::get_if<AudioClip>(&payload_); }
  const ShaderVariantCollection* shader_variants() const {
    return std::get_if<ShaderVariantCollection>(&payload_);
  }
  ShaderVariantCollection* shader_variants() {
    return std::get_if<ShaderVariantCollection>(&payload_);
  }
  // The cached profile; a holder that changes settings copies it first (PostProcessVolume).
  const engine::PostProcessProfile* post_process_profile() const {
    return std::get_if<engine::PostProcessProfile>(&payload_);
  }
  // The decoded model; null when its buffers lie in other assets (framework/model loads those).
  std::shared_ptr<const engine::ModelData> model() const;
  std::shared_ptr<engine::TimelineAsset> timeline() const;
  std::shared_ptr<engine::NavMeshData> nav_mesh() const;
  // A scene file, read and checked against the engine's component types.
  std::shared_ptr<const engine::SceneFile> scene_file() const;
  // A sound decoded for the mixer (the Sound kind).
  std::shared_ptr<const engine::AudioClip> sound() const;

 private:
  std::string name_;
  AssetKind kind_;
  engine::Bytes bytes_;
  Payload payload_;
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace hearth::framework
