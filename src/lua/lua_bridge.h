#pragma once
// The binding layer in one include: state, references, values, tables, callbacks, class
// registration, table adapters and the "rapidjson" module.
#include "lua/call_scope.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/rapidjson_module.h"
#include "lua/ref.h"
#include "lua/stack.h"
#include "lua/stack_guard.h"
#include "lua/state.h"
#include "lua/table.h"
#include "lua/table_adapter.h"
#include "lua/value.h"
