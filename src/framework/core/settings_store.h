#pragma once
// Typed settings (bool, int, float, string) kept in one JSON file, replaced atomically on save.
// A corrupt file is reported, kept aside as "<file>.corrupt", and the store starts from defaults.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/result.h"

namespace hearth::engine {
class Logger;
}

namespace hearth::framework {

class SettingsStore {
 public:
  using Value = std::variant<bool, std::int64_t, double, std::string>;

  SettingsStore(std::filesystem::path file, engine::Logger& log);

  // Reads the file; false (and an error in the log naming file and field) when it was unusable.
  bool Load();
  // Writes the file atomically; false (with an error logged) when it could not be written.
  bool Save();
  bool dirty() const { return dirty_; }
  // Counts the changes made so far, so a caller can tell whether anything changed since a save.
  std::uint64_t revision() const { return revision_; }
  const std::filesystem::path& file() const { return file_; }

  bool HasSetting(const std::string& key) const { return values_.contains(key); }
  bool RemoveSetting(const std::string& key);
  void RemoveAllSettings();
  std::size_t Count() const { return values_.size(); }
  std::vector<std::string> GetAllSettingNames() const;

  bool GetBool(const std::string& key, bool default_value = false) const;
  void SetBool(const std::string& key, bool value) { Set(key, value); }
  int GetInt(const std::string& key, int default_value = 0) const;
  void SetInt(const std::string& key, int value) { Set(key, std::int64_t{value}); }
  float GetFloat(const std::string& key, float default_value = 0) const;
  void SetFloat(const std::string& key, float value) { Set(key, double{value}); }
  std::string GetString(const std::string& key, const std::string& default_value = {}) const;
  // The string under `key`, or nullopt when there is none or it is not a string; never logs.
  std::optional<std::string> TryGetString(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value) { Set(key, value); }

  // Serialises to the file's JSON form (sorted keys).
  std::string ToJson() const;
  // Parses the JSON form; on failure gives the problem ("field 'x': ...") and changes nothing.
  Result<> FromJson(const std::string& text);

 private:
  void Set(const std::string& key, Value value);
  void MarkChanged();
  template <class T>
  const T* Find(const std::string& key, const char* wanted) const;

  std::filesystem::path file_;
  engine::Logger& log_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace hearth::framework
