-- The scripted session: opens the login window; the windows take it from there. When the main
-- window has closed, the epilogue plays (when the game set one: a function given the function
-- that ends the session), then the game quits after half a second of game time. A session whose
-- windows have not closed after 20 seconds of real time quits anyway, saying so.
local events = require("demo.events")

local session = { over = false, epilogue = nil }

local kWatchdogMs = 20000

function session.Start()
  ClientApp.Timer:AddUnscaled(kWatchdogMs, 0, function()
    if not session.over then
      print("demo: the session did not end within 20 s; quitting")
      ClientApp.Quit()
    end
    return false
  end)
  local serial = ClientApp.UI:OpenUI("Login", "UI", UILuaData("ui.login.Main"))
  print("demo: opening the login window, serial " .. serial)
  local function quit()
    print("demo: session over, quitting")
    ClientApp.Timer:Add(500, 0, function()
      ClientApp.Quit()
      return false
    end)
  end
  ClientApp.Lua:Subscribe(events.SessionOver, function()
    session.over = true
    if session.epilogue then session.epilogue(quit) else quit() end
  end)
end

return session
