/*
 * Passes a component's requests on to the world it reaches through its node, so they need `node_`
 * set.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

World& Component::GetWorld() const { return node_->GetWorld(); }
Clock& Component::Time() const { return node_->GetWorld().Time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed here, so IsActiveAndEnabled gives the new state while the world
  // reacts.
  GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }
void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace engine
