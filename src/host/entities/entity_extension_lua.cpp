/*
 * Exposes the entity helpers to Lua in two forms: extensions, which take the entity manager as
 * their first argument and act as its methods, and statics on EntityExtension itself. Nearly all
 * entries bind the C++ function directly; small lambdas step in where the script's arguments
 * differ from the C++ ones. SafeHideEntity is offered in both forms.
 */
#include <memory>
#include <string>

#include "framework/entity/entity_component.h"
#include "host/entities/entities_lua.h"
#include "host/entities/entity_extension.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

// The aliases keep the Resolve signatures short. Each must match its C++ overload exactly, or the
// registration does not compile.
void RegisterEntityExtensionScript(lua::State& state, engine::Engine&) {
  using E = EntityExtension;
  using C = framework::EntityComponent;
  using Data = std::shared_ptr<EntityLuaData>;
  // ShowEntity and ShowSkeletonEntity are each registered twice, without and with an id, so the
  // argument lists must stay distinguishable. The extension form of SafeHideEntity ignores the
  // manager it is called on, since the C++ function looks up ClientApp's own.
  lua::Class<E>(state, "EntityExtension",
                "Shows and hides entities; the shows are also methods of the entity manager")
      .StaticField("ID", &E::ID, "the last automatic id; counts down from -10000000")
      .Extension<C>(
          "ShowEntity",
          lua::Resolve<int(C&, const std::string&, const std::string&, Data)>(&E::ShowEntity),
          {"entityComponent", "assetName", "group", "luaData"},
          "shows a script-bound entity with the next automatic id; returns the id")
      .Extension<C>(
          "ShowEntity",
          lua::Resolve<int(C&, int, const std::string&, const std::string&, Data)>(&E::ShowEntity),
          {"entityComponent", "id", "assetName", "group", "luaData"}, "the same with the given id")
      .Extension<C>("ShowSkeletonEntity",
                    lua::Resolve<int(C&, const std::string&, const std::string&, Data)>(
                        &E::ShowSkeletonEntity),
                    {"entityComponent", "assetName", "group", "luaData"},
                    "shows a script-bound skeletal entity with the next automatic id")
      .Extension<C>("ShowSkeletonEntity",
                    lua::Resolve<int(C&, int, const std::string&, const std::string&, Data)>(
                        &E::ShowSkeletonEntity),
                    {"entityComponent", "id", "assetName", "group", "luaData"},
                    "the same with the given id")
      .Extension<C>(
          "ShowEmptyEntity",
          [](C& c, const std::string& assetName, const std::string& group,
             lua::platform::ScriptUserData userData) {
            // Unwraps the script's value into the plain std::any that ShowEmptyEntity expects.
            // DefaultEntityLogic reads a path out of such data only for children it requested
            // itself, so a value passed here is not taken as an attach request.
            return E::ShowEmptyEntity(c, assetName, group, std::move(userData.value));
          },
          {"entityComponent", "assetName", "group", "userData"},
          "shows an entity without a script (DefaultEntityLogic); returns its automatic id")
      .Extension<C>("GetGroupEntitys", &E::GetGroupEntitys, {"entityComponent", "group"},
                    "the shown entities of the group")
      .Extension<C>("HideGroupEntitys", &E::HideGroupEntitys, {"entityComponent", "group"},
                    "safely hides every entity of the group")
      .Extension<C>(
          "SafeHideEntity", [](C&, int id) { E::SafeHideEntity(id); }, {"entityComponent", "id"},
          "hides the entity only while it is shown or loading (on ClientApp.Entity)")
      .Static("SafeHideEntity", &E::SafeHideEntity, {"id"},
              "hides the entity only while it is shown or loading (on ClientApp.Entity)")
      .Static("ComparisonID", &E::ComparisonID, {"id", "other"}, "whether the ids are equal")
      .Static("GetID", &E::GetID, {"id"}, "the id itself")
      .Static("GetEffectTimes", &E::GetEffectTimes, {"entity"},
              "milliseconds the entity's emitting particle systems play; -1 when one loops")
      .Static("ChangeEffectSpeed", &E::ChangeEffectSpeed, {"entity", "speed"},
              "the simulation speed of every emitting particle system of the entity");
}

}  // namespace hearth
