#pragma once
// Where start-up's time went, for the report at its end: named parts (the script interface's
// registration, decryption, the main script) timed on a steady clock by the code that does them,
// added up per name, in the order first timed. Per engine (Of), so side-by-side engines keep
// their own.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hearth::engine {
class Engine;
}

namespace hearth {

class StartupTimings {
 public:
  using Clock = std::chrono::steady_clock;

  // The names the host times under.
  static constexpr std::string_view kScriptInterface = "registration of the script interface";
  static constexpr std::string_view kDecryption = "decryption of the scripts";
  static constexpr std::string_view kMainScript = "the main script (its compiling included)";

  static StartupTimings& Of(engine::Engine& engine);

  void Add(std::string_view part, Clock::duration took);
  const std::vector<std::pair<std::string, Clock::duration>>& parts() const { return parts_; }

  // Times the scope it lives in into `part`.
  class Scope {
   public:
    Scope(StartupTimings& timings, std::string_view part)
        : timings_(timings), part_(part), start_(Clock::now()) {}
    ~Scope() { timings_.Add(part_, Clock::now() - start_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StartupTimings& timings_;
    std::string_view part_;
    Clock::time_point start_;
  };

 private:
  std::vector<std::pair<std::string, Clock::duration>> parts_;
};

}  // namespace hearth
