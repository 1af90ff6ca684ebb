// The timing wheel against a binary-heap timer queue on the same workload: live timers with
// delays spread over 0-120 s, half one-shot and half repeating, a tenth deleted before they
// fire, fed 60 frames per second. Prints ns per add, delete and expiry and the wheel/heap ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/timers/timer_helper.h"

namespace {

using Handler = hearth::TimerHelper::Handler;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr int32_t kMaxDelayMsec = 120000;
constexpr int kFramesPerMaxDelay = kMaxDelayMsec * 60 / 1000;

// The baseline: a binary heap of (deadline, order, serial) over a hash map of live timers.
// Deleting only erases the map entry; the heap entry is skipped when it comes up.
class HeapTimerQueue {
 public:
  int32_t add(int32_t delay, int32_t cycle, Handler handler) {
    const int32_t sn = ++nextSn_;
    live_.emplace(sn, Record{cycle, std::move(handler)});
    heap_.push(Entry{nowMsec_ + std::max(0, delay), order_++, sn});
    return sn;
  }

  void del(int32_t sn) { live_.erase(sn); }

  // The workload's handlers never call back into the queue, so the record stays put while its
  // handler runs.
  void tick(float deltaTime) {
    clockSecs_ += deltaTime;
    nowMsec_ = static_cast<int32_t>(clockSecs_ * 1000.0);
    while (!heap_.empty() && heap_.top().deadline <= nowMsec_) {
      const Entry due = heap_.top();
      heap_.pop();
      auto it = live_.find(due.sn);
      if (it == live_.end()) continue;
      Record& rec = it->second;
      if (!rec.handler(due.sn) || rec.cycle <= 0) {
        live_.erase(it);
      } else {
        heap_.push(Entry{nowMsec_ + rec.cycle, order_++, due.sn});
      }
    }
  }

  int32_t Count() const { return static_cast<int32_t>(live_.size()); }

  // Drops heap entries of deleted timers; the churn measurement calls it between rounds, untimed,
  // in place of the pops that would drain them in a running game.
  void compact() {
    if (heap_.size() < 2 * live_.size()) return;
    std::vector<Entry> kept;
    kept.reserve(live_.size());
    while (!heap_.empty()) {
      if (live_.count(heap_.top().sn) != 0) kept.push_back(heap_.top());
      heap_.pop();
    }
    heap_ = decltype(heap_)(Later(), std::move(kept));
  }

 private:
  struct Record {
    int32_t cycle;
    Handler handler;
  };
  struct Entry {
    int32_t deadline;
    uint32_t order;
    int32_t sn;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
    }
  };

  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  std::unordered_map<int32_t, Record> live_;
  int32_t nextSn_ = 0;
  uint32_t order_ = 0;
  double clockSecs_ = 0;
  int32_t nowMsec_ = 0;
};

class WheelQueue {
 public:
  WheelQueue() { wheel_.init(); }
  int32_t add(int32_t delay, int32_t cycle, Handler handler) {
    return wheel_.add(delay, cycle, std::move(handler));
  }
  void del(int32_t sn) { wheel_.del(sn); }
  void tick(float deltaTime) { wheel_.tick(deltaTime); }
  int32_t Count() const { return wheel_.Count(); }
  void compact() {}

 private:
  hearth::TimerHelper wheel_;
};

struct TimerPlan {
  int32_t delay;
  int32_t cycle;  // 0: one-shot
};

TimerPlan randomPlan(std::mt19937& rng, bool repeating) {
  std::uniform_int_distribution<int32_t> delay(0, kMaxDelayMsec);
  std::uniform_int_distribution<int32_t> cycle(100, kMaxDelayMsec);
  return TimerPlan{delay(rng), repeating ? cycle(rng) : 0};
}

TimerPlan randomPlan(std::mt19937& rng) {
  return randomPlan(rng, rng() & 1);
}

double nsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct Figures {
  double addNs = 0;
  double delNs = 0;  // random live timers
  double expiryNs = 0;
  double recentDelNs = 0;  // recently added timers
};

// Every run's figures by queue and live count, in run order; wheel and heap runs alternate, so
// the i-th of each ran under the same machine load and their ratio is taken pairwise.
std::map<std::pair<std::string, int>, std::vector<Figures>> gRuns;

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median of one field over the runs.
Figures medianFigures(const std::vector<Figures>& runs) {
  auto field = [&runs](double Figures::*member) {
    std::vector<double> values;
    for (const Figures& f : runs) values.push_back(f.*member);
    return medianOf(values);
  };
  return Figures{field(&Figures::addNs), field(&Figures::delNs), field(&Figures::expiryNs),
                 field(&Figures::recentDelNs)};
}

struct Ratio {
  double median = 0, low = 0, high = 0;
};
// wheel/heap of one field, pairwise over the runs: the median and the spread.
Ratio ratioOf(int live, double Figures::*member) {
  const auto& wheel = gRuns[{"wheel", live}];
  const auto& heap = gRuns[{"heap", live}];
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(wheel.size(), heap.size()); ++i) {
    if (heap[i].*member > 0) ratios.push_back(wheel[i].*member / (heap[i].*member));
  }
  if (ratios.empty()) return {};
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  return {medianOf(ratios), *low, *high};
}

// Adds and deletes at a steady live count: each round adds a small batch of new timers and then
// deletes as many live ones, so the live count stays at `live` and freed records are reused soon,
// as in a running game. Even rounds delete timers chosen at random among all live ones; odd
// rounds delete recent ones (among the last 1,000 added), as owners cancel short-lived timers.
template <typename Queue>
Figures measureChurn(int live, uint32_t seed, double& recentDelNs) {
  std::mt19937 rng(seed);
  Queue queue;
  int64_t fired = 0;
  Handler handler = [&fired](int32_t) { return ++fired, true; };
  std::vector<int32_t> liveSns;
  liveSns.reserve(live);
  for (int i = 0; i < live; ++i) {
    const TimerPlan s = randomPlan(rng);
    liveSns.push_back(queue.add(s.delay + 1000, s.cycle, handler));
  }
  for (int frame = 0; frame < 30; ++frame) queue.tick(kFrame);  // heads away from zero

  constexpr int kBatch = 100;
  constexpr size_t kRecent = 1000;
  const int rounds = 4000;
  std::vector<TimerPlan> plans(kBatch);
  std::vector<int32_t> victims(kBatch);
  std::vector<int32_t> added(kBatch);
  double addNs = 0;
  double delNs[2] = {0, 0};
  for (int round = 0; round < rounds; ++round) {
    const bool recent = round % 2 == 1;
    for (TimerPlan& s : plans) s = randomPlan(rng);
    for (int32_t& v : victims) {
      const size_t window = recent ? std::min(kRecent, liveSns.size()) : liveSns.size();
      const size_t at = liveSns.size() - 1 - rng() % window;
      v = liveSns[at];
      liveSns[at] = liveSns.back();
      liveSns.pop_back();
    }
    auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) added[i] = queue.add(plans[i].delay, plans[i].cycle, handler);
    addNs += nsSince(start);
    start = Clock::now();
    for (int32_t sn : victims) queue.del(sn);
    delNs[recent] += nsSince(start);
    liveSns.insert(liveSns.end(), added.begin(), added.end());
    queue.compact();
  }
  benchmark::DoNotOptimize(fired);
  const double ops = static_cast<double>(rounds) * kBatch;
  recentDelNs = delNs[1] / (ops / 2);
  return Figures{addNs / ops, delNs[0] / (ops / 2), 0, 0};
}

// A game running at 60 frames per second with `live` timers: fired one-shots and deleted timers
// are replaced by new ones of the same kind, and a tenth of the new timers are deleted at a
// random frame before they fall due. Times each frame's tick against the handlers it ran.
template <typename Queue>
Figures measureExpiry(int live, uint32_t seed) {
  std::mt19937 rng(seed);
  Queue queue;
  int64_t expiries = 0;
  int64_t oneShotsFired = 0;
  Handler repeating = [&expiries](int32_t) { return ++expiries, true; };
  Handler oneShot = [&expiries, &oneShotsFired](int32_t) {
    ++expiries;
    ++oneShotsFired;
    return false;
  };
  std::vector<std::vector<std::pair<int32_t, bool>>> deletions(kFramesPerMaxDelay + 1);
  int frame = 0;
  auto addOne = [&](bool isRepeating) {
    const TimerPlan s = randomPlan(rng, isRepeating);
    const int32_t sn = queue.add(s.delay, s.cycle, isRepeating ? repeating : oneShot);
    const int dueFrame = s.delay * 60 / 1000;
    if (rng() % 10 == 0 && dueFrame >= 2) {
      const int at = frame + static_cast<int>(rng() % (dueFrame - 1));
      deletions[at % deletions.size()].emplace_back(sn, isRepeating);
    }
  };
  for (int i = 0; i < live; ++i) addOne(i % 2 == 0);

  const int warmupFrames = kFramesPerMaxDelay;
  const int measuredFrames = kFramesPerMaxDelay;
  double tickNs = 0;
  int64_t measuredExpiries = 0;
  for (; frame < warmupFrames + measuredFrames; ++frame) {
    auto& due = deletions[frame % deletions.size()];
    int lostRepeating = 0;
    int lostOneShots = 0;
    for (auto [sn, isRepeating] : due) {
      queue.del(sn);
      (isRepeating ? lostRepeating : lostOneShots)++;
    }
    due.clear();
    lostOneShots += static_cast<int>(oneShotsFired);
    oneShotsFired = 0;
    for (int i = 0; i < lostRepeating; ++i) addOne(true);
    for (int i = 0; i < lostOneShots; ++i) addOne(false);

    const int64_t before = expiries;
    const auto start = Clock::now();
    queue.tick(kFrame);
    const double ns = nsSince(start);
    if (frame >= warmupFrames) {
      tickNs += ns;
      measuredExpiries += expiries - before;
    }
  }
  return Figures{0, 0, measuredExpiries > 0 ? tickNs / measuredExpiries : 0, 0};
}

template <typename Queue>
void BM_Timers(benchmark::State& state, const char* name) {
  const int live = static_cast<int>(state.range(0));
  uint32_t seed = 12345;
  Figures last;
  for (auto _ : state) {
    double recentDelNs = 0;
    const Figures churn = measureChurn<Queue>(live, seed, recentDelNs);
    const Figures expiry = measureExpiry<Queue>(live, seed);
    last = Figures{churn.addNs, churn.delNs, expiry.expiryNs, recentDelNs};
    gRuns[{name, live}].push_back(last);
    ++seed;
  }
  state.counters["add_ns"] = last.addNs;
  state.counters["del_ns"] = last.delNs;
  state.counters["expiry_ns"] = last.expiryNs;
  state.counters["del_recent_ns"] = last.recentDelNs;
}

constexpr int kLiveCounts[] = {1000, 100000, 1000000};

void registerAll() {
  for (int live : kLiveCounts) {
    const int reps = live >= 1000000 ? 3 : 7;
    for (int rep = 0; rep < reps; ++rep) {
      // Each seed once per queue, alternating, so pairs share the seed and the load.
      benchmark::RegisterBenchmark("TimingWheel", BM_Timers<WheelQueue>, "wheel")
          ->Arg(live)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BinaryHeap", BM_Timers<HeapTimerQueue>, "heap")
          ->Arg(live)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

const char* verdict(double value, double limit) {
  return value <= limit ? "met" : "NOT met";
}

void printSummary() {
  std::printf("\nTiming wheel vs binary heap, ns per operation (median of the runs)\n");
  std::printf("del: a random live timer; del.new: one of the last 1,000 added\n");
  std::printf("%9s | %7s %7s %7s %7s | %7s %7s %7s %7s | %6s %6s %6s %6s\n", "live", "w.add",
              "w.del", "w.del.n", "w.exp", "h.add", "h.del", "h.del.n", "h.exp", "add", "del",
              "del.n", "exp");
  for (int live : kLiveCounts) {
    const Figures w = medianFigures(gRuns[{"wheel", live}]);
    const Figures h = medianFigures(gRuns[{"heap", live}]);
    std::printf(
        "%9d | %7.1f %7.1f %7.1f %7.1f | %7.1f %7.1f %7.1f %7.1f | %5.2fx %5.2fx %5.2fx %5.2fx\n",
        live, w.addNs, w.delNs, w.recentDelNs, w.expiryNs, h.addNs, h.delNs, h.recentDelNs,
        h.expiryNs, w.addNs / h.addNs, w.delNs / h.delNs, w.recentDelNs / h.recentDelNs,
        w.expiryNs / h.expiryNs);
  }
  // Each target on its own line: the pairwise median ratio, the spread over the pairs, the
  // target and whether the median meets it.
  std::printf("\nAt 100,000 live, wheel/heap (median of %zu pairs, spread):\n",
              gRuns[{"wheel", 100000}].size());
  const std::pair<const char*, std::pair<double Figures::*, double>> targets[] = {
      {"add", {&Figures::addNs, 0.7}},
      {"delete", {&Figures::delNs, 0.5}},
      {"delete new", {&Figures::recentDelNs, 0.5}},
      {"expiry", {&Figures::expiryNs, 1.2}},
  };
  for (const auto& [name, target] : targets) {
    const Ratio r = ratioOf(100000, target.first);
    std::printf("  %-11s %5.2fx (%.2f-%.2fx)  target <= %.2fx: %s\n", name, r.median, r.low, r.high,
                target.second, verdict(r.median, target.second));
  }
  const Figures small = medianFigures(gRuns[{"wheel", 1000}]);
  const Figures large = medianFigures(gRuns[{"wheel", 1000000}]);
  std::printf("Wheel at 1,000,000 vs 1,000 live (medians):\n");
  const std::pair<const char*, double Figures::*> growth[] = {
      {"add", &Figures::addNs}, {"delete", &Figures::delNs}, {"delete new", &Figures::recentDelNs}};
  for (const auto& [name, member] : growth) {
    const double g = large.*member / (small.*member);
    std::printf("  %-11s %5.2fx  target <= 1.50x: %s\n", name, g, verdict(g, 1.5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
