/*
 * Checks the Markdown reference that a Lua state writes about its registered functions, and that
 * parameter names in it are pure documentation. The fixture registers a few small classes, an
 * extension and a global function; Describe then turns that registry into text, which the tests
 * search for whole lines. Other tests call the same functions from scripts, feed the registry
 * wrong name counts, and compare the documented JSON module with the table scripts receive.
 */
#include "lua/api_markdown.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/class.h"
#include "lua/rapidjson_module.h"
#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class Timers {
 public:
  int CreateTimer(int deley, int cycle, std::function<bool(int)> handler) {
    handlers_.push_back(std::move(handler));
    return deley + cycle;
  }
  // Three overloads that differ in count or type, each with its own prefix, so a result shows
  // which one ran.
  std::string Pick(int index) const { return "index " + std::to_string(index); }
  std::string Pick(const std::string& name) const { return "name " + name; }
  std::string Pick(int row, int column) const {
    return "cell " + std::to_string(row) + "," + std::to_string(column);
  }
  // An omitted factor counts as 2, so Scale(5) is 10. The default lives here; the text "factor =
  // 2" in the registration just documents it.
  static int Scale(int value, std::optional<int> factor) { return value * factor.value_or(2); }

 private:
  std::vector<std::function<bool(int)>> handlers_;
};

struct Window {
  std::string title;
};

struct WindowExtension {
  static void Retitle(Window& window, const std::string& title) { window.title = title; }
};

class ApiMarkdownTest : public LuaTest {
 protected:
  void SetUp() override {
    // Names come in several forms here. "handler(id)" adds the callback's own parameter and
    // "factor = 2" a default to the printed signature. A method's names leave out the object, even
    // for Count, whose lambda takes it as first parameter, whereas the extension lists window
    // because it can also be called as a static.
    Class<Timers>(state, "Timers", "Timers of a window")
        .Constructor<>()
        .Method("CreateTimer", &Timers::CreateTimer, {"deley", "cycle", "handler(id)"},
                "adds a timer")
        .Method("Pick", Resolve<std::string(int) const>(&Timers::Pick), {"index"}, "by index")
        .Method("Pick", Resolve<std::string(const std::string&) const>(&Timers::Pick), {"name"})
        .Method("Pick", Resolve<std::string(int, int) const>(&Timers::Pick))
        .Method(
            "Count", [](const Timers&, int step) { return step; }, {"step"}, "counts by step")
        .Static("Scale", &Timers::Scale, {"value", "factor = 2"}, "value times factor");
    Class<Window>(state, "Window")
        .Constructor<std::string>({"title"}, "a window with that title")
        .ReadOnlyField("title", &Window::title);
    Class<WindowExtension>(state, "WindowExtension")
        .Extension<Window>("Retitle", &WindowExtension::Retitle, {"window", "title"},
                           "gives it a new title");
    state.SetFunction(
        "Repeat",
        [](const std::string& text, int count) {
          std::string out;
          for (int i = 0; i < count; ++i) out += text;
          return out;
        },
        {"text", "count"}, "text count times");
  }
};

TEST_F(ApiMarkdownTest, NamedParametersShowBesideTheirTypes) {
  const std::string docs = state.Describe();
  // Each expected text runs from the dash to the line break, so leftover text at the end of a line
  // would fail too. Retitle appears twice: with window in its static form and without it in the
  // obj: form.
  for (const char* line : {
           "- `obj:CreateTimer(deley: integer, cycle: integer, handler: function(id)) → integer` "
           "— adds a timer\n",
           "- `obj:Count(step: integer) → integer` — counts by step\n",
           "- `Timers.Scale(value: integer, factor: integer = 2) → integer` — value times factor\n",
           "- `Window(title: string)` — a window with that title\n",
           "- `WindowExtension.Retitle(window: Window, title: string)` — gives it a new title\n",
           "- `obj:Retitle(title: string)` (extension from `WindowExtension`) — gives it a new "
           "title\n",
           "## Global functions\n\n- `Repeat(text: string, count: integer) → string` — text "
           "count times\n",
       }) {
    EXPECT_THAT(docs, HasSubstr(line));
  }
}

TEST_F(ApiMarkdownTest, EachOverloadKeepsItsOwnLineAndNames) {
  const std::string docs = state.Describe();
  // One string holds three neighbouring lines, so it also fixes their order as that of
  // registration. A missing description leaves out the dash, and missing names leave bare types.
  EXPECT_THAT(docs, HasSubstr("- `obj:Pick(index: integer) → string` — by index\n"
                              "- `obj:Pick(name: string) → string`\n"
                              "- `obj:Pick(integer, integer) → string`\n"));
}

// The names are documentation only: scripts call, and overloads are chosen, as without them.
TEST_F(ApiMarkdownTest, NamedRegistrationsBehaveAsBefore) {
  EXPECT_EQ(Eval<int>("return Timers():CreateTimer(100, 20, function(id) return true end)"), 120);
  EXPECT_EQ(Eval<std::string>("local t = Timers() return t:Pick(3) .. '|' .. t:Pick('a') .. '|' "
                              ".. t:Pick(1, 2)"),
            "index 3|name a|cell 1,2");
  EXPECT_EQ(Eval<int>("return Timers.Scale(5)"), 10);
  EXPECT_EQ(Eval<std::string>("local w = Window('old') w:Retitle('new') return w.title"), "new");
  EXPECT_EQ(Eval<std::string>("return Repeat('ab', 2)"), "abab");
  // The object before the colon is not counted, so 'soon' is argument #1.
  EXPECT_EQ(ErrorOf("Timers():CreateTimer('soon', 1, print)"),
            "test:1: bad argument #1 to 'CreateTimer' (number expected, got string)");
}

// A count of names that is not the function's count of parameters is refused when it is
// registered, naming the member; the class builder refuses it at compile time already.
TEST_F(ApiMarkdownTest, ANameCountThatDoesNotMatchIsRefused) {
  detail::Registry& registry = state.registry();
  detail::ClassInfo& info = registry.Info<Timers>();
  struct Case {
    const char* name;
    std::function<void()> add;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"method with one name too many",
       [&] {
         registry.AddMethod(
             info, "Pick",
             detail::BindMember<Timers>(Resolve<std::string(int) const>(&Timers::Pick)), "", {},
             {"index", "extra"});
       },
       "Timers.Pick: 2 parameter names for 1 parameters"},
      {"method naming its object",
       [&] {
         // The bound lambda has two parameters, but the first is the object, so one name is
         // expected and "self" is one too many.
         registry.AddMethod(info, "Count",
                            detail::BindFunction([](const Timers&, int step) { return step; }), "",
                            {}, {"self", "step"});
       },
       "Timers.Count: 2 parameter names for 1 parameters"},
      {"static with a name missing",
       [&] {
         registry.AddStatic(info, "Scale", detail::BindFunction(&Timers::Scale), "", {"value"});
       },
       "Timers.Scale: 1 parameter names for 2 parameters"},
      {"constructor",
       [&] {
         registry.AddConstructor(info, detail::BindFunction([] { return Timers(); }), "",
                                 {"unused"});
       },
       "Timers.New: 1 parameter names for 0 parameters"},
      {"global function",
       [&] {
         registry.AddGlobalFunction("Twice", detail::BindFunction([](int n) { return 2 * n; }), "",
                                    {"n", "m"});
       },
       "Twice: 2 parameter names for 1 parameters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // An exception of another type is not caught here and fails the test as well, so both the
      // kind of error and its wording are fixed.
      c.add();
      ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Nothing refused reached the scripts or the reference.
  EXPECT_EQ(Eval<std::string>("return type(Twice)"), "nil");
  // "extra" came with the first refused overload; finding it would mean that a method was added
  // before its names were counted.
  EXPECT_THAT(state.Describe(), Not(HasSubstr("extra")));
}

TEST_F(ApiMarkdownTest, TheRapidJsonModuleHasItsOwnSection) {
  OpenRapidJson(state);
  const std::string docs = state.Describe();
  EXPECT_THAT(docs, HasSubstr("## `rapidjson` (module)\n\n"));
  EXPECT_THAT(docs, HasSubstr("- `rapidjson.decode(text: string) → any` — "));
  EXPECT_THAT(docs, HasSubstr("- `rapidjson.encode(value: any, options: table) → string` — "));
  EXPECT_THAT(docs, HasSubstr("pretty"));
  EXPECT_THAT(docs, HasSubstr("sort_keys"));
  EXPECT_THAT(docs, HasSubstr("empty_table_as_array"));
  EXPECT_THAT(docs, HasSubstr("- `rapidjson.null: lightuserdata` — "));
  EXPECT_THAT(docs, HasSubstr("- `rapidjson.object(table: table) → table` — "));
  EXPECT_THAT(docs, HasSubstr("- `rapidjson.array(table: table) → table` — "));
  // The modules follow the enumerations and precede the global functions.
  EXPECT_LT(docs.find("## `rapidjson` (module)"), docs.find("## Global functions"));
  // The section documents exactly what the module holds.
  std::vector<std::string> documented;
  // Walks over the entries that start with the module prefix. Each search resumes one character
  // after the last hit, which guarantees progress until find returns npos.
  for (std::size_t at = docs.find("- `rapidjson."); at != std::string::npos;
       at = docs.find("- `rapidjson.", at + 1)) {
    const std::size_t name = at + std::string("- `rapidjson.").size();
    // A function's name ends at the bracket and a constant's at the colon, so "null:
    // lightuserdata" yields null.
    documented.push_back(docs.substr(name, docs.find_first_of("(:", name) - name));
  }
  // pairs visits keys in no fixed order, so both lists are sorted before they are compared.
  std::sort(documented.begin(), documented.end());
  const std::vector<std::string> held = Eval<std::vector<std::string>>(R"(
    local names = {}
    for name in pairs(require("rapidjson")) do names[#names + 1] = name end
    table.sort(names)
    return names)");
  EXPECT_EQ(documented, held);
  // The literal list catches a member missing from both the module and its reference, which the
  // comparison above would accept.
  EXPECT_EQ(held, (std::vector<std::string>{"array", "decode", "encode", "null", "object"}));
}

TEST_F(ApiMarkdownTest, OpeningTheModuleAgainDocumentsItOnce) {
  OpenRapidJson(state);
  OpenRapidJson(state);
  const std::string docs = ApiMarkdown(state.registry());
  const std::size_t first = docs.find("## `rapidjson` (module)");
  // Checked first because first + 1 would wrap to 0 for npos.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(docs.find("## `rapidjson` (module)", first + 1), std::string::npos);
}

}  // namespace
}  // namespace hearth::lua
