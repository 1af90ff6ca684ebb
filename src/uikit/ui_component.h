#pragma once
// A container object: it owns its children (in the order they were added), its controllers and
// its transitions. Children are drawn and hit in sorting order, ties kept in child order.
// A child taken out of the middle leaves an empty slot instead of shifting the ones after it
// (the root holds every hidden window, and a reopened one moves to the top): the slots are
// closed up before the next use by index, or once they are half of the list.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/native_object.h"
#include "uikit/ui_controller.h"
#include "uikit/ui_object.h"
#include "uikit/ui_transition.h"

namespace hearth::uikit {

class UiComponent : public UiObject {
 public:
  // Takes the child over, moving it out of any other container; returns a handle to it.
  UiHandle<UiObject> AddChild(std::shared_ptr<UiObject> child);
  // index is clamped to [0, child count].
  UiHandle<UiObject> AddChildAt(std::shared_ptr<UiObject> child, int index);
  // Without dispose, the caller gets the child back to place elsewhere; with dispose, it is
  // disposed and nullptr returned. Unknown children return nullptr.
  std::shared_ptr<UiObject> RemoveChild(UiObject& child, bool dispose = false);
  std::shared_ptr<UiObject> RemoveChildAt(int index, bool dispose = false);
  void RemoveChildren(bool dispose = false);

  int child_count() const { return static_cast<int>(children_.size() - empty_slots_); }
  // Null for an unknown name or an index out of range.
  UiHandle<UiObject> GetChild(std::string_view name) const;
  UiHandle<UiObject> GetChildAt(int index) const;
  int GetChildIndex(const UiObject& child) const;
  bool SetChildIndex(const UiObject& child, int index);
  // The children in drawing order, back to front.
  std::vector<std::shared_ptr<UiObject>> DrawOrder() const;

  // Controllers and transitions are shared, so a script may keep one beyond the component.
  UiController& AddController(std::string name, std::vector<std::string> pages);
  UiController* GetController(std::string_view name);
  UiController* GetControllerAt(int index);
  int controller_count() const { return static_cast<int>(controllers_.size()); }
  UiTransition& AddTransition(std::string name, float duration);
  UiTransition* GetTransition(std::string_view name);
  int transition_count() const { return static_cast<int>(transitions_.size()); }
  // Moves every playing transition of this component and of its children on.
  void AdvanceTransitions(float seconds);

  // Native objects shown inside the component, above its children; the host's display
  // container. Removing returns the object to the caller, or nullptr for a bad index.
  void AddNativeObject(std::shared_ptr<NativeObject> object);
  std::shared_ptr<NativeObject> RemoveNativeObjectAt(int index);
  const std::vector<std::shared_ptr<NativeObject>>& native_objects() const {
    return native_objects_;
  }

  // Whether the children may be drawn in one batch; a rendering hint kept for the host.
  bool batching() const { return batching_; }
  void set_batching(bool batching) { batching_ = batching; }
  // Whether the component's own empty area catches touches (the children always can).
  bool opaque() const { return opaque_; }
  void set_opaque(bool opaque) { opaque_ = opaque; }
  // Whether the children are cut to the component's rectangle when drawn (overflow hidden).
  bool clips() const { return clips_; }
  void set_clips(bool clips) { clips_ = clips; }

  std::shared_ptr<UiObject> HitTest(Point parent_point) override;

 protected:
  void OnDispose() override;

 private:
  friend class UiObject;
  void MarkOrderChanged() {}
  void Detach(UiObject& child);
  std::optional<std::size_t> SlotOf(const UiObject& child) const;
  // Takes the child out of its slot, leaving the slot empty unless it is the last.
  std::shared_ptr<UiObject> TakeSlot(std::size_t slot);
  // Closes up the empty slots; index-based access needs the slots to be the child indexes.
  void CloseSlots() const;
  void Renumber(std::size_t from) const;

  // Child order, with empty slots (null) left by removals; mutable so that const index-based
  // reads may close them up.
  mutable std::vector<std::shared_ptr<UiObject>> children_;
  mutable std::size_t empty_slots_ = 0;
  std::vector<std::shared_ptr<UiController>> controllers_;
  std::vector<std::shared_ptr<UiTransition>> transitions_;
  std::vector<std::shared_ptr<NativeObject>> native_objects_;
  bool batching_ = false;
  bool opaque_ = true;
  bool clips_ = false;
};

}  // namespace hearth::uikit
