/*
 * Reads a JSON object's "variants" array into a collection and counts the distinct shaders in it.
 * Parse checks the shape of each entry before taking its values and throws at the first mismatch,
 * so a caller gets a whole collection or none.
 */
#include "framework/resource/shader_variant_collection.h"

#include <rapidjson/document.h>

#include <set>
#include <stdexcept>

namespace hearth::framework {

namespace {
constexpr const char* kVariantsNotJson = ": not valid JSON";
constexpr const char* kVariantsBadField = ": expected ";
}  // namespace

ShaderVariantCollection ShaderVariantCollection::Parse(std::string_view json,
                                                       const std::string& source) {
  rapidjson::Document doc;
  // The length is passed because a string_view need not end in a null character.
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error(source + kVariantsNotJson);
  const auto variants = doc.FindMember("variants");
  if (variants == doc.MemberEnd() || !variants->value.IsArray()) {
    throw std::runtime_error(source + ": variants" + kVariantsBadField + "an array");
  }
  ShaderVariantCollection collection;
  for (rapidjson::SizeType i = 0; i < variants->value.Size(); ++i) {
    const rapidjson::Value& v = variants->value[i];
    // Gives messages such as "x.asset: variants[2].shader: expected a string", counting from zero.
    const std::string at = source + ": variants[" + std::to_string(i) + "]";
    if (!v.IsObject() || !v.HasMember("shader") || !v["shader"].IsString()) {
      throw std::runtime_error(at + ".shader" + kVariantsBadField + "a string");
    }
    Variant variant{v["shader"].GetString(), {}};
    // Keywords are optional: without the member the list stays empty, but a null there throws.
    if (v.HasMember("keywords")) {
      if (!v["keywords"].IsArray())
        throw std::runtime_error(at + ".keywords" + kVariantsBadField + "an array");
      for (const auto& k : v["keywords"].GetArray()) {
        if (!k.IsString())
          throw std::runtime_error(at + ".keywords" + kVariantsBadField + "strings");
        variant.keywords.emplace_back(k.GetString());
      }
    }
    collection.variants_.push_back(std::move(variant));
  }
  return collection;
}

int ShaderVariantCollection::shaderCount() const {
  // The set drops repeats: variants of shaders A, A and B count as 2 here and 3 in variantCount.
  std::set<std::string> shaders;
  for (const Variant& v : variants_) shaders.insert(v.shader);
  return static_cast<int>(shaders.size());
}

}  // namespace hearth::framework
