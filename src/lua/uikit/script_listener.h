#pragma once
// A script function as a toolkit listener. The function gets its own copy of the event (type,
// sender, target, touch id, position, data); stopping or preventing the default on that copy
// reaches the toolkit. An error in the script is logged, so the dispatch goes on.
#include <memory>

#include "engine/log.h"
#include "lua/function.h"
#include "uikit/ui_event.h"
#include "uikit/ui_object.h"

namespace hearth::lua::uikit {

class ScriptListener {
 public:
  using Function = lua::Function<void(std::shared_ptr<hearth::uikit::UiEvent>)>;

  ScriptListener(Function function, engine::Logger& log)
      : function_(std::move(function)), log_(&log) {}

  void operator()(hearth::uikit::UiEvent& event) const;
  const Function& function() const { return function_; }

  // Whether listener is a ScriptListener that calls function.
  static bool Calls(const hearth::uikit::UiObject::Listener& listener, const Function& function);

 private:
  Function function_;
  engine::Logger* log_;
};

}  // namespace hearth::lua::uikit
