/*
 * Translates columns between the NAME:TYPE[:WIDTH][:key] text of the command line and the type
 * codes of the catalog. ParseColumn needs no session, so a definition can be checked before a
 * driver is opened. A Schema reads a table's columns once, when it is made, and from then on finds
 * them by name and parses values by their types.
 */
#include "standins/host/qxhost/schema.h"

#include <algorithm>
#include <optional>

#include "platform/ascii.h"

namespace qx::qxhost {
namespace {

// PDXDRV marks the type of a key column with this bit. Its other codes with the bit are those of
// money and memo columns.
constexpr uint8_t kKeyBit = 0x80;
constexpr uint8_t kParadoxMoney = 0xFC;
constexpr uint8_t kParadoxMemoTypes[] = {0xEB, 0xEC};

struct TypeName {
  std::string_view name;
  uint8_t type;
};

// ParseColumn searches this by name, after lowering the text, so the names must be in lower case
// and differ from each other.
constexpr TypeName kCreatableTypes[] = {
    {"text", VARYING_LMBCS}, {"double", DOUBLE}, {"short", SHORT_INTEGER},
    {"long", LONG_INTEGER},  {"date", BPDATE},   {"datetime", BPDATETIME},
};

// Searched by code only, so a name may appear twice here or repeat one from above.
constexpr TypeName kOtherTypes[] = {
    {"text", FIXED_LMBCS},       {"boolean", BOOLEAN}, {"float", FLOAT}, {"ushort", USHORT_INTEGER},
    {"decimal", PACKED_DECIMAL}, {"date", BPDAYS},     {"time", BPTIME}, {"time", BPSECONDS},
};

std::string_view NameOfType(uint8_t type) {
  for (const auto names : {std::span<const TypeName>(kCreatableTypes), {kOtherTypes}}) {
    const auto found = std::ranges::find(names, type, &TypeName::type);
    if (found != names.end()) return found->name;
  }
  return "bytes";
}

// Takes the driver's own type code. The bit alone is not enough: 0xFC has it too, but means money.
bool IsParadoxKey(uint8_t type) {
  return (type & kKeyBit) != 0 && type != kParadoxMoney &&
         std::ranges::count(kParadoxMemoTypes, type) == 0;
}

// Removes the text up to the next colon, and that colon.
std::string_view TakeField(std::string_view& text) {
  // Without a colon the field is all that is left, and the min keeps the removal within the text.
  // From "long:key" it gives "long" and leaves "key"; from "key" it leaves nothing.
  const std::string_view field = text.substr(0, text.find(':'));
  text.remove_prefix(std::min(field.size() + 1, text.size()));
  return field;
}

std::optional<int16_t> ParseWidth(std::string_view text) {
  const std::optional<int16_t> width = TextToNumber<int16_t>(text);
  return width && *width >= 1 ? width : std::nullopt;
}

}  // namespace

// "Name:TEXT:40:key" gives the name Name, a VARYING_LMBCS type with the key bit, and the width 40.
// Each refusal begins with the whole definition, so the user can tell which of several is meant.
host::NewColumn ParseColumn(std::string_view definition, bool keys_allowed) {
  const auto refusal = [definition](std::string_view why) {
    return UsageError(std::string(definition) + ": " + std::string(why));
  };
  std::string_view rest = definition;
  host::NewColumn column = {.name = std::string(TakeField(rest))};
  // Lowered only after the name is taken, so the name keeps its case. `rest` points into `words`
  // from here on, so `words` must live as long.
  const std::string words = AsciiLower(rest);
  rest = words;
  const auto* type = std::ranges::find(kCreatableTypes, TakeField(rest), &TypeName::name);
  if (column.name.empty() || type == std::end(kCreatableTypes)) {
    throw refusal("expected NAME:TYPE with the type text, double, short, long, date or datetime");
  }
  column.type = type->type;

  // "key" may follow the type directly, as in ID:long:key; anything else here must be a width.
  if (!rest.empty() && rest != "key") {
    const std::optional<int16_t> width = ParseWidth(TakeField(rest));
    if (!width) throw refusal("the width must be a number from 1 to 32767");
    column.width = *width;
  }
  // ParseWidth never gives 0, so 0 means that no width was given.
  if (column.type == VARYING_LMBCS && column.width == 0) throw refusal("a text needs a width");
  if (rest.empty()) return column;

  if (rest != "key") throw refusal("only \"key\" may follow the width");
  if (!keys_allowed) throw refusal("only PDXDRV has key columns");
  // Set last, because the test for a text above compares the type without the bit.
  column.type |= kKeyBit;
  return column;
}

std::string FormatColumn(const Column& column) {
  std::string text = FormatText(column.name) + ':' + std::string(NameOfType(column.type));
  if (ValueFamily(column.type) == FAMILY_TEXT) text += ':' + std::to_string(column.width);
  return column.is_key ? text + ":key" : text;
}

// An unknown table shows itself only as an empty list of columns, which is turned into an error
// here.
Schema::Schema(Session& session, std::string_view table)
    : session_(session), table_(session.ToLmbcs(table)) {
  std::vector<host::ColumnInfo> found;
  session.Check(host::EndIsOk(host::ListColumns(session.db(), table_, found)));
  if (found.empty()) {
    throw std::runtime_error(
        WithReturnCode("there is no table " + std::string(table), RC_TABLE_NOT_FOUND));
  }
  for (const host::ColumnInfo& column : found) {
    // IsParadoxKey must see the code from the catalog and not the result of StandardType. For
    // other drivers the bit is not looked at.
    columns_.push_back({column.name, session.StandardType(column.type), column.width,
                        session.settings().IsParadox() && IsParadoxKey(column.type)});
  }
}

// The exact name goes first, so columns Id and ID can both be reached; id then finds whichever the
// catalog lists first. The reference is valid as long as the Schema.
const Column& Schema::Find(std::string_view name) const {
  const std::string wanted = session_.ToLmbcs(name);
  auto found = std::ranges::find(columns_, wanted, &Column::name);
  if (found == columns_.end()) {
    found = std::ranges::find_if(
        columns_, [&](const Column& column) { return EqualsIgnoringCase(column.name, wanted); });
  }
  if (found != columns_.end()) return *found;
  throw std::runtime_error(WithReturnCode(
      FormatMessage(table_.name) + " has no column \"" + std::string(name) + '"', RC_COLUMN_ERROR));
}

host::Value Schema::Parse(const Column& column, std::string_view text) const {
  try {
    return ParseValue(text, column.type, session_.fidelity());
  } catch (const std::runtime_error& refusal) {
    throw std::runtime_error(FormatMessage(column.name) + ": " + refusal.what());
  }
}

}  // namespace qx::qxhost
