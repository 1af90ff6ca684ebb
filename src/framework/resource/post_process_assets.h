#pragma once
// Post-processing profiles by asset name, for the `profile` field of PostProcessVolume templates:
// names beginning with "Assets/" come from the resource manager, others are built-in resources.
// The volume gets its own copy and the asset's reference is given back at once, so a volume keeps
// no asset alive and a change to its profile never reaches the cache.
#include <memory>
#include <string>

#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_types.h"
#include "engine/result.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::framework {

// A copy of the named profile asset.
Result<std::shared_ptr<engine::PostProcessProfile>> LoadPostProcessProfileCopy(
    engine::Engine& engine, const std::string& name);

// The resolver the PostProcessVolume type of templates uses.
engine::PostProcessAssetResolver MakePostProcessAssetResolver();

}  // namespace hearth::framework
