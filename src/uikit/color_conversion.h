#pragma once
// The toolkit keeps colours as 0xRRGGBBAA; the engine and the scripts as Color (0..1 a channel).
#include <cstdint>

#include "engine/types.h"

namespace hearth::uikit {

engine::Color ToColor(std::uint32_t rgba);
std::uint32_t FromColor(const engine::Color& color);

}  // namespace hearth::uikit
