#pragma once
// The player's configuration file for CLI11: one JSON object whose members are the long option
// names ("frames": 600, "sdk": true, "set": {"SDKComponent": {"m_IsTestIP": true}}). Unknown
// members and values of the wrong shape are refused with the file's name; relative paths are taken
// from the file's folder. Holds only the names it accepts.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace hearth::player {

class JsonConfig final : public CLI::Config {
 public:
  // `known`: long option names the file may set; `paths`: those whose values are paths.
  JsonConfig(std::filesystem::path file, std::set<std::string> known, std::set<std::string> paths);

  std::string to_config(const CLI::App* app, bool default_also, bool write_description,
                        std::string prefix) const override;
  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;

  // The value of "--config" on a command line, before CLI11 parses it (empty when absent).
  static std::string FindConfigArgument(int argc, char** argv);

 private:
  std::string Resolve(const std::string& name, const std::string& value) const;
  std::filesystem::path file_;
  std::set<std::string> known_;
  std::set<std::string> paths_;
};

}  // namespace hearth::player
