#pragma once
// A video file held in memory (an asset's stored bytes): what a VideoPlayer plays when its
// source is a clip. The bytes are shared, not copied, with whoever loaded them; the decoder reads
// them in place.
#include <memory>
#include <string>
#include <utility>

#include "engine/bytes.h"

namespace hearth::engine {

class VideoClip {
 public:
  VideoClip(std::string name, std::shared_ptr<const Bytes> bytes)
      : name_(std::move(name)), bytes_(bytes ? std::move(bytes) : std::make_shared<Bytes>()) {}

  // A clip over bytes that live inside `owner` (an asset): shares the owner, copies nothing.
  template <class Owner>
  static std::shared_ptr<VideoClip> Over(std::string name, std::shared_ptr<Owner> owner,
                                         const Bytes& bytes) {
    return std::make_shared<VideoClip>(std::move(name),
                                       std::shared_ptr<const Bytes>(std::move(owner), &bytes));
  }

  // The asset's name; errors about the clip name it.
  const std::string& name() const { return name_; }
  const Bytes& bytes() const { return *bytes_; }
  const std::shared_ptr<const Bytes>& shared_bytes() const { return bytes_; }

 private:
  std::string name_;
  std::shared_ptr<const Bytes> bytes_;
};

}  // namespace hearth::engine
