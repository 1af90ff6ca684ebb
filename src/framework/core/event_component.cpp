#include "framework/core/event_component.h"

namespace hearth::framework {

EventComponent::EventComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner), pool_(owner.engine().log()) {}

}  // namespace hearth::framework
