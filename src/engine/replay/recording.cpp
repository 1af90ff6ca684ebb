/*
 * Writes a run's outside data as a stream of checksummed entries, or plays such a stream back and
 * compares the run with it. Create writes the file's head, then Write encodes and appends entries
 * until Finish adds the End entry. Open goes the other way: Load checks the whole file up front
 * and fills entries_, which cursor_ then walks. BeginFrame, Check and Reading branch on the mode,
 * either writing an entry or matching the one under the cursor and consuming it. The first
 * mismatch fixes the divergence text; from then on these calls return live values or do nothing.
 */
#include "engine/replay/recording.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstring>
#include <system_error>

#include "engine/files.h"

namespace hearth::engine {

namespace {
// The file opens with these eight bytes and a four-byte format version, so the first entry starts
// at offset 12.
constexpr std::string_view kRecordingMagic = "HEARTHRP";
constexpr std::size_t kRecordingEntryHead = 5;  // kind, payload length
constexpr std::size_t kRecordingEntryTail = 4;  // CRC-32
// Tag bytes stored in front of each field's value. Renumbering them would make Load misread
// recordings already written.
constexpr std::uint8_t kFieldInt = 1;
constexpr std::uint8_t kFieldReal = 2;
constexpr std::uint8_t kFieldText = 3;
// Texts longer than this are cut in messages.
constexpr std::size_t kRecordingQuoteLimit = 120;

// Reflected CRC-32, low bit first, with the register inverted at the start and the end. The ASCII
// bytes 123456789 must give 0xCBF43926.
std::uint32_t RecordingCrc(const std::uint8_t* data, std::size_t size) {
  // Built on the first call only; initialization of a function-local static is thread-safe. Each
  // slot holds the effect of shifting that byte value through eight single-bit steps.
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Least significant byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01. GetU32 must mirror this.
void PutU32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutU64(Bytes& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// Does no bounds check: the caller must have made sure that four bytes can be read at p.
std::uint32_t GetU32(const std::uint8_t* p) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}
std::uint64_t GetU64(const std::uint8_t* p) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Integers and reals take 9 bytes (tag and value), texts 5 bytes plus their length. An integer
// followed by "ab" therefore encodes to 9 + 7 = 16 bytes.
Bytes EncodeFields(const std::vector<RecordField>& fields) {
  Bytes out;
  for (const RecordField& field : fields) {
    if (const auto* i = std::get_if<std::int64_t>(&field)) {
      out.push_back(kFieldInt);
      PutU64(out, static_cast<std::uint64_t>(*i));
    } else if (const auto* r = std::get_if<double>(&field)) {
      out.push_back(kFieldReal);
      // The bit pattern is stored rather than a decimal form, so a replay gets back exactly the
      // recorded double, with no rounding.
      PutU64(out, std::bit_cast<std::uint64_t>(*r));
    } else {
      const std::string& text = std::get<std::string>(field);
      out.push_back(kFieldText);
      PutU32(out, static_cast<std::uint32_t>(text.size()));
      out.insert(out.end(), text.begin(), text.end());
    }
  }
  return out;
}

// Also serves as the list of known kinds: Load refuses an entry whose kind gives nullptr here. A
// new RecordKind needs its case, or files containing it will not open.
const char* RecordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Header:
      return "the header";
    case RecordKind::Frame:
      return "the start of a frame";
    case RecordKind::Input:
      return "input";
    case RecordKind::Story:
      return "a story line";
    case RecordKind::Reading:
      return "a reading";
    case RecordKind::HttpStart:
      return "a web request";
    case RecordKind::HttpDone:
      return "a web response";
    case RecordKind::DownloadSubmit:
      return "a download";
    case RecordKind::DownloadDone:
      return "a download's result";
    case RecordKind::NetConnect:
      return "a network connect";
    case RecordKind::NetEvents:
      return "network data received";
    case RecordKind::NetSend:
      return "network data sent";
    case RecordKind::SdkCall:
      return "an SDK call";
    case RecordKind::SdkAnswer:
      return "an SDK answer";
    case RecordKind::Script:
      return "a script";
    case RecordKind::End:
      return "the end of the recording";
    case RecordKind::Background:
      return "background work done";
  }
  return nullptr;
}

std::string QuoteField(const RecordField& field) {
  if (const auto* i = std::get_if<std::int64_t>(&field)) return std::to_string(*i);
  if (const auto* r = std::get_if<double>(&field)) return fmt::format("{}", *r);
  const std::string& text = std::get<std::string>(field);
  // The limit counts bytes: a text of 120 is quoted whole, one of 121 shows its first 120 followed
  // by the full size.
  if (text.size() <= kRecordingQuoteLimit) return fmt::format("\"{}\"", text);
  return fmt::format("\"{}...\" ({} bytes)", text.substr(0, kRecordingQuoteLimit), text.size());
}
}  // namespace

std::atomic<Recording*> Recording::active_{nullptr};

std::string RecordingHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // Taking each byte as unsigned matters: a signed char above 0x7F would sign-extend and flip the
  // upper bits of the hash too.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return fmt::format("{:016x}", hash);
}

// Keeps a reference to the entry, not a copy, so the entry must outlive this reader and must not
// be moved from while it is in use.
RecordFields::RecordFields(const RecordEntry& entry, std::string file)
    : entry_(entry), file_(std::move(file)) {}

void RecordFields::Fail(const char* expected) const {
  throw RecordingError(fmt::format("recording {}: entry {} (offset {}, {}) has no {} as field {}",
                                   file_, entry_.index, entry_.offset, RecordKindName(entry_.kind),
                                   expected, next_ + 1));
}

// The type is checked before next_ moves, so Fail reports the position of the offending field,
// counted from 1. Real and Text work the same way.
std::int64_t RecordFields::Int() {
  if (AtEnd() || !std::holds_alternative<std::int64_t>(entry_.fields[next_])) Fail("integer");
  return std::get<std::int64_t>(entry_.fields[next_++]);
}

double RecordFields::Real() {
  if (AtEnd() || !std::holds_alternative<double>(entry_.fields[next_])) Fail("number");
  return std::get<double>(entry_.fields[next_++]);
}

// The returned reference points into the entry itself; copy the text if it has to outlast the
// entry.
const std::string& RecordFields::Text() {
  if (AtEnd() || !std::holds_alternative<std::string>(entry_.fields[next_])) Fail("text");
  return std::get<std::string>(entry_.fields[next_++]);
}

Recording::Recording(Mode mode, std::filesystem::path file) : mode_(mode), file_(std::move(file)) {}

Recording::~Recording() {
  // Clears the pointer only if it is this recording's, so destroying an inactive one leaves the
  // active one in place.
  if (Active() == this) active_.store(nullptr, std::memory_order_release);
}

Recording::Activation::Activation(Recording& recording) {
  // The release store pairs with the acquire load in Active(): a thread that sees the pointer also
  // sees the setup done before this line.
  active_.store(&recording, std::memory_order_release);
}

Recording::Activation::~Activation() {
  active_.store(nullptr, std::memory_order_release);
}

std::unique_ptr<Recording> Recording::Create(const std::filesystem::path& file, std::string version,
                                             std::string fingerprint) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<Recording> recording(new Recording(Mode::Record, file));
  recording->out_.open(file, std::ios::binary | std::ios::trunc);
  if (!recording->out_) {
    throw RecordingError(
        fmt::format("recording {}: cannot be written: {}", file.string(), std::strerror(errno)));
  }
  // Magic and version stand outside the entry format and carry no checksum; Load compares them
  // directly.
  Bytes head(kRecordingMagic.begin(), kRecordingMagic.end());
  PutU32(head, kFormatVersion);
  recording->out_.write(reinterpret_cast<const char*>(head.data()),
                        static_cast<std::streamsize>(head.size()));
  recording->written_ = head.size();
  // Both strings are copied here because the header entry below moves them away.
  recording->fingerprint_ = fingerprint;
  recording->recorded_version_ = version;
  // Must be the first entry written: Load rejects a file whose entry 0 is not the header.
  recording->Write(RecordKind::Header, {std::move(version), std::move(fingerprint)});
  return recording;
}

std::unique_ptr<Recording> Recording::Open(const std::filesystem::path& file) {
  std::unique_ptr<Recording> recording(new Recording(Mode::Replay, file));
  auto bytes = ReadFileBytes(file);
  if (!bytes) throw RecordingError(fmt::format("recording {}: cannot be read", file.string()));
  recording->Load(*bytes);
  return recording;
}

// Validates everything before the replay starts, so a damaged file is refused here rather than
// midway through a run. The fail lambda always throws, so the code after a call to it can rely on
// the tested condition.
void Recording::Load(const Bytes& bytes) {
  const std::string name = file_.string();
  auto fail = [&](std::size_t index, std::uint64_t offset, const std::string& problem) {
    throw RecordingError(
        fmt::format("recording {}: {} (entry {}, offset {})", name, problem, index, offset));
  };
  const std::size_t head = kRecordingMagic.size() + 4;
  // The size test has to come first; it keeps both memcmp and the version read below inside the
  // buffer.
  if (bytes.size() < head ||
      std::memcmp(bytes.data(), kRecordingMagic.data(), kRecordingMagic.size()) != 0) {
    throw RecordingError(fmt::format("recording {}: not a hearth recording", name));
  }
  if (const std::uint32_t version = GetU32(bytes.data() + kRecordingMagic.size());
      version != kFormatVersion) {
    throw RecordingError(fmt::format("recording {}: format version {}; this player reads {}", name,
                                     version, kFormatVersion));
  }
  std::size_t at = head;
  std::int64_t frames = 0;
  while (at < bytes.size()) {
    const std::size_t index = entries_.size();
    if (!entries_.empty() && entries_.back().kind == RecordKind::End)
      fail(index, at, "bytes follow the end of the recording");
    // The smallest entry is 9 bytes, with an empty payload. This check also keeps the subtraction
    // in the length test below from wrapping around.
    if (bytes.size() - at < kRecordingEntryHead + kRecordingEntryTail)
      fail(index, at, "the file is cut short inside an entry");
    const std::uint8_t kind = bytes[at];
    const std::uint32_t length = GetU32(bytes.data() + at + 1);
    if (length > kMaxEntryBytes) {
      fail(index, at,
           fmt::format("the entry's length {} is over the limit of {} bytes", length,
                       kMaxEntryBytes));
    }
    // Compares against what is left instead of adding to the offset, so a huge length cannot
    // overflow. With 20 bytes left, a payload may take at most 20 - 5 - 4 = 11.
    if (length > bytes.size() - at - kRecordingEntryHead - kRecordingEntryTail) {
      fail(index, at,
           fmt::format("the file is cut short: the entry's length {} runs past its end", length));
    }
    const std::uint8_t* payload = bytes.data() + at + kRecordingEntryHead;
    // The checksum covers kind, length and payload. The length had to be bounded first, since it
    // decides where the checksum is read.
    if (GetU32(payload + length) != RecordingCrc(bytes.data() + at, kRecordingEntryHead + length))
      fail(index, at, "the entry is damaged (its checksum does not match)");
    RecordEntry entry;
    entry.kind = static_cast<RecordKind>(kind);
    entry.offset = at;
    entry.index = index;
    // Comes after the checksum, so an altered kind byte is reported as damage and this message is
    // left for intact entries of a kind not listed in RecordKindName.
    if (RecordKindName(entry.kind) == nullptr)
      fail(index, at, fmt::format("unknown kind {}", kind));
    for (std::size_t p = 0; p < length;) {
      const std::uint8_t tag = payload[p++];
      const std::size_t left = length - p;
      // p already stands past the tag, and left counts the bytes after it. A value that does not
      // fit in the payload falls through to the malformed case, as does an unknown tag.
      if ((tag == kFieldInt || tag == kFieldReal) && left >= 8) {
        const std::uint64_t raw = GetU64(payload + p);
        if (tag == kFieldInt) {
          entry.fields.emplace_back(static_cast<std::int64_t>(raw));
        } else {
          entry.fields.emplace_back(std::bit_cast<double>(raw));
        }
        p += 8;
      } else if (tag == kFieldText && left >= 4 && GetU32(payload + p) <= left - 4) {
        const std::uint32_t size = GetU32(payload + p);
        entry.fields.emplace_back(
            std::string(reinterpret_cast<const char*>(payload + p + 4), size));
        p += 4 + size;
      } else {
        fail(index, at, fmt::format("field {} is malformed", entry.fields.size() + 1));
      }
    }
    RecordFields fields(entry, name);
    if (index == 0 && entry.kind != RecordKind::Header) fail(index, at, "no header first");
    if (index > 0 && entry.kind == RecordKind::Header) fail(index, at, "a second header");
    if (entry.kind == RecordKind::Header) {
      recorded_version_ = fields.Text();
      fingerprint_ = fields.Text();
    } else if (entry.kind == RecordKind::Frame) {
      // Frames must be numbered 1, 2, 3 and so on without gaps, the same numbers BeginFrame counts
      // during a run.
      if (const std::int64_t n = fields.Int(); n != frames + 1)
        fail(index, at, fmt::format("frame {} follows frame {}", n, frames));
      // The value is dropped; the call makes sure that a delta is there, so BeginFrame can read it
      // later without throwing.
      fields.Real();
      ++frames;
    } else if (entry.kind == RecordKind::End) {
      if (fields.Int() != frames) fail(index, at, "the end counts another number of frames");
    }
    // Last step for the entry: fields refers to it, so the checks above must be finished before it
    // is moved.
    entries_.push_back(std::move(entry));
    at += kRecordingEntryHead + length + kRecordingEntryTail;
  }
  // Catches a file cut exactly between two entries, which the length checks above cannot notice,
  // and one with no entries at all.
  if (entries_.empty() || entries_.back().kind != RecordKind::End) {
    fail(entries_.size(), at, "the file is cut short: the end of the recording is missing");
  }
  recorded_frames_ = frames;
  cursor_ = 1;  // past the header
}

void Recording::Write(RecordKind kind, std::vector<RecordField> fields) {
  // Entries arriving after Finish are dropped, which keeps End the last one in the file.
  if (finished_) return;
  // A frame entry, for example, has a payload of 9 + 9 = 18 bytes and takes 5 + 18 + 4 = 27 in the
  // file.
  const Bytes payload = EncodeFields(fields);
  Bytes entry;
  entry.reserve(kRecordingEntryHead + payload.size() + kRecordingEntryTail);
  entry.push_back(static_cast<std::uint8_t>(kind));
  PutU32(entry, static_cast<std::uint32_t>(payload.size()));
  entry.insert(entry.end(), payload.begin(), payload.end());
  // The checksum is computed before its own four bytes are appended, so it covers just the head
  // and payload, as Load expects.
  PutU32(entry, RecordingCrc(entry.data(), entry.size()));
  out_.write(reinterpret_cast<const char*>(entry.data()),
             static_cast<std::streamsize>(entry.size()));
  written_ += entry.size();
}

// The pointer stays valid after Consume, which only moves the cursor; entries_ is not changed once
// Load is done.
const RecordEntry* Recording::Next() const {
  return cursor_ < entries_.size() ? &entries_[cursor_] : nullptr;
}

// nullptr does not tell a different kind from the end of the stream or an earlier divergence, so
// callers ask Next() again when they word a message.
const RecordEntry* Recording::Peek(RecordKind kind) const {
  if (mode_ != Mode::Replay || diverged() || finished_) return nullptr;
  const RecordEntry* next = Next();
  return next != nullptr && next->kind == kind ? next : nullptr;
}

void Recording::Diverge(const std::string& what) {
  // diverged() tests whether the text is empty, so `what` must not be empty, or the divergence
  // would not stick.
  if (diverged() || finished_) return;
  divergence_ = what;
  divergence_frame_ = frame_;
  // Runs after the state is set, so a sink that asks this recording already sees it as diverged.
  if (divergence_sink_) divergence_sink_(frame_, what);
}

double Recording::BeginFrame(double live_delta) {
  // Counted first in both modes: the first frame is 1, and entries or divergences from here on
  // belong to the new frame.
  ++frame_;
  if (mode_ == Mode::Record) {
    Write(RecordKind::Frame, {frame_, live_delta});
    return live_delta;
  }
  if (diverged()) return live_delta;
  const RecordEntry* next = Next();
  // After a recording of 100 frames, the 101st call finds End here and diverges.
  if (next == nullptr || next->kind == RecordKind::End) {
    Diverge(
        fmt::format("the recording ends after frame {}, and this run goes on", recorded_frames_));
    return live_delta;
  }
  // Everything recorded for the previous frame must have been consumed by now. A leftover input
  // entry, say, means this run skipped something the recorded one did.
  if (next->kind != RecordKind::Frame) {
    Diverge(fmt::format("the recording has {} that this run did not ask for", Describe(*next)));
    return live_delta;
  }
  RecordFields fields = Fields(*next);
  // Skips the frame number, whose sequence Load has already checked.
  fields.Int();
  const double delta = fields.Real();
  Consume();
  return delta;
}

void Recording::Check(RecordKind kind, std::vector<RecordField> fields, std::string_view what) {
  if (mode_ == Mode::Record) return Write(kind, std::move(fields));
  if (diverged() || finished_) return;
  const RecordEntry* next = Next();
  // Fields compare by type as well as value: an integer 1 does not match a real 1.0. Their number
  // and order must agree too.
  if (next != nullptr && next->kind == kind && next->fields == fields) {
    Consume();
    return;
  }
  Diverge(fmt::format("this run {} where the recording has {}", what,
                      next != nullptr ? Describe(*next) : std::string("nothing more")));
}

// In a replay, `live` is returned only once the run has diverged or finished; otherwise the
// recorded text replaces it. Readings must be asked for in the recorded order, since only the next
// entry is looked at.
std::string Recording::Reading(std::string_view name, std::string live) {
  if (finished_) return live;
  if (mode_ == Mode::Record) {
    Write(RecordKind::Reading, {std::string(name), live});
    return live;
  }
  const RecordEntry* next = Peek(RecordKind::Reading);
  if (next == nullptr || next->fields.empty() ||
      next->fields[0] != RecordField(std::string(name))) {
    Diverge(fmt::format("this run reads {} where the recording has {}", name,
                        Next() != nullptr ? Describe(*Next()) : std::string("nothing more")));
    return live;
  }
  RecordFields fields = Fields(*next);
  // Steps over the name, compared above, to reach the value.
  fields.Text();
  std::string value = fields.Text();
  Consume();
  return value;
}

double Recording::Reading(std::string_view name, double live) {
  if (finished_) return live;
  if (mode_ == Mode::Record) {
    Write(RecordKind::Reading, {std::string(name), live});
    return live;
  }
  const RecordEntry* next = Peek(RecordKind::Reading);
  // Text readings share this entry kind, so the value's type is checked before std::get; a text
  // recorded under the same name counts as a divergence.
  if (next == nullptr || next->fields.size() != 2 ||
      next->fields[0] != RecordField(std::string(name)) ||
      !std::holds_alternative<double>(next->fields[1])) {
    Diverge(fmt::format("this run reads {} where the recording has {}", name,
                        Next() != nullptr ? Describe(*Next()) : std::string("nothing more")));
    return live;
  }
  const double value = std::get<double>(next->fields[1]);
  Consume();
  return value;
}

double RecordedReading(std::string_view name, double live) {
  Recording* recording = Recording::Active();
  return recording != nullptr ? recording->Reading(name, live) : live;
}

void Recording::Finish() {
  if (finished_) return;
  if (mode_ == Mode::Record) {
    // Has to precede setting finished_, because Write ignores calls after that. Load compares the
    // frame count stored here with the frames it finds.
    Write(RecordKind::End, {frame_});
    finished_ = true;
    // Stream errors stay set, so this one check after the flush also reveals an earlier write that
    // failed. Since finished_ is already true, calling Finish again after the throw does nothing.
    out_.flush();
    if (!out_) {
      throw RecordingError(
          fmt::format("recording {}: writing failed after {} bytes", file_.string(), written_));
    }
    out_.close();
    return;
  }
  finished_ = true;
  if (const RecordEntry* next = Next(); next != nullptr && next->kind != RecordKind::End) {
    Diverge(fmt::format("this run ended where the recording has {}", Describe(*next)));
  }
}

// Shows at most three fields, to keep bodies and long argument lists out of messages. A frame
// entry with 7 and 0.016 reads "the start of a frame 7, 0.016".
std::string Recording::Describe(const RecordEntry& entry) {
  std::string text = RecordKindName(entry.kind);
  const std::size_t shown = std::min<std::size_t>(entry.fields.size(), 3);
  for (std::size_t i = 0; i < shown; ++i)
    text += (i == 0 ? " " : ", ") + QuoteField(entry.fields[i]);
  return text;
}

}  // namespace hearth::engine
