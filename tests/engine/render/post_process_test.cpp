// Post-processing data: profiles parse their effects (depth of field typed, the rest as named
// values) and reject malformed fields by name; copies are deep; the "PostProcessVolume" template
// type takes its fields and a profile inline, and names a profile asset only through a resolver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/object_template.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_types.h"
#include "engine/render/post_process_volume.h"

namespace hearth::engine::test {
namespace {

// Leaves out focalLength to show a default, and gives kernelSize as a string so that named values
// are tried with more than numbers.
constexpr std::string_view kProfile = R"({"type": "PostProcessProfile", "effects": {
  "DepthOfField": {"enabled": false, "aperture": 4, "focusDistance": 7, "kernelSize": "Medium"},
  "Bloom": {"intensity": 1.5, "enabled": true}}})";

// Depth of field can be read two ways, through its typed struct and by field name, while Bloom is
// read by name alone.
TEST(PostProcessProfileTest, ParsesDepthOfFieldTypedAndOtherEffectsAsNamedValues) {
  const PostProcessProfile profile = PostProcessProfile::Parse(kProfile, "post.asset");
  const DepthOfField* dof = profile.GetDepthOfField();
  ASSERT_NE(dof, nullptr);
  EXPECT_FALSE(dof->enabled);
  EXPECT_FLOAT_EQ(dof->aperture, 4);
  EXPECT_FLOAT_EQ(dof->focusDistance, 7);
  EXPECT_FLOAT_EQ(dof->focalLength, 50);  // not given: the default
  EXPECT_EQ(std::get<std::string>(*profile.Setting("DepthOfField", "kernelSize")), "Medium");
  // Numbers come back as double even when written without a fraction, so asking std::get for an
  // int would not do for the 4.
  EXPECT_EQ(std::get<double>(*profile.Setting("DepthOfField", "aperture")), 4);
  EXPECT_EQ(std::get<double>(*profile.Setting("Bloom", "intensity")), 1.5);
  EXPECT_TRUE(profile.HasEffect("Bloom"));
  EXPECT_TRUE(profile.HasEffect("DepthOfField"));
  EXPECT_FALSE(profile.HasEffect("Vignette"));
  // A field that was not given yields an empty optional and not a zero, even though the effect
  // itself is there.
  EXPECT_FALSE(profile.Setting("Bloom", "threshold").has_value());
}

// The whole message is compared: file name, dotted path to the field, then what was expected. A
// change of wording in the parser has to be made here too.
TEST(PostProcessProfileTest, RejectsMalformedFieldsNamingTheFileAndTheField) {
  struct BadCase {
    const char* json;
    const char* message;
  };
  for (const BadCase& c : {
           BadCase{"[1]", "post.asset: not valid JSON"},
           BadCase{R"({"effects": 3})", "post.asset: effects: expected an object"},
           BadCase{R"({"effects": {"Bloom": 1}})", "post.asset: effects.Bloom: expected an object"},
           BadCase{R"({"effects": {"DepthOfField": {"aperture": "wide"}}})",
                   "post.asset: effects.DepthOfField.aperture: expected a number"},
           BadCase{R"({"effects": {"DepthOfField": {"enabled": 1}}})",
                   "post.asset: effects.DepthOfField.enabled: expected a boolean"},
           BadCase{R"({"effects": {"Bloom": {"tint": [1, 2]}}})",
                   "post.asset: effects.Bloom.tint: expected a boolean, number or string"},
       }) {
    try {
      PostProcessProfile::Parse(c.json, "post.asset");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// GetDepthOfField gives a pointer into the profile, so a shallow copy would let an edit to one
// profile change another. Copy construction and assignment are tried separately, as either could
// go wrong alone.
TEST(PostProcessProfileTest, ACopyIsDeepAndAnAddedDepthOfFieldIsOnWithDefaults) {
  PostProcessProfile cached = PostProcessProfile::Parse(kProfile, "post.asset");
  PostProcessProfile copy = cached;
  copy.GetDepthOfField()->aperture = 1;
  // Still the 4 from the JSON, although the copy now holds 1.
  EXPECT_FLOAT_EQ(cached.GetDepthOfField()->aperture, 4);
  PostProcessProfile assigned;
  assigned = cached;
  assigned.GetDepthOfField()->enabled = true;
  EXPECT_FALSE(cached.GetDepthOfField()->enabled);

  PostProcessProfile empty;
  // A profile without the effect gives null, so callers have to check before they use the pointer.
  EXPECT_EQ(empty.GetDepthOfField(), nullptr);
  DepthOfField& added = empty.AddDepthOfField();
  EXPECT_TRUE(added.enabled);
  // Equal addresses show that a second call returns the effect already there and does not reset it
  // or add another.
  EXPECT_EQ(&empty.AddDepthOfField(), &added);  // get-or-add
  empty.RemoveDepthOfField();
  EXPECT_FALSE(empty.HasEffect("DepthOfField"));
}

class PostProcessVolumeTemplateTest : public EngineTest {
 protected:
  // Parsing uses the engine's own factories, so what is registered there decides which component
  // types and fields are accepted.
  std::shared_ptr<ObjectTemplate> Parse(std::string_view json) {
    return ObjectTemplate::Parse(json, "camera.json", engine().factories(), engine().layers());
  }
};

// Two objects are made from one template and the first one's profile is edited. If the template
// handed out its parsed profile itself, the second object would read 9 and not 2.
TEST_F(PostProcessVolumeTemplateTest, TakesItsFieldsAndAnInlineProfileOfItsOwn) {
  auto tmpl = Parse(R"({"name": "Camera", "components": [{"type": "PostProcessVolume",
    "isGlobal": true, "weight": 0.25, "priority": 3,
    "profile": {"effects": {"DepthOfField": {"aperture": 2}}}}]})");
  SceneObject& first = tmpl->Instantiate(engine());
  SceneObject& second = tmpl->Instantiate(engine());
  auto* volume = first.GetComponent<PostProcessVolume>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isGlobal);
  EXPECT_FLOAT_EQ(volume->weight, 0.25f);
  EXPECT_FLOAT_EQ(volume->priority, 3);
  ASSERT_TRUE(volume->HasProfile());
  volume->profile()->GetDepthOfField()->aperture = 9;
  // Each instance holds its own profile.
  EXPECT_FLOAT_EQ(second.GetComponent<PostProcessVolume>()->profile()->GetDepthOfField()->aperture,
                  2);
}

// The two kinds of trouble end differently. Malformed fields make Parse throw before an object
// exists, while a profile given by name without a resolver still yields an object, with an error
// logged and the volume left without a profile.
TEST_F(PostProcessVolumeTemplateTest, RejectsBadFieldsAndLogsANamedProfileWithoutAResolver) {
  for (const char* bad : {R"("profile": 3)", R"("profile": {"effects": 1})", R"("weight": "x")"}) {
    // Splices the bad field into an otherwise valid component, so that the field is the one reason
    // for the throw. The last case becomes {"type": "PostProcessVolume", "weight": "x"}.
    const std::string json = std::string(R"({"name": "C", "components": [{"type": )") +
                             R"("PostProcessVolume", )" + bad + "}]}";
    EXPECT_THROW(Parse(json), std::exception) << bad;
  }
  SceneObject& object = Parse(R"({"name": "C", "components": [{"type": "PostProcessVolume",
               "profile": "Assets/post/warm.asset"}]})")
                            ->Instantiate(engine());
  EXPECT_FALSE(object.GetComponent<PostProcessVolume>()->HasProfile());
  // Compares the full list, so a second error line would fail the test as well.
  EXPECT_EQ(log_.Of(LogType::Error),
            std::vector<std::string>{
                "PostProcessVolume: no assets here for the profile 'Assets/post/warm.asset'"});
}

TEST_F(PostProcessVolumeTemplateTest, ANamedProfileComesFromTheResolver) {
  int asked = 0;
  // The tests above use this component type without registering it, so this call replaces the
  // engine's entry with one that has a resolver. It comes before Parse, which is handed these
  // factories.
  RegisterPostProcessTypes(engine().factories(), {[&asked](Engine&, const std::string& name) {
                             ++asked;
                             EXPECT_EQ(name, "Assets/post/warm.asset");
                             auto profile = std::make_shared<PostProcessProfile>();
                             // Differs from the 2, 4 and 9 used elsewhere, so reading 3 back shows
                             // that the profile came from this resolver.
                             profile->AddDepthOfField().aperture = 3;
                             return profile;
                           }});
  SceneObject& object = Parse(R"({"name": "C", "components": [{"type": "PostProcessVolume",
               "profile": "Assets/post/warm.asset"}]})")
                            ->Instantiate(engine());
  // Parsing and instantiating together ask for the profile once for the one object.
  EXPECT_EQ(asked, 1);
  EXPECT_FLOAT_EQ(object.GetComponent<PostProcessVolume>()->profile()->GetDepthOfField()->aperture,
                  3);
}

}  // namespace
}  // namespace hearth::engine::test
