/*
 * Keeps the named tables and runs their loads. A table made from text at hand is parsed and kept
 * at once; a load is entered in the loading list under a serial, and the asset callbacks later
 * find it by that serial, parse the text, keep the table and fire the success event. Refused,
 * failed and cancelled loads all end in Refuse, which logs and fires the failure event. A name
 * belongs to at most one table or pending load, which AcceptsName checks before either begins.
 */
#include "framework/data_table/data_table_component.h"

#include <algorithm>
#include <utility>

#include "engine/replay/recording.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_table/data_table_events.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

DataTableComponent::DataTableComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

DataTableComponent::~DataTableComponent() = default;

// Pending loads count as well as held tables; otherwise a table could be created under a name that
// a load is about to fill.
Result<> DataTableComponent::AcceptsName(const std::string& name) const {
  if (name.empty()) return Fail("the data table name is empty");
  if (HasDataTable(name)) return Fail("a data table named '{}' exists already", name);
  if (IsLoadingDataTable(name)) return Fail("a data table named '{}' is loading", name);
  return Ok();
}

// The name must be free: emplace would leave an old entry in the map while the list gained a
// second table. The map takes its copy first, because the push moves the pointer away.
void DataTableComponent::Keep(TablePtr table) {
  tables_by_name_.emplace(table->Name(), table);
  tables_.push_back(std::move(table));
}

Result<DataTableComponent::TablePtr> DataTableComponent::CreateDataTable(const std::string& name,
                                                                         std::string_view text,
                                                                         std::string_view source) {
  if (Result<> accepted = AcceptsName(name); !accepted) {
    return Fail("CreateDataTable: {}", accepted.error());
  }
  Result<std::shared_ptr<DataTable>> read =
      DataTable::Parse(name, text, source.empty() ? std::string_view(name) : source);
  // Passed on without a prefix, since the reader's message already begins with the source.
  if (!read) return Fail(std::move(read.error()));
  TablePtr table = std::move(*read);
  Keep(table);
  return table;
}

void DataTableComponent::LoadDataTable(const std::string& name, const std::string& assetName,
                                       std::any userData) {
  if (Result<> accepted = AcceptsName(name); !accepted) {
    return Refuse(name, assetName, "LoadDataTable: " + accepted.error(), std::move(userData));
  }
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    return Refuse(name, assetName, "LoadDataTable: no resource component to load " + assetName,
                  std::move(userData));
  }
  // Identifies this one request. If "items" is loaded as serial 1, cancelled and loaded again as
  // serial 2, the late callback of 1 finds no entry and cannot touch 2.
  const int serial = ++load_serial_;
  // Entered before the request goes out, so that a callback finds its entry however soon it comes.
  loading_.push_back(
      {name, assetName, std::move(userData), std::chrono::steady_clock::now(), serial});
  // The callbacks hold handles instead of `this`, because either component may be gone by the time
  // the asset arrives; each handle is checked before use.
  const engine::Handle<DataTableComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  resources->LoadAsset(
      assetName,
      [self, loader, serial](const std::string&, const AssetPtr& asset, float, const std::any&) {
        // The table keeps what it read; the asset's bytes go with its last reference.
        if (DataTableComponent* manager = self.Get(); manager != nullptr) {
          const engine::Bytes& bytes = asset->bytes();
          // The text is a view of the asset's bytes, so the parse has to finish before the asset
          // is unloaded below.
          manager->OnAssetLoaded(
              serial, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        if (ResourceComponent* resources = loader.Get(); resources != nullptr)
          resources->UnloadAsset(asset);
      },
      [self, serial](const std::string&, LoadAssetStatus, const std::string& errorMessage,
                     const std::any&) {
        if (DataTableComponent* manager = self.Get(); manager != nullptr)
          manager->FailLoad(serial, "LoadDataTable: " + errorMessage);
      });
}

// An empty name matches any entry, leaving the serial to decide. The pointer goes stale once
// loading_ grows or shrinks.
DataTableComponent::Loading* DataTableComponent::FindLoading(const std::string& name, int serial) {
  for (Loading& loading : loading_) {
    if (loading.serial == serial && (name.empty() || loading.name == name)) return &loading;
  }
  return nullptr;
}

void DataTableComponent::OnAssetLoaded(int serial, std::string_view text) {
  Loading* loading = FindLoading({}, serial);
  if (loading == nullptr) return;  // cancelled
  Result<std::shared_ptr<DataTable>> read =
      DataTable::Parse(loading->name, text, loading->asset_name);
  if (!read) return FailLoad(serial, "LoadDataTable: " + read.error());
  // Moved out before the erase, which destroys the entry; the event still needs its names, start
  // time and user data.
  Loading done = std::move(*loading);
  std::erase_if(loading_, [serial](const Loading& l) { return l.serial == serial; });
  // Kept before the event is fired, so a handler can already get the table by name.
  Keep(std::move(*read));
  auto args = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
  args->DataTableName = done.name;
  args->DataTableAssetName = done.asset_name;
  args->Duration = static_cast<float>(engine::RecordedReading(
      "the load time of a data table",
      std::chrono::duration<float>(std::chrono::steady_clock::now() - done.started).count()));
  args->UserData = std::move(done.user_data);
  Fire(std::move(args));
}

void DataTableComponent::FailLoad(int serial, const std::string& why) {
  Loading* loading = FindLoading({}, serial);
  // Already finished or cancelled: the first outcome took the entry out, so a second one fires no
  // event.
  if (loading == nullptr) return;
  Loading done = std::move(*loading);
  std::erase_if(loading_, [serial](const Loading& l) { return l.serial == serial; });
  Refuse(done.name, done.asset_name, why, std::move(done.user_data));
}

void DataTableComponent::Refuse(const std::string& name, const std::string& assetName,
                                const std::string& why, std::any userData) {
  engine().log().Warning("{}", why);
  auto args = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
  args->DataTableName = name;
  args->DataTableAssetName = assetName;
  args->ErrorMessage = why;
  args->UserData = std::move(userData);
  Fire(std::move(args));
}

bool DataTableComponent::IsLoadingDataTable(const std::string& name) const {
  return std::ranges::any_of(loading_, [&](const Loading& l) { return l.name == name; });
}

DataTableComponent::TablePtr DataTableComponent::GetDataTable(const std::string& name) const {
  const auto it = tables_by_name_.find(name);
  return it != tables_by_name_.end() ? it->second : nullptr;
}

bool DataTableComponent::DestroyDataTable(const std::string& name) {
  if (const auto it = tables_by_name_.find(name); it != tables_by_name_.end()) {
    // A copy, not a reference: erasing the map entry destroys its pointer, and the list is still
    // to be searched for it.
    const TablePtr table = it->second;
    tables_by_name_.erase(it);
    std::erase(tables_, table);
    return true;
  }
  for (const Loading& loading : loading_) {
    if (loading.name == name) {
      // Removes the entry that `loading` refers to, so the loop must end here and not step on.
      FailLoad(loading.serial, fmt::format("LoadDataTable: the load of '{}' was cancelled", name));
      return true;
    }
  }
  return false;
}

void DataTableComponent::OnDestroy() {
  tables_.clear();
  tables_by_name_.clear();
  // Dropped without failure events; a callback that still arrives finds no entry and does nothing.
  loading_.clear();
}

void DataTableComponent::Fire(std::unique_ptr<GameEventArgs> args) {
  if (auto* bus = GetComponent<EventComponent>(engine()); bus != nullptr) {
    bus->Fire(this, std::move(args));
  } else {
    // With no bus to take them, the args go back to the pool they were acquired from.
    ReferencePool::Release(std::move(args));
  }
}

}  // namespace hearth::framework
