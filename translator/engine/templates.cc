#include "translator/engine/templates.h"

#include "translator/base/text.h"
#include "translator/engine/output.h"

namespace qx::translator {
namespace {

// For one key of a cell. A keyword takes one for each of its repeats, which may be 32,767.
constexpr int kMaxReplacements = 100'000;

std::string AsQuotedString(std::string_view text) {
  if (text.starts_with('{') && LastCharacter(text) == "}") {
    return std::string(text.substr(1, text.size() - 2));
  }
  if (text.starts_with('"') || text.starts_with('\\') || XlCompare(text, "<<") == 0) {
    return std::string(text);
  }
  std::string quoted = "\"";
  while (!text.empty()) {
    const std::string_view character = TakeCharacter(text);
    quoted += character;
    if (character == "\"" && !text.empty()) quoted += character;
  }
  return quoted + '"';
}

// Removes from `text` what belongs to the bar before it, and gives what the two stand for.
std::string TakeReference(const TranslationContext& ctx, std::string_view& text) {
  if (text.starts_with('|')) return std::string(TakeCharacter(text));
  const bool or_current_cell = text.starts_with('@');
  const bool quoted = text.starts_with('^');
  const std::string_view from_letter = text.substr(or_current_cell || quoted ? 1 : 0);
  if (from_letter.empty() || !XlIsBufferLetter(from_letter.front())) return {};
  text = from_letter.substr(1);

  const MenuBuffer* buffer = ctx.Buffer(from_letter.front());
  const std::string_view typed = buffer == nullptr ? std::string_view() : buffer->text();
  if (or_current_cell && typed.empty()) return XlMessageText(Message::kCurrentCellFormula);
  return quoted ? AsQuotedString(typed) : std::string(typed);
}

}  // namespace

std::string XlExpandTemplate(const TranslationContext& ctx, std::string_view text) {
  std::string expanded;
  while (!text.empty()) {
    const std::string_view character = TakeCharacter(text);
    if (character == "|") {
      expanded += TakeReference(ctx, text);
    } else {
      expanded += character;
    }
  }
  return expanded;
}

bool XlSetIncoming(TranslationContext& ctx, std::string_view keys) {
  if (ctx.cell.replacements == kMaxReplacements) {
    ctx.ReportIncomplete();
    return false;
  }
  ++ctx.cell.replacements;
  std::string& incoming = ctx.cell.incoming;
  incoming.insert(0, keys);
  if (incoming.size() > kMaxCellText) {
    incoming.resize(CutToFit(incoming, kMaxCellText).size());
    ctx.cell.replacements = kMaxReplacements;  // Any more would only push out more keys.
    ctx.ReportIncomplete();
  }
  return true;
}

}  // namespace qx::translator
