#pragma once
// Per-load callbacks of the scene manager: a script passes one as a load's user data, and the
// SceneLoadEventRegister calls the functions that are set with the load's progress, its success
// or its failure, each with this record's userData. A load with one gets no scene logic.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "lua/value.h"

namespace hearth {

using LoadSceneSuccess =
    std::function<void(const std::string& sceneAssetName, float duration, lua::Value userData)>;
using LoadSceneUpdate =
    std::function<void(const std::string& sceneAssetName, float progress, lua::Value userData)>;
using LoadSceneFailure = std::function<void(const std::string& sceneAssetName,
                                            const std::string& errorMessage, lua::Value userData)>;

class SceneLoadEvent {
 public:
  SceneLoadEvent() = default;
  explicit SceneLoadEvent(lua::Value userData) : userData(std::move(userData)) {}

  lua::Value userData;
  LoadSceneSuccess Success;
  LoadSceneUpdate Update;
  LoadSceneFailure Failure;

  // The record a load's user data carries (held by C++ or by a script), or null.
  static std::shared_ptr<SceneLoadEvent> From(const std::any& userData);
};

}  // namespace hearth
