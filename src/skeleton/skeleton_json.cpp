/*
 * Parses a skeleton's JSON text into a SkeletonData, checking as it goes and stopping at the first
 * fault with an error that says where it lies. The reader fills the data section by section,
 * bones, slots, skins, events, then animations, because names are turned into indexes against the
 * sections already read. Faults travel as SkeletonFormatError; ParseSkeletonData lets them
 * through, while ReadSkeletonData turns them into a failed Result.
 */
#include "skeleton/skeleton_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <initializer_list>
#include <set>

namespace hearth::skeleton {

namespace {
using Json = rapidjson::Value;

// An empty path stands for the document itself: "bones" under it stays "bones", while "x" under
// "bones[2]" becomes "bones[2].x".
std::string Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Item(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}
// Takes the stored length rather than looking for a terminator, so a string holding a zero
// character stays whole. The view lasts only as long as the document, so names that are kept are
// copied into a std::string.
std::string_view View(const Json& v) {
  return {v.GetString(), v.GetStringLength()};
}

// One pass over one file; every reader takes the JSON path of the value it reads.
class SkelReader {
 public:
  explicit SkelReader(const std::string& file) : file_(file) {}

  std::shared_ptr<const SkeletonData> Read(std::string_view text) {
    rapidjson::Document doc;
    // Iterative, so deep nesting in a bad file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
      throw SkeletonFormatError("{}: not valid JSON at offset {}: {}", file_, doc.GetErrorOffset(),
                                rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) throw SkeletonFormatError("{}: expected an object", file_);
    Keys(doc, "", {"skeleton", "bones", "slots", "skins", "events", "animations"});
    // Held by the shared pointer from the start, so a fault thrown halfway releases the partly
    // filled skeleton and the caller receives none of it.
    auto data = std::make_shared<SkeletonData>();
    // The section readers and name lookups work through this pointer, so it must be set before the
    // first of them runs.
    data_ = data.get();
    data_->name = file_;
    // Of this header only the texture is kept. The name and version fields are accepted but not
    // read, and the data's name stays the file's.
    if (const Json* meta = Find(doc, "skeleton")) {
      Keys(Object(*meta, "skeleton"), "skeleton", {"name", "version", "texture"});
      data_->texture = String(*meta, "skeleton", "texture", "");
    }
    // The only section a file must have. The order of these calls matters: slots name bones, skins
    // name slots and bones, and animations name slots, bones, attachments and events.
    Bones(Required(doc, "", "bones"), "bones");
    if (const Json* slots = Find(doc, "slots")) Slots(*slots, "slots");
    if (const Json* skins = Find(doc, "skins")) Skins(*skins, "skins");
    // Slots are read before skins, so their setup attachments can be checked only now. The call
    // stands outside the skins condition, so a file without skins is still refused when a slot
    // names an attachment.
    CheckSetupAttachments();
    if (const Json* events = Find(doc, "events")) Events(*events, "events");
    if (const Json* animations = Find(doc, "animations")) Animations(*animations, "animations");
    return data;
  }

 private:
  // Marked noreturn because callers go straight on after a check, for instance dereferencing a
  // pointer just tested for null.
  [[noreturn]] void Bad(const std::string& path, const std::string& why) const {
    throw SkeletonFormatError("{}: {}: {}", file_, path, why);
  }

  // Values and their types.
  const Json* Find(const Json& object, std::string_view key) const {
    // StringRef wraps the key without copying it and needs the length, as a string_view need not
    // end in a zero. FindMember works only on objects, so a value's type must be checked before it
    // gets here.
    auto it = object.FindMember(rapidjson::StringRef(key.data(), key.size()));
    return it == object.MemberEnd() ? nullptr : &it->value;
  }
  const Json& Required(const Json& object, const std::string& path, std::string_view key) const {
    const Json* v = Find(object, key);
    if (v == nullptr) Bad(Member(path, key), "missing");
    return *v;
  }
  const Json& Object(const Json& v, const std::string& path) const {
    if (!v.IsObject()) Bad(path, "expected an object");
    return v;
  }
  const Json& Array(const Json& v, const std::string& path) const {
    if (!v.IsArray()) Bad(path, "expected an array");
    return v;
  }
  // Unknown members are refused, so a misspelt field does not pass for a default.
  void Keys(const Json& object, const std::string& path,
            std::initializer_list<std::string_view> allowed) const {
    for (const auto& m : object.GetObject()) {
      if (std::find(allowed.begin(), allowed.end(), View(m.name)) == allowed.end()) {
        Bad(Member(path, View(m.name)), "unknown field");
      }
    }
  }
  // Only an absent member gives the fallback. One that is present with another type, null
  // included, is an error.
  float Number(const Json& object, const std::string& path, std::string_view key,
               float fallback) const {
    const Json* v = Find(object, key);
    if (v == nullptr) return fallback;
    if (!v->IsNumber()) Bad(Member(path, key), "expected a number");
    return static_cast<float>(v->GetDouble());
  }
  float RequiredNumber(const Json& object, const std::string& path, std::string_view key) const {
    const Json& v = Required(object, path, key);
    if (!v.IsNumber()) Bad(Member(path, key), "expected a number");
    return static_cast<float>(v.GetDouble());
  }
  int Int(const Json& object, const std::string& path, std::string_view key, int fallback) const {
    const Json* v = Find(object, key);
    if (v == nullptr) return fallback;
    // IsInt holds only for whole numbers that fit 32 bits and are written as such: 3 passes, while
    // 3.0 is parsed as a double and refused.
    if (!v->IsInt()) Bad(Member(path, key), "expected a 32-bit integer");
    return v->GetInt();
  }
  std::string String(const Json& object, const std::string& path, std::string_view key,
                     std::string fallback) const {
    const Json* v = Find(object, key);
    if (v == nullptr) return fallback;
    if (!v->IsString()) Bad(Member(path, key), "expected a string");
    return std::string(View(*v));
  }
  std::string RequiredString(const Json& object, const std::string& path,
                             std::string_view key) const {
    const Json& v = Required(object, path, key);
    if (!v.IsString()) Bad(Member(path, key), "expected a string");
    return std::string(View(v));
  }
  // Reads an array of exactly N numbers. With `unit` set each must also lie from 0 to 1, both ends
  // included. A wrong length is reported at the array's path, a bad element at its own, such as
  // "slots[1].color[2]".
  template <int N>
  glm::vec<N, float> Numbers(const Json& v, const std::string& path, bool unit) const {
    if (!v.IsArray() || v.Size() != N) Bad(path, fmt::format("expected an array of {} numbers", N));
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
      const Json& n = v[static_cast<rapidjson::SizeType>(i)];
      if (!n.IsNumber()) Bad(Item(path, i), "expected a number");
      out[i] = static_cast<float>(n.GetDouble());
      if (unit && (out[i] < 0 || out[i] > 1)) Bad(Item(path, i), "expected a number from 0 to 1");
    }
    return out;
  }
  engine::Color ColorOf(const Json& object, const std::string& path, std::string_view key,
                        engine::Color fallback) const {
    const Json* v = Find(object, key);
    if (v == nullptr) return fallback;
    // All four components are needed: an array of three is refused rather than completed with a
    // default alpha.
    const engine::Vector4 c = Numbers<4>(*v, Member(path, key), true);
    return {c.x, c.y, c.z, c.w};
  }

  // References by name.
  int BoneIndex(const std::string& name, const std::string& path) const {
    // Sees only the bones read so far. For the sections after the bones that is the whole list;
    // while the bones themselves are being read it is just those before the current one.
    const BoneData* bone = data_->FindBone(name);
    if (bone == nullptr) Bad(path, fmt::format("no bone named '{}'", name));
    return bone->index;
  }
  int SlotIndex(const std::string& name, const std::string& path) const {
    const SlotData* slot = data_->FindSlot(name);
    if (slot == nullptr) Bad(path, fmt::format("no slot named '{}'", name));
    return slot->index;
  }
  // Any skin will do, because which skin a skeleton is going to wear is not known while the file
  // is read.
  bool AnySkinHas(int slot, const std::string& name) const {
    return std::any_of(data_->skins.begin(), data_->skins.end(),
                       [&](const Skin& s) { return s.Find(slot, name) != nullptr; });
  }

  // Looks ahead in the raw JSON for a bone that has not been read yet, only to choose the more
  // helpful message. The items ahead are unchecked at this point, so those that are not objects or
  // lack a string name are skipped here and reported when their turn comes.
  static bool NamedLater(const Json& list, rapidjson::SizeType from, const std::string& name) {
    for (rapidjson::SizeType j = from; j < list.Size(); ++j) {
      if (!list[j].IsObject()) continue;
      auto it = list[j].FindMember("name");
      if (it != list[j].MemberEnd() && it->value.IsString() && View(it->value) == name) return true;
    }
    return false;
  }

  void Bones(const Json& list, const std::string& path) {
    Array(list, path);
    if (list.Empty()) Bad(path, "a skeleton needs at least one bone");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const std::string at = Item(path, i);
      const Json& b = Object(list[i], at);
      Keys(b, at, {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"});
      BoneData bone;
      // Each pass adds exactly one bone, so this index is also the bone's position in the vector.
      // BoneIndex hands it out, and AddMesh uses such indexes on the skeleton's bones.
      bone.index = static_cast<int>(i);
      bone.name = RequiredString(b, at, "name");
      // Lookups return the first match, so a second bone of the same name could not be reached by
      // any reference.
      if (data_->FindBone(bone.name) != nullptr) {
        Bad(Member(at, "name"), fmt::format("a second bone named '{}'", bone.name));
      }
      // On the first bone any parent fails, since no bone has been read yet. With the check in the
      // other branch this leaves exactly one root, at index 0.
      if (const Json* parent = Find(b, "parent")) {
        if (!parent->IsString()) Bad(Member(at, "parent"), "expected a string");
        // Parents come first, so posing in file order always finds a parent already posed.
        const std::string name(View(*parent));
        // The search starts at the current bone, so one that names itself as its parent gets this
        // message too. A name found nowhere falls through to BoneIndex and its "no bone named"
        // message.
        if (data_->FindBone(name) == nullptr && NamedLater(list, i, name)) {
          Bad(Member(at, "parent"), fmt::format("bone '{}' must come before its children", name));
        }
        // Found among the bones already read, so a parent's index is below its child's and the
        // chain cannot loop: in the list root, arm, hand, the parent of hand (2) is arm (1).
        bone.parent = BoneIndex(name, Member(at, "parent"));
      } else if (i != 0) {
        Bad(at, "only the first bone may be without a parent");
      }
      bone.length = Number(b, at, "length", 0);
      bone.x = Number(b, at, "x", 0);
      bone.y = Number(b, at, "y", 0);
      bone.rotation = Number(b, at, "rotation", 0);
      bone.scaleX = Number(b, at, "scaleX", 1);
      bone.scaleY = Number(b, at, "scaleY", 1);
      data_->bones.push_back(std::move(bone));
    }
  }

  void Slots(const Json& list, const std::string& path) {
    Array(list, path);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const std::string at = Item(path, i);
      const Json& s = Object(list[i], at);
      Keys(s, at, {"name", "bone", "color", "attachment"});
      SlotData slot;
      // As with bones, the file position is the index. Skins, timelines and draw orders refer to
      // slots by this number.
      slot.index = static_cast<int>(i);
      slot.name = RequiredString(s, at, "name");
      if (data_->FindSlot(slot.name) != nullptr) {
        Bad(Member(at, "name"), fmt::format("a second slot named '{}'", slot.name));
      }
      slot.bone = BoneIndex(RequiredString(s, at, "bone"), Member(at, "bone"));
      // The slot starts out opaque white, and passing its own colour as the fallback keeps that
      // when the field is absent.
      slot.color = ColorOf(s, at, "color", slot.color);
      slot.attachment = String(s, at, "attachment", "");
      data_->slots.push_back(std::move(slot));
    }
  }

  // Nested objects keyed by skin name, slot name and attachment name, so the path of an attachment
  // reads like "skins.default.head.hat". Slot names become indexes here, which is how Skin::Find
  // looks them up.
  void Skins(const Json& skins, const std::string& path) {
    Object(skins, path);
    for (const auto& skin_member : skins.GetObject()) {
      const std::string at = Member(path, View(skin_member.name));
      Skin skin;
      skin.name = std::string(View(skin_member.name));
      for (const auto& slot_member : Object(skin_member.value, at).GetObject()) {
        const std::string slot_at = Member(at, View(slot_member.name));
        const int slot = SlotIndex(std::string(View(slot_member.name)), slot_at);
        for (const auto& a : Object(slot_member.value, slot_at).GetObject()) {
          const std::string a_at = Member(slot_at, View(a.name));
          // The slot's entry in the map is created by storing an attachment, so a slot given as an
          // empty object leaves no entry.
          skin.attachments[slot][std::string(View(a.name))] =
              AttachmentOf(std::string(View(a.name)), a.value, a_at);
        }
      }
      data_->skins.push_back(std::move(skin));
    }
  }

  // The type is settled before the field names are checked, because a region and a mesh allow
  // different fields. A value without a type is read as a region.
  Attachment AttachmentOf(std::string name, const Json& v, const std::string& path) const {
    Object(v, path);
    const std::string type = String(v, path, "type", "region");
    if (type == "region") {
      Keys(v, path, {"type", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "uv"});
      RegionAttachment r;
      r.x = Number(v, path, "x", 0);
      r.y = Number(v, path, "y", 0);
      r.rotation = Number(v, path, "rotation", 0);
      r.scaleX = Number(v, path, "scaleX", 1);
      r.scaleY = Number(v, path, "scaleY", 1);
      // Size has no default: the struct's own 0 would give a quad without area.
      r.width = RequiredNumber(v, path, "width");
      r.height = RequiredNumber(v, path, "height");
      // Without a uv the region keeps the struct's 0, 0, 1, 1, which is the whole texture.
      if (const Json* uv = Find(v, "uv")) r.uv = Numbers<4>(*uv, Member(path, "uv"), true);
      return {std::move(name), r};
    }
    if (type == "mesh") return {std::move(name), MeshOf(v, path)};
    Bad(Member(path, "type"), fmt::format("expected \"region\" or \"mesh\", not \"{}\"", type));
  }

  // Establishes what AddMesh takes for granted when it indexes its arrays: one uv per vertex,
  // known bones and triangle indices within the vertex list. A change to these checks has to be
  // matched there.
  MeshAttachment MeshOf(const Json& v, const std::string& path) const {
    Keys(v, path, {"type", "uvs", "vertices", "triangles"});
    MeshAttachment mesh;
    const std::string uvs_at = Member(path, "uvs");
    const Json& uvs = Array(Required(v, path, "uvs"), uvs_at);
    for (rapidjson::SizeType i = 0; i < uvs.Size(); ++i) {
      mesh.uvs.push_back(Numbers<2>(uvs[i], Item(uvs_at, i), true));
    }
    const std::string vertices_at = Member(path, "vertices");
    const Json& vertices = Array(Required(v, path, "vertices"), vertices_at);
    // AddMesh reads the uv at each vertex's own index, so the two arrays must be equally long.
    if (vertices.Size() != uvs.Size()) {
      Bad(vertices_at, fmt::format("{} vertices for {} uvs", vertices.Size(), uvs.Size()));
    }
    for (rapidjson::SizeType i = 0; i < vertices.Size(); ++i) {
      const std::string at = Item(vertices_at, i);
      const Json& influences = Array(vertices[i], at);
      // AddMesh sums the influences starting from zero, so a vertex without any would land on the
      // origin.
      if (influences.Empty()) Bad(at, "a vertex needs at least one bone");
      std::vector<MeshAttachment::Influence> vertex;
      for (rapidjson::SizeType j = 0; j < influences.Size(); ++j) {
        const std::string in_at = Item(at, j);
        const Json& in = Object(influences[j], in_at);
        Keys(in, in_at, {"bone", "x", "y", "weight"});
        MeshAttachment::Influence influence;
        influence.bone = BoneIndex(RequiredString(in, in_at, "bone"), Member(in_at, "bone"));
        influence.x = Number(in, in_at, "x", 0);
        influence.y = Number(in, in_at, "y", 0);
        influence.weight = Number(in, in_at, "weight", 1);
        vertex.push_back(influence);
      }
      mesh.vertices.push_back(std::move(vertex));
    }
    const std::string tri_at = Member(path, "triangles");
    const Json& triangles = Array(Required(v, path, "triangles"), tri_at);
    if (triangles.Size() % 3 != 0) Bad(tri_at, "expected whole triangles (a multiple of 3)");
    for (rapidjson::SizeType i = 0; i < triangles.Size(); ++i) {
      const Json& t = triangles[i];
      // The type is tested first because GetInt may be called only on an integer. With 4 vertices
      // the indices 0 to 3 pass; with none, any index is refused.
      if (!t.IsInt() || t.GetInt() < 0 || t.GetInt() >= static_cast<int>(vertices.Size())) {
        Bad(Item(tri_at, i), fmt::format("expected a vertex index below {}", vertices.Size()));
      }
      mesh.triangles.push_back(t.GetInt());
    }
    return mesh;
  }

  // Works on the parsed slots rather than the JSON, so the error's path is rebuilt from the slot's
  // index, for instance "slots[3].attachment". An empty name means the slot shows nothing in the
  // setup pose and needs no match.
  void CheckSetupAttachments() const {
    for (const SlotData& slot : data_->slots) {
      if (!slot.attachment.empty() && !AnySkinHas(slot.index, slot.attachment)) {
        Bad(Member(Item("slots", static_cast<std::size_t>(slot.index)), "attachment"),
            fmt::format("no skin has an attachment '{}' for slot '{}'", slot.attachment,
                        slot.name));
      }
    }
  }

  // The values given here are the defaults of each event kind; EventKeys falls back to them for
  // the fields a key leaves out.
  void Events(const Json& events, const std::string& path) {
    Object(events, path);
    for (const auto& m : events.GetObject()) {
      const std::string at = Member(path, View(m.name));
      const Json& e = Object(m.value, at);
      Keys(e, at, {"int", "float", "string"});
      EventData event;
      event.name = std::string(View(m.name));
      event.intValue = Int(e, at, "int", 0);
      event.floatValue = Number(e, at, "float", 0);
      event.stringValue = String(e, at, "string", "");
      data_->events.push_back(std::move(event));
    }
  }

  void Animations(const Json& animations, const std::string& path) {
    Object(animations, path);
    for (const auto& m : animations.GetObject()) {
      const std::string at = Member(path, View(m.name));
      const Json& a = Object(m.value, at);
      Keys(a, at, {"bones", "slots", "drawOrder", "events"});
      // Its duration starts at 0 and is raised by KeyTime through each of the readers below, so an
      // animation without keys lasts 0.
      Animation animation;
      animation.name = std::string(View(m.name));
      if (const Json* bones = Find(a, "bones"))
        BoneTimelines(*bones, Member(at, "bones"), animation);
      if (const Json* slots = Find(a, "slots"))
        SlotTimelines(*slots, Member(at, "slots"), animation);
      if (const Json* order = Find(a, "drawOrder")) {
        DrawOrder(*order, Member(at, "drawOrder"), animation);
      }
      if (const Json* events = Find(a, "events")) {
        EventKeys(*events, Member(at, "events"), animation);
      }
      data_->animations.push_back(std::move(animation));
    }
  }

  // The key's time, no earlier than the key before it; the animation lasts to its last key.
  float KeyTime(const Json& key, const std::string& path, float previous, Animation& animation) {
    const float time = RequiredNumber(key, path, "time");
    if (time < 0) Bad(Member(path, "time"), "expected a time of 0 or more");
    // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the third key.
    // Callers pass 0 as the previous time of a first key.
    if (time < previous) Bad(Member(path, "time"), "keys must not go back in time");
    // The maximum runs over all timelines of the animation: a rotation ending at 1.2 and events
    // ending at 2 give a duration of 2.
    animation.duration = std::max(animation.duration, time);
    return time;
  }

  // A key without a curve and one marked "linear" give the same result, the default Curve. Four
  // numbers are the two control points of a Bezier, in the order x1, y1, x2, y2.
  Curve CurveOf(const Json& key, const std::string& path) const {
    Curve curve;
    const Json* v = Find(key, "curve");
    if (v == nullptr) return curve;
    const std::string at = Member(path, "curve");
    if (v->IsString()) {
      if (View(*v) == "linear") return curve;
      if (View(*v) == "stepped") {
        curve.kind = Curve::Kind::Stepped;
        return curve;
      }
      Bad(at,
          fmt::format("expected \"linear\", \"stepped\" or four numbers, not \"{}\"", View(*v)));
    }
    if (!v->IsArray()) Bad(at, "expected \"linear\", \"stepped\" or four numbers");
    // The range check is off for the array as a whole because only the x values are limited.
    // Curve::Apply finds its place by halving, which needs x to rise steadily, while y may
    // overshoot: 0.3, -0.5, 0.7, 1.5 is accepted.
    const engine::Vector4 c = Numbers<4>(*v, at, false);
    if (c.x < 0 || c.x > 1) Bad(Item(at, 0), "expected a number from 0 to 1");
    if (c.z < 0 || c.z > 1) Bad(Item(at, 2), "expected a number from 0 to 1");
    curve.kind = Curve::Kind::Bezier;
    curve.cx1 = c.x;
    curve.cy1 = c.y;
    curve.cx2 = c.z;
    curve.cy2 = c.w;
    return curve;
  }

  void BoneTimelines(const Json& bones, const std::string& path, Animation& animation) {
    Object(bones, path);
    for (const auto& m : bones.GetObject()) {
      const std::string at = Member(path, View(m.name));
      const int bone = BoneIndex(std::string(View(m.name)), at);
      const Json& timelines = Object(m.value, at);
      Keys(timelines, at, {"rotate", "translate", "scale"});
      using P = BoneTimeline::Property;
      // The three properties are looked up in this fixed order, so a bone's timelines are stored
      // as rotate, translate, scale however the file arranges them.
      for (auto [key, property] :
           {std::pair{"rotate", P::Rotate}, std::pair{"translate", P::Translate},
            std::pair{"scale", P::Scale}}) {
        const Json* list = Find(timelines, key);
        if (list == nullptr) continue;
        const std::string list_at = Member(at, key);
        Array(*list, list_at);
        BoneTimeline timeline{property, bone, {}};
        // Stands in for an x or y left out of a key: 1 for scale, as 0 would collapse the bone,
        // and 0 for translate. Rotation keys do not use it.
        const float fallback = property == P::Scale ? 1.0f : 0.0f;
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
          const std::string k_at = Item(list_at, i);
          const Json& k = Object((*list)[i], k_at);
          BoneKey bone_key;
          // Times are compared within one timeline only; another property or bone starts again
          // from 0.
          const float previous = timeline.keys.empty() ? 0.0f : timeline.keys.back().time;
          if (property == P::Rotate) {
            Keys(k, k_at, {"time", "angle", "curve"});
            bone_key.time = KeyTime(k, k_at, previous, animation);
            bone_key.a = Number(k, k_at, "angle", 0);
          } else {
            Keys(k, k_at, {"time", "x", "y", "curve"});
            bone_key.time = KeyTime(k, k_at, previous, animation);
            bone_key.a = Number(k, k_at, "x", fallback);
            bone_key.b = Number(k, k_at, "y", fallback);
          }
          bone_key.curve = CurveOf(k, k_at);
          timeline.keys.push_back(bone_key);
        }
        // An empty list is dropped, so a stored timeline has at least one key and KeysBone does
        // not report a property that has none.
        if (!timeline.keys.empty()) animation.bones.push_back(std::move(timeline));
      }
    }
  }

  void SlotTimelines(const Json& slots, const std::string& path, Animation& animation) {
    Object(slots, path);
    for (const auto& m : slots.GetObject()) {
      const std::string at = Member(path, View(m.name));
      const int slot = SlotIndex(std::string(View(m.name)), at);
      const Json& timelines = Object(m.value, at);
      Keys(timelines, at, {"attachment", "color"});
      if (const Json* list = Find(timelines, "attachment")) {
        const std::string list_at = Member(at, "attachment");
        SlotAttachmentTimeline timeline{slot, {}};
        // The array check sits in the loop condition, so it runs before the first item is touched
        // and also when the list turns out not to be an array at all.
        for (rapidjson::SizeType i = 0; i < Array(*list, list_at).Size(); ++i) {
          const std::string k_at = Item(list_at, i);
          const Json& k = Object((*list)[i], k_at);
          Keys(k, k_at, {"time", "name"});
          AttachmentKey key;
          key.time =
              KeyTime(k, k_at, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, animation);
          // The name must be written even when nothing is to be shown: null leaves the key's name
          // empty, which hides the attachment, while a missing field is refused as an error.
          const Json& name = Required(k, k_at, "name");
          if (!name.IsNull()) {
            if (!name.IsString()) Bad(Member(k_at, "name"), "expected a string or null");
            key.name = std::string(View(name));
            if (!AnySkinHas(slot, key.name)) {
              Bad(Member(k_at, "name"), fmt::format("no skin has an attachment '{}' for slot '{}'",
                                                    key.name, data_->slots[slot].name));
            }
          }
          timeline.keys.push_back(std::move(key));
        }
        if (!timeline.keys.empty()) animation.attachments.push_back(std::move(timeline));
      }
      if (const Json* list = Find(timelines, "color")) {
        const std::string list_at = Member(at, "color");
        SlotColorTimeline timeline{slot, {}};
        for (rapidjson::SizeType i = 0; i < Array(*list, list_at).Size(); ++i) {
          const std::string k_at = Item(list_at, i);
          const Json& k = Object((*list)[i], k_at);
          Keys(k, k_at, {"time", "color", "curve"});
          ColorKey key;
          key.time =
              KeyTime(k, k_at, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, animation);
          // Called only for its check that the colour is present; ColorOf then reads the value,
          // and its fallback is not reached.
          Required(k, k_at, "color");
          key.color = ColorOf(k, k_at, "color", {});
          key.curve = CurveOf(k, k_at);
          timeline.keys.push_back(key);
        }
        if (!timeline.keys.empty()) animation.colors.push_back(std::move(timeline));
      }
    }
  }

  void DrawOrder(const Json& list, const std::string& path, Animation& animation) {
    Array(list, path);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const std::string at = Item(path, i);
      const Json& k = Object(list[i], at);
      Keys(k, at, {"time", "order"});
      DrawOrderKey key;
      key.time = KeyTime(
          k, at, animation.drawOrder.empty() ? 0.0f : animation.drawOrder.back().time, animation);
      const std::string order_at = Member(at, "order");
      const Json& order = Array(Required(k, at, "order"), order_at);
      // Refusing repeats here and requiring the full count below together make the order a
      // permutation of the slots. With three slots a, b and c, the order c, a, b passes, c, a
      // fails on the count, and c, a, c fails at its third item.
      std::set<int> seen;
      for (rapidjson::SizeType j = 0; j < order.Size(); ++j) {
        if (!order[j].IsString()) Bad(Item(order_at, j), "expected a string");
        const int slot = SlotIndex(std::string(View(order[j])), Item(order_at, j));
        if (!seen.insert(slot).second) Bad(Item(order_at, j), "a slot listed twice");
        key.order.push_back(slot);
      }
      // In a skeleton without slots only an empty order passes.
      if (key.order.size() != data_->slots.size()) {
        Bad(order_at,
            fmt::format("expected all {} slots, got {}", data_->slots.size(), key.order.size()));
      }
      animation.drawOrder.push_back(std::move(key));
    }
  }

  void EventKeys(const Json& list, const std::string& path, Animation& animation) {
    Array(list, path);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const std::string at = Item(path, i);
      const Json& k = Object(list[i], at);
      Keys(k, at, {"time", "name", "int", "float", "string"});
      EventKey key;
      key.time =
          KeyTime(k, at, animation.events.empty() ? 0.0f : animation.events.back().time, animation);
      const std::string name = RequiredString(k, at, "name");
      const EventData* event = data_->FindEvent(name);
      if (event == nullptr) Bad(Member(at, "name"), fmt::format("no event named '{}'", name));
      // EventData carries no index of its own, so it is taken from the pointer's distance to the
      // start of the vector. That holds because FindEvent points into this same vector.
      key.event = static_cast<int>(event - data_->events.data());
      // A field left out takes the event kind's default, but a written value counts even when it
      // is zero: for a kind with int 5, a key without int gives 5 and a key with int 0 gives 0.
      key.intValue = Int(k, at, "int", event->intValue);
      key.floatValue = Number(k, at, "float", event->floatValue);
      key.stringValue = String(k, at, "string", event->stringValue);
      animation.events.push_back(std::move(key));
    }
  }

  // A reference to the caller's string, which must outlive the reader; ParseSkeletonData meets
  // this by using a temporary reader within a single call.
  const std::string& file_;
  SkeletonData* data_ = nullptr;
};
}  // namespace

// Throws SkeletonFormatError on the first fault. The result points to const data, as it is meant
// to be shared between skeletons.
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view text,
                                                      const std::string& file) {
  return SkelReader(file).Read(text);
}

Result<std::shared_ptr<const SkeletonData>> ReadSkeletonData(std::string_view text,
                                                             const std::string& file) {
  // Only format errors become a failed Result; other exceptions, such as running out of memory,
  // pass through to the caller.
  try {
    return ParseSkeletonData(text, file);
  } catch (const SkeletonFormatError& e) {
    return Fail(e.what());
  }
}

}  // namespace hearth::skeleton
