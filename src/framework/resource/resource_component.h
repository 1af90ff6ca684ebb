#pragma once
// The resource manager as a framework component: loads assets by their full names, asynchronously
// and reference-counted, from a source tree (editor mode), from packs shipped in the read-only
// folder (package mode) or from packs in the read-write folder that it brings up to date from a
// content server (updatable mode). Owns the loaded-asset cache, the pack index, the reader thread
// and the updater; every continuation and event runs on the main thread, in Update.
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"
#include "framework/core/framework_component.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

enum class ResourceMode {
  Unspecified = 0,
  Package = 1,    // packs in the read-only folder
  Updatable = 2,  // packs in the read-write folder, updated from the content server
  Editor = 3,  // assets straight from the source tree; also chosen by the base component's switch
};

enum class LoadAssetStatus {
  Success = 0,
  NotExist = 1,    // no asset of that name in the current mode
  NotReady = 2,    // packs not initialised or updated yet
  AssetError = 3,  // the stored asset could not be read or parsed
};
std::string_view LoadAssetStatusName(LoadAssetStatus status);

// The answer of CheckVersionList.
enum class CheckVersionListResult {
  Updated = 0,     // the local version list is signed, valid and of that resource version
  NeedUpdate = 1,  // missing, outdated, unsigned or damaged: update it
};

class ResourceComponent final : public FrameworkComponent {
 public:
  using LoadAssetSuccess = std::function<void(const std::string& assetName, const AssetPtr& asset,
                                              float duration, const std::any& userData)>;
  using LoadAssetFailure =
      std::function<void(const std::string& assetName, LoadAssetStatus status,
                         const std::string& errorMessage, const std::any& userData)>;
  using InitResourcesComplete = std::function<void()>;
  using UpdateVersionListSuccess =
      std::function<void(const std::string& downloadPath, const std::string& downloadUri)>;
  using UpdateVersionListFailure =
      std::function<void(const std::string& downloadUri, const std::string& errorMessage)>;
  using CheckResourcesComplete =
      std::function<void(int movedCount, int removedCount, int updateCount,
                         std::int64_t updateTotalLength, std::int64_t updateTotalCompressedLength)>;
  using UpdateResourcesComplete = std::function<void(bool result)>;

  explicit ResourceComponent(engine::SceneObject& owner);
  ~ResourceComponent() override;
  std::string_view type_name() const override { return "ResourceComponent"; }

  // Editor fields (set in the start scene).
  int m_ResourceMode = static_cast<int>(ResourceMode::Package);
  // Folder that holds "Assets/..." in editor mode; empty: the current working directory.
  std::string m_EditorAssetRoot;
  // Override of the read-only and read-write folders; empty: streaming assets / persistent data.
  std::string m_ReadOnlyPath;
  std::string m_ReadWritePath;
  // Hex text of the 32-byte Ed25519 public key the version list must be signed with.
  std::string m_VersionListPublicKey;
  std::string m_UpdatePrefixUri;
  int m_UpdateRetryCount = 3;         // attempts per pack before the failure is final
  int m_DownloadConcurrency = 3;      // packs downloading at once
  int m_DownloadTimeoutSeconds = 30;  // a transfer with no progress for this long fails
  // Back-off between attempts: the n-th retry waits between half and all of
  // min(delay * 2^(n-1), max delay) seconds.
  float m_UpdateRetryDelaySeconds = 2;
  float m_UpdateRetryMaxDelaySeconds = 30;
  int m_DownloadDeadlineSeconds = 600;  // one pack's transfers, resumes included, end by then

  // Modes and paths ---------------------------------------------------------------------
  // Editor when the base component's editor switch is on, else m_ResourceMode.
  ResourceMode resource_mode() const;
  std::string ReadOnlyPath() const;
  std::string ReadWritePath() const;
  // The folder editor mode reads "Assets/..." from.
  std::filesystem::path EditorAssetRoot() const;
  // The "remote form" of a local path: a file URI ("file:///abs/path").
  static std::string GetRemotePath(const std::string& path);
  // Forward slashes only.
  static std::string GetRegularPath(const std::string& path);

  // Loading -----------------------------------------------------------------------------
  // Completes on a later frame: success(name, asset, seconds, userData) or failure(name, status,
  // error text, userData). Every success adds one reference; each is given back by UnloadAsset.
  void LoadAsset(const std::string& assetName, LoadAssetSuccess success,
                 LoadAssetFailure failure = nullptr, std::any userData = {});
  // Reads and decodes the asset before returning, for callers that cannot wait a frame (assets
  // named on object templates). Shares the cache and the reference counts with LoadAsset: each
  // asset returned adds one reference, given back by UnloadAsset. The cause when it cannot be
  // loaded.
  Result<AssetPtr> LoadAssetNow(const std::string& assetName);
  // Drops one reference; the cache forgets the asset with its last reference. False (logged)
  // for an asset this manager does not hold.
  bool UnloadAsset(const AssetPtr& asset);
  // True when an asset of that name exists in the current mode (and its packs are ready).
  bool HasAsset(const std::string& assetName) const;
  // References held on a loaded asset (0 when not loaded).
  int ReferenceCount(const std::string& assetName) const;
  std::size_t loaded_asset_count() const;
  std::size_t pending_load_count() const;

  // Package mode ------------------------------------------------------------------------
  // Reads the version list and the pack indexes of the read-only folder; the completion runs on
  // a later frame (an error is logged and loads then fail with NotReady).
  void InitResources(InitResourcesComplete complete);
  bool resources_ready() const;

  // Updatable mode ----------------------------------------------------------------------
  const std::string& UpdatePrefixUri() const { return m_UpdatePrefixUri; }
  void SetUpdatePrefixUri(std::string uri) { m_UpdatePrefixUri = std::move(uri); }
  CheckVersionListResult CheckVersionList(int latestInternalResourceVersion);
  // Downloads the version list named by its hash from the update prefix, checks the lengths and
  // hashes of the version file and the list's signature, and stores it in the read-write folder.
  void UpdateVersionList(int versionListLength, int versionListHashCode, int versionListZipLength,
                         int versionListZipHashCode, UpdateVersionListSuccess success,
                         UpdateVersionListFailure failure);
  // Compares the stored version list with the packs at hand; the continuation runs on a later
  // frame.
  void CheckResources(CheckResourcesComplete complete);
  // Downloads every pack CheckResources found missing; fires ResourceUpdateSuccessEventArgs and
  // ResourceUpdateFailureEventArgs per pack, then the completion (true when all arrived).
  void UpdateResources(UpdateResourcesComplete complete);
  int update_waiting_count() const;
  bool updating() const;

  void Update() override;
  void OnDestroy() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hearth::framework
