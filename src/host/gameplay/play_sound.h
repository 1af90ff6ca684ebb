#pragma once
// PlaySound: plays a sound through the framework's sound manager (ClientApp.Sound) a while after
// each enabling: the asset at the sound path of AudioName, in the group Group, priority 0,
// looping as IsLoop, bound to the framework entity on this object when IsBindEntity is on.
// Destroying it stops a bound sound; an unbound one plays on.
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace hearth {

class PlaySound final : public engine::Behaviour {
 public:
  explicit PlaySound(engine::SceneObject& owner) : Behaviour(owner) {}

  std::string AudioName;
  std::string Group;
  float DeleyTime = 0;  // seconds of scaled time after each enabling
  bool IsLoop = false;
  bool IsBindEntity = false;
  int id = 0;  // the serial id of the sound it played last

  // Plays now (what each enabling schedules after DeleyTime).
  void deleyPlay();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayAfterDelay(float seconds);
};

}  // namespace hearth
