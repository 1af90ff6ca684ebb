#include "framework/localization/localization_component.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/log.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

namespace {

// Reads the argument index of a placeholder that starts at pattern[open] == '{'; nullopt when
// the placeholder is malformed. `close` receives the position of its '}'.
std::optional<std::size_t> PlaceholderIndex(std::string_view pattern, std::size_t open,
                                            std::size_t& close) {
  close = pattern.find('}', open + 1);
  if (close == std::string_view::npos || close == open + 1) return std::nullopt;
  const std::string_view digits = pattern.substr(open + 1, close - open - 1);
  std::size_t index = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return index;
}
}  // namespace

LocalizationComponent::LocalizationComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner),
      system_language_(LanguageFromName(owner.engine().application().systemLanguage())
                           .value_or(Language::English)),
      language_(system_language_) {}

LocalizationComponent::~LocalizationComponent() {
  *alive_ = false;
}

bool LocalizationComponent::HasRawString(const std::string& key) const {
  return dictionary_.contains(key);
}

std::string LocalizationComponent::GetRawString(const std::string& key) const {
  const auto it = dictionary_.find(key);
  return it != dictionary_.end() ? it->second : std::string(kNoKeyPrefix) + key;
}

std::string LocalizationComponent::GetString(const std::string& key,
                                             const std::vector<std::string>& args) const {
  const auto it = dictionary_.find(key);
  if (it == dictionary_.end()) return std::string(kNoKeyPrefix) + key;
  std::optional<std::string> text = Format(it->second, args);
  return text ? *std::move(text) : std::string(kErrorPrefix) + key + "," + it->second;
}

bool LocalizationComponent::AddRawString(const std::string& key, const std::string& value) {
  return dictionary_.try_emplace(key, value).second;
}

bool LocalizationComponent::RemoveRawString(const std::string& key) {
  return dictionary_.erase(key) > 0;
}

std::optional<std::string> LocalizationComponent::Format(std::string_view pattern,
                                                         const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      out += c;
      ++i;
    } else if (c == '{') {
      std::size_t close = 0;
      const std::optional<std::size_t> index = PlaceholderIndex(pattern, i, close);
      if (!index || *index >= args.size()) return std::nullopt;
      out += args[*index];
      i = close;
    } else if (c == '}') {
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

bool LocalizationComponent::ParseData(const std::string& text, const std::any& userData) {
  if (helper_ == nullptr) {
    engine().log().Warning("Localization helper is not set; dictionary text ignored.");
    return false;
  }
  return helper_->ParseData(*this, text, userData);
}

void LocalizationComponent::ReadData(const std::string& assetName, ReadDataSuccess success,
                                     ReadDataFailure failure, std::any userData) {
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    Fail(failure, assetName, "Resource manager is not available.", userData);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  resources->LoadAsset(
      assetName,
      [this, alive, resources, success, failure](const std::string& name, const AssetPtr& asset,
                                                 float duration, const std::any& data) {
        const std::string text = asset->text();
        resources->UnloadAsset(asset);
        if (alive.expired()) return;
        if (!ParseData(text, data)) {
          const std::string why = helper_ != nullptr ? helper_->LastError() : std::string();
          Fail(failure, name,
               why.empty() ? std::string("Dictionary could not be parsed.")
                           : fmt::format("Dictionary could not be parsed. {}", why),
               data);
        } else if (success) {
          success(name, duration, data);
        }
      },
      [this, alive, failure](const std::string& name, LoadAssetStatus status,
                             const std::string& error, const std::any& data) {
        if (alive.expired()) return;
        Fail(failure, name, std::string(LoadAssetStatusName(status)) + ": " + error, data);
      },
      std::move(userData));
}

void LocalizationComponent::Fail(const ReadDataFailure& failure, const std::string& assetName,
                                 const std::string& error, const std::any& userData) {
  if (failure) {
    failure(assetName, error, userData);
    return;
  }
  engine().log().Warning("Read dictionary failure, asset name '{}', error message '{}'.", assetName,
                         error);
}

}  // namespace hearth::framework
