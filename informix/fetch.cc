#include "informix/fetch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>

#include "informix/columns.h"
#include "informix/query.h"
#include "informix/types.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "support/numbers/convert_value.h"
#include "support/numbers/date_digits.h"
#include "support/numbers/packed_decimal.h"

namespace qx::informix {
namespace {

constexpr int16_t kNotConverted = COLUMN_BAD_TEXT;  // This driver's status for any type.

constexpr const char* kDatePattern = "yyyymmdd";
constexpr DayNumber kFirstCommonDay = -693593;  // 0001-01-01

// The library's dates count days from an origin of its own, which is read once.
const std::optional<int64_t>& LibraryDateOrigin() {
  static const std::optional<int64_t> origin = []() -> std::optional<int64_t> {
    std::array<char, kDateDigits + 1> text{};
    if (WRFMTDATE(0, kDatePattern, text.data()) != 0) return std::nullopt;
    const Converted<DayNumber> day = NumDigitsToDayNumber({text.data(), kDateDigits});
    return day.ok() ? std::optional<int64_t>(day.value) : std::nullopt;
  }();
  return origin;
}

// Within the years 1 to 9999 a date is its count of days moved to the host's origin, as its
// "yyyymmdd" text would say.
constexpr bool IsCommonDay(int64_t day) { return day >= kFirstCommonDay && day <= kLastDay; }

std::optional<DayNumber> CommonDayOf(int32_t date) {
  const std::optional<int64_t>& origin = LibraryDateOrigin();
  if (!origin || !IsCommonDay(*origin + date)) return std::nullopt;
  return static_cast<DayNumber>(*origin + date);
}

// Makes a value field hold one number and be clear apart from it. The field is written in place:
// a value built aside and copied would be read back wider than it was written, which stalls.
template <auto kMember, typename T>
void StoreAlone(ValueData& value, T number) {
  std::memset(&value, 0, sizeof value);
  value.*kMember = number;
}

// The deliveries that take a fetched value to the descriptor without the whole `Delivery`: numbers
// and dates as they are, characters as text. Each is chosen for the types that the descriptor
// has, and only while it has them.
enum Direct : uint8_t {
  kNotDirect,
  kDirectShort,
  kDirectLong,
  kDirectSingle,
  kDirectDouble,
  kDirectDay,
  kDirectCharacters
};

uint8_t DirectOf(const EsqlColumn& fetched, uint8_t native, uint8_t delivered) {
  const bool is_number = FamilyOf(native) == FAMILY_NUMBER;
  switch (fetched.sqltype) {
    case CSHORTTYPE:
      return is_number && delivered == SHORT_INTEGER ? kDirectShort : kNotDirect;
    case CLONGTYPE:
      return is_number && delivered == LONG_INTEGER ? kDirectLong : kNotDirect;
    case CFLOATTYPE:
      return is_number && delivered == FLOAT ? kDirectSingle : kNotDirect;
    case CDOUBLETYPE:
      return is_number && delivered == DOUBLE ? kDirectDouble : kNotDirect;
    case CDATETYPE:
      return native == BPDATE && delivered == BPDATE && LibraryDateOrigin() ? kDirectDay
                                                                            : kNotDirect;
    case CCHARTYPE:
    case CVCHARTYPE:
      return ValueFamily(native) == FAMILY_TEXT ? kDirectCharacters : kNotDirect;
    default:
      return kNotDirect;
  }
}

// A fetched number that already has the type of the value's member, stored as it is.
template <auto kMember>
int16_t StoreFetched(ValueData& value, const void* data) {
  using Number = std::remove_reference_t<decltype(value.*kMember)>;
  StoreAlone<kMember>(value, *static_cast<const Number*>(data));
  return COLUMN_PRESENT;
}

// The characters up to a NUL, without their trailing blanks: what WLDCHAR would copy, taken
// where the library left them.
[[gnu::always_inline]] inline std::string_view CharactersOf(const EsqlColumn& fetched) {
  const char* characters = static_cast<const char*>(fetched.sqldata);
  const size_t count = fetched.sqllen > 0 ? static_cast<size_t>(fetched.sqllen) : 0;
  return TrimEnd({characters, strnlen(characters, count)});
}

// The column's buffer, locked once for a run of fetches and checked against its handle and size
// at each use.
[[gnu::always_inline]] inline std::span<char> BufferOf(const HostMemory& memory,
                                                       const BufferValue& buffer,
                                                       FetchTargets::Column& target) {
  if (!target.is_taken || target.ref != buffer.ref || target.bytes.size() != buffer.size) {
    target.is_taken = true;
    target.ref = buffer.ref;
    target.bytes = memory.Array<char>(buffer.ref, buffer.size);
  }
  return target.bytes;
}

// A native text converted into the column's buffer. These three are inline, as every text of a
// fetched row comes this way.
[[gnu::always_inline]] inline int16_t DeliverText(const IfxConnection& connection,
                                                  std::string_view native, ColumnDescriptor& column,
                                                  FetchTargets::Column& target) {
  BufferValue& buffer = column.value.buffer;
  const std::span<char> lmbcs = BufferOf(connection.memory, buffer, target);
  return connection.translator.IfxNativeToLmbcs(native, lmbcs, buffer.length) ? COLUMN_PRESENT
                                                                              : kNotConverted;
}

// Takes one fetched value to its descriptor. Each step gives the column's status.
class Delivery {
 public:
  Delivery(const IfxConnection& connection, const EsqlColumn& fetched, ColumnDescriptor& column,
           FetchTargets::Column& target, char* work_area)
      : connection_(connection),
        fetched_(fetched),
        column_(column),
        target_(target),
        work_area_(work_area) {}

  int16_t Run() {
    if (fetched_.sqlind != nullptr && *fetched_.sqlind == ESQL_NULL) return COLUMN_NULL;
    const uint8_t native = column_.native_type;
    switch (fetched_.sqltype) {
      case CSHORTTYPE:
        if (native == BPDATE || native == kDateTimeType)
          BecomeNumber(SHORT_INTEGER, sizeof(int16_t));
        return Number<&ValueData::short_integer>(SHORT_INTEGER, As<int16_t>());
      case CLONGTYPE:
        if (FamilyOf(native) != FAMILY_NUMBER) BecomeNumber(LONG_INTEGER, sizeof(int32_t));
        return Number<&ValueData::long_integer>(LONG_INTEGER, As<int32_t>());
      case CFLOATTYPE:
        return Number<&ValueData::single>(FLOAT, As<float>());
      case CDOUBLETYPE:
        return Number<&ValueData::real>(DOUBLE, As<double>());
      case CDECIMALTYPE:
      case CMONEYTYPE:
        return Decimal();
      case CDATETYPE:
        return Date();
      case SQLDTIME:
        return Time(kDateTimeType, WDTTOASC);
      case SQLINTERVAL:
        return Time(kIntervalType, WINTOASC);
      case CLOCATORTYPE:
        return Located();
      default:
        return Characters();
    }
  }

 private:
  template <typename T>
  const T& As() const {
    return *static_cast<const T*>(fetched_.sqldata);
  }

  static void RequireMatch(bool matches) {
    if (!matches) Fail(RC_BAD_FIELD_TYPE, RC_DATABASE_ERROR);
  }

  // A select item that is a column's number selects that number, whatever the column's type.
  void BecomeNumber(uint8_t type, int16_t width) {
    FreeBuffer(connection_.session.host, column_);
    column_.width = width;
    column_.native_type = type;
    column_.delivered_type = DOUBLE;
  }

  int16_t Convert(uint8_t from, uint8_t to, ValueData value) {
    if (from != to && NumConvertValue(from, to, value) != NumResult::kDone) return kNotConverted;
    column_.value = value;
    return COLUMN_PRESENT;
  }

  template <auto kMember, typename T>
  static ValueData ValueOf(T number) {
    ValueData value;
    StoreAlone<kMember>(value, number);
    return value;
  }

  template <auto kMember, typename T>
  int16_t Store(T number) {
    StoreAlone<kMember>(column_.value, number);
    return COLUMN_PRESENT;
  }

  template <auto kMember, typename T>
  int16_t Number(uint8_t from, T number) {
    RequireMatch(FamilyOf(column_.native_type) == FAMILY_NUMBER);
    if (column_.delivered_type == from) return Store<kMember>(number);
    const ValueData value = ValueOf<kMember>(number);
    switch (column_.delivered_type) {
      case PACKED_DECIMAL:
        return kNotConverted;
      case kSerialType:
        return Convert(from, LONG_INTEGER, value);
      case kMoneyType:
        return Convert(from, DOUBLE, value);
      default:
        return Convert(from, column_.delivered_type, value);
    }
  }

  int16_t Decimal() {
    const auto& decimal = As<EsqlDecimal>();
    if (column_.delivered_type == PACKED_DECIMAL) return Packed(decimal);
    double real = 0;
    return WDECTODBL(&decimal, &real) == 0 ? Number<&ValueData::real>(DOUBLE, real) : kNotConverted;
  }

  int16_t Packed(const EsqlDecimal& decimal) {
    PackedValue& packed = column_.value.packed;
    const std::span<std::byte> block = connection_.memory.Array<std::byte>(packed.ref, packed.size);
    const std::string_view digits(decimal.digits, decimal.length);
    const size_t length = std::min(digits.size() / 2 + 1, block.size() - sizeof(int16_t));
    if (NumTextToBcd(digits, block.subspan(sizeof(int16_t), length)) != NumResult::kDone) {
      return kNotConverted;
    }
    WriteLe<int16_t>(block, 0, decimal.scale);
    packed.length = static_cast<uint16_t>(length);
    return COLUMN_PRESENT;
  }

  int16_t Day(DayNumber day) {
    const auto real = static_cast<double>(day);
    if (column_.delivered_type == BPDATE) return Store<&ValueData::real>(real);
    return Convert(BPDATE, column_.delivered_type, ValueOf<&ValueData::real>(real));
  }

  int16_t Date() {
    RequireMatch(column_.native_type == BPDATE);
    if (const std::optional<DayNumber> day = CommonDayOf(As<int32_t>())) {
      return Day(*day);
    }
    if (WRFMTDATE(As<int32_t>(), kDatePattern, work_area_) != 0)
      Fail(RC_BAD_DATA, RC_DATABASE_ERROR);
    const Converted<DayNumber> day = NumDigitsToDayNumber({work_area_, kDateDigits});
    if (!day.ok()) return kNotConverted;
    return Day(day.value);
  }

  std::span<char> Buffer() const {
    return BufferOf(connection_.memory, column_.value.buffer, target_);
  }

  int16_t Text(std::string_view native) {
    return DeliverText(connection_, native, column_, target_);
  }

  int16_t Characters() {
    RequireMatch(ValueFamily(column_.native_type) == FAMILY_TEXT);
    return Text(CharactersOf(fetched_));
  }

  int16_t Time(uint8_t type, decltype(WDTTOASC)* to_text) {
    RequireMatch(column_.native_type == type);
    return to_text(&As<EsqlTime>(), work_area_) == 0 ? Text(work_area_) : kNotConverted;
  }

  int16_t Located() {
    const bool is_text = column_.native_type == kTextType;
    RequireMatch(is_text || FamilyOf(column_.native_type) == FAMILY_BYTES);
    const auto& locator = As<EsqlLocator>();
    if (locator.status != SQLCODE_OK) Fail(locator.status, RC_DATABASE_ERROR);
    if (locator.indicator == ESQL_NULL) return COLUMN_NULL;
    const std::string_view bytes(locator.buffer, locator.size);
    if (is_text) return Text(bytes);
    const std::span<char> buffer = Buffer();
    column_.value.buffer.length = static_cast<uint16_t>(bytes.copy(buffer.data(), buffer.size()));
    return bytes.size() <= buffer.size() ? COLUMN_PRESENT : COLUMN_BAD_VALUE;
  }

  const IfxConnection& connection_;
  const EsqlColumn& fetched_;
  ColumnDescriptor& column_;
  FetchTargets::Column& target_;
  char* work_area_;
};

// A value that needs more than the deliveries planned for it. Out of line, so that the loop over
// the columns keeps a lean frame.
[[gnu::noinline]] int16_t DeliverConverted(const IfxConnection& connection,
                                           const EsqlColumn& fetched, ColumnDescriptor& column,
                                           FetchTargets::Column& target, char* work_area) {
  return Delivery(connection, fetched, column, target, work_area).Run();
}

// The status of a value that is not null, delivered as planned where it can be, as a date outside
// the years 1 to 9999 cannot.
[[gnu::always_inline]] inline int16_t Deliver(const IfxConnection& connection, Statement& statement,
                                              const EsqlColumn& fetched, ColumnDescriptor& column,
                                              FetchTargets::Column& target) {
  const void* data = fetched.sqldata;
  switch (target.direct) {
    case kDirectShort:
      return StoreFetched<&ValueData::short_integer>(column.value, data);
    case kDirectLong:
      return StoreFetched<&ValueData::long_integer>(column.value, data);
    case kDirectSingle:
      return StoreFetched<&ValueData::single>(column.value, data);
    case kDirectDouble:
      return StoreFetched<&ValueData::real>(column.value, data);
    case kDirectDay: {
      const int64_t day = statement.targets().date_origin + *static_cast<const int32_t*>(data);
      if (IsCommonDay(day)) {
        StoreAlone<&ValueData::real>(column.value, static_cast<double>(day));
        return COLUMN_PRESENT;
      }
      break;
    }
    case kDirectCharacters:
      return DeliverText(connection, CharactersOf(fetched), column, target);
    default:
      break;
  }
  return DeliverConverted(connection, fetched, column, target, statement.work_area());
}

}  // namespace

int16_t IfxFetchRow(IfxConnection& connection, HostRef query, ColumnSet& result) {
  std::optional<Statement>& statement = QueryOf(connection, query).open;
  connection.RequireCurrent();
  if (!statement) Fail(kBadCursorNumber, RC_DATABASE_ERROR);
  if (!statement->Fetch()) Fail(RC_END_OF_DATA);

  const std::span<const EsqlColumn> fetched = statement->columns();
  FetchTargets& targets = statement->targets();
  if (targets.layout != IfxColumnLayout() || targets.descriptors != result.descriptors ||
      targets.count != result.count) {
    targets.descriptor_array =
        connection.memory.Array<ColumnDescriptor>(result.descriptors, result.count);
    std::ranges::fill(targets.columns, FetchTargets::Column{});
    targets.layout = IfxColumnLayout();
    targets.descriptors = result.descriptors;
    targets.count = result.count;
  }
  // The columns that the statement has are filled before a missing one fails.
  const std::span<ColumnDescriptor> columns = targets.descriptor_array;
  const size_t filled = std::min(columns.size(), fetched.size());
  FetchTargets::Column* const planned = targets.columns.data();
  for (size_t i = 0; i < filled; ++i) {
    const EsqlColumn& value = fetched[i];
    ColumnDescriptor& column = columns[i];
    FetchTargets::Column& target = planned[i];
    if (target.native_type != column.native_type ||
        target.delivered_type != column.delivered_type) {
      target.native_type = column.native_type;
      target.delivered_type = column.delivered_type;
      target.direct = DirectOf(value, column.native_type, column.delivered_type);
      if (target.direct == kDirectDay) targets.date_origin = *LibraryDateOrigin();
    }
    const bool is_null = value.sqlind != nullptr && *value.sqlind == ESQL_NULL;
    column.status = is_null ? COLUMN_NULL : Deliver(connection, *statement, value, column, target);
  }
  if (filled < columns.size()) Fail(kNoSuchResultColumn, RC_DATABASE_ERROR);
  return RC_OK;
}

}  // namespace qx::informix
