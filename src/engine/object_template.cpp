/*
 * Turns JSON into a checked tree of nodes and later builds scene objects from it. Parsing settles
 * the keys, layers, component types and field values before a template is returned, so mistakes
 * surface with a path and not during a build. The nodes keep pointers to field values inside the
 * JSON document instead of copies, so the root node shares ownership of that document. Instantiate
 * walks the nodes with waking suspended, applies the values to new components, then resumes waking
 * and syncs activity from the root. If the build throws, the part already made is destroyed and
 * the error goes on to the caller.
 */
#include "engine/object_template.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <optional>
#include <vector>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/layers.h"

namespace hearth::engine {

struct ObjectTemplate::Node {
  struct ComponentSpec {
    std::string type;
    bool enabled = true;
    // The values point into the parsed document, so they are valid only as long as the root node
    // holds it.
    std::vector<std::pair<std::string, const rapidjson::Value*>> fields;
  };
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  // An absent key stays empty, and Build then leaves that part of the new transform untouched.
  std::optional<Vector3> position, rotation, scale;
  std::vector<ComponentSpec> components;
  std::vector<std::unique_ptr<Node>> children;
  std::shared_ptr<const rapidjson::Document> document;  // keeps field values alive (root only)
};

// Reads the JSON tree into nodes, checking every key; errors carry the file and the field path.
struct TemplateParser {
  // Building, waking and destroying walk the tree recursively; bounded depth keeps the stack safe.
  static constexpr int kMaxDepth = 256;

  // These are references: both Parse functions pass the name already stored in the result, which
  // outlives the parser.
  const std::string& source;
  const ComponentFactory& factory;
  const Layers& layers;

  // With a path the message reads "file: children[0].tag: problem"; a problem at an unnamed root
  // has no path, so that part is left out.
  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    if (path.empty()) throw TemplateError("{}: {}", source, problem);
    throw TemplateError("{}: {}: {}", source, path, problem);
  }

  // Field paths are built only for a message: a large scene has hundreds of thousands of them.
  static std::string Join(const std::string& path, std::string_view key) {
    // At the root the path is empty and the bare key is returned, giving "tag" and not ".tag".
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
  }
  static std::string Index(const std::string& path, rapidjson::SizeType i) {
    return fmt::format("{}[{}]", path, i);
  }

  // Parses one object and, through "children", everything below it. The root has depth 0 and each
  // child one more, so depth 256 is the last one accepted.
  std::unique_ptr<ObjectTemplate::Node> ParseNode(const rapidjson::Value& v,
                                                  const std::string& path, int depth = 0) {
    if (!v.IsObject()) Fail(path, "expected an object");
    if (depth > kMaxDepth)
      Fail(path, fmt::format("objects nested deeper than {} levels", kMaxDepth));
    auto node = std::make_unique<ObjectTemplate::Node>();
    // The members are visited in file order and a repeated key is not rejected: a second "name"
    // replaces the first, while a second "children" or "components" array appends to what is
    // there.
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
      const std::string_view key(it->name.GetString(), it->name.GetStringLength());
      const rapidjson::Value& value = it->value;
      // The readers know nothing of the path, so their FieldError is caught here and thrown again
      // with it. A TemplateError from a nested node is not a FieldError and passes through with
      // its own deeper path.
      try {
        if (key == "name") {
          node->name = json_field::Reader<std::string>::Read(value);
        } else if (key == "tag") {
          node->tag = json_field::Reader<std::string>::Read(value);
        } else if (key == "active") {
          node->active = json_field::Reader<bool>::Read(value);
        } else if (key == "layer") {
          node->layer = ParseLayer(value, path, key);
        } else if (key == "position") {
          node->position = json_field::Reader<Vector3>::Read(value);
        } else if (key == "rotation") {
          node->rotation = json_field::Reader<Vector3>::Read(value);
        } else if (key == "scale") {
          node->scale = json_field::Reader<Vector3>::Read(value);
        } else if (key == "components") {
          ParseComponents(value, Join(path, key), *node);
        } else if (key == "children") {
          if (!value.IsArray()) Fail(Join(path, key), "expected an array");
          const std::string field = Join(path, key);
          node->children.reserve(value.Size());
          for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            node->children.push_back(ParseNode(value[i], Index(field, i), depth + 1));
          }
        } else {
          Fail(Join(path, key), "unknown key");
        }
      } catch (const FieldError& e) {
        Fail(Join(path, key), e.what());
      }
    }
    // Tested after the loop because keys come in any order; it catches both a missing name and an
    // empty one.
    if (node->name.empty()) Fail(Join(path, "name"), "missing object name");
    return node;
  }

  // A layer is given as a number or a name. A value that is not an int goes to the string reader,
  // and the name found there must be known to the layer table.
  int ParseLayer(const rapidjson::Value& value, const std::string& path,
                 std::string_view key) const {
    if (value.IsInt()) {
      const int layer = value.GetInt();
      if (layer < 0 || layer >= Layers::kCount) Fail(Join(path, key), "layer out of range 0..31");
      return layer;
    }
    const std::string name = json_field::Reader<std::string>::Read(value);
    const int layer = layers.NameToLayer(name);
    if (layer < 0) Fail(Join(path, key), fmt::format("unknown layer '{}'", name));
    return layer;
  }

  // Checks each entry against its component type in the factory and records what Build needs. No
  // component exists yet: the values are only checked here and applied later.
  void ParseComponents(const rapidjson::Value& list, const std::string& path,
                       ObjectTemplate::Node& node) const {
    if (!list.IsArray()) Fail(path, "expected an array");
    node.components.reserve(list.Size());
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const rapidjson::Value& c = list[i];
      if (!c.IsObject()) Fail(Index(path, i), "expected an object");
      // The type is looked up before the other members, wherever it stands in the entry, because
      // it decides which fields are known.
      auto type_it = c.FindMember("type");
      if (type_it == c.MemberEnd() || !type_it->value.IsString()) {
        Fail(Join(Index(path, i), "type"), "expected the component type name");
      }
      ObjectTemplate::Node::ComponentSpec spec;
      spec.type.assign(type_it->value.GetString(), type_it->value.GetStringLength());
      const ComponentFactory::Type* type = factory.Find(spec.type);
      if (type == nullptr)
        Fail(Join(Index(path, i), "type"), fmt::format("unknown component type '{}'", spec.type));
      spec.fields.reserve(c.MemberCount());
      for (auto it = c.MemberBegin(); it != c.MemberEnd(); ++it) {
        const std::string_view key(it->name.GetString(), it->name.GetStringLength());
        if (key == "type") continue;
        try {
          // Handled apart from the type's field table: the flag is kept in the spec, and Build
          // applies it after the fields.
          if (key == "enabled") {
            spec.enabled = json_field::Reader<bool>::Read(it->value);
            continue;
          }
          auto f = type->fields.find(key);
          if (f == type->fields.end()) {
            Fail(Join(Index(path, i), key), fmt::format("unknown field of {}", spec.type));
          }
          f->second.check(it->value);
          // Stores the address of the value, not a copy, so the document must not be changed or
          // freed while the node lives.
          spec.fields.emplace_back(f->first, &it->value);
        } catch (const FieldError& e) {
          Fail(Join(Index(path, i), key), e.what());
        }
      }
      node.components.push_back(std::move(spec));
    }
  }
};

// Parses from text. RapidJSON copies the strings into the document here, so the caller's text may
// go once this returns.
std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view json,
                                                      std::string source_name,
                                                      const ComponentFactory& factory,
                                                      const Layers& layers) {
  auto document = std::make_shared<rapidjson::Document>();
  // Iterative parsing: a deeply nested input must not exhaust the stack.
  document->Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (document->HasParseError()) {
    throw TemplateError("{}: not valid JSON at offset {}: {}", source_name,
                        document->GetErrorOffset(),
                        rapidjson::GetParseError_En(document->GetParseError()));
  }
  std::shared_ptr<ObjectTemplate> result(new ObjectTemplate());
  // Stored before the parser is made, since the parser refers to this string for its messages.
  result->source_name_ = std::move(source_name);
  TemplateParser parser{result->source_name_, factory, layers};
  result->root_ = parser.ParseNode(*document, "");
  // Moving the shared pointer leaves the document where it is on the heap, so the value pointers
  // gathered by ParseNode still hold.
  result->root_->document = std::move(document);
  return result;
}

// `value` must lie inside `document`, since only the document is kept alive. Depth counts from 0
// at this value, and `field_path` starts every path in the messages.
std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(
    std::shared_ptr<const rapidjson::Document> document, const rapidjson::Value& value,
    std::string source_name, std::string field_path, const ComponentFactory& factory,
    const Layers& layers) {
  std::shared_ptr<ObjectTemplate> result(new ObjectTemplate());
  result->source_name_ = std::move(source_name);
  TemplateParser parser{result->source_name_, factory, layers};
  result->root_ = parser.ParseNode(value, field_path);
  result->root_->document = std::move(document);
  return result;
}

// Defined here because the header only declares Node, and destroying the unique_ptr to it needs
// the full type.
ObjectTemplate::~ObjectTemplate() = default;

namespace {
// Visits strings at any nesting inside one value. Member names of objects are not reported, and
// numbers, booleans and nulls are passed over.
void VisitFieldTexts(const rapidjson::Value& value,
                     const std::function<void(std::string_view)>& visit) {
  // Field values were checked against their depth when the file was read.
  if (value.IsString()) {
    visit({value.GetString(), value.GetStringLength()});
  } else if (value.IsArray()) {
    for (const auto& item : value.GetArray()) VisitFieldTexts(item, visit);
  } else if (value.IsObject()) {
    for (const auto& member : value.GetObject()) VisitFieldTexts(member.value, visit);
  }
}

// A node's own components come before those of its children. Names, tags and component types are
// not visited, only field values.
void VisitNodeTexts(const ObjectTemplate::Node& node,
                    const std::function<void(std::string_view)>& visit) {
  for (const auto& spec : node.components) {
    for (const auto& field : spec.fields) VisitFieldTexts(*field.second, visit);
  }
  for (const auto& child : node.children) VisitNodeTexts(*child, visit);
}
}  // namespace

void ObjectTemplate::ForEachFieldText(const std::function<void(std::string_view)>& visit) const {
  VisitNodeTexts(*root_, visit);
}

const std::string& ObjectTemplate::root_name() const {
  return root_->name;
}

namespace {
// Creates one node's object, then its components, then its children. It may throw at any point,
// and `root` tells Instantiate what to clean up.
SceneObject& Build(Engine& engine, const ObjectTemplate::Node& node, Transform* parent,
                   const std::string& source, Handle<SceneObject>& root) {
  SceneObject& object = engine.CreateObject(node.name, parent);
  // Set as soon as the first object exists, before anything else can throw; the recursive calls
  // find it filled and leave it alone.
  if (root.IsNull()) root = Handle<SceneObject>(&object);
  object.set_tag(node.tag);
  object.set_layer(node.layer);
  if (node.position) object.transform().set_localPosition(*node.position);
  if (node.rotation) object.transform().set_localEulerAngles(*node.rotation);
  if (node.scale) object.transform().set_localScale(*node.scale);
  for (const auto& spec : node.components) {
    const ComponentFactory::Type* type = engine.factories().Find(spec.type);
    // Looked up again because the factory of this engine need not be the one the template was
    // checked against.
    if (type == nullptr) throw TemplateError("{}: unknown component type '{}'", source, spec.type);
    Component& component = type->create(object);
    for (const auto& [name, value] : spec.fields) type->fields.at(name).apply(component, *value);
    // Switched off only after the fields are set. Behaviours and colliders have this switch; for
    // other components "enabled": false has no effect here.
    if (auto* b = dynamic_cast<Behaviour*>(&component); b != nullptr && !spec.enabled) {
      b->set_enabled(false);
    } else if (auto* c = dynamic_cast<Collider*>(&component); c != nullptr && !spec.enabled) {
      c->set_enabled(false);
    }
  }
  for (const auto& child : node.children) {
    Build(engine, *child, &object.transform(), source, root);
  }
  // Inactive last, so children are built under a parent whose state is final.
  if (!node.active) object.SetActive(false);
  return object;
}
}  // namespace

// Behaviours must not wake while siblings, children or fields are still missing, so waking stays
// suspended for the whole build. Both the normal and the failing path resume it exactly once.
SceneObject& ObjectTemplate::Instantiate(Engine& engine, Transform* parent) const {
  engine.SuspendWaking();
  Handle<SceneObject> root;
  try {
    Build(engine, *root_, parent, source_name_, root);
  } catch (...) {
    // Nothing half built stays behind.
    engine.ResumeWaking();
    // The handle is null when creating the root itself failed, and then there is nothing to
    // destroy. Destroying the root covers the children built under it.
    if (SceneObject* partial = root.Get(); partial != nullptr) engine.Destroy(*partial, true);
    throw;
  }
  engine.ResumeWaking();
  // Runs after waking is resumed, and from the root, so that the whole tree is settled in one go.
  root->SyncSubtreeActivity();
  return *root;
}

}  // namespace hearth::engine
