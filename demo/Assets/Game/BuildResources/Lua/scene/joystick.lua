-- The town's on-screen joystick: a layer over the left half of the screen, built of toolkit
-- objects (the touch area, the ring, the knob with its thumb), whose Joystick2 steers the town's
-- walker through its Joystick_Main: each move turns it towards the drag's heading and it walks
-- while the finger is down.
local joystick = {}

local function say(text) print("demo: " .. text) end

local function part(class, name, parent, x, y, w, h)
  local object = class()
  object.name = name
  object:SetPosition(x, y)
  object:SetSize(w, h)
  parent:AddChild(object)
  return object
end

function joystick.Attach(walker, camera)
  local layer = UiComponent()
  layer.name = "JoystickLayer"
  layer.sortingOrder = 900
  UiRoot.inst:AddChild(layer)
  layer:MakeFullScreen()
  local h = layer.height
  part(UiObject, "JoystickTouchArea", layer, 0, 0, layer.width / 2, h)
  part(UiObject, "JoystickCenter", layer, 60, h - 260, 200, 200).touchable = false
  local knob = part(UiButton, "Joystick", layer, 110, h - 210, 100, 100)
  knob.touchable = false
  part(UiObject, "thumb", knob, 40, 0, 20, 50)

  local mover = walker:GetComponent("Joystick_Main")
  local joy = Joystick2(layer)
  local moving = false
  joy.onMove:Add(function(e)
    if not moving then
      moving = true
      say(string.format("the joystick steers the town's walker (a drag at %d degrees)",
        math.floor(e.data + 0.5)))
    end
    mover:JoystickMove(e.data, camera)
  end)
  joy.onEnd:Add(function()
    moving = false
    mover:JoystickEnd()
  end)
  joystick.layer, joystick.joy = layer, joy
end

function joystick.Detach()
  if joystick.layer ~= nil and not joystick.layer:IsNull() then joystick.layer:Dispose() end
  if joystick.joy ~= nil and not joystick.joy:IsNull() then joystick.joy:Dispose() end
  joystick.layer, joystick.joy = nil, nil
end

return joystick
