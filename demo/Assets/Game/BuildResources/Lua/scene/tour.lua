-- The demo's two scenes, played after the world: the town is loaded with its scene logic and made
-- the active scene; the forest, which lies north of the town's gate, is loaded beside it with its
-- progress reported and made active in turn; the forest's map places its monsters
-- (scene.forest_map); the hero walks from the gate into the forest on the
-- forest's navigation mesh; the town's logic is restarted; then both scenes are unloaded. Each
-- step starts when the one before has finished. A tour that has not ended after 15 s of real time
-- ends anyway, saying so, so the session still reaches its end.
local forest_map = require("scene.forest_map")

local tour = { plays = 0 }

local kTimeoutMs = 15000
-- The hero with a navigation agent (the world's hero walks by its script).
local kHeroAsset = "Travellers/Hero"
local kHeroGroup = "Role"
local kUnloadData = "the tour is over"
-- The clearing in the forest the hero walks to, and how far past the gate it starts.
local kClearing = Vector3(1, 0, 58)
local kPastTheGate = 0.6

local function say(text) print("demo: " .. text) end

local function finish(why)
  if tour.over then return end
  tour.over = true
  ClientApp.Timer:DeleteUnscaled(tour.timeout)
  if why then say(why) end
  if tour.hero and ClientApp.Entity:HasEntity(tour.hero) then ClientApp.Entity:HideEntity(tour.hero) end
  tour.hero = nil
  forest_map.HideMonsters()
  local done = tour.done
  tour.done = nil
  if done then done() end
end

-- Both scenes gone: the tour is over.
local function OnSceneUnloaded(sender, args)
  if tour.over or tour.unloading == nil then return end
  tour.unloading[ClientApp.Scene:GetSceneName(args.SceneAssetName)] = nil
  if next(tour.unloading) == nil then finish("the scenes are unloaded; the tour is over") end
end

local function UnloadBoth()
  tour.unloading = { Town = true, Forest = true }
  if tour.hero and ClientApp.Entity:HasEntity(tour.hero) then ClientApp.Entity:HideEntity(tour.hero) end
  tour.hero = nil
  forest_map.HideMonsters()
  ClientApp.Scene:SafeUnloadScene("Forest", kUnloadData)
  ClientApp.Scene:SafeUnloadScene("Town", kUnloadData)
end

-- After a timeout: whatever is still loaded goes, so the next tour can load it again.
local function UnloadWhatIsLoaded()
  for _, name in ipairs({ "Forest", "Town" }) do
    if ClientApp.Scene:SceneIsLoaded(AssetUtility.GetScenePath(name)) then
      ClientApp.Scene:SafeUnloadScene(name, kUnloadData)
    end
  end
end

local function ShowHero()
  local gate = tour.town:FindName("Gate").transform.position
  local start = Vector3(gate.x, gate.y, gate.z + kPastTheGate)
  tour.hero = ClientApp.Entity:ShowEntity(AssetUtility.GetModelsPath(kHeroAsset), kHeroGroup,
    EntityLuaData("scene.traveller", { destination = kClearing }, start))
end

local function LoadForest()
  local event = SceneLoadEvent()
  event.userData = "the forest"
  event.Update = function(name, progress, what)
    say(string.format("%s is %d%% loaded", what, math.floor(progress * 100 + 0.5)))
  end
  event.Success = function(name, duration, what)
    say(string.format("%s is loaded; it becomes the active scene", what))
    ClientApp.Scene:SetActiveScene("Forest")
    forest_map.ShowMonsters()
    ShowHero()
  end
  -- Nothing of a forest that failed stays; the town goes too, and the tour ends there.
  event.Failure = function(name, err, what)
    say(string.format("%s did not load (%s)", what, tostring(err)))
    tour.unloading = { Town = true }
    ClientApp.Scene:SafeUnloadScene("Town", kUnloadData)
  end
  ClientApp.Scene:LoadScene(AssetUtility.GetScenePath("Forest"), event)
end

-- From the town's logic when it is entered: the first time after its load, the second after its
-- restart.
function tour.OnTownEntered(logic, data)
  if tour.over then return end
  tour.town = logic
  if data.visit == 1 then
    ClientApp.Scene:SetActiveScene("Town")
    LoadForest()
  else
    UnloadBoth()
  end
end

-- From the hero when it has reached the clearing (or found no way there).
function tour.OnHeroArrived(reached)
  if tour.over then return end
  if not reached then
    UnloadBoth()
    return
  end
  say("the hero has reached the forest's clearing; the town's logic restarts")
  ClientApp.Scene:Restart("Town", SceneLuaData("scene.town", { visit = 2 }))
end

function tour.Play(done)
  if tour.plays == 0 then
    ClientApp.Event:Subscribe(UnloadSceneSuccessEventArgs.EventId, OnSceneUnloaded)
  end
  tour.plays = tour.plays + 1
  tour.over, tour.done, tour.unloading, tour.town = false, done, nil, nil
  tour.timeout = ClientApp.Timer:AddUnscaled(kTimeoutMs, 0, function()
    UnloadWhatIsLoaded()
    finish("the scenes did not finish within 15 s; going on without them")
    return false
  end)
  say("the hero sets out for the town")
  ClientApp.Scene:LoadSceneAddLogic("Town", SceneLuaData("scene.town", { visit = 1 }))
end

return tour
