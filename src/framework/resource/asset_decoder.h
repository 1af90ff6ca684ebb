#pragma once
// Turns the stored bytes of an asset into an Asset of the kind its name and content call for
// (docs/content-formats.md lists the rules). Stateless.
#include <string>
#include <string_view>

#include "framework/resource/asset.h"

namespace hearth::engine {
class ComponentFactory;
class Layers;
}  // namespace hearth::engine

namespace hearth::framework {

class AssetDecoder {
 public:
  // The kind from the name, and for ".asset" files from their "type" member.
  static AssetKind KindOf(std::string_view name, const engine::Bytes& bytes);
  // Throws std::runtime_error (or a subclass) naming the asset and the cause.
  static AssetPtr Decode(const std::string& name, engine::Bytes bytes,
                         const engine::ComponentFactory& factory, const engine::Layers& layers);
};

}  // namespace hearth::framework
