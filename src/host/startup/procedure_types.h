#pragma once
// Makes the host's procedures available to the procedure manager's configuration.
namespace hearth::framework {
class ProcedureTypes;
}

namespace hearth {

void RegisterProcedureTypes(framework::ProcedureTypes& types);

}  // namespace hearth
