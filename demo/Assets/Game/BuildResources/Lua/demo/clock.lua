-- Counts the updates the host gives the game.
local clock = { count = 0, total = 0 }

function clock.advance(elapsed)
  clock.count = clock.count + 1
  clock.total = clock.total + elapsed
end

function clock.updates() return clock.count end
function clock.seconds() return clock.total end

return clock
