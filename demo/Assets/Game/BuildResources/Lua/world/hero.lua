-- The hero: walks right at its speed, stops before a standing monster and attacks it; the
-- attack clip's "keypoint" event lands the blow. A spark rides on its right hand.
local world = require("world.world")

local state = "walk"
local target

function OnInit(data)
  self:SetCustomData("speed", data.speed)
end

function OnShow(data)
  self:BindKeyPoint()
  self:AttachEntity(AssetUtility.GetEffectPath("Spark"), "Effect", "Hero/root/hips/spine/arm_r/hand_r")
  self.sceneObject:PlayAnimation("walk")
  print("demo: the hero sets out from " .. tostring(self.transform.position.x))
end

function OnAttached(child, parentTransform, path)
  print("demo: a spark is on the hero's " .. parentTransform.name)
end

local function attack()
  state = "attack"
  self.sceneObject:PlayAnimation("attack")
  -- A finished clip stays on its last pose; idle in between lets the next attack start over.
  self:CreateTimer(math.floor(self:GetAnimationDuraiton("attack")), 0, function()
    self.sceneObject:PlayAnimation("idle")
    state = "walk"
    return false
  end)
end

function OnUpdate(elapsed)
  if state ~= "walk" then return end
  local position = self.transform.position
  target = world.NextMonster(position.x)
  if target ~= nil and target.x - position.x < 1.2 then
    attack()
    return
  end
  if position.x >= 6 then
    if self:GetCurrentAnimState() ~= "idle" then self.sceneObject:PlayAnimation("idle") end
    return
  end
  if self:GetCurrentAnimState() ~= "walk" then self.sceneObject:PlayAnimation("walk") end
  position.x = position.x + self:GetCustomData("speed") * elapsed
  self.transform.position = position
end

function OnKeyPoint(what)
  if target ~= nil then
    local left = target.logic:FireEvent("hit", 1)
    print(string.format("demo: the hero's %s hits %s (%d left)", what,
      target.logic.sceneObject.name, left or 0))
  end
end

function OnTriggerEnter(other)
  print("demo: the hero touches " .. other.name)
end

function OnHide(userData)
  print("demo: the hero leaves the world")
end
