#include "native/dev_sdk_data.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace hearth::native {

namespace {
constexpr const char* kFirstField = "ret";
}  // namespace

std::string DevSdkData::AnswerText() const {
  const std::pair<const char*, const std::string*> fields[] = {
      {"channel", &channel},   {"uniqueid", &uniqueid}, {"diskspace", &diskspace},
      {"appid", &appid},       {"appkey", &appkey},     {"pushtoken", &pushtoken},
      {"netmsgpw", &netmsgpw}, {"abpw", &abpw},         {"luahead", &luahead},
  };
  std::string text = kFirstField;
  for (const auto& [key, value] : fields) {
    if (value->find(',') != std::string::npos)
      throw std::invalid_argument(
          fmt::format("SDK data: a comma cannot stand in the value of {}", key));
    text += ',';
    text += key;
    text += ',';
    text += *value;
  }
  return text;
}

}  // namespace hearth::native
