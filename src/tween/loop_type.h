#pragma once
// How a tween with several loops runs each one after the first: from the start again, back and
// forth (every second cycle runs the curve backwards), or each from where the last ended.

namespace hearth::tween {

enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

}  // namespace hearth::tween
