#include "framework/http/web_form.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>

namespace hearth::framework {

namespace {
std::string FormEncoded(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// A name or type goes into a part's header line: a line break there would start a header of the
// sender's choosing, and a quote would end the quoted name early.
std::string HeaderSafe(const std::string& text, const char* what) {
  if (text.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument(fmt::format("a form {} may not hold a line break", what));
  }
  std::string out;
  for (const char c : text) {
    if (c == '"') {
      out += "%22";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void Append(engine::Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
}  // namespace

WebForm::WebForm() {
  std::random_device random;
  boundary_ =
      fmt::format("hearth-{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
}

void WebForm::AddField(const std::string& name, const std::string& value) {
  HeaderSafe(name, "field name");
  fields_.emplace_back(name, value);
}

void WebForm::AddBinaryData(const std::string& name, engine::Bytes contents,
                            const std::string& fileName, const std::string& mimeType) {
  parts_.push_back({HeaderSafe(name, "field name"), std::move(contents),
                    HeaderSafe(fileName, "file name"), HeaderSafe(mimeType, "content type")});
}

std::string WebForm::contentType() const {
  return multipart() ? "multipart/form-data; boundary=" + boundary_
                     : "application/x-www-form-urlencoded";
}

engine::Bytes WebForm::data() const {
  engine::Bytes out;
  if (!multipart()) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) Append(out, "&");
      Append(out, FormEncoded(fields_[i].first) + "=" + FormEncoded(fields_[i].second));
    }
    return out;
  }
  for (const auto& [name, value] : fields_) {
    Append(out, fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"\r\n"
                            "Content-Type: text/plain; charset=utf-8\r\n\r\n",
                            boundary_, HeaderSafe(name, "field name")));
    Append(out, value);
    Append(out, "\r\n");
  }
  for (const Part& part : parts_) {
    Append(out, fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", boundary_,
                            part.name));
    if (!part.file_name.empty()) Append(out, fmt::format("; filename=\"{}\"", part.file_name));
    Append(out, fmt::format("\r\nContent-Type: {}\r\n\r\n",
                            part.mime_type.empty() ? "application/octet-stream" : part.mime_type));
    out.insert(out.end(), part.contents.begin(), part.contents.end());
    Append(out, "\r\n");
  }
  Append(out, fmt::format("--{}--\r\n", boundary_));
  return out;
}

}  // namespace hearth::framework
