#pragma once
// Base of the host's procedures: the framework's procedure plus whether it runs on the native
// start-up path (nothing in the host reads it), and the few steps every start-up procedure shares:
// localized texts, reports to the platform SDK, the failure box that quits, and continuations that
// do nothing once the procedure is gone.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/procedure_base.h"

namespace hearth::engine {
class Engine;
}

namespace hearth {

class ProcedureBase : public framework::ProcedureBase {
 public:
  virtual bool UseNative() const = 0;

  // Exit code of a run that ended on the button of a start-up failure box.
  static constexpr int kStartupFailedExitCode = 1;

 protected:
  // The localized text of `key` with its arguments; the key itself without a localization manager.
  static std::string Localized(const std::string& key, const std::vector<std::string>& args = {});
  // Ends the application through the engine (not through the framework's shutdown).
  static void QuitApplication(engine::Engine& engine, int exitCode = 0);
  // The loading screen's OK box with `text`; its button quits with kStartupFailedExitCode. Without
  // a loading screen the text is logged as an error and the application quits at once.
  static void ShowFailureBox(engine::Engine& engine, const std::string& text);
  // Sets ClientApp.Version to the application version with "_" for "." (no resource version) and
  // shows it as the loading screen's version label, "ver." followed by it.
  static void ShowAppVersion(const engine::Engine& engine);
  // One report to the platform SDK, answered by nothing; ignored without an SDK component.
  static void ReportToSDK(const std::string& method, const std::vector<std::string>& args);

  // `f` wrapped so that it does nothing once this procedure has been destroyed: SDK answers, web
  // requests and resource continuations may arrive after the procedure manager is gone.
  template <class F>
  auto WhileAlive(F f) const {
    return [alive = std::weak_ptr<const int>(alive_), f = std::move(f)](auto&&... args) mutable {
      if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace hearth
