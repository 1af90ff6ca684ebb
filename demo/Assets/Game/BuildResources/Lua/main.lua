-- The demo game's main script. The host runs it once the resources are in place and the
-- scripts are decrypted, then calls OnGameUpdate every frame. It plays a short scripted
-- session: the login window, the main window with a tips box over it, escape, then the two scenes
-- (a town and a forest), the preview stage, and quit.
local events = require("demo.events")
local clock = require("demo.clock")
local session = require("demo.session")
local world = require("world.world")
local tour = require("scene.tour")
local preview = require("scene.preview")

print(string.format("demo: main started on %s, resources %s", ClientApp.runPlatform,
  ClientApp.Version))

-- Launch scripts ship plain under LaunchLua/ and arrive in the preload component; the game
-- hands them to the Lua host itself and reaches them through the launch-script loader. (The
-- development entrance reads game scripts only: there the greeting is skipped.)
local launchScripts = { "launch.greeting" }
for _, module in ipairs(launchScripts) do
  local name = AssetUtility.GetLaunchLuaScriptsPath((string.gsub(module, "%.", "/")))
  local asset = ClientApp.PreLoad and ClientApp.PreLoad:GetAsset(name)
  if asset then ClientApp.Lua:AddScripts(name, asset.bytes) end
end
ClientApp.Lua:InitLaunchLua()
local hasGreeting, greeting = pcall(require, "launch.greeting")

-- The launch procedure makes the UI groups; the development entrance starts without it.
for _, group in ipairs({ { "UI", 10 }, { "Box", 200 } }) do
  if not ClientApp.UI:HasUIGroup(group[1]) then ClientApp.UI:AddUIGroup(group[1], group[2]) end
end

-- A script event: the login window fires it, main and the window hear it.
ClientApp.Lua:Subscribe(events.LoggedIn, function(account)
  print("demo: script event LoggedIn for " .. tostring(account))
end)

-- Game time (scaled wheel) and real time (unscaled wheel).
local beats = 0
ClientApp.Timer:Add(500, 500, function()
  beats = beats + 1
  return true
end)
ClientApp.Timer:AddUnscaled(1000, 1000, function(serial)
  print(string.format("demo: unscaled timer %d at %.2f s, %d game-time beats", serial,
    Time.realtimeSinceStartup, beats))
  return not session.over
end)

-- The game's texts replace the loading screen's (the dictionary refuses a key it already has),
-- then the session begins.
ClientApp.Localization:RemoveAllRawStrings()
ClientApp.Localization:ReadData(LocalizationData.dictionaryPath, function()
  if hasGreeting then print("demo: " .. greeting.Text(ClientApp.Localization)) end
  session.Start()
  world.Start()
end, function(name, err)
  print("demo: the dictionary did not load (" .. tostring(err) .. "); starting anyway")
  session.Start()
end, nil)

function OnGameUpdate(elapsed, realElapsed)
  clock.advance(elapsed)
end

ClientApp.Lua:Subscribe(events.SessionOver, function() world.Stop() end)

-- After the world: the scenes, then the preview stage (when the start scene has the framework's
-- scene manager).
if ClientApp.Scene ~= nil then
  session.epilogue = function(quit) tour.Play(function() preview.Play(quit) end) end
end

function OnApplicationQuit()
  print(string.format("demo: quit after %d updates, %.2f s of game time", clock.updates(),
    clock.seconds()))
end

-- Round trips with the dev game server when ./dev run started one.
local port = tonumber(os.getenv("HEARTH_GAME_SERVER_PORT") or "")
if port then
  local sent = {}
  function NetMsg(code, data)
    local serial = string.unpack(">i4", data)
    print(string.format("demo: round trip %d answered with code %d after %d frames", serial, code,
      Time.frameCount - sent[serial]))
  end
  function SendHeartBeat() end
  local channel = ClientApp.Network:CreateNetworkChannel("game", NetworkChannelHelper())
  if channel:Connect("127.0.0.1", port) then
    local serial = 0
    ClientApp.Timer:AddUnscaled(200, 700, function()
      if not channel.Connected then return true end
      serial = serial + 1
      sent[serial] = Time.frameCount
      channel:SendMessage(100, string.pack(">i4", serial))
      return serial < 3
    end)
  end
end
