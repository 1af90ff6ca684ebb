/*
 * Checks that a WebForm built by a script switches from a URL-encoded body to a multipart one as
 * soon as it holds a binary part.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformWebFormTest = PlatformTest;

TEST_F(LuaPlatformWebFormTest, ScriptsBuildFormBodies) {
  Exec(R"(
    text = WebForm()
    text:AddField("name", "a b")
    upload = WebForm()
    upload:AddField("n", "1")
    upload:AddBinaryData("f", "\0\1", "f.bin", "application/x-test")
  )");
  // The search for the part passes true for plain matching, so dots and dashes count literally.
  // The refusal case wraps pcall in parentheses to keep its first result and drop the error
  // message.
  static constexpr Case kCases[] = {
      {"fields alone are URL-encoded", "return text.data", "name=a%20b"},
      {"their type", "return text.contentType", "application/x-www-form-urlencoded"},
      {"a binary part makes it multipart",
       "return upload.contentType:match('^multipart/form%-data; boundary=') ~= nil", "true"},
      {"the part with its name, file and type",
       "return upload.data:find('name=\"f\"; filename=\"f.bin\"\\r\\nContent-Type: "
       "application/x-test\\r\\n\\r\\n\\0\\1\\r\\n', 1, true) ~= nil",
       "true"},
      {"a line break in a name is refused", "return (pcall(text.AddField, text, 'a\\nb', 'v'))",
       "false"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
