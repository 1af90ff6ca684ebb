/*
 * Lets scripts assemble or take apart binary frames in a growing buffer. Reading and writing share
 * one cursor, so after writing 4 bytes to an empty stream a script sets Position back to 0 before
 * it reads them.
 */
#include "framework/net/memory_stream.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterMemoryStream(State& state, engine::Engine&) {
  using framework::MemoryStream;
  // Read may return fewer bytes than asked: at position 3 of a 5-byte stream, Read(10) yields 2.
  // Scripts should check the length they get back. ToArray takes a const stream and does not
  // depend on the cursor.
  Class<MemoryStream>(state, "MemoryStream",
                      "A growable byte buffer with a cursor, for frames built or read in pieces")
      .Constructor<>("an empty stream")
      .Constructor<engine::Bytes>({"bytes"}, "a stream over a copy of these bytes, cursor at 0")
      .Property("Length", &MemoryStream::Length, "the number of bytes held")
      .Property("Position", &MemoryStream::Position, &MemoryStream::SetPosition,
                "the cursor; reads and writes start there")
      .Method(
          "Write", [](MemoryStream& stream, const engine::Bytes& bytes) { stream.Write(bytes); },
          {"bytes"}, "writes at the cursor (overwriting, then growing) and advances")
      .Method(
          "Read", [](MemoryStream& stream, std::size_t count) { return stream.Read(count); },
          {"count"}, "up to count bytes from the cursor, advancing past them")
      .Method(
          "ToArray", [](const MemoryStream& stream) { return stream.ToArray(); },
          "every byte, whatever the cursor");
}

}  // namespace hearth::lua::platform
