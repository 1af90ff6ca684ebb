-- The demo's script event ids (carried by LuaEventArgs on the framework's event bus).
return {
  LoggedIn = 1001,
  SessionOver = 1002,
}
