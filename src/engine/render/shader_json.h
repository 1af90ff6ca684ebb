#pragma once
// The JSON form of shader property values, shared by shader definitions and inline materials.
#include <rapidjson/document.h>

#include "engine/render/shader.h"
#include "engine/result.h"

namespace hearth::engine {

// A value of `type` from JSON: a number (Float, Int), 3 or 4 numbers (Color; 4 for Vector), a
// texture name. Null `value` gives the type's zero (opaque black for Color, "" for Texture).
Result<ShaderValue> ParseShaderValue(ShaderPropertyType type, const rapidjson::Value* value);

}  // namespace hearth::engine
