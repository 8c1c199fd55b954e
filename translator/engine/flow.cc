#include "translator/engine/flow.h"

#include <optional>

#include "translator/base/text.h"
#include "translator/engine/arguments.h"
#include "translator/engine/fallback.h"
#include "translator/engine/interpreter.h"
#include "translator/engine/macros.h"
#include "translator/engine/output.h"
#include "translator/engine/producer.h"
#include "translator/engine/prompt_buffers.h"

namespace qx::translator {
namespace {

constexpr int kMaxContexts = 100;

// A macro menu is a row of items, each with its description below it and its macro below that.
constexpr int kMaxMenuItems = 8;
constexpr int kRowsToItemMacro = 2;

constexpr int kForSubroutineArgument = 5;

struct Nesting {
  bool own_buffers = false;  // The caller goes on with what it has typed so far.
  bool graph_escape = true;  // Running into a macro that ends in the graph menu leads there too.
  bool returns_state = false;
};

constexpr Nesting kBranch = {};
constexpr Nesting kAlternative = {.own_buffers = true};
constexpr Nesting kCalledAlternative = {.own_buffers = true, .graph_escape = false};
constexpr Nesting kSubroutine = {.returns_state = true};

// A copy of the context that has read nothing. If there is no room for one, the macro is stopped.
std::optional<TranslationContext> XlPushContext(TranslationContext& ctx, const Nesting& nesting) {
  if (ctx.depth + 1 == kMaxContexts) {
    ctx.Stop(Message::kContextStackOverflow);
    return std::nullopt;
  }
  TranslationContext nested = ctx;
  ++nested.depth;
  nested.cell = {.address = ctx.cell.address};
  if (nesting.own_buffers && !XlPushBuffers(nested)) {
    ctx.Stop(Message::kBufferStackOverflow);
    return std::nullopt;
  }
  return nested;
}

// A subroutine that ends in the middle of a menu command leaves its caller in that command.
void XlReturnContext(MenuState& caller, const MenuState& callee) { caller = callee; }

void TranslateNested(TranslationContext& ctx, std::optional<CellAddress> start,
                     const Nesting& nesting) {
  if (!start || ctx.cell.stopped) return;
  std::optional<TranslationContext> nested = XlPushContext(ctx, nesting);
  if (!nested) return;
  XlTranslateMacroAt(*nested, *start);
  if (nesting.graph_escape && ctx.translation.graph_pending) XlGraphEscape(*nested);
  if (nesting.returns_state) XlReturnContext(ctx, *nested);
}

std::optional<CellAddress> Location(const TranslationContext& ctx, std::string_view arguments,
                                    int number = 1) {
  return XlMacroRangeArgument(arguments, number, ctx.translation.worksheet.names);
}

void Follow(TranslationContext& ctx, std::optional<CellAddress> target, const Nesting& nesting,
            Message if_missing) {
  if (!target) ctx.CellMessage(if_missing);
  TranslateNested(ctx, target, nesting);
}

// The location that is written in the cell which the token names.
std::optional<CellAddress> DispatchTarget(const TranslationContext& ctx, const MacroToken& token) {
  const std::optional<CellAddress> holder = Location(ctx, token.argument);
  const CellNode* cell = holder ? ctx.translation.worksheet.cells.XlFindCell(*holder) : nullptr;
  return cell == nullptr ? std::nullopt : Location(ctx, cell->text);
}

// Translates the macros of a menu's items, from the one numbered `first` from 0 on.
void TranslateMenuItems(TranslationContext& ctx, CellAddress menu, int first,
                        const Nesting& nesting) {
  for (int item = first; item < kMaxMenuItems; ++item) {
    const std::optional<CellAddress> title = Offset(menu, 0, item);
    if (!title || ctx.translation.worksheet.cells.XlFindCell(*title) == nullptr) return;
    TranslateNested(ctx, Offset(*title, kRowsToItemMacro, 0), nesting);
  }
}

// The macro goes on after {MENUCALL} as the first item leaves it.
void FollowMenu(TranslationContext& ctx, const MacroToken& token) {
  const std::optional<CellAddress> menu = Location(ctx, token.argument);
  if (!menu) {
    ctx.CellMessage(Message::kBadMenuLocation);
  } else if (token.Is(KeyCode::kMenuBranch)) {
    TranslateMenuItems(ctx, *menu, 0, kAlternative);
  } else {
    TranslateMenuItems(ctx, *menu, 1, kCalledAlternative);
    TranslateNested(ctx, Offset(*menu, kRowsToItemMacro, 0), kSubroutine);
  }
}

void CallByName(TranslationContext& ctx, const MacroToken& token) {
  std::string_view name = token.text;
  TakeCharacter(name);
  const std::optional<CellAddress> target = Location(ctx, name, kLeadingWord);
  const bool is_pause_or_no_operation = token.text == "{?}" || token.text == "{--}";
  if (target || !is_pause_or_no_operation) {
    Follow(ctx, target, kSubroutine, Message::kBadCallLocation);
  }
}

bool IsAtPrompt(const TranslationContext& ctx) {
  if (ctx.mode == Mode::kReady || ctx.mode == Mode::kLabel || !ctx.menu_key_flag) return false;
  const CommandNode* command = ctx.commands.empty() ? ctx.first_command() : ctx.pending_command();
  return command != nullptr && IsPrompt(command->code) && command->code != ModelCode::kGetName;
}

}  // namespace

bool ChangesFlow(const TranslationContext& ctx, const MacroToken& token) {
  if (token.IsOfClass(TokenClass::kUnknownCmd)) return !IsAtPrompt(ctx);
  return token.Is(KeyCode::kBranch, KeyCode::kDispatch, KeyCode::kFor, KeyCode::kMenuBranch,
                  KeyCode::kMenuCall, KeyCode::kIf, KeyCode::kQuit, KeyCode::kReturn);
}

bool FollowFlow(TranslationContext& ctx, const MacroToken& token) {
  XlProduce(ctx);
  if (token.IsOfClass(TokenClass::kUnknownCmd)) AbandonShortCommand(ctx);
  CopyToken(ctx, token);
  switch (token.code) {
    case KeyCode::kQuit:
    case KeyCode::kReturn:
      return false;
    case KeyCode::kBranch:
      Follow(ctx, Location(ctx, token.argument), kBranch, Message::kBadBranchLocation);
      return false;
    case KeyCode::kDispatch:
      Follow(ctx, DispatchTarget(ctx, token), kBranch, Message::kBadDispatchLocation);
      return false;
    case KeyCode::kFor:
      Follow(ctx, Location(ctx, token.argument, kForSubroutineArgument), kSubroutine,
             Message::kBadForLocation);
      return true;
    case KeyCode::kMenuBranch:
    case KeyCode::kMenuCall:
      FollowMenu(ctx, token);
      return true;
    case KeyCode::kIf:  // A false condition skips to the cell below.
      TranslateNested(ctx, Offset(ctx.cell.address, 1, 0), kAlternative);
      return true;
    default:
      CallByName(ctx, token);
      return true;
  }
}

}  // namespace qx::translator
