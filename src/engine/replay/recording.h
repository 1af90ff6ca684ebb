#pragma once
// A recording of everything that enters a run from outside (frame times, input, network bytes,
// web responses and downloads, SDK answers, steady-clock readings), written by `hearth --record`
// and played back by `hearth --replay`. One recording is active per process at a time: the hooks
// where outside data is handed to the main thread ask Recording::Active() and cost one null check
// when there is none. Entries form one stream in the order the main thread met them; a replay
// walks it in the same order, so a hook that asks for something else than the next entry has
// found the first divergence. Owns the file (recording) or its validated entries (replay).
// The file format is in docs/developing.md, "Record and replay".
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/bytes.h"

namespace hearth::engine {

// A recording that cannot be read or written; the message names the file and the place.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an entry is. The numbers are the file's; new kinds get new numbers.
enum class RecordKind : std::uint8_t {
  Header = 1,          // hearth version, build fingerprint
  Frame = 2,           // frame number, delta seconds
  Input = 3,           // the input events folded into a frame
  Story = 4,           // a line of the run's story (checked)
  Reading = 5,         // a named value read from outside (steady-clock figures)
  HttpStart = 6,       // a web transfer asked for (checked): id, method, url
  HttpDone = 7,        // its completion: id, status, error, headers, body
  DownloadSubmit = 8,  // a file download asked for (checked): id, url
  DownloadDone = 9,    // its result: id, status, error, held, the file's bytes
  NetConnect = 10,     // a channel's connect (checked): channel, address, port
  NetEvents = 11,      // what a channel's connection handed over in one update
  NetSend = 12,        // bytes a channel sent (checked)
  SdkCall = 13,        // a call into the native SDK (checked): method, arguments
  SdkAnswer = 14,      // an answer of the native SDK: method, text
  Script = 15,         // a script the game loaded (checked): name, hash of its text
  End = 16,            // the last entry: frames run
  Background = 17,     // continuations of background file work run in one pump: how many
};

// One field of an entry: an integer, a real or a byte string.
using RecordField = std::variant<std::int64_t, double, std::string>;

struct RecordEntry {
  RecordKind kind = RecordKind::End;
  std::vector<RecordField> fields;
  std::uint64_t offset = 0;  // of the entry in its file
  std::size_t index = 0;     // of the entry in its file, from 0
};

// Reads an entry's fields in order, each of the type the hook expects; a missing field or one of
// another type throws RecordingError naming the entry.
class RecordFields {
 public:
  RecordFields(const RecordEntry& entry, std::string file);
  std::int64_t Int();
  double Real();
  const std::string& Text();
  bool AtEnd() const { return next_ >= entry_.fields.size(); }

 private:
  [[noreturn]] void Fail(const char* expected) const;
  const RecordEntry& entry_;
  std::string file_;
  std::size_t next_ = 0;
};

class Recording {
 public:
  enum class Mode { Record, Replay };
  // Told once, at the first divergence, with the frame and what differed.
  using DivergenceSink = std::function<void(std::int64_t frame, const std::string& what)>;

  static constexpr std::uint32_t kFormatVersion = 1;
  // No entry and no field is longer than this, whatever the file's lengths say.
  static constexpr std::uint32_t kMaxEntryBytes = 1u << 30;

  // Starts a recording into `file` (created or replaced) by the player of `version` with the
  // build `fingerprint`; throws RecordingError when it cannot.
  static std::unique_ptr<Recording> Create(const std::filesystem::path& file, std::string version,
                                           std::string fingerprint);
  // Reads and checks the whole of `file`; throws RecordingError naming the file, the entry and
  // its offset when it is truncated, damaged or of another format version.
  static std::unique_ptr<Recording> Open(const std::filesystem::path& file);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // The recording the hooks serve, or nullptr (the usual case).
  static Recording* Active() { return active_.load(std::memory_order_acquire); }
  // Makes a recording the active one for its lifetime.
  class Activation {
   public:
    explicit Activation(Recording& recording);
    ~Activation();
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;
  };

  Mode mode() const { return mode_; }
  bool recording() const { return mode_ == Mode::Record; }
  bool replaying() const { return mode_ == Mode::Replay; }
  const std::filesystem::path& file() const { return file_; }
  // The frame being run (0 before the first).
  std::int64_t frame() const { return frame_; }
  const std::string& fingerprint() const { return fingerprint_; }
  const std::string& recorded_version() const { return recorded_version_; }
  std::int64_t recorded_frames() const { return recorded_frames_; }

  void set_divergence_sink(DivergenceSink sink) { divergence_sink_ = std::move(sink); }
  // True once a replay found the run going another way than the recording; hooks then answer
  // as if nothing came from outside and the player ends the run.
  bool diverged() const { return !divergence_.empty(); }
  const std::string& divergence() const { return divergence_; }
  std::int64_t divergence_frame() const { return divergence_frame_; }
  // Reports the first divergence (later ones are dropped).
  void Diverge(const std::string& what);

  // The start of a frame: records the clock's delta, or gives the recorded one.
  double BeginFrame(double live_delta);
  // A number for the next transfer, connection or job that asks: the same sequence in a replay.
  std::int64_t NextId() { return ++next_id_; }

  // Recording: appends an entry.
  void Write(RecordKind kind, std::vector<RecordField> fields);
  // Replay: the next entry when it is of `kind` and the run has not diverged, else nullptr; it
  // stays next until Consume.
  const RecordEntry* Peek(RecordKind kind) const;
  void Consume() { ++cursor_; }
  // Reads a peeked entry's fields (see RecordFields).
  RecordFields Fields(const RecordEntry& entry) const {
    return RecordFields(entry, file_.string());
  }

  // Something the run does that a replay must do alike: recorded, or compared with the next entry
  // (a mismatch is a divergence naming `what` and what the recording has).
  void Check(RecordKind kind, std::vector<RecordField> fields, std::string_view what);
  // A value read from outside by name: recorded and returned, or the recorded one.
  std::string Reading(std::string_view name, std::string live);
  double Reading(std::string_view name, double live);

  // Recording: writes the last entry and closes the file (throws RecordingError when the disk
  // refused). Replay: a recording with entries left over diverged at its end.
  void Finish();

  // How an entry reads in a message ("web response 3 for http://...").
  static std::string Describe(const RecordEntry& entry);

 private:
  Recording(Mode mode, std::filesystem::path file);
  void Load(const Bytes& bytes);
  const RecordEntry* Next() const;

  static std::atomic<Recording*> active_;

  const Mode mode_;
  const std::filesystem::path file_;
  std::string fingerprint_;
  std::string recorded_version_;
  std::int64_t recorded_frames_ = 0;
  std::int64_t frame_ = 0;
  std::int64_t next_id_ = 0;
  bool finished_ = false;
  DivergenceSink divergence_sink_;
  std::string divergence_;
  std::int64_t divergence_frame_ = 0;
  // Recording.
  std::ofstream out_;
  std::uint64_t written_ = 0;
  // Replay.
  std::vector<RecordEntry> entries_;
  std::size_t cursor_ = 0;
};

// A number read from outside (a steady-clock duration): as it is without a recording, recorded
// while recording, the recorded one in a replay.
double RecordedReading(std::string_view name, double live);

// The hash the recordings use for fingerprints and scripts (FNV-1a, 64 bits, as hex).
std::string RecordingHash(std::string_view bytes);

}  // namespace hearth::engine
