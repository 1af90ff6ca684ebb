#pragma once
// The Lua 5.4 C API. Debian builds Lua as C, so its headers need C linkage here.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
