#pragma once
// A post-processing volume: the profile a later renderer blends in for cameras inside the volume
// (or everywhere when global), by weight and, among overlapping volumes, by priority. The volume
// shares its profile with whoever set it; one copied from an asset (SetProfileFrom) is its own,
// so changing it never changes the cached asset.
#include <memory>

#include "engine/component.h"
#include "engine/render/post_process_profile.h"

namespace hearth::engine {

class PostProcessVolume final : public Component {
 public:
  explicit PostProcessVolume(SceneObject& owner) : Component(owner) {}

  bool isGlobal = false;
  float weight = 1;
  float priority = 0;

  // Null until a profile is set.
  const std::shared_ptr<PostProcessProfile>& profile() const { return profile_; }
  void set_profile(std::shared_ptr<PostProcessProfile> profile) { profile_ = std::move(profile); }
  // A copy of `source` becomes the volume's profile.
  PostProcessProfile& SetProfileFrom(const PostProcessProfile& source);
  bool HasProfile() const { return profile_ != nullptr; }

 private:
  std::shared_ptr<PostProcessProfile> profile_;
};

}  // namespace hearth::engine
