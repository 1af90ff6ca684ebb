// The layering check run on a copy of the source tree, clean and with one planted fault each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_engine.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the checker ran and exited by itself, so a failed start or a crash
// cannot pass for exit code 0 or 1.
struct Outcome {
  int status = -1;
  std::string output;
};

class CheckLayersTest : public ::testing::Test {
 protected:
  // Each test gets its own copy, so planting a file leaves the real tree alone. Both folders are
  // needed because the checker covers them and faults are planted in both.
  void SetUp() override {
    const fs::path source = HEARTH_SOURCE_DIR;
    for (const char* folder : {"src", "tools"}) {
      fs::copy(source / folder, dir_.path() / folder, fs::copy_options::recursive);
    }
  }

  void Plant(const std::string& file, const std::string& text) {
    std::ofstream(dir_.path() / file, std::ios::app) << text << '\n';
  }

  // Runs the checker script of the real tree against the copy. `extra` is joined on as it is, so
  // it must begin with a space. Error output is merged into standard output because the pipe
  // carries only the latter.
  Outcome Run(const std::string& extra = {}) {
    const std::string command = "python3 " + std::string(HEARTH_SOURCE_DIR) +
                                "/tools/check-layers/check_layers.py --root " +
                                dir_.path().string() + extra + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
      outcome.output += buffer.data();
    // Closing waits for the process and returns its wait status, which has to be unpacked before
    // it can be compared with an exit code.
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  // Removed with the copied tree when the fixture is destroyed.
  testing::TempDir dir_;
};

// The baseline for the fault tests: as the unchanged copy passes, a failure there comes from the
// planted line.
TEST_F(CheckLayersTest, TheTreeAsItStandsPasses) {
  const Outcome outcome = Run();
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("in order"), std::string::npos) << outcome.output;
}

// `message` is matched as a part of the output, so a row may give the full line or just the piece
// that matters. `name` becomes the test's name.
struct PlantedFault {
  const char* name;
  const char* file;
  const char* include;
  const char* message;
};

// The base class is already a test fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CheckLayersFaultTest : public CheckLayersTest,
                             public ::testing::WithParamInterface<PlantedFault> {};

TEST_P(CheckLayersFaultTest, FailsNamingTheFileAndLine) {
  const PlantedFault& fault = GetParam();
  Plant(fault.file, std::string("#include \"") + fault.include + "\"");
  const Outcome outcome = Run();
  // Exit code 1 means the checker found a fault; the message check then makes sure it was this
  // one.
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_NE(outcome.output.find(fault.message), std::string::npos) << outcome.output;
}

// The rows cover a lower layer reaching up, a target including another it does not list, and the
// narrower rule for tween, which is tried from a source file and from a header.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckLayersFaultTest,
    ::testing::Values(
        PlantedFault{"UpwardFromTheEngine", "src/engine/planted.h", "host/app/client_app.h",
                     "src/engine/planted.h:1: upward include of host/app/client_app.h: engine "
                     "(layer 0) may not include host (layer 3)"},
        PlantedFault{"HostSubsystemNotListed", "src/host/timers/planted.cpp", "host/ui/ui_logic.h",
                     "src/host/timers/planted.cpp:1: includes host/ui/ui_logic.h, but "
                     "hearth_host_timers does not list hearth_host_ui"},
        PlantedFault{"LowerHostSubsystemNotListed", "src/host/app/planted.cpp",
                     "host/luahost/lua_component.h",
                     "hearth_host_app does not list hearth_host_luahost"},
        PlantedFault{"SiblingLayerNotLinked", "src/native/planted.cpp", "uikit/stage.h",
                     "src/native/planted.cpp:1: includes uikit/stage.h, but hearth_native does "
                     "not depend on hearth_uikit"},
        PlantedFault{"TweenIncludingTheFramework", "src/tween/planted.cpp",
                     "framework/core/framework_component.h",
                     "src/tween/planted.cpp:1: includes framework/core/framework_component.h, "
                     "but tween may include only engine and itself"},
        PlantedFault{"TweenIncludingTheToolkit", "src/tween/planted.h", "uikit/ui_object.h",
                     "src/tween/planted.h:1: includes uikit/ui_object.h, but tween may include "
                     "only engine and itself"},
        PlantedFault{"SiblingIncludingTweensUnlinked", "src/native/planted.cpp", "tween/tweens.h",
                     "src/native/planted.cpp:1: includes tween/tweens.h, but hearth_native does "
                     "not depend on hearth_tween"},
        PlantedFault{"ToolIncludingTheHost", "tools/hearth-content/planted.cpp",
                     "host/app/client_app.h", "upward include of host/app/client_app.h: tools"}),
    [](const ::testing::TestParamInfo<PlantedFault>& info) { return info.param.name; });

TEST_F(CheckLayersTest, ACycleInTheTargetGraphFails) {
  const fs::path graph = dir_.path() / "targets.dot";
  // Edges use node ids while the message uses labels, so the checker has to map one to the other.
  // node0 and node1 form the cycle; the edge to node2 leads out of it and must not appear in the
  // report.
  std::ofstream(graph) << "digraph \"hearth\" {\n"
                          "\"node0\" [ label = \"hearth_host_app\", shape = octagon ];\n"
                          "\"node1\" [ label = \"hearth_host_ui\", shape = octagon ];\n"
                          "\"node2\" [ label = \"hearth_framework\", shape = octagon ];\n"
                          "\"node0\" -> \"node1\" [ style = dotted ] // a -> ui\n"
                          "\"node1\" -> \"node0\" [ style = dotted ] // ui -> a\n"
                          "\"node1\" -> \"node2\" [ style = dotted ]\n"
                          "}\n";
  const Outcome outcome = Run(" --graph " + graph.string());
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  // The cycle is printed closed, with its first target repeated at the end.
  EXPECT_NE(
      outcome.output.find("target cycle: hearth_host_app -> hearth_host_ui -> hearth_host_app"),
      std::string::npos)
      << outcome.output;
}

}  // namespace
}  // namespace hearth
