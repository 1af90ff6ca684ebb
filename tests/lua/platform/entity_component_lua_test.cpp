// The entity manager from scripts: groups, entities and their logic as scripts see them, the
// three events with the user data a script gave, hides by id and by entity, attachment by path.
// Shows are started from C++ (the script forms of ShowEntity belong to the host).
#include <chrono>
#include <string>
#include <thread>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity_component.h"
#include "framework/resource/resource_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Sets up the bus, a resource component reading from the test folder and the entity manager, and
// records entity events as short strings in the Lua table seen.
class LuaPlatformEntityComponentTest : public PlatformTest {
 protected:
  LuaPlatformEntityComponentTest() {
    engine::SceneObject& framework = engine().CreateObject("Framework");
    framework.AddComponent<framework::EventComponent>();
    auto& resources = framework.AddComponent<framework::ResourceComponent>();
    resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources.m_EditorAssetRoot = (folder_.path() / "tree").string();
    resources_ = &resources;
    entities_ = &framework.AddComponent<framework::EntityComponent>();
    // Layer 3 is what the logic later reports as OriginalLayer, and the nested Hand and Grip
    // objects give the attachment path 'Hand/Grip' something to find.
    engine::WriteFileAtomic(folder_.path() / "tree" / "Assets/Entities/Knight.template",
                            R"({"name": "Knight", "layer": 3,
                                "children": [{"name": "Hand", "children": [{"name": "Grip"}]}]})");
    SetGlobal("Entity", entities_);
    SetGlobal("Event", framework.GetComponent<framework::EventComponent>());
    // Duration varies between runs, so only its sign is noted. The hide handler compares user data
    // with the global data by identity, because a table's text would contain an address; data is
    // nil until a test sets it, and the text form is used then.
    Exec(R"(
      knight = 'Assets/Entities/Knight.template'
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function seenText() return table.concat(seen, ' ') end
      Event:Subscribe(ShowEntitySuccessEventArgs.EventId, function(sender, e)
        note('shown' .. e.Entity.Id .. '=' .. tostring(e.UserData) .. ',' ..
             tostring(e.Duration >= 0) .. ',' .. tostring(rawequal(sender, Entity)))
      end)
      Event:Subscribe(ShowEntityFailureEventArgs.EventId, function(sender, e)
        note('failed' .. e.EntityId .. '=' .. e.EntityGroupName .. ',' .. tostring(e.UserData))
      end)
      Event:Subscribe(HideEntityCompleteEventArgs.EventId, function(sender, e)
        local ud = (data ~= nil and rawequal(e.UserData, data)) and 'data' or tostring(e.UserData)
        note('hidden' .. e.EntityId .. '=' .. e.EntityGroup.Name .. ',' .. ud)
      end)
    )");
  }
  // Pooled event arguments would otherwise pass from one test to the next.
  ~LuaPlatformEntityComponentTest() override { framework::ReferencePool::ClearAll(); }

  void Show(int id, const std::string& group = "Actors") {
    // The string 'cpp' is the user data, which the script handlers are expected to receive
    // unchanged.
    entities_->ShowEntity<framework::EntityLogic>(id, "Assets/Entities/Knight.template", group,
                                                  std::string("cpp"));
  }
  // Frames until no show is loading, then one for the bus; bounded in wall-clock time.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both checks are needed: the resource component may have nothing pending while the manager
    // still lists a show as loading.
    while (resources_->pending_load_count() > 0 || !entities_->GetAllLoadingEntityIds().empty()) {
      // A fatal assertion leaves only this function, so the calling test goes on after a timeout,
      // already marked as failed.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the shows never finished";
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunFrames(1);
  }

  framework::ResourceComponent* resources_ = nullptr;
  framework::EntityComponent* entities_ = nullptr;
};

TEST_F(LuaPlatformEntityComponentTest, GroupsEntitiesAndLogicsAsScriptsSeeThem) {
  // The numbers are release interval, capacity, expiry time and priority. The second call returns
  // false and must leave the first values as they were.
  Exec(
      "ok = Entity:AddEntityGroup('Actors', 5, 4, 30, 2) again = Entity:AddEntityGroup('Actors', "
      "1, 1, 1, 1)");
  Show(1);
  Show(2);
  // No group of this name was added, so this show must end in a failure event.
  Show(3, "Nowhere");
  Settle();
  // Results are run together as text: '5.0', '4', '30.0', '2' and an entity count of 2 give
  // 'Actors5.0430.022'. The setter case changes the capacity to 9, so it has to follow the case
  // that reads 4. Shown entities sit under the group's helper object, hence the parent name. The
  // failure is noted first although show 3 was requested last.
  static constexpr Case kCases[] = {
      {"add", "return tostring(ok) .. tostring(again)", "truefalse"},
      {"group fields",
       "local g = Entity:GetEntityGroup('Actors') return g.Name .. g.InstanceAutoReleaseInterval "
       ".. g.InstanceCapacity .. g.InstanceExpireTime .. g.InstancePriority .. g.EntityCount",
       "Actors5.0430.022"},
      {"group setter",
       "local g = Entity:GetEntityGroup('Actors') g.InstanceCapacity = 9 "
       "return Entity:GetEntityGroup('Actors').InstanceCapacity",
       "9"},
      {"group queries",
       "local g = Entity:GetEntityGroup('Actors') return tostring(g:HasEntity(2)) .. "
       "tostring(g:HasEntity(3)) .. #g:GetAllEntities() .. g.Helper.name",
       "truefalse2Entity Group - Actors"},
      {"groups",
       "return Entity.EntityGroupCount .. #Entity:GetAllEntityGroups() .. "
       "tostring(Entity:HasEntityGroup('Nowhere')) .. tostring(Entity:GetEntityGroup('x'))",
       "11falsenil"},
      {"manager queries",
       "return Entity.EntityCount .. tostring(Entity:HasEntity(1)) .. "
       "tostring(Entity:IsLoadingEntity(1)) .. #Entity:GetAllLoadedEntities() .. "
       "#Entity:GetAllLoadingEntityIds() .. tostring(Entity:GetEntity(9))",
       "2truefalse20nil"},
      {"entity",
       "local e = Entity:GetEntity(2) return e.Id .. e.EntityAssetName .. e.EntityGroup.Name .. "
       "e.sceneObject.name .. e.transform.parent.sceneObject.name",
       "2Assets/Entities/Knight.templateActorsKnightEntity Group - Actors"},
      {"logic",
       "local l = Entity:GetEntity(1).Logic return l.Name .. tostring(l.Available) .. "
       "tostring(l.Visible) .. l.OriginalLayer .. tostring(rawequal(l.Entity, Entity:GetEntity(1)))"
       " .. l.CachedTransform.sceneObject.name",
       "Knighttruetrue3trueKnight"},
      {"events", "return seenText()",
       "failed3=Nowhere,cpp shown1=cpp,true,true shown2=cpp,true,true"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformEntityComponentTest, HidesAndAttachmentCarryTheScriptsUserData) {
  // A capacity of 8 and times of 60 leave room for all four instances, so hidden ones are still
  // pooled when they are counted below.
  Exec("Entity:AddEntityGroup('Actors', 60, 8, 60, 0)");
  Show(1);
  Show(2);
  Show(3);
  Show(4);
  Settle();
  // Entity 2 hangs on entity 1 when 1 is hidden, so it must go too. Entity 3 is attached and
  // detached again first, which is why it survives. seen is emptied at the start to drop the notes
  // from the four shows.
  Exec(R"(
    seen = {}
    data = {tag = 'mine'}
    Entity:AttachEntity(2, 1, 'Hand/Grip', data)
    at = Entity:GetEntity(2).transform.parent.sceneObject.name
    parent = Entity:GetParentEntity(2).Id
    children = #Entity:GetChildEntities(1)
    Entity:AttachEntity(3, 1)
    Entity:DetachEntity(3)
    Entity:HideEntity(1, 'by id')
    Entity:HideEntity(Entity:GetEntity(4), data)
  )");
  RunFrames(1);
  EXPECT_EQ(Eval("return at .. parent .. children"), "Grip11");
  // The child is reported before its parent and carries the user data given for the parent.
  EXPECT_EQ(Eval("return seenText()"),
            "hidden2=Actors,by id hidden1=Actors,by id hidden4=Actors,data");
  // Entity 3 is the one left, and the instances of 1, 2 and 4 are in the pool: '1' and '3' joined.
  EXPECT_EQ(
      Eval("return Entity.EntityCount .. Entity:GetEntityGroup('Actors').PooledInstanceCount"),
      "13");
  // A loading entity hidden from a script never shows.
  Show(5);
  // The hide comes before any frame runs, while the show is still loading. seen is emptied
  // afterwards, so anything noted later would come from the show itself.
  Exec("Entity:HideEntity(5) seen = {}");
  Settle();
  EXPECT_EQ(Eval("return tostring(Entity:HasEntity(5)) .. #seen"), "false0");
}

}  // namespace
}  // namespace hearth::lua::platform::testing
