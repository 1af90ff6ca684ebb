-- The town's scene logic: tells the tour when the town is entered; when the town becomes the
-- active scene its camera's focus is pulled (depth of field from a wide to a narrow aperture)
-- and the ground under the well is found by a ray straight down. On its first visit an on-screen
-- joystick steers the walker, the camera rig tilts with the gyroscope and the skyline's layers
-- scroll behind the town.
local tour = require("scene.tour")
local joystick = require("scene.joystick")

local kFocusFrom, kFocusTo, kFocusSeconds = 1.0, 5.6, 0.8
local updates = 0

-- A coordinate to a tenth, without the minus sign of a value that rounds to zero.
local function Tenths(v)
  local text = string.format("%.1f", v)
  return text == "-0.0" and "0.0" or text
end

function OnInit(data)
  print(string.format("demo: the town's logic starts (visit %d)", data.visit))
end

-- The first visit's moving parts: the joystick over the screen steers the walker; the rooftops
-- wait to be told to scroll (the hills scroll from the start). The player's story tells what the
-- gyroscope, the joystick and the rows did.
local function StartTheTown()
  joystick.Attach(self:FindName("Walker"), self:FindName("CameraPos"))
  self:FindName("Roofs"):GetComponent("BGSceneGroup"):Play()
end

function OnEnter(data)
  print(string.format("demo: the town is entered (visit %d)", data.visit))
  if data.visit == 1 then StartTheTown() end
  tour.OnTownEntered(self, data)
end

function OnActive()
  local camera = self:FindName("Camera")
  self:StartChangeDepth(camera, kFocusFrom)
  self:ChangeDepth(camera, kFocusFrom, kFocusTo, kFocusSeconds)
  local well = self:FindName("Well").transform.position
  local ground = self:GetScenePointRayCast(Vector3(well.x, well.y + 5, well.z),
    LayerMask.NameToLayer("Ground"))
  print(string.format("demo: the town is the active scene; the ground below the well is at " ..
    "(%s, %s, %s)", Tenths(ground.x), Tenths(ground.y), Tenths(ground.z)))
end

function OnInActive()
  print("demo: the town is no longer the active scene")
end

function OnUpdate(elapsed, realElapsed)
  updates = updates + 1
end

function OnQuit(data)
  joystick.Detach()
  print(string.format("demo: the town's logic quits after %d updates (%s)", updates,
    data == nil and "restart" or tostring(data)))
end
