-- A tips box in the group "Box": escape closes it before any window of the group "UI".
function OnOpen(key)
  local window = self:GetOrCreateWindow("Main", nil, false)
  window:GetChild("text").text = ClientApp.Localization:GetString(key)
  print("demo: tips box shows " .. window:GetChild("text").text)
end

function OnEscape()
  print("demo: escape closes the tips box")
end
