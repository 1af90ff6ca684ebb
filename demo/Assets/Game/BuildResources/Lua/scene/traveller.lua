-- The hero on the tour: shown just past the town's gate, on the forest's navigation mesh, it
-- walks by its navigation agent to the clearing its data names and tells the tour when it is
-- there.
local tour = require("scene.tour")

local agent
local walking = false

function OnInit(data) end

function OnShow(data)
  agent = self.sceneObject:GetComponent("NavMeshAgent")
  walking = agent ~= nil and agent:Warp(self.transform.position) and
    agent:SetDestination(data.destination)
  if not walking then
    print("demo: the hero finds no way into the forest")
    tour.OnHeroArrived(false)
    return
  end
  self.sceneObject:PlayAnimation("walk")
  local from, to = self.transform.position, data.destination
  print(string.format("demo: the hero walks from the town's gate into the forest, %.0f m as " ..
    "the crow flies", math.sqrt((to.x - from.x) ^ 2 + (to.z - from.z) ^ 2)))
end

function OnUpdate(elapsed)
  if not walking or agent.pathPending or agent.remainingDistance > agent.stoppingDistance then
    return
  end
  walking = false
  self.sceneObject:PlayAnimation("idle")
  tour.OnHeroArrived(true)
end
