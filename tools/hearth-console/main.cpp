// hearth-console: the live console's client. Interactive on a terminal (line editing, Tab
// completion, history in ~/.hearth_console_history, :history); otherwise every line of standard
// input is one request, so `echo 'return 1+1' | hearth-console --port N` works in scripts.
#include <editline/readline.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "hearth-console/console_client.h"

namespace {

hearth::tools::ConsoleClient* g_client = nullptr;
std::vector<std::string> g_matches;

// Prints an answer as the stand-alone interpreter would; false for an error.
bool Show(const hearth::tools::ConsoleAnswer& answer) {
  std::cout << answer.output;
  if (!answer.ok) {
    std::cout.flush();
    std::cerr << answer.error << "\n";
    return false;
  }
  if (!answer.result.empty()) std::cout << answer.result << "\n";
  std::cout.flush();
  return true;
}

char* NextMatch(const char* text, int state) {
  if (state == 0) {
    g_matches.clear();
    // The server completes the line up to the cursor; readline replaces only the word there.
    const std::string before(rl_line_buffer, static_cast<std::size_t>(rl_point));
    const std::size_t word_start = before.size() - std::strlen(text);
    if (auto answer = g_client->Complete(before)) {
      for (const std::string& full : answer->completions) {
        if (full.size() >= word_start) g_matches.push_back(full.substr(word_start));
      }
    }
  }
  if (static_cast<std::size_t>(state) >= g_matches.size()) return nullptr;
  return ::strdup(g_matches[static_cast<std::size_t>(state)].c_str());
}

char** CompleteLine(const char* text, int, int) {
  rl_attempted_completion_over = 1;
  // A completed name is often followed by '.', ':' or '(', not a space.
  rl_completion_append_character = '\0';
  return rl_completion_matches(text, &NextMatch);
}

std::string HistoryFile() {
  const char* home = std::getenv("HOME");
  return (std::filesystem::path(home != nullptr ? home : ".") / ".hearth_console_history").string();
}

int Interactive(hearth::tools::ConsoleClient& client) {
  g_client = &client;
  rl_attempted_completion_function = &CompleteLine;
  // Names join with '.' and ':'; only these end a word.
  rl_basic_word_break_characters = const_cast<char*>(" \t\n\"'`@$><=;|&{(,+-*/%^#~[]");
  using_history();
  const std::string history = HistoryFile();
  read_history(history.c_str());
  std::cout << "hearth console: Lua in the running game (:history, :quit; Tab completes)\n";
  while (char* raw = readline("hearth> ")) {
    std::string line(raw);
    std::free(raw);
    if (line.empty()) continue;
    add_history(line.c_str());
    write_history(history.c_str());
    if (line == ":quit" || line == ":q") break;
    if (line == ":history") {
      for (int i = 1; i <= history_length; ++i) {
        if (HIST_ENTRY* entry = history_get(history_base + i - 1)) {
          std::cout << i << "  " << entry->line << "\n";
        }
      }
      continue;
    }
    auto answer = client.Evaluate(line);
    if (!answer) {
      std::cerr << client.last_error() << "\n";
      return 1;
    }
    Show(*answer);
  }
  return 0;
}

// Lines from standard input; ":complete TEXT" asks for completions, one per output line.
int Batch(hearth::tools::ConsoleClient& client) {
  std::string line;
  int status = 0;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    constexpr std::string_view kComplete = ":complete ";
    if (line.rfind(kComplete, 0) == 0) {
      auto answer = client.Complete(line.substr(kComplete.size()));
      if (!answer) {
        std::cerr << client.last_error() << "\n";
        return 1;
      }
      for (const auto& c : answer->completions) std::cout << c << "\n";
      continue;
    }
    auto answer = client.Evaluate(line);
    if (!answer) {
      std::cerr << client.last_error() << "\n";
      return 1;
    }
    if (!Show(*answer)) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"hearth-console: Lua in a running game started with hearth --console PORT"};
  int port = 0;
  std::string host = "127.0.0.1";
  app.add_option("--port", port, "the game's console port")
      ->required()
      ->check(CLI::Range(1, 65535));
  app.add_option("--host", host, "the game's machine")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  hearth::tools::ConsoleClient client;
  if (std::string why = client.Connect(host, port); !why.empty()) {
    std::cerr << "hearth-console: " << why << "\n";
    return 1;
  }
  return ::isatty(STDIN_FILENO) ? Interactive(client) : Batch(client);
}
