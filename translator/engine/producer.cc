#include "translator/engine/producer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "translator/base/text.h"
#include "translator/engine/dialog_order.h"
#include "translator/engine/output.h"
#include "translator/engine/rules.h"
#include "translator/engine/templates.h"

namespace qx::translator {
namespace {

// A path in the new release.
struct Production {
  std::string text() const { return matched + rest; }

  const XlateNode* rule = nullptr;
  std::string matched;  // What the rule made of the bytes it matched; with no rule, the path.
  std::string rest;     // The bytes after those.
};

bool AwaitsTyping(const TranslationContext& ctx) {
  const MenuBuffer* buffer = ctx.CurrentBuffer();
  return XlIsBufferLetter(ctx.path.last()) && buffer != nullptr && !buffer->closed &&
         buffer->text().empty();
}

Production ChooseProduction(TranslationContext& ctx) {
  std::optional<RuleMatch> match = XlBestXlate(ctx);
  if (!match && ctx.path.dialog_mark()) {
    XlCanonicalDialogPath(ctx);
    match = XlBestXlate(ctx);
  }
  const std::string& path = ctx.path.text();
  if (!match || (match->length == path.size() && AwaitsTyping(ctx))) return {.matched = path};
  return {.rule = match->rule,
          .matched = match->rule->map_to.value_or(path.substr(0, match->length)),
          .rest = path.substr(match->length)};
}

// ---- Replace ----

std::string TriggerKeys(const KeywordTable& keywords, const MacroToken& trigger) {
  const bool is_keyword = keywords.TextOf(trigger.code).has_value();
  return is_keyword ? KeywordText(keywords, trigger.code) : XlTokenText(keywords, trigger);
}

// The keys that would walk `path` again. The buffers that it names give up their texts.
std::string TakeKeysOfPath(TranslationContext& ctx, std::string_view path) {
  std::string keys;
  for (const char byte : path) {
    if (MenuBuffer* buffer = ctx.Buffer(byte)) {
      keys += buffer->text();
      buffer->Empty();
    } else {
      keys += byte == kMenuKeyByte ? "{ALT}" : AltKeyText({&byte, 1});
    }
  }
  return keys;
}

// Feeds the rule's Replace back as keys. If those, or without it the keys that are waiting, end in
// "*", the rest of the path goes there and is not produced.
void FeedReplacement(TranslationContext& ctx, Production& production, const MacroToken* trigger) {
  const ModelText& replace = production.rule->replace;
  std::string keys =
      replace ? XlExpandTemplate(ctx, *replace) : std::exchange(ctx.cell.incoming, {});
  if (!production.rest.empty() && LastCharacter(keys) == "*") {
    keys.pop_back();
    if (trigger != nullptr) keys += TriggerKeys(ctx.translation.model.keywords, *trigger);
    keys += TakeKeysOfPath(ctx, std::exchange(production.rest, {}));
  }
  if (!keys.empty()) XlSetIncoming(ctx, keys);
}

// ---- Writing ----

std::string WithoutBufferLetters(std::string_view path) {
  std::string keys;
  std::ranges::remove_copy_if(path, std::back_inserter(keys), XlIsBufferLetter);
  return keys;
}

// Writes the path as a remark.
void XlEndMort(TranslationContext& ctx, std::string_view produced, std::string_view pending) {
  ctx.Trace("State[%d][%s]", produced.size(), ShownPath(produced));
  ctx.Trace("Pending[%d][%s]", pending.size(), ShownPath(pending));
  XlEmit(ctx, Format("{--%s%s%s}", {WithoutBufferLetters(produced), produced.empty() ? "" : "^",
                                    WithoutBufferLetters(pending)}));
  ctx.Trace("EndMort");
}

void WriteRuleText(TranslationContext& ctx, const Production& production) {
  if (production.rule == nullptr) return;
  if (production.rule->mort != 0) XlEndMort(ctx, production.matched, production.rest);
  if (production.rule->emit) XlPutText(ctx, XlExpandTemplate(ctx, *production.rule->emit));
}

void WritePathByte(TranslationContext& ctx, char byte) {
  const bool recorded = ctx.out_path.size() < kMaxPathLength;
  if (recorded) ctx.out_path += byte;
  const AliasNode* alias = recorded ? XlFindAlias(ctx.translation.model, ctx.out_path) : nullptr;
  if (XlIsBufferLetter(byte)) {
    if (!ctx.menu_key_flag) XlPutBuffer(ctx, byte);
  } else if (alias != nullptr) {
    const std::string_view replacement = alias->replacement;
    ctx.Trace("ALIAS: Pattern(%s) Replace(%s)", ShownPath(alias->pattern), ShownPath(replacement));
    XlEmit(ctx, replacement.starts_with(kMenuKeyByte) ? replacement.substr(0, 1)
                                                      : FirstCharacter(replacement));
  } else if (!ctx.menu_key_flag) {
    XlEmit(ctx, {&byte, 1});
  }
}

// A prompt at the end of the path may have been typed into since its letter was written.
void WriteTrailingBuffer(TranslationContext& ctx) {
  const MenuBuffer* buffer = ctx.out_path.empty() ? nullptr : ctx.Buffer(ctx.out_path.back());
  if (buffer == nullptr) return;
  if (buffer->text().empty()) {
    ctx.out_path.pop_back();
  } else if (!ctx.menu_key_flag) {
    XlPutBuffer(ctx, ctx.out_path.back());
  }
}

// How much of `text` the output has typed before.
size_t AlreadyTyped(std::string_view text, std::string_view out_path) {
  const auto same = [](char wanted, char typed) { return wanted == typed || wanted == '?'; };
  return std::ranges::mismatch(text, out_path, same).in1 - text.begin();
}

// Models rely on where the rule's own text goes: after the first byte of the rest, or by itself if
// the path has no new byte, and otherwise nowhere.
void XlWriteProduced(TranslationContext& ctx, const Production& production) {
  const std::string text = production.text();
  const size_t first_new = AlreadyTyped(text, ctx.out_path);
  ctx.out_path.resize(first_new);
  for (size_t position = first_new; position < text.size() && !ctx.cell.cut; ++position) {
    WritePathByte(ctx, text[position]);
    if (position == production.matched.size()) WriteRuleText(ctx, production);
  }
  if (first_new == text.size()) WriteRuleText(ctx, production);

  if (production.rule != nullptr) {
    ctx.path.Restart(production.rest);
  } else {
    ctx.path.MarkProduced();
  }
  WriteTrailingBuffer(ctx);
}

void XlPopOut(TranslationContext& ctx, int pop) {
  if (pop == kTermComplete) {
    ctx.out_path.clear();
    ctx.mode = Mode::kReady;
    ctx.menu_key_flag = false;
  }
  for (; pop > 0 && !ctx.out_path.empty(); ctx.out_path.pop_back()) {
    if (!XlIsBufferLetter(ctx.out_path.back())) --pop;
  }
  ctx.path.ClearDialogMark();
}

void ReportRuleError(const TranslationContext& ctx, const XlateNode& rule) {
  if (rule.err) ctx.translation.reporter.XlCellMessage(ctx.cell.address, *rule.err);
}

}  // namespace

void XlProduce(TranslationContext& ctx, int16_t pop, const MacroToken* trigger) {
  Production production = ChooseProduction(ctx);
  const XlateNode* rule = production.rule;
  if (rule != nullptr) {
    FeedReplacement(ctx, production, trigger);
    ReportRuleError(ctx, *rule);
  }
  ctx.Trace("Produce mapping OUT(%s) to (%s)  POP(%d)", ShownPath(ctx.out_path),
            ShownPath(production.text()), pop);
  XlWriteProduced(ctx, production);
  if (rule != nullptr && rule->term != kTermNone) pop = rule->term;
  if (pop != kTermNone) XlPopOut(ctx, pop);
}

void ProduceAndCopy(TranslationContext& ctx, const MacroToken& token) {
  XlProduce(ctx);
  CopyToken(ctx, token);
}

bool XlKeywordXlate(TranslationContext& ctx, const MacroToken& token) {
  const KeywordTable& keywords = ctx.translation.model.keywords;
  const bool repeats = token.repeat > 1;
  const XlateNode* rule = ctx.translation.keywords.FindRule(
      repeats ? KeywordText(keywords, token.code) : token.text, ctx.path.text());
  if (rule == nullptr) return false;
  ctx.Trace("!!!!XLATE MATCH FOR REPLACEMENT (%s)", ShownPath(rule->pattern));

  ReportRuleError(ctx, *rule);
  if (rule->emit) {
    XlProduce(ctx);
    XlEmit(ctx, *rule->emit);
  }
  bool replaced = false;
  if (rule->replace) {
    std::string keys = XlExpandTemplate(ctx, *rule->replace);
    // The rest of the repeats follow as one keyword, whose count is written even when it is 1.
    if (repeats) keys += CountedKeywordText(keywords, token.code, token.repeat - 1);
    replaced = XlSetIncoming(ctx, keys);
  }
  return replaced || rule->emit.has_value();
}

}  // namespace qx::translator
