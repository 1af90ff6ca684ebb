/*
 * Steps the player through its prepared and playing states, which it enters only with a clip set.
 */
#include "host/ui/loading_video_player.h"

namespace hearth {

void LoadingVideoPlayer::Prepare() {
  if (!clip || prepared_) return;
  // Set before the callback, so a handler that calls Prepare again returns at once.
  prepared_ = true;
  if (prepareCompleted) prepareCompleted(*this);
}

void LoadingVideoPlayer::Play() {
  if (!clip) return;
  prepared_ = true;
  playing_ = true;
}

}  // namespace hearth
