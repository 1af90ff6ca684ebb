// The data-node store from scripts: paths, values of every kind (tables kept as the same table),
// nodes as handles that raise once removed, separator errors, and the change event's fields.
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_node/data_node_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Puts an event bus and a data-node store on one object and hands both to scripts as the globals
// Event and DataNode.
class LuaPlatformDataNodeTest : public PlatformTest {
 protected:
  LuaPlatformDataNodeTest() {
    engine::SceneObject& framework = engine().CreateObject("Framework");
    SetGlobal("Event", &framework.AddComponent<framework::EventComponent>());
    SetGlobal("DataNode", &framework.AddComponent<framework::DataNodeComponent>());
  }
  // The pool is reached through a static call and outlives the fixture, so it is emptied here to
  // keep pooled objects from reaching the next test. This body runs before the base class is torn
  // down.
  ~LuaPlatformDataNodeTest() override { framework::ReferencePool::ClearAll(); }
};

TEST_F(LuaPlatformDataNodeTest, ScriptsReadWriteAndWalkTheTree) {
  // Dots and slashes are mixed on purpose: 'Player.Level' and 'Player/Speed' must land under the
  // same Player node. In Lua ^ gives a float and // keeps it one, so Player.Big holds
  // 1099511627776.0, far beyond 32 bits.
  Exec(R"(
    bag = {1, 2}
    DataNode:SetData('Player.Level', 3)
    DataNode:SetData('Player/Speed', 1.5)
    DataNode:SetData('Player.Name', 'Ada')
    DataNode:SetData('Player.Alive', true)
    DataNode:SetData('Player.Bag', bag)
    DataNode:SetData('Player.Big', 2^40 // 1)
  )");
  // The cases share one tree, so order matters: 'add child' expects two root children, Player and
  // Opts, and would count three if 'add node' had already created 'a'. Child indexes start at 0,
  // so GetChild(1) is Speed, and children are listed in the order they were added.
  const Case cases[] = {
      {"int", "return math.type(DataNode:GetData('Player/Level'))", "integer"},
      {"float", "return DataNode:GetData('Player.Speed')", "1.5"},
      {"string", "return DataNode:GetData('Player.Name')", "Ada"},
      {"bool", "return DataNode:GetData('Player.Alive')", "true"},
      {"table kept", "return rawequal(DataNode:GetData('Player.Bag'), bag)", "true"},
      {"big integer kept exact", "return DataNode:GetData('Player.Big') == 2^40 // 1", "true"},
      {"missing", "return DataNode:GetData('Nobody')", "nil"},
      {"relative", "return DataNode:GetData('Level', DataNode:GetNode('Player'))", "3"},
      {"node fields",
       "local n = DataNode:GetNode('Player.Name') "
       "return n.Name .. ',' .. n.FullName .. ',' .. n.Parent.Name .. ',' .. "
       "tostring(n:HasData())",
       "Name,Player.Name,Player,true"},
      {"same handle", "return rawequal(DataNode:GetNode('Player'), DataNode.Root:GetChild(0))",
       "true"},
      {"children",
       "local names = {} for _, c in ipairs(DataNode:GetNode('Player'):GetAllChild()) do "
       "names[#names + 1] = c.Name end return table.concat(names, ' ')",
       "Level Speed Name Alive Bag Big"},
      {"by index and name",
       "local p = DataNode:GetNode('Player') return p:GetChild(1).Name .. p:GetChild('Bag').Name",
       "SpeedBag"},
      {"add child",
       "local c = DataNode.Root:GetOrAddChild('Opts') c:SetData(nil) "
       "return tostring(c:HasData()) .. DataNode.Root.ChildCount",
       "false2"},
      {"add node", "return DataNode:GetOrAddNode('a/b/c').FullName", "a.b.c"},
  };
  ExpectCases(cases);
}

TEST_F(LuaPlatformDataNodeTest, RemovedNodesAndBadNamesRaiseClearErrors) {
  // Removing Stats also removes Hp beneath it, which is why hp.IsRemoved is true although only the
  // parent was named. The second removal finds nothing and returns false instead of raising.
  Exec(R"(
    DataNode:SetData('Player.Stats.Hp', 10)
    stats = DataNode:GetNode('Player.Stats')
    hp = DataNode:GetNode('Player.Stats.Hp')
    removed = DataNode:RemoveNode('Player/Stats')
    again = DataNode:RemoveNode('Player/Stats')
  )");
  EXPECT_EQ(Eval("return tostring(removed) .. tostring(again) .. tostring(hp.IsRemoved)"),
            "truefalsetrue");
  // A removed node still tells its name; the data calls below are what raise.
  EXPECT_EQ(Eval("return hp.Name"), "Hp");
  // The expected texts are fragments of the messages, so some leave out the node's name or the
  // ending.
  const Case errors[] = {
      {"get on removed", "return hp:GetData()", "the data node 'Hp' has been removed"},
      {"set on removed", "stats:SetData(1)", "the data node 'Stats' has been removed"},
      {"path from removed", "return DataNode:GetData('Hp', stats)", "has been removed"},
      {"separator in name", "DataNode.Root:GetOrAddChild('a.b')",
       "the data node name 'a.b' contains a separator"},
      {"empty segment", "DataNode:SetData('a..b', 1)", "the data node path 'a..b' has an empty"},
      {"root", "DataNode:RemoveNode('')", "the root data node cannot be removed"},
  };
  ExpectErrors(errors);
  // Player is still in the tree here, so a count of 0 shows that Clear dropped it while Root
  // stayed usable.
  Exec("DataNode:Clear()");
  EXPECT_EQ(Eval("return DataNode.Root.ChildCount"), "0");
}

TEST_F(LuaPlatformDataNodeTest, ChangesReachScriptSubscribersWithBothValues) {
  // The first write goes through the store and the second through the node itself. Both must
  // report the store as sender, and each event carries its own pair of values: nil to 5, then 5 to
  // 'full'.
  Exec(R"(
    seen = {}
    Event:Subscribe(DataNodeChangedEventArgs.EventId, function(sender, e)
      seen[#seen + 1] = e.Path .. ':' .. tostring(e.OldData) .. '>' .. tostring(e.NewData) ..
                        ',' .. tostring(rawequal(sender, DataNode))
    end)
    DataNode:SetData('Hp', 5)
    DataNode:GetNode('Hp'):SetData('full')
  )");
  // The frame gives the bus an update in which to deliver queued events.
  RunFrames(1);
  EXPECT_EQ(Eval("return table.concat(seen, ' ')"), "Hp:nil>5,true Hp:5>full,true");
}

}  // namespace
}  // namespace hearth::lua::platform::testing
