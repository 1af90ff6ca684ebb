#pragma once
// A model as loaded from a glTF file: the node tree with local placements, the meshes each
// node draws (one renderer per primitive), materials, skins and the animations as clips whose
// curve paths are node paths below the model's root object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/render/mesh.h"
#include "engine/types.h"

namespace hearth::engine {

struct ModelMaterial {
  std::string name;
  std::string shader;  // the material's extras.shader, else kDefaultModelShader
  Color baseColor{1, 1, 1, 1};
};
inline constexpr std::string_view kDefaultModelShader = "ZM/Actor/Bumped_Diffuse";

struct ModelPrimitive {
  std::shared_ptr<const Mesh> mesh;  // with bind poses when the node is skinned
  int material = -1;                 // into ModelData::materials
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;  // node indices, in the order of the bind poses
  std::vector<Matrix4x4> inverseBindMatrices;
};

struct ModelNode {
  std::string name;
  std::string path;  // "a/b/c" from the model's root object
  int parent = -1;
  std::vector<int> children;
  Vector3 localPosition{0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1};
  std::vector<ModelPrimitive> primitives;  // empty: no mesh
  int skin = -1;                           // into ModelData::skins
};

struct ModelData {
  std::string source;  // the file it came from, for messages
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the scene's top nodes
  std::vector<ModelMaterial> materials;
  std::vector<ModelSkin> skins;
  std::vector<std::shared_ptr<const AnimationClip>> animations;

  std::shared_ptr<const AnimationClip> FindAnimation(std::string_view name) const;
  // A node by its path, or -1.
  int FindNode(std::string_view path) const;
};

}  // namespace hearth::engine
