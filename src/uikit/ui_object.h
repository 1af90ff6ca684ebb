#pragma once
// The base of every toolkit object: its place, look and input flags, the user data, and the
// event listeners it owns. Objects are made with std::make_shared and owned by their container;
// everything else refers to them through UiHandle.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/point.h"
#include "uikit/script_conversions.h"
#include "uikit/ui_event.h"
#include "uikit/ui_handle.h"

namespace hearth::uikit {

class UiComponent;
class UiRoot;

class UiObject : public std::enable_shared_from_this<UiObject> {
 public:
  using Listener = std::function<void(UiEvent&)>;
  using ListenerId = std::uint64_t;

  UiObject() = default;
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;
  virtual ~UiObject() = default;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // The container that holds this object, or nullptr at the top of a tree.
  UiComponent* parent() const { return parent_; }
  UiHandle<UiObject> handle() { return UiHandle<UiObject>(weak_from_this().lock()); }

  Point position() const { return position_; }
  void set_position(Point position) { position_ = position; }
  Point size() const { return size_; }
  void set_size(Point size) { size_ = size; }
  Point pivot() const { return pivot_; }
  bool pivot_as_anchor() const { return pivot_as_anchor_; }
  // The pivot is a fraction of the size; used as anchor, it is the point that sits at position.
  void set_pivot(Point pivot, bool as_anchor = false);
  Point scale() const { return scale_; }
  void set_scale(Point scale) { scale_ = scale; }
  float rotation() const { return rotation_; }  // degrees, clockwise
  void set_rotation(float degrees) { rotation_ = degrees; }
  float alpha() const { return alpha_; }
  void set_alpha(float alpha);
  bool visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }
  bool touchable() const { return touchable_; }
  void set_touchable(bool touchable) { touchable_ = touchable; }
  bool draggable() const { return draggable_; }
  void set_draggable(bool draggable) { draggable_ = draggable; }
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int order);
  std::any& data() { return data_; }
  void set_data(std::any data) { data_ = std::move(data); }

  // Listeners by event name. Set replaces all listeners of the name with one.
  ListenerId AddListener(std::string_view event, Listener listener);
  ListenerId SetListener(std::string_view event, Listener listener);
  bool RemoveListener(std::string_view event, ListenerId id);
  // Removes the listeners of event that match; returns how many went.
  std::size_t RemoveListeners(std::string_view event,
                              const std::function<bool(const Listener&)>& match);
  void ClearListeners(std::string_view event);
  void ClearAllListeners() { listeners_.clear(); }
  bool HasListener(std::string_view event) const;
  std::size_t ListenerCount(std::string_view event) const;
  // Runs this object's listeners for event.type; listeners may add or remove listeners freely.
  void Dispatch(UiEvent& event);
  // Runs the event here, then on each container up the tree until a listener stops it.
  void Bubble(UiEvent& event);

  // Converts a point from the parent's coordinates into this object's own (top-left origin).
  Point ParentToLocal(Point point) const;
  Point LocalToParent(Point point) const;
  // Converts a point in the coordinates of the tree's top object into this object's own, and
  // back.
  Point TopToLocal(Point point) const;
  Point LocalToTop(Point point) const;
  // The root this object is under, or nullptr outside a root.
  UiRoot* root();
  // The deepest visible, touchable object under a point in the parent's coordinates.
  virtual std::shared_ptr<UiObject> HitTest(Point parent_point);

  // Asks the root this object is under to make it the focused object; nothing outside a root.
  void RequestFocus();
  // Places the object at the root's origin with the root's size; nothing outside a root.
  void MakeFullScreen();

  // Removes the object from its parent, disposes what it holds and drops its listeners.
  // Handles to it report null from then on; disposing twice does nothing.
  void Dispose();
  bool disposed() const { return disposed_; }

 protected:
  bool ContainsLocal(Point local) const;
  virtual void OnDispose() {}
  // Runs before the listeners of every event this object dispatches (a button's own toggle).
  virtual void BeforeListeners(UiEvent& event) {}

 private:
  friend class UiComponent;
  Point PivotInParent() const;

  std::string name_;
  UiComponent* parent_ = nullptr;
  std::size_t slot_ = 0;  // where the parent keeps this object; the parent maintains it
  Point position_;
  Point size_;
  Point pivot_;
  bool pivot_as_anchor_ = false;
  Point scale_{1, 1};
  float rotation_ = 0;
  float alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  bool draggable_ = false;
  int sorting_order_ = 0;
  bool disposed_ = false;
  std::any data_;
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::map<std::string, std::vector<Entry>, std::less<>> listeners_;
  ListenerId next_listener_id_ = 1;
};

}  // namespace hearth::uikit
