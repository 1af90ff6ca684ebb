/*
 * Runs a fixed table of registration functions against one Lua state, in table order. The entries
 * share one signature, so the loop treats them alike, and a further class joins the script API by
 * adding its function to the table.
 */
#include "host/services/services_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

constexpr Registration kServicesRegistrations[] = {
    &RegisterWebRequestEventScript,
    &RegisterWebRequestEventRegisterScript,
    &RegisterCustomResourceComponentScript,
    &RegisterQualitySettingComponentScript,
    &RegisterLocalizationHelperScript,
    &RegisterLocalizationDataScript,
    &RegisterStringInfosScript,
    &RegisterStringItemScript,
    &RegisterXMLUtilityScript,
};
}  // namespace

void RegisterServicesScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kServicesRegistrations) registration(state, engine);
}

}  // namespace hearth
