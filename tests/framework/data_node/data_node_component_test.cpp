// The data-node store on a real engine: paths and their separators, nodes made on the way, the
// typed values and script-style values, removal and the handles that outlive it, and the change
// event on the bus.
#include "framework/data_node/data_node_component.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_node/data_node_events.h"
#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using testing::TestWorld;

// The value as text, "none" for none: "b:true", "i:3", "f:1.5", "s:text", "any".
std::string DataNodeText(const DataNodeValue& value) {
  // get_if gives null unless exactly this type is held, so no value is converted on the way.
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "b:true" : "b:false";
  if (const auto* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  // to_string writes six decimals: 1.5 becomes "1.500000" and is cut to "1.5". A value such as
  // 12.5 would come out as "12.", so this suits short values only.
  if (const auto* f = std::get_if<float>(&value)) return "f:" + std::to_string(*f).substr(0, 3);
  if (const auto* s = std::get_if<std::string>(&value)) return "s:" + *s;
  if (std::holds_alternative<std::any>(value)) return "any";
  return "none";
}

// Gives each test a fresh world with one data-node component and no event bus. A test that wants
// events adds the bus itself and then calls Listen.
class DataNodeComponentTest : public ::testing::Test {
 protected:
  // The pool is static and outlives a test, so it is emptied before and after each one to keep
  // pooled objects from carrying over.
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  // Notes "Path:old>new" for every change event.
  void Listen(EventComponent& events) {
    // The handler turns both values into text at once, so seen_ keeps nothing that belongs to the
    // event object. It reads store_ when the event is delivered, not when it subscribes.
    events.Subscribe(
        DataNodeChangedEventArgs::EventId(),
        EventHandler([this](engine::Object* sender, GameEventArgs& args) {
          // A cast to a reference throws std::bad_cast if another class arrives under this id.
          auto& e = dynamic_cast<DataNodeChangedEventArgs&>(args);
          EXPECT_EQ(sender, store_);
          seen_.push_back(e.Path + ":" + AnyText(e.OldData) + ">" + AnyText(e.NewData));
        }));
  }
  // An empty value becomes "-", so "Hp:full>-" reads as a value being cleared. Types other than
  // int and std::string become "?".
  static std::string AnyText(const std::any& value) {
    if (!value.has_value()) return "-";
    if (const auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    return "?";
  }

  // Must stay before store_, whose initialiser adds the component to this world.
  TestWorld world_;
  DataNodeComponent* store_ = &world_.Add<DataNodeComponent>();
  std::vector<std::string> seen_;
};

TEST_F(DataNodeComponentTest, PathsWithEitherSeparatorReachTheSameNodes) {
  DataNodeComponent& store = *store_;
  store.SetData("Player.Level", 3);
  store.SetData("Player/Name", std::string("Ada"));
  store.SetData("a/b.c", true);

  DataNode* player = store.GetNode("Player");
  ASSERT_NE(player, nullptr);
  // Setting Level and Name made Player on the way, with two children and no value of its own.
  EXPECT_EQ(player->ChildCount(), 2);
  EXPECT_FALSE(player->HasData());
  EXPECT_EQ(DataNodeText(store.GetData("Player/Level")), "i:3");
  EXPECT_EQ(DataNodeText(store.GetData("Player.Name")), "s:Ada");
  EXPECT_EQ(DataNodeText(store.GetData("a.b/c")), "b:true");
  // FullName joins the names with dots, whichever separators the path was written with.
  EXPECT_EQ(store.GetNode("a.b.c")->FullName(), "a.b.c");
  EXPECT_EQ(store.GetNode("a.b.c")->Parent(), store.GetNode("a/b"));

  // Relative to a node; the empty path is that node (the root by default).
  EXPECT_EQ(DataNodeText(store.GetData("Level", player)), "i:3");
  EXPECT_EQ(store.GetNode("", player), player);
  EXPECT_EQ(store.GetNode(""), &store.Root());
  EXPECT_EQ(store.Root().FullName(), "");
  EXPECT_EQ(store.Root().Parent(), nullptr);

  // Missing nodes read as none and are not made by reading.
  EXPECT_EQ(store.GetNode("Player.Level.Deeper"), nullptr);
  EXPECT_EQ(DataNodeText(store.GetData("Nobody.Here")), "none");
  // The two are Player and a; looking up Nobody.Here added no third.
  EXPECT_EQ(store.Root().ChildCount(), 2);

  // GetOrAddNode makes the nodes on the way and returns the same node afterwards.
  DataNode& deep = store.GetOrAddNode("x/y/z");
  // Compares addresses, so an equal copy of the node would not pass.
  EXPECT_EQ(&store.GetOrAddNode("x.y.z"), &deep);
  EXPECT_EQ(deep.FullName(), "x.y.z");
  EXPECT_FALSE(deep.HasData());
}

TEST_F(DataNodeComponentTest, ValuesKeepTheirTypeAndCanBeCleared) {
  DataNode& node = store_->GetOrAddNode("v");
  struct Row {
    DataNodeValue value;
    const char* text;
  };
  const Row rows[] = {
      {true, "b:true"},         {false, "b:false"},      {-7, "i:-7"},
      {1.5f, "f:1.5"},          {std::string(""), "s:"}, {std::any(std::vector<int>{1, 2}), "any"},
      {DataNodeValue{}, "none"}};
  // One node takes all the rows in turn, so each set also replaces a value of the row before. The
  // last row sets the empty DataNodeValue and clears it.
  for (const Row& row : rows) {
    node.SetData(row.value);
    EXPECT_EQ(DataNodeText(node.GetData()), row.text);
    // False and the empty string are values like others; HasData turns false only for the empty
    // DataNodeValue.
    EXPECT_EQ(node.HasData(), std::string(row.text) != "none") << row.text;
  }
  node.SetData(std::any(std::vector<int>{4, 5}));
  EXPECT_EQ(std::any_cast<std::vector<int>>(std::get<std::any>(node.GetData())).at(1), 5);
}

TEST_F(DataNodeComponentTest, BadNamesAndPathsAreRefusedAndAddNothing) {
  DataNode& root = store_->Root();
  // A name is one step of a path, so a separator anywhere in it is refused, and so is the empty
  // name.
  for (const char* name : {"a.b", "a/b", "", "."}) {
    EXPECT_THROW(root.GetOrAddChild(name), DataNodeError) << name;
  }
  // Each of these has an empty step: in the middle of "a..b", at the end of "a/", at the start of
  // ".a".
  for (const char* path : {"a..b", "a/", ".a", "a//b", "/"}) {
    EXPECT_THROW(store_->SetData(path, 1), DataNodeError) << path;
    EXPECT_THROW(store_->GetNode(path), DataNodeError) << path;
  }
  // A path has to be checked before its nodes are made: building "a/" step by step would leave a
  // node "a" behind here.
  EXPECT_EQ(root.ChildCount(), 0);
  try {
    root.GetOrAddChild("Hp.Max");
    FAIL();
  } catch (const DataNodeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the data node name 'Hp.Max' contains a separator ('.' or '/')");
  }
  // The empty path names the root, which cannot be removed.
  EXPECT_THROW(store_->RemoveNode(""), DataNodeError);
}

TEST_F(DataNodeComponentTest, ChildrenByIndexAndNameInTheOrderAdded) {
  DataNode& bag = store_->GetOrAddNode("Bag");
  for (const char* name : {"Sword", "Shield", "Potion"}) bag.GetOrAddChild(name);
  std::vector<std::string> names;
  for (DataNode* child : bag.GetAllChild()) names.push_back(child->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Sword", "Shield", "Potion"}));
  EXPECT_EQ(bag.GetChild(1)->Name(), "Shield");
  EXPECT_EQ(bag.GetChild("Potion"), bag.GetChild(2));
  // An index past either end gives null, as an unknown name does, and does not throw.
  EXPECT_EQ(bag.GetChild(3), nullptr);
  EXPECT_EQ(bag.GetChild(-1), nullptr);
  EXPECT_EQ(bag.GetChild("Bow"), nullptr);

  // Later children move down: with Sword gone, Shield is at 0 and Potion at 1. That is why index 5
  // and the name Sword both find nothing afterwards.
  EXPECT_TRUE(bag.RemoveChild(0));
  EXPECT_FALSE(bag.RemoveChild(5));
  EXPECT_FALSE(bag.RemoveChild("Sword"));
  EXPECT_TRUE(bag.RemoveChild("Potion"));
  EXPECT_EQ(bag.ChildCount(), 1);
  EXPECT_EQ(bag.GetChild(0)->Name(), "Shield");
}

TEST_F(DataNodeComponentTest, RemovedNodesRaiseThroughTheHandlesThatOutliveThem) {
  store_->SetData("Player.Stats.Hp", 10);
  // The shared handles are taken before the removal and keep both node objects alive, so they can
  // still be called once the store has dropped them.
  std::shared_ptr<DataNode> stats = store_->GetNode("Player.Stats")->Shared();
  std::shared_ptr<DataNode> hp = store_->GetNode("Player.Stats.Hp")->Shared();

  EXPECT_TRUE(store_->RemoveNode("Player/Stats"));
  // Removing a node that is no longer there returns false, while the empty path throws.
  EXPECT_FALSE(store_->RemoveNode("Player/Stats"));
  EXPECT_EQ(store_->GetNode("Player.Stats.Hp"), nullptr);
  // The whole subtree is gone; its name stays readable for messages.
  for (const auto& node : {stats, hp}) {
    EXPECT_TRUE(node->IsRemoved());
    EXPECT_THROW(node->GetData(), DataNodeRemovedError);
    EXPECT_THROW(node->SetData(1), DataNodeRemovedError);
    EXPECT_THROW(node->GetOrAddChild("x"), DataNodeRemovedError);
    EXPECT_THROW(node->FullName(), DataNodeRemovedError);
    // An empty path would just name the starting node, yet a removed start is still refused.
    EXPECT_THROW(store_->GetData("", node.get()), DataNodeRemovedError);
  }
  EXPECT_EQ(hp->Name(), "Hp");

  // Clear removes every node but the root and drops the root's value.
  std::shared_ptr<DataNode> player = store_->GetNode("Player")->Shared();
  store_->Root().SetData(1);
  store_->Clear();
  EXPECT_TRUE(player->IsRemoved());
  // The root object itself survives Clear.
  EXPECT_FALSE(store_->Root().IsRemoved());
  EXPECT_FALSE(store_->Root().HasData());
  EXPECT_EQ(store_->Root().ChildCount(), 0);
  store_->SetData("Player.Level", 1);  // the store is usable again
  EXPECT_EQ(DataNodeText(store_->GetData("Player.Level")), "i:1");

  // The component going marks its tree removed; handles stay safe.
  std::shared_ptr<DataNode> level = store_->GetNode("Player.Level")->Shared();
  std::shared_ptr<DataNode> root = store_->Root().Shared();
  // The checks follow without a frame in between, so the destruction must take effect within this
  // call.
  world_.engine().Destroy(*store_, true);
  store_ = nullptr;
  EXPECT_TRUE(level->IsRemoved());
  EXPECT_TRUE(root->IsRemoved());
  EXPECT_THROW(level->SetData(2), DataNodeRemovedError);
}

TEST_F(DataNodeComponentTest, SetsFireAQueuedChangeEventWithBothValues) {
  // No bus yet: setting works and fires nothing.
  store_->SetData("Hp", 5);
  EventComponent& events = world_.Add<EventComponent>();
  Listen(events);

  store_->SetData("Hp", 7);
  store_->GetNode("Hp")->SetData(std::string("full"));
  store_->SetData("Player/Name", std::string("Ada"));
  store_->GetNode("Hp")->SetData(DataNodeValue{});
  EXPECT_TRUE(seen_.empty());  // queued, not sent at once
  world_.RunFrames(1);
  // Each event carries the values of its own set, although all four are delivered in one frame: Hp
  // goes 5, 7, full, none. The first set, made before the bus existed, shows only as the old value
  // 5. Player was made on the way to Player.Name and has no event of its own.
  EXPECT_EQ(seen_,
            (std::vector<std::string>{"Hp:5>7", "Hp:7>full", "Player.Name:->Ada", "Hp:full>-"}));

  // Structure changes are not value changes.
  seen_.clear();
  store_->GetOrAddNode("a.b");
  // This drops the node holding "Ada" as well, still without an event.
  store_->RemoveNode("Player");
  world_.RunFrames(1);
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace hearth::framework
