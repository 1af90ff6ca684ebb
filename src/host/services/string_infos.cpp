#include "host/services/string_infos.h"
