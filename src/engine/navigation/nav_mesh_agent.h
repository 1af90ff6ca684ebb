#pragma once
// An agent that walks the navigation mesh: while enabled it is one agent of the engine's crowd
// (engine.navigation()), which steers it along its path around the other agents; every frame
// (a frame tick, on scaled time) its transform is placed where the crowd moved it and turned
// toward its velocity. Tuning fields are read again whenever they change.
#include <limits>

#include "engine/component.h"
#include "engine/types.h"

namespace hearth::engine {

// How carefully the crowd steers around other agents.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent final : public Behaviour {
 public:
  explicit NavMeshAgent(SceneObject& owner) : Behaviour(owner) {}
  ~NavMeshAgent() override;

  float speed = 3.5f;          // units per second at most
  float acceleration = 8;      // units per second squared
  float angularSpeed = 120;    // degrees per second toward the velocity
  float stoppingDistance = 0;  // the agent stops this near its destination
  float radius = 0.5f;
  float height = 2;
  // 0 (most important) to 99: a more important agent yields less to the others.
  int avoidancePriority = 50;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  bool isStopped = false;      // holds the agent where it is, keeping its path
  bool updatePosition = true;  // the transform follows the agent
  bool updateRotation = true;  // the transform turns toward the velocity
  int areaMask = -1;           // the areas it may walk

  // Asks for a path to the point nearest target on the mesh; false when the agent is off the
  // mesh or the target is nowhere near it.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  // Along the path to the destination; infinity while it is not known, 0 without a path.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const;
  bool isPathStale() const { return false; }
  Vector3 velocity() const;
  Vector3 desiredVelocity() const;
  // Moves the agent to the mesh point nearest position (its path is dropped).
  bool Warp(Vector3 position);
  void ResetPath();
  // The position of the agent on the mesh (the transform follows it unless updatePosition
  // is off).
  Vector3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  // Called by the crowd's owner after a move.
  void AfterCrowdUpdate(float delta);
  // Placed in (or out of) the crowd: index -1 when not in it.
  void SetCrowdIndex(int index) { crowd_index_ = index; }
  int crowd_index() const { return crowd_index_; }
  // Pushes changed tuning fields to the crowd.
  void SyncParameters(bool force);
  // Joins the crowd at the transform's position; a destination set before is asked for again.
  void PlaceInCrowd();
  bool RequestTarget();

  int crowd_index_ = -1;
  Vector3 destination_{0};
  bool has_destination_ = false;
  bool arrived_ = false;
  // The tuning last pushed to the crowd.
  struct Pushed {
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    int priority = -1, avoidance = -1, area_mask = 0;
    bool stopped = false;
    bool operator==(const Pushed&) const = default;
  } pushed_;
};

}  // namespace hearth::engine
