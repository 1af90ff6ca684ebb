#include "game_server/game_server_options.h"

#include <array>
#include <utility>

namespace hearth::tools {

namespace {
constexpr std::array<std::pair<Fault, std::string_view>, 7> kFaultNames = {{
    {Fault::None, "none"},
    {Fault::CloseMidFrame, "close-mid-frame"},
    {Fault::HugeLength, "huge-length"},
    {Fault::Drip, "drip"},
    {Fault::Stall, "stall"},
    {Fault::StallMidFrame, "stall-mid-frame"},
    {Fault::IgnoreHeartBeat, "ignore-heartbeat"},
}};
}  // namespace

std::string_view FaultName(Fault fault) {
  for (const auto& [value, name] : kFaultNames) {
    if (value == fault) return name;
  }
  return "none";
}

std::optional<Fault> FaultFromName(std::string_view name) {
  for (const auto& [value, text] : kFaultNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace hearth::tools
