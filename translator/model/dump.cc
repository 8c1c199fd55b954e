/*
 * Turns a loaded model into log lines, one section for each kind of node, and leaves the model as
 * it is. The text helpers nest: CommaList joins arguments for CommandText, and then whole commands
 * for ElementText. Menus are also searched for clashing keys while they are logged, and a clash
 * adds a line but does not stop the dump.
 */
#include "translator/model/dump.h"

#include <algorithm>
#include <string>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr std::string_view kIndent = "     ";

// Only strings get quotes. An absent text counts as empty, so a string argument without text shows
// as a bare pair of quotes.
std::string ArgumentText(const ArgumentNode& argument) {
  if (argument.kind == ArgumentKind::kNumber) return std::to_string(argument.number);
  const std::string text = argument.text.value_or("");
  return argument.kind == ArgumentKind::kString ? '"' + text + '"' : text;
}

template <typename Item>
std::string CommaList(const std::vector<Item>& items, std::string (*text_of)(const Item&)) {
  std::string list;
  for (const Item& item : items) {
    // Compares addresses, not values, so a later item that equals the first still gets its comma.
    if (&item != &items.front()) list += ',';
    list += text_of(item);
  }
  return list;
}

std::string CommandText(const CommandNode& command) {
  return Format("%s(%s)",
                {ModelTokenText(command.code), CommaList(command.arguments, ArgumentText)});
}

// SetKeys and Fallback appear only if the element has them. One that is present but empty still
// shows, as "SetKeys()".
std::string ElementText(const MenuElement& element) {
  std::string text = Format("     %s        ", {element.hot_key_text});
  if (element.set_keys) text += Format("SetKeys(%s) ", {*element.set_keys});
  if (element.fallback) text += Format("Fallback(%s) ", {*element.fallback});
  if (!element.commands.empty()) text += kIndent;
  return text + CommaList(element.commands, CommandText);
}

// The first element whose hot key is also that of a later one, or is among its own SetKeys.
const MenuElement* FindClash(const MenuNode& menu) {
  // Holds the lower-case hot keys in element order. The loop below uses a position in this string
  // as an index into the elements, so the two must stay in step.
  std::string keys;
  for (const MenuElement& element : menu.elements) keys += XlLowerChar(element.hot_key());
  for (size_t index = 0; index < keys.size(); ++index) {
    const MenuElement& element = menu.elements[index];
    // Searching from index + 1 keeps an element from clashing with itself. With the keys "fsf",
    // index 0 finds the "f" at 2, and the first element is returned. SetKeys is folded because the
    // hot keys are already in lower case.
    if (keys.find(keys[index], index + 1) != std::string::npos ||
        XlFoldString(element.set_keys.value_or("")).find(keys[index]) != std::string::npos) {
      return &element;
    }
  }
  return nullptr;
}

void XlDumpDefines(const Model& model, Reporter& log) {
  for (const DefineNode& define : model.defines) {
    log.XlLogFormat("Define %s \"%s\"", {define.name, define.value});
  }
}

void XlDumpProcs(const Model& model, Reporter& log) {
  for (const ProcNode& proc : model.procs) {
    log.XlLogFormat("Proc %s", {proc.name});
    for (const CommandNode& command : proc.commands) {
      log.XlLogFormat("%s%s", {kIndent, CommandText(command)});
    }
    log.XlLogText("EndProc");
  }
}

void XlDumpMenus(const Model& model, Reporter& log) {
  for (const MenuNode& menu : model.menus) {
    log.XlLogText("");
    log.XlLogLine("Menu " + menu.name, LineEnd::kNone);
    if (const MenuElement* clash = FindClash(menu)) {
      log.XlLogFormat("Hit-key %s clashes", {clash->hot_key_text});
    }
    for (const MenuElement& element : menu.elements) log.XlLogText(ElementText(element));
    log.XlLogText("EndMenu");
  }
}

void XlDumpXlates(const Model& model, Reporter& log) {
  // Stands for a part that the rule does not have. A part that is present but empty shows as empty
  // brackets, so the log tells the two apart.
  constexpr const char* kMissing = "None";
  log.XlLogLine("Translates", LineEnd::kNone);
  for (const XlateNode& rule : model.xlates) {
    log.XlLogFormat("%s   Map(%s) Replace(%s) Emit(%s) Term(%d) Error(%s)",
                    {ShownPath(rule.pattern), ShownPath(rule.map_to.value_or(kMissing)),
                     rule.replace.value_or(kMissing), rule.emit.value_or(kMissing), rule.term,
                     rule.err.value_or(kMissing)});
  }
}

void XlDumpAliases(const Model& model, Reporter& log) {
  log.XlLogText("");
  log.XlLogLine("Aliases", LineEnd::kNone);
  for (const AliasNode& alias : model.aliases) {
    log.XlLogFormat("%s  %s", {ShownPath(alias.pattern), ShownPath(alias.replacement)});
  }
}

}  // namespace

void XlDumpModels(const Model& model, Reporter& reporter) {
  XlDumpDefines(model, reporter);
  XlDumpProcs(model, reporter);
  XlDumpMenus(model, reporter);
  XlDumpXlates(model, reporter);
  XlDumpAliases(model, reporter);
}

}  // namespace qx::translator
