/*
 * Opens a list of font files through FreeType and picks the font and face that draw a character.
 * Building a set starts the library and loads each entry's faces; lookups by name or code point
 * then give an index into the list, which Face turns into a regular or bold face. A face holds one
 * pixel size at a time, so its metrics and shaping follow the last SetPixelSize. Faces have to go
 * before the library does, which fixes the order of teardown.
 */
#include "text/font_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace hearth::text {

namespace {
std::string FontLowerCase(std::string_view text) {
  std::string lower(text);
  // The cast matters because std::tolower is undefined for negative values, which bytes above 0x7F
  // give where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}
}  // namespace

std::vector<FontFile> FontSettings::DefaultFonts() {
  return {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "", 0},
  };
}

FontFace::FontFace(void* library, const std::string& path, int face_index, int id) : id_(id) {
  std::error_code error;
  // The error_code overload gives false instead of throwing, so an unreadable path also ends as a
  // FontError.
  if (!std::filesystem::is_regular_file(path, error))
    throw FontError("font file {}: not found", path);
  FT_Face face = nullptr;
  FT_Error ft_error =
      FT_New_Face(static_cast<FT_Library>(library), path.c_str(), face_index, &face);
  if (ft_error != 0) {
    // FT_Error_String gives null when FreeType was built without its message table, hence the
    // numeric fallback.
    const char* reason = FT_Error_String(ft_error);
    throw FontError("font file {}: damaged or not a font ({})", path,
                    reason != nullptr ? reason : fmt::format("FreeType error {}", ft_error));
  }
  if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0) {
    // The destructor does not run when a constructor throws, so the face is released by hand here.
    FT_Done_Face(face);
    throw FontError("font file {}: not a scalable font", path);
  }
  face_ = face;
  // The size is set before the HarfBuzz font exists, so that font takes its scale from a sized
  // face. It also holds its own reference to the face, separate from the one the destructor drops.
  SetPixelSize(12);
  hb_font_ = hb_ft_font_create_referenced(face);
}

FontFace::~FontFace() {
  if (hb_font_ != nullptr) hb_font_destroy(static_cast<hb_font_t*>(hb_font_));
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool FontFace::HasGlyph(char32_t code_point) const {
  return FT_Get_Char_Index(static_cast<FT_Face>(face_), code_point) != 0;
}

std::string FontFace::family_name() const {
  const char* name = static_cast<FT_Face>(face_)->family_name;
  return name != nullptr ? name : "";
}

void FontFace::SetPixelSize(int pixels) {
  if (pixels == pixel_size_) return;
  pixel_size_ = pixels;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(pixels));
  // HarfBuzz keeps its own copy of the scale; without this call it would go on shaping at the
  // previous size.
  if (hb_font_ != nullptr) hb_ft_font_changed(static_cast<hb_font_t*>(hb_font_));
}

float FontFace::ascender() const {
  // FreeType metrics are in 1/64 pixel: 704 becomes 11.0.
  return static_cast<float>(static_cast<FT_Face>(face_)->size->metrics.ascender) / 64.0f;
}

float FontFace::descender() const {
  return -static_cast<float>(static_cast<FT_Face>(face_)->size->metrics.descender) / 64.0f;
}

FontSet::FontSet(const FontSettings& settings) {
  if (settings.fonts.empty()) throw FontError("font list: empty; text needs at least one font");
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw FontError("font list: FreeType did not start");
  library_ = library;
  try {
    int id = 0;
    for (const auto& file : settings.fonts) {
      Entry entry;
      // Ids count faces, not list entries: if the first font has a bold file, its faces are 0 and
      // 1 and the next font starts at 2.
      entry.regular = std::make_unique<FontFace>(library_, file.path, file.face_index, id++);
      if (!file.bold_path.empty())
        entry.bold = std::make_unique<FontFace>(library_, file.bold_path, file.face_index, id++);
      for (const std::string& name : {file.name, entry.regular->family_name(),
                                      std::filesystem::path(file.path).stem().string()}) {
        if (!name.empty()) entry.names.push_back(FontLowerCase(name));
      }
      fonts_.push_back(std::move(entry));
    }
  } catch (...) {
    // FT_Done_FreeType also destroys the library's remaining faces, so those already loaded are
    // released first, or their destructors would free them again.
    fonts_.clear();
    FT_Done_FreeType(library);
    throw;
  }
}

FontSet::~FontSet() {
  fonts_.clear();
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int FontSet::FindFont(std::string_view name) const {
  const std::string wanted = FontLowerCase(name);
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const auto& names = fonts_[i].names;
    // When two fonts share a name, the earlier one in the list answers.
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return static_cast<int>(i);
  }
  return -1;
}

bool FontSet::HasGlyph(int index, char32_t code_point) const {
  return index >= 0 && index < font_count() &&
         fonts_[static_cast<std::size_t>(index)].regular->HasGlyph(code_point);
}

int FontSet::FontFor(char32_t code_point) const {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].regular->HasGlyph(code_point)) return static_cast<int>(i);
  }
  return 0;
}

FontFace& FontSet::Face(int index, bool bold, char32_t code_point, bool& synthetic_bold) {
  // The index is not checked here, so -1 from FindFont must be handled before the call.
  Entry& entry = fonts_[static_cast<std::size_t>(index)];
  synthetic_bold = false;
  if (!bold) return *entry.regular;
  if (entry.bold && entry.bold->HasGlyph(code_point)) return *entry.bold;
  synthetic_bold = true;
  return *entry.regular;
}

}  // namespace hearth::text
