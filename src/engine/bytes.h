#pragma once
// Byte buffers as the engine and every layer above it pass them around.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth::engine {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace hearth::engine
