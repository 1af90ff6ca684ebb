/*
 * Keeps settings in a sorted map of typed values and moves them to and from one JSON object.
 * Reading parses into a separate map and swaps it in only when every field is usable, while an
 * unusable file is renamed aside and the map emptied. The setters and removers go through
 * MarkChanged, which sets the dirty flag and raises the revision; a successful save or a read of
 * the file clears the flag but leaves the revision alone. Getters convert only where stated and
 * otherwise fall back to the caller's default.
 */
#include "framework/core/settings_store.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <limits>

#include "engine/files.h"
#include "engine/log.h"

namespace hearth::framework {

namespace {
// The file's text, or why it cannot be read; a read error (a folder where the file should be,
// say) is reported like any unusable file, not thrown.
Result<std::string> ReadSettingsText(const std::filesystem::path& file) {
  try {
    return engine::ReadFileText(file);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, engine::Logger& log)
    : file_(std::move(file)), log_(log) {}

Result<> SettingsStore::FromJson(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) {
    return Fail("not valid JSON at offset {}: {}", doc.GetErrorOffset(),
                rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) return Fail("expected a JSON object of settings");
  std::map<std::string, Value> parsed;
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    // Built with the explicit length, so a name holding a NUL character is not cut short. If a
    // name occurs twice, the later value replaces the earlier one.
    const std::string key(it->name.GetString(), it->name.GetStringLength());
    const rapidjson::Value& v = it->value;
    if (v.IsBool()) {
      parsed[key] = v.GetBool();
    } else if (v.IsInt64()) {
      parsed[key] = v.GetInt64();
    } else if (v.IsNumber()) {
      parsed[key] = v.GetDouble();
    } else if (v.IsString()) {
      parsed[key] = std::string(v.GetString(), v.GetStringLength());
    } else {
      // Null, arrays and nested objects end here, and one such field rejects the whole text.
      return Fail("field '{}': expected a boolean, number or string", key);
    }
  }
  // Reached only when every field was accepted, so an early return above leaves the current
  // settings as they were.
  values_ = std::move(parsed);
  return Ok();
}

std::string SettingsStore::ToJson() const {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const auto& [key, value] : values_) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) writer.Bool(v);
          if constexpr (std::is_same_v<T, std::int64_t>) writer.Int64(v);
          // JSON has no number for NaN or infinity, so these are written as 0.0 to keep the file
          // parseable.
          if constexpr (std::is_same_v<T, double>) writer.Double(std::isfinite(v) ? v : 0.0);
          if constexpr (std::is_same_v<T, std::string>) {
            writer.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
          }
        },
        value);
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool SettingsStore::Load() {
  std::error_code ec;
  // No file yet counts as success with no settings, so each getter answers with its default.
  if (!std::filesystem::exists(file_, ec)) {
    values_.clear();
    return true;
  }
  const auto text = ReadSettingsText(file_);
  // The file's own text says why it is unusable; a read failure is only "cannot be read".
  const Result<> loaded = text ? FromJson(*text) : Fail("cannot be read");
  if (loaded) {
    dirty_ = false;
    return true;
  }
  // Keep the unreadable file for the player's support case; start over from defaults.
  // An earlier corrupt copy is kept too: the first free name of .corrupt, .corrupt.1, ...
  std::filesystem::path aside = file_;
  // Appends to the whole name instead of replacing the extension: settings.json becomes
  // settings.json.corrupt.
  aside += ".corrupt";
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = file_;
    aside += ".corrupt." + std::to_string(n);
  }
  // The error code overload keeps a failed rename from throwing; the outcome only changes what is
  // logged, and the store is emptied either way.
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    log_.Error("settings file {}: {}; using defaults", file_.string(), loaded.error());
  } else {
    log_.Error("settings file {}: {}; using defaults (kept as {})", file_.string(), loaded.error(),
               aside.string());
  }
  values_.clear();
  dirty_ = false;
  return false;
}

bool SettingsStore::Save() {
  try {
    engine::WriteFileAtomic(file_, ToJson());
  } catch (const engine::FileError& e) {
    // The dirty flag stays set here, so the changes still count as unsaved.
    log_.Error("settings not saved: {}", e.what());
    return false;
  }
  dirty_ = false;
  return true;
}

bool SettingsStore::RemoveSetting(const std::string& key) {
  // Removing an absent key is not a change and causes no save.
  if (values_.erase(key) == 0) return false;
  MarkChanged();
  return true;
}

void SettingsStore::RemoveAllSettings() {
  if (values_.empty()) return;
  values_.clear();
  MarkChanged();
}

std::vector<std::string> SettingsStore::GetAllSettingNames() const {
  std::vector<std::string> names;
  for (const auto& [key, value] : values_) names.push_back(key);
  return names;
}

// Every change passes through here. The flag alone cannot tell a new change from one whose save
// already failed, since it is true in both cases; the revision can.
void SettingsStore::MarkChanged() {
  dirty_ = true;
  ++revision_;
}

void SettingsStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  // Storing an equal value again changes nothing, so it triggers no write. Variants compare the
  // held type first: the integer 1 and the double 1.0 differ, and replacing one with the other
  // counts as a change.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  MarkChanged();
}

// Returns a pointer into the map, valid only until that entry is changed or removed, so the
// getters copy from it at once. A missing key is silent, while a value of another type is logged:
// the integer 1 read as a boolean gives null.
template <class T>
const T* SettingsStore::Find(const std::string& key, const char* wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  log_.Warning("setting '{}' is not {}; using the default", key, wanted);
  return nullptr;
}

bool SettingsStore::GetBool(const std::string& key, bool default_value) const {
  const bool* v = Find<bool>(key, "a boolean");
  return v != nullptr ? *v : default_value;
}

int SettingsStore::GetInt(const std::string& key, int default_value) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Integers are held in 64 bits, so the range is checked before narrowing: 3000000000 logs a
    // warning and gives the default instead of wrapping. A double is refused too, even 2.0.
    if (const auto* i = std::get_if<std::int64_t>(&it->second);
        i != nullptr && *i >= std::numeric_limits<int>::min() &&
        *i <= std::numeric_limits<int>::max()) {
      return static_cast<int>(*i);
    }
    log_.Warning("setting '{}' is not a 32-bit integer; using the default", key);
  }
  return default_value;
}

float SettingsStore::GetFloat(const std::string& key, float default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  if (const auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
  // A whole number in the file, such as 3, is parsed as an integer, so it must be accepted here as
  // well.
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<float>(*i);
  log_.Warning("setting '{}' is not a number; using the default", key);
  return default_value;
}

std::optional<std::string> SettingsStore::TryGetString(const std::string& key) const {
  // Looks the key up itself because Find would log a value of another type.
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::nullopt;
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& default_value) const {
  const std::string* v = Find<std::string>(key, "a string");
  return v != nullptr ? *v : default_value;
}

}  // namespace hearth::framework
