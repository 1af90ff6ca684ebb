// The PlayableDirector on a real engine: outputs and generic bindings, tracks acting on bound
// objects as the time passes them, and the wrap modes at the end.
#include "engine/animation/playable_director.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_json.h"
#include "engine/animation/animator.h"
#include "engine/engine_fixture.h"
#include "engine/object_template.h"

namespace hearth::engine::test {
namespace {

// 2 s: the hero attacks at 0.5, the flash is on from 1 to 1.5, a signal "cue" at 1.2.
constexpr const char* kTimelineJson = R"({"type": "TimelineAsset", "name": "Intro", "duration": 2,
  "tracks": [
    {"name": "Hero", "type": "AnimationTrack", "clips": [{"start": 0.5, "duration": 1, "state": "attack"}]},
    {"name": "Flash", "type": "ActivationTrack", "clips": [{"start": 1, "duration": 0.5}]},
    {"name": "Cues", "type": "SignalTrack", "clips": [{"start": 1.2, "message": "cue", "parameter": "boom"}]}]})";

// No defaultState is given, so the first state, idle, is the one the hero starts in. The name
// attack is what the Hero track's clip asks for.
constexpr const char* kDirectorHeroController = R"({"states": [
  {"name": "idle", "clip": {"name": "idle", "length": 1, "loop": true}},
  {"name": "attack", "clip": {"name": "attack", "length": 1}}]})";

class CueSink : public Behaviour {
 public:
  explicit CueSink(SceneObject& owner) : Behaviour(owner) {
    RegisterMessage("cue", [this](const std::string& arg) { cues.push_back(arg); });
  }
  std::vector<std::string> cues;
};

rapidjson::Document DirectorParse(const char* json) {
  rapidjson::Document doc;
  doc.Parse(json);
  EXPECT_FALSE(doc.HasParseError());
  return doc;
}

// The director sits on Stage and reaches the others through bindings, so none of them is its
// child. Flash starts inactive so that the activation track has something to change. A frame takes
// 0.1 s, and dir_ comes before engine_ because the engine is built from its path.
class DirectorTest : public ::testing::Test {
 protected:
  DirectorTest() : engine_(MakeEngine(dir_.path(), 0.1)) {
    stage_ = &engine_->CreateObject("Stage");
    director_ = &stage_->AddComponent<PlayableDirector>();
    hero_ = &engine_->CreateObject("Hero");
    animator_ = &hero_->AddComponent<Animator>();
    animator_->set_runtimeAnimatorController(
        ParseAnimatorController(DirectorParse(kDirectorHeroController), nullptr));
    flash_ = &engine_->CreateObject("Flash");
    flash_->SetActive(false);
    sink_ = &engine_->CreateObject("Sink").AddComponent<CueSink>();
    timeline_ = ParseTimelineAsset(DirectorParse(kTimelineJson));
    director_->set_playableAsset(timeline_);
  }
  // Gives the track object behind a stream name, which is the key that bindings are stored under;
  // null when the asset has no such stream.
  Object* Output(const std::string& stream) {
    for (const PlayableBinding& b : director_->playableAsset()->outputs()) {
      if (b.streamName == stream) return b.sourceObject;
    }
    return nullptr;
  }
  // Must come after the asset is set, since Output searches the director's current asset. The
  // animation track gets an Animator, the other two a scene object.
  void BindAll() {
    director_->SetGenericBinding(Output("Hero"), animator_);
    director_->SetGenericBinding(Output("Flash"), flash_);
    director_->SetGenericBinding(Output("Cues"), &sink_->scene_object());
  }
  TempFolder dir_;
  std::unique_ptr<Engine> engine_;
  SceneObject* stage_;
  PlayableDirector* director_;
  SceneObject* hero_;
  Animator* animator_;
  SceneObject* flash_;
  CueSink* sink_;
  std::shared_ptr<TimelineAsset> timeline_;
};

TEST_F(DirectorTest, OutputsAreTheTracksAndBindingsAreKeyedByThem) {
  const auto outputs = timeline_->outputs();
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(outputs[0].streamName, "Hero");
  EXPECT_EQ(outputs[0].sourceObject->name(), "Hero");
  EXPECT_EQ(director_->duration(), 2.0);
  EXPECT_EQ(director_->GetGenericBinding(Output("Hero")), nullptr);
  BindAll();
  EXPECT_EQ(director_->GetGenericBinding(Output("Hero")), animator_);
  EXPECT_EQ(director_->GetGenericBinding(Output("Flash")), flash_);
  director_->SetGenericBinding(Output("Hero"), hero_);  // rebinding replaces
  EXPECT_EQ(director_->GetGenericBinding(Output("Hero")), hero_);
  director_->SetGenericBinding(Output("Hero"), nullptr);
  EXPECT_EQ(director_->GetGenericBinding(Output("Hero")), nullptr);
  // A destroyed object reads as unbound.
  director_->SetGenericBinding(Output("Flash"), flash_);
  engine_->Destroy(*flash_, true);
  EXPECT_EQ(director_->GetGenericBinding(Output("Flash")), nullptr);
}

TEST_F(DirectorTest, TracksActAsTheTimePassesThem) {
  BindAll();
  director_->Play();
  struct Moment {
    int frames;  // frames of 0.1 s run before looking
    const char* state;
    bool flash;
    std::size_t cues;
  };
  // The looks fall at 0.4, 0.6, 1.1, 1.3 and 1.6 s, about 0.1 s or more from the edges at 0.5, 1,
  // 1.2 and 1.5, so rounding in the summed time cannot decide a case. At 1.6 the Hero clip is
  // over, yet the animator is still in attack: the end of a clip does not switch the state back.
  const Moment moments[] = {{4, "idle", false, 0},
                            {2, "attack", false, 0},
                            {5, "attack", true, 0},
                            {2, "attack", true, 1},
                            {3, "attack", false, 1}};
  double expected_time = 0;
  for (const Moment& m : moments) {
    for (int i = 0; i < m.frames; ++i) engine_->RunFrame();
    expected_time += m.frames * 0.1;
    SCOPED_TRACE(expected_time);
    EXPECT_NEAR(director_->time(), expected_time, 1e-4);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName(m.state));
    EXPECT_EQ(flash_->activeSelf(), m.flash);
    EXPECT_EQ(sink_->cues.size(), m.cues);
  }
  EXPECT_EQ(sink_->cues, std::vector<std::string>{"boom"});
  director_->Pause();
  engine_->RunFrame();
  EXPECT_NEAR(director_->time(), 1.6, 1e-4);
}

TEST_F(DirectorTest, WrapModesAtTheEnd) {
  struct WrapCase {
    const char* name;
    DirectorWrapMode mode;
    double time_after;  // after 2.3 s of play
    PlayState state;
    std::size_t cues;
  };
  // 23 steps of 0.1 s overrun the 2 s timeline by 0.3 s, which Loop carries into its next pass.
  // The cue at 1.2 has come once in each mode, as 0.3 is still before it. Loop must stay last in
  // the table: the ten steps after it go on from its 0.3 s to 1.3 s and so pass the cue again.
  const WrapCase cases[] = {
      {"none stops at 0", DirectorWrapMode::None, 0.0, PlayState::Paused, 1},
      {"hold stays at the end", DirectorWrapMode::Hold, 2.0, PlayState::Playing, 1},
      {"loop starts over", DirectorWrapMode::Loop, 0.3, PlayState::Playing, 1},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the asset and playing again bring the time back to 0 between them: the hold case
    // leaves it at 2, and the loop case after it still ends at 0.3.
    director_->set_playableAsset(timeline_);
    sink_->cues.clear();
    BindAll();
    director_->set_extrapolationMode(c.mode);
    director_->Play();
    for (int i = 0; i < 23; ++i) director_->Advance(0.1);
    EXPECT_NEAR(director_->time(), c.time_after, 1e-4);
    EXPECT_EQ(director_->state(), c.state);
    EXPECT_EQ(sink_->cues.size(), c.cues);
  }
  // A looping director replays its signal on the next pass.
  for (int i = 0; i < 10; ++i) director_->Advance(0.1);
  EXPECT_EQ(sink_->cues.size(), 2u);
}

TEST(DirectorTemplate, InlineTimelineWithBindingsByPath) {
  TempFolder dir;
  auto engine = MakeEngine(dir.path(), 0.1);
  const std::string json =
      std::string(R"({"name": "Stage", "components": [{"type": "PlayableDirector",
      "extrapolationMode": "Loop", "bindings": {"Flash": "Flash", "Cues": ""}, "playableAsset": )") +
      kTimelineJson + R"(}], "children": [{"name": "Flash", "active": false}]})";
  // Bindings in a template go from a track's name to an object's path. Flash resolves to the child
  // although that is inactive, Cues to the object that holds the director, and the Hero track has
  // no entry.
  auto tmpl = ObjectTemplate::Parse(json, "stage.template", engine->factories(), engine->layers());
  SceneObject& stage = tmpl->Instantiate(*engine);
  auto* director = stage.GetComponent<PlayableDirector>();
  ASSERT_TRUE(director);
  EXPECT_EQ(director->extrapolationMode(), DirectorWrapMode::Loop);
  EXPECT_EQ(director->state(), PlayState::Playing);  // plays on awake
  auto* timeline = dynamic_cast<TimelineAsset*>(director->playableAsset().get());
  ASSERT_TRUE(timeline);
  // FindTrack hands out a const track, while the binding is looked up by a plain Object pointer;
  // the cast is there to form that key.
  EXPECT_EQ(director->GetGenericBinding(const_cast<TrackAsset*>(timeline->FindTrack("Cues"))),
            &stage);
  Object* flash =
      director->GetGenericBinding(const_cast<TrackAsset*>(timeline->FindTrack("Flash")));
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->name(), "Flash");

  const std::string bad =
      R"({"name": "S", "components": [{"type": "PlayableDirector", "playableAsset":
      {"tracks": [{"name": "T", "type": "AudioTrack"}]}}]})";
  try {
    ObjectTemplate::Parse(bad, "bad.template", engine->factories(), engine->layers());
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("playableAsset: tracks[0].type"), std::string::npos)
        << e.what();
  }
}

// A playable track's clip kind that records what the director tells it.
class RecordingPlayable : public PlayableBehaviour {
 public:
  // The log is held by reference, so the playables of a test write into one list and the order of
  // their calls can be compared.
  explicit RecordingPlayable(std::vector<std::string>& log, std::string tag)
      : log_(log), tag_(std::move(tag)) {}
  void OnBehaviourPlay(PlayableDirector& d, const TimelineClip& clip) override {
    log_.push_back(tag_ + " play " + std::to_string(clip.duration).substr(0, 3));
  }
  void ProcessFrame(PlayableDirector& d, double delta) override {
    log_.push_back(tag_ + " frame");
    // Called after the entry is stored, so a callback that stops the director leaves its frame
    // ahead of the pause and stop that follow.
    if (on_frame) on_frame(d);
  }
  void OnBehaviourPause(PlayableDirector&) override { log_.push_back(tag_ + " pause"); }
  void OnGraphStop(PlayableDirector&) override { log_.push_back(tag_ + " stop"); }
  std::function<void(PlayableDirector&)> on_frame;

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

TEST_F(DirectorTest, PlayableClipsRunTheirBehavioursInsideTheClipAndStopWithTheTimeline) {
  LogCapture errors(engine_->log());
  auto count_logged = [&errors](std::string_view part) {
    int n = 0;
    for (const std::string& line : errors.Of(LogType::Error))
      n += line.find(part) != std::string::npos;
    return n;
  };
  std::vector<std::string> log;
  std::function<void(PlayableDirector&)> on_frame;
  // The factory runs when the director builds a clip's playable, not while the timeline is parsed,
  // as ParseTimelineAsset gets no factories. A FieldError thrown here ends up as one logged error,
  // and the other clips still play.
  engine_->factories().RegisterPlayable("Recording", [&](const rapidjson::Value& fields) {
    if (!fields.HasMember("tag")) throw FieldError("tag: missing");
    auto p = std::make_unique<RecordingPlayable>(log, fields["tag"].GetString());
    // Copies the callback as it stands now, so a later change of on_frame reaches only playables
    // built after it. The last part of the test counts on Play building new ones.
    p->on_frame = on_frame;
    return p;
  });
  // The first clip runs from 0.2 to 0.5. The second lacks the tag the factory asks for, and the
  // third has a kind nobody registered.
  const char* json = R"({"type": "TimelineAsset", "name": "P", "duration": 1, "tracks": [
    {"name": "Slow", "type": "PlayableTrack", "clips": [
      {"start": 0.2, "duration": 0.3, "asset": {"type": "Recording", "tag": "a"}},
      {"start": 0.6, "duration": 0.2, "asset": {"type": "Recording"}},
      {"start": 0.6, "duration": 0.2, "asset": {"type": "Unknown"}}]}]})";
  director_->set_playableAsset(ParseTimelineAsset(DirectorParse(json)));
  director_->Play();
  EXPECT_TRUE(log.empty());
  // The step to 0.1 records nothing. The step to 0.2 enters the clip and brings play and a frame
  // together, then 0.3 and 0.4 bring a frame each.
  for (int i = 0; i < 4; ++i) director_->Advance(0.1);  // 0.1 .. 0.4
  EXPECT_EQ(log, (std::vector<std::string>{"a play 0.3", "a frame", "a frame", "a frame"}));
  log.clear();
  // These steps run from 0.5 to 1.1. One more frame comes around the clip's end at 0.5, then its
  // pause; stop waits for the timeline's end at 1 and brings no second pause.
  for (int i = 0; i < 7; ++i) director_->Advance(0.1);  // past the end: stops (wrap None)
  EXPECT_EQ(log, (std::vector<std::string>{"a frame", "a pause", "a stop"}));
  EXPECT_EQ(director_->state(), PlayState::Paused);
  EXPECT_EQ(count_logged("unknown kind 'Unknown'"), 1);
  EXPECT_EQ(count_logged("tag: missing"), 1);

  // Stopping inside a clip pauses it and stops the graph; a behaviour may stop it itself.
  log.clear();
  director_->Play();
  for (int i = 0; i < 2; ++i) director_->Advance(0.1);
  director_->Stop();
  EXPECT_EQ(log, (std::vector<std::string>{"a play 0.3", "a frame", "a pause", "a stop"}));
  log.clear();
  on_frame = [](PlayableDirector& d) { d.Stop(); };
  director_->Play();
  // The first frame, at 0.2, stops the director from inside ProcessFrame. The two steps left find
  // it paused and add nothing, where the clip would otherwise get frames at 0.3 and 0.4.
  for (int i = 0; i < 4; ++i) director_->Advance(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a play 0.3", "a frame", "a pause", "a stop"}));
  EXPECT_EQ(director_->state(), PlayState::Paused);
}

// A missing asset, one that is not an object and one without a type are refused while parsing. A
// type that is given but unknown comes to light only when the timeline plays.
TEST(DirectorJson, PlayableClipsNeedAnAssetOfAKind) {
  for (const char* clip : {R"({"start": 0})", R"({"start": 0, "asset": 3})",
                           R"({"start": 0, "asset": {"tag": "x"}})"}) {
    const std::string json =
        std::string(R"({"tracks": [{"name": "T", "type": "PlayableTrack", "clips": [)") + clip +
        "]}]}";
    EXPECT_THROW(ParseTimelineAsset(DirectorParse(json.c_str())), Error) << clip;
  }
}

}  // namespace
}  // namespace hearth::engine::test
