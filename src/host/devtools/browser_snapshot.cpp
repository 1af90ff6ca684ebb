/*
 * Turns the state of the running game into the JSON strings that the inspector page draws. View
 * picks the maker by name; each maker fills a local buffer through one writer and returns it as a
 * string. Scene, UI, entity, form, timer and Lua views read live objects at the moment of the
 * call, while network, log and profile views read BrowserHistory, which the Add and Sample methods
 * fill over time. Nothing here takes a lock, so all of it has to run where the engine's objects
 * may be read, on the main thread. The scene and UI walks share a node budget that bounds their
 * output.
 */
#include "host/devtools/browser_snapshot.h"

#include <cxxabi.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/component_factory.h"
#include "engine/render/graphics.h"
#include "engine/transform.h"
#include "framework/core/framework_component.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "framework/net/network_channel.h"
#include "framework/net/network_component.h"
#include "framework/resource/texture.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "framework/ui_forms/ui_group.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/timers/timer_component.h"
#include "uikit/stage.h"
#include "uikit/ui_component.h"
#include "uikit/ui_root.h"

namespace hearth::devtools {

namespace {
using BrowserWriter = rapidjson::Writer<rapidjson::StringBuffer>;
// A huge scene or toolkit tree is cut, not copied whole every poll.
constexpr int kBrowserMaxNodes = 5000;
// Counted in bytes, before the dots are added: a message of 2500 bytes is kept as its first 2000
// plus "...", 2003 in all.
constexpr std::size_t kBrowserMaxLogLine = 2000;

// Gives the short class name of an object from its runtime type, for types that have no registered
// name.
std::string BrowserTypeName(const std::type_info& type) {
  int status = 0;
  // The demangled text is allocated with malloc, so the pointer's deleter has to be free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw mangled name is shown rather than nothing.
  std::string text = status == 0 && name ? name.get() : type.name();
  // Only the part after the last "::" is kept: `hearth::engine::Animator` becomes `Animator`.
  const std::size_t colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

// JSON has no NaN or infinity: such a number shows as null.
void BrowserNumber(BrowserWriter& w, double value) {
  // The check has to come first: rapidjson's writer refuses a NaN or infinite Double after the key
  // is already out, which would leave the key without a value and break the whole document.
  if (std::isfinite(value)) {
    w.Double(value);
  } else {
    w.Null();
  }
}

// The length is passed along with the pointer because a string_view need not end in a zero byte.
void BrowserString(BrowserWriter& w, const char* key, std::string_view value) {
  w.Key(key);
  w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Copies the text out, since the buffer is a local of the calling maker.
std::string BrowserDone(const rapidjson::StringBuffer& buffer) {
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Writes one component. A type known to the factory gets its registered name and fields; another
// one still appears, under its runtime class name and with an empty `fields` object, so the page
// can always iterate over the fields.
void BrowserComponent(BrowserWriter& w, const engine::ComponentFactory& factory,
                      const engine::Component& component) {
  const engine::ComponentFactory::Type* type = factory.FindOf(component);
  w.StartObject();
  BrowserString(w, "type", type != nullptr ? type->name : BrowserTypeName(typeid(component)));
  // Only behaviours get an `enabled` key. The page compares it with false, so a component without
  // the key is not marked as disabled.
  if (const auto* behaviour = dynamic_cast<const engine::Behaviour*>(&component)) {
    w.Key("enabled");
    w.Bool(behaviour->enabled());
  }
  w.Key("fields");
  w.StartObject();
  if (type != nullptr) {
    // Exists for its allocator alone: the values that the field readers build live in its memory,
    // so it must outlast the Accept calls below. The memory is released once per component.
    rapidjson::Document scratch;
    for (const auto& [name, field] : type->fields) {
      w.Key(name.c_str());
      // A field without a reader still needs a value after its key, so a fixed text stands in for
      // it.
      if (!field.read) {
        w.String("(set only)");
        continue;
      }
      // Accept replays the value that was read into the writer, so nested objects and arrays come
      // out as they are.
      field.read(component, scratch.GetAllocator()).Accept(w);
    }
  }
  w.EndObject();
  w.EndObject();
}

// Writes an object and, depth first, everything below it. The caller has already paid for this
// object from `budget`; the loop here pays for each child before descending.
void BrowserObject(BrowserWriter& w, const engine::ComponentFactory& factory,
                   const engine::SceneObject& object, int& budget) {
  w.StartObject();
  BrowserString(w, "name", object.name());
  w.Key("active");
  w.Bool(object.activeSelf());
  BrowserString(w, "tag", object.tag());
  w.Key("layer");
  w.Int(object.layer());
  w.Key("components");
  w.StartArray();
  for (const auto& component : object.components()) {
    // Components already marked for destruction are left out, though the object still lists them.
    if (!component->destroy_pending()) BrowserComponent(w, factory, *component);
  }
  w.EndArray();
  w.Key("children");
  w.StartArray();
  for (const engine::Transform* child : object.transform().children()) {
    // `budget` is one counter for the whole walk, passed by reference. Once it is negative, every
    // level on the way back up stops at its next child too, but still closes its arrays, so a cut
    // tree remains valid JSON. With 5000 to spend, the 5000th node leaves 0 and is written; the
    // 5001st makes it -1 and is dropped.
    if (--budget < 0) break;
    BrowserObject(w, factory, child->scene_object(), budget);
  }
  w.EndArray();
  w.EndObject();
}

// The UI counterpart of BrowserObject, with the same budget rule. The type shown is the node's
// runtime class, not a factory name.
void BrowserUiNode(BrowserWriter& w, const uikit::UiObject& node, int& budget) {
  w.StartObject();
  BrowserString(w, "name", node.name());
  BrowserString(w, "type", BrowserTypeName(typeid(node)));
  w.Key("visible");
  w.Bool(node.visible());
  w.Key("position");
  w.StartArray();
  BrowserNumber(w, node.position().x);
  BrowserNumber(w, node.position().y);
  w.EndArray();
  w.Key("size");
  w.StartArray();
  BrowserNumber(w, node.size().x);
  BrowserNumber(w, node.size().y);
  w.EndArray();
  w.Key("alpha");
  BrowserNumber(w, node.alpha());
  // Where the node lies in the root's units (the rendered frame is these times the root's
  // content scale), so the page can outline it on the frame.
  const uikit::Point top_left = node.LocalToTop({0, 0});
  // The opposite corner is mapped on its own instead of adding the size to the first, so the
  // scales of the node and its parents count. A mirrored node can swap the corners, hence the
  // minimum and absolute difference below: corners (300,50) and (100,90) give the rect
  // 100,50,200,40.
  const uikit::Point bottom_right = node.LocalToTop(node.size());
  w.Key("rect");
  w.StartArray();
  BrowserNumber(w, std::min(top_left.x, bottom_right.x));
  BrowserNumber(w, std::min(top_left.y, bottom_right.y));
  BrowserNumber(w, std::abs(bottom_right.x - top_left.x));
  BrowserNumber(w, std::abs(bottom_right.y - top_left.y));
  w.EndArray();
  // Only containers can have children; other nodes omit the key, and the page tests for it before
  // descending.
  if (const auto* container = dynamic_cast<const uikit::UiComponent*>(&node)) {
    w.Key("children");
    w.StartArray();
    for (int i = 0; i < container->child_count(); ++i) {
      if (--budget < 0) break;
      // A child that is null is skipped, although it has already cost one from the budget.
      if (const auto child = container->GetChildAt(i).get()) BrowserUiNode(w, *child, budget);
    }
    w.EndArray();
  }
  w.EndObject();
}
}  // namespace

// Takes the message by value because it may be shortened here before it is moved into the log.
void BrowserHistory::AddLog(std::int64_t frame, int type, std::string message) {
  if (message.size() > kBrowserMaxLogLine) {
    message.resize(kBrowserMaxLogLine);
    message += "...";
  }
  log.push_back({frame, type, std::move(message)});
  // At most one line is added per call, so dropping one from the front is enough to hold the
  // limit.
  if (log.size() > kLogLines) log.pop_front();
}

// Compares each channel's running totals with those of the previous call and stores the difference
// as one sample, so `frame` labels everything since that call. Channels are matched by name, and
// an entry stays in the history after its channel is gone.
void BrowserHistory::SampleNetwork(engine::Engine& engine, std::int64_t frame) {
  auto* network = framework::GetComponent<framework::NetworkComponent>(engine);
  if (network == nullptr) return;
  for (const auto& channel : network->GetAllNetworkChannels()) {
    // A linear search that also keeps the channels in the order in which they were first seen.
    auto found = std::find_if(channels.begin(), channels.end(),
                              [&](const ChannelTraffic& c) { return c.name == channel->name(); });
    if (found == channels.end()) {
      ChannelTraffic traffic;
      traffic.name = channel->name();
      channels.push_back(std::move(traffic));
      // Set only after the push, because growing the vector may move its elements. The new entry's
      // totals are zero, so its first sample holds everything the channel has counted so far.
      found = channels.end() - 1;
    }
    // The channel's packet serials count its packets either way; a channel made again under
    // the same name counts from zero.
    std::uint64_t last_serial = found->last_sent + found->last_received;
    // Serials only grow within one channel, so a smaller one means a new channel under the old
    // name. With 40 sent and 60 received remembered, a last serial of 7 is below 100: the entry
    // starts afresh, old samples included. Without this the unsigned subtractions below would wrap
    // to huge numbers.
    if (channel->last_packet_serial() < last_serial) {
      ChannelTraffic fresh;
      fresh.name = found->name;
      *found = std::move(fresh);
      last_serial = 0;
    }
    const std::uint64_t sent = channel->sent_packet_count();
    const std::uint64_t received = channel->received_packet_count();
    const std::size_t queued = channel->send_queue_bytes();
    // Quiet frames store nothing, so the limited sample list covers the frames with activity.
    // Bytes still waiting in the send queue count as activity even when no packet moved.
    if (sent != found->last_sent || received != found->last_received || queued > 0) {
      NetSample sample{frame,
                       sent - found->last_sent,
                       received - found->last_received,
                       channel->sent_byte_count() - found->last_sent_bytes,
                       channel->received_byte_count() - found->last_received_bytes,
                       queued,
                       {},
                       0};
      // Packets that left the channel's own record before this sample are counted, not listed.
      sample.packets_not_listed = sample.sent + sample.received;
      // Starts with every packet counted as unlisted and takes one off for each that is listed.
      // With 3 sent and 2 received the count starts at 5; if the channel still remembers 4 of
      // them, 1 stays unlisted.
      channel->ForEachRecentPacket(last_serial,
                                   [&](const framework::NetworkChannel::PacketTraffic& p) {
                                     // Leaves only this callback, not the walk; packets beyond the
                                     // limit are passed over and so remain in the unlisted count.
                                     if (sample.packets.size() == kPacketsPerFrame) return;
                                     sample.packets.push_back({p.sent, p.id, p.bytes});
                                     --sample.packets_not_listed;
                                   });
      found->frames.push_back(std::move(sample));
      if (found->frames.size() > kNetFrames) found->frames.pop_front();
    }
    // Updated even when no sample was stored, and only after the differences above were taken from
    // the old values.
    found->last_sent = sent;
    found->last_received = received;
    found->last_sent_bytes = channel->sent_byte_count();
    found->last_received_bytes = channel->received_byte_count();
  }
}

// Stores a copy of the frame and drops the oldest, so the means in Profile follow a sliding
// window.
void BrowserHistory::AddProfile(const engine::ProfileFrame& frame) {
  profiles.push_back(frame);
  if (profiles.size() > kProfileFrames) profiles.pop_front();
}

namespace inspector {

std::string Scene(engine::Engine& engine) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  int budget = kBrowserMaxNodes;
  w.StartObject();
  w.Key("scenes");
  w.StartArray();
  for (const engine::Scene* scene : engine.loaded_scenes()) {
    w.StartObject();
    BrowserString(w, "name", scene->name());
    w.Key("objects");
    w.StartArray();
    for (const engine::SceneObject* root : scene->GetRootGameObjects()) {
      // Leaves only this scene's objects. Later scenes are still written by name, each with an
      // empty object list, because their first root fails the same test.
      if (--budget < 0) break;
      BrowserObject(w, engine.factories(), *root, budget);
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.Key("truncated");
  // The budget goes below zero only when a node was left out, so this tells a cut tree from one
  // that fits exactly.
  w.Bool(budget < 0);
  w.EndObject();
  return BrowserDone(buffer);
}

std::string UiTree(engine::Engine& engine) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  int budget = kBrowserMaxNodes;
  w.StartObject();
  w.Key("root");
  // The root is not charged to the budget, so up to 5000 nodes can appear below it.
  BrowserUiNode(w, uikit::Stage::Of(engine).root(), budget);
  w.Key("truncated");
  w.Bool(budget < 0);
  // The last rendered frame, fetched by the page from /frame.png; none without a renderer.
  w.Key("rendered_frame");
  // The page leaves its placeholder text in place when this is null. The size lets it convert root
  // units to the width at which it shows the image.
  if (engine.graphics() != nullptr) {
    w.StartObject();
    BrowserString(w, "url", "/frame.png");
    w.Key("width");
    w.Int(engine.screen().width());
    w.Key("height");
    w.Int(engine.screen().height());
    w.Key("scale");
    BrowserNumber(w, uikit::Stage::Of(engine).root().content_scale_factor());
    w.EndObject();
  } else {
    w.Null();
  }
  w.EndObject();
  return BrowserDone(buffer);
}

// An empty string stands for "no picture", either because there is no renderer or because the
// pixels have no area; the server turns it into a 404.
std::string FramePng(engine::Engine& engine) {
  engine::Graphics* graphics = engine.graphics();
  if (graphics == nullptr) return {};
  const engine::ScreenPixels pixels = graphics->ReadScreenPixels();
  if (pixels.width <= 0 || pixels.height <= 0) return {};
  const std::vector<std::uint8_t> png =
      framework::EncodePng(pixels.width, pixels.height, pixels.rgba);
  // PNG data contains zero bytes, so the string is built from the range and not from a C string.
  return std::string(png.begin(), png.end());
}

std::string Entities(engine::Engine& engine) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  w.Key("groups");
  w.StartArray();
  // Without the component, `groups` is an empty array, which the page draws as nothing instead of
  // failing on a missing key.
  if (auto* entities = framework::GetComponent<framework::EntityComponent>(engine)) {
    for (const framework::EntityGroup* group : entities->GetAllEntityGroups()) {
      w.StartObject();
      BrowserString(w, "name", group->Name());
      w.Key("pooled");
      // Pooled instances are only counted; the array below lists the group's entities.
      w.Int(group->PooledInstanceCount());
      w.Key("entities");
      w.StartArray();
      for (const framework::Entity* entity : group->GetAllEntities()) {
        w.StartObject();
        w.Key("id");
        w.Int(entity->Id());
        BrowserString(w, "asset", entity->EntityAssetName());
        BrowserString(w, "object", entity->scene_object().name());
        const framework::EntityLogic* logic = entity->Logic();
        // An entity without logic gets an empty string, so the key is there either way.
        BrowserString(w, "logic", logic != nullptr ? logic->Name() : std::string());
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
  }
  w.EndArray();
  w.EndObject();
  return BrowserDone(buffer);
}

std::string Forms(engine::Engine& engine) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  w.Key("groups");
  w.StartArray();
  // As with the entities, a missing component leaves an empty `groups` array.
  if (auto* ui = framework::GetComponent<framework::UIComponent>(engine)) {
    for (const framework::UIGroup* group : ui->GetAllUIGroups()) {
      w.StartObject();
      BrowserString(w, "name", group->Name());
      w.Key("depth");
      w.Int(group->Depth());
      w.Key("paused");
      w.Bool(group->Pause());
      w.Key("forms");
      w.StartArray();
      for (const framework::UIForm* form : group->GetAllUIForms()) {
        w.StartObject();
        w.Key("serial");
        w.Int(form->SerialId());
        BrowserString(w, "asset", form->UIFormAssetName());
        BrowserString(w, "object", form->scene_object().name());
        w.Key("depth");
        // The form's depth inside its group, separate from the group's own depth written above.
        w.Int(form->DepthInUIGroup());
        const framework::UIFormLogic* logic = form->Logic();
        BrowserString(w, "logic", logic != nullptr ? logic->Name() : std::string());
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
  }
  w.EndArray();
  w.EndObject();
  return BrowserDone(buffer);
}

std::string Timers(engine::Engine&) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  // This component comes from ClientApp rather than from the engine, so the engine parameter is
  // unnamed.
  const TimerComponent* timers = ClientApp::Get<TimerComponent>();
  // Writes one timer helper under the given key. Both helpers have the same shape, which lets the
  // page draw them with a single loop over "scaled" and "unscaled".
  const auto wheel = [&](const char* key, const TimerHelper& helper) {
    w.Key(key);
    w.StartObject();
    w.Key("live");
    w.Int(helper.Count());
    w.Key("clock_seconds");
    BrowserNumber(w, helper.clockSecs());
    w.Key("tick_seconds");
    BrowserNumber(w, helper.tickSecs());
    w.Key("last_serial");
    w.Int(helper.lastSerial());
    w.EndObject();
  };
  w.Key("present");
  // The page reads this before it touches either wheel, since both keys are absent when it is
  // false.
  w.Bool(timers != nullptr);
  if (timers != nullptr) {
    wheel("scaled", timers->helper);
    wheel("unscaled", timers->unscaledTimeHelper);
  }
  w.EndObject();
  return BrowserDone(buffer);
}

// Shows the totals as they stood at the last sample, not the channel's live counters, so they
// agree with the frames listed below them.
std::string Network(const BrowserHistory& history) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  w.Key("channels");
  w.StartArray();
  for (const auto& channel : history.channels) {
    w.StartObject();
    BrowserString(w, "name", channel.name);
    w.Key("sent");
    w.Uint64(channel.last_sent);
    w.Key("received");
    w.Uint64(channel.last_received);
    w.Key("sent_bytes");
    w.Uint64(channel.last_sent_bytes);
    w.Key("received_bytes");
    w.Uint64(channel.last_received_bytes);
    w.Key("frames");
    w.StartArray();
    // Oldest first, as they were stored; the page shows the last ten.
    for (const auto& sample : channel.frames) {
      w.StartObject();
      w.Key("frame");
      w.Int64(sample.frame);
      w.Key("sent");
      w.Uint64(sample.sent);
      w.Key("received");
      w.Uint64(sample.received);
      w.Key("sent_bytes");
      w.Uint64(sample.sent_bytes);
      w.Key("received_bytes");
      w.Uint64(sample.received_bytes);
      w.Key("send_queue_bytes");
      w.Uint64(sample.send_queue_bytes);
      w.Key("packets");
      w.StartArray();
      for (const auto& packet : sample.packets) {
        w.StartObject();
        w.Key("direction");
        w.String(packet.sent ? "sent" : "received");
        w.Key("id");
        w.Int(packet.id);
        w.Key("bytes");
        w.Uint(packet.bytes);
        w.EndObject();
      }
      w.EndArray();
      w.Key("packets_not_listed");
      w.Uint64(sample.packets_not_listed);
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return BrowserDone(buffer);
}

std::string Log(const BrowserHistory& history) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  w.Key("lines");
  w.StartArray();
  // Also oldest first, so the newest line ends up at the bottom of the page's log.
  for (const LogLine& line : history.log) {
    w.StartObject();
    w.Key("frame");
    w.Int64(line.frame);
    w.Key("type");
    w.Int(line.type);
    BrowserString(w, "message", line.message);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return BrowserDone(buffer);
}

std::string Lua(engine::Engine&) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  const LuaComponent* lua = ClientApp::Get<LuaComponent>();
  // A component may exist without a state. Testing `state` alone is enough below, because it can
  // be non-null only when `lua` is.
  const lua::State* state = lua != nullptr ? lua->Env() : nullptr;
  w.Key("present");
  w.Bool(state != nullptr);
  if (state != nullptr) {
    w.Key("memory_bytes");
    w.Uint64(state->MemoryInUse());
    w.Key("scripts");
    w.Uint64(lua->script_count());
  }
  w.EndObject();
  return BrowserDone(buffer);
}

std::string Profile(const BrowserHistory& history) {
  rapidjson::StringBuffer buffer;
  BrowserWriter w(buffer);
  w.StartObject();
  // Mean time per scope over the kept frames, and the last frame in full.
  std::map<std::pair<std::string, std::string>, std::pair<std::int64_t, int>> totals;
  for (const auto& frame : history.profiles) {
    for (const auto& event : frame.events) {
      // Scopes are merged by category and name together, so equal names in different categories
      // stay apart. A new key starts at zero, and several runs within one frame add up.
      auto& total = totals[{event.category, event.name}];
      total.first += event.duration_ns;
      ++total.second;
    }
  }
  w.Key("frames");
  w.Uint64(history.profiles.size());
  w.Key("scopes");
  w.StartArray();
  for (const auto& [key, total] : totals) {
    w.StartObject();
    BrowserString(w, "category", key.first);
    BrowserString(w, "name", key.second);
    w.Key("mean_us");
    // The sum is divided by the number of kept frames, not of runs, which makes it the mean cost
    // per frame. A scope that runs twice a frame at 300 us each shows 600; one that runs in 1 of 4
    // frames at 400 us shows 100.
    w.Double(history.profiles.empty() ? 0.0
                                      : static_cast<double>(total.first) / 1000.0 /
                                            static_cast<double>(history.profiles.size()));
    w.EndObject();
  }
  w.EndArray();
  w.Key("last");
  w.StartObject();
  // Before the first profiled frame `last` stays an empty object, and the page puts defaults in
  // place of the missing keys.
  if (!history.profiles.empty()) {
    const auto& frame = history.profiles.back();
    w.Key("number");
    w.Int64(frame.number);
    w.Key("duration_us");
    w.Double(static_cast<double>(frame.duration_ns) / 1000.0);
    w.Key("events");
    w.StartArray();
    for (const auto& event : frame.events) {
      w.StartObject();
      w.Key("name");
      w.String(event.name);
      w.Key("category");
      w.String(event.category);
      w.Key("start_us");
      // Start times count from the start of the frame and go from nanoseconds to microseconds: an
      // event 12,000 ns into the frame shows as 12. The page sorts by this value, then by depth.
      w.Double(static_cast<double>(event.start_ns - frame.start_ns) / 1000.0);
      w.Key("duration_us");
      w.Double(static_cast<double>(event.duration_ns) / 1000.0);
      w.Key("depth");
      w.Int(event.depth);
      w.EndObject();
    }
    w.EndArray();
  }
  w.EndObject();
  w.EndObject();
  return BrowserDone(buffer);
}

// The names here must match the keys of the page's `views` table. An unknown name gives an empty
// string, which no maker returns since each writes at least an object, so the server can safely
// read it as a 404.
std::string View(const std::string& name, engine::Engine& engine, const BrowserHistory& history) {
  if (name == "scene") return Scene(engine);
  if (name == "ui") return UiTree(engine);
  if (name == "entities") return Entities(engine);
  if (name == "forms") return Forms(engine);
  if (name == "timers") return Timers(engine);
  if (name == "network") return Network(history);
  if (name == "log") return Log(history);
  if (name == "lua") return Lua(engine);
  if (name == "profile") return Profile(history);
  return {};
}

}  // namespace inspector

}  // namespace hearth::devtools
