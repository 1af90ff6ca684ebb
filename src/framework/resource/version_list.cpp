/*
 * Turns a signed binary envelope into a checked list of packs, and a list back into such an
 * envelope. Verify and ReadUnverified both split the envelope with OpenEnvelope and hand its body
 * to FromJson; only Verify checks the signature, and it does so before any JSON is parsed.
 * FromJson reads the fields strictly and ends by building the index from asset name to pack, which
 * PackOf and asset_count answer from. Sign goes the other way, wrapping the output of ToJson in
 * the same layout: magic, format, body length, body, signature.
 */
#include "framework/resource/version_list.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

#include "framework/resource/content_layout.h"
#include "framework/resource/sha256.h"

namespace hearth::framework {

namespace {

std::string VersionListWhere(const std::string& source, const std::string& what) {
  return source + ": " + what;
}

// Assembles a little-endian number byte by byte, so neither the host's byte order nor the
// alignment of p matters. The bytes 2C 01 00 00 give 0x2C + 0x01 * 256 = 300. The caller must have
// checked that four bytes are there.
std::uint32_t VersionListLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The body of a well-formed envelope and the bytes its signature covers.
struct Envelope {
  // All three spans point into the caller's buffer, which must outlive the Envelope.
  std::span<const std::uint8_t> signed_part;
  std::span<const std::uint8_t> body;
  std::span<const std::uint8_t> signature;
};

Envelope OpenEnvelope(std::span<const std::uint8_t> bytes, const std::string& source) {
  // The size check comes first because it keeps the comparison and the two reads at offsets 4 and
  // 8 inside the buffer.
  if (bytes.size() < VersionList::kEnvelopeHeader ||
      std::memcmp(bytes.data(), VersionList::kMagic, sizeof VersionList::kMagic) != 0) {
    throw VersionListError(VersionListWhere(source, "the version list is not signed"));
  }
  const std::uint32_t format = VersionListLe32(bytes.data() + 4);
  if (format != VersionList::kFormatVersion) {
    throw VersionListError(
        VersionListWhere(source, fmt::format("unknown version list format {}", format)));
  }
  // Held in 64 bits so that adding the header and signature lengths below cannot wrap, even for a
  // declared length near 4 GiB.
  const std::uint64_t body_length = VersionListLe32(bytes.data() + 8);
  // The sizes must match exactly, neither short nor long. With a 300-byte body and Ed25519's
  // 64-byte signature the envelope has to be 12 + 300 + 64 = 376 bytes.
  if (bytes.size() != VersionList::kEnvelopeHeader + body_length + Ed25519::kSignatureLength) {
    throw VersionListError(
        VersionListWhere(source, "the version list envelope is truncated or has trailing bytes"));
  }
  // The header counts as signed, so changing the format or the body length breaks the signature
  // just as changing the body does.
  const std::size_t signed_length = VersionList::kEnvelopeHeader + body_length;
  return {bytes.first(signed_length), bytes.subspan(VersionList::kEnvelopeHeader, body_length),
          bytes.subspan(signed_length)};
}

// Field readers that name the field in their error.
const rapidjson::Value& Member(const rapidjson::Value& object, const char* name,
                               const std::string& source, const std::string& path) {
  // FindMember may only be called on an object, so the type is checked before the lookup.
  if (!object.IsObject())
    throw VersionListError(VersionListWhere(source, fmt::format("{}: expected an object", path)));
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd())
    throw VersionListError(VersionListWhere(source, fmt::format("{}.{}: missing", path, name)));
  return it->value;
}

std::string String(const rapidjson::Value& object, const char* name, const std::string& source,
                   const std::string& path) {
  const rapidjson::Value& v = Member(object, name, source, path);
  if (!v.IsString())
    throw VersionListError(
        VersionListWhere(source, fmt::format("{}.{}: expected a string", path, name)));
  // The length is passed along because a JSON string may contain an escaped NUL, at which a plain
  // C string would end.
  return {v.GetString(), v.GetStringLength()};
}

std::int64_t Count(const rapidjson::Value& object, const char* name, const std::string& source,
                   const std::string& path) {
  const rapidjson::Value& v = Member(object, name, source, path);
  // IsInt64 turns away fractions and numbers beyond the signed 64-bit range as well as other
  // types, so GetInt64 is valid once it has passed.
  if (!v.IsInt64() || v.GetInt64() < 0) {
    throw VersionListError(VersionListWhere(
        source, fmt::format("{}.{}: expected a non-negative integer", path, name)));
  }
  return v.GetInt64();
}

bool IsAssetName(std::string_view name) {
  return !name.empty() && name.find_first_of("\r\n") == std::string_view::npos;
}

// The path grows with the nesting so that an error points at the exact element, for example
// "$.packs[2].assets[0]: expected an asset name".
VersionList::Pack ReadPack(const rapidjson::Value& v, const std::string& source,
                           const std::string& path) {
  VersionList::Pack pack;
  pack.name = String(v, "name", source, path);
  // The name and the hash both go into the pack's path, so each is checked here before path() can
  // use it.
  if (!ContentLayout::IsValidPackName(pack.name)) {
    throw VersionListError(
        VersionListWhere(source, fmt::format("{}.name: not a valid pack name", path)));
  }
  pack.length = Count(v, "length", source, path);
  pack.compressed_length = Count(v, "compressedLength", source, path);
  pack.sha256 = String(v, "sha256", source, path);
  if (!Sha256::IsHexDigest(pack.sha256)) {
    throw VersionListError(
        VersionListWhere(source, fmt::format("{}.sha256: expected 64 lowercase hex digits", path)));
  }
  const rapidjson::Value& assets = Member(v, "assets", source, path);
  if (!assets.IsArray())
    throw VersionListError(
        VersionListWhere(source, fmt::format("{}.assets: expected an array", path)));
  for (rapidjson::SizeType i = 0; i < assets.Size(); ++i) {
    const std::string at = path + ".assets[" + std::to_string(i) + "]";
    if (!assets[i].IsString() ||
        !IsAssetName({assets[i].GetString(), assets[i].GetStringLength()})) {
      throw VersionListError(
          VersionListWhere(source, fmt::format("{}: expected an asset name", at)));
    }
    pack.assets.emplace_back(assets[i].GetString(), assets[i].GetStringLength());
  }
  return pack;
}
}  // namespace

std::string VersionList::Pack::path() const {
  return ContentLayout::PackPath(name, sha256);
}

VersionList VersionList::Verify(std::span<const std::uint8_t> envelope,
                                const Ed25519::PublicKey& key, const std::string& source) {
  const Envelope e = OpenEnvelope(envelope, source);
  if (!Ed25519::Verify(key, e.signed_part, e.signature))
    throw VersionListError(
        VersionListWhere(source, "the version list signature does not match the public key"));
  return FromJson({reinterpret_cast<const char*>(e.body.data()), e.body.size()}, source);
}

VersionList VersionList::ReadUnverified(std::span<const std::uint8_t> envelope,
                                        const std::string& source) {
  const Envelope e = OpenEnvelope(envelope, source);
  return FromJson({reinterpret_cast<const char*>(e.body.data()), e.body.size()}, source);
}

VersionList VersionList::FromJson(std::string_view json, const std::string& source) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError()) {
    throw VersionListError(
        VersionListWhere(source, fmt::format("the version list body is not valid JSON: {}",
                                             rapidjson::GetParseError_En(doc.GetParseError()))));
  }
  VersionList list;
  // This is the first lookup, so a body whose root is not an object already fails here, inside
  // Member.
  const std::int64_t format = Count(doc, "format", source, "$");
  if (format != kFormatVersion)
    throw VersionListError(
        VersionListWhere(source, fmt::format("unknown version list format {}", format)));
  const rapidjson::Value& version = Member(doc, "internalResourceVersion", source, "$");
  // Read without Count because a negative version is accepted here; only the 32-bit range is
  // enforced.
  if (!version.IsInt()) {
    throw VersionListError(
        VersionListWhere(source, "$.internalResourceVersion: expected a 32-bit integer"));
  }
  list.internal_resource_version = version.GetInt();
  // The one optional field: when it is absent the sequence keeps its default of 0, but when
  // present it must be a valid count.
  if (doc.IsObject() && doc.HasMember("sequence")) {
    list.sequence = static_cast<std::uint64_t>(Count(doc, "sequence", source, "$"));
  }
  list.game_version = String(doc, "gameVersion", source, "$");
  const rapidjson::Value& packs = Member(doc, "packs", source, "$");
  if (!packs.IsArray())
    throw VersionListError(VersionListWhere(source, "$.packs: expected an array"));
  for (rapidjson::SizeType i = 0; i < packs.Size(); ++i) {
    list.packs.push_back(ReadPack(packs[i], source, "$.packs[" + std::to_string(i) + "]"));
  }
  // Runs after the last pack is in place, since the index covers only what packs holds at that
  // moment.
  list.BuildIndex(source);
  return list;
}

// Stores positions in packs rather than pointers, so the index still fits after the list is copied
// or moved. Changing packs afterwards does not update it.
void VersionList::BuildIndex(const std::string& source) {
  pack_of_asset_.clear();
  std::unordered_map<std::string, bool> names;
  for (std::size_t p = 0; p < packs.size(); ++p) {
    // emplace reports false when the key already exists, which makes insertion and duplicate check
    // one step.
    if (!names.emplace(packs[p].name, true).second) {
      throw VersionListError(
          VersionListWhere(source, fmt::format("pack listed twice: {}", packs[p].name)));
    }
    for (const std::string& asset : packs[p].assets) {
      // An asset may appear only once in the whole list, whether the repeat is in another pack or
      // the same one; otherwise PackOf would have no single answer.
      if (!pack_of_asset_.emplace(asset, p).second) {
        throw VersionListError(
            VersionListWhere(source, fmt::format("asset listed twice: {}", asset)));
      }
    }
  }
}

// The keys must stay the ones FromJson and ReadPack look up, because a missing one, apart from
// sequence, makes the list unreadable.
std::string VersionList::ToJson() const {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("format");
  w.Uint(kFormatVersion);
  w.Key("internalResourceVersion");
  w.Int(internal_resource_version);
  w.Key("sequence");
  w.Uint64(sequence);
  w.Key("gameVersion");
  w.String(game_version);
  w.Key("packs");
  w.StartArray();
  for (const Pack& p : packs) {
    w.StartObject();
    w.Key("name");
    w.String(p.name);
    w.Key("length");
    w.Int64(p.length);
    w.Key("compressedLength");
    w.Int64(p.compressed_length);
    w.Key("sha256");
    w.String(p.sha256);
    w.Key("assets");
    w.StartArray();
    for (const std::string& a : p.assets) w.String(a);
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

engine::Bytes VersionList::Sign(std::string_view private_pem) const {
  const std::string body = ToJson();
  engine::Bytes envelope(kMagic, kMagic + sizeof kMagic);
  // Writes the format and then the body length, lowest byte first, as VersionListLe32 reads them
  // back: 300 becomes 2C 01 00 00.
  for (std::uint32_t v : {kFormatVersion, static_cast<std::uint32_t>(body.size())}) {
    for (int i = 0; i < 4; ++i) envelope.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  envelope.insert(envelope.end(), body.begin(), body.end());
  // Signed while the envelope holds just header and body, the same range OpenEnvelope returns as
  // signed_part. The signature must be appended only afterwards.
  const engine::Bytes signature = Ed25519::Sign(private_pem, envelope);
  envelope.insert(envelope.end(), signature.begin(), signature.end());
  return envelope;
}

// The result points into packs, so it lasts only as long as this list and its packs vector stay
// unchanged.
const VersionList::Pack* VersionList::PackOf(std::string_view asset_name) const {
  const auto it = pack_of_asset_.find(std::string(asset_name));
  return it == pack_of_asset_.end() ? nullptr : &packs[it->second];
}

std::size_t VersionList::asset_count() const {
  return pack_of_asset_.size();
}

}  // namespace hearth::framework
