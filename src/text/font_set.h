#pragma once
// The fonts text is drawn with: an ordered list of font files, each with an optional bold face.
// A character takes the first font that has a glyph for it (Latin from the first, Chinese from
// a later one); bold without a bold face is emboldened synthetically. Owns the FreeType library,
// its faces and their HarfBuzz fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"

namespace hearth::text {

class FontError : public Error {
 public:
  using Error::Error;
};

struct FontFile {
  std::string path;
  std::string bold_path;  // empty: bold is synthetic
  int face_index = 0;     // within a collection (.ttc)
  // The name text asks for this font by (a package's or a script's font name); the face's family
  // name and the file's name without its extension choose it as well.
  std::string name;
};

// The default list is Debian's DejaVu Sans (fonts-dejavu-core) for Latin and WenQuanYi Micro
// Hei (fonts-wqy-microhei) for CJK, as ./dev setup installs them.
struct FontSettings {
  std::vector<FontFile> fonts = DefaultFonts();
  static std::vector<FontFile> DefaultFonts();
};

class FontFace;

class FontSet {
 public:
  // Opens every file; throws FontError naming the file when one is missing or damaged.
  explicit FontSet(const FontSettings& settings);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  int font_count() const { return static_cast<int>(fonts_.size()); }
  // The font a name asks for (its given name, its family name or its file's stem, in any case),
  // or -1 when no font of the list answers to it.
  int FindFont(std::string_view name) const;
  bool HasGlyph(int index, char32_t code_point) const;
  // The first font with a glyph for the code point; 0 when none has one (its missing glyph).
  int FontFor(char32_t code_point) const;
  // The face that draws font `index` in the style: its bold face when bold and it has one that
  // covers the code point, else the regular face. synthetic_bold tells whether to embolden.
  FontFace& Face(int index, bool bold, char32_t code_point, bool& synthetic_bold);

 private:
  struct Entry {
    std::unique_ptr<FontFace> regular;
    std::unique_ptr<FontFace> bold;
    std::vector<std::string> names;  // lower case
  };
  void* library_ = nullptr;  // FT_Library
  std::vector<Entry> fonts_;
};

// One FreeType face at one pixel size at a time, with the HarfBuzz font that shapes with it.
class FontFace {
 public:
  FontFace(void* library, const std::string& path, int face_index, int id);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int id() const { return id_; }  // unique within its font set
  bool HasGlyph(char32_t code_point) const;
  std::string family_name() const;
  void SetPixelSize(int pixels);
  // At the current size, in pixels.
  float ascender() const;
  float descender() const;  // positive, below the baseline
  void* ft_face() const { return face_; }
  void* hb_font() const { return hb_font_; }

 private:
  void* face_ = nullptr;     // FT_Face
  void* hb_font_ = nullptr;  // hb_font_t*
  int pixel_size_ = 0;
  int id_ = 0;
};

}  // namespace hearth::text
