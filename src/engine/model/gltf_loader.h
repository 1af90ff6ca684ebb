#pragma once
// Reads glTF 2.0 (.gltf with embedded or adjacent buffers, and .glb) into ModelData. Only what
// the game draws is kept: triangles with positions, normals, uvs and four bone influences,
// skins, base colours and the material's shader name (extras.shader), and animations of
// translation, rotation and scale (a clip's extras may give "loop" and "events"). Anything
// else a model relies on is refused with the file and the JSON path.
#include <functional>
#include <memory>
#include <string>

#include "engine/bytes.h"
#include "engine/model/model_data.h"
#include "engine/result.h"

namespace hearth::engine {

// Reads a file the model refers to by uri (relative to the model); a failure gives the reason.
using ModelFileReader = std::function<Result<Bytes>(const std::string& uri)>;

Result<std::shared_ptr<const ModelData>> LoadGltf(const std::string& file_name, const Bytes& bytes,
                                                  const ModelFileReader& read_file = nullptr);
// A model on disk; adjacent files are read from its folder (never from outside it).
Result<std::shared_ptr<const ModelData>> LoadGltfFile(const std::string& path);

// True for the binary container (its magic), so a name is not needed to tell them apart.
bool IsGlb(const Bytes& bytes);

}  // namespace hearth::engine
