/*
 * Chooses an asset's kind and builds its parsed payload. KindOf goes by the name and looks into
 * the bytes only for the engine's asset extension; Decode then switches on that kind, parses, and
 * finally moves the bytes into the Asset beside the payload. Parsers that report errors as results
 * have them turned into exceptions here, so callers handle a single form of failure. Text, raw
 * bytes and skeletons get no payload.
 */
#include "framework/resource/asset_decoder.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <stdexcept>

#include "engine/animation/animation_json.h"
#include "engine/asset_extensions.h"
#include "engine/audio/audio_clip.h"
#include "engine/component_factory.h"
#include "engine/model/gltf_loader.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/object_template.h"
#include "engine/scene_loader.h"

namespace hearth::framework {

namespace {
constexpr std::string_view kVideoFolder = "Assets/Game/BuildResources/Videos/";
// The sound manager's sounds (AssetUtility.GetSoundPath); other audio files (the toolkit's
// package sounds) stay AudioClip facts.
constexpr std::string_view kSoundFolder = "Assets/Game/BuildResources/Media/";

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // of non-ASCII names can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first, since the subtraction would wrap around for a name shorter than the
  // suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// ".asset" files are JSON; their "type" member names the engine asset they are.
AssetKind KindOfEngineAsset(const engine::Bytes& bytes) {
  rapidjson::Document doc;
  doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Content that is not a JSON object, has no string type or names an unknown type counts as Text,
  // so such a file still loads with its bytes and no payload.
  if (doc.HasParseError() || !doc.IsObject()) return AssetKind::Text;
  const auto type = doc.FindMember("type");
  if (type == doc.MemberEnd() || !type->value.IsString()) return AssetKind::Text;
  const std::string_view t(type->value.GetString(), type->value.GetStringLength());
  if (t == "ShaderVariantCollection") return AssetKind::ShaderVariantCollection;
  if (t == "PostProcessProfile") return AssetKind::PostProcessProfile;
  if (t == "TimelineAsset") return AssetKind::Timeline;
  return AssetKind::Text;
}

// A text model whose buffers are all inside it decodes alone; one that names adjacent files
// waits for the model loader, which can reach them.
bool ModelIsSelfContained(const engine::Bytes& bytes) {
  // A binary model is taken as self-contained without looking at its buffer list.
  if (engine::IsGlb(bytes)) return true;
  rapidjson::Document doc;
  doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (doc.HasParseError() || !doc.IsObject()) return true;  // decoding reports the error
  const auto buffers = doc.FindMember("buffers");
  if (buffers == doc.MemberEnd() || !buffers->value.IsArray()) return true;
  for (const auto& buffer : buffers->value.GetArray()) {
    if (!buffer.IsObject()) continue;
    const auto uri = buffer.FindMember("uri");
    // A buffer without a uri does not count as outside, and neither does one embedded as
    // "data:...". A uri such as "mesh.bin" names another file and settles the answer.
    if (uri != buffer.MemberEnd() && uri->value.IsString() &&
        !std::string_view(uri->value.GetString()).starts_with("data:")) {
      return false;
    }
  }
  return true;
}
}  // namespace

AssetKind AssetDecoder::KindOf(std::string_view name, const engine::Bytes& bytes) {
  // Extensions are compared in lower case, so "Icon.PNG" is a Texture, while the folder prefixes
  // below are matched against the name as given.
  const std::string lower = Lower(name);
  if (EndsWith(lower, engine::kTemplateExtension)) return AssetKind::ObjectTemplate;
  if (EndsWith(lower, engine::kSceneExtension)) return AssetKind::Scene;
  if (EndsWith(lower, ".png")) return AssetKind::Texture;
  // Must precede the general audio test, which would also take these files. "hit.wav" in this
  // folder is a Sound and elsewhere an AudioClip; an .mp3 is an AudioClip even here.
  if (name.starts_with(kSoundFolder) && (EndsWith(lower, ".wav") || EndsWith(lower, ".ogg"))) {
    return AssetKind::Sound;
  }
  if (EndsWith(lower, ".wav") || EndsWith(lower, ".ogg") || EndsWith(lower, ".mp3")) {
    return AssetKind::AudioClip;
  }
  if (EndsWith(lower, ".shadervariants")) return AssetKind::ShaderVariantCollection;
  if (EndsWith(lower, ".skel.json")) return AssetKind::Skeleton;
  if (EndsWith(lower, ".gltf") || EndsWith(lower, ".glb")) return AssetKind::Model;
  if (EndsWith(lower, engine::kNavMeshExtension)) return AssetKind::NavMesh;
  if (EndsWith(lower, engine::kAssetExtension)) return KindOfEngineAsset(bytes);
  // The video folder is tested last, so a file in it with an extension known above keeps that
  // kind: a .png there is still decoded as a Texture.
  if (name.starts_with(kVideoFolder) || EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg") ||
      EndsWith(lower, ".mp4")) {
    return AssetKind::RawBytes;
  }
  return AssetKind::Text;
}

AssetPtr AssetDecoder::Decode(const std::string& name, engine::Bytes bytes,
                              const engine::ComponentFactory& factory,
                              const engine::Layers& layers) {
  const AssetKind kind = KindOf(name, bytes);
  // A view into bytes, not a copy, so bytes may be moved away only after the switch.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Asset::Payload payload;
  switch (kind) {
    case AssetKind::ObjectTemplate:
      payload = std::shared_ptr<const engine::ObjectTemplate>(
          engine::ObjectTemplate::Parse(text, name, factory, layers));
      break;
    case AssetKind::Scene:
      // Read once, here: the scene manager instantiates the checked file (TemplateError names
      // the file and the field).
      payload = engine::ParseScene(text, name, factory, layers);
      break;
    case AssetKind::Texture:
      payload = Texture::DecodePng(bytes, name);
      break;
    case AssetKind::AudioClip:
      payload = AudioClip::Read(bytes, name);
      break;
    case AssetKind::ShaderVariantCollection:
      payload = ShaderVariantCollection::Parse(text, name);
      break;
    case AssetKind::PostProcessProfile:
      payload = engine::PostProcessProfile::Parse(text, name);
      break;
    case AssetKind::Model:
      // Otherwise the payload stays empty and model() returns null, which tells the model loader
      // to fetch the buffers itself.
      if (ModelIsSelfContained(bytes)) {
        auto model = engine::LoadGltf(name, bytes);
        if (!model) throw std::runtime_error(model.error());
        payload = *model;
      }
      break;
    case AssetKind::Timeline: {
      // Parsed a second time, because KindOf returns only the kind and drops its document.
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      if (doc.HasParseError()) throw std::runtime_error(fmt::format("{}: not valid JSON", name));
      try {
        payload = engine::ParseTimelineAsset(doc);
      } catch (const engine::FieldError& e) {
        // ParseTimelineAsset is not given the name, so it is put in front of the message here.
        throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
      }
      break;
    }
    case AssetKind::Sound: {
      auto clip = engine::AudioClip::Decode(bytes, name);
      if (!clip) throw std::runtime_error(clip.error());
      payload = *clip;
      break;
    }
    case AssetKind::NavMesh: {
      // Checked before Detour sees it; the reason names the file.
      auto mesh = engine::NavMeshData::FromBytes(bytes, name);
      if (!mesh) throw std::runtime_error(mesh.error());
      payload = *mesh;
      break;
    }
    // Listed without a default, so compilers can point out a new kind that is not handled here.
    case AssetKind::Text:
    case AssetKind::RawBytes:
    case AssetKind::Skeleton:
      break;
  }
  return std::make_shared<Asset>(name, kind, std::move(bytes), std::move(payload));
}

}  // namespace hearth::framework
