// The preload list as the preload procedure splits and checks it. A list the procedure accepts
// must be exactly what the content build's writer makes of its names.
#include "hearth-content/preload_list.h"

#include "fuzz_target.h"
#include "hearth-content/build_config.h"
#include "host/startup/procedure_pre_load.h"

HEARTH_FUZZ_TARGET(preload_list) {
  const std::string text(hearth::fuzz::Text(input));
  const std::vector<std::string> names = hearth::ProcedurePreLoad::SplitList(text);
  const std::vector<std::string> problems = hearth::ProcedurePreLoad::ListProblems(names);
  if (!problems.empty() || names.empty()) return;
  try {
    if (hearth::tools::PreloadList::Compose(names) != text) {
      hearth::fuzz::Fault("an accepted list that its writer writes differently");
    }
  } catch (const hearth::tools::BuildError& e) {
    hearth::fuzz::Fault(std::string("an accepted list that its writer refuses: ") + e.what());
  }
}
