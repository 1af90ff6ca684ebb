-- A launch script: shipped plain, reached through the launch-script loader.
local greeting = {}

function greeting.Text(localization)
  return localization:GetString("greeting")
end

return greeting
