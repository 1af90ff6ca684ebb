// The player's renderer: screenshot requests, the times they are taken at, and a real SDL window
// under a private Xvfb display that shows the same frame as headless and turns a left click into
// the toolkit's touch 0.
#include "player/render_session.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "player/player_options.h"
#include "render/gpu_renderer.h"
#include "render/image_compare.h"
#include "support/test_engine.h"
#include "uikit/stage.h"
#include "uikit/stage_component.h"
#include "uikit/ui_button.h"

// POSIX leaves it to the program to declare this variable; it is handed to posix_spawnp so that
// Xvfb inherits the environment.
extern char** environ;

// The X side of a window (SDL's D-Bus connection, Mesa's GLX driver) keeps a few allocations for
// the life of the process; they are the libraries', not ours.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its exact name, hence the C linkage. The result is a
  // list of patterns, one to a line, matched against the call stacks of leaks.
  return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libX11.so\n";
}

namespace hearth::player {
namespace {

// The part before the first colon must be a whole non-negative number or the word "end", and the
// path after it must not be empty. "2s" shows that a number with trailing text is refused.
TEST(ScreenshotRequestTest, TimesAndPathsAreParsedAndMalformedRequestsRefused) {
  struct Case {
    const char* text;
    bool ok;
    double seconds;
    bool at_end;
    const char* path;
  };
  const Case cases[] = {
      {"2:shots/a.png", true, 2, false, "shots/a.png"},
      {"0.25:/tmp/x:y.png", true, 0.25, false, "/tmp/x:y.png"},  // the first colon splits
      {"end:last.png", true, 0, true, "last.png"},
      {"a.png", false, 0, false, ""},
      {":a.png", false, 0, false, ""},
      {"2:", false, 0, false, ""},
      {"-1:a.png", false, 0, false, ""},
      {"2s:a.png", false, 0, false, ""},
      {"nan:a.png", false, 0, false, ""},
  };
  for (const Case& c : cases) {
    auto shot = ParseScreenshot(c.text);
    EXPECT_EQ(static_cast<bool>(shot), c.ok) << c.text;
    // Refused requests have no fields to compare, and a parse that failed unexpectedly must not be
    // read through after the check above has reported it.
    if (!shot || !c.ok) continue;
    EXPECT_DOUBLE_EQ(shot->seconds, c.seconds) << c.text;
    EXPECT_EQ(shot->at_end, c.at_end) << c.text;
    EXPECT_EQ(shot->path, c.path) << c.text;
  }
}

// A world of one coloured cube seen by one camera.
void RenderSessionScene(engine::Engine& engine) {
  // The camera stands at z -4 and the shape is a single triangle in the plane z = 0. The
  // background and the material both have fixed colours and there is no light, which keeps the
  // picture the same from one renderer to another.
  engine::SceneObject& camera_object = engine.CreateObject("Camera");
  camera_object.transform().set_position({0, 0, -4});
  auto& camera = camera_object.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  auto mesh = std::make_shared<engine::Mesh>("tri");
  mesh->set_vertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
  mesh->set_triangles({0, 1, 2});
  auto material = std::make_shared<engine::Material>(engine.shaders().Find("Unlit/Color"));
  material->set_color({1, 0.5f, 0, 1});
  engine::SceneObject& shape = engine.CreateObject("Shape");
  auto& renderer = shape.AddComponent<engine::MeshRenderer>();
  renderer.set_mesh(mesh);
  renderer.set_sharedMaterial(material);
}

TEST(RenderSessionTest, ScreenshotsAreTakenAtTheGamesTimeAndTheLastFrameAtTheEnd) {
  testing::TempDir dir;
  engine::EngineConfig config;
  config.application.screen_width = 64;
  config.application.screen_height = 48;
  // Each frame advances the game by 0.1 s; the screenshot times are measured in this time and not
  // in real time.
  auto engine = testing::MakeTestEngine(dir.path(), 0.1, config);
  RenderSessionScene(*engine);
  PlayerOptions options;
  options.screen_width = 64;
  options.screen_height = 48;
  const auto shots = dir.path() / "shots";
  // The time 0.25 falls between two frames and is served by the first frame at or after it. The
  // run lasts only 0.5 s, so 99 never comes due and is left for Finish.
  options.screenshots = {"0.25:" + (shots / "quarter.png").string(),
                         "99:" + (shots / "never.png").string(),
                         "end:" + (shots / "end.png").string()};
  options.screenshot_every = "0.2:" + (shots / "every").string();
  auto session = RenderSession::Start(*engine, options);
  ASSERT_TRUE(session) << session.error();
  ASSERT_NE(*session, nullptr);
  // AfterFrame follows every RunFrame, because it captures the frame just drawn; Finish comes
  // once, after the last.
  for (int i = 0; i < 5; ++i) {
    engine->RunFrame();
    (*session)->AfterFrame();
  }
  (*session)->Finish();
  // Frames end at 0.1, 0.2, ... 0.5 s: the quarter at 0.3 s, every 0.2 s at 0.2 and 0.4 s; the
  // shot the run never reached and the end's come from the last frame.
  const auto every = shots / "every";
  // The list is in the order of writing, not of the requests: 0.2 s, 0.3 s and 0.4 s, then the two
  // left for the end. The repeated shots carry their time in the file name.
  EXPECT_EQ((*session)->written(),
            (std::vector<std::string>{
                (every / "screenshot-0000.200s.png").string(), (shots / "quarter.png").string(),
                (every / "screenshot-0000.400s.png").string(), (shots / "never.png").string(),
                (shots / "end.png").string()}));
  for (const auto& file : (*session)->written()) EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(RenderSessionTest, NoRenderLeavesTheEngineWithoutGraphicsAndBadRequestsAreRefused) {
  testing::TempDir dir;
  auto engine = testing::MakeTestEngine(dir.path());
  PlayerOptions options;
  options.no_render = true;
  auto none = RenderSession::Start(*engine, options);
  // Having no renderer is a success that holds a null session, not an error, so a caller has to
  // check for both before using it.
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, nullptr);
  EXPECT_EQ(engine->graphics(), nullptr);
  // The engine must still run frames when it has no graphics.
  EXPECT_TRUE(engine->RunFrame());
  options.no_render = false;
  // An interval of zero would never move on to a next shot, so it is refused.
  options.screenshot_every = "0:folder";
  EXPECT_FALSE(RenderSession::Start(*engine, options));
  // Cleared so that the next refusal can only come from the screenshot request, whose text the
  // error must quote.
  options.screenshot_every.clear();
  options.screenshots = {"soon:x.png"};
  auto refused = RenderSession::Start(*engine, options);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("soon:x.png"), std::string::npos);
}

// A private X display for the window tests, stopped with the fixture.
class XvfbDisplay {
 public:
  // Looks for a free display number and waits until its server is up. The search starts between 90
  // and 139 depending on the process id, which makes it less likely that parallel test processes
  // pick the same number. If no server comes up, pid_ stays 0 and running() returns false.
  XvfbDisplay() {
    for (int number = 90 + (getpid() % 50); number < 200 && pid_ == 0; ++number) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      // The socket file marks a number as taken. It is also what the wait below looks for, so a
      // file that already existed would be mistaken for the new server.
      if (std::filesystem::exists(socket)) continue;
      const std::string display = ":" + std::to_string(number);
      std::vector<std::string> args = {"Xvfb",       display,     "-screen", "0",
                                       "640x480x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      // The pointers refer to the strings in args, which must not change until the spawn; the list
      // has to end with a null pointer.
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      // When Xvfb cannot be started at all, another display number would not help, so the search
      // ends here.
      if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) return;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      // After ten seconds without a socket the server is stopped and reaped, so no child process
      // is left behind, and the next number is tried.
      if (!std::filesystem::exists(socket)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        continue;
      }
      // Set only once the socket exists, so a non-zero pid_ means a display that clients can
      // connect to. It also ends the loop.
      pid_ = pid;
      display_ = display;
    }
  }
  // Waiting after the signal reaps the child, so the server has ended before the fixture is gone.
  ~XvfbDisplay() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ != 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

class WindowSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so DISPLAY is left unset on a machine without Xvfb.
    if (!xvfb_.running()) GTEST_SKIP() << "Xvfb cannot start here";
    // Kept loaded, so that what they keep is still named at exit (see the suppressions above).
    for (const char* library :
         {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      // The handles are dropped on purpose, as the libraries are to stay for the life of the
      // process. The result is ignored, so a library missing on this machine does not fail the
      // test.
      dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
    // Must be set before a session opens its window, because SDL finds the X server through this
    // variable. TearDown removes it again, since the display ends with the fixture.
    setenv("DISPLAY", xvfb_.display().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }
  std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.application.screen_width = 160;
    config.application.screen_height = 120;
    return testing::MakeTestEngine(dir_.path(), 0.02, config);
  }
  // Both kinds of session get the same screen of 160 by 120; the scale of 2 enlarges only the
  // window, to 320 by 240.
  PlayerOptions Options(bool window) {
    PlayerOptions options;
    options.window = window;
    options.window_scale = 2;
    options.screen_width = 160;
    options.screen_height = 120;
    return options;
  }

  // Belongs to the fixture, so the server outlives the engines and sessions, which are local to
  // the test bodies.
  XvfbDisplay xvfb_;
  testing::TempDir dir_;
};

TEST_F(WindowSessionTest, AWindowShowsTheSameFrameAsHeadless) {
  // The window first: GLX does not take a context made current after an EGL one in this thread.
  engine::ScreenPixels actual;
  {
    auto window_engine = MakeEngine();
    RenderSessionScene(*window_engine);
    auto window = RenderSession::Start(*window_engine, Options(true));
    ASSERT_TRUE(window) << window.error();
    ASSERT_NE((*window)->renderer().context().window(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize((*window)->renderer().context().window(), &w, &h);
    EXPECT_EQ(w, 320);  // the screen at the window's scale
    EXPECT_EQ(h, 240);
    window_engine->RunFrame();
    (*window)->AfterFrame();
    // Copied into a variable outside the block, because the window is closed before the headless
    // frame is drawn.
    actual = (*window)->renderer().ReadScreenPixels();
    window->reset();
  }
  auto headless_engine = MakeEngine();
  RenderSessionScene(*headless_engine);
  auto headless = RenderSession::Start(*headless_engine, Options(false));
  ASSERT_TRUE(headless) << headless.error();
  headless_engine->RunFrame();
  const engine::ScreenPixels expected = (*headless)->renderer().ReadScreenPixels();
  // Guards against comparing an empty read-back.
  ASSERT_FALSE(actual.rgba.empty());
  const render::ImageComparison same = render::CompareImages(
      {expected.width, expected.height, expected.rgba}, {actual.width, actual.height, actual.rgba});
  EXPECT_TRUE(same.matches) << same.Describe();
}

TEST_F(WindowSessionTest, ALeftClickInTheWindowReachesAToolkitButton) {
  auto engine = MakeEngine();
  engine->CreateObject("Stage").AddComponent<uikit::StageComponent>();
  auto button = std::make_shared<uikit::UiButton>();
  // The button covers x 20 to 60 and y 30 to 50 in screen units, which the two click positions
  // below are chosen against.
  button->set_position({20, 30});
  button->set_size({40, 20});
  uikit::Stage::Of(*engine).root().AddChild(button);
  int clicks = 0;
  button->OnClick([&clicks](uikit::UiEvent&) { ++clicks; });
  auto session = RenderSession::Start(*engine, Options(true));
  ASSERT_TRUE(session) << session.error();
  // One frame runs before the click, so the stage and its button have been through an update when
  // the events arrive.
  engine->RunFrame();
  // Window pixels at twice the screen's: (80, 70) is the button's point (40, 35).
  SDL_Window* window = (*session)->renderer().context().window();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 80;
    event.button.y = 70;
    // SDL copies the event into its queue, so the local may go out of scope. Press and release are
    // both waiting before AfterFrame takes them in, and the following RunFrame must turn them into
    // exactly one click.
    SDL_PushEvent(&event);
  }
  (*session)->AfterFrame();
  engine->RunFrame();
  EXPECT_EQ(clicks, 1);
  // A click beside the button reaches nothing.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    // At the window's scale this is the screen point (150, 35): the same height as before, but
    // well to the right of the button's edge at 60.
    event.button.x = 300;
    event.button.y = 70;
    SDL_PushEvent(&event);
  }
  (*session)->AfterFrame();
  engine->RunFrame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hearth::player
