// The dictionary operations of the framework's localization manager, added to the script face
// its platform registration gives it (language and system language).
#include <any>
#include <string>
#include <vector>

#include "framework/localization/localization_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using M = framework::LocalizationComponent;

// The common end of the GetString overloads. They pack their separate strings into a vector, so
// the framework sees one form of call however many arguments the script passed; a call with the
// key alone arrives with an empty vector.
std::string Get(const M& m, const std::string& key, std::vector<std::string> args) {
  return m.GetString(key, args);
}
}  // namespace

// Uses the same type and script name as the platform registration, so both sets of members land on
// one script class. Changing the name in one place alone would split them.
void RegisterLocalizationManager(lua::State& state, engine::Engine&) {
  // One help text serves the five GetString overloads, so a change to the placeholder or error
  // format is made once.
  constexpr const char* kGetString =
      "the text with {0}, {1}... filled from the arguments (or one array "
      "of them); \"<NoKey>key\" for an unknown key, \"<Error>key,text\" for a malformed text";
  // The overloads are told apart by argument count and type: with two arguments, an array of
  // strings reaches Get directly, while a single string goes through the arg0 lambda.
  lua::Class<M>(state, "LocalizationComponent")
      .Property("DictionaryCount", &M::DictionaryCount, "entries in the dictionary")
      .Method("HasRawString", &M::HasRawString, {"key"}, "whether the dictionary holds key")
      .Method("GetRawString", &M::GetRawString, {"key"}, "the stored text, or \"<NoKey>key\"")
      .Method(
          "GetString", [](const M& m, const std::string& key) { return Get(m, key, {}); }, {"key"},
          kGetString)
      .Method("GetString", &Get, {"key", "args"}, kGetString)
      .Method(
          "GetString",
          [](const M& m, const std::string& key, const std::string& a) { return Get(m, key, {a}); },
          {"key", "arg0"}, kGetString)
      .Method(
          "GetString",
          [](const M& m, const std::string& key, const std::string& a, const std::string& b) {
            // Order matters: a fills {0} and b fills {1}, so a text "{1} of {0}" called with "ten"
            // and "two" reads "two of ten".
            return Get(m, key, {a, b});
          },
          {"key", "arg0", "arg1"}, kGetString)
      .Method(
          "GetString",
          [](const M& m, const std::string& key, const std::string& a, const std::string& b,
             const std::string& c) {
            // Three is the largest number of separate arguments bound here; a script with more
            // passes them as one array.
            return Get(m, key, {a, b, c});
          },
          {"key", "arg0", "arg1", "arg2"}, kGetString)
      .Method("AddRawString", &M::AddRawString, {"key", "value"},
              "false when the key is already there")
      .Method("RemoveRawString", &M::RemoveRawString, {"key"},
              "removes key from the dictionary; false when it was not there")
      .Method("RemoveAllRawStrings", &M::RemoveAllRawStrings, "empties the dictionary")
      .Method(
          "ParseData",
          [](M& m, const std::string& text, std::any userData) {
            // The result goes straight back to the caller, unlike ReadData below, which reports
            // through its callbacks.
            return m.ParseData(text, userData);
          },
          {"text", "userData"}, "parses dictionary text through the helper")
      .Method(
          "ReadData",
          [](M& m, const std::string& assetName, M::ReadDataSuccess success,
             M::ReadDataFailure failure, std::any userData) {
            // The load finishes after this lambda has returned, so the functions and the user data
            // are moved into the request instead of staying in parameters that are about to be
            // destroyed. Nothing is returned; a script learns the outcome from success or failure.
            m.ReadData(assetName, std::move(success), std::move(failure), std::move(userData));
          },
          {"assetName", "success(assetName, duration, userData)",
           "failure(assetName, error, userData)", "userData"},
          "loads and parses a dictionary asset on a later frame");
}

}  // namespace hearth::lua::platform
