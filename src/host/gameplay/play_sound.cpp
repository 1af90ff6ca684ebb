/*
 * Plays a sound some time after its component is enabled. OnEnable starts a routine that waits and
 * then calls deleyPlay, which looks up the sound manager, builds the parameters and keeps the
 * returned serial id. OnDestroy uses that id to stop a bound sound.
 */
#include "host/gameplay/play_sound.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "framework/entity/entity.h"
#include "framework/sound/sound_component.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"

namespace hearth {

void PlaySound::OnEnable() {
  engine().routines().Start(*this, PlayAfterDelay(DeleyTime));
}

engine::Routine PlaySound::PlayAfterDelay(float seconds) {
  // Each enabling schedules one play of its own: a zero delay still waits for the next frame.
  co_yield engine::MakeWaitForSeconds(seconds);
  deleyPlay();
}

void PlaySound::deleyPlay() {
  auto* sound = ClientApp::Get<framework::SoundComponent>();
  // Without a manager the play is dropped with a warning, and id keeps its earlier value.
  if (sound == nullptr) {
    engine().log().Warning("PlaySound on '{}': there is no sound manager (ClientApp.Sound)",
                           scene_object().name());
    return;
  }
  framework::PlaySoundParams params;
  params.Priority = 0;
  params.Loop = IsLoop;
  framework::SoundBinding bind;
  // The binding keeps its defaults unless IsBindEntity is on.
  if (IsBindEntity) bind.entity = scene_object().GetComponent<framework::Entity>();
  id = sound->PlaySound(AssetUtility::GetSoundPath(AudioName), Group, params, bind);
}

void PlaySound::OnDestroy() {
  // An id of 0 means nothing has been played yet, so there is nothing to stop.
  if (id == 0 || !IsBindEntity) return;
  if (auto* sound = ClientApp::Get<framework::SoundComponent>()) sound->StopSound(id);
}

}  // namespace hearth
