-- The soak's main script (hearth-soak builds the demo's content with this file as Lua/main.lua):
-- the demo's session played round after round until the player's frame limit ends the run. A
-- round opens the login window (which logs in and changes to the main window with its tips box),
-- closes them, runs timers, talks to the dev game server, makes web requests and downloads
-- (CustomResource's and the download manager's) against the dev content server, saves a setting
-- and a file, and after the world plays the demo's two scenes (loaded, switched, walked through,
-- restarted and unloaded). Every round prints one "soak: round" line for the runner.
local events = require("demo.events")
local clock = require("demo.clock")
local world = require("world.world")
local tour = require("scene.tour")

local contentUrl = os.getenv("HEARTH_SOAK_CONTENT_URL") or ""
local gamePort = tonumber(os.getenv("HEARTH_GAME_SERVER_PORT") or "")
local kRoundGapMs = 300
local kMainWindowMs = 1200

local soak = { round = 0, timers = 0, answers = 0, sent = 0, requests = 0, requestFailures = 0,
  downloads = 0, downloadFailures = 0 }

for _, group in ipairs({ { "UI", 10 }, { "Box", 200 } }) do
  if not ClientApp.UI:HasUIGroup(group[1]) then ClientApp.UI:AddUIGroup(group[1], group[2]) end
end

-- Timers: one-shot and repeating ones on both wheels, each ending by itself.
local function TimerStep()
  ClientApp.Timer:Add(50, 0, function()
    soak.timers = soak.timers + 1
    return false
  end)
  local left = 5
  ClientApp.Timer:AddUnscaled(20, 20, function()
    left = left - 1
    soak.timers = soak.timers + 1
    return left > 0
  end)
end

-- The game server: a channel kept for five rounds, then destroyed and made again.
function NetMsg(code, data)
  soak.answers = soak.answers + 1
end
function SendHeartBeat() end
local function NetworkStep()
  if not gamePort then return end
  local network = ClientApp.Network
  if soak.round % 5 == 0 and network:HasNetworkChannel("soak") then
    network:DestroyNetworkChannel("soak")
  end
  local channel = network:GetNetworkChannel("soak")
  if not channel then
    channel = network:CreateNetworkChannel("soak", NetworkChannelHelper())
    channel:Connect("127.0.0.1", gamePort)
    return
  end
  if channel.Connected then
    for i = 1, 3 do
      soak.sent = soak.sent + 1
      channel:SendMessage(100, string.pack(">i4", soak.sent) .. string.rep("s", 64 * i))
    end
  end
end

-- Web requests (a GET of the version file, a POST the server echoes) and one download.
local function RequestEvent()
  local event = WebRequestEvent()
  event.OnSuccess = function() soak.requests = soak.requests + 1 end
  event.OnFailure = function(serial, err)
    soak.requestFailures = soak.requestFailures + 1
    print("soak: web request failed: " .. tostring(err))
  end
  return event
end
local function WebStep()
  if contentUrl == "" then return end
  ClientApp.WebRequest:AddWebRequest(contentUrl .. "/GameResourceVersion_and_1_0_0_debug.cfg",
    RequestEvent())
  ClientApp.WebRequest:AddWebRequest(contentUrl .. "/echo", string.rep("p", 2048), RequestEvent())
  if ClientApp.CustomResource.isDone or soak.round == 1 then
    local path = "soak/download.cfg"
    os.remove(Application.persistentDataPath .. "/" .. path)
    local unit = CustomResourceComponent.DownloadUnit(
      contentUrl .. "/GameResourceVersion_and_1_0_0_debug.cfg", path)
    ClientApp.CustomResource:DownLoadFile(unit, function(current, total) end, function(done, err)
      if done then
        soak.downloads = soak.downloads + 1
      else
        soak.downloadFailures = soak.downloadFailures + 1
        print("soak: download failed: " .. tostring(err))
      end
    end)
  end
end

-- The download manager: one file a round, replaced each time; its events come over the event bus.
ClientApp.Event:Subscribe(DownloadSuccessEventArgs.EventId, function(sender, args)
  soak.downloads = soak.downloads + 1
end)
ClientApp.Event:Subscribe(DownloadFailureEventArgs.EventId, function(sender, args)
  soak.downloadFailures = soak.downloadFailures + 1
  print("soak: download failed: " .. tostring(args.ErrorMessage))
end)
local function DownloadStep()
  if contentUrl == "" or ClientApp.Download.RunningCount > 0 then return end
  local path = "soak/managed.cfg"
  os.remove(Application.persistentDataPath .. "/" .. path)
  ClientApp.Download:AddDownload(path, contentUrl .. "/GameResourceVersion_ios_1_0_0_debug.cfg",
    soak.round)
end

-- Saved state: a setting changed and saved, a file rewritten.
local function StorageStep()
  ClientApp.Setting:SetInt("soak.round", soak.round)
  ClientApp.Setting:Save()
  AssetUtility.SaveFile("soak/round.txt", string.rep(tostring(soak.round), 100))
end

-- The demo's world each round: its entities shown from their groups' pools (the first round
-- makes them), the fight, and all of them hidden when the session ends; the scenes follow.
local function WorldStep()
  world.Start()
end

local steps = { TimerStep, NetworkStep, WebStep, DownloadStep, StorageStep, WorldStep }

local function StartRound()
  soak.round = soak.round + 1
  for _, step in ipairs(steps) do step() end
  ClientApp.UI:OpenUI("Login", "UI", UILuaData("ui.login.Main"))
end

-- The login window fires LoggedIn and changes to the main window; the round closes it a little
-- later (as the escapes of ./dev run do), which ends the session and starts the next round.
ClientApp.Lua:Subscribe(events.LoggedIn, function(account)
  ClientApp.Timer:Add(kMainWindowMs, 0, function()
    ClientApp.UI:CloseAllUI()
    return false
  end)
end)
local function RoundDone()
  print(string.format("soak: round %d done at %.1f s: %d timers, %d sent, %d answers, %d web " ..
    "requests (%d failed), %d downloads (%d failed), Lua heap %.0f KiB", soak.round,
    Time.realtimeSinceStartup, soak.timers, soak.sent, soak.answers, soak.requests,
    soak.requestFailures, soak.downloads, soak.downloadFailures, collectgarbage("count")))
  ClientApp.Timer:Add(kRoundGapMs, 0, function()
    StartRound()
    return false
  end)
end

ClientApp.Lua:Subscribe(events.SessionOver, function()
  world.Stop()
  if ClientApp.Scene ~= nil then tour.Play(RoundDone) else RoundDone() end
end)

function OnGameUpdate(elapsed, realElapsed)
  clock.advance(elapsed)
end

ClientApp.Localization:RemoveAllRawStrings()
ClientApp.Localization:ReadData(LocalizationData.dictionaryPath, StartRound, function(name, err)
  print("soak: the dictionary did not load (" .. tostring(err) .. "); starting anyway")
  StartRound()
end, nil)
