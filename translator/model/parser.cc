/*
 * Parses a text model by recursive descent. ParseFile takes one token at a time and hands each
 * statement's keyword to XlParseStatement, whose Parse functions draw the rest of the statement
 * from the shared lexer and append a finished node to the model. A failure travels up as false and
 * ends the parse, with the nodes added so far left in place. The two public functions differ only
 * in their last step, which needs the whole text parsed: one adjusts the main menu, the other sets
 * the control sequences.
 */
#include "translator/model/parser.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "translator/base/text.h"
#include "translator/model/lexer.h"

namespace qx::translator {
namespace {

// A longer hot key text is cut to this length, not refused.
constexpr size_t kMaxHotKeyLength = 31;

// The low 16 bits of a number token's value.
int16_t NumberValue(std::string_view text) {
  // Expects digits after an optional minus. Larger values wrap: "70000" becomes 70000 - 65536 =
  // 4464, and "40000" becomes -25536 in the signed result.
  const bool negative = text.starts_with('-');
  uint16_t value = 0;
  for (const char digit : text.substr(negative ? 1 : 0)) {
    value = static_cast<uint16_t>(value * 10 + (digit - '0'));
  }
  return static_cast<int16_t>(negative ? -value : value);
}

// A number becomes its decimal digits here, so 12 gives "12", where TextOrMessage would give
// message 12.
std::string PlainText(const ArgumentNode& argument) {
  return argument.text.value_or(std::to_string(argument.number));
}

// Where a number stands for the message of that number.
std::string TextOrMessage(const ArgumentNode& argument) {
  return argument.text ? *argument.text : XlMessageText(static_cast<Message>(argument.number));
}

void Append(ModelText& text, std::string_view more) {
  // Even an empty piece makes the text present, which keeps it apart from one that was never
  // given.
  if (!text) text.emplace();
  text->append(more);
}

std::string WithMenuKey(std::string path) {
  // Only a leading slash is the menu key here; "/a/b" keeps its second slash. ReadXlate, in
  // contrast, replaces each slash of a pattern.
  if (path.starts_with('/')) path.front() = kMenuKeyByte;
  return path;
}

// SetKeys and Fallback are written as commands, but describe the element.
MenuElement MakeElement(std::string_view hot_key_text, std::vector<CommandNode> commands) {
  MenuElement element{.hot_key_text = std::string(hot_key_text)};
  for (CommandNode& command : commands) {
    if (command.code == ModelCode::kSetKeys) {
      // A later SetKeys replaces an earlier one, while Fallback texts are joined in order. A
      // number argument has no text, so SetKeys(5) leaves set_keys absent.
      element.set_keys = command.Text(0);
    } else if (command.code != ModelCode::kFallback) {
      element.commands.push_back(std::move(command));
    } else if (!command.arguments.empty()) {
      Append(element.fallback, TextOrMessage(command.arguments.front()));
    }
  }
  return element;
}

// An exit item in the top menu is not among those that the direction keys go round.
void DiscountExitItem(Model& model) {
  const auto main = std::ranges::find_if(
      model.menus, [](const MenuNode& menu) { return EqualsIgnoringCase(menu.name, kMainMenu); });
  if (main == model.menus.end() || main->elements.empty()) return;
  const auto is_exit = [](const MenuElement& item) { return AsciiLower(item.hot_key()) == 'x'; };
  // The search starts at the second element, which is why the list must not be empty. One is taken
  // off however many items match: nine elements with an exit item among the last eight give a
  // count of 8. The element itself stays in the list.
  if (std::any_of(main->elements.begin() + 1, main->elements.end(), is_exit)) --main->element_count;
}

// Each Parse function starts after its statement's keyword, and gives false once it has reported.
class Parser {
 public:
  Parser(std::string_view text, Model& model, Reporter& reporter)
      : lexer_(text, reporter), model_(model) {}

  bool ParseFile() {
    while (!lexer_.failed()) {
      const ModelToken token = lexer_.XlNextModelToken();
      if (token.code == ModelCode::kEndOfFile) break;
      if (!IsLineBreak(token.code) && !XlParseStatement(token)) return false;
    }
    // The loop also stops when the lexer has failed, so reaching this point does not by itself
    // mean success.
    return !lexer_.failed();
  }

 private:
  bool XlParseStatement(const ModelToken& keyword) {
    switch (keyword.code) {
      case ModelCode::kDefine:
        return ParseDefine();
      case ModelCode::kKey:
        return ParseKey();
      case ModelCode::kProc:
        return ParseProc();
      case ModelCode::kMenu:
      case ModelCode::kDialog:
      case ModelCode::kListBox:
      case ModelCode::kGroupBox:
      case ModelCode::kComboBox:
        // The cast relies on MenuKind having the same numbers as ModelCode: 16 for a menu and 22
        // to 25 for the other four. Change both enums together.
        return ParseMenu(static_cast<MenuKind>(keyword.code));
      case ModelCode::kAlias:
        return ParseAlias();
      case ModelCode::kXlate:
        // ReadXlate reports nothing itself, so whatever goes wrong in a rule gets this one
        // message.
        return ReadXlate() || lexer_.Fail(Message::kSyntaxError, {keyword.text});
      default:
        // A word that is no statement gets a different message from a statement that cannot start
        // here, such as endmenu or endproc with no open block.
        if (!IsStatement(keyword.code)) return lexer_.Fail(Message::kStatementExpected);
        return lexer_.Fail(Message::kSyntaxError, {keyword.text});
    }
  }

  bool ParseDefine() {
    const auto name = lexer_.XlExpectCode(ModelCode::kWord);
    if (!name) return lexer_.Fail(Message::kInvalidDefineName);
    const auto value = lexer_.XlExpectCode(ModelCode::kString);
    if (!value) return lexer_.Fail(Message::kInvalidDefineValue);
    // Duplicates are all kept. DefineValue takes the first, so a later define of the same name has
    // no effect on lookups.
    model_.defines.push_back({name->text, value->text});
    return XlEndStatementLine();
  }

  bool ParseKey() {
    // Takes a token of whatever kind, so a key may share its name with a word of the language.
    // RowNamed decides whether it is valid.
    const ModelToken name = lexer_.XlNextModelToken();
    const std::optional<size_t> row = KeywordTable::RowNamed(name.text);
    if (!row) return lexer_.Fail(Message::kInvalidKeyName, {name.text});
    const auto value = lexer_.XlExpectCode(ModelCode::kString);
    if (!value) return lexer_.Fail(Message::kNoKeyValue);
    // Each key has one row, so the last statement for a key wins, unlike a define.
    model_.keywords.texts[*row] = XlFoldString(value->text);
    return XlEndStatementLine();
  }

  bool ParseAlias() {
    const auto pattern = lexer_.XlExpectCode(ModelCode::kString);
    if (!pattern) return lexer_.Fail(Message::kInvalidAliasPattern);
    const auto replacement = lexer_.XlExpectCode(ModelCode::kString);
    if (!replacement) return lexer_.Fail(Message::kInvalidAliasReplacement);
    model_.aliases.push_back({WithMenuKey(pattern->text), WithMenuKey(replacement->text)});
    return XlEndStatementLine();
  }

  bool ParseProc() {
    const auto name = lexer_.XlExpectCode(ModelCode::kWord);
    if (!name) return lexer_.Fail(Message::kInvalidProcName);
    if (!XlEndStatementLine()) return false;
    ProcNode proc{.name = name->text};
    // The body ends at the first token that is not an action. That token must be endproc, and only
    // then does the proc enter the model.
    while (IsAction(lexer_.PeekCode())) {
      // A line that goes on after its commands ends the load without a message of its own.
      if (!ParseCommands(proc.commands) || !lexer_.XlSkipToLineEnd()) return false;
    }
    if (!Takes(ModelCode::kEndProc)) return lexer_.Fail(Message::kProcNotClosed);
    model_.procs.push_back(std::move(proc));
    return XlEndStatementLine();
  }

  bool ParseMenu(MenuKind kind) {
    const auto name = lexer_.XlExpectCode(ModelCode::kWord);
    if (!name) return lexer_.Fail(Message::kInvalidMenuName);
    if (!XlEndStatementLine()) return false;
    MenuNode menu{.name = name->text, .kind = kind};
    // The end is tested before an element is read, so an element cannot have "endmenu" as its hot
    // key text.
    while (!Takes(ModelCode::kEndMenu)) {
      const ModelToken first = lexer_.XlNextModelToken();
      if (first.code == ModelCode::kEndOfFile) return lexer_.Fail(Message::kMenuNotClosed);
      if (!IsLineBreak(first.code) && !ParseElement(first, menu)) return false;
    }
    // Starts as the full number of elements; DiscountExitItem may lower it once the whole file is
    // parsed.
    menu.element_count = static_cast<int16_t>(menu.elements.size());
    model_.menus.push_back(std::move(menu));
    return XlEndStatementLine();
  }

  bool ParseElement(const ModelToken& first, MenuNode& menu) {
    const std::string_view hot_key_text = FirstCharacters(first.text, kMaxHotKeyLength);
    std::vector<CommandNode> commands;
    if (!ParseCommands(commands) || !lexer_.XlSkipToLineEnd()) {
      return lexer_.Fail(Message::kInvalidMenuElement, {hot_key_text});
    }
    menu.elements.push_back(MakeElement(hot_key_text, std::move(commands)));
    return true;
  }

  // Appends a list, which may be empty.
  bool ParseCommands(std::vector<CommandNode>& commands) {
    // No action means an empty list, which is how an element without commands gets through. After
    // a comma an action is required, so a trailing comma fails as an invalid command.
    if (!IsAction(lexer_.PeekCode())) return true;
    do {
      const std::optional<ModelCode> action = ReadActionHead();
      if (!action) return lexer_.Fail(Message::kInvalidCommand);
      CommandNode command{.code = *action};
      if (!ParseArguments(command.arguments)) return false;
      commands.push_back(std::move(command));
    } while (Takes(ModelCode::kComma));
    return true;
  }

  // Reads as far as the closing parenthesis.
  bool ParseArguments(std::vector<ArgumentNode>& arguments) {
    // Empty parentheses are valid, but a comma must be followed by another argument.
    if (Takes(ModelCode::kCloseParenthesis)) return true;
    do {
      std::optional<ArgumentNode> argument = ReadArgument();
      if (!argument) return lexer_.Fail(Message::kInvalidArgument);
      arguments.push_back(*std::move(argument));
    } while (Takes(ModelCode::kComma));
    return Takes(ModelCode::kCloseParenthesis) || lexer_.Fail(Message::kInvalidCommand);
  }

  // The Read functions leave the report to their callers.

  bool ReadXlate() {
    auto pattern = lexer_.XlExpectCode(ModelCode::kString);
    if (!pattern) pattern = lexer_.XlExpectCode(ModelCode::kWord);
    if (!pattern) return false;
    XlateNode rule{.pattern = XlAnsiToLmbcs(pattern->text),
                   .pattern_length = static_cast<int16_t>(pattern->text.size())};
    std::ranges::replace(rule.pattern, '/', kMenuKeyByte);
    // A rule needs at least one action, and each takes exactly one argument, unlike the argument
    // list of a command. The rule is stored only after its last action has been read.
    do {
      const std::optional<ModelCode> action = ReadActionHead();
      const std::optional<ArgumentNode> argument = action ? ReadArgument() : std::nullopt;
      if (!argument || !Takes(ModelCode::kCloseParenthesis)) return false;
      AddAction(rule, *action, *argument);
    } while (Takes(ModelCode::kComma));
    model_.xlates.push_back(std::move(rule));
    return lexer_.XlSkipToLineEnd();
  }

  // An action's keyword and the opening parenthesis.
  std::optional<ModelCode> ReadActionHead() {
    const ModelCode action = lexer_.PeekCode();
    // The keyword is already consumed when the parenthesis turns out to be absent, so a caller
    // cannot try something else after an empty result and has to fail.
    if (IsAction(action) && Takes(action) && Takes(ModelCode::kOpenParenthesis)) return action;
    return std::nullopt;
  }

  std::optional<ArgumentNode> ReadArgument() {
    // Trying one kind after another works only because XlExpectCode leaves a token that does not
    // match for the next attempt.
    if (const auto number = lexer_.XlExpectCode(ModelCode::kNumber)) {
      return ArgumentNode{.kind = ArgumentKind::kNumber, .number = NumberValue(number->text)};
    }
    if (const auto string = lexer_.XlExpectCode(ModelCode::kString)) {
      return ArgumentNode{.kind = ArgumentKind::kString, .text = string->text};
    }
    if (const auto word = lexer_.XlExpectCode(ModelCode::kWord)) {
      return ArgumentNode{.kind = ArgumentKind::kWord, .text = word->text};
    }
    return std::nullopt;
  }

  void AddAction(XlateNode& rule, ModelCode action, const ArgumentNode& argument) const {
    switch (action) {
      case ModelCode::kErr:
        rule.err = TextOrMessage(argument);
        if (argument.kind == ArgumentKind::kWord) {
          // A bare word names a define, looked up now, so the define must come before the rule. If
          // there is none, the word itself becomes the error text.
          rule.err = model_.DefineValue(*rule.err).value_or(*rule.err);
        }
        break;
      case ModelCode::kMapTo:
        rule.map_to = WithMenuKey(PlainText(argument));
        break;
      case ModelCode::kEmit:
        // Repeated Emit actions add up, whereas for the other actions handled here the last one
        // wins.
        Append(rule.emit, TextOrMessage(argument));
        break;
      case ModelCode::kTerm:
        rule.term = static_cast<int16_t>(argument.number);
        break;
      case ModelCode::kReplace:
        rule.replace = XlAnsiToLmbcs(PlainText(argument));
        break;
      case ModelCode::kWhen:
        rule.when = PlainText(argument);
        break;
      // Other actions are accepted but leave nothing in the rule, so Mort(1) keeps mort at 0.
      default:
        break;
    }
  }

  // Consumes the token if it has this code; this is what moves the parser past commas, parentheses
  // and end keywords.
  bool Takes(ModelCode code) { return lexer_.XlExpectCode(code).has_value(); }

  bool XlEndStatementLine() {
    return lexer_.XlSkipToLineEnd() || lexer_.Fail(Message::kLineEndExpected);
  }

  ModelLexer lexer_;
  Model& model_;
};

}  // namespace

bool XlParseProductModel(std::string_view text, Model& model, Reporter& reporter) {
  if (!Parser(text, model, reporter).ParseFile()) return false;
  DiscountExitItem(model);
  return true;
}

bool XlParseTranslateModel(std::string_view text, Model& model, Reporter& reporter) {
  if (!Parser(text, model, reporter).ParseFile()) return false;
  // Waits for the end of the text because the defines may stand anywhere in it. Defines that an
  // earlier parse put in the same model count too, and win over later ones of the same name.
  model.XlSetControlSequences();
  return true;
}

}  // namespace qx::translator
