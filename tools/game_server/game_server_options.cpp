/*
 * Converts between fault values and their command-line names, and parses a complete fault argument
 * into the options. Both lookups scan the same table, so the two directions agree. ParseFault
 * builds on the name lookup and writes to the options only after every check has passed.
 */
#include "game_server/game_server_options.h"

#include <array>
#include <charconv>
#include <utility>

namespace hearth::tools {

namespace {
// A new fault needs a row here and a larger size. Raising the size without a row would add an
// entry pairing None with an empty name.
constexpr std::array<std::pair<Fault, std::string_view>, 13> kFaultNames = {{
    {Fault::None, "none"},
    {Fault::CloseMidFrame, "close-mid-frame"},
    {Fault::HugeLength, "huge-length"},
    {Fault::NegativeLength, "negative-length"},
    {Fault::ShortLength, "short-length"},
    {Fault::ZeroFlood, "zero-flood"},
    {Fault::Drip, "drip"},
    {Fault::Stall, "stall"},
    {Fault::StallMidFrame, "stall-mid-frame"},
    {Fault::Http, "http"},
    {Fault::TlsHello, "tls-hello"},
    {Fault::NeverRead, "never-read"},
    {Fault::IgnoreHeartBeat, "ignore-heartbeat"},
}};
// A length field too short to hold the code: 0 to 3.
constexpr std::int32_t kLongestShortLength = 3;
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

bool ParseFault(std::string_view text, GameServerOptions& options) {
  const std::size_t equals = text.find('=');
  // Without '=' the position is npos and substr yields the whole text; "short-length=2" is cut at
  // 12, leaving "short-length".
  const std::optional<Fault> fault = FaultFromName(text.substr(0, equals));
  if (!fault) return false;
  // Only the short length takes a value, and it must have one.
  if ((*fault == Fault::ShortLength) != (equals != std::string_view::npos)) return false;
  // Parsed into a local so that a rejected value leaves the options unchanged.
  std::int32_t short_length = options.short_length;
  if (*fault == Fault::ShortLength) {
    const std::string_view value = text.substr(equals + 1);
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), short_length);
    // from_chars stops at the first character that doesn't fit, so "2x" is caught by the end
    // check, an empty value by the error, and "4" by the range.
    if (error != std::errc() || end != value.data() + value.size() || short_length < 0 ||
        short_length > kLongestShortLength) {
      return false;
    }
  }
  options.fault = *fault;
  options.short_length = short_length;
  return true;
}

}  // namespace hearth::tools
