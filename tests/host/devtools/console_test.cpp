// The live console through a real socket on 127.0.0.1 against a running player.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/app/client_app.h"
#include "host/devtools/devtools_fixture.h"
#include "host/luahost/lua_component.h"
#include "lua/lua_api.h"

namespace hearth::devtools {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One console connection, speaking the JSON-line protocol by hand.
class RawConsole {
 public:
  // Connects to loopback with a blocking socket. A failure is only recorded, and each test asserts
  // connected() before it sends anything.
  explicit RawConsole(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConsole() { ::close(fd_); }
  bool connected() const { return connected_; }

  // Sends one line and blocks until one full line comes back. A failed send, an error or a closed
  // connection gives an empty reply.
  std::string Ask(const std::string& line) {
    const std::string out = line + "\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test process.
    if (::send(fd_, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
      return {};
    // TCP keeps no message boundaries, so a reply may arrive in pieces and is collected until its
    // newline is there.
    while (buffer_.find('\n') == std::string::npos) {
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t newline = buffer_.find('\n');
    std::string reply = buffer_.substr(0, newline);
    // Bytes after the newline belong to the next reply and stay in the buffer for the next Ask.
    buffer_.erase(0, newline + 1);
    return reply;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string buffer_;
};

// Makes a JSON string by escaping quotes and backslashes only, so 'say "hi"' becomes "say \"hi\"".
// The text must hold no control characters: JSON does not allow them raw, and a newline would also
// end the request early.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A field the server leaves out keeps its default here, so tests can compare with empty values
// without asking whether it was present.
struct Reply {
  bool ok = false;
  std::string output, result, error;
  std::vector<std::string> completions;
};

// Text that is not a JSON object becomes a failed Reply quoting the line, so the test's message
// shows what arrived. In an object "ok" must be present; the other fields are optional.
Reply Parse(const std::string& line) {
  rapidjson::Document d;
  d.Parse(line.c_str());
  Reply r;
  if (d.HasParseError() || !d.IsObject()) {
    r.error = "not JSON: " + line;
    return r;
  }
  r.ok = d["ok"].GetBool();
  if (d.HasMember("output")) r.output = d["output"].GetString();
  if (d.HasMember("result")) r.result = d["result"].GetString();
  if (d.HasMember("error")) r.error = d["error"].GetString();
  if (d.HasMember("completions")) {
    for (const auto& c : d["completions"].GetArray()) r.completions.emplace_back(c.GetString());
  }
  return r;
}

// Boots a player with the console on a port chosen at the boot and keeps that port, so each test
// opens its own connection.
class ConsoleTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    player::PlayerOptions o = Options();
    o.console_port = 0;
    Boot(o);
    port_ = player_->devtools()->console_port();
    ASSERT_GT(port_, 0);
  }
  // Ask blocks until the game answers, so the request is made inside WhileRunning rather than
  // called directly.
  Reply Eval(RawConsole& console, const std::string& code) {
    return Parse(WhileRunning(
        [&] { return console.Ask(R"({"id":1,"op":"eval","code":)" + Quoted(code) + "}"); }));
  }
  int port_ = 0;
};

TEST_F(ConsoleTest, LinesRunInTheGameAndComeBackAsTheInterpreterShowsThem) {
  RawConsole console(port_);
  ASSERT_TRUE(console.connected());
  struct Case {
    const char* code;
    bool ok;
    const char* result;
    const char* output;
  };
  // The order matters: the third line sets the global x that the fourth reads as 42. The table
  // also fixes the display rules: a bare expression needs no return, several results are joined by
  // tabs, and strings are quoted only inside tables.
  const Case cases[] = {
      {"1 + 1", true, "2", ""},
      {"return 1 + 1, 'two'", true, "2\ttwo", ""},
      {"x = 41; x = x + 1", true, "", ""},
      {"x", true, "42", ""},
      {"game.beta", true, "two", ""},
      {"{1, 2, a = 'b'}", true, R"({1, 2, a = "b"})", ""},
      {"print('hi', 3, nil); print('again')", true, "", "hi\t3\tnil\nagain\n"},
      {"updates > 0", true, "true", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Reply r = Eval(console, c.code);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.output, c.output);
  }
  // Keys in hash order; nesting is shown two levels deep.
  const Reply nested = Eval(console, "{nested = {3, {4}}, [true] = 1}");
  // Matched in parts because the two keys may come in either order.
  EXPECT_THAT(nested.result, HasSubstr("nested = {3, {...}}"));
  EXPECT_THAT(nested.result, HasSubstr("[true] = 1"));
}

TEST_F(ConsoleTest, NoLineStopsTheGame) {
  RawConsole console(port_);
  ASSERT_TRUE(console.connected());
  struct Case {
    const char* code;
    const char* error;
    const char* output;
  };
  // Every line here has to fail, so there is no ok column. In the nested loop pcall catches the
  // error that stops the inner loop and the outer loop starts it again, so stopping it once would
  // not be enough.
  const Case cases[] = {
      // An error with its traceback, and what was printed before it.
      {"print('before'); local function f() error('boom') end f()", "boom", "before\n"},
      {"1 +", "unexpected symbol", ""},
      // Runaway loops, even one that catches errors.
      {"while true do end", "console line stopped", ""},
      {"while true do pcall(function() while true do end end) end", "console line stopped", ""},
      {"setmetatable({}, {__tostring = function() error('bad tostring') end})", "bad tostring", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Reply r = Eval(console, c.code);
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr(c.error));
    EXPECT_EQ(r.output, c.output);
  }
  EXPECT_THAT(Eval(console, "local function f() error('boom') end f()").error,
              HasSubstr("stack traceback"));
  // Huge output and huge results are cut.
  const Reply printed = Eval(console, "for i = 1, 100000 do print(i) end");
  EXPECT_TRUE(printed.ok);
  EXPECT_THAT(printed.output, HasSubstr("output cut at 65536 bytes"));
  EXPECT_LT(printed.output.size(), 70000u);
  const Reply big = Eval(console, "string.rep('x', 1000000)");
  EXPECT_THAT(big.result, HasSubstr("result cut"));
  // The game went on, and print is the game's own again.
  const Reply after = Eval(console, "print == _G.print and updates");
  EXPECT_TRUE(after.ok);
  const int before = std::stoi(after.result);
  RunFrames(3);
  // At least three, not exactly three, since more frames may pass while the request is answered.
  EXPECT_GE(std::stoi(Eval(console, "updates").result), before + 3);
  // The hook is gone between lines.
  lua_State* L = ClientApp::Get<LuaComponent>()->Env()->get();
  EXPECT_EQ(lua_gethook(L), nullptr);
}

TEST_F(ConsoleTest, CompletesGlobalsClassesAndMembers) {
  RawConsole console(port_);
  ASSERT_TRUE(console.connected());
  // A completion is the whole text with its last part filled in, not just the missing letters, as
  // "x = string.fo" shows.
  const auto complete = [&](const std::string& text) {
    return Parse(WhileRunning([&] {
             return console.Ask(R"({"id":"c","op":"complete","text":)" + Quoted(text) + "}");
           }))
        .completions;
  };
  using ::testing::Contains;
  EXPECT_THAT(complete("Client"), Contains("ClientApp"));
  EXPECT_THAT(complete("x = string.fo"), Contains("x = string.format"));
  // ElementsAre demands this one match and no other; the checks with Contains allow further names
  // with the same prefix.
  EXPECT_THAT(complete("game.al"), ::testing::ElementsAre("game.alpha"));
  EXPECT_THAT(complete("ClientApp."), Contains("ClientApp.Quit"));
  EXPECT_THAT(complete("nothing.here"), ::testing::IsEmpty());
}

TEST_F(ConsoleTest, MalformedRequestsAreRefusedAndTheConnectionStays) {
  RawConsole console(port_);
  ASSERT_TRUE(console.connected());
  // Four different faults: no JSON at all, a missing code field, an unknown op, and valid JSON
  // that is not an object.
  const std::string lines[] = {"not json", R"({"op":"eval"})", R"({"op":"dance","code":"1"})",
                               "[1,2]"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const Reply r = Parse(WhileRunning([&] { return console.Ask(line); }));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  // Asked on the same socket as the refused lines, which shows that the connection outlived them.
  EXPECT_EQ(Eval(console, "1").result, "1");
}

TEST_F(ConsoleTest, TheClientRunsLinesFromStandardInput) {
  // The shell's printf turns each \n into a line break, so the tool reads four lines. The 2>&1
  // belongs to the tool, the last command of the pipe, and puts its errors in the same text.
  const std::string command =
      "printf 'return 1+1\\nprint(\"x\")\\n:complete game.be\\nerror(\"no\")\\n' | " +
      std::string(HEARTH_CONSOLE_TOOL) + " --port " + std::to_string(port_) + " 2>&1";
  const auto [text, status] = WhileRunning([&] {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char chunk[4096];
    while (pipe != nullptr && std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
    // pclose waits for the pipeline and gives the status of its last command, which is the tool
    // and not printf.
    const int rc = pipe != nullptr ? ::pclose(pipe) : -1;
    return std::make_pair(out, rc);
  });
  // The first three lines answer in input order: a result, printed output, then a completion.
  EXPECT_THAT(text, StartsWith("2\nx\ngame.beta\n"));
  EXPECT_THAT(text, HasSubstr("no"));
  EXPECT_NE(status, 0);  // a line failed
}

}  // namespace
}  // namespace hearth::devtools

namespace hearth::devtools {
namespace {

// Uses the plain fixture because its test expects the boot to fail and so must start the player
// itself.
class DevToolsBootTest : public DevToolsFixture {};

TEST_F(DevToolsBootTest, APortInUseFailsTheBootNamingIt) {
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0 from the initialisation, so bind picks a free one and getsockname reads it
  // back.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket must be listening before the player boots and stay open until the checks are done,
  // or the port would be free to take.
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t size = sizeof address;
  ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
  const int port = ntohs(address.sin_port);
  player::PlayerOptions o = Options();
  o.console_port = port;
  player_ = std::make_unique<player::Player>(o);
  EXPECT_FALSE(player_->Boot());
  // The message must hold the address and the very port asked for, so a user can tell which option
  // clashed.
  EXPECT_THAT(player_->failure(),
              ::testing::HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(port)));
  ::close(taken);
}

}  // namespace
}  // namespace hearth::devtools
