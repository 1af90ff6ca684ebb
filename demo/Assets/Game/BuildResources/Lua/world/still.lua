-- An entity that only needs its place in the world: the show puts it at its record's position.
function OnInit(data) end
