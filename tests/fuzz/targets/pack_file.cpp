// Packs: the input is written to a file and opened as a pack, and every entry it lists is read
// (decompressed and checked against its CRC-32).
#include "framework/resource/pack_file.h"

#include <fstream>

#include "fuzz_target.h"
#include "fuzz_world.h"

HEARTH_FUZZ_TARGET(pack_file) {
  using hearth::framework::PackError;
  using hearth::framework::PackFile;
  const std::filesystem::path path = hearth::fuzz::InputFile("input.pack");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()),
              static_cast<std::streamsize>(input.size()));
  }
  std::shared_ptr<PackFile> pack;
  try {
    pack = PackFile::Open(path);
  } catch (const PackError& e) {
    hearth::fuzz::ExpectNamed(e, path.string());
    return;
  }
  for (const PackFile::Entry& entry : pack->entries()) {
    if (pack->Find(entry.name) == nullptr) hearth::fuzz::Fault("a listed entry is not found");
    try {
      const hearth::engine::Bytes bytes = pack->Read(entry);
      if (bytes.size() != entry.original_length) {
        hearth::fuzz::Fault("an entry read to another length than its index gives");
      }
    } catch (const PackError& e) {
      hearth::fuzz::ExpectNamed(e, path.string());
    }
  }
}
