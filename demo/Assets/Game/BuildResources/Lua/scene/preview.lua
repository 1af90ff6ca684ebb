-- The preview stage, played after the tour: the Preview scene holds a hero on a stage
-- (RolePlay, KeyPoint); the preview sets the stage's state as its buttons would (the attack as
-- the next state, its effect, the shot) and watches: the attack plays, the hero's keypoint event
-- fires the shot from its weapon point, the hero falls back to its idle once the next state is
-- cleared; then the scene goes. A preview that has not ended after 10 s of real time ends anyway.
local preview = {}

local kScene = "Preview"
local kTimeoutMs = 10000

local function say(text) print("demo: " .. text) end

local function finish(why)
  if preview.over then return end
  preview.over = true
  ClientApp.Timer:DeleteUnscaled(preview.timeout)
  if why then say(why) end
  RolePlay.nextani, RolePlay.istime, RolePlay.isshoot = nil, false, false
  if ClientApp.Scene:SceneIsLoaded(AssetUtility.GetScenePath(kScene)) then
    ClientApp.Scene:SafeUnloadScene(kScene, "the preview is over")
  end
  local done = preview.done
  preview.done = nil
  if done then done() end
end

local function Watch()
  local hero = SceneObject.Find("Stage/Holder/Hero")
  local animator = RolePlay.RoleAnimator
  if hero == nil or animator == nil then
    finish("the preview stage has no hero")
    return
  end
  RolePlay.playeffect = SceneObject.Find("Effect")
  RolePlay.shootEffectEx = SceneObject.Find("Shot")
  RolePlay.shootspeed, RolePlay.time, RolePlay.isshoot = 8, 0.6, true
  RolePlay.nextani, RolePlay.istime = "attack", true
  say("the preview stage plays attack on " .. hero.name .. " with the " .. RolePlay.nowmodel ..
    " weapon")
  ClientApp.Timer:Add(400, 0, function()
    local shot = RolePlay.shootEffectEx
    if shot.activeSelf and shot.transform.parent == RolePlay.playtrans then
      local weapon = RolePlay.GetEffectPoint(hero.transform, 3).position
      say(string.format("the shot leaves the hero's weapon point (%.1f, %.1f, %.1f) and flies",
        weapon.x, weapon.y, weapon.z))
    else
      say("the shot did not leave")
    end
    RolePlay.nextani = nil
    return false
  end)
  ClientApp.Timer:Add(1500, 0, function()
    local idle = "Hero_" .. RolePlay.nowmodel .. "_idle"
    local back = animator:GetCurrentAnimatorStateInfo(0):IsName(idle)
    finish(back and ("the hero is back in " .. idle .. "; the preview is over")
      or "the hero did not go back to its idle")
    return false
  end)
end

function preview.Play(done)
  preview.over, preview.done = false, done
  preview.timeout = ClientApp.Timer:AddUnscaled(kTimeoutMs, 0, function()
    finish("the preview did not finish within 10 s; going on without it")
    return false
  end)
  local event = SceneLoadEvent()
  event.Success = function() Watch() end
  event.Failure = function(name, err) finish("the preview stage did not load (" .. tostring(err) .. ")") end
  ClientApp.Scene:LoadScene(AssetUtility.GetScenePath(kScene), event)
end

return preview
