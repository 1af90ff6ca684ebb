/*
 * Runs coroutines on behalf of behaviours, resuming each at the point of the frame its last yield
 * asked for. Start runs a routine up to its first wait and keeps it only if it has more to do.
 * Resume then goes through the kept entries at each point, asks Due which are ready and lets Step
 * run them to their next wait, which Schedule notes down. Stopping only marks an entry; the
 * removal happens at the end of Resume.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace hearth::engine {

WaitObject MakeWaitForEndOfFrame() {
  return std::make_shared<YieldInstruction>(YieldInstruction::Kind::EndOfFrame);
}
WaitObject MakeWaitForFixedUpdate() {
  return std::make_shared<YieldInstruction>(YieldInstruction::Kind::FixedUpdate);
}
WaitObject MakeWaitForSeconds(float seconds) {
  return std::make_shared<YieldInstruction>(YieldInstruction::Kind::Seconds, seconds);
}
WaitObject MakeWaitForSecondsRealtime(float seconds) {
  return std::make_shared<YieldInstruction>(YieldInstruction::Kind::SecondsRealtime, seconds);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // Emptying the other handle leaves one owner per coroutine frame, so it is destroyed only
    // once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
// Routines stop with their behaviour, and when its scene object goes inactive.
bool OwnerCanRun(const Handle<Behaviour>& owner) {
  const Behaviour* b = owner.Get();
  return b != nullptr && !b->destroy_pending() && b->scene_object().activeInHierarchy();
}
}  // namespace

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  // Stays out of entries_ during the first step, so a routine that ends at once never enters the
  // list. Returning 0 destroys it along with its coroutine.
  auto entry =
      std::make_unique<Entry>(Entry{next_id_++, Handle<Behaviour>(&owner), std::move(routine)});
  // The first step may already have stopped its owner (destroyed or deactivated it).
  if (!Step(*entry) || !OwnerCanRun(entry->owner)) return 0;
  const RoutineId id = entry->id;
  entries_.push_back(std::move(entry));
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  // Only marked, not erased: the caller may be a routine that Resume is stepping right now, and
  // erasing would destroy its running coroutine and shift the indexes.
  for (auto& e : entries_) {
    if (e->id == id) e->stopped = true;
  }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  const Handle<Behaviour> handle(&owner);
  for (auto& e : entries_) {
    if (e->owner == handle) e->stopped = true;
  }
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& e) { return e->id == id && !e->stopped; });
}

bool RoutineScheduler::Due(const Entry& entry, Point point) const {
  const YieldInstruction& wait = entry.routine.handle_.promise().wait;
  switch (wait.kind()) {
    // No frame test here, so such a routine can resume at several fixed updates within one frame.
    case YieldInstruction::Kind::FixedUpdate:
      return point == Point::FixedUpdate;
    case YieldInstruction::Kind::EndOfFrame:
      return point == Point::EndOfFrame;
    case YieldInstruction::Kind::NextFrame:
      return point == Point::Update && time_.frameCount() > entry.frame;
    // Like a next-frame wait, a timed wait lasts at least until the following frame.
    case YieldInstruction::Kind::Seconds:
      // A wait of 0 seconds begun in frame 10 is due by time at once, but resumes in frame 11 at
      // the earliest.
      return point == Point::Update && time_.frameCount() > entry.frame &&
             time_.time() >= entry.resume_at;
    case YieldInstruction::Kind::SecondsRealtime:
      return point == Point::Update && time_.frameCount() > entry.frame &&
             time_.unscaledTime() >= entry.resume_at;
  }
  return false;
}

// Called after each step that ends in a wait. Deadlines count from the current time, not from the
// previous deadline, so repeated waits add up any lateness.
void RoutineScheduler::Schedule(Entry& entry) {
  const YieldInstruction& wait = entry.routine.handle_.promise().wait;
  entry.frame = time_.frameCount();
  if (wait.kind() == YieldInstruction::Kind::Seconds)
    entry.resume_at = time_.time() + wait.seconds();
  if (wait.kind() == YieldInstruction::Kind::SecondsRealtime) {
    entry.resume_at = time_.unscaledTime() + wait.seconds();
  }
}

bool RoutineScheduler::Step(Entry& entry) {
  // Checked before every resume, because the owner may have been destroyed or deactivated while
  // the routine waited.
  if (!OwnerCanRun(entry.owner)) return false;
  auto handle = entry.routine.handle_;
  handle.resume();
  // A failed routine is logged and ended here, so its exception does not keep the others in the
  // pass from running.
  if (auto error = handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log_.Exception(fmt::format("routine failed: {}", e.what()));
    } catch (...) {
      log_.Exception("routine failed with an unknown error");
    }
    return false;
  }
  if (handle.done()) return false;
  Schedule(entry);
  return true;
}

void RoutineScheduler::Resume(Point point) {
  // Routines started during this pass wait for a later point; walk the ones present now.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    // The reference survives a step that starts another routine: entries are held by pointer, so
    // growing the list does not move them.
    Entry& entry = *entries_[i];
    if (entry.stopped || !Due(entry, point)) continue;
    if (!Step(entry)) entry.stopped = true;
  }
  std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace hearth::engine
