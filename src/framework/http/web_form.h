#pragma once
// The body of a form POST: text fields alone go URL-encoded, with any binary part the whole form
// goes as multipart/form-data under a random boundary. Owns the fields and parts it was given.
#include <string>
#include <vector>

#include "engine/bytes.h"

namespace hearth::framework {

class WebForm {
 public:
  WebForm();

  void AddField(const std::string& name, const std::string& value);
  // An empty file name sends the part without one; an empty type sends
  // "application/octet-stream".
  void AddBinaryData(const std::string& name, engine::Bytes contents,
                     const std::string& fileName = {}, const std::string& mimeType = {});

  // The encoded body, and the Content-Type header value that must go with it.
  engine::Bytes data() const;
  std::string contentType() const;
  bool multipart() const { return !parts_.empty(); }

 private:
  struct Part {
    std::string name;
    engine::Bytes contents;
    std::string file_name;
    std::string mime_type;
  };
  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<Part> parts_;
  std::string boundary_;
};

}  // namespace hearth::framework
