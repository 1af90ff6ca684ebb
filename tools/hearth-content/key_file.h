#pragma once
// Writes a new Ed25519 key pair for signing version lists: the private key as a PEM file that only
// its owner may read, and "<file>.pub" with the public key's 64 hexadecimal digits, which goes into
// the host's m_VersionListPublicKey.
#include <filesystem>
#include <string>

namespace hearth::tools {

class KeyFile {
 public:
  // Returns the public key (hex). Throws BuildError when the file exists (unless `overwrite`)
  // or cannot be written.
  static std::string Generate(const std::filesystem::path& private_file, bool overwrite);
};

}  // namespace hearth::tools
