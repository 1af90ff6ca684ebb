// Per-request callbacks: the WebRequestEvent in a request's user data, from C++ and from scripts,
// against the dev content server through the real host.
#include "host/services/web_request_event_register.h"

#include <gtest/gtest.h>

#include "framework/http/web_request_component.h"
#include "services_test.h"

namespace hearth {
namespace {

using testing::ServicesTest;

class WebRequestEventRegisterTest : public ServicesTest {
 protected:
  framework::WebRequestComponent& requests() {
    return *ClientApp::Get<framework::WebRequestComponent>();
  }
};

TEST_F(WebRequestEventRegisterTest, TheCallbacksOfACppEventAreCalledWithTheSerialId) {
  Publish("version.json", std::string("{}"));
  // The event travels as the request's user data and is shared with it. Its lambdas refer to the
  // local list of calls, so the test waits for the last expected call before it ends.
  auto event = std::make_shared<WebRequestEvent>();
  std::vector<std::string> calls;
  event->OnStart = [&](std::int32_t id) { calls.push_back("start " + std::to_string(id)); };
  event->OnSuccess = [&](std::int32_t id, const engine::Bytes& bytes) {
    calls.push_back("success " + std::to_string(id) + " " + engine::ToString(bytes));
  };
  event->OnFailure = [&](std::int32_t id, const std::string&) {
    calls.push_back("failure " + std::to_string(id));
  };
  const int id = requests().AddWebRequest(Url("version.json"), event);
  // Two calls are expected for a good request, and the comparison below also fixes their order:
  // the start comes first, then the success with the body. A failure would be recorded too and
  // show up there.
  ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
  const std::string n = std::to_string(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"start " + n, "success " + n + " {}"}));
}

TEST_F(WebRequestEventRegisterTest, OnlyTheFunctionsSetAreCalled) {
  // The event sets neither OnStart nor OnFailure, and the same one serves both requests. The start
  // of each and the failure of the second must therefore pass without a call or an error.
  Exec(R"(
    calls = {}
    local only_success = WebRequestEvent()
    only_success.OnSuccess = function(id, bytes) calls[#calls + 1] = 'ok:' .. bytes end
    good = ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(', only_success)
    bad = ClientApp.WebRequest:AddWebRequest(')" +
       Url("missing.txt") + R"(', only_success)
  )");
  // The file appears only after its request has been added. That is early enough because the
  // request does not reach the server before frames run.
  Publish("a.txt", std::string("alpha"));
  // Counting calls is not enough, since the failing request makes none and could still be under
  // way. The wait ends only when nothing is running or waiting and the good request has reported.
  ASSERT_TRUE(RunUntil([&] {
    return ClientApp::Component<framework::WebRequestComponent>()->running_count() +
                   ClientApp::Component<framework::WebRequestComponent>()->waiting_count() ==
               0 &&
           Eval<int>("return #calls") >= 1;
  }));
  // One more frame gives any event still queued a chance to be dispatched before the calls are
  // compared.
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return table.concat(calls, ',')"), "ok:alpha");
}

TEST_F(WebRequestEventRegisterTest, AFailureCallsOnFailureWithTheErrorTextAndNeverOnSuccess) {
  Exec(R"(
    calls = {}
    local e = WebRequestEvent()
    e.OnStart = function(id) calls[#calls + 1] = 'start' end
    e.OnSuccess = function(id, bytes) calls[#calls + 1] = 'success' end
    e.OnFailure = function(id, msg) calls[#calls + 1] = 'failure'; failed_id = id; error_text = msg end
    serial = ClientApp.WebRequest:AddWebRequest(')" +
       Url("missing.txt") + R"(', e)
  )");
  // The failure handler sets the error text last, so once it is there the call and the id have
  // been recorded too.
  ASSERT_TRUE(RunUntilLua("error_text ~= nil"));
  EXPECT_EQ(Eval<std::string>("return table.concat(calls, ',')"), "start,failure");
  EXPECT_TRUE(Eval<bool>("return failed_id == serial"));
  EXPECT_NE(Eval<std::string>("return error_text").find("404"), std::string::npos);
}

TEST_F(WebRequestEventRegisterTest, RequestsWithOtherUserDataCauseNoCall) {
  Publish("a.txt", std::string("alpha"));
  // Four requests fetch the same file with no data, a plain table, a string and a real event. The
  // table has an OnSuccess function of its own, which would add 'table' to the list if a field of
  // that name were enough to be called.
  Exec(R"(
    seen = {}
    local e = WebRequestEvent()
    e.OnSuccess = function(id, bytes) seen[#seen + 1] = id end
    ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(')
    ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(', {OnSuccess = function() seen[#seen + 1] = 'table' end})
    ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(', 'text')
    last = ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(', e)
  )");
  ASSERT_TRUE(RunUntilLua("#seen >= 1"));
  // The wait above ends at the first call, so a few more frames let a wrong call from another
  // request turn up before the count is checked.
  for (int i = 0; i < 5; ++i) engine_->RunFrame();
  EXPECT_EQ(Eval<int>("return #seen"), 1);
  EXPECT_TRUE(Eval<bool>("return seen[1] == last"));
}

TEST_F(WebRequestEventRegisterTest, ScriptsSeeTheManagersEventsWithTheirUserData) {
  Publish("a.txt", std::string("alpha"));
  // This handler listens to the manager's own event, without any WebRequestEvent. The plain table
  // must come back as the user data with its field intact.
  Exec(R"(
    ClientApp.Event:Subscribe(WebRequestSuccessEventArgs.EventId, function(sender, args)
      got_body = args:GetWebResponseBytes()
      got_data = args.UserData
      got_uri = args.WebRequestUri
    end)
    ClientApp.WebRequest:AddWebRequest(')" +
       Url("a.txt") + R"(', {tag = 'mine'})
  )");
  ASSERT_TRUE(RunUntilLua("got_body ~= nil"));
  EXPECT_EQ(Eval<std::string>("return got_body"), "alpha");
  EXPECT_EQ(Eval<std::string>("return got_data.tag"), "mine");
  EXPECT_EQ(Eval<std::string>("return got_uri"), Url("a.txt"));
}

}  // namespace
}  // namespace hearth
