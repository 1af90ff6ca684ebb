#pragma once
// File extensions of the engine's own asset kinds, as content builds name them.
namespace hearth::engine {

inline constexpr const char* kTemplateExtension = ".template";  // object templates (JSON)
inline constexpr const char* kSceneExtension = ".scene";        // scenes (JSON)
inline constexpr const char* kAssetExtension = ".asset";        // other engine assets
inline constexpr const char* kNavMeshExtension = ".navmesh";    // navigation meshes (binary)

}  // namespace hearth::engine
