/*
 * Gives a volume its own copy of a profile, replacing the former one.
 */
#include "engine/render/post_process_volume.h"

namespace hearth::engine {

PostProcessProfile& PostProcessVolume::SetProfileFrom(const PostProcessProfile& source) {
  profile_ = std::make_shared<PostProcessProfile>(source);
  return *profile_;
}

}  // namespace hearth::engine
