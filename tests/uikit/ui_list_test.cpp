/*
 * Checks how a UiList makes, reuses and disposes its items. New items come from a factory that
 * receives a URL; an item taken out to the pool stays alive and is handed out again for the same
 * URL before the factory is asked. The list remembers which children came that way, because
 * children added by hand are disposed instead of pooled.
 */
#include "uikit/ui_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hearth::uikit {
namespace {

// A list whose factory names each new item after its URL and a running number.
class UiListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_shared<UiList>();
    list->set_default_item("ui://Bag/Cell");
    list->set_item_factory([this](const std::string& url) {
      made.push_back(url);
      auto item = std::make_shared<UiObject>();
      // The URL is recorded first, so numbering starts at 1: the header made third below is named
      // with #3.
      item->set_name(url + "#" + std::to_string(made.size()));
      return item;
    });
  }

  std::shared_ptr<UiList> list;
  std::vector<std::string> made;
};

TEST_F(UiListTest, RemovedItemsAreReusedBeforeNewOnesAreMade) {
  auto first = list->AddItemFromPool();
  list->AddItemFromPool();
  // Inserting at 0 moves the first default item to index 1, where it is removed next.
  auto front = list->AddItemFromPoolAt(0, "ui://Bag/Header");
  EXPECT_EQ(list->GetChildAt(0).get(), front.get());
  EXPECT_EQ(made.size(), 3u);

  ASSERT_TRUE(list->RemoveChildToPoolAt(1));  // the first default item
  EXPECT_EQ(list->pooled_count(), 1u);
  EXPECT_TRUE(first.alive());  // pooled, not disposed
  auto again = list->AddItemFromPoolAt(0);
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(made.size(), 3u);

  list->RemoveChildrenToPool();
  EXPECT_EQ(list->child_count(), 0);
  EXPECT_EQ(list->pooled_count(), 3u);
  EXPECT_EQ(list->AddItemFromPool("ui://Bag/Header").get()->name(), "ui://Bag/Header#3");
  EXPECT_FALSE(list->RemoveChildToPoolAt(7));
}

TEST_F(UiListTest, HandAddedItemsAreDisposedAndDisposingTheListDisposesThePool) {
  auto loose = std::make_shared<UiObject>();
  UiHandle<UiObject> loose_handle = list->AddChild(loose);
  // Leaves the list as the owner, with the handle only watching.
  loose.reset();
  auto pooled = list->AddItemFromPool();
  list->RemoveChildrenToPool();
  EXPECT_FALSE(loose_handle.alive());
  EXPECT_TRUE(pooled.alive());
  list->Dispose();
  EXPECT_FALSE(pooled.alive());
}

TEST(UiListNoFactoryTest, WithoutFactoryOrUrlNothingIsAdded) {
  auto list = std::make_shared<UiList>();
  EXPECT_FALSE(list->AddItemFromPool().alive());
  list->set_item_factory([](const std::string&) { return std::make_shared<UiObject>(); });
  EXPECT_FALSE(list->AddItemFromPool().alive());  // no default item
  EXPECT_TRUE(list->AddItemFromPool("ui://Bag/Cell").alive());
}

}  // namespace
}  // namespace hearth::uikit
