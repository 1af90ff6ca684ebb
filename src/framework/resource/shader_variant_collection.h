#pragma once
// A shader variant collection (".asset" JSON of type "ShaderVariantCollection"): the shaders and
// keyword sets a game wants compiled before play. WarmUp compiles them (headless: marks them).
#include <string>
#include <string_view>
#include <vector>

namespace hearth::framework {

class ShaderVariantCollection {
 public:
  struct Variant {
    std::string shader;
    std::vector<std::string> keywords;
  };
  // Throws std::runtime_error naming `source` and the field.
  static ShaderVariantCollection Parse(std::string_view json, const std::string& source);

  const std::vector<Variant>& variants() const { return variants_; }
  int shaderCount() const;
  int variantCount() const { return static_cast<int>(variants_.size()); }
  bool isWarmedUp() const { return warmed_up_; }
  void WarmUp() { warmed_up_ = true; }

 private:
  std::vector<Variant> variants_;
  bool warmed_up_ = false;
};

}  // namespace hearth::framework
