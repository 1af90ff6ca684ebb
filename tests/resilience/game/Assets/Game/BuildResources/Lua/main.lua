-- The kill tests' game. HEARTH_KILL_MODE says what the main script does until the test kills the
-- player: "settings" saves the settings store every frame, "files" rewrites files through
-- AssetUtility.SaveFile every frame; anything else quits at once (a start-up that completes).
-- Every value written is derived from its generation, so the test can tell a whole file from a
-- mix or a truncation (kill_anywhere_test.cpp checks the same formulas).
local mode = os.getenv("HEARTH_KILL_MODE") or "quit"
local run = tonumber(os.getenv("HEARTH_KILL_RUN") or "0")

-- The setting "kill.value<i>" of generation g.
local function SettingValue(g, i)
  return string.rep(string.char(97 + (g + i) % 26), 100 + (g * 37 + i) % 400)
end

-- The file "kill/file<i>.txt" of run r, generation n.
local function FileText(r, n, i)
  local body = string.rep(string.format("%d:%d:%d;", i, r, n), 200 + (n * 53 + i * 17) % 3000)
  return string.format("begin %d %d %d\n%s\nend\n", r, n, #body, body)
end

if mode == "settings" then
  local setting = ClientApp.Setting
  local generation = setting:GetInt("kill.generation", 0)
  AssetUtility.SaveFile("kill/started.txt", tostring(run))
  function OnGameUpdate()
    generation = generation + 1
    setting:SetInt("kill.generation", generation)
    for i = 1, 8 do setting:SetString("kill.value" .. i, SettingValue(generation, i)) end
    setting:Save()
  end
elseif mode == "files" then
  local generation = 0
  AssetUtility.SaveFile("kill/started.txt", tostring(run))
  function OnGameUpdate()
    generation = generation + 1
    for i = 1, 3 do AssetUtility.SaveFile("kill/file" .. i .. ".txt", FileText(run, generation, i)) end
  end
else
  ClientApp.Quit()
end
