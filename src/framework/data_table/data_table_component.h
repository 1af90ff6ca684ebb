#pragma once
// The data-table manager as a framework component: typed tables by name, read from text assets
// loaded through the resource manager (LoadDataTableSuccessEventArgs and
// LoadDataTableFailureEventArgs on the event bus) or from bytes at hand. Owns its tables; a table
// held elsewhere (a script's row, say) outlives its destruction here.
#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/result.h"
#include "framework/core/framework_component.h"
#include "framework/data_table/data_table.h"

namespace hearth::framework {

class GameEventArgs;

class DataTableComponent final : public FrameworkComponent {
 public:
  using TablePtr = std::shared_ptr<const DataTable>;

  explicit DataTableComponent(engine::SceneObject& owner);
  ~DataTableComponent() override;
  std::string_view type_name() const override { return "DataTableComponent"; }

  // Reads a table from its text now and keeps it under `name`. The reason when the name is empty
  // or in use (held or loading), or when the text does not read (naming `source`, or the table's
  // name when it is empty, with the line and the column).
  Result<TablePtr> CreateDataTable(const std::string& name, std::string_view text,
                                   std::string_view source = {});
  // Loads the text asset through the resource manager and reads it on a later frame; fires
  // LoadDataTableSuccessEventArgs or LoadDataTableFailureEventArgs with the user data.
  void LoadDataTable(const std::string& name, const std::string& assetName, std::any userData = {});

  bool HasDataTable(const std::string& name) const { return tables_by_name_.contains(name); }
  bool IsLoadingDataTable(const std::string& name) const;
  // Null when there is none of that name.
  TablePtr GetDataTable(const std::string& name) const;
  // In creation order.
  std::vector<TablePtr> GetAllDataTables() const { return tables_; }
  // Drops the table, or cancels its load (which then fails); false when there is neither.
  bool DestroyDataTable(const std::string& name);
  int Count() const { return static_cast<int>(tables_.size()); }

  void OnDestroy() override;

 private:
  struct Loading {
    std::string name;
    std::string asset_name;
    std::any user_data;
    std::chrono::steady_clock::time_point started;
    int serial = 0;
  };

  Result<> AcceptsName(const std::string& name) const;
  void Keep(TablePtr table);
  Loading* FindLoading(const std::string& name, int serial);
  void OnAssetLoaded(int serial, std::string_view text);
  void FailLoad(int serial, const std::string& why);
  void Refuse(const std::string& name, const std::string& assetName, const std::string& why,
              std::any userData);
  void Fire(std::unique_ptr<GameEventArgs> args);

  std::vector<TablePtr> tables_;  // in creation order
  std::unordered_map<std::string, TablePtr> tables_by_name_;
  std::vector<Loading> loading_;
  int load_serial_ = 0;
};

}  // namespace hearth::framework
