#pragma once
// Writes the body of a resumable transfer into its partial file: at the first byte (or at the end
// of a bodyless answer) it judges what the answer means for the bytes already held, then appends,
// starts over, or stops the transfer with the reason. Owns the partial file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "framework/http/http_transfer.h"
#include "framework/http/partial_file.h"

namespace hearth::framework {

class ResumeWriter {
 public:
  // Opens (or creates) the partial file.
  Result<> Open(const std::filesystem::path& partial);
  PartialFile& file() { return file_; }
  std::uint64_t held() const { return file_.length(); }
  // The Range to ask for ("<held>-" or "<held>-<end>"), none when nothing is held.
  std::optional<std::string> RangeFrom(std::optional<std::uint64_t> end = std::nullopt) const;
  // A body that would make the file longer than this fails the transfer (0: no limit).
  void set_limit(std::uint64_t length) { limit_ = length; }

  // The transfer's body sink.
  bool Take(HttpTransfer& transfer, std::span<const std::uint8_t> piece);
  // Once the transfer finished: whether it ended well, or the error it failed with. A 416 that
  // says the held bytes are the whole file ends well.
  Result<> Outcome(HttpTransfer& transfer);
  // The server said nothing was left to send.
  bool complete_already() const { return complete_already_; }
  // Bytes written since the last call.
  std::uint64_t TakeArrived();

 private:
  bool Judge(HttpTransfer& transfer);

  PartialFile file_;
  std::uint64_t limit_ = 0;
  std::uint64_t arrived_ = 0;
  bool judged_ = false;
  bool complete_already_ = false;
};

}  // namespace hearth::framework
