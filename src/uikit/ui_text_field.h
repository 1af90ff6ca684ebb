#pragma once
// A text object: its text, its format, whether the text carries markup and whether the field
// sizes itself to the text.
#include <memory>
#include <string>

#include "text/text_system.h"
#include "uikit/text_format.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

enum class TextAutoSize { None, Both, Height };

class UiTextField : public UiObject {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  const TextFormat& format() const { return format_; }
  TextFormat& format() { return format_; }
  void set_format(TextFormat format) { format_ = std::move(format); }
  bool markup() const { return markup_; }
  void set_markup(bool markup) { markup_ = markup; }
  TextAutoSize auto_size() const { return auto_size_; }
  void set_auto_size(TextAutoSize auto_size) { auto_size_ = auto_size; }

  // The drawing's last layout of this field and what it was asked, so an unchanged field is
  // drawn without a lookup.
  struct LayoutCache {
    text::TextRequest request;
    std::shared_ptr<const text::TextLayout> layout;
  };
  LayoutCache& layout_cache() const { return layout_cache_; }

 private:
  mutable LayoutCache layout_cache_;
  std::string text_;
  TextFormat format_;
  bool markup_ = false;
  TextAutoSize auto_size_ = TextAutoSize::None;
};

}  // namespace hearth::uikit
