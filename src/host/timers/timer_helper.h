#pragma once
// One hierarchical timing wheel: four dials of 256 slots, advanced in 20 ms ticks by the time fed
// through tick(). It owns every timer record; callers know a timer only by the serial it issued.
//
// The C++ keyword `delete` cannot name a field, so the record's cancel flag is `delete_`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hearth {

class TimerHelper {
 public:
  using Handler = std::function<bool(int32_t)>;
  using OneShotHandler = std::function<void(int32_t)>;

  // Intrusive doubly linked links, so a record leaves any list in constant time.
  struct Link {
    Link* prev = nullptr;
    Link* next = nullptr;
  };

  struct Timer;

  // A first-in first-out list of records around a sentinel; neither copyable nor movable because
  // the records point at the sentinel.
  class TimerList {
   public:
    TimerList() { sentinel_.prev = sentinel_.next = &sentinel_; }
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    bool empty() const { return sentinel_.next == &sentinel_; }
    Timer* front() const { return static_cast<Timer*>(sentinel_.next); }
    Link* first() const { return sentinel_.next; }
    bool isEnd(const Link* link) const { return link == &sentinel_; }
    void pushBack(Timer* tm);
    // Moves every record of `other` to the end of this list, keeping their order.
    void spliceBack(TimerList& other);
    static void unlink(Timer* tm);
    // Forgets every record without touching them (their owner has dropped them).
    void reset() { sentinel_.prev = sentinel_.next = &sentinel_; }

   private:
    Link sentinel_;
  };

  struct Timer : Link {
    // `container` codes besides a slot (dial index * 256 + slot index).
    static constexpr uint16_t kNoList = 0xFFFF;
    static constexpr uint16_t kDueList = 0xFFFE;

    int32_t sn = 0;
    int32_t cycle = 0;
    int32_t deadline = 0;
    // Where the record is linked: a slot, the due list, or nowhere (while running, after a failed
    // run, after deletion). A 16-bit code keeps a record within one cache line.
    uint16_t container = kNoList;
    bool delete_ = false;
    // True while its handler is on the stack: such a record must outlive the call.
    bool running = false;
    Handler handler;
  };

  // One dial of 256 slots; each slot covers `dialSize` milliseconds.
  class Wheel {
   public:
    static constexpr int32_t dial_scale = 256;

    Wheel(int32_t dialSize, int32_t jiffies_msec);
    Wheel(const Wheel&) = delete;
    Wheel& operator=(const Wheel&) = delete;

    // The slot at `head`; advances `head`.
    TimerList& nextDial();
    // Appends `tm` to the slot `delay` milliseconds away and records that slot in `tm.container`.
    void add(int32_t delay, Timer* tm);
    // Whole slots in `span` ms, truncated toward zero.
    int32_t slotsIn(int32_t span) const;

    int32_t head = 0;
    std::array<TimerList, dial_scale> vecDial;
    int32_t dialSize;
    int32_t timeRange;
    Wheel* nextWheel = nullptr;
    int32_t jiffies_msec;
    // Position in the wheel set, for the records' `container` codes.
    int32_t dialIndex = 0;

   private:
    // ceil(2^64 / dialSize): divides a 32-bit span by one multiplication.
    uint64_t reciprocal_;
  };

  static constexpr int32_t kDialCount = 4;

  TimerHelper();
  ~TimerHelper();
  TimerHelper(const TimerHelper&) = delete;
  TimerHelper& operator=(const TimerHelper&) = delete;

  // Builds the dials, the serial map and the due list; timers left from an earlier init are
  // dropped.
  void init();
  // Number of live timers (armed, due, or running).
  int32_t Count() const;
  // Advances the clock by `deltaTime` seconds and runs the timers that fell due. A handler's
  // exception ends the call; the timers still due run at the next call.
  void tick(float deltaTime);
  // Arms a timer due `delay` ms from now, repeating every `cycle` ms while its handler returns true
  // (cycle <= 0: once). Returns its serial.
  int32_t add(int32_t delay, int32_t cycle, Handler handler);
  // One-shot form: `handler` runs once.
  int32_t add(int32_t delay, OneShotHandler handler);
  // Cancels the timer with serial `sn`; an unknown serial is ignored.
  void del(int32_t sn);
  // Drops every timer and the dials; the wheel set is not used afterwards.
  void release();

  // Read-only views of the clock, for the owner and for diagnostics.
  int32_t lastSerial() const { return nextSn; }
  float tickSecs() const { return jiffies_sec; }
  float pendingSecs() const { return pileSecs; }
  float clockSecs() const { return nowTime; }
  int32_t clockMsec() const { return now(); }

 private:
  // Serial -> record. Serials are issued in sequence, so a recent serial sits directly in a ring
  // indexed by its low bits (new timers touch neighbouring entries); a timer that outlives a whole
  // turn of the ring moves to a hash table.
  class SerialMap {
   public:
    Timer* find(int32_t sn) const;
    // `sn` must not be live already.
    void insert(int32_t sn, Timer* tm);
    // Removes `sn` only while it still maps to `tm`.
    void erase(int32_t sn, const Timer* tm);
    void clear();
    int32_t size() const { return static_cast<int32_t>(count_); }
    template <typename F>
    void forEach(F&& visit) const {
      for (const Entry& e : ring_) {
        if (e.tm != nullptr) visit(e.tm);
      }
      survivors_.forEach(visit);
    }

   private:
    struct Entry {
      int32_t sn = 0;
      Timer* tm = nullptr;
    };

    // Open addressing with linear probing and backward-shift deletion.
    class HashTable {
     public:
      Timer* find(int32_t sn) const;
      void insert(int32_t sn, Timer* tm);
      bool erase(int32_t sn, const Timer* tm);
      void clear();
      template <typename F>
      void forEach(F&& visit) const {
        for (const Bucket& b : buckets_) {
          if (b.tm != nullptr) visit(b.tm);
        }
      }

     private:
      struct Bucket {
        int32_t sn = 0;
        Timer* tm = nullptr;
      };
      size_t indexOf(int32_t sn) const;
      void eraseAt(size_t hole);
      void grow();

      std::vector<Bucket> buckets_;
      size_t mask_ = 0;
      size_t count_ = 0;
    };

    void growRing();

    std::vector<Entry> ring_;
    size_t ringMask_ = 0;
    HashTable survivors_;
    size_t count_ = 0;
  };

  // Blocks of record storage (doubling up to 2 MiB) with a free list; records never move.
  class TimerPool {
   public:
    ~TimerPool();
    Timer* allocate();
    void recycle(Timer* tm);
    void releaseStorage();

   private:
    // A record that fits a cache line gets one of its own.
    static constexpr size_t kAlign = sizeof(Timer) <= 64 ? 64 : alignof(Timer);
    struct alignas(kAlign) Storage {
      std::byte bytes[sizeof(Timer)];
    };
    struct FreeBlock {
      void operator()(Storage* block) const;
    };
    void addBlock();

    std::vector<std::unique_ptr<Storage[], FreeBlock>> blocks_;
    size_t capacity_ = 0;
    Link* free_ = nullptr;
  };

  using WheelSet = std::array<Wheel, kDialCount>;

  int32_t fetchSn();
  int32_t now() const;
  void innerAdd(int32_t deadline, Timer* tm);
  void innerDel(Timer* tm);
  static int32_t intpow(int32_t n, int32_t m);

  bool ready() const { return wheels != nullptr; }
  std::unique_ptr<WheelSet> buildWheels() const;
  std::vector<Timer*> detachAllTimers();
  void freeTimers(const std::vector<Timer*>& dropped);
  bool acceptDelta(float deltaTime) const;
  uint64_t takeWholeTicks();
  uint64_t takeLargePile();
  void advanceTicks(uint64_t ticks);
  void collectDueSlot();
  void cascade();
  void handDown(TimerList& slot);
  void fastForwardHeads(uint64_t ticks);
  void runDueTimers();
  void finishRun(Timer* tm, bool goOn);
  bool runHandler(Timer* tm);
  void eraseFromMap(Timer* tm);
  void freeTimer(Timer* tm);

  // First member, last destroyed: every record lives in its blocks.
  TimerPool pool_;

  int32_t nextSn = 0;
  int32_t jiffies_msec;
  float jiffies_sec = 0;
  std::unique_ptr<WheelSet> wheels;
  float pileSecs = 0;
  float nowTime = 0;
  SerialMap mapSnTimer;
  TimerList executeTimers;

  // Records sitting in slots of any dial; when none is, ticks only turn the dials.
  int64_t armed_ = 0;
  // Handlers currently on the stack (a handler may tick this wheel set again).
  int run_depth_ = 0;
  // Bumped by init and release, so a run that outlives them stops touching dropped state.
  uint64_t generation_ = 0;
  // Set once `nextSn` has passed the largest serial; from then on live serials are skipped.
  bool serials_wrapped_ = false;
};

}  // namespace hearth
