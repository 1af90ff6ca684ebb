#include "host/startup/procedure_package_mode.h"

#include "engine/engine.h"
#include "framework/core/procedure_owner.h"
#include "framework/resource/resource_component.h"
#include "host/app/client_app.h"
#include "host/startup/procedure_pre_load.h"

namespace hearth {

namespace {
constexpr const char* kPackageModeNoResource =
    "ProcedurePackageMode: there is no resource manager in the start scene";
}  // namespace

// Packs that cannot be read are logged by the resource manager; preload then fails on the first
// asset it cannot load and says so.
void ProcedurePackageMode::OnEnter(framework::ProcedureOwner& owner) {
  if (framework::ResourceComponent* resource = ClientApp::Resource.Get(); resource != nullptr) {
    resource->InitResources(WhileAlive([this] { IsDone = true; }));
  } else {
    owner.engine().log().Error(kPackageModeNoResource);
    IsDone = true;
  }
  ShowAppVersion(owner.engine());
}

void ProcedurePackageMode::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                                    float realElapseSeconds) {
  if (IsDone) ChangeState<ProcedurePreLoad>(owner);
}

}  // namespace hearth
