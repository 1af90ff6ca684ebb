// The post-processing classes as scripts see them: a volume's fields and profile, the profile's
// settings by effect name, and the depth-of-field setting's values.
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// The constructor leaves two globals for the snippets: `cam`, an object, and `v`, the
// PostProcessVolume added to it. The volume starts untouched, which the cases on its defaults rely
// on.
class LuaPlatformPostProcessTest : public PlatformTest {
 protected:
  LuaPlatformPostProcessTest() {
    Exec(R"(
      cam = SceneObject('Cam')
      v = cam:AddComponent('PostProcessVolume'))");
  }
};

TEST_F(LuaPlatformPostProcessTest, AVolumeHoldsAProfileWhoseDepthOfFieldScriptsChange) {
  // All cases share `v`, so those that read its first state come before those that write to it.
  // Cases that need an empty profile make a new one, since an assigned profile stays on the
  // volume. Assigning does not copy: settings added through `p` afterwards show up through
  // `v.profile`. Copy does separate them, so setting 8 on the copy leaves the original's aperture
  // at 1. An aperture set to 2 reads back as '2.0' because it returns as a float, while %g prints
  // floats without the '.0'. An effect without a class gives nil and not an error.
  static constexpr Case kCases[] = {
      {"found by its class", "return cam:GetComponent('PostProcessVolume') ~= nil", "true"},
      {"no profile at first", "return tostring(v.profile) .. ' ' .. tostring(v:HasProfile())",
       "nil false"},
      {"defaults", "return string.format('%s %g %g', v.isGlobal, v.weight, v.priority)",
       "false 1 0"},
      {"fields",
       "v.isGlobal = true v.weight = 0.5 v.priority = 2 "
       "return string.format('%s %g %g', v.isGlobal, v.weight, v.priority)",
       "true 0.5 2"},
      {"no setting in an empty profile",
       "v.profile = PostProcessProfile() return tostring(v.profile:TryGetSettings('DepthOfField'))",
       "nil"},
      {"added on, with defaults",
       "v.profile = PostProcessProfile() local d = v.profile:AddSettings('DepthOfField') "
       "return string.format('%s %g %g', d.enabled, d.aperture, d.focusDistance)",
       "true 5.6 10"},
      {"the same setting through the volume",
       "v.profile = PostProcessProfile() v.profile:AddSettings('DepthOfField').aperture = 2 "
       "return v.profile:TryGetSettings('DepthOfField').aperture",
       "2.0"},
      {"shared with the script that set it",
       "local p = PostProcessProfile() v.profile = p p:AddSettings('DepthOfField') "
       "return v.profile:HasSettings('DepthOfField')",
       "true"},
      {"a copy is its own",
       "local p = PostProcessProfile() p:AddSettings('DepthOfField').aperture = 1 "
       "local c = p:Copy() c:TryGetSettings('DepthOfField').aperture = 8 "
       "return p:TryGetSettings('DepthOfField').aperture",
       "1.0"},
      {"other effect names have no class",
       "return tostring(PostProcessProfile():AddSettings('Bloom'))", "nil"},
      {"removed",
       "local p = PostProcessProfile() p:AddSettings('DepthOfField') "
       "p:RemoveSettings('DepthOfField') return p:HasSettings('DepthOfField')",
       "false"},
  };
  // Nothing is rebuilt between cases here, so moving one can change what the next ones find on the
  // volume.
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
