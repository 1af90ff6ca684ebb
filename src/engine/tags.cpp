/*
 * Keeps tags in one vector, built-ins first; Define appends only names that an exact,
 * case-sensitive search does not find, so none appears twice.
 */
#include "engine/tags.h"

#include <algorithm>

namespace hearth::engine {

Tags::Tags()
    : names_{kUntagged,    "Respawn", "Finish",        "EditorOnly",
             "MainCamera", "Player",  "GameController"} {}

bool Tags::Define(std::string name) {
  if (name.empty() || Has(name)) return false;
  names_.push_back(std::move(name));
  return true;
}

bool Tags::Has(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace hearth::engine
