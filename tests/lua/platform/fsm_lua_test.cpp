// The state-machine manager from scripts: machines of Lua-table states called as methods with the
// fsm, the owner and data kept as the script's own values, changes by type name and by table,
// the refusals as Lua errors naming the machine, a raising state logged while the frame goes on,
// and destruction's order of callbacks.
#include <string>

#include "framework/fsm/fsm_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Each test gets a fresh fixture, so a fresh engine, Lua state and machine 'hero' that is created
// but not yet started. The script callbacks append to the global `seen`, and seenText joins the
// notes and empties the list, so a check sees only what happened since the previous seenText call.
class LuaPlatformFsmTest : public PlatformTest {
 protected:
  LuaPlatformFsmTest() {
    fsms_ = &engine().CreateObject("Framework").AddComponent<framework::FsmComponent>();
    SetGlobal("Fsm", fsms_);
    // The script's order matters at its end: both state tables must exist before CreateFsm takes
    // them. Idle's OnUpdate may name Walk earlier because a Lua global is looked up when the
    // function runs. Walk has no OnInit, so creating the machine leaves just 'init:Idle:hero' in
    // `seen`.
    Exec(R"(
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function seenText() local t = table.concat(seen, ' ') seen = {} return t end
      Idle = {Name = 'Idle'}
      function Idle:OnInit(fsm) note('init:' .. self.Name .. ':' .. fsm.Name) end
      function Idle:OnEnter(fsm) note('enter:Idle') end
      function Idle:OnUpdate(fsm, elapse, realElapse)
        note('update:Idle:' .. tostring(elapse > 0 and realElapse > 0))
        if fsm:GetData('go') then fsm:ChangeState(Walk) end
      end
      function Idle:OnLeave(fsm, isShutdown) note('leave:Idle:' .. tostring(isShutdown)) end
      function Idle:OnDestroy(fsm) note('destroy:Idle') end
      Walk = {
        Name = 'Walk',
        OnEnter = function(self, fsm) note('enter:Walk') end,
        OnUpdate = function(self, fsm) note('update:Walk') error('walk broke') end,
        OnLeave = function(self, fsm, isShutdown) note('leave:Walk:' .. tostring(isShutdown)) end,
        OnDestroy = function(self, fsm) note('destroy:Walk') end,
      }
      owner = {}
      hero = Fsm:CreateFsm('hero', owner, Idle, Walk)
    )");
  }

  // Not owned here: the component belongs to the object created in the constructor.
  framework::FsmComponent* fsms_ = nullptr;
};

TEST_F(LuaPlatformFsmTest, MachinesOfScriptStatesRunTheirCallbacksAsScriptsSeeThem) {
  // The first case drains the note left by creation, so the later seenText checks start from an
  // empty list. The last case needs the machine unstarted, which is why Start comes after the
  // table.
  static constexpr Case kMade[] = {
      {"init", "return seenText()", "init:Idle:hero"},
      {"name", "return hero.Name", "hero"},
      {"owner", "return rawequal(hero.Owner, owner)", "true"},
      {"count", "return Fsm.Count", "1"},
      {"has", "return tostring(Fsm:HasFsm('hero')) .. tostring(Fsm:HasFsm('x'))", "truefalse"},
      {"get", "return Fsm:GetFsm('hero').Name", "hero"},
      {"get none", "return Fsm:GetFsm('x')", "nil"},
      {"all", "return #Fsm:GetAllFsms()", "1"},
      {"states", "local s = hero:GetAllStates() return s[1].StateType .. s[2].StateType",
       "IdleWalk"},
      {"state table", "return rawequal(hero:GetState('Walk').Table, Walk)", "true"},
      {"has state", "return tostring(hero:HasState('Walk')) .. tostring(hero:HasState('Run'))",
       "truefalse"},
      {"not running", "return tostring(hero.IsRunning) .. tostring(hero.CurrentState)", "falsenil"},
  };
  ExpectCases(kMade);

  // OnEnter runs inside Start, so its note is there before a frame has run.
  Exec("hero:Start('Idle')");
  EXPECT_EQ(Eval("return hero.CurrentState.StateType .. ':' .. seenText()"), "Idle:enter:Idle");
  RunFrames(1);
  EXPECT_EQ(Eval("return seenText()"), "update:Idle:true");
  EXPECT_EQ(Eval("return tostring(hero.CurrentStateTime > 0)"), "true");

  // Changed by table from inside OnUpdate; Walk's own update raises every frame.
  Exec("hero:SetData('go', true)");
  // Frame one updates Idle, which sees 'go' and changes state, so the leave and enter notes fall
  // in that same frame. Frames two and three each update Walk. The second update:Walk proves that
  // the error raised in the first did not stop the machine.
  RunFrames(3);
  EXPECT_EQ(Eval("return seenText()"),
            "update:Idle:true leave:Idle:false enter:Walk update:Walk update:Walk");
  EXPECT_EQ(Eval("return hero.CurrentState.StateType"), "Walk");
  // At least one line is asked for, although Walk raised twice, so the test does not fix how often
  // a repeated error is logged.
  EXPECT_GE(Logged(engine::LogType::Exception, "Fsm 'hero' state 'Walk' OnUpdate"), 1);
  EXPECT_TRUE(log_.Contains("walk broke"));

  // A change from outside an update also takes effect at once. No frame may run before the check:
  // 'go' is still set, so Idle's next update would move back to Walk.
  Exec("hero:ChangeState('Idle')");
  EXPECT_EQ(Eval("return seenText()"), "leave:Walk:false enter:Idle");
}

TEST_F(LuaPlatformFsmTest, DataKeepsTheScriptsValues) {
  // The machine is not started here, so data works before Start. The number case expects '3' and
  // not '3.0', so an integer must come back as an integer. RemoveData tells whether there was
  // something to remove, hence true and then false.
  static constexpr Case kData[] = {
      {"table", "local t = {} hero:SetData('t', t) return rawequal(hero:GetData('t'), t)", "true"},
      {"number", "hero:SetData('n', 3) return hero:GetData('n')", "3"},
      {"missing", "return hero:GetData('none')", "nil"},
      {"has", "hero:SetData('h', 'x') return hero:HasData('h')", "true"},
      {"remove",
       "hero:SetData('r', 1) return tostring(hero:RemoveData('r')) .. "
       "tostring(hero:RemoveData('r')) .. tostring(hero:HasData('r'))",
       "truefalsefalse"},
  };
  ExpectCases(kData);
}

TEST_F(LuaPlatformFsmTest, MovesAgainstTheRulesAreLuaErrorsNamingTheMachine) {
  // Start takes the state's table here and its name in other tests. The machine has to be running
  // for the 'started' case and for both ChangeState cases.
  Exec("hero:Start(Idle)");
  // The stranger carries the name 'Walk' yet is refused, so a state given as a table is matched by
  // the table itself and not by its Name.
  static constexpr Case kErrors[] = {
      {"taken", "Fsm:CreateFsm('hero', nil, {Name = 'X'})", "Fsm 'hero' already exists"},
      {"twins", "Fsm:CreateFsm('twin', nil, {Name = 'A'}, {Name = 'A'})",
       "Fsm 'twin' has two states of type 'A'"},
      {"started", "hero:Start('Walk')", "Fsm 'hero' is already started"},
      {"missing", "hero:ChangeState('Run')",
       "Fsm 'hero' cannot change to a state it lacks ('Run')"},
      {"stranger", "hero:ChangeState({Name = 'Walk'})",
       "Fsm 'hero' has no state made from that table"},
  };
  ExpectErrors(kErrors);
  // The refused calls must leave nothing behind: 'twin' was not added to the count, and hero is
  // still in Idle.
  EXPECT_EQ(Eval("return Fsm.Count .. hero.CurrentState.StateType"), "1Idle");
}

TEST_F(LuaPlatformFsmTest, DestroyingLeavesWithShutdownThenDestroysEveryState) {
  // The closing seenText drops the init and enter notes, so the next check sees destruction alone.
  Exec("hero:Start('Walk') seenText()");
  EXPECT_EQ(Eval("return Fsm:DestroyFsm(hero)"), "true");
  // Just the current state gets OnLeave, with isShutdown true. OnDestroy then runs for both states
  // in the order they were given to CreateFsm, including Idle, which was not entered.
  EXPECT_EQ(Eval("return seenText()"), "leave:Walk:true destroy:Idle destroy:Walk");
  // The script's own reference outlives the machine and can still be asked for its state.
  EXPECT_EQ(Eval("return tostring(hero.IsDestroyed) .. tostring(hero.IsRunning) .. Fsm.Count"),
            "truefalse0");
  // DestroyFsm accepts the machine or its name. Destroying one that is gone returns false, while
  // changing its state raises an error.
  EXPECT_EQ(Eval("return Fsm:DestroyFsm('hero')"), "false");
  EXPECT_THAT(ErrorOf("hero:ChangeState('Idle')"),
              ::testing::HasSubstr("Fsm 'hero' is destroyed and cannot change state"));
}

}  // namespace
}  // namespace hearth::lua::platform::testing
