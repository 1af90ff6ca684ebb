#include "host/timers/timer_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <stdexcept>
#include <utility>

namespace hearth {

namespace {

constexpr int32_t kTickMsec = 20;
constexpr float kMsecToSec = 0.001f;
// More ticks than this in one call cannot be told apart: every dial has turned many times.
constexpr double kMaxTicksPerCall = 4611686018427387904.0;  // 2^62

// The wheel's millisecond arithmetic is 32-bit and wraps, like the clock it measures.
int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

// ---- TimerList ----

void TimerHelper::TimerList::pushBack(Timer* tm) {
  tm->prev = sentinel_.prev;
  tm->next = &sentinel_;
  sentinel_.prev->next = tm;
  sentinel_.prev = tm;
}

void TimerHelper::TimerList::spliceBack(TimerList& other) {
  if (other.empty()) return;
  Link* head = other.sentinel_.next;
  Link* tail = other.sentinel_.prev;
  head->prev = sentinel_.prev;
  sentinel_.prev->next = head;
  tail->next = &sentinel_;
  sentinel_.prev = tail;
  other.reset();
}

void TimerHelper::TimerList::unlink(Timer* tm) {
  tm->prev->next = tm->next;
  tm->next->prev = tm->prev;
  tm->prev = tm->next = nullptr;
}

// ---- Wheel ----

TimerHelper::Wheel::Wheel(int32_t dialSize, int32_t jiffies_msec)
    : dialSize(dialSize),
      timeRange(wrapMul(dialSize, dial_scale)),
      jiffies_msec(jiffies_msec),
      reciprocal_(dialSize > 0 ? UINT64_MAX / static_cast<uint64_t>(dialSize) + 1 : 0) {}

int32_t TimerHelper::Wheel::slotsIn(int32_t span) const {
#if defined(__SIZEOF_INT128__)
  // Exact for every 32-bit span and divisor (the high half of span * ceil(2^64 / d)).
  if (span >= 0 && reciprocal_ != 0) {
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(reciprocal_) * static_cast<uint32_t>(span);
    return static_cast<int32_t>(product >> 64);
  }
#endif
  return span / dialSize;
}

TimerHelper::TimerList& TimerHelper::Wheel::nextDial() {
  return vecDial[head++];
}

void TimerHelper::Wheel::add(int32_t delay, Timer* tm) {
  // A delay just short of a whole slot still belongs to the slot the dial hands on next.
  const int32_t index = head + slotsIn(wrapSub(wrapAdd(delay, jiffies_msec), dialSize));
  const uint32_t slot = static_cast<uint32_t>(index) % dial_scale;
  vecDial[slot].pushBack(tm);
  tm->container = static_cast<uint16_t>(dialIndex * dial_scale + slot);
}

// ---- SerialMap ----

TimerHelper::Timer* TimerHelper::SerialMap::find(int32_t sn) const {
  if (!ring_.empty()) {
    const Entry& e = ring_[static_cast<uint32_t>(sn) & ringMask_];
    if (e.tm != nullptr && e.sn == sn) return e.tm;
  }
  return survivors_.find(sn);
}

void TimerHelper::SerialMap::insert(int32_t sn, Timer* tm) {
  if ((count_ + 1) * 2 > ring_.size()) growRing();
  Entry& e = ring_[static_cast<uint32_t>(sn) & ringMask_];
  if (e.tm != nullptr) survivors_.insert(e.sn, e.tm);
  e = {sn, tm};
  ++count_;
}

void TimerHelper::SerialMap::erase(int32_t sn, const Timer* tm) {
  if (!ring_.empty()) {
    Entry& e = ring_[static_cast<uint32_t>(sn) & ringMask_];
    if (e.tm == tm && e.sn == sn) {
      e = {};
      --count_;
      return;
    }
  }
  if (survivors_.erase(sn, tm)) --count_;
}

void TimerHelper::SerialMap::growRing() {
  std::vector<Entry> old = std::move(ring_);
  ring_.assign(std::max<size_t>(64, old.size() * 2), Entry{});
  ringMask_ = ring_.size() - 1;
  // Entries that shared a slot of the old ring differ in that slot's bits, so none collide here.
  for (const Entry& e : old) {
    if (e.tm != nullptr) ring_[static_cast<uint32_t>(e.sn) & ringMask_] = e;
  }
}

void TimerHelper::SerialMap::clear() {
  std::vector<Entry>().swap(ring_);
  ringMask_ = 0;
  survivors_.clear();
  count_ = 0;
}

size_t TimerHelper::SerialMap::HashTable::indexOf(int32_t sn) const {
  // Full avalanche: serials that come here are scattered leftovers, often in regular strides.
  uint32_t h = static_cast<uint32_t>(sn);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h & mask_;
}

TimerHelper::Timer* TimerHelper::SerialMap::HashTable::find(int32_t sn) const {
  if (count_ == 0) return nullptr;
  for (size_t i = indexOf(sn);; i = (i + 1) & mask_) {
    const Bucket& b = buckets_[i];
    if (b.tm == nullptr) return nullptr;
    if (b.sn == sn) return b.tm;
  }
}

void TimerHelper::SerialMap::HashTable::insert(int32_t sn, Timer* tm) {
  if ((count_ + 1) * 2 > buckets_.size()) grow();
  for (size_t i = indexOf(sn);; i = (i + 1) & mask_) {
    Bucket& b = buckets_[i];
    if (b.tm == nullptr) {
      b = {sn, tm};
      ++count_;
      return;
    }
    if (b.sn == sn) {
      b.tm = tm;
      return;
    }
  }
}

bool TimerHelper::SerialMap::HashTable::erase(int32_t sn, const Timer* tm) {
  if (count_ == 0) return false;
  for (size_t i = indexOf(sn);; i = (i + 1) & mask_) {
    const Bucket& b = buckets_[i];
    if (b.tm == nullptr || b.sn == sn) {
      if (b.tm == nullptr || b.tm != tm) return false;
      eraseAt(i);
      return true;
    }
  }
}

void TimerHelper::SerialMap::HashTable::eraseAt(size_t hole) {
  // Backward shift: pull later entries of the probe run into the hole so no tombstones build up.
  for (size_t j = (hole + 1) & mask_; buckets_[j].tm != nullptr; j = (j + 1) & mask_) {
    const size_t home = indexOf(buckets_[j].sn);
    if (((j - home) & mask_) >= ((j - hole) & mask_)) {
      buckets_[hole] = buckets_[j];
      hole = j;
    }
  }
  buckets_[hole] = {};
  --count_;
}

void TimerHelper::SerialMap::HashTable::grow() {
  std::vector<Bucket> old = std::move(buckets_);
  buckets_.assign(std::max<size_t>(64, old.size() * 2), Bucket{});
  mask_ = buckets_.size() - 1;
  count_ = 0;
  for (const Bucket& b : old) {
    if (b.tm != nullptr) insert(b.sn, b.tm);
  }
}

void TimerHelper::SerialMap::HashTable::clear() {
  std::vector<Bucket>().swap(buckets_);
  mask_ = 0;
  count_ = 0;
}

// ---- TimerPool ----

TimerHelper::TimerPool::~TimerPool() = default;

void TimerHelper::TimerPool::FreeBlock::operator()(Storage* block) const {
  std::free(block);
}

void TimerHelper::TimerPool::addBlock() {
  // Blocks double up to 2 MiB; those are aligned for huge pages, which spares a large wheel set a
  // page-table miss on most record visits.
  constexpr size_t kSmallBytes = 64u << 10;
  constexpr size_t kHugeBytes = 2u << 20;
  const size_t bytes = std::clamp(capacity_ * sizeof(Storage), kSmallBytes, kHugeBytes);
  const size_t align = bytes == kHugeBytes ? kHugeBytes : alignof(Storage);
  auto* block = static_cast<Storage*>(std::aligned_alloc(align, bytes));
  if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes == kHugeBytes) madvise(block, bytes, MADV_HUGEPAGE);
#endif
  blocks_.emplace_back(block);
  const size_t count = bytes / sizeof(Storage);
  for (size_t i = count; i-- > 0;) {
    free_ = new (static_cast<void*>(&block[i])) Link{nullptr, free_};
  }
  capacity_ += count;
}

TimerHelper::Timer* TimerHelper::TimerPool::allocate() {
  if (free_ == nullptr) addBlock();
  void* storage = static_cast<void*>(free_);
  free_ = free_->next;
  return new (storage) Timer();
}

void TimerHelper::TimerPool::recycle(Timer* tm) {
  void* storage = static_cast<void*>(tm);
  tm->~Timer();
  free_ = new (storage) Link{nullptr, free_};
}

void TimerHelper::TimerPool::releaseStorage() {
  blocks_.clear();
  capacity_ = 0;
  free_ = nullptr;
}

// ---- TimerHelper: set-up and tear-down ----

TimerHelper::TimerHelper() : jiffies_msec(kTickMsec) {}

TimerHelper::~TimerHelper() {
  // A handler's destructor may arm a new timer; drop those too.
  do {
    freeTimers(detachAllTimers());
  } while (mapSnTimer.size() > 0);
}

void TimerHelper::init() {
  ++generation_;
  jiffies_sec = static_cast<float>(jiffies_msec) * kMsecToSec;
  std::vector<Timer*> dropped = detachAllTimers();
  // The old dials go only after the handlers, whose destructors may already arm new timers.
  std::unique_ptr<WheelSet> old = std::exchange(wheels, buildWheels());
  freeTimers(dropped);
}

void TimerHelper::release() {
  ++generation_;
  std::vector<Timer*> dropped = detachAllTimers();
  wheels.reset();
  freeTimers(dropped);
  // Records of handlers still on the stack live in the pool's blocks until those calls return.
  if (run_depth_ == 0) pool_.releaseStorage();
}

std::unique_ptr<TimerHelper::WheelSet> TimerHelper::buildWheels() const {
  const int32_t scale = Wheel::dial_scale;
  std::unique_ptr<WheelSet> set(new WheelSet{
      Wheel(wrapMul(jiffies_msec, intpow(scale, 0)), jiffies_msec),
      Wheel(wrapMul(jiffies_msec, intpow(scale, 1)), jiffies_msec),
      Wheel(wrapMul(jiffies_msec, intpow(scale, 2)), jiffies_msec),
      Wheel(wrapMul(jiffies_msec, intpow(scale, 3)), jiffies_msec),
  });
  for (int i = 0; i < kDialCount; ++i) {
    (*set)[i].dialIndex = i;
    if (i + 1 < kDialCount) (*set)[i].nextWheel = &(*set)[i + 1];
  }
  return set;
}

std::vector<TimerHelper::Timer*> TimerHelper::detachAllTimers() {
  // Empty every structure before any handler dies: its destructor may call back into this wheel
  // set and must find it consistent.
  std::vector<Timer*> dropped;
  dropped.reserve(mapSnTimer.size());
  mapSnTimer.forEach([&](Timer* tm) {
    tm->container = Timer::kNoList;
    if (tm->running) {
      tm->delete_ = true;  // its run frees it when the handler returns
    } else {
      dropped.push_back(tm);
    }
  });
  mapSnTimer.clear();
  executeTimers.reset();
  if (wheels) {
    for (Wheel& w : *wheels) {
      for (TimerList& slot : w.vecDial) slot.reset();
    }
  }
  armed_ = 0;
  return dropped;
}

void TimerHelper::freeTimers(const std::vector<Timer*>& dropped) {
  for (Timer* tm : dropped) freeTimer(tm);
}

int32_t TimerHelper::intpow(int32_t n, int32_t m) {
  int32_t result = 1;
  for (int32_t i = 0; i < m; ++i) result = wrapMul(result, n);
  return result;
}

// ---- TimerHelper: adding and deleting ----

int32_t TimerHelper::Count() const {
  return mapSnTimer.size();
}

int32_t TimerHelper::fetchSn() {
  // Serials run 1, 2, 3, ...; past the largest one they start again at 1 and skip the serials
  // that are still live, so a serial never names two timers.
  for (;;) {
    if (nextSn == std::numeric_limits<int32_t>::max()) {
      nextSn = 0;
      serials_wrapped_ = true;
    }
    ++nextSn;
    if (!serials_wrapped_ || mapSnTimer.find(nextSn) == nullptr) return nextSn;
  }
}

int32_t TimerHelper::now() const {
  const float msec = nowTime * 1000.0f;
  if (msec >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (msec <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(msec);
}

int32_t TimerHelper::add(int32_t delay, int32_t cycle, Handler handler) {
  if (!ready()) throw std::logic_error("TimerHelper: add before init or after release");
  if (!handler) throw std::invalid_argument("TimerHelper: add without a handler");
  Timer* tm = pool_.allocate();
  tm->sn = fetchSn();
  tm->cycle = cycle;
  tm->handler = std::move(handler);
  try {
    mapSnTimer.insert(tm->sn, tm);
  } catch (...) {
    pool_.recycle(tm);
    throw;
  }
  innerAdd(wrapAdd(delay, now()), tm);
  return tm->sn;
}

int32_t TimerHelper::add(int32_t delay, OneShotHandler handler) {
  if (!handler) throw std::invalid_argument("TimerHelper: add without a handler");
  return add(delay, 0, [action = std::move(handler)](int32_t sn) {
    action(sn);
    return false;
  });
}

void TimerHelper::innerAdd(int32_t deadline, Timer* tm) {
  tm->deadline = deadline;
  const int32_t remaining = std::max(0, wrapSub(deadline, now()));
  Wheel* dial = &wheels->front();
  while (dial->nextWheel != nullptr && dial->timeRange <= remaining) dial = dial->nextWheel;
  dial->add(remaining, tm);
  ++armed_;
}

void TimerHelper::del(int32_t sn) {
  Timer* tm = mapSnTimer.find(sn);
  if (tm != nullptr) innerDel(tm);
}

void TimerHelper::innerDel(Timer* tm) {
  // The record leaves its slot or the due list at once, so a flagged record never waits on the
  // wheel; the flag stops a record whose handler is on the stack from being armed again.
  tm->delete_ = true;
  if (tm->container != Timer::kNoList) {
    if (tm->container != Timer::kDueList) --armed_;
    TimerList::unlink(tm);
    tm->container = Timer::kNoList;
  }
  eraseFromMap(tm);
  if (!tm->running) freeTimer(tm);
}

void TimerHelper::eraseFromMap(Timer* tm) {
  mapSnTimer.erase(tm->sn, tm);
}

void TimerHelper::freeTimer(Timer* tm) {
  // The handler dies after the record is back in the pool: its destructor may call in again.
  Handler handler = std::move(tm->handler);
  pool_.recycle(tm);
}

// ---- TimerHelper: the clock ----

void TimerHelper::tick(float deltaTime) {
  if (!ready()) return;
  if (acceptDelta(deltaTime)) {
    pileSecs += deltaTime;
    nowTime += deltaTime;
  }
  advanceTicks(takeWholeTicks());
  runDueTimers();
}

bool TimerHelper::acceptDelta(float deltaTime) const {
  // A delta that is not a number, or that would push the clock to infinity, would stop the wheel
  // for good; such a frame adds no time.
  return std::isfinite(deltaTime) && std::isfinite(pileSecs + deltaTime) &&
         std::isfinite(nowTime + deltaTime);
}

uint64_t TimerHelper::takeWholeTicks() {
  uint64_t ticks = 0;
  while (pileSecs >= jiffies_sec) {
    const float rest = pileSecs - jiffies_sec;
    if (rest == pileSecs) {
      ticks += takeLargePile();
      continue;
    }
    pileSecs = rest;
    ++ticks;
  }
  return ticks;
}

uint64_t TimerHelper::takeLargePile() {
  // So much time piled up that one tick no longer changes it in single precision: count the
  // ticks in one division instead of subtracting forever.
  const double pile = pileSecs;
  const double whole = std::floor(pile / jiffies_sec);
  if (whole >= kMaxTicksPerCall) {
    pileSecs = 0;
    return static_cast<uint64_t>(kMaxTicksPerCall);
  }
  pileSecs = static_cast<float>(std::max(0.0, pile - whole * jiffies_sec));
  return static_cast<uint64_t>(whole);
}

void TimerHelper::advanceTicks(uint64_t ticks) {
  for (uint64_t done = 0; done < ticks; ++done) {
    if (armed_ == 0) {
      fastForwardHeads(ticks - done);
      return;
    }
    collectDueSlot();
    cascade();
  }
}

void TimerHelper::fastForwardHeads(uint64_t ticks) {
  // With every slot empty a tick only turns the dials, and the four heads count ticks in base 256.
  uint64_t count = 0;
  for (int i = kDialCount; i-- > 0;) count = count * Wheel::dial_scale + (*wheels)[i].head;
  count = (count + ticks) & 0xFFFFFFFFull;
  for (Wheel& w : *wheels) {
    w.head = static_cast<int32_t>(count % Wheel::dial_scale);
    count /= Wheel::dial_scale;
  }
}

void TimerHelper::collectDueSlot() {
  TimerList& slot = wheels->front().nextDial();
  for (Link* link = slot.first(); !slot.isEnd(link); link = link->next) {
    static_cast<Timer*>(link)->container = Timer::kDueList;
    --armed_;
  }
  executeTimers.spliceBack(slot);
}

void TimerHelper::cascade() {
  for (Wheel& w : *wheels) {
    if (w.head != Wheel::dial_scale) return;
    w.head = 0;
    if (w.nextWheel != nullptr) handDown(w.nextWheel->nextDial());
  }
}

void TimerHelper::handDown(TimerList& slot) {
  // Detach the slot first: a timer whose remaining delay has not shrunk (the clock stood still)
  // can land in this very slot again and must stay there.
  TimerList moving;
  moving.spliceBack(slot);
  while (!moving.empty()) {
    Timer* tm = moving.front();
    TimerList::unlink(tm);
    --armed_;
    innerAdd(tm->deadline, tm);
  }
}

// ---- TimerHelper: running what fell due ----

void TimerHelper::runDueTimers() {
  const uint64_t generation = generation_;
  while (generation == generation_ && !executeTimers.empty()) {
    Timer* tm = executeTimers.front();
    TimerList::unlink(tm);
    tm->container = Timer::kNoList;
    const bool goOn = runHandler(tm);
    if (generation != generation_) {
      freeTimer(tm);  // init or release ran inside the handler and dropped this wheel set's state
      return;
    }
    finishRun(tm, goOn);
  }
}

bool TimerHelper::runHandler(Timer* tm) {
  tm->running = true;
  ++run_depth_;
  bool goOn = false;
  try {
    goOn = tm->handler(tm->sn);
  } catch (...) {
    // The failed timer stays counted (in the map, on no dial) until someone deletes it.
    --run_depth_;
    tm->running = false;
    if (tm->delete_) freeTimer(tm);
    throw;
  }
  --run_depth_;
  tm->running = false;
  return goOn;
}

void TimerHelper::finishRun(Timer* tm, bool goOn) {
  if (tm->delete_) {
    freeTimer(tm);  // deleted while its handler ran; already out of the map
  } else if (!goOn || tm->cycle <= 0) {
    eraseFromMap(tm);
    freeTimer(tm);
  } else {
    innerAdd(wrapAdd(now(), tm->cycle), tm);
  }
}

}  // namespace hearth
