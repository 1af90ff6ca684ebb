-- The login window: asks the platform SDK to log in (a guest account when the SDK is off), then
-- changes to the main window when the LoggedIn event arrives.
local events = require("demo.events")

local function Localized(key)
  return ClientApp.Localization:GetString(key)
end

local function Login()
  print("demo: login pressed")
  if ClientApp.SDK and ClientApp.SDK.m_IsOpenSDK then
    ClientApp.SDK:CallFunction("gameSDKLogin", "SDK_LoginCallBack")
  else
    _G.SDK_LoginCallBack("auth,guest")
  end
end

-- The SDK's answer: "auth,<account>,..." on success. The host calls globals, and this script
-- runs in the window's own environment, so the handler goes into the global table.
function _G.SDK_LoginCallBack(result)
  local account = string.match(result, "^auth,([^,]*)")
  -- The rest of the answer is the player's session: never print it.
  print("demo: login answered " .. (account and ("auth for " .. account) or "no login"))
  if account then ClientApp.Lua:Fire(events.LoggedIn, account) end
end

function OnInit(userData)
  ClientApp.Lua:Subscribe(events.LoggedIn, function(account)
    self:ChangeUI("Main", "UI", UILuaData("ui.main.Main", account))
  end)
end

function OnOpen(userData)
  local window = self:GetOrCreateWindow("Main", nil, false)
  window:GetChild("title").text = Localized("login_title")
  window:GetChild("btnLogin").title = Localized("login_button")
  window:GetChild("btnLogin"):AddEventListener("click", Login)
  -- Nobody is at the keys in a headless run: the window presses its own button.
  self:CreateTimer(500, 0, function()
    Login()
    return false
  end)
end

function OnClose(userData)
  print("demo: login window closed")
end
