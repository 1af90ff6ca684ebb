/*
 * Loads glTF 2 models, as JSON text or binary GLB, into the engine's ModelData. LoadGltf has
 * tinygltf parse the bytes and fetch adjacent files through callbacks, then GltfConverter
 * translates the parsed model. Vertex, index, skin and animation data is read through
 * GltfAccessors, which checks the bounds before touching a buffer. A problem found during
 * conversion is thrown as a GltfRefusal that names its JSON path, and LoadGltf turns it into a
 * failed Result, so a partly converted model is not returned.
 */
#include "engine/model/gltf_loader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <optional>
#include <utility>

#include "engine/error.h"
#include "engine/files.h"

namespace hearth::engine {

namespace {

// A refusal: the JSON path inside the file and what is wrong there.
class GltfRefusal : public Error {
 public:
  using Error::Error;
};

// Travels through tinygltf as the callbacks' user pointer. It brings the reader in and carries a
// failed read back out; a failed_uri that is not empty is how LoadGltf recognizes one.
struct GltfReadContext {
  const ModelFileReader* reader = nullptr;
  std::string failed_uri;
  std::string failed_reason;
};

bool GltfFileExists(const std::string&, void*) {
  return true;
}  // the read says why it failed
std::string GltfExpandPath(const std::string& path, void*) {
  return path;
}

bool GltfReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& uri,
                       void* user) {
  auto* context = static_cast<GltfReadContext*>(user);
  // A null pointer and an empty function both count as having no reader, so a model whose data is
  // all embedded can still load without one.
  Result<Bytes> bytes = context->reader != nullptr && *context->reader
                            ? (*context->reader)(uri)
                            : Fail("the model's adjacent files cannot be read here");
  if (!bytes) {
    context->failed_uri = uri;
    context->failed_reason = bytes.error();
    if (err != nullptr) *err += bytes.error();
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool GltfWriteWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&,
                        void*) {
  return false;
}

// Images are not drawn yet; they are accepted and left undecoded.
bool GltfSkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                   const unsigned char*, int, void*) {
  // Returning true tells tinygltf that the image was handled; false would make the load fail.
  return true;
}

std::string GltfIndexed(std::string_view list, std::size_t index) {
  return fmt::format("{}[{}]", list, index);
}

// The extras of an element as JSON (tinygltf keeps the original text on request).
rapidjson::Document GltfExtras(const std::string& json) {
  rapidjson::Document doc;
  if (json.empty()) {
    doc.SetObject();
  } else {
    doc.Parse(json.c_str(), json.size());
    // Absent, malformed or non-object extras all become an empty object, so callers can use
    // FindMember without checking the type first.
    if (doc.HasParseError() || !doc.IsObject()) doc.SetObject();
  }
  return doc;
}

int GltfComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      // Zero marks an unknown type, which Checked refuses.
      return 0;
  }
}

// Covers only the shapes the converter asks for. Other types give 0, which matches no requested
// count, so Checked refuses them.
int GltfComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

// Reads accessors after checking that every element lies inside its buffer.
class GltfAccessors {
 public:
  // Keeps a reference, so the model must outlive this object.
  explicit GltfAccessors(const tinygltf::Model& model) : model_(model) {}

  // Each element's components as floats (normalized integers scaled to 0..1 or -1..1).
  std::vector<float> Floats(int index, int components, const std::string& where,
                            bool allow_normalized) const {
    const tinygltf::Accessor& accessor = Checked(index, components, where);
    const int type = accessor.componentType;
    // Integer components pass only if the caller allows them and the accessor is marked
    // normalized; plain integers are refused rather than converted silently.
    if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !(allow_normalized && accessor.normalized)) {
      throw GltfRefusal("{}: expected float components", Path(index));
    }
    // The result is flat and tightly packed whatever the stride in the buffer: component c of
    // element e is at e * components + c.
    std::vector<float> out;
    out.reserve(accessor.count * components);
    ForEachComponent(accessor, components, [&](const unsigned char* p) {
      out.push_back(ReadComponent(p, type, accessor.normalized));
    });
    return out;
  }

  // Unsigned integers (indices, joints).
  std::vector<std::uint32_t> Integers(int index, int components, const std::string& where) const {
    const tinygltf::Accessor& accessor = Checked(index, components, where);
    const int type = accessor.componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      throw GltfRefusal("{}: expected unsigned integer components", Path(index));
    }
    std::vector<std::uint32_t> out;
    out.reserve(accessor.count * components);
    ForEachComponent(accessor, components, [&](const unsigned char* p) {
      std::uint32_t v = 0;
      if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        v = *p;
      } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        std::uint16_t s;
        // memcpy is used because the address need not be aligned for the type. The bytes are taken
        // in the machine's own order, so this expects a little-endian machine, as glTF data is
        // little-endian.
        std::memcpy(&s, p, 2);
        v = s;
      } else {
        std::memcpy(&v, p, 4);
      }
      out.push_back(v);
    });
    return out;
  }

  std::size_t Count(int index) const { return model_.accessors[index].count; }
  static std::string Path(int index) { return GltfIndexed("accessors", index); }

 private:
  // Follows the accessor to its buffer view and on to its buffer, checking each index before it is
  // used. ForEachComponent does bare pointer arithmetic and depends on these checks, so every read
  // must come through here first.
  const tinygltf::Accessor& Checked(int index, int components, const std::string& where) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size())) {
      throw GltfRefusal("{}: no accessor {}", where, index);
    }
    const tinygltf::Accessor& accessor = model_.accessors[index];
    const std::string path = Path(index);
    if (accessor.sparse.isSparse)
      throw GltfRefusal("{}.sparse: sparse accessors are not supported", path);
    if (GltfComponentCount(accessor.type) != components) {
      throw GltfRefusal("{}.type: expected {} components per element for {}", path, components,
                        where);
    }
    const int size = GltfComponentSize(accessor.componentType);
    if (size == 0)
      throw GltfRefusal("{}.componentType: unknown ({})", path, accessor.componentType);
    // An accessor without a buffer view has the index -1 and is refused here as well.
    if (accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model_.bufferViews.size())) {
      throw GltfRefusal("{}.bufferView: no buffer view {}", path, accessor.bufferView);
    }
    const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
    const std::string view_path = GltfIndexed("bufferViews", accessor.bufferView);
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size())) {
      throw GltfRefusal("{}.buffer: no buffer {}", view_path, view.buffer);
    }
    const std::size_t buffer_size = model_.buffers[view.buffer].data.size();
    // Written as a subtraction because offset + length could wrap around. The first test ensures
    // that the subtraction itself cannot go below zero.
    if (view.byteOffset > buffer_size || view.byteLength > buffer_size - view.byteOffset) {
      throw GltfRefusal("{}: bytes {}..{} lie outside buffer {} of {} bytes", view_path,
                        view.byteOffset, view.byteOffset + view.byteLength, view.buffer,
                        buffer_size);
    }
    const std::size_t element = static_cast<std::size_t>(size) * components;
    // A stride of 0 means tightly packed elements: three floats give 4 * 3 = 12 bytes.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    if (stride < element) throw GltfRefusal("{}.byteStride: smaller than an element", view_path);
    if (accessor.count > 0) {
      // The last element needs only its own bytes, not a full stride. Three 12-byte positions with
      // stride 32 from byte 12 need 12 + 32 * 2 + 12 = 88 bytes.
      const std::size_t needed = accessor.byteOffset + stride * (accessor.count - 1) + element;
      // A huge count or offset could wrap the sum above to a small number, so both are also
      // compared on their own.
      if (accessor.count > view.byteLength / element + 1 || needed > view.byteLength ||
          accessor.byteOffset > view.byteLength) {
        throw GltfRefusal("{}: {} elements from byte {} run past the {} bytes of {}", path,
                          accessor.count, accessor.byteOffset, view.byteLength, view_path);
      }
    }
    return accessor;
  }

  template <class F>
  void ForEachComponent(const tinygltf::Accessor& accessor, int components, F&& f) const {
    const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
    const unsigned char* base =
        model_.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset;
    const int size = GltfComponentSize(accessor.componentType);
    // Must stay the same rule as in Checked, or the bounds verified there would not cover the
    // bytes read here.
    const std::size_t stride =
        view.byteStride != 0 ? view.byteStride : std::size_t(size) * components;
    for (std::size_t i = 0; i < accessor.count; ++i) {
      for (int c = 0; c < components; ++c) f(base + i * stride + std::size_t(c) * size);
    }
  }

  static float ReadComponent(const unsigned char* p, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<std::int8_t>(*p);
        // Signed types have one more negative value than positive ones: -128 / 127 is about
        // -1.008, so it is clamped to -1.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      default: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
    }
  }

  const tinygltf::Model& model_;
};

class GltfConverter {
 public:
  GltfConverter(const tinygltf::Model& model, ModelData& out)
      : model_(model), out_(out), read_(model) {}

  // The order matters. Nodes builds meshes that check material indices and copy bind poses from
  // the converted skins, and Animations needs the node paths that Nodes works out.
  void Run() {
    Materials();
    Skins();
    Nodes();
    Animations();
  }

 private:
  void Materials() {
    for (std::size_t i = 0; i < model_.materials.size(); ++i) {
      const tinygltf::Material& m = model_.materials[i];
      ModelMaterial material;
      // An unnamed material gets its index as a name, such as "material[2]".
      material.name = m.name.empty() ? GltfIndexed("material", i) : m.name;
      const auto& f = m.pbrMetallicRoughness.baseColorFactor;
      // A factor that does not have four numbers leaves the ModelMaterial default in place.
      if (f.size() == 4) material.baseColor = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
      const rapidjson::Document extras = GltfExtras(m.extras_json_string);
      const auto shader = extras.FindMember("shader");
      // A missing shader means the default one, but a shader of the wrong type is refused, so a
      // mistake in the file does not pass as a default.
      if (shader != extras.MemberEnd() && !shader->value.IsString()) {
        throw GltfRefusal("{}.extras.shader: expected a shader name", GltfIndexed("materials", i));
      }
      material.shader = shader != extras.MemberEnd() ? shader->value.GetString()
                                                     : std::string(kDefaultModelShader);
      out_.materials.push_back(std::move(material));
    }
  }

  void Skins() {
    for (std::size_t i = 0; i < model_.skins.size(); ++i) {
      const tinygltf::Skin& s = model_.skins[i];
      const std::string path = GltfIndexed("skins", i);
      ModelSkin skin;
      skin.name = s.name;
      for (std::size_t j = 0; j < s.joints.size(); ++j) {
        if (s.joints[j] < 0 || s.joints[j] >= static_cast<int>(model_.nodes.size())) {
          throw GltfRefusal("{}.joints[{}]: no node {}", path, j, s.joints[j]);
        }
      }
      // The joints remain glTF node indices. They fit out_.nodes as well, because Nodes keeps the
      // order and count of the file.
      skin.joints = s.joints;
      if (s.inverseBindMatrices >= 0) {
        const std::vector<float> m =
            read_.Floats(s.inverseBindMatrices, 16, path + ".inverseBindMatrices", false);
        // Surplus matrices are ignored; too few would make the copy below read past the end.
        if (m.size() / 16 < s.joints.size()) {
          throw GltfRefusal("{}.inverseBindMatrices: {} matrices for {} joints", path,
                            m.size() / 16, s.joints.size());
        }
        for (std::size_t j = 0; j < s.joints.size(); ++j) {
          Matrix4x4 matrix;
          std::memcpy(&matrix[0][0], &m[j * 16], sizeof(float) * 16);  // both column-major
          skin.inverseBindMatrices.push_back(matrix);
        }
      } else {
        // glTF defines missing inverse bind matrices as identity. One is stored per joint, so both
        // lists have the same length.
        skin.inverseBindMatrices.assign(s.joints.size(), Matrix4x4(1));
      }
      out_.skins.push_back(std::move(skin));
    }
  }

  void Nodes() {
    const std::size_t count = model_.nodes.size();
    // Sized up front because a node writes the parent of its children, which may come later in the
    // list. It also keeps the node reference below valid throughout the loop.
    out_.nodes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const tinygltf::Node& n = model_.nodes[i];
      const std::string path = GltfIndexed("nodes", i);
      ModelNode& node = out_.nodes[i];
      node.name = n.name.empty() ? GltfIndexed("node", i) : n.name;
      for (std::size_t c = 0; c < n.children.size(); ++c) {
        const int child = n.children[c];
        if (child < 0 || child >= static_cast<int>(count) || child == static_cast<int>(i)) {
          throw GltfRefusal("{}.children[{}]: no node {}", path, c, child);
        }
        // With at most one parent per node, there is a single chain to follow upwards, which
        // NodePaths relies on.
        if (out_.nodes[child].parent >= 0) {
          throw GltfRefusal("{}.children[{}]: node {} already has a parent", path, c, child);
        }
        out_.nodes[child].parent = static_cast<int>(i);
        node.children.push_back(child);
      }
      Placement(n, node, path);
    }
    // Paths and roots need every parent link, so they wait until the loop has finished. NodePaths
    // comes first and refuses cycles, whose nodes would otherwise go unnoticed because none of
    // them is a root.
    NodePaths();
    Roots();
    for (std::size_t i = 0; i < count; ++i) NodeMesh(static_cast<int>(i));
  }

  void Placement(const tinygltf::Node& n, ModelNode& node, const std::string& path) {
    // A full matrix takes precedence; translation, rotation and scale are then not looked at.
    if (n.matrix.size() == 16) {
      Matrix4x4 m;
      // glTF lists the matrix by columns, and GLM's first index is the column: k = 13 lands in
      // m[3][1], the y translation.
      for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(n.matrix[k]);
      Vector3 skew;
      Vector4 perspective;
      // Fails for a matrix that cannot be split up, such as one that scales an axis to zero. Skew
      // and perspective are computed but dropped, since a node has no place for them.
      if (!glm::decompose(m, node.localScale, node.localRotation, node.localPosition, skew,
                          perspective)) {
        throw GltfRefusal("{}.matrix: not a placement", path);
      }
      return;
    }
    if (n.translation.size() == 3)
      node.localPosition = {n.translation[0], n.translation[1], n.translation[2]};
    if (n.rotation.size() == 4) {
      // glTF stores x, y, z, w, while the constructor takes w first, hence rotation[3] in front.
      // Normalizing removes rounding errors from the file.
      node.localRotation = glm::normalize(Quaternion(float(n.rotation[3]), float(n.rotation[0]),
                                                     float(n.rotation[1]), float(n.rotation[2])));
    }
    if (n.scale.size() == 3) node.localScale = {n.scale[0], n.scale[1], n.scale[2]};
  }

  // Paths walk the parent chain; a chain longer than the node count is a cycle.
  void NodePaths() {
    const std::size_t count = out_.nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::string path = out_.nodes[i].name;
      std::size_t steps = 0;
      for (int p = out_.nodes[i].parent; p >= 0; p = out_.nodes[p].parent) {
        // Without a cycle, a node has at most count - 1 ancestors, so taking more than count steps
        // proves that there is one.
        if (++steps > count)
          throw GltfRefusal("{}: its parents form a cycle", GltfIndexed("nodes", i));
        // Builds the path from the node upwards: "Hand" below "Arm" below "Body" becomes
        // "Body/Arm/Hand". Names are not made unique, so siblings with the same name share a path.
        path = out_.nodes[p].name + "/" + path;
      }
      out_.nodes[i].path = std::move(path);
    }
  }

  void Roots() {
    // Takes the file's default scene, else the first one. A value of -1 means the file has no
    // scenes, and then every node without a parent becomes a root.
    const int scene =
        model_.defaultScene >= 0 ? model_.defaultScene : (model_.scenes.empty() ? -1 : 0);
    if (scene >= static_cast<int>(model_.scenes.size()))
      throw GltfRefusal("scene: no scene {}", scene);
    if (scene >= 0) {
      const auto& nodes = model_.scenes[scene].nodes;
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] < 0 || nodes[i] >= static_cast<int>(out_.nodes.size()) ||
            out_.nodes[nodes[i]].parent >= 0) {
          throw GltfRefusal("scenes[{}].nodes[{}]: {} is not a top node", scene, i, nodes[i]);
        }
        out_.roots.push_back(nodes[i]);
      }
      return;
    }
    for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
      if (out_.nodes[i].parent < 0) out_.roots.push_back(static_cast<int>(i));
    }
  }

  void NodeMesh(int index) {
    const tinygltf::Node& n = model_.nodes[index];
    ModelNode& node = out_.nodes[index];
    const std::string path = GltfIndexed("nodes", index);
    if (n.skin >= 0 && n.skin >= static_cast<int>(out_.skins.size())) {
      throw GltfRefusal("{}.skin: no skin {}", path, n.skin);
    }
    // A skin on a node without a mesh has nothing to deform, so it is dropped.
    node.skin = n.mesh >= 0 ? n.skin : -1;
    if (n.mesh < 0) return;
    if (n.mesh >= static_cast<int>(model_.meshes.size()))
      throw GltfRefusal("{}.mesh: no mesh {}", path, n.mesh);
    // The skin is part of the key because its bind poses are stored in the mesh: one glTF mesh
    // used with two skins has to be converted twice. Nodes with the same pair reuse one
    // conversion.
    const auto key = std::make_pair(n.mesh, node.skin);
    auto cached = meshes_.find(key);
    if (cached == meshes_.end())
      cached = meshes_.emplace(key, MeshPrimitives(n.mesh, node.skin)).first;
    node.primitives = cached->second;
  }

  std::vector<ModelPrimitive> MeshPrimitives(int mesh_index, int skin) {
    const tinygltf::Mesh& mesh = model_.meshes[mesh_index];
    std::vector<ModelPrimitive> out;
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      const std::string path = fmt::format("meshes[{}].primitives[{}]", mesh_index, p);
      out.push_back(Primitive(mesh, mesh.primitives[p], path, skin));
    }
    return out;
  }

  ModelPrimitive Primitive(const tinygltf::Mesh& gltf_mesh, const tinygltf::Primitive& prim,
                           const std::string& path, int skin) {
    // tinygltf reports an absent mode as -1, and glTF's default is triangles.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) {
      throw GltfRefusal("{}.mode: only triangles (4) are supported, not {}", path, prim.mode);
    }
    if (!prim.targets.empty())
      throw GltfRefusal("{}.targets: morph targets are not supported", path);
    auto attribute = [&](const char* name) {
      auto it = prim.attributes.find(name);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    const std::string attributes = path + ".attributes.";
    const int position = attribute("POSITION");
    if (position < 0) throw GltfRefusal("{}POSITION: missing", attributes);
    auto mesh = std::make_shared<Mesh>(gltf_mesh.name);
    const std::vector<float> positions = read_.Floats(position, 3, attributes + "POSITION", false);
    // The positions set the vertex count that every other attribute and index is checked against.
    const std::size_t vertices = positions.size() / 3;
    mesh->set_vertices(Vectors3(positions));
    if (const int normal = attribute("NORMAL"); normal >= 0) {
      mesh->set_normals(Vectors3(SameCount(read_.Floats(normal, 3, attributes + "NORMAL", true), 3,
                                           vertices, attributes + "NORMAL")));
    }
    if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
      const std::vector<float> f = SameCount(read_.Floats(uv, 2, attributes + "TEXCOORD_0", true),
                                             2, vertices, attributes + "TEXCOORD_0");
      std::vector<Vector2> uvs;
      for (std::size_t i = 0; i < vertices; ++i) uvs.emplace_back(f[i * 2], f[i * 2 + 1]);
      mesh->set_uv(std::move(uvs));
    }
    std::vector<std::uint32_t> indices;
    if (prim.indices >= 0) {
      indices = read_.Integers(prim.indices, 1, path + ".indices");
    } else {
      // Without indices, the vertices form triangles in their stored order: 0, 1, 2, then 3, 4, 5.
      for (std::size_t i = 0; i < vertices; ++i) indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (indices.size() % 3 != 0)
      throw GltfRefusal("{}.indices: {} indices are not whole triangles", path, indices.size());
    for (std::uint32_t index : indices) {
      if (index >= vertices)
        throw GltfRefusal("{}.indices: index {} past the {} vertices", path, index, vertices);
    }
    mesh->set_triangles(std::move(indices));
    const int joints = attribute("JOINTS_0");
    const int weights = attribute("WEIGHTS_0");
    // Joint numbers mean nothing without weights, and the reverse, so a primitive with only one of
    // the two is refused.
    if ((joints >= 0) != (weights >= 0))
      throw GltfRefusal("{}: JOINTS_0 and WEIGHTS_0 come together", attributes);
    if (joints >= 0) {
      const std::vector<std::uint32_t> j = read_.Integers(joints, 4, attributes + "JOINTS_0");
      const std::vector<float> w = read_.Floats(weights, 4, attributes + "WEIGHTS_0", true);
      if (j.size() != vertices * 4 || w.size() != vertices * 4) {
        throw GltfRefusal("{}: JOINTS_0 and WEIGHTS_0 need one element per vertex", attributes);
      }
      std::vector<BoneWeight> bone_weights(vertices);
      for (std::size_t v = 0; v < vertices; ++v) {
        for (int k = 0; k < 4; ++k) {
          // Each vertex has four influences stored side by side: vertex 2, influence 1 is at 2 * 4
          // + 1 = 9. In glTF the index counts within the skin's joint list, not among the nodes.
          bone_weights[v].boneIndex[k] = static_cast<int>(j[v * 4 + k]);
          bone_weights[v].weight[k] = w[v * 4 + k];
        }
      }
      mesh->set_boneWeights(std::move(bone_weights));
      if (skin < 0) throw GltfRefusal("{}: a skinned primitive on a node without a skin", path);
    }
    // Applies to each primitive of a skinned node, including one that has no weights of its own.
    if (skin >= 0) mesh->set_bindposes(out_.skins[skin].inverseBindMatrices);
    // Runs after the last setter, so that it judges the finished mesh.
    if (Result<> valid = mesh->Validate(); !valid) throw GltfRefusal("{}: {}", path, valid.error());
    // The size is cast to int to keep the comparison signed; otherwise -1, which means no
    // material, would turn into a huge number and be refused.
    if (prim.material >= static_cast<int>(out_.materials.size())) {
      throw GltfRefusal("{}.material: no material {}", path, prim.material);
    }
    return {std::move(mesh), prim.material};
  }

  static std::vector<Vector3> Vectors3(const std::vector<float>& f) {
    std::vector<Vector3> out;
    out.reserve(f.size() / 3);
    for (std::size_t i = 0; i + 2 < f.size(); i += 3) out.emplace_back(f[i], f[i + 1], f[i + 2]);
    return out;
  }

  // Takes the values and hands them back, so that it can wrap a read within one expression. For
  // 100 vertices and 2 components it expects exactly 200 floats.
  static std::vector<float> SameCount(std::vector<float> f, int components, std::size_t vertices,
                                      const std::string& where) {
    if (f.size() != vertices * components) {
      throw GltfRefusal("{}: {} elements for {} vertices", where, f.size() / components, vertices);
    }
    return f;
  }

  void Animations() {
    for (std::size_t a = 0; a < model_.animations.size(); ++a) {
      const tinygltf::Animation& animation = model_.animations[a];
      const std::string path = GltfIndexed("animations", a);
      std::vector<AnimationCurve> curves;
      for (std::size_t c = 0; c < animation.channels.size(); ++c) {
        // Curves keep the order of the channels. One channel that is refused refuses the whole
        // model, not just its animation.
        curves.push_back(
            Channel(animation, animation.channels[c], fmt::format("{}.channels[{}]", path, c)));
      }
      const rapidjson::Document extras = GltfExtras(animation.extras_json_string);
      bool loop = false;
      if (auto it = extras.FindMember("loop"); it != extras.MemberEnd()) {
        if (!it->value.IsBool()) throw GltfRefusal("{}.extras.loop: expected a boolean", path);
        loop = it->value.GetBool();
      }
      std::vector<AnimationEvent> events = Events(extras, path + ".extras.events");
      std::string name = animation.name.empty() ? GltfIndexed("animation", a) : animation.name;
      out_.animations.push_back(std::make_shared<AnimationClip>(std::move(name), std::move(curves),
                                                                std::move(events), -1, loop));
    }
  }

  static std::vector<AnimationEvent> Events(const rapidjson::Document& extras,
                                            const std::string& path) {
    std::vector<AnimationEvent> events;
    auto it = extras.FindMember("events");
    // Having no events is normal and gives an empty list.
    if (it == extras.MemberEnd()) return events;
    if (!it->value.IsArray()) throw GltfRefusal("{}: expected an array", path);
    for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
      const rapidjson::Value& e = it->value[i];
      const std::string at = GltfIndexed(path, i);
      // The order of the tests matters: operator[] on a member that does not exist is an error in
      // RapidJSON, so each HasMember must come before the access.
      if (!e.IsObject() || !e.HasMember("time") || !e["time"].IsNumber() ||
          e["time"].GetDouble() < 0 || !e.HasMember("functionName") ||
          !e["functionName"].IsString()) {
        // The doubled braces are fmt's way of printing a single brace.
        throw GltfRefusal("{}: expected {{\"time\": >= 0, \"functionName\": text}}", at);
      }
      AnimationEvent event{
          static_cast<float>(e["time"].GetDouble()), e["functionName"].GetString(), {}};
      if (e.HasMember("stringParameter")) {
        if (!e["stringParameter"].IsString())
          throw GltfRefusal("{}.stringParameter: expected text", at);
        event.stringParameter = e["stringParameter"].GetString();
      }
      events.push_back(std::move(event));
    }
    return events;
  }

  AnimationCurve Channel(const tinygltf::Animation& animation,
                         const tinygltf::AnimationChannel& channel, const std::string& path) {
    // A channel without a target node has the index -1 and is refused here too.
    if (channel.target_node < 0 || channel.target_node >= static_cast<int>(out_.nodes.size())) {
      throw GltfRefusal("{}.target.node: no node {}", path, channel.target_node);
    }
    AnimationCurve curve;
    // A curve finds its node by path, not by index, so this needs the paths that NodePaths stored.
    curve.path = out_.nodes[channel.target_node].path;
    int components = 3;
    if (channel.target_path == "translation") {
      curve.property = AnimatedProperty::LocalPosition;
    } else if (channel.target_path == "rotation") {
      curve.property = AnimatedProperty::LocalRotation;
      components = 4;
    } else if (channel.target_path == "scale") {
      curve.property = AnimatedProperty::LocalScale;
    } else {
      throw GltfRefusal("{}.target.path: '{}' is not supported (translation, rotation, scale)",
                        path, channel.target_path);
    }
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size())) {
      throw GltfRefusal("{}.sampler: no sampler {}", path, channel.sampler);
    }
    const tinygltf::AnimationSampler& sampler = animation.samplers[channel.sampler];
    // Cuts the channel part off: "animations[0].channels[2]" with sampler 5 becomes
    // "animations[0].samplers[5]".
    const std::string sampler_path =
        fmt::format("{}.samplers[{}]", path.substr(0, path.find(".channels")), channel.sampler);
    const std::vector<float> times = read_.Floats(sampler.input, 1, sampler_path + ".input", false);
    // Values may be normalized integers, a compact form glTF allows for rotations, but key times
    // must be real floats.
    const std::vector<float> values =
        read_.Floats(sampler.output, components, sampler_path + ".output", true);
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    const bool step = sampler.interpolation == "STEP";
    if (!cubic && !step && sampler.interpolation != "LINEAR") {
      throw GltfRefusal("{}.interpolation: unknown '{}'", sampler_path, sampler.interpolation);
    }
    // A cubic spline stores in-tangent, value, out-tangent per key; the value is kept.
    const std::size_t per_key = cubic ? 3 : 1;
    // Five rotation keys need 5 * 4 = 20 values, or 60 as a cubic spline. An exact match is
    // required, since the loop below indexes without further checks.
    if (times.empty() || values.size() != times.size() * components * per_key) {
      throw GltfRefusal("{}: {} keys but {} values", sampler_path, times.size(),
                        values.size() / (components * per_key));
    }
    for (std::size_t k = 0; k < times.size(); ++k) {
      // Equal neighbouring times are accepted; only going backwards is refused. The isfinite test
      // comes first because NaN would slip through the comparisons.
      if (!std::isfinite(times[k]) || times[k] < 0 || (k > 0 && times[k] < times[k - 1])) {
        throw GltfRefusal("{}.input: key {} is not a time in ascending order", sampler_path, k);
      }
      // For a cubic spline the extra 1 skips the in-tangent: key 2 of a rotation starts at (2 * 3
      // + 1) * 4 = 28.
      const float* v = &values[(k * per_key + (cubic ? 1 : 0)) * components];
      Vector4 value(v[0], v[1], v[2], components == 4 ? v[3] : 0.0f);
      // Doubles the key time, so that keys A at 0 and B at 1 become (0, A), (1, A), (1, B): flat
      // up to 1, then a jump. A step curve can therefore have more keys than the file.
      if (step && k > 0) {  // hold the previous value until this key
        curve.times.push_back(times[k]);
        curve.values.push_back(curve.values.back());
      }
      curve.times.push_back(times[k]);
      curve.values.push_back(value);
    }
    return curve;
  }

  const tinygltf::Model& model_;
  // Filled step by step, and later steps read what earlier ones stored. After a refusal it is left
  // incomplete, so the caller must discard it.
  ModelData& out_;
  GltfAccessors read_;
  std::map<std::pair<int, int>, std::vector<ModelPrimitive>> meshes_;  // (mesh, skin)
};

// The JSON of a text file is checked first, so a syntax error names its place.
Result<> GltfCheckJson(const std::string& file_name, const Bytes& bytes) {
  rapidjson::Document doc;
  doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (doc.HasParseError()) {
    return Fail("{}: not valid JSON at offset {}: {}", file_name, doc.GetErrorOffset(),
                rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) return Fail("{}: expected a glTF object", file_name);
  const auto asset = doc.FindMember("asset");
  // Tests for the member before reading it, since operator[] needs it to exist.
  if (asset == doc.MemberEnd() || !asset->value.IsObject() || !asset->value.HasMember("version") ||
      !asset->value["version"].IsString()) {
    return Fail("{}: asset.version: missing", file_name);
  }
  const std::string version = asset->value["version"].GetString();
  // The dot belongs to the test: "2.0" and "2.1" pass, while "20.0" does not.
  if (!version.starts_with("2."))
    return Fail("{}: asset.version: {} is not glTF 2", file_name, version);
  return Ok();
}

// Finds which buffer a failed URI belongs to by searching the raw JSON, giving for example
// "buffers[1].uri". If several buffers share the URI the first is named, and if none has it the
// plain word "uri" is returned.
std::string GltfBufferPath(const tinygltf::Model&, const Bytes& bytes, const std::string& uri) {
  rapidjson::Document doc;
  doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("buffers") &&
      doc["buffers"].IsArray()) {
    const auto& buffers = doc["buffers"];
    for (rapidjson::SizeType i = 0; i < buffers.Size(); ++i) {
      if (buffers[i].IsObject() && buffers[i].HasMember("uri") && buffers[i]["uri"].IsString() &&
          uri == buffers[i]["uri"].GetString()) {
        return GltfIndexed("buffers", i) + ".uri";
      }
    }
  }
  return "uri";
}

}  // namespace

bool IsGlb(const Bytes& bytes) {
  // The size is tested first so that memcmp never reads past a shorter input.
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

Result<std::shared_ptr<const ModelData>> LoadGltf(const std::string& file_name, const Bytes& bytes,
                                                  const ModelFileReader& read_file) {
  const bool binary = IsGlb(bytes);
  if (!binary) {
    // Only text gets this check. A GLB starts with a binary header that would not parse as JSON,
    // so its errors come from tinygltf.
    if (Result<> json = GltfCheckJson(file_name, bytes); !json) return Fail(json.error());
  }
  // The loader keeps the address of this context, so it has to live until loading is done.
  GltfReadContext context{&read_file, {}, {}};
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks(
      {&GltfFileExists, &GltfExpandPath, &GltfReadWholeFile, &GltfWriteWholeFile, &context});
  loader.SetImageLoader(&GltfSkipImage, nullptr);
  // Without this the extras strings stay empty, and custom shaders, loop flags and events would
  // silently fall back to their defaults.
  loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
  tinygltf::Model model;
  std::string err;
  std::string warn;
  const bool loaded = binary
                          ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                        static_cast<unsigned int>(bytes.size()), "")
                          : loader.LoadASCIIFromString(&model, &err, &warn,
                                                       reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<unsigned int>(bytes.size()), "");
  // Checked before the load result, because the recorded URI and reason make a clearer message
  // than tinygltf's own text.
  if (!context.failed_uri.empty()) {
    return Fail("{}: {}: cannot read '{}': {}", file_name,
                binary ? std::string("uri") : GltfBufferPath(model, bytes, context.failed_uri),
                context.failed_uri, context.failed_reason);
  }
  if (!loaded) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    return Fail("{}: {}", file_name, err.empty() ? std::string("not a glTF 2 model") : err);
  }
  auto data = std::make_shared<ModelData>();
  data->source = file_name;
  try {
    GltfConverter(model, *data).Run();
  } catch (const GltfRefusal& refusal) {
    // The path inside the refusal is joined to the file name, as in "a.gltf: nodes[3].mesh: no
    // mesh 7".
    return Fail("{}: {}", file_name, refusal.what());
  } catch (const Error& error) {
    return Fail("{}: {}", file_name, error.what());
  }
  return std::shared_ptr<const ModelData>(std::move(data));
}

Result<std::shared_ptr<const ModelData>> LoadGltfFile(const std::string& path) {
  Result<Bytes> bytes = ReadFileBytes(path);
  if (!bytes) return Fail(bytes.error());
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // Resolves URIs against the model's own folder, which is captured by value so that the reader
  // does not depend on the local variable.
  ModelFileReader reader = [folder](const std::string& uri) -> Result<Bytes> {
    try {
      return ReadFileBytes(JoinInside(folder, uri));
    } catch (const Error& e) {
      // Turns the exception into a failed Result, so that it does not pass through tinygltf and
      // the failure is reported with its URI.
      return Fail(e.what());
    }
  };
  return LoadGltf(path, *bytes, reader);
}

}  // namespace hearth::engine
