/*
 * Turns the developer-tool options into running servers, engine listeners and a trace file, and
 * answers console request lines as JSON. Start creates what was asked for; both servers receive
 * queue_, which AfterFrame drains, so their work runs on the thread that ends the frame. Log
 * lines, profile frames and network samples collect in history_, which the inspector's views read.
 * Stop takes it all down again and is also what the destructor runs.
 */
#include "host/devtools/devtools.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "host/app/client_app.h"
#include "host/devtools/browser_server.h"
#include "host/devtools/console_server.h"
#include "host/devtools/profile_trace.h"
#include "host/luahost/lua_component.h"

namespace hearth::devtools {

namespace {
// A non-null `completions` picks the completion shape, such as
// {"id":7,"ok":true,"completions":["print"]}; otherwise the reply has "output" plus "result" or
// "error", depending on ok. Strings are written with their length, so an embedded NUL does not cut
// them short.
std::string DevToolsReply(const rapidjson::Value* id, const ConsoleReply& reply,
                          const std::vector<std::string>* completions) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("id");
  if (id != nullptr) {
    // Accept replays the value into the writer, so a number, string or object id keeps its JSON
    // type.
    id->Accept(w);
  } else {
    w.Null();
  }
  w.Key("ok");
  w.Bool(reply.ok);
  const auto text = [&](const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
  };
  if (completions != nullptr) {
    w.Key("completions");
    w.StartArray();
    for (const auto& c : *completions)
      w.String(c.data(), static_cast<rapidjson::SizeType>(c.size()));
    w.EndArray();
  } else {
    text("output", reply.output);
    if (reply.ok) {
      text("result", reply.result);
    } else {
      text("error", reply.error);
    }
  }
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

ConsoleReply DevToolsRefusal(std::string why) {
  ConsoleReply reply;
  reply.ok = false;
  reply.error = std::move(why);
  return reply;
}
}  // namespace

// evaluator_ reads options_, not the parameter, which has been moved from by then; this relies on
// options_ being declared before evaluator_.
DevTools::DevTools(engine::Engine& engine, DevToolsOptions options)
    : engine_(engine), options_(std::move(options)), evaluator_(options_.console_limits) {}

DevTools::~DevTools() {
  Stop();
}

Result<> DevTools::Start() {
  engine::Logger& log = engine_.log();
  // One listener serves both the trace and the inspector. It tests each pointer per frame because
  // they are created after it is registered and either may stay null.
  if (options_.inspect_port || !options_.profile_file.empty()) {
    engine_.profiler().SetEnabled(true);
    profile_token_ = engine_.profiler().AddListener([this](const engine::ProfileFrame& frame) {
      if (trace_) trace_->Write(frame);
      if (browser_) history_.AddProfile(frame);
    });
  }
  if (!options_.profile_file.empty()) {
    trace_ = std::make_unique<ProfileTrace>();
    // Returning early leaves the listener registered; profile_token_ lets Stop remove it.
    if (auto opened = trace_->Open(options_.profile_file); !opened) return opened;
    log.Info("devtools: writing the frame profile to {}", options_.profile_file);
  }
  if (options_.inspect_port) {
    log_token_ = log.AddCallback(
        [this](const std::string& message, const std::string&, engine::LogType type) {
          // frame_ changes only in AfterFrame, so a line carries the number last passed there, or
          // 0 before the first call.
          history_.AddLog(frame_, static_cast<int>(type), message);
        });
    browser_ = std::make_unique<BrowserServer>(
        queue_,
        [this](const std::string& view) { return inspector::View(view, engine_, history_); },
        [this] { return inspector::FramePng(engine_); });
    auto port = browser_->Listen(*options_.inspect_port);
    if (!port) return tl::unexpected(port.error());
    inspect_port_ = *port;
    log.Info("devtools: inspector at http://127.0.0.1:{}/", inspect_port_);
  }
  if (options_.console_port) {
    console_ = std::make_unique<ConsoleServer>(
        queue_, [this](const std::string& request) { return AnswerConsole(request); });
    auto port = console_->Listen(*options_.console_port);
    if (!port) return tl::unexpected(port.error());
    // Keeps the port that was really bound, which differs from the option when that is 0.
    console_port_ = *port;
    log.Info("devtools: console listening on 127.0.0.1:{}", console_port_);
  }
  return Ok();
}

void DevTools::AfterFrame(std::int64_t frame) {
  frame_ = frame;
  // Sampled before the drain, so a view answered in this call already sees this frame's network
  // sample.
  if (browser_) history_.SampleNetwork(engine_, frame);
  queue_.Drain();
}

void DevTools::Stop() {
  // Waiting requests are refused first, so no server thread waits on a frame that never comes.
  queue_.Close();
  if (console_) console_->Stop();
  if (browser_) browser_->Stop();
  console_.reset();
  browser_.reset();
  // Token 0 means not registered; resetting it lets Stop run twice, as when an explicit call is
  // followed by the destructor.
  if (profile_token_ != 0) engine_.profiler().RemoveListener(profile_token_);
  profile_token_ = 0;
  if (log_token_ != 0) engine_.log().RemoveCallback(log_token_);
  log_token_ = 0;
  if (trace_) trace_->Close();
}

std::string DevTools::AnswerConsole(const std::string& request) {
  rapidjson::Document document;
  document.Parse(request.data(), request.size());
  if (document.HasParseError() || !document.IsObject()) {
    // Nothing usable was parsed to take an id from, so the reply carries a null one.
    return DevToolsReply(nullptr, DevToolsRefusal("console request is not a JSON object"), nullptr);
  }
  // Points into `document`, so the reply has to be built before this function returns.
  const rapidjson::Value* id = document.HasMember("id") ? &document["id"] : nullptr;
  // A missing member and one that is not a string both give nullptr: {"op":5} is handled as
  // "eval", while {"code":5} is refused.
  const auto member = [&](const char* name) -> const rapidjson::Value* {
    auto found = document.FindMember(name);
    return found != document.MemberEnd() && found->value.IsString() ? &found->value : nullptr;
  };
  const rapidjson::Value* op = member("op");
  const std::string kind = op != nullptr ? op->GetString() : "eval";
  // Looked up per request, since the server can be listening before a Lua state exists. Until then
  // even an unknown op gets this refusal.
  const LuaComponent* lua = ClientApp::Get<LuaComponent>();
  lua::State* state = lua != nullptr ? lua->Env() : nullptr;
  if (state == nullptr) {
    return DevToolsReply(id, DevToolsRefusal("the game has no Lua state yet"), nullptr);
  }
  if (kind == "eval") {
    const rapidjson::Value* code = member("code");
    if (code == nullptr) {
      return DevToolsReply(id, DevToolsRefusal("field 'code': expected a string"), nullptr);
    }
    return DevToolsReply(
        id, evaluator_.Evaluate(state->get(), {code->GetString(), code->GetStringLength()}),
        nullptr);
  }
  if (kind == "complete") {
    const rapidjson::Value* text = member("text");
    if (text == nullptr) {
      return DevToolsReply(id, DevToolsRefusal("field 'text': expected a string"), nullptr);
    }
    const auto completions =
        evaluator_.Complete(state->get(), {text->GetString(), text->GetStringLength()});
    // Only ok is read from the reply here; an empty list still goes out as "completions":[].
    return DevToolsReply(id, ConsoleReply{}, &completions);
  }
  return DevToolsReply(
      id, DevToolsRefusal("field 'op': expected \"eval\" or \"complete\", got \"" + kind + "\""),
      nullptr);
}

}  // namespace hearth::devtools
