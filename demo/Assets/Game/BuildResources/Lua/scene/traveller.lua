-- The hero on the tour: shown just past the town's gate, on the forest's navigation mesh, it
-- walks by its navigation agent to the clearing its data names and tells the tour when it is
-- there.
local tour = require("scene.tour")

local agent
local walking = false

-- Along the ground: heights do not count.
local function Distance(a, b)
  return math.sqrt((b.x - a.x) ^ 2 + (b.z - a.z) ^ 2)
end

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
  local way, bends = 0, 0
  local path = NavMeshPath()
  if agent:CalculatePath(to, path) then
    local corners = path.corners
    for i = 2, #corners do way = way + Distance(corners[i - 1], corners[i]) end
    bends = math.max(#corners - 2, 0)
  end
  print(string.format("demo: the hero walks from the town's gate into the forest: %.1f m as " ..
    "the crow flies, %.1f m along its way round the trees (%d bends)", Distance(from, to), way,
    bends))
end

function OnUpdate(elapsed)
  if not walking or agent.pathPending or agent.remainingDistance > agent.stoppingDistance then
    return
  end
  walking = false
  self.sceneObject:PlayAnimation("idle")
  tour.OnHeroArrived(true)
end
