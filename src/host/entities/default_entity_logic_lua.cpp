/*
 * Exposes the default entity logic to Lua, with its captured state and its two attach calls. The
 * list properties go through getters that return copies, so a script that edits a returned list
 * leaves the logic's own bookkeeping unchanged.
 */
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/entity/entity_logic.h"
#include "host/entities/default_entity_logic.h"
#include "host/entities/entities_lua.h"
#include "lua/class.h"

namespace hearth {

// Runs after the registration of the entity logics' base and field types, an order kept by the
// table in entities_lua.cpp.
void RegisterDefaultEntityLogicScript(lua::State& state, engine::Engine&) {
  using L = DefaultEntityLogic;
  // AttachEntity is overloaded, so Resolve names the exact signature for each entry; the private
  // overload taking a vector is not offered to scripts.
  lua::Class<L>(state, "DefaultEntityLogic", "The logic of an entity without a script")
      .Base<framework::EntityLogic>()
      .Property(
          "WaitEntitysID", [](const L& l) { return l.WaitEntitysID; },
          "ids of children AttachEntity asked for that have not been shown yet")
      .Property(
          "m_Materials", [](const L& l) { return l.m_Materials; },
          "the skinned meshes' material instances captured at creation")
      .Field("InitScale", &L::InitScale, "local scale captured at creation")
      .Field("InitRotation", &L::InitRotation, "world rotation captured at creation")
      .Property(
          "tr", [](const L& l) { return l.tr; }, "the trails found at the last show")
      .Method("AttachEntity",
              lua::Resolve<int(const std::string&, const std::string&, const std::string&)>(
                  &L::AttachEntity),
              {"asset", "group", "childName"},
              "shows an empty entity and attaches it under the child transform path; its id")
      .Method("AttachEntity",
              lua::Resolve<int(const std::string&, const std::string&, const std::string&, int)>(
                  &L::AttachEntity),
              {"asset", "group", "childName", "layer"},
              "the same, moving the child's active tree to the layer of that number");
}

}  // namespace hearth
