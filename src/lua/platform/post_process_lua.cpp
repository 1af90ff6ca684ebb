/*
 * Binds the depth-of-field setting, the profile that holds it and the volume that applies the
 * profile to Lua classes. A script makes or copies a profile, asks it for a setting by effect
 * name, edits the fields of the object it gets back and assigns the profile to a volume. Settings
 * and profiles travel as shared pointers, so Lua and an engine object can hold the same one. The
 * effect name is compared with kDepthOfField wherever a setting is handed out, added or removed.
 */
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_volume.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::DepthOfField;
using engine::PostProcessProfile;
using engine::PostProcessVolume;
using Profile = std::shared_ptr<PostProcessProfile>;

// The setting of that effect name; only depth of field has a script class.
std::shared_ptr<DepthOfField> PostSettingsNamed(const PostProcessProfile& profile,
                                                std::string_view name) {
  // The null returned for other names is what a script sees as nil, the same answer as for a
  // missing effect.
  return name == PostProcessProfile::kDepthOfField ? profile.shared_depth_of_field() : nullptr;
}
}  // namespace

void RegisterPostProcess(State& state, engine::Engine&) {
  // The fields are bound as pointers to data members, so a script reads and writes the struct
  // directly, with no setter in between.
  Class<DepthOfField>(state, "DepthOfField",
                      "The depth-of-field setting of a post-processing profile")
      .Field("enabled", &DepthOfField::enabled, "whether the effect is on")
      .Field("aperture", &DepthOfField::aperture, "the lens aperture (f-stop)")
      .Field("focusDistance", &DepthOfField::focusDistance, "the distance in focus, world units")
      .Field("focalLength", &DepthOfField::focalLength, "the lens focal length, millimetres");

  Class<PostProcessProfile>(state, "PostProcessProfile",
                            "Effect settings a post-processing volume applies")
      .Constructor([] { return std::make_shared<PostProcessProfile>(); }, "an empty profile")
      .Method(
          "TryGetSettings",
          [](const PostProcessProfile& p, std::string_view name) {
            // Goes through the shared helper, so a name other than depth of field gives nil here,
            // while HasSettings passes whatever name it gets on to the profile.
            return PostSettingsNamed(p, name);
          },
          {"name"},
          "the setting of the effect (\"DepthOfField\"), or nil when the profile has none")
      .Method(
          "HasSettings",
          [](const PostProcessProfile& p, std::string_view name) { return p.HasEffect(name); },
          {"name"}, "whether the profile has the effect")
      .Method(
          "AddSettings",
          [](PostProcessProfile& p, std::string_view name) -> std::shared_ptr<DepthOfField> {
            // The name is checked before anything is added, so an unsupported effect leaves the
            // profile unchanged. The lambda spells out its return type because nullptr and a
            // shared_ptr cannot be deduced as one type.
            if (name != PostProcessProfile::kDepthOfField) return nullptr;
            p.AddDepthOfField();
            // Fetched from the profile after adding instead of being built here, so the script
            // gets the profile's setting and not a separate object.
            return p.shared_depth_of_field();
          },
          {"name"},
          "the effect's setting, added (on, default values) when missing; only \"DepthOfField\", "
          "nil for other names")
      .Method(
          "RemoveSettings",
          [](PostProcessProfile& p, std::string_view name) {
            // Other names are ignored without an error, and the call returns nothing in either
            // case.
            if (name == PostProcessProfile::kDepthOfField) p.RemoveDepthOfField();
          },
          {"name"}, "removes the effect's setting (\"DepthOfField\")")
      .Method(
          "Copy",
          [](const PostProcessProfile& p) { return std::make_shared<PostProcessProfile>(p); },
          "a deep copy");

  // The properties profile and sharedProfile run the same getter and setter, so what is assigned
  // through one is read back through the other. The setters take the pointer by value and move it
  // on, which saves a second change of the reference count.
  Class<PostProcessVolume>(state, "PostProcessVolume",
                           "Where and how strongly a post-processing profile applies")
      .Base<engine::Component>()
      .Property(
          "profile", [](const PostProcessVolume& v) { return v.profile(); },
          [](PostProcessVolume& v, Profile profile) { v.set_profile(std::move(profile)); },
          "the volume's profile (shared with whoever set it), or nil")
      .Property(
          "sharedProfile", [](const PostProcessVolume& v) { return v.profile(); },
          [](PostProcessVolume& v, Profile profile) { v.set_profile(std::move(profile)); },
          "the same profile")
      .Method("HasProfile", &PostProcessVolume::HasProfile, "whether a profile is set")
      .Field("isGlobal", &PostProcessVolume::isGlobal, "applies everywhere, not only inside")
      .Field("weight", &PostProcessVolume::weight, "how strongly it applies, 0 to 1")
      .Field("priority", &PostProcessVolume::priority,
             "among overlapping volumes the higher priority wins");
}

}  // namespace hearth::lua::platform
