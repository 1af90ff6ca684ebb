// Paths from outside the host stay inside the persistent data and temporary cache folders.
#include "framework/core/writable_path.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/files.h"
#include "support/test_engine.h"

namespace hearth::framework {
namespace {

// Resolves accepted and refused paths against an application whose folders come from a temporary
// directory. The fixture works out the two expected roots with weakly_canonical; the first test
// compares results with them exactly, and the second expects an engine::FileError for each bad
// path. Members are initialised in declaration order, so dir must stay before app, and app before
// the two roots.
class WritablePathTest : public ::testing::Test {
 protected:
  hearth::testing::TempDir dir;
  engine::Application app{hearth::testing::TestConfig(dir.path()).application};
  std::filesystem::path persistent = std::filesystem::weakly_canonical(app.persistentDataPath());
  std::filesystem::path cache = std::filesystem::weakly_canonical(app.temporaryCachePath());
};

TEST_F(WritablePathTest, PathsInsideTheWritableFoldersAreResolved) {
  EXPECT_EQ(ResolveWritablePath(app, "folder/main.obb"), persistent / "folder" / "main.obb");
  EXPECT_EQ(ResolveWritablePath(app, (persistent / "a" / "b.bin").string()),
            persistent / "a" / "b.bin");
  EXPECT_EQ(ResolveWritablePath(app, (cache / "x.png").string()), cache / "x.png");
  // A step up is accepted while the result stays inside: a/../b.bin comes to b.bin.
  EXPECT_EQ(ResolveWritablePath(app, "a/../b.bin"), persistent / "b.bin");
}

TEST_F(WritablePathTest, PathsThatLeaveThemAreRefusedByName) {
  // The link lies inside the persistent folder but leads out of it, so link/outside.bin looks fine
  // as text and is caught only by following links.
  std::filesystem::create_symlink(dir.path(), persistent / "link");
  // The folder itself is refused as well, and the "-sibling" path begins with the folder's text
  // without lying in it.
  for (const std::string bad :
       {std::string(""), std::string("../outside.bin"), std::string("a/../../outside.bin"),
        std::string("/etc/passwd"), (dir.path() / "data" / "x").string(), persistent.string(),
        persistent.string() + "/", std::string("link/outside.bin"),
        persistent.string() + "-sibling/x.bin"}) {
    try {
      ResolveWritablePath(app, bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const engine::FileError& e) {
      EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
      // For the empty path find returns 0, so this check passes trivially there.
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::framework
