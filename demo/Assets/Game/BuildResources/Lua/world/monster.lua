-- A monster: flashes red when hit and burns away when its hit points are gone (the burn ends in
-- its hide).
local hp

function OnInit(data)
  hp = data.hp
end

function OnShow(data)
  self:SetCustomData("alive", true)
end

function OnEvent(name, damage)
  if name ~= "hit" or hp <= 0 then return hp end
  hp = hp - damage
  self:PlayHitAway()
  self.sceneObject:PlayAnimation("hit")
  if hp <= 0 then
    self:SetCustomData("alive", false)
    self:PlayFadeAway()
    print("demo: " .. self.sceneObject.name .. " burns away")
  end
  return hp
end

function OnHide(userData)
  print("demo: " .. self.sceneObject.name .. " is gone")
end
