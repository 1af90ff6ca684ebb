// QualityChangeEventArgs from Lua: its class-wide id and a Fill that takes nothing.
#include "host/app/app_events.h"
#include "host/event_args_script_test.h"

namespace hearth {
namespace {

using testing::EventArgsScriptTest;

TEST_F(EventArgsScriptTest, QualityChangeHasItsOwnEventIdAndFillReturnsTheSameObject) {
  ExpectOwnEventIds({{"QualityChangeEventArgs", QualityChangeEventArgs::EventId()}});
  ExpectSnippets(
      {{"local e = QualityChangeEventArgs.Acquire() return tostring(rawequal(e:Fill(), e))",
        "true"}});
}

}  // namespace
}  // namespace hearth
