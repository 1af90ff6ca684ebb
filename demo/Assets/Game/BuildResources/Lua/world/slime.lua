-- A slime that hops beside the path and flinches when the hero walks past it.
local flinched = false

function OnInit(data) end

function OnUpdate(elapsed)
  local hero = ClientApp.Entity:GetEntity(require("world.world").hero)
  if not flinched and hero ~= nil and hero.sceneObject.transform.position.x > 0 then
    flinched = true
    self:PlayHitAway()
    print("demo: the slime flinches")
  end
end
