/*
 * Publishes the plain frame counter and the two frame-rate components to Lua. Scripts can create
 * and drive a counter of their own, while the components are bound as behaviours with their state
 * as fields. Both components also get the same pair of label properties from one shared template.
 */
#include <memory>

#include "engine/scene_object.h"
#include "host/gameplay/fps.h"
#include "host/gameplay/gameplay_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
// Works for any class with a const Label() method. The label is built anew on each read, so the
// properties follow the current state; a hidden FpsComponent gives empty text and a default
// rectangle.
template <class C>
void AddFpsLabel(lua::Class<C>& cls) {
  cls.Property(
         "labelText", [](const C& c) { return c.Label().text; },
         "the text its GUI pass draws (empty when hidden)")
      .Property(
          "labelRect", [](const C& c) { return c.Label().rect; }, "where it draws it");
}
}  // namespace

void RegisterFpsScripts(lua::State& state, engine::Engine&) {
  lua::Class<Fps>(state, "Fps", "Counts frames over intervals of real time")
      .Constructor([](float updateInterval) { return std::make_shared<Fps>(updateInterval); },
                   {"updateInterval"}, "an interval <= 0 leaves every value 0")
      .Property("UpdateInterval", &Fps::UpdateInterval, &Fps::set_UpdateInterval,
                "seconds per report; values <= 0 are ignored, others start over")
      .Property("CurrentFps", &Fps::CurrentFps, "frames per second of the last interval")
      .Method("Update", &Fps::Update, {"elapseSeconds", "realElapseSeconds"},
              "counts a frame of realElapseSeconds");
  // The class object is kept in a variable so that AddFpsLabel can add to the same binding after
  // the chain below.
  auto host = lua::Class<FpsComponent>(state, "FpsComponent",
                                       "Shows the frame rate outside development builds");
  // Since m_Fps hands out a copy, a script that changes its interval or feeds it frames leaves the
  // display untouched.
  host.Base<engine::Behaviour>()
      .Field("m_ShowFps", &FpsComponent::m_ShowFps,
             "whether it shows (never in development builds)")
      .Field("m_Skin", &FpsComponent::m_Skin, "the GUI skin")
      .Property(
          "m_Fps", [](const FpsComponent& c) { return std::make_shared<Fps>(c.m_Fps); },
          "a copy of its counter");
  AddFpsLabel(host);
  auto root = lua::Class<RootFpsComponent>(
      state, "RootFpsComponent",
      "The game's other FpsComponent (outside the host's namespace): the mean per-frame rate");
  // A new updateInterval counts only from the next report, because timeleft was already loaded
  // from the old one.
  root.Base<engine::Behaviour>()
      .Field("updateInterval", &RootFpsComponent::updateInterval, "seconds per report (1)")
      .Field("fps", &RootFpsComponent::fps, "the last report (15 before the first)")
      .Field("accum", &RootFpsComponent::accum, "sum of the interval's per-frame rates")
      .Field("frames", &RootFpsComponent::frames, "frames of the interval")
      .Field("timeleft", &RootFpsComponent::timeleft, "seconds to the next report")
      .Field("lastSample", &RootFpsComponent::lastSample, "real time of the last frame")
      .Field("gotIntervals", &RootFpsComponent::gotIntervals, "reports so far");
  AddFpsLabel(root);
}

}  // namespace hearth
