/*
 * Describes each result column, chooses the type in which the host gets it, and binds a buffer for
 * it. `ResultColumns::Bind` does this column by column and fills the select items alongside; after
 * a fetch, `Deliver` converts the bound values into the descriptors. The descriptors, bindings and
 * items share one order, so position alone ties them together. `OdbSetColumnTypes` may later
 * change a descriptor's type, which alters the conversion but not the buffer.
 */
#include "odbc/result_columns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "odbc/failure.h"
#include "odbc/memory.h"
#include "odbc/type_maps.h"

namespace qx::odbc {
namespace {

// The digits and the sign of a 64-bit integer.
constexpr size_t kBigIntegerWidth = 20;

struct Description {
  std::array<char, kNameSize> name = {};
  SQLSMALLINT sql_type = 0;
  SQLULEN precision = 0;
};

// `column` counts from 1, as ODBC does. The manager also reports scale and nullability, which are
// not used.
Description Describe(Statement& statement, SQLUSMALLINT column) {
  Description found;
  SQLSMALLINT name_length = 0;
  SQLSMALLINT scale = 0;
  SQLSMALLINT nullable = 0;
  Check(statement.Map(SQLDescribeCol(statement.handle(), column, SqlText(found.name.data()),
                                     found.name.size(), &name_length, &found.sql_type,
                                     &found.precision, &scale, &nullable)));
  found.sql_type = static_cast<SQLSMALLINT>(NarrowSqlType(found.sql_type));
  return found;
}

// What a source says of the size of a long value cannot be relied on.
size_t PrecisionOf(const Description& column, size_t limit) {
  // With a limit of 1000, a VARCHAR of 4000 gets 1000 and one of 30 gets 30, while a long value
  // gets 1000 whatever the source reports. A precision of 0 stays 0 and is refused in `Bind`.
  if (column.sql_type == SQL_LONGVARCHAR || column.sql_type == SQL_LONGVARBINARY) return limit;
  if (column.sql_type == SQL_BIGINT) return kBigIntegerWidth;
  return std::min<size_t>(column.precision, limit);
}

// The types that may stand in for `type`, the best first.
std::span<const uint8_t> AlternativesOf(uint8_t type) {
  // The arrays are static, so the spans returned stay valid. Types that match none of the tests
  // below are treated as numbers.
  static constexpr uint8_t kNumbers[] = {DOUBLE,        FLOAT,          LONG_INTEGER,
                                         SHORT_INTEGER, USHORT_INTEGER, BOOLEAN};
  static constexpr uint8_t kTexts[] = {VARYING_LMBCS, FIXED_LMBCS};
  static constexpr uint8_t kBytes[] = {VARYING_BYTES, FIXED_BYTES};
  static constexpr uint8_t kDates[] = {BPDATETIME, BPDATE, BPDAYS};
  static constexpr uint8_t kTimes[] = {BPDATETIME, BPTIME, BPSECONDS};
  // Tested by type and ahead of the families, so that times get their own list.
  if (type == BPTIME || type == BPSECONDS) return kTimes;
  if (ValueFamily(type) == FAMILY_DATE) return kDates;
  if (ValueFamily(type) == FAMILY_BYTES) return kBytes;
  if (ValueFamily(type) == FAMILY_TEXT) return kTexts;
  return kNumbers;
}

// `preferred_types` is a string with one type in each byte, ended by a NUL. The order of
// `AlternativesOf` decides, not that of the string: for a native LONG_INTEGER and a string of
// SHORT_INTEGER and FLOAT, the result is FLOAT. If nothing matches, the native type stays.
uint8_t DeliveredTypeOf(uint8_t native, const char* preferred_types) {
  if (preferred_types == nullptr || native == kNoType) return native;
  const auto is_preferred = [types = std::string_view(preferred_types)](uint8_t type) {
    return types.find(static_cast<char>(type)) != std::string_view::npos;
  };
  if (is_preferred(native)) return native;
  // Extended types have one fixed substitute, which is used even if the host did not list it.
  if (native >= FAMILY_EXTENDED) return SubstituteOf(native);
  const std::span<const uint8_t> alternatives = AlternativesOf(native);
  const auto found = std::ranges::find_if(alternatives, is_preferred);
  return found != alternatives.end() ? *found : native;
}

std::optional<SQLSMALLINT> CTypeOf(const ColumnDescriptor& column, SQLSMALLINT sql_type) {
  // Not every source can give its 64-bit integers as bytes, so the host gets their digits.
  if (sql_type == SQL_BIGINT) return SQL_C_CHAR;
  // Days and seconds are counts that the driver works out itself. The source is asked for the
  // native type instead: a BPDATE delivered as BPDAYS is fetched as a date.
  const bool is_count = column.delivered_type == BPDAYS || column.delivered_type == BPSECONDS;
  return FetchTypeOf(StandardFormOf(is_count ? column.native_type : column.delivered_type),
                     sql_type);
}

}  // namespace

ColumnItems::ColumnItems(OdbConnection& connection, size_t count)
    : host_(connection.host), items_(host_, count, {}, kBlockKind), names_(&connection.resource) {
  names_.reserve(count);
}

// Call it at most `count` times, in column order. The item only refers to the name's block, which
// `names_` keeps alive.
void ColumnItems::Add(std::string_view name) {
  names_.push_back(OdbHostCopy(host_, name));
  SelectItem& item = items_[names_.size() - 1];
  item.kind = ITEM_COLUMN_NAME;
  item.ref = names_.back().ref();
}

ResultColumns::ResultColumns(OdbConnection& connection, HostRef statement, size_t count)
    : connection_(connection),
      statement_(statement),
      descriptors_(connection.host, count, {}, kBlockKind),
      bindings_(&connection.resource) {
  // The manager keeps their addresses.
  bindings_.reserve(count);
}

ResultColumns::~ResultColumns() {
  // `Find` is used because `OdbCloseCursor` may have removed the statement already. The body runs
  // before the members are destroyed, so the manager lets go of the buffers while they still
  // exist.
  if (Statement* statement = connection_.statements.Find(statement_)) statement->Unbind();
}

// If a column is refused, those before it are already bound; `BindColumns` then destroys the
// object, which unbinds them.
void ResultColumns::Bind(const char* preferred_types, ColumnItems& items) {
  Statement& statement = connection_.StatementAt(statement_);
  const size_t limit = connection_.link.instance().width_limit();
  for (ColumnDescriptor& column : descriptors_) {
    // The number of bindings made so far is the index: the first column has index 0 and ODBC
    // number 1.
    column.index = static_cast<int16_t>(bindings_.size());
    const auto number = static_cast<SQLUSMALLINT>(column.index + 1);
    const Description found = Describe(statement, number);
    const size_t precision = PrecisionOf(found, limit);
    if (precision == 0) connection_.Refuse(RC_DATABASE_ERROR, "A result column has no width.");
    items.Add(found.name.data());

    column.native_type = HostTypeOf(found.sql_type);
    column.delivered_type = DeliveredTypeOf(column.native_type, preferred_types);
    const std::optional<SQLSMALLINT> c_type = CTypeOf(column, found.sql_type);
    if (!c_type) {
      connection_.Refuse(RC_BAD_FIELD_TYPE,
                         "A result column has a type that no value type stands for.");
    }

    const OdbColumnBinding::Shape shape = {found.sql_type, *c_type,
                                           StandardFormOf(column.delivered_type), precision};
    // The binding is placed in the vector first and bound there, so the address the manager gets
    // is the lasting one.
    OdbColumnBinding& binding = bindings_.emplace_back(connection_.host, shape);
    binding.Bind(statement, number);
    column.width = static_cast<int16_t>(binding.width());
    // Gives the descriptor a value before any row has been delivered.
    column.value = binding.EmptyValue();
  }
}

void ResultColumns::ExpectRow() {
  for (OdbColumnBinding& binding : bindings_) binding.ExpectValue();
}

// Each descriptor is passed along with its binding, so a type changed since `Bind` takes effect
// with the next row.
void ResultColumns::Deliver() const {
  ColumnDescriptor* column = descriptors_.begin();
  for (const OdbColumnBinding& binding : bindings_) binding.Deliver(*column++);
}

size_t ResultColumns::total_width() const {
  size_t total = 0;
  for (const OdbColumnBinding& binding : bindings_) total += binding.width();
  return total;
}

int16_t OdbSetColumnTypes(OdbConnection& connection, HostRef /*query*/, ColumnSet& result,
                          HostRef types) {
  const auto* wanted = connection.memory().Lock<const uint8_t>(types);
  if (wanted == nullptr) connection.Refuse(RC_BAD_ARGUMENT, "No column types were given.");
  // `types` must hold one byte for each column in the set, since the loop reads them in step.
  for (ColumnDescriptor& column :
       connection.memory().Array<ColumnDescriptor>(result.descriptors, result.count)) {
    const uint8_t type = *wanted++;
    // An unchanged type is accepted before the test below, so a column already delivered as
    // PACKED_DECIMAL may stay so.
    if (type == column.delivered_type) continue;
    // The buffer keeps the form that `Bind` chose, so only a type of the same family can still be
    // made from it.
    if (ValueFamily(type) != ValueFamily(column.delivered_type) || type == PACKED_DECIMAL) {
      connection.Refuse(RC_BAD_VALUE,
                        "A column cannot be given a type of another family, or PACKED_DECIMAL.");
    }
    column.delivered_type = type;
  }
  return RC_OK;
}

}  // namespace qx::odbc
