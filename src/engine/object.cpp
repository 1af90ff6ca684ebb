#include "engine/object.h"

namespace hearth::engine {

ObjectId ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = object;
  // Generation 0 is reserved for "no object", so a fresh slot starts at 1.
  if (++slot.generation == 0) slot.generation = 1;
  return {index, slot.generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index >= slots_.size()) return;
  Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || slot.object == nullptr) return;
  slot.object = nullptr;
  ++slot.generation;  // every outstanding handle now misses
  free_.push_back(id.index);
}

Object::Object(std::shared_ptr<ObjectTable> table, std::string name)
    : table_(std::move(table)), name_(std::move(name)) {
  id_ = table_->Add(this);
}

Object::~Object() { table_->Remove(id_); }

}  // namespace hearth::engine
