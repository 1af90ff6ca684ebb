/*
 * Describes meshes and the renderers that draw them to Lua. A script fills a Mesh, hands it to a
 * MeshRenderer or SkinnedMeshRenderer, and controls materials, shadows and sorting through the
 * Renderer base that the concrete kinds share. Engine accessors are bound directly where their
 * types suit Lua; lambdas step in where they do not, as for the shadow mode and the mesh pointers.
 * Meshes are held by shared pointers, so one mesh can serve several renderers and the script at
 * once.
 */
#include <stdexcept>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Bounds;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Renderer;
using engine::ShadowCastingMode;
using engine::SkinnedMeshRenderer;
using engine::TrailRenderer;
using engine::Transform;

void RegisterMeshClasses(State& state) {
  ValueClass<Bounds>(state, "Bounds", "An axis-aligned box")
      .Constructor(
          [](engine::Vector3 center, engine::Vector3 size) {
            // The struct stores half the size. A size of (2, 4, 6) is kept as extents (1, 2, 3),
            // so around a center of (0, 0, 0) the box runs from -1 to 1 along x.
            return Bounds{center, size * 0.5f};
          },
          {"center", "size"}, "a box around center")
      .Field("center", &Bounds::center, "the middle of the box")
      .Field("extents", &Bounds::extents, "half its size")
      .Property("size", &Bounds::size, "its size")
      .Property("min", &Bounds::min, "the lowest corner")
      .Property("max", &Bounds::max, "the highest corner")
      .Method("Contains", &Bounds::Contains, {"point"}, "whether the point is inside or on it")
      .Method("Encapsulate", &Bounds::Encapsulate, {"point"}, "grows to hold the point");

  // A mesh made by a script lives as long as some shared pointer to it does. Assigning vertices
  // refits the bounds, so bounds chosen by hand have to be assigned afterwards or they are
  // replaced. The triangles refer to vertices by position: 0, 1, 2 joins the first three. There is
  // no setter for vertexCount; the count changes through vertices or Clear.
  Class<Mesh>(state, "Mesh", "Vertices, triangles and skin data a renderer draws")
      .Constructor([] { return std::make_shared<Mesh>(); }, "an empty mesh")
      .Property("name", &Mesh::name, &Mesh::set_name, "its name")
      .Property("vertexCount", &Mesh::vertexCount, "the number of vertices")
      .Property("vertices", &Mesh::vertices, &Mesh::set_vertices,
                "positions (setting them recalculates the bounds)")
      .Property("normals", &Mesh::normals, &Mesh::set_normals, "one normal per vertex, or none")
      .Property("uv", &Mesh::uv, &Mesh::set_uv, "one texture coordinate per vertex, or none")
      .Property("colors", &Mesh::colors, &Mesh::set_colors, "one colour per vertex, or none")
      .Property("triangles", &Mesh::triangles, &Mesh::set_triangles,
                "vertex indices from 0, three per triangle")
      .Property("bounds", &Mesh::bounds, &Mesh::set_bounds, "the box around the vertices")
      .Method("RecalculateBounds", &Mesh::RecalculateBounds, "fits the bounds to the vertices")
      .Method("RecalculateNormals", &Mesh::RecalculateNormals, "smooth normals from the triangles")
      .Method("Clear", &Mesh::Clear, "removes every vertex and triangle");
}

void RegisterRendererClass(State& state) {
  // The material properties come in two forms. The shared ones reach materials that other
  // renderers may use too, so a change made through them can show on other objects, while material
  // and materials work on this renderer's own copies. Both property block calls copy values, so
  // editing a block after SetPropertyBlock changes nothing on screen until it is set again.
  Class<Renderer>(state, "Renderer", "What an object draws: its materials and how")
      .Base<engine::Behaviour>()
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::set_sharedMaterial,
                "the first material, possibly shared with other renderers")
      .Property("material", &Renderer::material, &Renderer::set_material,
                "this renderer's own copy of the first material, made on first use")
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::set_sharedMaterials,
                "every material slot")
      .Property("materials", &Renderer::materials, &Renderer::set_materials,
                "every slot as this renderer's own copy")
      .Method("GetPropertyBlock", &Renderer::GetPropertyBlock, {"properties"},
              "copies the renderer's block into properties (empty when none was set)")
      .Method("SetPropertyBlock", &Renderer::SetPropertyBlock, {"properties"},
              "draws with a copy of these values over the material; an empty block removes it")
      .Method("HasPropertyBlock", &Renderer::HasPropertyBlock, "whether a block is set")
      .Property(
          "shadowCastingMode", &Renderer::shadowCastingMode,
          [](Renderer& r, int mode) {
            // Lua passes a plain integer and the cast below would not reject an unknown value, so
            // the range is checked first. 3 passes; 4 or -1 throws with the value in the message,
            // and the renderer keeps its former mode.
            if (mode < 0 || mode > 3)
              throw std::invalid_argument(fmt::format("shadowCastingMode: {} is not 0..3", mode));
            // Relies on the enumerators having the values 0 to 3. A new mode needs the limit above
            // raised as well as an entry in the enum that RegisterRenderers sets up.
            r.set_shadowCastingMode(static_cast<ShadowCastingMode>(mode));
          },
          "how it casts shadows (ShadowCastingMode)")
      .Property("receiveShadows", &Renderer::receiveShadows, &Renderer::set_receiveShadows,
                "whether shadows fall on it")
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::set_sortingOrder,
                "drawing order within its sorting layer")
      .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::set_sortingLayerName,
                "the sorting layer it draws in")
      .Property("isVisible", &Renderer::isVisible, "enabled and on an active object");
}

void RegisterRendererKinds(State& state) {
  // The getter removes const from the renderer's mesh pointer because the Lua class is registered
  // for the non-const Mesh. The cast pointer shares ownership with the original, and an empty one
  // stays empty. Since it points to the same object, an edit made in Lua reaches whatever else
  // uses that mesh.
  Class<MeshRenderer>(state, "MeshRenderer", "Draws a mesh with its materials")
      .Base<Renderer>()
      .Property(
          "mesh", [](const MeshRenderer& r) { return std::const_pointer_cast<Mesh>(r.mesh()); },
          [](MeshRenderer& r, std::shared_ptr<Mesh> mesh) { r.set_mesh(std::move(mesh)); },
          "the mesh it draws");
  // Bones are matched to the mesh by index, so giving the renderer a mesh with another bone order
  // calls for a new bones list as well.
  Class<SkinnedMeshRenderer>(state, "SkinnedMeshRenderer", "Draws a mesh bent by its bones")
      .Base<Renderer>()
      .Property(
          "sharedMesh",
          [](const SkinnedMeshRenderer& r) {
            // Same const removal as for the mesh of MeshRenderer, with the same effect: the script
            // holds the renderer's mesh, not a copy.
            return std::const_pointer_cast<Mesh>(r.sharedMesh());
          },
          [](SkinnedMeshRenderer& r, std::shared_ptr<Mesh> mesh) {
            // The parameter is already this lambda's own reference to the mesh, so it is moved on
            // instead of being counted once more.
            r.set_sharedMesh(std::move(mesh));
          },
          "the mesh it skins")
      .Property("bones", &SkinnedMeshRenderer::bones, &SkinnedMeshRenderer::set_bones,
                "one transform per bind pose, in the mesh's bone order")
      .Property("rootBone", &SkinnedMeshRenderer::rootBone, &SkinnedMeshRenderer::set_rootBone,
                "the transform the skin's bounds follow")
      .Property("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen,
                &SkinnedMeshRenderer::set_updateWhenOffscreen,
                "whether it skins while out of view");
  // The points themselves are read-only for scripts, which can count, read or clear them. Indexes
  // run from 0 to positionCount - 1: with 5 points, 0 is the oldest and 4 the newest.
  Class<TrailRenderer>(state, "TrailRenderer", "A trail of the positions its object moved through")
      .Base<Renderer>()
      .Property("time", &TrailRenderer::time, &TrailRenderer::set_time,
                "seconds a point stays on the trail")
      .Property("minVertexDistance", &TrailRenderer::minVertexDistance,
                &TrailRenderer::set_minVertexDistance, "how far the object moves between points")
      .Property("startWidth", &TrailRenderer::startWidth, &TrailRenderer::set_startWidth,
                "width at the head")
      .Property("endWidth", &TrailRenderer::endWidth, &TrailRenderer::set_endWidth,
                "width at the tail")
      .Property("startColor", &TrailRenderer::startColor, &TrailRenderer::set_startColor,
                "colour at the head")
      .Property("endColor", &TrailRenderer::endColor, &TrailRenderer::set_endColor,
                "colour at the tail")
      .Property("emitting", &TrailRenderer::emitting, &TrailRenderer::set_emitting,
                "whether movement adds points")
      .Property("autodestruct", &TrailRenderer::autodestruct, &TrailRenderer::set_autodestruct,
                "destroy the object once the trail has run out")
      .Property("positionCount", &TrailRenderer::positionCount, "the number of points")
      .Method("GetPosition", &TrailRenderer::GetPosition, {"index"},
              "a point's world position, oldest first from 0")
      .Method("Clear", &TrailRenderer::Clear, "removes every point");
  // Adds no members of its own; what a script can do with it comes from the Renderer base.
  Class<engine::ParticleSystemRenderer>(state, "ParticleSystemRenderer",
                                        "Draws the particles of its object's ParticleSystem")
      .Base<Renderer>();
}
}  // namespace

void RegisterRenderers(State& state, engine::Engine&) {
  // The shadowCastingMode setter takes an integer, and these names spare scripts the bare numbers.
  // The entries have to stay in step with the setter's range check.
  Enum<ShadowCastingMode>(state, "ShadowCastingMode",
                          {{"Off", ShadowCastingMode::Off},
                           {"On", ShadowCastingMode::On},
                           {"TwoSided", ShadowCastingMode::TwoSided},
                           {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}},
                          "How a renderer casts shadows");
  RegisterMeshClasses(state);
  // Renderer goes ahead of the kinds, each of which names it as its base.
  RegisterRendererClass(state);
  RegisterRendererKinds(state);
}

}  // namespace hearth::lua::platform
