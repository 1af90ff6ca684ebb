/*
 * Walks a class's base links depth first to test ancestry, convert object addresses and find
 * inherited properties, looking at the class itself before its bases.
 */
#include "lua/class_info.h"

namespace hearth::lua::detail {

bool IsDerived(const ClassInfo* from, const ClassInfo* to) {
  if (from == to) return true;
  for (const BaseLink& link : from->bases) {
    if (IsDerived(link.base, to)) return true;
  }
  return false;
}

void* Upcast(const ClassInfo* from, void* object, const ClassInfo* to) {
  if (from == to) return object;
  for (const BaseLink& link : from->bases) {
    // Each link adjusts the address for its own base, so crossing several levels applies their
    // conversions in turn.
    if (void* base = Upcast(link.base, link.upcast(object), to)) return base;
  }
  return nullptr;
}

bool HasProperties(const ClassInfo* info) {
  if (info->has_properties) return true;
  for (const BaseLink& link : info->bases) {
    if (HasProperties(link.base)) return true;
  }
  return false;
}

}  // namespace hearth::lua::detail
