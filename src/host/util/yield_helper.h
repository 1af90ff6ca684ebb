#pragma once
// Shared wait objects for routines, so waiting does not allocate on every frame. Owns the shared
// end-of-frame and physics-step waits and a cache of second waits keyed by exact value.
// Static by the script interface (main thread only); Reset() restores the start state for tests.
#include <cstdint>
#include <unordered_map>

#include "engine/routine.h"

namespace hearth {

class YieldHelper {
 public:
  YieldHelper() = delete;

  // Hand out shared waits (true) or a new wait per request (false). Scripts read and write it.
  static inline bool Enable = true;
  // Requests so far, shared or not. Scripts read and write it.
  static inline int useCount = 0;

  static engine::WaitObject EndOfFrame();
  static engine::WaitObject FixUpdate();
  static engine::WaitObject GetWaitForSeconds(float second);
  static void ClearWaitForSeconds();

  // Back to the start state: enabled, no requests counted, fresh shared waits, empty cache.
  static void Reset();

 private:
  struct Shared {
    engine::WaitObject end_of_frame = engine::MakeWaitForEndOfFrame();
    engine::WaitObject fixed_update = engine::MakeWaitForFixedUpdate();
    // Keyed by the float's bits, with -0 folded into 0 and every NaN into one key.
    std::unordered_map<std::uint32_t, engine::WaitObject> seconds;
  };
  static Shared& shared();
  static std::uint32_t SecondsKey(float second);
};

}  // namespace hearth
