// Pictures in and out: PNG through libspng (every depth and colour type, damage and size limits
// refused with the source's name), JPEG through libturbojpeg, sniffing by signature, and the PNG
// encoder's round trip.
#include "framework/resource/texture.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <string>
#include <vector>

namespace hearth::framework {
namespace {

// Pixels are packed row by row with no padding: red climbs 0 to 255 across, green 0 to 255 down,
// blue stays 128. Both sides must be at least 2, since the ramps divide by width - 1 and height -
// 1, and channels must be 3 or 4.
std::vector<std::uint8_t> Gradient(int width, int height, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
      p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      p[2] = 128;
      if (channels == 4) p[3] = static_cast<std::uint8_t>((x + y) % 256);
    }
  }
  return pixels;
}

// A null buffer with size 0 makes TurboJPEG allocate the output itself, so the bytes are copied
// into the vector before tjFree releases them.
std::vector<std::uint8_t> Jpeg(int width, int height) {
  const std::vector<std::uint8_t> rgb = Gradient(width, height, 3);
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Pitch 0 means tightly packed rows, matching Gradient's layout. TJSAMP_444 keeps colour at full
  // resolution, so only quality 95 limits the accuracy.
  EXPECT_EQ(tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0),
            0);
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

TEST(TextureCodecTest, PngRoundTripsRgbaAndRgbExactly) {
  const std::vector<std::uint8_t> rgba = Gradient(37, 21, 4);
  const Texture a = Texture::DecodePng(EncodePng(37, 21, rgba), "a.png");
  EXPECT_EQ(a.width(), 37);
  EXPECT_EQ(a.height(), 21);
  EXPECT_EQ(a.pixels(), rgba);

  const std::vector<std::uint8_t> rgb = Gradient(8, 5, 3);
  const Texture b = Texture::Decode(EncodePng(8, 5, rgb, 3), "b.png");
  // Decoding widens RGB to four bytes a pixel, so pixel i sits at i * 4 in the result but at i * 3
  // in the source.
  ASSERT_EQ(b.pixels().size(), 8u * 5 * 4);
  for (std::size_t i = 0; i < 8 * 5; ++i) {
    EXPECT_EQ(std::memcmp(&b.pixels()[i * 4], &rgb[i * 3], 3), 0);
    EXPECT_EQ(b.pixels()[i * 4 + 3], 255) << "an RGB picture is opaque";
  }
  // The picture holds 8 * 5 * 3 = 120 bytes, where four channels would need 160.
  EXPECT_THROW(EncodePng(8, 5, rgb, 4), TextureError) << "too few bytes for RGBA";
}

TEST(TextureCodecTest, JpegDecodesCloseToItsSourceAndIsFoundBySignature) {
  const std::vector<std::uint8_t> jpeg = Jpeg(64, 32);
  EXPECT_TRUE(Texture::IsJpeg(jpeg));
  EXPECT_FALSE(Texture::IsPng(jpeg));
  const Texture t = Texture::Decode(jpeg, "web.jpg");
  ASSERT_EQ(t.width(), 64);
  ASSERT_EQ(t.height(), 32);
  const std::vector<std::uint8_t> rgb = Gradient(64, 32, 3);
  // JPEG is lossy, so the largest difference in any colour channel is held to a tolerance instead
  // of comparing bytes.
  int worst = 0;
  for (std::size_t i = 0; i < 64 * 32; ++i) {
    for (int c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(t.pixels()[i * 4 + c] - rgb[i * 3 + c]));
    ASSERT_EQ(t.pixels()[i * 4 + 3], 255);
  }
  EXPECT_LE(worst, 12) << "quality 95 keeps a smooth gradient close";
}

TEST(TextureCodecTest, DamagedOrOversizedPicturesAreRefusedNamingTheSource) {
  std::vector<std::uint8_t> png = EncodePng(16, 16, Gradient(16, 16, 4));
  std::vector<std::uint8_t> jpeg = Jpeg(16, 16);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  std::vector<std::uint8_t> truncated_png(png.begin(), png.begin() + png.size() / 2);
  std::vector<std::uint8_t> bad_crc = png;
  // Byte 30 belongs to the stored CRC itself (29..32), so the header's fields stay intact and only
  // the checksum disagrees.
  bad_crc[30] ^= 0x40;  // inside IHDR/IDAT: the chunk's checksum no longer matches
  // A header claiming 100000 x 100000 pixels, with a correct checksum.
  std::vector<std::uint8_t> huge = EncodePng(1, 1, std::vector<std::uint8_t>(4, 0));
  // Width is at 16..19 and height at 20..23, both big-endian: 0x000186A0 is 100000.
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
  {
    // Recompute IHDR's CRC (bytes 12..28 are type + data, CRC at 29..32).
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
      crc ^= huge[i];
      // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
      // the polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  }
  // The opening signature survives the cut, so the failure comes from JPEG decoding, not from
  // sniffing.
  std::vector<std::uint8_t> truncated_jpeg(jpeg.begin(), jpeg.begin() + 20);
  const std::vector<Case> cases = {
      {"truncated PNG", truncated_png, "pic.bin: damaged PNG"},
      {"bad checksum", bad_crc, "pic.bin: damaged PNG"},
      {"huge PNG", huge, "pic.bin: PNG image too large (100000x100000)"},
      {"truncated JPEG", truncated_jpeg, "pic.bin: damaged JPEG"},
      {"neither", {'G', 'I', 'F', '8', '9', 'a'}, "pic.bin: not a PNG or JPEG file"},
  };
  // ADD_FAILURE does not stop the test, so the remaining cases still run after one is accepted.
  for (const Case& c : cases) {
    try {
      Texture::Decode(c.bytes, "pic.bin");
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const TextureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::framework
