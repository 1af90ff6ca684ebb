/*
 * Checks how a stage holds UI objects that have no parent yet, and when it lets them go.
 */
#include "uikit/stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "uikit/ui_component.h"

namespace hearth::uikit {
namespace {

TEST(StageTest, LooseObjectsStayUntilTheyJoinAContainerOrAreDisposed) {
  Stage stage;
  std::weak_ptr<UiObject> joined, disposed, waiting;
  {
    auto a = std::make_shared<UiObject>();
    auto b = std::make_shared<UiObject>();
    auto c = std::make_shared<UiComponent>();
    joined = a;
    disposed = b;
    waiting = c;
    stage.KeepLoose(a);
    stage.KeepLoose(a);  // once is enough
    stage.KeepLoose(b);
    stage.KeepLoose(c);
    stage.root().AddChild(a);
    b->Dispose();
  }
  // Keeping a twice added one entry. Joining the root or being disposed does not shrink the count
  // until PruneLoose runs.
  EXPECT_EQ(stage.loose_count(), 3u);
  stage.PruneLoose();
  EXPECT_EQ(stage.loose_count(), 1u);
  EXPECT_FALSE(joined.expired());  // the root owns it now
  EXPECT_TRUE(disposed.expired());
  EXPECT_FALSE(waiting.expired());

  // Objects in a container, disposed ones and the root are never kept.
  auto inside = std::make_shared<UiObject>();
  stage.root().AddChild(inside);
  stage.KeepLoose(inside);
  stage.KeepLoose(stage.root().shared_from_this());
  EXPECT_EQ(stage.loose_count(), 1u);
}

TEST(StageTest, KeepingManyObjectsPrunesAsItGoes) {
  Stage stage;
  for (int i = 0; i < 1000; ++i) {
    auto object = std::make_shared<UiObject>();
    stage.KeepLoose(object);
    object->Dispose();
  }
  // PruneLoose is not called here, so without pruning inside KeepLoose all 1000 disposed objects
  // would be counted. The bound leaves room for some that wait for the next pass.
  EXPECT_LT(stage.loose_count(), 200u);
}

}  // namespace
}  // namespace hearth::uikit
