-- The main window: binds its "mx_" objects by name, shows the account, opens a tips box over
-- itself and stays open on the first escape; the second escape closes it and ends the session.
local events = require("demo.events")

local escapes = 0

function OnOpen(account)
  self:SetAutoInjectionVariable(true)
  local window = self:GetOrCreateWindow("Main", nil, false)
  -- Every toolkit button click plays the Main package's click sound.
  ClientApp.UIPackage:SetButtonSound("ui://Main/click")
  -- Background music, when the start scene's sound manager has a "Music" group.
  local sound = ClientApp.Sound
  if sound ~= nil and sound:HasSoundGroup("Music") then
    local music = PlaySoundParams()
    music.Loop = true
    music.VolumeInSoundGroup = 0.5
    sound:PlaySound(AssetUtility.GetSoundPath("loop.ogg"), "Music", music)
  end
  mx_account.text = ClientApp.Localization:GetString("main_welcome", tostring(account))
  mx_gold.text = "1200"
  print(string.format("demo: main window for %s, close button %s", account,
    self.m_CloseBttun and self.m_CloseBttun.name or "missing"))
  self.isCloseOnEsc = false
  ClientApp.UI:OpenUI("Tips", "Box", UILuaData("ui.tips.Main", "main_tip"))
  -- The hero's portrait: a script-less copy of the model in the window's 3D holder.
  self:AttachEntity(mx_hero, AssetUtility.GetModelsPath("HeroShow"), "Role", "portrait")
  self:CreateTimer(250, 250, function()
    mx_gold.text = tostring(tonumber(mx_gold.text) + 10)
    return true
  end)
end

function OnAttachEntity(graph, entity, userData)
  print(string.format("demo: the main window shows %s in %s (%s)", entity.sceneObject.name,
    graph.name, tostring(userData)))
end

-- The host closes the window after this when isCloseOnEsc is set.
function OnEscape()
  escapes = escapes + 1
  print("demo: escape on the main window (" .. escapes .. ")")
  if escapes == 1 then
    print("demo: escape again to leave")
  else
    self.isCloseOnEsc = true
  end
end

function OnClose(userData)
  print("demo: main window closed, gold " .. mx_gold.text)
  ClientApp.Lua:Fire(events.SessionOver, nil)
end
