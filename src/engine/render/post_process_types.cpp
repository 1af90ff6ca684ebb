/*
 * Makes the post-processing volume available to templates. Reading the "profile" field yields
 * either a name or a parsed profile, and applying it runs the setter, which copies the inline
 * profile or asks the resolver for the named one.
 */
#include "engine/render/post_process_types.h"

#include <stdexcept>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/render/post_process_volume.h"

namespace hearth::engine {

namespace {
// The `profile` field: an asset name, resolved when the template is applied, or a profile
// written inline, parsed (and so checked) when the template is read.
struct PostProfileField {
  // Used only when inline_profile is null.
  std::string name;
  std::shared_ptr<const PostProcessProfile> inline_profile;
};
}  // namespace

namespace json_field {
template <>
struct Reader<PostProfileField> {
  static PostProfileField Read(const rapidjson::Value& v) {
    if (v.IsString()) return {std::string(v.GetString(), v.GetStringLength()), nullptr};
    if (!v.IsObject()) throw FieldError("expected a profile asset name or a profile object");
    try {
      return {{}, std::make_shared<PostProcessProfile>(PostProcessProfile::FromJson(v, "profile"))};
    } catch (const std::runtime_error& e) {
      // The message is passed as an argument, so braces in it are not read as format placeholders.
      throw FieldError("{}", e.what());
    }
  }
};
}  // namespace json_field

void RegisterPostProcessTypes(ComponentFactory& factory, PostProcessAssetResolver resolver) {
  // The setter outlives this call, so it shares ownership of the resolver instead of referring to
  // the parameter.
  auto shared = std::make_shared<PostProcessAssetResolver>(std::move(resolver));
  factory.Register<PostProcessVolume>("PostProcessVolume")
      .Setter<PostProfileField>("profile",
                                [shared](PostProcessVolume& volume, PostProfileField field) {
                                  if (field.inline_profile) {
                                    volume.SetProfileFrom(*field.inline_profile);
                                    return;
                                  }
                                  // This path leaves the volume's current profile in place.
                                  if (!shared->profile) {
                                    volume.engine().log().Error(
                                        "PostProcessVolume: no assets here for the profile '{}'",
                                        field.name);
                                    return;
                                  }
                                  // The result is stored even when null, so a failed lookup also
                                  // removes a profile set earlier.
                                  volume.set_profile(shared->profile(volume.engine(), field.name));
                                })
      .Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight)
      .Field("priority", &PostProcessVolume::priority);
}

}  // namespace hearth::engine
