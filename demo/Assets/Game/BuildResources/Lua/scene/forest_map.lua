-- The forest's monsters, from its map: the content build exports the forest scene's map markers
-- as Scene/scene/Forest.map.json (hearth-content map; preloaded, demo/content.json), and each
-- monster marker places monster_num monsters around its monster_position, spread over its
-- monster_radius. They are shown while the forest is loaded and hidden with it.
local forest_map = { shown = {} }

local kMapAsset = "Assets/Game/BuildResources/Scene/scene/Forest.map.json"
-- The monsters' names and strengths by monster id (preloaded too).
local kMonsterTable = "Assets/Game/BuildResources/DataTables/Monster.txt"
local kGroup = "Monster"

local function say(text) print("demo: " .. text) end

-- The exported configuration, or nil and why not.
function forest_map.Read()
  local asset = ClientApp.PreLoad and ClientApp.PreLoad:GetAsset(kMapAsset)
  if asset == nil then return nil, "it was not preloaded" end
  local ok, map = pcall(require("rapidjson").decode, AssetUtility.CleanUTF8Bom(asset.text))
  if not ok or type(map) ~= "table" then return nil, "it is not JSON" end
  return map
end

-- The monster table, read once from its preloaded text; nil when it is not there.
function forest_map.Monsters()
  local tables = ClientApp.DataTable
  if tables == nil then return nil end
  if not tables:HasDataTable("Monster") then
    local asset = ClientApp.PreLoad and ClientApp.PreLoad:GetAsset(kMonsterTable)
    if asset == nil then return nil end
    tables:CreateDataTable("Monster", asset.text)
  end
  return tables:GetDataTable("Monster")
end

function forest_map.ShowMonsters()
  local map, why = forest_map.Read()
  if map == nil then
    say("the forest's map is not here (" .. why .. "); no monsters")
    return
  end
  local entities = ClientApp.Entity
  if not entities:HasEntityGroup(kGroup) then entities:AddEntityGroup(kGroup, 60, 8, 60, 0) end
  local placed = {}
  local monsters = forest_map.Monsters()
  for _, spawn in ipairs(map.Monster or {}) do
    local p, count = spawn.monster_position, spawn.monster_num[1] or 0
    local row = monsters and monsters:GetDataRow(spawn.monster_id[1] or 0)
    local label = row and string.format("%s %s (strength %d)", row.Name, row.EnglishName,
      row.Strength) or spawn.mname
    local hp = row and row.Hp or 2
    for i = 1, count do
      local angle = 2 * math.pi * (i - 1) / count
      local r = count > 1 and spawn.monster_radius or 0
      local at = Vector3(p[1] + r * math.cos(angle), p[2], p[3] + r * math.sin(angle))
      forest_map.shown[#forest_map.shown + 1] = entities:ShowEntity(
        AssetUtility.GetModelsPath("Monster"), kGroup,
        EntityLuaData("world.monster", { name = spawn.mname .. " " .. i, hp = hp }, at))
    end
    placed[#placed + 1] = string.format("%d %s at (%g, %g)", count, label, p[1], p[3])
  end
  local markers = #map.Block + #map.Graveyard + #map.Teleport + #map.Monster + #map.Npc +
    #map.Sobject
  say(string.format("the forest's map (%d markers, %d navigation box%s) places %s", markers,
    #map.navigation, #map.navigation == 1 and "" or "es",
    #placed > 0 and table.concat(placed, " and ") or "no monsters"))
end

function forest_map.HideMonsters()
  for _, id in ipairs(forest_map.shown) do
    if ClientApp.Entity:HasEntity(id) then ClientApp.Entity:HideEntity(id) end
  end
  forest_map.shown = {}
end

return forest_map
