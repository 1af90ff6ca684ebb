/*
 * Turns a registry into one Markdown string by appending section after section to a single output.
 * Classes, enumerations and modules each get a heading followed by a list with one line per
 * member, and global functions share one heading. Signatures are assembled from the bound
 * callable's type names and the parameter names given at registration, so both lists have to line
 * up.
 */
#include "lua/api_markdown.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lua/callable.h"
#include "lua/class_info.h"
#include "lua/registry.h"

namespace hearth::lua {

namespace {
using detail::ClassInfo;
using detail::MemberDoc;
using detail::MemberKind;

// A name may carry what a function value is called with and the default applied when the
// argument is left out: "handler(id)", "dispose = false".
constexpr std::string_view kDefaultMark = " = ";

// "name: type", with those extras after the type ("handler: function(id)", "dispose: boolean =
// false"); the bare type where no name was given.
std::string Parameter(const std::string& type, const std::vector<std::string>& names,
                      std::size_t index) {
  // Names are optional and the list may be shorter than the types; the remaining parameters show
  // their type alone.
  if (index >= names.size()) return type;
  const std::string& name = names[index];
  // npos is the largest value, so min picks whichever mark comes first and yields npos only when
  // neither is present.
  const std::size_t mark = std::min(name.find('('), name.find(kDefaultMark));
  if (mark == std::string::npos) return name + ": " + type;
  // The type goes in at the mark: "step(value)" splits at 4, and with type "function" becomes
  // "step: function(value)".
  return name.substr(0, mark) + ": " + type + name.substr(mark);
}

// The parameter list from `from` on (1 for a method, skipping its object); names start there.
std::string ParameterList(const std::vector<std::string>& types,
                          const std::vector<std::string>& names, std::size_t from = 0) {
  std::string joined;
  for (std::size_t i = from; i < types.size(); ++i) {
    // Compared with from, not 0; otherwise a method's list, which starts at 1, would open with a
    // comma.
    if (i > from) joined += ", ";
    // Names do not include the object, hence the shift: with from = 1, types[1] goes with
    // names[0].
    joined += Parameter(types[i], names, i - from);
  }
  return joined;
}

// A callable without results gets no arrow at all.
std::string Arrow(const std::string& results) {
  return results.empty() ? "" : " → " + results;
}

std::string Describe(const std::string& description) {
  return description.empty() ? "" : " — " + description;
}

// Instance members are written on a placeholder "obj" and static ones on the class name. A method
// leaves out its first parameter, as the colon call supplies it: types {Tweener, boolean} with the
// name "complete = false" give "obj:Kill(complete: boolean = false)".
std::string MemberLine(detail::Registry& registry, const ClassInfo& info, const MemberDoc& doc) {
  const std::vector<std::string> types = doc.function->Parameters(registry);
  const std::vector<std::string>& names = doc.parameter_names;
  const std::string results = doc.function->Results(registry);
  switch (doc.kind) {
    case MemberKind::kConstructor:
      return info.name + "(" + ParameterList(types, names) + ")";
    case MemberKind::kMethod:
      return "obj:" + doc.name + "(" + ParameterList(types, names, 1) + ")" + Arrow(results);
    case MemberKind::kStatic:
      return info.name + "." + doc.name + "(" + ParameterList(types, names) + ")" + Arrow(results);
    case MemberKind::kProperty:
      // For a property the callable is its getter, so the result type is the property's type.
      return "obj." + doc.name + ": " + results;
    case MemberKind::kStaticProperty:
      return info.name + "." + doc.name + ": " + results;
    // Metamethods keep every parameter, the object included, because Lua passes all operands
    // explicitly.
    case MemberKind::kMetamethod:
      return doc.name + "(" + ParameterList(types, names) + ")" + Arrow(results);
  }
  // Reached only if kind holds none of the listed values.
  return {};
}

void WriteClass(detail::Registry& registry, const ClassInfo& info, std::string& out) {
  out += "## `" + info.name + "`\n\n";
  if (!info.description.empty()) out += info.description + "\n\n";
  if (!info.bases.empty()) {
    out += "Base:";
    for (const detail::BaseLink& link : info.bases) out += " `" + link.base->name + "`";
    out += "\n\n";
  }
  for (const MemberDoc& doc : info.docs) {
    // The code span closes before the notes, so they appear as plain text after the signature.
    out += "- `" + MemberLine(registry, info, doc) + "`";
    if (doc.read_only) out += " (read-only)";
    if (!doc.origin.empty()) out += " (extension from `" + doc.origin + "`)";
    out += Describe(doc.description) + "\n";
  }
  out += "\n";
}

void WriteEnum(const detail::EnumDoc& doc, std::string& out) {
  out += "## `" + doc.name + "` (enumeration)\n\n";
  if (!doc.description.empty()) out += doc.description + "\n\n";
  for (const auto& [key, value] : doc.values) {
    out += "- `" + doc.name + "." + key + "` = " + std::to_string(value) + "\n";
  }
  out += "\n";
}

// Module members store their types as text, so unlike classes they need no registry to resolve
// names.
void WriteModule(const detail::ModuleDoc& doc, std::string& out) {
  out += "## `" + doc.name + "` (module)\n\n";
  if (!doc.description.empty()) out += doc.description + "\n\n";
  for (const detail::ModuleMemberDoc& member : doc.members) {
    std::string line = doc.name + "." + member.name;
    if (member.is_function) {
      line += "(";
      for (std::size_t i = 0; i < member.parameters.size(); ++i) {
        if (i > 0) line += ", ";
        line += member.parameters[i].name + ": " + member.parameters[i].type;
      }
      line += ")" + Arrow(member.results);
    } else {
      // For a member that is not a function, results holds the type of the value.
      line += ": " + member.results;
    }
    out += "- `" + line + "`" + Describe(member.description) + "\n";
  }
  out += "\n";
}

// Writes a list item only; the heading comes from ApiMarkdown, once for all functions.
void WriteFunction(detail::Registry& registry, const detail::FunctionDoc& doc, std::string& out) {
  out += "- `" + doc.name + "(" +
         ParameterList(doc.function->Parameters(registry), doc.parameter_names) + ")" +
         Arrow(doc.function->Results(registry)) + "`" + Describe(doc.description) + "\n";
}
}  // namespace

std::string ApiMarkdown(detail::Registry& registry) {
  // A local list of pointers, so sorting it leaves the registry's own order alone.
  std::vector<const ClassInfo*> classes = registry.NamedClasses();
  std::sort(classes.begin(), classes.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
  std::string out;
  for (const ClassInfo* info : classes) WriteClass(registry, *info, out);
  for (const detail::EnumDoc& doc : registry.enums()) WriteEnum(doc, out);
  for (const detail::ModuleDoc& doc : registry.modules()) WriteModule(doc, out);
  // Skipped when there are no functions, so the document does not end in an empty section.
  if (!registry.functions().empty()) out += "## Global functions\n\n";
  for (const detail::FunctionDoc& doc : registry.functions()) WriteFunction(registry, doc, out);
  return out;
}

}  // namespace hearth::lua
