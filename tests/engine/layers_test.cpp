/*
 * Checks the lookup between layer names and numbers in both directions, which slots Define
 * accepts, and how names combine into a mask.
 */
#include "engine/layers.h"

#include <gtest/gtest.h>

namespace hearth::engine {
namespace {

TEST(LayersTest, BuiltInAndUserLayers) {
  Layers layers;
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("UI"), 5);
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.NameToLayer("Nope"), Layers::kNoLayer);
  EXPECT_EQ(layers.NameToLayer(""), Layers::kNoLayer);  // unnamed slots are not "" layers

  EXPECT_FALSE(layers.Define(5, "Mine"));  // built-in range stays
  // Slots run from 0 to 31, one for each bit of a mask.
  EXPECT_FALSE(layers.Define(32, "Mine"));
  EXPECT_TRUE(layers.Define(8, "Ground"));
  EXPECT_EQ(layers.NameToLayer("Ground"), 8);
  EXPECT_EQ(layers.LayerToName(8), "Ground");
  EXPECT_EQ(layers.LayerToName(-1), "");
  EXPECT_EQ(layers.LayerToName(31), "");
  // The unknown name adds no bit, leaving 1 + 256 = 257.
  EXPECT_EQ(layers.GetMask({"Default", "Ground", "Nope"}), (1 << 0) | (1 << 8));
}

}  // namespace
}  // namespace hearth::engine
