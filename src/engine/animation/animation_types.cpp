/*
 * Registers the two animation component types with the factory and ties their JSON fields to
 * setters. A controller or timeline field passes through twice: its Reader checks the JSON and
 * keeps a copy, then the setter parses that copy again once there is a component whose engine can
 * supply assets by name. Malformed JSON therefore throws in the first pass, while a missing asset
 * source is only logged in the second.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/playable_director.h"
#include "engine/component_factory.h"
#include "engine/engine.h"

namespace hearth::engine {

namespace {
// A field's JSON kept whole: checked when the template is parsed, built when it is applied
// (clips of models need the engine, which only the apply step has).
struct AnimFieldJson {
  // Shared because a rapidjson Document cannot be copied, while the field value holding it has to
  // be copyable.
  std::shared_ptr<rapidjson::Document> doc;
};
// Distinct types with the same content, so that each can have its own Reader specialization and
// its own check.
struct ControllerFieldJson : AnimFieldJson {};
struct TimelineFieldJson : AnimFieldJson {};

std::shared_ptr<rapidjson::Document> AnimCopyJson(const rapidjson::Value& v) {
  auto doc = std::make_shared<rapidjson::Document>();
  // The copy is built in the new document's allocator, so it can outlive the document that `v`
  // belongs to.
  doc->CopyFrom(v, doc->GetAllocator());
  return doc;
}

DirectorWrapMode ReadWrapMode(const rapidjson::Value& v) {
  // The cast relies on the enumerators having the values 0 to 2. The number 3, -1 or 1.0 falls
  // through to the throw, as does "hold", since names match by exact case.
  if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 2) return DirectorWrapMode(v.GetInt());
  if (v.IsString()) {
    const std::string_view s(v.GetString(), v.GetStringLength());
    if (s == "Hold") return DirectorWrapMode::Hold;
    if (s == "Loop") return DirectorWrapMode::Loop;
    if (s == "None") return DirectorWrapMode::None;
  }
  throw FieldError("expected \"Hold\", \"Loop\" or \"None\" (or 0, 1, 2)");
}
}  // namespace

namespace json_field {
template <>
struct Reader<ControllerFieldJson> {
  static ControllerFieldJson Read(const rapidjson::Value& v) {
    (void)ParseAnimatorController(v, nullptr);
    // The parse above ran only for its exceptions; its result is dropped because model clips could
    // not be looked up yet.
    return {{AnimCopyJson(v)}};
  }
};
template <>
struct Reader<TimelineFieldJson> {
  static TimelineFieldJson Read(const rapidjson::Value& v) {
    // A string is the name of a timeline asset, which can only be resolved when the field is
    // applied, so it is accepted unchecked here.
    if (!v.IsString()) (void)ParseTimelineAsset(v);
    return {{AnimCopyJson(v)}};
  }
};
template <>
struct Reader<DirectorWrapMode> {
  static DirectorWrapMode Read(const rapidjson::Value& v) { return ReadWrapMode(v); }
};
template <>
struct Reader<std::vector<std::pair<std::string, std::string>>> {
  static std::vector<std::pair<std::string, std::string>> Read(const rapidjson::Value& v) {
    if (!v.IsObject()) throw FieldError("expected an object of track name to object path");
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
      if (!it->value.IsString()) {
        throw FieldError("{}: expected an object path", it->name.GetString());
      }
      out.emplace_back(it->name.GetString(), it->value.GetString());
    }
    return out;
  }
};
}  // namespace json_field

void RegisterAnimationTypes(ComponentFactory& factory, AnimationAssetResolver resolver) {
  // Both setters outlive this call, so they share ownership of one resolver.
  auto shared = std::make_shared<AnimationAssetResolver>(std::move(resolver));
  factory.Register<Animator>("Animator")
      .Setter<ControllerFieldJson>(
          "controller",
          [shared](Animator& animator, ControllerFieldJson json) {
            Engine& engine = animator.engine();
            AnimationClipLookup lookup =
                [shared, &engine](const std::string& model,
                                  const std::string& clip) -> std::shared_ptr<const AnimationClip> {
              if (!shared->clip) {
                engine.log().Error("Animator: no model assets here for the clip '{}#{}'", model,
                                   clip);
                return nullptr;
              }
              return shared->clip(engine, model, clip);
            };
            animator.set_runtimeAnimatorController(ParseAnimatorController(*json.doc, lookup));
          })
      .Setter<float>("speed", [](Animator& animator, float speed) { animator.set_speed(speed); });
  factory.Register<PlayableDirector>("PlayableDirector")
      .Setter<TimelineFieldJson>(
          "playableAsset",
          [shared](PlayableDirector& director, TimelineFieldJson json) {
            // An object is an inline timeline, parsed anew for each director it is applied to; a
            // string goes to the resolver. Without a resolver the director keeps the asset it had.
            if (!json.doc->IsString()) {
              director.set_playableAsset(ParseTimelineAsset(*json.doc));
              return;
            }
            const std::string name = json.doc->GetString();
            if (!shared->playable) {
              director.engine().log().Error("PlayableDirector: no assets here for '{}'", name);
              return;
            }
            director.set_playableAsset(shared->playable(director.engine(), name));
          })
      .Field("playOnAwake", &PlayableDirector::playOnAwake)
      .Setter<DirectorWrapMode>("extrapolationMode",
                                [](PlayableDirector& director, DirectorWrapMode mode) {
                                  director.set_extrapolationMode(mode);
                                })
      .Field("bindings", &PlayableDirector::pendingBindings);
}

}  // namespace hearth::engine
