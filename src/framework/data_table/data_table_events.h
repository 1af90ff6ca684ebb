#pragma once
// The data-table manager's events: a table loaded through the resource manager is ready, or
// could not be loaded or read. Pooled: the manager takes one from the reference pool, fills it
// and fires it queued.
#include <any>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

// A table is loaded and read: the manager holds it under its name.
class LoadDataTableSuccessEventArgs final : public EventArgs<LoadDataTableSuccessEventArgs> {
 public:
  std::string DataTableName;
  std::string DataTableAssetName;
  // Seconds since the load was asked for.
  float Duration = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::DataTableName, "DataTableName", "the table's name"),
        Field(&Self::DataTableAssetName, "DataTableAssetName", "the asset it was read from"),
        Field(&Self::Duration, "Duration", "seconds since the load was asked for"),
        Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

// A table could not be loaded: refused (a name in use), a missing asset, a text that does not
// read (the message names the file, the line and the column), or a load cancelled by
// DestroyDataTable. No table of that name is left.
class LoadDataTableFailureEventArgs final : public EventArgs<LoadDataTableFailureEventArgs> {
 public:
  std::string DataTableName;
  std::string DataTableAssetName;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::DataTableName, "DataTableName", "the table's name"),
        Field(&Self::DataTableAssetName, "DataTableAssetName", "the asset it was to be read from"),
        Field(&Self::ErrorMessage, "ErrorMessage", "why it failed"),
        Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

}  // namespace hearth::framework
