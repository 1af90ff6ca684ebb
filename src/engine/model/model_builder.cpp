/*
 * Turns loaded model data into live scene objects in two passes, then attaches animation. The
 * first pass creates an object for each node reachable from the roots and records its transform by
 * node index; the second hangs renderers on those objects, finding bones and materials by index.
 * The transforms must all exist before the second pass, because a joint may be created after the
 * node whose mesh it moves. Clips become the states of one controller, given to an Animator on the
 * root object.
 */
#include "engine/model/model_builder.h"

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace hearth::engine {

namespace {
std::vector<std::shared_ptr<Material>> ModelMaterials(Engine& engine, const ModelData& model) {
  std::vector<std::shared_ptr<Material>> materials;
  // Exactly one material is pushed per entry, even for an unknown shader, so a primitive's
  // material index is valid in this list too.
  for (const ModelMaterial& m : model.materials) {
    Shader* shader = engine.shaders().Find(m.shader);
    if (shader == nullptr) {
      engine.log().Warning("{}: material '{}' names the unknown shader '{}'", model.source, m.name,
                           m.shader);
      shader = &engine.shaders().error_shader();
    }
    auto material = std::make_shared<Material>(shader);
    material->set_name(m.name);
    // The base colour is dropped when the shader has no such property.
    if (material->HasProperty("_Color")) material->SetColor("_Color", m.baseColor);
    materials.push_back(std::move(material));
  }
  return materials;
}

// A material-less primitive draws with the default shader in white.
std::shared_ptr<Material> ModelFallbackMaterial(Engine& engine) {
  Shader* shader = engine.shaders().Find(kDefaultModelShader);
  return std::make_shared<Material>(shader != nullptr ? shader : &engine.shaders().error_shader());
}
}  // namespace

std::shared_ptr<RuntimeAnimatorController> MakeModelController(const ModelData& model,
                                                               std::string_view defaultState) {
  if (model.animations.empty()) return nullptr;
  AnimatorControllerLayer layer;
  layer.name = "Base Layer";
  for (const auto& clip : model.animations) {
    // The size before the push is the index this clip's state will get: with clips idle, walk and
    // run, "walk" gives 1. If names repeat, the last match wins; with no match the layer keeps its
    // initial default.
    if (clip->name() == defaultState) layer.defaultState = static_cast<int>(layer.states.size());
    layer.states.push_back({clip->name(), clip, 1.0f});
  }
  std::vector<AnimatorControllerLayer> layers{std::move(layer)};
  return std::make_shared<RuntimeAnimatorController>(model.source, std::move(layers));
}

BuiltModel BuildModel(const std::shared_ptr<const ModelData>& model, SceneObject& root,
                      std::string_view defaultState) {
  Engine& engine = root.engine();
  BuiltModel built;
  // Indexed like model->nodes; an entry stays null when no root leads to that node.
  built.nodes.assign(model->nodes.size(), nullptr);
  // Parents come before children when walking from the roots down.
  std::vector<int> order(model->roots.begin(), model->roots.end());
  // The list grows while it is walked, so an index is used where a push could invalidate an
  // iterator: root 0 with children 2 and 1 gives 0, 2, 1.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ModelNode& node = model->nodes[order[i]];
    Transform* parent = node.parent >= 0 ? built.nodes[node.parent] : &root.transform();
    SceneObject& object = engine.CreateObject(node.name, parent);
    object.set_layer(root.layer());
    object.transform().set_localPosition(node.localPosition);
    object.transform().set_localRotation(node.localRotation);
    object.transform().set_localScale(node.localScale);
    built.nodes[order[i]] = &object.transform();
    for (int child : node.children) order.push_back(child);
  }
  const std::vector<std::shared_ptr<Material>> materials = ModelMaterials(engine, *model);
  for (std::size_t n = 0; n < model->nodes.size(); ++n) {
    const ModelNode& node = model->nodes[n];
    if (built.nodes[n] == nullptr) continue;  // outside the scene
    for (std::size_t p = 0; p < node.primitives.size(); ++p) {
      const ModelPrimitive& primitive = node.primitives[p];
      // The first primitive draws on the node's object, the others on children of their own.
      SceneObject& holder =
          p == 0 ? built.nodes[n]->scene_object()
                 : engine.CreateObject(fmt::format("{}_{}", node.name, p), built.nodes[n]);
      const std::shared_ptr<Material> material =
          primitive.material >= 0 ? materials[primitive.material] : ModelFallbackMaterial(engine);
      if (node.skin >= 0) {
        auto& renderer = holder.AddComponent<SkinnedMeshRenderer>();
        renderer.set_sharedMesh(primitive.mesh);
        renderer.set_sharedMaterial(material);
        // Bones keep the order of the skin's joints, which is that of the mesh's bind poses;
        // another order would pair bones with the wrong matrices.
        std::vector<Handle<Transform>> bones;
        for (int joint : model->skins[node.skin].joints) bones.emplace_back(built.nodes[joint]);
        renderer.set_bones(std::move(bones));
        if (!model->skins[node.skin].joints.empty()) {
          renderer.set_rootBone(built.nodes[model->skins[node.skin].joints.front()]);
        }
      } else {
        auto& renderer = holder.AddComponent<MeshRenderer>();
        renderer.set_mesh(primitive.mesh);
        renderer.set_sharedMaterial(material);
      }
    }
  }
  if (auto controller = MakeModelController(*model, defaultState)) {
    // An Animator already on the root is reused and given the new controller.
    Animator* animator = root.GetComponent<Animator>();
    if (animator == nullptr) animator = &root.AddComponent<Animator>();
    animator->set_runtimeAnimatorController(std::move(controller));
    built.animator = animator;
  }
  return built;
}

}  // namespace hearth::engine
