/*
 * Builds the shipped content from a source tree and writes it in three forms: a package folder, an
 * editor folder of loose assets, and a server folder with packs, a compressed version list and
 * version files. Build drives it all: assets are read, checked, encrypted or generated, then
 * grouped into one pack per folder. The previous build's server output is read to choose the new
 * version and sequence, and the signed list is made from both. Writing comes last, so a broken
 * asset stops the build before the output changes. Files that already match are left alone, and
 * counts gather in BuildReport.
 */
#include "hearth-content/content_builder.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/animation/animation_json.h"
#include "engine/asset_extensions.h"
#include "engine/component_factory.h"
#include "engine/files.h"
#include "engine/model/gltf_loader.h"
#include "engine/navigation/nav_mesh_data.h"
#include "framework/data_table/data_table.h"
#include "framework/resource/asset_decoder.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/crypt_utility.h"
#include "framework/resource/ed25519.h"
#include "framework/resource/pack_writer.h"
#include "framework/resource/sha256.h"
#include "framework/resource/version_list.h"
#include "hearth-content/map_exporter.h"
#include "hearth-content/nav_mesh_baker.h"
#include "hearth-content/preload_list.h"
#include "hearth-content/source_tree.h"
#include "skeleton/skeleton_json.h"

namespace hearth::tools {

using framework::ContentLayout;
using framework::VersionList;

namespace {
constexpr const char* kRootPack = "root";
// PackNameOf and ReadAssets cut this prefix off by its length, so the names of shipped assets have
// to start with it.
constexpr std::string_view kRootPrefix = "Assets/Game/BuildResources/";
constexpr int kListCompression = 9;

// The script container texts, set for the build and put back afterwards.
class ContainerKeys {
 public:
  // The old texts are saved in the initializer list, before the body replaces them. CryptUtility
  // holds these texts globally, so an object of this type affects other users of it while it
  // lives. The destructor also runs when an exception leaves the scope, so a failed build restores
  // them too.
  ContainerKeys(const std::string& header, const std::string& key)
      : header_(CryptUtility::LuaHeadName()), key_(CryptUtility::ABPassWord()) {
    CryptUtility::SetLuaHeadName(header);
    CryptUtility::SetABPassWord(key);
  }
  ~ContainerKeys() {
    CryptUtility::SetLuaHeadName(header_);
    CryptUtility::SetABPassWord(key_);
  }

 private:
  std::string header_;
  std::string key_;
};

// "Lua/ui/login" -> "Lua.ui.login"; characters a pack name cannot hold become '_'.
std::string PackNameOf(const std::string& asset_name) {
  // The file name is dropped and the folder path becomes the name. With the prefix removed,
  // "Lua/ui/login.lua" gives "Lua.ui", and "start.json", which has no folder below the prefix,
  // gives "root".
  std::string folder = asset_name.substr(kRootPrefix.size());
  const std::size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? kRootPack : folder.substr(0, slash);
  for (char& c : folder) {
    if (c == '/') c = '.';
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    if (!ok) c = '_';
  }
  // A leading dot is replaced, so the folder ".cache" gives "_cache".
  if (folder.front() == '.') folder.front() = '_';
  // Replacing characters and cutting at 128 can both make two folders end up with one name.
  // MakePacks detects that and fails the build.
  return folder.substr(0, 128);
}

// The view borrows the bytes and must not outlive them.
std::string_view View(const engine::Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Deflate(std::string_view bytes) {
  // compressBound gives the largest size the output can need. compress2 then stores the real size
  // in length, and the string is cut down to it.
  uLongf length = ::compressBound(static_cast<uLong>(bytes.size()));
  std::string out(length, '\0');
  if (::compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  kListCompression) != Z_OK) {
    throw BuildError("cannot compress the version list");
  }
  out.resize(length);
  return out;
}

// Succeeds only if the data expands to exactly length bytes. Longer data does not fit and makes
// uncompress fail; shorter data leaves n below length. Both give nullopt, so a damaged or
// mismatched list counts as absent.
std::optional<std::string> Inflate(const std::string& zipped, std::size_t length) {
  std::string out(length, '\0');
  uLongf n = static_cast<uLongf>(length);
  if (::uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                   reinterpret_cast<const Bytef*>(zipped.data()),
                   static_cast<uLong>(zipped.size())) != Z_OK ||
      n != length) {
    return std::nullopt;
  }
  return out;
}

// Writes unless the file already holds exactly these bytes; returns the bytes written.
std::int64_t WriteIfChanged(const std::filesystem::path& path, std::string_view contents) {
  // An unreadable or missing old file counts as different. Skipping an equal one keeps its
  // modification time, and returning 0 keeps it out of the bytes-written total.
  if (const auto old = engine::ReadFileText(path); old && *old == contents) return 0;
  engine::WriteFileAtomic(path, contents);
  return static_cast<std::int64_t>(contents.size());
}

// Builds the version file, which gives the length and CRC of the list both as signed and as
// compressed. The result depends on no platform, so WriteServer writes the same text for each tag.
std::string VersionFileJson(const BuildConfig& c, int version, const std::string& list,
                            const std::string& zipped) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("LatestGameVersion");
  w.String(c.latestGameVersion);
  w.Key("InternalResourceVersion");
  w.Int(version);
  w.Key("VersionListLength");
  w.Int(static_cast<int>(list.size()));
  w.Key("VersionListHashCode");
  // The CRC is stored as a signed 32-bit number: 0xFFFFFFFF is written as -1. ReadPrevious reads
  // it back with GetInt and builds the list's file name from it, so this sign convention must
  // match the one in WriteServer.
  w.Int(static_cast<std::int32_t>(Crc(list)));
  w.Key("VersionListZipLength");
  w.Int(static_cast<int>(zipped.size()));
  w.Key("VersionListZipHashCode");
  w.Int(static_cast<std::int32_t>(Crc(zipped)));
  w.Key("UpdateUrl");
  w.String(c.updateUrl);
  w.Key("AppUpdateUrl");
  w.String(c.appUpdateUrl);
  w.Key("ForceUpdateApp");
  w.Bool(c.forceUpdateApp);
  w.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

// Deletes the files under `folder` that `keep` does not name (relative, generic form).
int RemoveOthers(const std::filesystem::path& folder, const std::set<std::string>& keep) {
  int removed = 0;
  std::error_code ec;
  // Paths are collected first and deleted afterwards, because removing entries during a directory
  // walk leaves it unspecified whether the walk still sees them. Emptied directories stay. If the
  // folder does not exist the iterator starts at its end and nothing is removed.
  std::vector<std::filesystem::path> doomed;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec) &&
        !keep.contains(it->path().lexically_relative(folder).generic_string())) {
      doomed.push_back(it->path());
    }
  }
  for (const auto& path : doomed) removed += std::filesystem::remove(path, ec) ? 1 : 0;
  return removed;
}

// Uses 1024-based units with one decimal: 1023 gives "1023 B", 1536 gives "1.5 KiB" and 1048576
// gives "1.0 MiB".
std::string HumanBytes(std::int64_t n) {
  std::ostringstream s;
  if (n >= (1 << 20)) {
    s.precision(1);
    s << std::fixed << static_cast<double>(n) / (1 << 20) << " MiB";
  } else if (n >= 1024) {
    s.precision(1);
    s << std::fixed << static_cast<double>(n) / 1024 << " KiB";
  } else {
    s << n << " B";
  }
  return s.str();
}
}  // namespace

// An asset in the form that ships: bytes holds the encrypted text for a game script and the baked
// or exported data for a generated file. role is kept so that Build can count the scripts.
struct ContentBuilder::Shipped {
  std::string name;
  engine::Bytes bytes;
  SourceAsset::Role role = SourceAsset::Role::Other;
};

// A finished pack with its entry for the version list. The hash and compressed length in entry
// describe bytes exactly, so bytes must not change after MakePacks.
struct ContentBuilder::PackOut {
  VersionList::Pack entry;
  engine::Bytes bytes;
};

std::string BuildReport::ToText() const {
  std::ostringstream s;
  s << "assets: " << assets << " (" << HumanBytes(asset_bytes)
    << "), game scripts encrypted: " << scripts_encrypted << ", preloaded: " << preloaded << "\n"
    << "packs: " << packs << " (" << HumanBytes(pack_bytes) << "), new: " << packs_written
    << ", unchanged: " << packs_unchanged << ", stale removed from the package: " << packs_removed
    << "\n"
    << "navigation meshes baked: " << navmeshes_baked << "\n"
    << "map configurations exported: " << maps_exported << "\n"
    << "internal resource version: " << internal_resource_version << "\n"
    << "version list sequence: " << version_list_sequence << "\n"
    << "bytes written: " << HumanBytes(bytes_written) << "\n";
  for (const std::string& f : version_files) s << "version file: " << f << "\n";
  s << "version list public key: " << public_key_hex << "\n";
  if (ignored_hand_written_list)
    s << "note: the source tree's prefilelist.bytes was ignored; the build generates the preload "
         "list"
      << "\n";
  return s.str();
}

ContentBuilder::ContentBuilder(std::filesystem::path source, BuildConfig config,
                               std::filesystem::path output)
    : source_(std::move(source)), config_(std::move(config)), output_(std::move(output)) {}

// What the last build left in the server folder. version can be set while list is empty, when the
// version file was readable but its list was not. Unchanged is then false, so the version still
// goes up.
struct ContentBuilder::Previous {
  std::optional<int> version;
  std::optional<VersionList> list;
  // The same packs for the same application version as this build.
  bool Unchanged(const std::vector<PackOut>& packs, const std::string& app_version) const {
    if (!list) return false;
    // Sets make the comparison independent of pack order. A renamed, added, removed or altered
    // pack changes at least one name and hash pair, and so counts as a difference.
    std::set<std::string> before, now;
    for (const auto& p : list->packs) before.insert(p.name + "." + p.sha256);
    for (const auto& p : packs) now.insert(p.entry.name + "." + p.entry.sha256);
    return before == now && list->game_version == app_version;
  }
};

// Runs the whole build. The signing key is read and tested first, so a bad one fails before the
// assets are processed. ReadAssets must run before the report is filled, since it sets the
// preload, navigation mesh and map counts that are copied from members.
BuildReport ContentBuilder::Build() {
  const auto key = engine::ReadFileText(config_.signingKeyFile);
  if (!key)
    throw BuildError("cannot read the signing key file {}", config_.signingKeyFile.string());
  BuildReport report;
  try {
    report.public_key_hex = framework::Ed25519::PublicHexOf(*key);
  } catch (const framework::SignatureError& e) {
    throw BuildError("the signing key file {}: {}", config_.signingKeyFile.string(), e.what());
  }
  private_key_ = *key;
  const std::vector<Shipped> assets = ReadAssets();
  const std::vector<PackOut> packs = MakePacks(assets);
  // This has to happen before WriteServer, which replaces the version file that the previous state
  // is read from.
  const Previous previous = ReadPrevious();
  const int version = ResourceVersion(previous, packs);

  VersionList list;
  list.internal_resource_version = version;
  list.sequence = ListSequence(previous, packs);
  list.game_version = config_.appVersion;
  for (const PackOut& p : packs) list.packs.push_back(p.entry);
  // The list must be complete before it is signed. The resulting bytes go into the package as they
  // are and into the server folder compressed, so both places carry the same signed list.
  const engine::Bytes envelope = list.Sign(private_key_);
  const std::string signed_list(envelope.begin(), envelope.end());

  for (const Shipped& a : assets) {
    ++report.assets;
    report.asset_bytes += static_cast<std::int64_t>(a.bytes.size());
    if (a.role == SourceAsset::Role::GameScript) ++report.scripts_encrypted;
  }
  for (const PackOut& p : packs) report.pack_bytes += p.entry.compressed_length;
  report.packs = static_cast<int>(packs.size());
  report.preloaded = preloaded_;
  report.navmeshes_baked = navmeshes_baked_;
  report.maps_exported = maps_exported_;
  report.ignored_hand_written_list = SourceTree::HasHandWrittenPreloadList(source_);
  report.internal_resource_version = version;
  report.version_list_sequence = list.sequence;
  WritePackage(packs, signed_list, report);
  WriteEditorView(assets, report);
  WriteServer(packs, signed_list, version, report);
  return report;
}

namespace {
// Models, timelines and data tables are read the way the player will read them, so a broken one
// fails the build naming the file and the place inside it rather than failing on a device.
void CheckContentDecodable(const SourceAsset& a, const engine::Bytes& bytes) {
  const framework::AssetKind kind = framework::AssetDecoder::KindOf(a.name, bytes);
  // The model is loaded from its path, not from the bytes already read.
  if (kind == framework::AssetKind::Model) {
    if (auto model = engine::LoadGltfFile(a.file.string()); !model) throw BuildError(model.error());
  } else if (kind == framework::AssetKind::NavMesh) {
    if (auto mesh = engine::NavMeshData::FromBytes(bytes, a.file.string()); !mesh) {
      throw BuildError("{}", mesh.error());
    }
  } else if (kind == framework::AssetKind::Scene) {
    // Its objects are checked when a game loads it (their component types are the game's).
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (doc.HasParseError()) {
      throw BuildError("{}: not valid JSON at offset {}: {}", a.file.string(), doc.GetErrorOffset(),
                       rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) throw BuildError("{}: a scene file is a JSON object", a.file.string());
  } else if (framework::IsDataTableAsset(a.name)) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto table = framework::DataTable::Parse(a.name, text, a.file.string()); !table) {
      throw BuildError("{}", table.error());
    }
  } else if (kind == framework::AssetKind::Timeline) {
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    try {
      // Thrown as a FieldError so that bad JSON and a bad field share the handler below, which
      // puts the file name in front.
      if (doc.HasParseError()) throw engine::FieldError("not valid JSON");
      (void)engine::ParseTimelineAsset(doc);
    } catch (const engine::FieldError& e) {
      throw BuildError("{}: {}", a.file.string(), e.what());
    }
  }
}

}  // namespace

// Formats the player would refuse at run time fail the build instead, naming the file and field.
void ContentBuilder::CheckAsset(const SourceAsset& a, const engine::Bytes& bytes) {
  if (framework::AssetDecoder::KindOf(a.name, bytes) == framework::AssetKind::Skeleton) {
    auto data = skeleton::ReadSkeletonData(engine::ToString(bytes), a.file.string());
    if (!data) throw BuildError("{}", data.error());
  }
  CheckContentDecodable(a, bytes);
}

std::vector<ContentBuilder::Shipped> ContentBuilder::ReadAssets() {
  // The header and key texts must be in place before EncryptLuaScripts runs, and they stay set
  // until this method returns or throws.
  const ContainerKeys keys(config_.headerName, config_.keyText);
  std::vector<Shipped> shipped;
  std::vector<std::string> preload;
  const std::vector<SourceAsset> sources = SourceTree::Scan(source_);
  for (const SourceAsset& a : sources) {
    auto bytes = engine::ReadFileBytes(a.file);
    if (!bytes) throw BuildError("cannot read {}", a.file.string());
    // The check comes before encryption because the parsers need the plain content.
    CheckAsset(a, *bytes);
    if (a.role == SourceAsset::Role::GameScript) *bytes = CryptUtility::EncryptLuaScripts(*bytes);
    const std::string below = a.name.substr(kRootPrefix.size());
    // Configured entries are plain prefixes of the name below the root prefix: "UI/Login" matches
    // both "UI/Login/a.png" and "UI/LoginOld/b.png". An empty entry matches all names.
    const bool listed = std::any_of(config_.preload.begin(), config_.preload.end(),
                                    [&](const std::string& p) { return below.starts_with(p); });
    // Game scripts and shader variant collections are preloaded without being configured. The
    // single test adds a name once even if several reasons apply.
    if (a.role == SourceAsset::Role::GameScript || listed ||
        framework::AssetDecoder::KindOf(a.name, *bytes) ==
            framework::AssetKind::ShaderVariantCollection) {
      preload.push_back(a.name);
    }
    shipped.push_back({a.name, std::move(*bytes), a.role});
  }
  // Both generators run after the loop because they replace bytes in shipped or append to it.
  // ExportMaps returns just the names it added; a replaced configuration already had its chance at
  // the preload list above.
  BakeNavMeshes(sources, shipped);
  for (const std::string& name : ExportMaps(sources, shipped)) {
    const std::string below = name.substr(kRootPrefix.size());
    if (std::any_of(config_.preload.begin(), config_.preload.end(),
                    [&](const std::string& p) { return below.starts_with(p); }) &&
        std::find(preload.begin(), preload.end(), name) == preload.end()) {
      preload.push_back(name);
    }
  }
  // Counted before the list itself is shipped, so the list is not part of the number.
  preloaded_ = static_cast<int>(preload.size());
  const std::string list = PreloadList::Compose(preload);
  shipped.push_back({PreloadList::kAssetName, engine::ToBytes(list), SourceAsset::Role::Other});
  // Sorting gives MakePacks the assets in name order, whatever order the scan and the generators
  // produced.
  std::sort(shipped.begin(), shipped.end(),
            [](const Shipped& x, const Shipped& y) { return x.name < y.name; });
  return shipped;
}

// A scene's surface that names a ".navmesh" missing from the source tree, or older there than
// the scene, gets it baked from the scene's geometry; the baked file ships, the tree is left as
// it is.
void ContentBuilder::BakeNavMeshes(const std::vector<SourceAsset>& sources,
                                   std::vector<Shipped>& shipped) {
  std::map<std::string, std::filesystem::path> files;
  // Maps asset names to source files, so that a mesh named by a scene can be looked up and its age
  // compared.
  for (const SourceAsset& a : sources) files[a.name] = a.file;
  std::set<std::string> baked;
  std::optional<engine::ProjectSettings> project;
  for (const SourceAsset& scene : sources) {
    if (!scene.name.ends_with(engine::kSceneExtension)) continue;
    auto bytes = engine::ReadFileBytes(scene.file);
    if (!bytes) throw BuildError("cannot read {}", scene.file.string());
    const std::string json = engine::ToString(*bytes);
    std::vector<std::string> wanted;
    for (const std::string& name : NavMeshBaker::NamedMeshes(json)) {
      // A mesh baked for an earlier scene is not baked again, so when two scenes name the same
      // missing mesh the first scene supplies its geometry. Names outside the root prefix are
      // ignored.
      if (baked.contains(name) || !name.starts_with(kRootPrefix)) continue;
      auto it = files.find(name);
      std::error_code e1, e2;
      // The test is strict, so a mesh with the same timestamp as its scene counts as current. Only
      // an older or missing one is baked.
      if (it == files.end() || std::filesystem::last_write_time(it->second, e1) <
                                   std::filesystem::last_write_time(scene.file, e2)) {
        wanted.push_back(name);
      }
    }
    if (wanted.empty()) continue;
    // Project settings are read when the first bake needs them and reused for later scenes. A tree
    // without settings uses the defaults, while unreadable ones fail the build.
    if (!project) {
      // The game's layer names and tags, so that its scenes load as the player loads them.
      auto settings = engine::ReadProjectSettings(source_);
      if (!settings) throw BuildError("{}", settings.error());
      project = settings->value_or(engine::ProjectSettings{});
    }
    for (BakedNavMesh& mesh : NavMeshBaker::Bake(json, scene.file.string(), &wanted, *project)) {
      // insert also records the name, which is what makes later scenes skip this mesh.
      if (!baked.insert(mesh.asset_name).second) continue;
      ++navmeshes_baked_;
      auto same = std::find_if(shipped.begin(), shipped.end(),
                               [&](const Shipped& s) { return s.name == mesh.asset_name; });
      // An outdated mesh from the tree is already in shipped and gets new bytes under the same
      // name. Appending it instead would ship the name twice.
      if (same != shipped.end()) {
        same->bytes = std::move(mesh.bytes);
      } else {
        shipped.push_back({mesh.asset_name, std::move(mesh.bytes), SourceAsset::Role::Other});
      }
    }
  }
}

// A scene with a MapEdit whose map configuration ("<scene>.map.json" beside it) is missing from
// the source tree, or older there than the scene, gets it exported; the export ships, the tree
// is left as it is. Returns the names of the configurations the tree did not have.
std::vector<std::string> ContentBuilder::ExportMaps(const std::vector<SourceAsset>& sources,
                                                    std::vector<Shipped>& shipped) {
  std::map<std::string, std::filesystem::path> files;
  for (const SourceAsset& a : sources) files[a.name] = a.file;
  std::vector<std::string> added;
  std::optional<engine::ProjectSettings> project;
  for (const SourceAsset& scene : sources) {
    if (!scene.name.ends_with(engine::kSceneExtension)) continue;
    auto bytes = engine::ReadFileBytes(scene.file);
    if (!bytes) throw BuildError("cannot read {}", scene.file.string());
    const std::string json = engine::ToString(*bytes);
    // A scene without a map is skipped before any timestamp or settings work.
    if (!MapExporter::HasMap(json)) continue;
    const std::string name = MapExporter::ConfigAssetName(scene.name);
    auto it = files.find(name);
    std::error_code e1, e2;
    // An existing configuration is kept unless it is strictly older than the scene, the same rule
    // as for navigation meshes.
    if (it != files.end() && !(std::filesystem::last_write_time(it->second, e1) <
                               std::filesystem::last_write_time(scene.file, e2))) {
      continue;
    }
    if (!project) {
      auto settings = engine::ReadProjectSettings(source_);
      if (!settings) throw BuildError("{}", settings.error());
      project = settings->value_or(engine::ProjectSettings{});
    }
    framework::MapExport exported = MapExporter::Export(json, scene.file.string(), *project);
    ++maps_exported_;
    auto same = std::find_if(shipped.begin(), shipped.end(),
                             [&](const Shipped& s) { return s.name == name; });
    if (same != shipped.end()) {
      same->bytes = engine::ToBytes(exported.json);
    } else {
      shipped.push_back({name, engine::ToBytes(exported.json), SourceAsset::Role::Other});
      // A replaced configuration is left out of the result, because ReadAssets has already applied
      // the preload rules to its name.
      added.push_back(name);
    }
  }
  return added;
}

std::vector<ContentBuilder::PackOut> ContentBuilder::MakePacks(
    const std::vector<Shipped>& assets) const {
  // The three maps share the pack name as key. Since std::map iterates in key order, packs come
  // out sorted by name, and the version list takes over that order.
  std::map<std::string, framework::PackWriter> writers;
  std::map<std::string, std::vector<std::string>> names;
  std::map<std::string, std::string> folder_of_pack;
  for (const Shipped& a : assets) {
    const std::string pack = PackNameOf(a.name);
    const std::string folder = a.name.substr(0, a.name.rfind('/'));
    // emplace keeps the first folder seen for a pack name. A later asset with the same pack but
    // another folder is a clash: "a.b/x" and "a/b/y" below the root both give the pack "a.b", and
    // merging them would mix two folders.
    if (const auto [it, fresh] = folder_of_pack.emplace(pack, folder);
        !fresh && it->second != folder) {
      throw BuildError("two folders give the same pack name {}: {} and {}", pack, it->second,
                       folder);
    }
    writers[pack].Add(a.name, a.bytes);
    names[pack].push_back(a.name);
  }
  std::vector<PackOut> packs;
  for (auto& [name, writer] : writers) {
    PackOut out;
    // Finish has to run before the entry is filled: the hash and compressed length are taken from
    // the finished bytes, while length is the writer's count before compression.
    out.bytes = writer.Finish();
    out.entry.name = name;
    out.entry.length = static_cast<std::int64_t>(writer.original_length());
    out.entry.compressed_length = static_cast<std::int64_t>(out.bytes.size());
    out.entry.sha256 = framework::Sha256::HexOf(out.bytes);
    out.entry.assets = names[name];
    packs.push_back(std::move(out));
  }
  return packs;
}

// Rebuilds the previous state from the server folder. Problems are not errors here: a missing or
// malformed version file gives an empty result, and a missing or damaged list gives a result with
// just the version.
ContentBuilder::Previous ContentBuilder::ReadPrevious() const {
  Previous previous;
  const std::filesystem::path server = output_ / kServerFolder;
  // Reading the first platform's file is enough because WriteServer gives all platforms the same
  // content. front() relies on Parse refusing an empty platform list.
  const auto text = engine::ReadFileText(
      server / ContentLayout::VersionFileName(config_.platforms.front(), config_.VersionText()));
  if (!text) return previous;
  rapidjson::Document doc;
  doc.Parse(text->data(), text->size());
  // The object and member tests come first because indexing a JSON value requires an object that
  // has the member.
  const auto is_int = [&doc](const char* member) {
    return doc.IsObject() && doc.HasMember(member) && doc[member].IsInt();
  };
  // The length is checked for sign and upper limit before use, since Inflate allocates that many
  // bytes up front.
  if (doc.HasParseError() || !is_int("InternalResourceVersion") || !is_int("VersionListHashCode") ||
      !is_int("VersionListLength") || doc["VersionListLength"].GetInt() < 0 ||
      static_cast<std::size_t>(doc["VersionListLength"].GetInt()) > VersionList::kMaxLength) {
    return previous;
  }
  previous.version = doc["InternalResourceVersion"].GetInt();
  const auto zipped = engine::ReadFileText(
      server / ContentLayout::ServerVersionListName(doc["VersionListHashCode"].GetInt()));
  const auto plain =
      zipped ? Inflate(*zipped, static_cast<std::size_t>(doc["VersionListLength"].GetInt()))
             : std::nullopt;
  if (!plain) return previous;
  try {
    // A list that cannot be parsed is dropped and the version is kept, so the next build still
    // counts on from it.
    previous.list = VersionList::ReadUnverified(engine::ToBytes(*plain), "previous version list");
  } catch (const framework::VersionListError&) {
  }
  return previous;
}

// The configured version, else the previous build's (one more when its packs differ), else 1.
int ContentBuilder::ResourceVersion(const Previous& previous,
                                    const std::vector<PackOut>& packs) const {
  if (config_.internalResourceVersion) return *config_.internalResourceVersion;
  if (!previous.version) return 1;
  // With a previous version of 7, equal packs and an equal application version give 7 again; any
  // difference gives 8.
  return previous.Unchanged(packs, config_.appVersion) ? *previous.version : *previous.version + 1;
}

// The configured sequence, else the previous list's when nothing changed, else one more than
// it and at least the current time in seconds: a build from an empty output folder still signs
// a list newer than every list it replaces, which devices require.
std::uint64_t ContentBuilder::ListSequence(const Previous& previous,
                                           const std::vector<PackOut>& packs) const {
  if (config_.versionListSequence) return *config_.versionListSequence;
  // An unchanged build keeps its sequence, because a new one would change the signed list although
  // the packs are the same.
  if (previous.list && previous.Unchanged(packs, config_.appVersion)) {
    return previous.list->sequence;
  }
  const auto now = static_cast<std::uint64_t>(
      std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count()));
  // Taking the larger value keeps the sequence rising even if the clock is behind. With a previous
  // sequence of 500 and a clock at 400 the result is 501; with the clock at 900 it is 900.
  return std::max(previous.list ? previous.list->sequence + 1 : 1, now);
}

// Writes the packs, then the list that names them, and removes files from earlier builds last.
// keep must hold the path of each pack and the list itself, or RemoveOthers would delete what was
// just written.
void ContentBuilder::WritePackage(const std::vector<PackOut>& packs, const std::string& signed_list,
                                  BuildReport& r) const {
  const std::filesystem::path folder = output_ / kPackageFolder;
  std::set<std::string> keep = {ContentLayout::kVersionListFile};
  for (const PackOut& p : packs) {
    const std::string path = p.entry.path();
    keep.insert(path);
    const std::filesystem::path file = folder / path;
    std::error_code ec;
    // A pack is skipped when a file of the same size is already at its path; the content is not
    // compared. A missing file sets ec and falls through to the write.
    if (std::filesystem::file_size(file, ec) == p.bytes.size() && !ec) continue;
    engine::WriteFileAtomic(file, View(p.bytes));
    r.bytes_written += static_cast<std::int64_t>(p.bytes.size());
  }
  r.bytes_written += WriteIfChanged(folder / ContentLayout::kVersionListFile, signed_list);
  r.packs_removed = RemoveOthers(folder, keep);
}

// Writes the shipped assets as loose files under their asset names. Game scripts appear here
// encrypted, since the bytes are the same ones that went into the packs.
void ContentBuilder::WriteEditorView(const std::vector<Shipped>& assets, BuildReport& r) const {
  const std::filesystem::path folder = output_ / kEditorFolder;
  std::set<std::string> keep;
  for (const Shipped& a : assets) {
    keep.insert(a.name);
    r.bytes_written += WriteIfChanged(engine::JoinInside(folder, a.name), View(a.bytes));
  }
  // Drops loose files whose asset has left the source tree. The count is not reported;
  // packs_removed covers the package folder alone.
  RemoveOthers(folder, keep);
}

void ContentBuilder::WriteServer(const std::vector<PackOut>& packs, const std::string& signed_list,
                                 int version, BuildReport& r) const {
  const std::filesystem::path folder = output_ / kServerFolder;
  // The new and unchanged pack counts in the report come from this folder, not from the package.
  // Older packs are not removed here, unlike in WritePackage.
  for (const PackOut& p : packs) {
    const std::filesystem::path file = folder / p.entry.path();
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == p.bytes.size() && !ec) {
      ++r.packs_unchanged;
      continue;
    }
    engine::WriteFileAtomic(file, View(p.bytes));
    ++r.packs_written;
    r.written_packs.push_back(file.filename().string());
    r.bytes_written += static_cast<std::int64_t>(p.bytes.size());
  }
  const std::string zipped = Deflate(signed_list);
  // The hash is taken over the signed list before compression and becomes part of the file name.
  // ReadPrevious finds the list again through the same value in the version file.
  const auto hash = static_cast<std::int32_t>(Crc(signed_list));
  r.bytes_written += WriteIfChanged(folder / ContentLayout::ServerVersionListName(hash), zipped);
  const std::string version_file = VersionFileJson(config_, version, signed_list, zipped);
  // Version files are written after the packs and the list they refer to. If an earlier write
  // throws, the old version files are still in place and still name the old list.
  for (const std::string& tag : config_.platforms) {
    const std::string name = ContentLayout::VersionFileName(tag, config_.VersionText());
    r.bytes_written += WriteIfChanged(folder / name, version_file);
    r.version_files.push_back(name);
  }
}

}  // namespace hearth::tools
