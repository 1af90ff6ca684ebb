-- The demo's world: a hero walks along a line through a crate, into a zone with two monsters,
-- and fights them; a slime hops beside the path. Each bound entity's script lives beside this
-- one (world.hero, world.monster, world.slime); the zone and the crate are placed only
-- (world.still).
local world = { monsters = {} }

local kGroups = {
  -- name, auto-release interval, capacity, expire time, priority
  { "Role", 60, 4, 60, 0 }, { "Monster", 60, 8, 60, 0 }, { "Prop", 60, 8, 60, 0 },
  { "Effect", 10, 16, 10, 0 }, { "Zone", 60, 2, 60, 0 },
}

local function model(name) return AssetUtility.GetModelsPath(name) end

function world.Start()
  local entities = ClientApp.Entity
  for _, g in ipairs(kGroups) do
    if not entities:HasEntityGroup(g[1]) then entities:AddEntityGroup(g[1], g[2], g[3], g[4], g[5]) end
  end
  world.zone = entities:ShowEntity(model("Zone"), "Zone",
    EntityLuaData("world.still", nil, Vector3(2, 0, 0)))
  world.crate = entities:ShowEntity(model("Crate"), "Prop",
    EntityLuaData("world.still", nil, Vector3(-2, 0, 0.3)))
  for i, x in ipairs({ 1.5, 3.2 }) do
    world.monsters[i] = entities:ShowEntity(model("Monster"), "Monster",
      EntityLuaData("world.monster", { name = "monster " .. i, hp = 2 }, Vector3(x, 0, 0)))
  end
  world.slime = entities:ShowSkeletonEntity(AssetUtility.GetSkeletonPath("Slime"), "Monster",
    EntityLuaData("world.slime", { name = "slime" }))
  world.hero = entities:ShowEntity(model("Hero"), "Role",
    EntityLuaData("world.hero", { speed = 2, stopAt = 6 }, Vector3(-4, 0, 0)))
  -- The zone's list of who is inside, once a second of game time.
  world.watch = ClientApp.Timer:Add(1000, 1000, function()
    local zone = entities:GetEntity(world.zone)
    if zone == nil then return true end
    local check = zone.sceneObject:GetComponent("BoxRangeCheck")
    local ids = check and check:GetEnterEntityList() or {}
    local names = {}
    for _, id in ipairs(ids) do
      -- One hidden this frame is still listed until the next physics step tells the zone.
      local entity = entities:GetEntity(id)
      if entity ~= nil then names[#names + 1] = entity.sceneObject.name end
    end
    print("demo: the zone holds " .. (#names > 0 and table.concat(names, ", ") or "nobody"))
    return true
  end)
end

-- The nearest monster ahead of x that is still standing, or nil.
function world.NextMonster(x)
  local best
  for _, id in ipairs(world.monsters) do
    local entity = ClientApp.Entity:GetEntity(id)
    if entity ~= nil and entity.Logic:GetCustomData("alive") then
      local mx = entity.sceneObject.transform.position.x
      if mx > x and (best == nil or mx < best.x) then best = { id = id, x = mx, logic = entity.Logic } end
    end
  end
  return best
end

function world.Stop()
  ClientApp.Timer:Delete(world.watch)
  for _, group in ipairs({ "Role", "Monster", "Prop", "Zone" }) do
    ClientApp.Entity:HideGroupEntitys(group)
  end
end

return world
