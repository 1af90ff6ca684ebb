/*
 * Ties one scene object to one agent of Detour's crowd and carries state both ways. SyncParameters
 * pushes the tuning fields into the crowd, SetDestination goes through RequestTarget to hand it a
 * goal on the mesh, and AfterCrowdUpdate brings the moved position and heading back to the
 * transform. The link between the two is crowd_index_, negative while the agent is out of the
 * crowd, so the queries test it before they touch a dtCrowdAgent. Arrival is remembered here in
 * arrived_, because the crowd's own target is cleared at that moment.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/navigation/navigation.h"
#include "engine/transform.h"

namespace hearth::engine {

namespace {
// Nearer than this to its destination, an agent without a stopping distance has arrived.
constexpr float kAgentArriveEpsilon = 0.05f;

// The crowd works a request out over later updates; in these three states it stands, but its
// corridor is not final yet.
bool AgentTargetPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 AgentVec(const float* v) {
  return Vector3(v[0], v[1], v[2]);
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  // An agent that has already left the crowd has a negative index and needs no second removal.
  if (crowd_index_ >= 0) engine().navigation().RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
  engine().navigation().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  engine().navigation().RemoveAgent(*this);
}

void NavMeshAgent::PlaceInCrowd() {
  Navigation& nav = engine().navigation();
  dtCrowd* crowd = nav.crowd_;
  if (crowd == nullptr) return;
  pushed_ = Pushed{};
  Vector3 position = transform().position();
  // Start on the mesh point nearest the transform (the crowd's own search is tighter).
  dtPolyRef ref = 0;
  Vector3 nearest;
  // A default filter passes polygons with any flag set, so areaMask plays no part in choosing the
  // starting point. If nothing is found, the transform's own position is tried.
  dtQueryFilter all;
  if (dtStatusSucceed(crowd->getNavMeshQuery()->findNearestPoly(&position.x, &nav.query_extents_.x,
                                                                &all, &ref, &nearest.x)) &&
      ref != 0) {
    position = nearest;
  }
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxSpeed = speed;
  params.maxAcceleration = acceleration;
  // A negative index means the crowd had no free slot; the agent then stays out and isOnNavMesh()
  // answers false.
  crowd_index_ = crowd->addAgent(&position.x, &params);
  if (crowd_index_ < 0) return;
  // The params above only serve the join. The full, clamped set must follow before RequestTarget,
  // which searches with the area filter chosen here.
  SyncParameters(true);
  if (has_destination_ && !arrived_) RequestTarget();
}

void NavMeshAgent::SyncParameters(bool force) {
  Navigation& nav = engine().navigation();
  if (nav.crowd_ == nullptr || crowd_index_ < 0) return;
  // The braces fill Pushed in its declaration order. A tuning field missing from it could change
  // without the comparison below noticing.
  const Pushed now{speed,    acceleration,      radius,
                   height,   avoidancePriority, static_cast<int>(obstacleAvoidanceType),
                   areaMask, isStopped};
  if (!force && now == pushed_) return;
  pushed_ = now;
  dtCrowdAgentParams params{};
  params.radius = std::max(0.01f, radius);
  params.height = std::max(0.01f, height);
  params.maxAcceleration = std::max(0.0f, acceleration);
  // A stopped agent keeps its path and brakes to a halt.
  params.maxSpeed = isStopped ? 0 : std::max(0.0f, speed);
  // Both ranges grow with the body: a radius of 0.5 looks for neighbours within 6 units and for
  // path shortcuts within 15.
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION;
  const int quality = static_cast<int>(obstacleAvoidanceType);
  // Avoidance presets count from 0 while the qualities count from 1: quality 4 picks preset 3 and
  // quality 1 picks preset 0. Quality 0 leaves the flag off.
  if (quality > 0) {
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = static_cast<unsigned char>(std::min(quality, 4) - 1);
  }
  // Lower numbers matter more: they push the others aside and give way less themselves.
  const int priority = std::clamp(avoidancePriority, 0, 99);
  // Priority 0 gives a weight of 0.5, 50 about 1.51 and 99 gives 2.5.
  params.separationWeight = 0.5f + 2.0f * static_cast<float>(priority) / 99.0f;
  params.queryFilterType = static_cast<unsigned char>(nav.FilterFor(areaMask));
  nav.crowd_->updateAgentParameters(crowd_index_, &params);
}

bool NavMeshAgent::RequestTarget() {
  Navigation& nav = engine().navigation();
  dtCrowd* crowd = nav.crowd_;
  if (crowd == nullptr || crowd_index_ < 0) return false;
  const dtCrowdAgent* agent = crowd->getAgent(crowd_index_);
  dtPolyRef ref = 0;
  Vector3 nearest;
  const dtQueryFilter* filter = crowd->getFilter(agent->params.queryFilterType);
  if (dtStatusFailed(crowd->getNavMeshQuery()->findNearestPoly(
          &destination_.x, &nav.query_extents_.x, filter, &ref, &nearest.x)) ||
      ref == 0) {
    return false;
  }
  // From here on destination() reports the point on the mesh, not the one the caller asked for.
  // The request below only queues the search; pathPending() covers the wait.
  destination_ = nearest;
  return crowd->requestMoveTarget(crowd_index_, ref, &destination_.x);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isOnNavMesh()) {
    engine().log().Error(
        "\"SetDestination\" can only be called on an active agent that has been placed on a "
        "NavMesh.");
    return false;
  }
  // RequestTarget reads destination_ and may overwrite it, so the old state is saved first and put
  // back on failure. A refused call thus leaves the current trip as it was.
  const Vector3 previous = destination_;
  const bool had = has_destination_, was_arrived = arrived_;
  destination_ = target;
  has_destination_ = true;
  arrived_ = false;
  if (!RequestTarget()) {
    destination_ = previous;
    has_destination_ = had;
    arrived_ = was_arrived;
    return false;
  }
  return true;
}

void NavMeshAgent::ResetPath() {
  has_destination_ = false;
  arrived_ = false;
  dtCrowd* crowd = engine().navigation().crowd_;
  if (crowd != nullptr && crowd_index_ >= 0) crowd->resetMoveTarget(crowd_index_);
}

bool NavMeshAgent::Warp(Vector3 position) {
  Navigation& nav = engine().navigation();
  NavMeshHit hit;
  // The search distance is the length of the query extents, from the centre of the search box to
  // its corner: extents of 3, 4 and 12 give 13.
  if (!nav.SamplePosition(position, hit, glm::length(nav.query_extents_), areaMask)) return false;
  // The goal is dropped and the transform moved before joining again, since PlaceInCrowd starts
  // from the transform and repeats a request that is still open.
  has_destination_ = false;
  arrived_ = false;
  transform().set_position(hit.position);
  // Detour has no teleport: the agent leaves the crowd and joins again where it now stands.
  if (nav.crowd_ != nullptr && crowd_index_ >= 0) {
    nav.crowd_->removeAgent(crowd_index_);
    crowd_index_ = -1;
  }
  if (is_active_and_enabled()) nav.AddAgent(*this);
  return isOnNavMesh();
}

bool NavMeshAgent::isOnNavMesh() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (crowd == nullptr || crowd_index_ < 0) return false;
  const dtCrowdAgent* agent = crowd->getAgent(crowd_index_);
  return agent != nullptr && agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::pathPending() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (!has_destination_ || crowd == nullptr || crowd_index_ < 0) return false;
  return AgentTargetPending(crowd->getAgent(crowd_index_)->targetState);
}

bool NavMeshAgent::hasPath() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (!has_destination_ || crowd == nullptr || crowd_index_ < 0) return false;
  // Arrival resets the crowd's target, so its state is no longer VALID although the destination
  // still stands.
  if (arrived_) return true;
  return crowd->getAgent(crowd_index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (!has_destination_ || crowd == nullptr || crowd_index_ < 0) return 0;
  const dtCrowdAgent* agent = crowd->getAgent(crowd_index_);
  const Vector3 position = AgentVec(agent->npos);
  if (arrived_) return glm::length(destination_ - position);
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID)
    return std::numeric_limits<float>::infinity();
  // The corridor's corners ahead, then straight on to the end the corridor reaches.
  float distance = 0;
  Vector3 from = position;
  for (int i = 0; i < agent->ncorners; ++i) {
    const Vector3 corner = AgentVec(&agent->cornerVerts[3 * i]);
    distance += glm::length(corner - from);
    from = corner;
  }
  // Adds 0 when the last corner already is the corridor's end. The crowd keeps only the next few
  // corners, so on a long winding path the sum can fall short of the real way.
  distance += glm::length(AgentVec(agent->corridor.getTarget()) - from);
  return distance;
}

Vector3 NavMeshAgent::velocity() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (crowd == nullptr || crowd_index_ < 0) return Vector3(0);
  return AgentVec(crowd->getAgent(crowd_index_)->vel);
}

Vector3 NavMeshAgent::desiredVelocity() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (crowd == nullptr || crowd_index_ < 0) return Vector3(0);
  // The velocity wanted for following the path, before avoidance and the acceleration limit shape
  // it into vel.
  return AgentVec(crowd->getAgent(crowd_index_)->dvel);
}

Vector3 NavMeshAgent::nextPosition() const {
  dtCrowd* crowd = engine().navigation().crowd_;
  if (crowd == nullptr || crowd_index_ < 0) return transform().position();
  return AgentVec(crowd->getAgent(crowd_index_)->npos);
}

void NavMeshAgent::AfterCrowdUpdate(float delta) {
  dtCrowd* crowd = engine().navigation().crowd_;
  // The crowd is used without a null test: call this only while it exists.
  dtCrowdAgent* agent = crowd->getEditableAgent(crowd_index_);
  if (agent == nullptr || !agent->active) return;
  if (has_destination_ && !arrived_ && agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, kAgentArriveEpsilon)) {
      // Arrived: stand still at once rather than drift past the stopping distance.
      arrived_ = true;
      crowd->resetMoveTarget(crowd_index_);
      for (int i = 0; i < 3; ++i) agent->vel[i] = agent->nvel[i] = agent->dvel[i] = 0;
    }
  }
  Transform& t = transform();
  if (updatePosition) t.set_position(AgentVec(agent->npos));
  const Vector3 v = AgentVec(agent->vel);
  // The threshold is a squared speed, so below 0.001 units per second the heading is left alone.
  if (updateRotation && angularSpeed > 0 && v.x * v.x + v.z * v.z > 1e-6f) {
    const Vector3 forward = t.forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(v.x, v.z);
    // The remainder picks the shorter way round: from -170 to 170 degrees the difference of 340
    // becomes -20. At 120 degrees per second and a delta of 0.05 the clamp then lets 6 of them
    // through.
    float turn = std::remainder(wanted - current, 2 * glm::pi<float>());
    const float step = glm::radians(angularSpeed) * delta;
    turn = std::clamp(turn, -step, step);
    // The whole rotation is replaced by a yaw about Y, so pitch and roll do not survive a turn.
    t.set_rotation(glm::angleAxis(current + turn, Vector3(0, 1, 0)));
  }
}

}  // namespace hearth::engine
