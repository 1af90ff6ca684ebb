#pragma once
// Runs one console line in the game's Lua state, the way the stand-alone interpreter does: an
// expression's values come back (tables shortly), a statement runs, `print` output of the line is
// captured. A line never stops the game: errors come back with their traceback, an instruction
// budget stops a runaway loop, and output and results are cut at a byte budget. Also completes
// names of globals, classes and members. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lua/lua_api.h"

namespace hearth::devtools {

struct ConsoleLimits {
  std::int64_t instructions = 100'000'000;  // per line, counted in steps of kHookStep
  std::size_t output_bytes = 64 * 1024;     // print output, and the results, each
};

struct ConsoleReply {
  bool ok = true;
  std::string output;  // what the line printed
  std::string result;  // its values, tab-separated; empty for a statement
  std::string error;   // the message with its traceback when !ok
};

class ConsoleEvaluator {
 public:
  explicit ConsoleEvaluator(ConsoleLimits limits = {}) : limits_(limits) {}

  ConsoleReply Evaluate(lua_State* L, std::string_view line);
  // Completions of the name that ends `text` (a global, "a.b", "obj:Me"), each the whole text
  // with the name completed, sorted; at most kMaxCompletions.
  std::vector<std::string> Complete(lua_State* L, std::string_view text);

  static constexpr std::size_t kMaxCompletions = 200;

 private:
  ConsoleLimits limits_;
};

}  // namespace hearth::devtools
