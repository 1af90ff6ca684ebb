#pragma once
// Reads the .skel.json skeleton format (docs/skeleton-format.md) into SkeletonData. Every field
// is checked: a bad file is refused with the file name and the JSON path of the field at fault.
#include <memory>
#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/result.h"
#include "skeleton/skeleton_data.h"

namespace hearth::skeleton {

class SkeletonFormatError : public Error {
 public:
  using Error::Error;
};

// The extension that makes an asset a skeleton.
inline constexpr std::string_view kSkeletonExtension = ".skel.json";

// Throws SkeletonFormatError ("<file>: <path>: <reason>").
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text,
                                                      const std::string& file);
// The same, with the reason as the failure.
Result<std::shared_ptr<const SkeletonData>> ReadSkeletonData(std::string_view text,
                                                             const std::string& file);

}  // namespace hearth::skeleton
