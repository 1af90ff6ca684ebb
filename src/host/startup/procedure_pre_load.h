#pragma once
// The preload procedure: reads the preload list, runs PreLoadComponent over it with progress on
// the loading screen, warms up shader variant collections, decrypts every game script into the Lua
// host's store, and changes to ProcedureLua once every asset is in. A list that cannot be read, is
// malformed, or names an asset that cannot be loaded ends in the loading screen's OK box that
// quits.
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_pool.h"
#include "framework/resource/asset.h"
#include "host/startup/procedure_base.h"

namespace hearth {

class ProcedurePreLoad final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedurePreLoad"; }
  bool UseNative() const override { return true; }

  bool isDone = false;  // every asset is in

  // The names of the preload list's text, cut at every line feed, in order; a line feed at the
  // end closes the last line.
  static std::vector<std::string> SplitList(const std::string& text);
  // What makes the names unusable, one line each (an empty line, a carriage return, a name given
  // twice), naming the line; empty when every name can be loaded once.
  static std::vector<std::string> ListProblems(const std::vector<std::string>& names);

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;
  void OnLeave(framework::ProcedureOwner& owner, bool isShutdown) override;

 private:
  void Subscribe();
  void Unsubscribe();
  void LoadList();
  void OnListLoaded(const std::string& assetName, const framework::AssetPtr& asset);
  void OnListFailed(const std::string& assetName, const std::string& error);
  void OnAssetLoaded(framework::GameEventArgs& args);
  void OnAllLoaded(framework::GameEventArgs& args);
  void WatchEditorScripts();
  void StoreScript(const std::string& assetName, const framework::AssetPtr& asset);
  void Fail(const std::string& what);

  engine::Engine* engine_ = nullptr;
  framework::EventHandler complete_handler_;
  framework::EventHandler all_complete_handler_;
};

}  // namespace hearth
