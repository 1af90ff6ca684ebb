#pragma once
// Operations on toolkit objects that the scripts call as methods of those objects
// (obj:SetOnClick(f), com:FindChild("a.b"), list:AddItemFromPoolAt(i), ...); the host uses
// SetNativeObjectEx itself to swap what a graph shows and release the 3D content it held.
// Stateless.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "uikit/native_object.h"
#include "uikit/point.h"
#include "uikit/ui_component.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_list.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_object.h"
#include "uikit/ui_tween.h"

namespace hearth {

class UIToolkitExtension {
 public:
  UIToolkitExtension() = delete;

  // Replaces every click listener of the object with this one.
  static void SetOnClick(uikit::UiObject& object, uikit::UiObject::Listener eventCallback);
  // Walks direct children by the "."-separated names; null once a step finds no such child or
  // meets an object that is no component.
  static std::shared_ptr<uikit::UiObject> FindChild(const uikit::UiComponent& component,
                                                    std::string_view childName);
  // Takes the first native object out of the component's display container, releasing the
  // entity of a holder's scene object; null when the container is empty.
  static std::shared_ptr<uikit::NativeObject> RemoveDisplayObject(uikit::UiComponent& component);
  // Releases the 3D content the graph shows (its holder's scene object is hidden as an entity
  // or destroyed), then installs obj when given.
  static void SetNativeObjectEx(uikit::UiGraph& graph, std::shared_ptr<uikit::NativeObject> obj);
  // Plays the animator state on the scene object of every holder in the display container.
  static void SetDisplayObjectAnimation(uikit::UiComponent& component, const std::string& aniname);
  // An item of the list's default item type from its pool, inserted at index.
  static uikit::UiHandle<uikit::UiObject> AddItemFromPoolAt(uikit::UiList& list, int index);
  // The toolkit's move tween of the object to endValue, run by engine's UI root.
  static std::shared_ptr<uikit::UiTween> TweenMove(engine::Engine& engine, uikit::UiObject& object,
                                                   uikit::Point endValue, float duration,
                                                   std::function<void()> OnComplete);
  // Stops the transition tname of a component; with isAll also of its direct children.
  static void StopTransition(uikit::UiObject& object, const std::string& tname, bool isAll);
  // Shows the PNG file `name` of the read-only resource folder, or the one at url, in the
  // loader once it is loaded; the picture's own size wins over width and height. An empty or
  // failed load leaves the loader as it was.
  static void SetImageUrl(const std::shared_ptr<uikit::UiLoader>& image, const std::string& name,
                          int width, int height);
  static void SetImageWebUrl(const std::shared_ptr<uikit::UiLoader>& image, const std::string& url,
                             int width, int height);
};

}  // namespace hearth
