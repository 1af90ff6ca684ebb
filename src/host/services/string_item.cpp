#include "host/services/string_item.h"
