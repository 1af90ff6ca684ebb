/*
 * Turns encoded or raw sound into one resampled stereo buffer. Decode picks a decoder by the
 * leading bytes; DecodeWav walks the RIFF chunks and DecodeOgg pulls blocks through vorbisfile,
 * and both collect interleaved floats that FromFloat resamples to the mixer's rate. FromSamples
 * joins at the same last step. FromFloat checks nothing, so its three callers first make sure of 1
 * to 8 channels, 1000 to 384000 Hz, at least one whole frame and the length limit.
 */
#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/pcm_stream.h"

namespace hearth::engine {

namespace {

std::uint32_t ClipLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ClipLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool ClipStartsWith(std::span<const std::uint8_t> bytes, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}

// Multiplies in double, so the limit cannot overflow an integer. At 44100 Hz it is 26460000
// frames; exactly that many still pass.
bool ClipTooLong(std::int64_t frames, int frequency) {
  return static_cast<double>(frames) > AudioClip::kMaxSeconds * frequency;
}

// One sample of a WAV data chunk as a float in [-1, 1].
float WavSample(const std::uint8_t* p, int bits, bool is_float) {
  if (is_float) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN would pass through clamp unchanged and reach lround in FromFloat, where its result is
    // unspecified, so non-finite samples become silence.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 255 gives about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(ClipLe16(p)) / 32768.0f;
    case 24: {
      const std::int32_t v = static_cast<std::int32_t>(ClipLe32(p) << 8 & 0xFFFFFF00u) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(ClipLe32(p))) / 2147483648.0f;
  }
}

struct WavFormat {
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  bool is_float = false;
};

Result<WavFormat> ReadWavFormat(const std::uint8_t* chunk, std::uint32_t length,
                                const std::string& name) {
  if (length < 16) return Fail("{}: damaged WAV header (format chunk of {} bytes)", name, length);
  WavFormat f;
  int tag = ClipLe16(chunk);
  f.channels = ClipLe16(chunk + 2);
  f.frequency = static_cast<int>(ClipLe32(chunk + 4));
  f.bits = ClipLe16(chunk + 14);
  // The real encoding sits in the first two bytes of the sub-format, at offset 24. If the chunk is
  // shorter than 40 bytes, the tag stays 0xFFFE and is refused below.
  if (tag == 0xFFFE && length >= 40) tag = ClipLe16(chunk + 24);  // extensible: the sub-format
  if (tag != 1 && tag != 3) return Fail("{}: WAV encoding {} is not PCM", name, tag);
  f.is_float = tag == 3;
  if (f.channels < 1 || f.channels > 8) {
    return Fail("{}: damaged WAV header ({} channels)", name, f.channels);
  }
  if (f.frequency < 1000 || f.frequency > 384000) {
    return Fail("{}: damaged WAV header (frequency {} Hz)", name, f.frequency);
  }
  // DecodeWav relies on this list: bits / 8 is a whole, nonzero sample width, and WavSample's
  // default case can only mean 32-bit integers.
  const bool bits_ok =
      f.is_float ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bits_ok) return Fail("{}: WAV with {}-bit samples is not supported", name, f.bits);
  return f;
}

Result<std::shared_ptr<const AudioClip>> DecodeWav(std::span<const std::uint8_t> bytes,
                                                   const std::string& name);
Result<std::shared_ptr<const AudioClip>> DecodeOgg(std::span<const std::uint8_t> bytes,
                                                   const std::string& name);

}  // namespace

float AudioClip::length() const {
  return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> in,
                                                      int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = static_cast<std::int64_t>(in.size() / channels);
  // Linear interpolation to the mixer's rate; mono goes to both sides, more than two channels
  // keep the front pair.
  const double step = static_cast<double>(frequency) / PcmStream::kRate;
  // Rounded up so the tail is kept: 3 frames at 44100 Hz make 3.27, so 4 output frames.
  const auto out_frames = static_cast<std::int64_t>(
      std::ceil(static_cast<double>(clip->samples_) * PcmStream::kRate / frequency));
  clip->pcm_.resize(static_cast<std::size_t>(out_frames) * 2);
  const std::int64_t last = clip->samples_ - 1;
  for (std::int64_t i = 0; i < out_frames; ++i) {
    const double at = static_cast<double>(i) * step;
    // With 3 frames at 44100 Hz, step is 0.91875 and output frame 3 falls at 2.75625: a is 2 and b
    // is held at 2, so the last sample repeats instead of reading past the end.
    const auto a = std::min(static_cast<std::int64_t>(at), last);
    const std::int64_t b = std::min(a + 1, last);
    const auto t = static_cast<float>(at - static_cast<double>(a));
    for (int side = 0; side < 2; ++side) {
      const int c = std::min(side, channels - 1);
      const float va = in[static_cast<std::size_t>(a * channels + c)];
      const float vb = in[static_cast<std::size_t>(b * channels + c)];
      const float v = std::clamp(va + (vb - va) * t, -1.0f, 1.0f);
      // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, whereas
      // 32768 would overflow at 1.
      clip->pcm_[static_cast<std::size_t>(i * 2 + side)] =
          static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
  }
  return clip;
}

Result<std::shared_ptr<const AudioClip>> AudioClip::FromSamples(
    std::string name, std::span<const std::int16_t> samples, int channels, int frequency) {
  if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 384000) {
    return Fail("{}: {} channels at {} Hz is not a playable format", name, channels, frequency);
  }
  if (samples.size() < static_cast<std::size_t>(channels)) return Fail("{}: no samples", name);
  if (ClipTooLong(static_cast<std::int64_t>(samples.size()) / channels, frequency)) {
    return Fail("{}: longer than {} seconds", name, kMaxSeconds);
  }
  // Drops a trailing partial frame: 7 samples of stereo become 6.
  std::vector<float> in(samples.size() - samples.size() % channels);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = samples[i] / 32768.0f;
  return FromFloat(std::move(name), std::move(in), channels, frequency);
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                                           const std::string& name) {
  if (ClipStartsWith(bytes, "OggS")) return DecodeOgg(bytes, name);
  // The 12-byte check also lets DecodeWav start at offset 12 without testing the size again. The
  // RIFF size field at bytes 4 to 7 is not consulted.
  if (bytes.size() >= 12 && ClipStartsWith(bytes, "RIFF") &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
    return DecodeWav(bytes, name);
  }
  return Fail("{}: not a WAV or Ogg Vorbis file", name);
}

namespace {

Result<std::shared_ptr<const AudioClip>> DecodeWav(std::span<const std::uint8_t> bytes,
                                                   const std::string& name) {
  std::optional<WavFormat> format;
  std::size_t at = 12;
  // The offset never exceeds the size here, since Decode guarantees 12 bytes and the loop breaks
  // once it passes the end; otherwise this unsigned subtraction would wrap to a huge value.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t length = ClipLe32(chunk + 4);
    const std::size_t room = bytes.size() - at - 8;
    const bool is_data = std::memcmp(chunk, "data", 4) == 0;
    // A data chunk cut short (a truncated download) is still refused: a partial sound is a fault.
    if (length > room) {
      return Fail("{}: damaged WAV file ({} chunk of {} bytes, {} present)", name,
                  std::string(reinterpret_cast<const char*>(chunk), 4), length, room);
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      auto f = ReadWavFormat(chunk + 8, length, name);
      if (!f) return tl::unexpected(f.error());
      format = *f;
    } else if (is_data) {
      if (!format) return Fail("{}: damaged WAV file (data before its format)", name);
      const int width = format->bits / 8;
      const std::size_t frame = static_cast<std::size_t>(width) * format->channels;
      // The division drops a partial last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
      // give 2 frames. ReadWavFormat's checks keep the divisor above 0.
      const std::size_t frames = length / frame;
      if (frames == 0) return Fail("{}: WAV file without samples", name);
      if (ClipTooLong(static_cast<std::int64_t>(frames), format->frequency)) {
        return Fail("{}: longer than {} seconds", name, AudioClip::kMaxSeconds);
      }
      std::vector<float> in(frames * format->channels);
      const std::uint8_t* p = chunk + 8;
      for (std::size_t i = 0; i < in.size(); ++i, p += width) {
        in[i] = WavSample(p, format->bits, format->is_float);
      }
      return AudioClip::FromFloat(name, std::move(in), format->channels, format->frequency);
    }
    // RIFF pads odd chunks to an even size without counting the pad: a 5-byte chunk moves the
    // offset by 14. If the final pad byte is absent, the offset ends one past the size and the
    // next line leaves the loop.
    at += 8 + length + (length & 1);
    if (at > bytes.size()) break;
  }
  return Fail("{}: damaged WAV file (no data chunk)", name);
}

// vorbisfile reads through these from the bytes in memory.
struct OggMemory {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread: copies at most what is left and returns whole items, 0 at the end. The position
// never passes bytes.size(), which keeps the subtraction below from wrapping.
std::size_t OggRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto& m = *static_cast<OggMemory*>(source);
  const std::size_t want = size * count;
  const std::size_t n = std::min(want, m.bytes.size() - m.at);
  std::memcpy(out, m.bytes.data() + m.at, n);
  m.at += n;
  return size == 0 ? 0 : n / size;
}

// Returns 0 or, leaving the position alone, -1 for a target outside the data. The end itself is
// allowed, since vorbisfile seeks there to find the stream's size.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<OggMemory*>(source);
  const auto size = static_cast<ogg_int64_t>(m.bytes.size());
  ogg_int64_t to = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at) + offset
                                        : size + offset;
  if (to < 0 || to > size) return -1;
  m.at = static_cast<std::size_t>(to);
  return 0;
}

long OggTell(void* source) {
  return static_cast<long>(static_cast<OggMemory*>(source)->at);
}

std::string_view OggErrorText(long code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADLINK:
      return "damaged stream link";
    case OV_EREAD:
      return "short read";
    default:
      return "damaged data";
  }
}

Result<std::shared_ptr<const AudioClip>> DecodeOgg(std::span<const std::uint8_t> bytes,
                                                   const std::string& name) {
  OggMemory memory{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  if (const int rc = ov_open_callbacks(&memory, &file, nullptr, 0, callbacks); rc != 0) {
    return Fail("{}: damaged Ogg Vorbis file ({})", name, OggErrorText(rc));
  }
  // Declared only after a successful open, so every later return, failures included, frees
  // vorbisfile's state through ov_clear.
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1000 ||
      info->rate > 384000) {
    return Fail("{}: damaged Ogg Vorbis file (bad stream format)", name);
  }
  const int channels = info->channels;
  const int frequency = static_cast<int>(info->rate);
  // Tested as the samples arrive, so decoding stops at most one 8192-byte block past the limit,
  // whatever length the file implies.
  const auto max_frames = static_cast<std::int64_t>(AudioClip::kMaxSeconds * frequency);
  std::vector<float> in;
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == 0) break;
    // OV_HOLE is negative too, so it needs testing before the general case. vorbisfile could read
    // on after a gap, but a clip with a piece missing is refused.
    if (n == OV_HOLE) return Fail("{}: damaged Ogg Vorbis file (missing or damaged pages)", name);
    if (n < 0) return Fail("{}: damaged Ogg Vorbis file ({})", name, OggErrorText(n));
    // Chained Ogg files may change format at a link. The collected samples share one channel count
    // and rate, so a change would garble the interleaving or the speed.
    const vorbis_info* now = ov_info(&file, section);
    if (now == nullptr || now->channels != channels || now->rate != info->rate) {
      return Fail("{}: Ogg Vorbis links of different formats are not supported", name);
    }
    const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
    for (long i = 0; i < n / 2; ++i) in.push_back(s[i] / 32768.0f);
    if (static_cast<std::int64_t>(in.size()) / channels > max_frames) {
      return Fail("{}: longer than {} seconds", name, AudioClip::kMaxSeconds);
    }
  }
  if (in.size() < static_cast<std::size_t>(channels)) {
    return Fail("{}: Ogg Vorbis file without samples", name);
  }
  in.resize(in.size() - in.size() % channels);
  return AudioClip::FromFloat(name, std::move(in), channels, frequency);
}

}  // namespace

}  // namespace hearth::engine
