#pragma once
// A world for resource-manager tests: a real engine with the event bus and the resource manager,
// content published the way the content build publishes it (packs, signed version list, the
// version file's four lengths and hashes), an optional dev content server on loopback serving it,
// the update events as they are dispatched, and frame loops bounded in wall-clock time.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/ed25519.h"
#include "framework/resource/pack_writer.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/resource_update_events.h"
#include "framework/resource/sha256.h"
#include "framework/resource/version_list.h"
#include "hearth-serve/dev_content_server.h"

namespace hearth::framework::testing {

// Assets by pack name, then by asset name.
using PackContents = std::map<std::string, std::map<std::string, std::string>>;

// One published resource version: what the content build writes and the version file announces.
struct Published {
  VersionList list;
  std::string signed_list;
  std::string zipped_list;
  std::map<std::string, engine::Bytes> packs;  // "packs/<file>" -> bytes
  int length = 0;
  int hash = 0;
  int zip_length = 0;
  int zip_hash = 0;
};

inline int Crc(std::string_view bytes) {
  return static_cast<int>(static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))));
}

inline std::string Deflate(std::string_view bytes) {
  uLongf length = ::compressBound(static_cast<uLong>(bytes.size()));
  std::string out(length, '\0');
  ::compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
  out.resize(length);
  return out;
}

// The version list and the version file's figures for a given list envelope.
inline void Seal(Published& p, std::string signed_list) {
  p.signed_list = std::move(signed_list);
  p.zipped_list = Deflate(p.signed_list);
  p.length = static_cast<int>(p.signed_list.size());
  p.hash = Crc(p.signed_list);
  p.zip_length = static_cast<int>(p.zipped_list.size());
  p.zip_hash = Crc(p.zipped_list);
}

// The list's sequence is the resource version unless given: later versions are newer lists.
inline Published Publish(const PackContents& contents, int version, const std::string& private_pem,
                         std::uint64_t sequence = 0) {
  Published p;
  p.list.internal_resource_version = version;
  p.list.sequence = sequence != 0 ? sequence : static_cast<std::uint64_t>(version);
  p.list.game_version = "1.0.0";
  for (const auto& [pack_name, assets] : contents) {
    PackWriter writer;
    VersionList::Pack pack;
    pack.name = pack_name;
    for (const auto& [name, bytes] : assets) {
      writer.Add(name, engine::ToBytes(bytes));
      pack.assets.push_back(name);
    }
    engine::Bytes bytes = writer.Finish();
    pack.length = static_cast<std::int64_t>(writer.original_length());
    pack.compressed_length = static_cast<std::int64_t>(bytes.size());
    pack.sha256 = Sha256::HexOf(bytes);
    p.packs[pack.path()] = std::move(bytes);
    p.list.packs.push_back(std::move(pack));
  }
  const engine::Bytes envelope = p.list.Sign(private_pem);
  Seal(p, std::string(envelope.begin(), envelope.end()));
  return p;
}

inline std::string Text(const engine::Bytes& b) {
  return engine::ToString(b);
}

// Writes the server side: the compressed list under its content name, and the packs.
inline void WriteServer(const Published& p, const std::filesystem::path& folder) {
  engine::WriteFileAtomic(folder / ContentLayout::ServerVersionListName(p.hash), p.zipped_list);
  for (const auto& [path, bytes] : p.packs) engine::WriteFileAtomic(folder / path, Text(bytes));
}

// Writes the package-mode side: the signed list as is, and the packs.
inline void WritePackage(const Published& p, const std::filesystem::path& folder) {
  engine::WriteFileAtomic(folder / ContentLayout::kVersionListFile, p.signed_list);
  for (const auto& [path, bytes] : p.packs) engine::WriteFileAtomic(folder / path, Text(bytes));
}

// A pattern that does not compress, so pack lengths are what the test asks for.
inline std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return bytes;
}

struct UpdateEvent {
  bool success = false;
  std::string name;
  std::string path_or_error;
  std::string uri;
  std::int64_t length = 0;
  std::int64_t compressed_length = 0;
  int retry = 0;
  int total_retry = 0;
};

class ResourceTestWorld {
 public:
  static constexpr auto kPatience = std::chrono::seconds(30);

  ResourceTestWorld() { AddComponents(); }

  // The next run of the application over the same folders (the server keeps running).
  void Restart() {
    const std::string prefix = resources_->UpdatePrefixUri();
    world_.Restart();
    events_.clear();
    AddComponents();
    resources_->SetUpdatePrefixUri(prefix);
  }

  TestWorld& world() { return world_; }
  const TestWorld& world() const { return world_; }
  ResourceComponent& resources() { return *resources_; }
  const Ed25519::KeyPair& key() const { return key_; }
  std::filesystem::path server_folder() const { return world_.root() / "server"; }
  std::filesystem::path read_write() const { return resources_->m_ReadWritePath; }
  std::filesystem::path read_only() const { return resources_->m_ReadOnlyPath; }
  const std::vector<UpdateEvent>& events() const { return events_; }

  Published PublishToServer(const PackContents& contents, int version, std::uint64_t sequence = 0) {
    Published p = Publish(contents, version, key_.private_pem, sequence);
    WriteServer(p, server_folder());
    return p;
  }

  // Starts the dev content server over the server folder.
  tools::DevContentServer& Serve(tools::DevContentServer::Options options = {}) {
    std::filesystem::create_directories(server_folder());
    server_ = std::make_unique<tools::DevContentServer>(server_folder(), options);
    resources_->SetUpdatePrefixUri(server_->BaseUrl());
    return *server_;
  }
  tools::DevContentServer& server() { return *server_; }

  // Runs frames until `done` holds or the patience runs out (a failure, never a hang).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "gave up waiting after " << kPatience.count() << " s\n"
                      << world_.log().Dump();
        return false;
      }
      world_.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world_.RunFrames(1);  // the bus dispatches what the last frame fired
    return true;
  }

  // The version-list update; returns the error text, empty on success.
  std::string UpdateVersionList(const Published& p) {
    bool done = false;
    std::string error;
    resources_->UpdateVersionList(
        p.length, p.hash, p.zip_length, p.zip_hash,
        [&](const std::string&, const std::string&) { done = true; },
        [&](const std::string&, const std::string& e) {
          error = e.empty() ? "<empty error>" : e;
          done = true;
        });
    RunUntil([&] { return done; });
    return error;
  }

  struct Check {
    int moved = -1, removed = -1, count = -1;
    std::int64_t length = -1, compressed = -1;
  };
  Check CheckResources() {
    Check c;
    bool done = false;
    resources_->CheckResources(
        [&](int moved, int removed, int count, std::int64_t length, std::int64_t compressed) {
          c = {moved, removed, count, length, compressed};
          done = true;
        });
    RunUntil([&] { return done; });
    return c;
  }

  // UpdateResources to its completion; nullopt when it never completed.
  std::optional<bool> UpdateResources() {
    std::optional<bool> result;
    resources_->UpdateResources([&](bool ok) { result = ok; });
    RunUntil([&] { return result.has_value(); });
    return result;
  }

  // Loads one asset to its completion; the asset, or nullptr with the failure text in `error`.
  AssetPtr Load(const std::string& name, std::string* error = nullptr,
                LoadAssetStatus* status = nullptr) {
    AssetPtr asset;
    bool done = false;
    resources_->LoadAsset(
        name,
        [&](const std::string&, const AssetPtr& a, float, const std::any&) {
          asset = a;
          done = true;
        },
        [&](const std::string&, LoadAssetStatus s, const std::string& e, const std::any&) {
          if (error) *error = e;
          if (status) *status = s;
          done = true;
        });
    RunUntil([&] { return done; });
    return asset;
  }

  int Successes() const { return Count(true); }
  int Failures() const { return Count(false); }
  std::vector<std::string> GetsOf(const std::string& fragment) const {
    std::vector<std::string> ranges;
    if (!server_) return ranges;
    for (const auto& r : server_->Requests()) {
      if (r.method == "GET" && r.path.find(fragment) != std::string::npos)
        ranges.push_back(r.range);
    }
    return ranges;
  }

 private:
  int Count(bool success) const {
    int n = 0;
    for (const auto& e : events_) n += e.success == success ? 1 : 0;
    return n;
  }
  void AddComponents() {
    bus_ = &world_.Add<EventComponent>();
    resources_ = &world_.Add<ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(ResourceMode::Updatable);
    resources_->m_VersionListPublicKey = key_.public_hex;
    resources_->m_ReadOnlyPath = (world_.root() / "readonly").string();
    resources_->m_ReadWritePath = (world_.root() / "readwrite").string();
    // Retries come quickly in tests; the back-off itself is tested on its own.
    resources_->m_UpdateRetryDelaySeconds = 0.01f;
    Listen();
  }
  void Listen() {
    bus_->Subscribe(ResourceUpdateSuccessEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& s = static_cast<ResourceUpdateSuccessEventArgs&>(a);
                      events_.push_back({true, s.Name, s.DownloadPath, s.DownloadUri, s.Length,
                                         s.CompressedLength, 0, 0});
                    }));
    bus_->Subscribe(ResourceUpdateFailureEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& f = static_cast<ResourceUpdateFailureEventArgs&>(a);
                      events_.push_back({false, f.Name, f.ErrorMessage, f.DownloadUri, 0, 0,
                                         f.RetryCount, f.TotalRetryCount});
                    }));
  }

  Ed25519::KeyPair key_ = Ed25519::Generate();
  // Before the world, so the world (and its open connections) ends first and the server's
  // threads are not left waiting on a kept-alive connection.
  std::unique_ptr<tools::DevContentServer> server_;
  TestWorld world_;
  EventComponent* bus_ = nullptr;
  ResourceComponent* resources_ = nullptr;
  std::vector<UpdateEvent> events_;
};

}  // namespace hearth::framework::testing
