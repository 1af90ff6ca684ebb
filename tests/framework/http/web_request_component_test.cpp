// The web-request manager against the dev content server on loopback: events in order with the
// caller's user data, HTTP errors and timeouts as failures, bounded concurrency and removal.
#include "framework/http/web_request_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "framework/http/web_test_world.h"

namespace hearth::framework {
namespace {

using testing::Faults;
using testing::WebTestWorld;

// Sends web requests through a WebTestWorld and checks the events they report and what the server
// received. A test sets up content, faults and limits first, adds requests, then steps the world
// until a success or failure arrives under the returned id. Results are looked up by that id, so
// several requests can be in flight at once and finish in whatever order they like.
class WebRequestComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  WebTestWorld web;
  // Declared after web because its initializer uses web's world.
  WebRequestComponent& requests = web.world().Add<WebRequestComponent>();
};

TEST_F(WebRequestComponentTest, ASuccessCarriesTheBodyAndTheUserDataAfterTheStart) {
  web.Publish("config/version.json", std::string(R"({"v": 3})"));
  // The explicit std::string matters: a bare literal would be stored in the std::any as const
  // char*, and the any_cast below would throw.
  const int id = requests.AddWebRequest(web.Url("config/version.json"), std::string("mine"));
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.KindsOf(id), (std::vector<std::string>{"start", "success"}));
  const auto* done = web.Finished(id);
  EXPECT_EQ(done->text, R"({"v": 3})");
  EXPECT_EQ(std::any_cast<std::string>(done->user_data), "mine");
  // A finished request must have left both counts, or it would go on taking up a slot.
  EXPECT_EQ(requests.running_count() + requests.waiting_count(), 0);
}

TEST_F(WebRequestComponentTest, APostSendsItsBody) {
  const int id =
      requests.AddWebRequest(web.Url("submit"), engine::ToBytes("name=value&x=1"), std::any());
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "success");
  EXPECT_EQ(web.Finished(id)->text, "name=value&x=1");  // the dev server echoes POST bodies
  ASSERT_EQ(web.server().Requests().size(), 1u);
  EXPECT_EQ(web.server().Requests()[0].method, "POST");
}

// Forms as a real server parses them: text fields URL-encoded, and with a binary part the whole
// form as multipart parts with their names, file names and types.
TEST_F(WebRequestComponentTest, AFormPostsItsFieldsAndPartsAsTheServerReadsThem) {
  WebForm text;
  text.AddField("name", "Lin Wei");
  text.AddField("note", "a&b=c/ü");
  const int plain = requests.AddWebRequest(web.Url("submit"), text, std::any());
  ASSERT_TRUE(web.RunUntilFinished(plain));
  // The space becomes %20, and ü becomes its two UTF-8 bytes, C3 BC. Left unescaped, the & and =
  // inside the note would read as a further field.
  EXPECT_EQ(web.Finished(plain)->text, "name=Lin%20Wei&note=a%26b%3Dc%2F%C3%BC");
  EXPECT_EQ(web.server().Requests().back().content_type, "application/x-www-form-urlencoded");

  WebForm upload;
  upload.AddField("player", "7");
  // The length 12 is given because the data has a zero byte after its first four; without it the
  // string would end there.
  upload.AddBinaryData("shot", engine::ToBytes(std::string("\x89PNG\0\r\nbytes", 12)), "shot.png",
                       "image/png");
  upload.AddBinaryData("raw", engine::ToBytes("zz"));
  const int multipart = requests.AddWebRequest(web.Url("submit"), upload, std::any());
  ASSERT_TRUE(web.RunUntilFinished(multipart));
  EXPECT_EQ(web.Finished(multipart)->kind, "success");
  const auto seen = web.server().Requests().back();  // Requests() returns a copy
  // A multipart type carries the boundary that separates the parts, so the header sent has to
  // match the one the form reports.
  EXPECT_EQ(seen.content_type, upload.contentType());
  ASSERT_EQ(seen.parts.size(), 3u);
  // Keyed by name so the checks don't depend on part order. The count is asserted beforehand
  // because operator[] would quietly create an empty part for a missing name.
  std::map<std::string, tools::DevContentServer::RequestRecord::Part> parts;
  for (const auto& part : seen.parts) parts[part.name] = part;
  EXPECT_EQ(parts["player"].contents, "7");
  EXPECT_EQ(parts["shot"].contents, std::string("\x89PNG\0\r\nbytes", 12));
  EXPECT_EQ(parts["shot"].file_name, "shot.png");
  EXPECT_EQ(parts["shot"].content_type, "image/png");
  // No type was given for this part, so it gets the generic binary one.
  EXPECT_EQ(parts["raw"].content_type, "application/octet-stream");

  // A line break in a name would let the sender write a header of its own.
  EXPECT_THROW(upload.AddField("x\r\nX-Injected: 1", "v"), std::invalid_argument);
}

TEST_F(WebRequestComponentTest, SerialIdsAreDistinctAndEachRequestGetsItsOwnBody) {
  web.Publish("a.txt", std::string("alpha"));
  web.Publish("b.txt", std::string("beta"));
  const int a = requests.AddWebRequest(web.Url("a.txt"));
  const int b = requests.AddWebRequest(web.Url("b.txt"));
  EXPECT_NE(a, b);
  // Waits for both, as either may finish first.
  ASSERT_TRUE(web.RunUntil([&] { return web.Finished(a) && web.Finished(b); }));
  EXPECT_EQ(web.Finished(a)->text, "alpha");
  EXPECT_EQ(web.Finished(b)->text, "beta");
}

TEST_F(WebRequestComponentTest, HttpErrorStatusesAreFailuresNamingTheStatus) {
  // One case gets its error from a forced status, the other from a path that was never published.
  web.server().SetOptions(Faults().Status("/broken", 500));
  const struct {
    std::string path;
    std::string status;
  } cases[] = {{"missing.txt", "404"}, {"broken", "500"}};
  for (const auto& c : cases) {
    const int id = requests.AddWebRequest(web.Url(c.path));
    ASSERT_TRUE(web.RunUntilFinished(id));
    const auto* done = web.Finished(id);
    EXPECT_EQ(done->kind, "failure") << c.path;
    EXPECT_NE(done->text.find(c.status), std::string::npos) << done->text;
    // An HTTP error still follows a start event, and failure takes the place of success as the
    // single final event.
    EXPECT_EQ(web.KindsOf(id), (std::vector<std::string>{"start", "failure"}));
  }
}

TEST_F(WebRequestComponentTest, ARequestPastTheTimeoutFails) {
  web.Publish("slow.txt", std::string("late"));
  web.server().SetOptions(Faults().Delay(std::chrono::milliseconds(3000)));
  // Set before the request is added, at a tenth of the server's 3000 ms delay. The text is checked
  // as well, since other errors also end in a failure.
  requests.SetTimeout(0.3f);
  const int id = requests.AddWebRequest(web.Url("slow.txt"));
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
  EXPECT_NE(web.Finished(id)->text.find("timed out"), std::string::npos) << web.Finished(id)->text;
}

TEST_F(WebRequestComponentTest, ANetworkErrorIsAFailureWithTheTransportText) {
  // Nothing answers at the address any more, so the error comes from the transport and not from an
  // HTTP status. The test asks for some text without fixing its wording.
  web.server().Stop();
  const int id = requests.AddWebRequest(web.Url("gone.txt"));
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
  EXPECT_FALSE(web.Finished(id)->text.empty());
}

TEST_F(WebRequestComponentTest, NoMoreThanTheConcurrencyLimitRunAtOnce) {
  web.Publish("x.txt", std::string("x"));
  // The delay keeps each request open long enough to overlap with others. With a limit of 2, five
  // requests need at least three rounds.
  web.server().SetOptions(Faults().Delay(std::chrono::milliseconds(150)));
  requests.m_MaxConcurrentRequests = 2;
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(requests.AddWebRequest(web.Url("x.txt")));
  int most = 0;
  ASSERT_TRUE(web.RunUntil([&] {
    most = std::max(most, requests.running_count());
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return web.Finished(id); });
  }));
  // Equality checks both directions: the limit is never seen exceeded, and requests do run side by
  // side.
  EXPECT_EQ(most, 2);
  for (int id : ids) EXPECT_EQ(web.Finished(id)->kind, "success");
}

TEST_F(WebRequestComponentTest, ARemovedRequestReportsNothingMore) {
  web.Publish("x.txt", std::string("x"));
  web.server().SetOptions(Faults().Delay(std::chrono::milliseconds(200)));
  const int removed = requests.AddWebRequest(web.Url("x.txt"));
  const int kept = requests.AddWebRequest(web.Url("x.txt"));
  web.world().RunFrames(1);  // both started
  EXPECT_TRUE(requests.RemoveWebRequest(removed));
  // The id is no longer known after the first removal, so a repeat returns false.
  EXPECT_FALSE(requests.RemoveWebRequest(removed));
  ASSERT_TRUE(web.RunUntilFinished(kept));
  // The kept request had the same delay, so the removed one's answer would be due by now too.
  // These frames would deliver its event if it still had one.
  web.world().RunFrames(3);
  EXPECT_EQ(web.KindsOf(removed), (std::vector<std::string>{"start"}));
}

TEST_F(WebRequestComponentTest, ABodyOverTheLimitFailsInsteadOfGrowingWithoutBound) {
  web.Publish("big.bin", 200 * 1024);
  // The limit is 65536 bytes against a body of 204800, and the failure text has to name the limit.
  requests.m_MaxResponseBytes = 64 * 1024;
  const int id = requests.AddWebRequest(web.Url("big.bin"));
  ASSERT_TRUE(web.RunUntilFinished(id));
  EXPECT_EQ(web.Finished(id)->kind, "failure");
  EXPECT_NE(web.Finished(id)->text.find("65536"), std::string::npos) << web.Finished(id)->text;
}

TEST_F(WebRequestComponentTest, FileUrisAreReadAndOtherSchemesRefused) {
  web.Publish("local.txt", std::string("on disk"));
  const int file = requests.AddWebRequest("file://" + (web.content() / "local.txt").string());
  // A refused scheme still gets an id, and the refusal arrives as an ordinary failure event, so
  // callers handle it like any other error.
  const int ftp = requests.AddWebRequest("ftp://127.0.0.1/x");
  ASSERT_TRUE(web.RunUntil([&] { return web.Finished(file) && web.Finished(ftp); }));
  EXPECT_EQ(web.Finished(file)->kind, "success");
  EXPECT_EQ(web.Finished(file)->text, "on disk");
  EXPECT_EQ(web.Finished(ftp)->kind, "failure");
}

}  // namespace
}  // namespace hearth::framework
