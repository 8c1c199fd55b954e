// ECHODRV: the least driver that the kit and the host library can be tried on. Its database "SKY"
// has one table of fixed rows. It changes nothing, but keeps each request as its command text.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/kit/host_memory.h"
#include "support/kit/slots.h"
#include "tests/standins/host/echo_text.h"

namespace qx::echo {
namespace {

// A planet without `moons` is a row with a null in that column.
struct Planet {
  std::string_view name;
  std::optional<int16_t> moons;
};

constexpr std::string_view kDatabase = "SKY";
constexpr std::string_view kTable = "PLANETS";
// One row has a number of moons and the other a null, so that a full fetch passes through both
// column states.
constexpr std::array<Planet, 2> kPlanets = {{{"Mars", 2}, {"Vulcan", std::nullopt}}};
// Runs parallel to kColumnTypes: one index serves both in the catalog, and FetchRow fills the
// columns in this same order.
constexpr std::array<std::string_view, 2> kColumnNames = {"NAME", "MOONS"};
constexpr std::array<uint8_t, 2> kColumnTypes = {VARYING_LMBCS, SHORT_INTEGER};
constexpr uint16_t kNameSize = 16;

// The state of an open driver, kept in the host's memory under driver.block from OpenDriver to
// CloseDriver.
struct Instance {
  explicit Instance(const HostServices& host) : message(host) {}

  // Raised by OpenDatabase and lowered by CloseDatabase; CloseDriver refuses while it is above 0.
  int open_databases = 0;
  HostBlock message;  // Of the last failure.
};

// Keeps the message for GetLastError and hands the code back, so that a caller can fail in one
// return. It needs the Instance, so it can't be used before OpenDriver has made one.
int16_t Complain(DriverObject& driver, int16_t code, std::string_view message) {
  HostMemory(*driver.host).Lock<Instance>(driver.block)->message =
      HostBlock::TryCopyText(*driver.host, message);
  return code;
}

// Both positions start before the first entry, as the Next calls step forward before they look.
struct Scan {
  int table = -1;
  int column = -1;
};

// The name buffer belongs to the cursor and is used again for each row, so a fetched name lasts
// only until the next fetch.
struct Cursor {
  explicit Cursor(const HostServices& host) : name(HostBlock::Allocate(host, kNameSize)) {}

  size_t next_row = 0;
  HostBlock name;
};

// The state of one open database. `command_` holds the text of the latest query, update or insert
// until the next replaces it, and `answer_` the last text given to the host.
class Connection {
 public:
  explicit Connection(DriverObject& driver)
      : driver_(driver), host_(*driver.host), memory_(host_), resource_(host_), answer_(host_) {}

  int16_t OpenCatalog(HostRef& scan) {
    // Release leaves the scan to the host's handle; CloseCatalog takes it back and frees it.
    scan = HostBox<Scan>::Make(host_).Release();
    return RC_OK;
  }

  // A null `table` asks for all tables. The first call moves the position from -1 to 0 and finds
  // the one table; the next moves it to 1 and ends.
  int16_t NextTable(HostRef scan, const TableRef* table) {
    if (table != nullptr && memory_.Text(table->name) != kTable) return NoSuchTable(*table);
    return ++memory_.Lock<Scan>(scan)->table == 0 ? RC_OK : RC_END_OF_DATA;
  }

  int16_t NextColumn(HostRef scan) {
    return ++memory_.Lock<Scan>(scan)->column < std::ssize(kColumnNames) ? RC_OK : RC_END_OF_DATA;
  }

  int16_t GetAttribute(HostRef scan, int16_t attribute, ValueRecord& value) {
    // Still -1 until NextColumn has succeeded, so the name and type of a column may be asked only
    // after that.
    const int column = memory_.Lock<Scan>(scan)->column;
    // An attribute that none of the tests below knows stays null, and the call still succeeds.
    value = {.is_null = 1};
    if (attribute == ATTRIBUTE_TABLE_NAME) value = TextAttribute(Answer(kTable));
    if (attribute == ATTRIBUTE_TABLE_OWNER) value = TextAttribute({.ref = memory_.null()});
    if (attribute == ATTRIBUTE_COLUMN_NAME) value = TextAttribute(Answer(kColumnNames[column]));
    if (attribute == ATTRIBUTE_COLUMN_TYPE) value = UShortAttribute(kColumnTypes[column]);
    return RC_OK;
  }

  int16_t CloseCatalog(HostRef scan) { return Free<Scan>(scan); }

  int16_t OpenQuery(const QueryDescription& description, HostRef order_by, HostRef directions,
                    HostRef for_update, HostRef& query) {
    const Echo echo(memory_, description.items);
    command_ = echo.Query(description) + "; " + echo.List(order_by);
    // The directions have no count of their own, so the order list gives it. They follow after all
    // its items: two columns sorted both ways end in "NAME@0 MOONS@0 up down".
    for (const int16_t direction :
         memory_.Array<int16_t>(directions, memory_.Items(order_by).size())) {
      command_ += direction == ORDER_DESCENDING ? " down" : " up";
    }
    command_ += "; " + echo.List(for_update);
    // Made before the check, so that a refused query is left for the host to close.
    query = HostBox<Cursor>::Make(host_, host_).Release();
    const TableRef& table = *memory_.Lock<TableRef>(description.tables);
    return memory_.Text(table.name) == kTable ? RC_OK : NoSuchTable(table);
  }

  int16_t DescribeColumns(HostRef query, HostRef /*items*/, HostRef /*list*/, ColumnSet& result) {
    HostArray<ColumnDescriptor> columns(host_, kColumnTypes.size());
    for (size_t i = 0; i < columns.size(); ++i) columns[i].delivered_type = kColumnTypes[i];
    // The descriptor borrows the cursor's buffer, so it must not be read once CloseQuery has freed
    // the cursor.
    columns[0].value.buffer = {.size = kNameSize, .ref = memory_.Lock<Cursor>(query)->name.ref()};
    result.count = kColumnTypes.size();
    // The array passes to the result and stays allocated until ReleaseColumns.
    result.descriptors = columns.Release();
    return RC_OK;
  }

  int16_t FetchRow(HostRef query, ColumnSet& result) {
    Cursor& cursor = *memory_.Lock<Cursor>(query);
    // The position does not move at the end, so further fetches give the same answer.
    if (cursor.next_row == kPlanets.size()) return RC_END_OF_DATA;
    const Planet& planet = kPlanets[cursor.next_row++];
    ColumnDescriptor* columns = memory_.Lock<ColumnDescriptor>(result.descriptors);
    // copy returns the number of characters it wrote, 4 for "Mars", and cuts at kNameSize. It adds
    // no NUL, so the length is what bounds the name.
    columns[0].value.buffer.length = planet.name.copy(cursor.name.data<char>(), kNameSize);
    columns[1].value.short_integer = planet.moons.value_or(0);
    // The status alone tells a null from a planet with 0 moons, since the number is 0 in both
    // cases.
    columns[1].status = planet.moons ? COLUMN_PRESENT : COLUMN_NULL;
    return RC_OK;
  }

  int16_t ReleaseColumns(HostRef /*query*/, ColumnSet& result) {
    // Adopts the released array only to free it. The name buffer is not part of it and stays with
    // the cursor.
    HostArray<ColumnDescriptor>::Adopt(host_, result.descriptors, result.count).Reset();
    return RC_OK;
  }

  int16_t CloseQuery(HostRef query) { return Free<Cursor>(query); }

  int16_t UpdateWhere(const TableRef& table, HostRef condition, HostRef items, HostRef columns,
                      HostRef values) {
    const Echo echo(memory_, items);
    command_ = echo.Table(table) + ": " + echo.List(columns) + " =";
    // The value for column i is the tree rooted at node i of `values`. Setting MOONS to 3 without
    // a condition gives "PLANETS: MOONS@0 = 3; ".
    for (int16_t i = 0; i < std::ssize(memory_.Items(columns)); ++i) {
      command_ += " " + echo.Tree(values, i);
    }
    command_ += "; " + echo.Tree(condition);
    return RC_OK;
  }

  int16_t InsertRow(const TableRef& table, HostRef items, HostRef columns, HostRef values) {
    // An insert is echoed as an update whose condition is null, which leaves nothing after the
    // last semicolon.
    return UpdateWhere(table, memory_.null(), items, columns, values);
  }

  int16_t GetCommandText(HostRef& text) {
    text = Answer(command_).ref;
    return RC_OK;
  }

 private:
  // The new text takes the place of the one before, so a reference handed out is good only until
  // the next Answer.
  BufferValue Answer(std::string_view text) {
    answer_ = HostBlock::CopyText(host_, text);
    return {static_cast<uint16_t>(text.size()), static_cast<uint16_t>(answer_.size()),
            answer_.ref()};
  }

  int16_t NoSuchTable(const TableRef& table) {
    return Complain(driver_, RC_TABLE_NOT_FOUND, "no " + std::string(memory_.Text(table.name)));
  }

  template <typename State>
  int16_t Free(HostRef ref) {
    // Takes the state back from the host's handle; a failed release is reported, not ignored.
    return HostBox<State>::Take(host_, ref).Reset() ? RC_OK : RC_GENERAL_FAILURE;
  }

  DriverObject& driver_;
  const HostServices& host_;
  HostMemory memory_;
  // Must be declared before `command_`, which allocates from it: it has to be built first and
  // destroyed last.
  HostResource resource_;
  std::pmr::string command_{&resource_};
  HostBlock answer_;
};

// Finds the Connection behind a database object, so that the slots can name its methods directly.
struct OnConnection : SlotPolicy {
  static int16_t Run(DatabaseObject& db, auto handler) {
    return handler(*HostMemory(HostOf(db)).Lock<Connection>(db.block));
  }
};

Instance& InstanceOf(auto& object) {
  return *HostMemory(HostOf(object)).Lock<Instance>(DriverOf(object).block);
}

int16_t OpenDriver(DriverObject& driver, const char* /*selector*/, const char* /*server*/,
                   const char* user, const char* /*password*/, int16_t /*mode*/,
                   const char* /*setup*/, char* error_text, int16_t error_size) {
  // There is no Instance yet to keep a message, so this refusal goes into the caller's buffer
  // instead of through Complain.
  if (TextOrEmpty(user) == "nobody") {
    SetErrorText(error_text, error_size, "who?");
    return RC_BAD_AUTHORIZATION;
  }
  driver.block = HostBox<Instance>::Make(*driver.host, *driver.host).Release();
  return RC_OK;
}

int16_t CloseDriver(DriverObject& driver) {
  if (InstanceOf(driver).open_databases > 0) return Complain(driver, RC_DATABASES_OPEN, "in use");
  // The box returned is a temporary, so the Instance is freed at the end of this statement.
  HostBox<Instance>::Take(*driver.host, driver.block);
  return RC_OK;
}

// Declared ahead because MakeVector needs its address, while its body needs the finished kVector.
int16_t OpenDatabase(DatabaseObject& db, const char* selector, const char* name);

int16_t CloseDatabase(DatabaseObject& db) {
  HostBox<Connection>::Take(HostOf(db), db.block);
  --InstanceOf(db).open_databases;
  return RC_OK;
}

// The host sees only `head`, which must stay the first member for the cast in NextListItem to
// work.
struct DatabaseList {
  ListRecord head;
  bool is_at_end;
};

int16_t BeginList(DriverObject& /*driver*/, const char* /*selector*/, const char* /*filter*/,
                  ListRecord* list) {
  // Without a list the call answers how many bytes the host must provide; with one there is
  // nothing to prepare.
  return list == nullptr ? sizeof(DatabaseList) : RC_OK;
}

int16_t NextListItem(DriverObject& /*driver*/, ListRecord& list) {
  // exchange gives the old flag and sets it, so the first call delivers the database and the
  // second ends the list.
  if (std::exchange(reinterpret_cast<DatabaseList&>(list).is_at_end, true)) return RC_END_OF_DATA;
  list.name = kDatabase.data();
  list.flags = LIST_NEEDS_USER;
  return RC_OK;
}

int16_t GetLastError(DriverObject& object, DatabaseObject* roll_back, ErrorRecord& error);

constexpr DriverVector MakeVector() {
  // Starts from the stubs, so each slot not assigned below keeps its stub.
  DriverVector slots = kStubVector<>;
  slots.driver.OPEN_DRIVER = kSlot<OpenDriver>;
  slots.driver.CLOSE_DRIVER = kSlot<CloseDriver>;
  slots.driver.OPEN_DATABASE = kSlot<OpenDatabase>;
  slots.driver.CLOSE_DATABASE = kSlot<CloseDatabase>;
  slots.driver.BEGIN_DATABASE_LIST = kSlot<BeginList>;
  slots.driver.NEXT_LIST_ITEM = kSlot<NextListItem>;
  slots.driver.BEGIN_SECOND_LIST = NoSecondList;
  slots.driver.END_LIST = kFixedAnswer<RC_OK>;
  slots.driver.GET_LAST_ERROR = kSlot<GetLastError>;

  slots.database.OPEN_CATALOG = kSlot<&Connection::OpenCatalog, OnConnection>;
  slots.database.CATALOG_NEXT_TABLE = kSlot<&Connection::NextTable, OnConnection>;
  slots.database.CATALOG_NEXT_COLUMN = kSlot<&Connection::NextColumn, OnConnection>;
  slots.database.GET_CATALOG_ATTRIBUTE = kSlot<&Connection::GetAttribute, OnConnection>;
  slots.database.CLOSE_CATALOG = kSlot<&Connection::CloseCatalog, OnConnection>;
  slots.database.OPEN_QUERY = kSlot<&Connection::OpenQuery, OnConnection>;
  slots.database.DESCRIBE_COLUMNS = kSlot<&Connection::DescribeColumns, OnConnection>;
  // OpenQuery has already made the cursor and CloseQuery frees it, so opening and closing it need
  // no work.
  slots.database.OPEN_CURSOR = kFixedAnswer<RC_OK>;
  slots.database.FETCH_ROW = kSlot<&Connection::FetchRow, OnConnection>;
  slots.database.CLOSE_CURSOR = kFixedAnswer<RC_OK>;
  slots.database.RELEASE_COLUMNS = kSlot<&Connection::ReleaseColumns, OnConnection>;
  slots.database.CLOSE_QUERY = kSlot<&Connection::CloseQuery, OnConnection>;
  slots.database.UPDATE_WHERE = kSlot<&Connection::UpdateWhere, OnConnection>;
  slots.database.INSERT_ROW = kSlot<&Connection::InsertRow, OnConnection>;
  slots.database.GET_COMMAND_TEXT = kSlot<&Connection::GetCommandText, OnConnection>;
  return slots;
}

constexpr DriverVector kVector = MakeVector();

int16_t OpenDatabase(DatabaseObject& db, const char* /*selector*/, const char* name) {
  if (TextOrEmpty(name) != kDatabase) return Complain(*db.driver, RC_UNKNOWN_DATABASE, "unknown");
  db.block = HostBox<Connection>::Make(HostOf(db), *db.driver).Release();
  // Sends further calls on this object to the database slots, and lets GetLastError tell it from a
  // driver.
  db.ops = &kVector.database;
  ++InstanceOf(db).open_databases;
  return RC_OK;
}

// The driver code is 1 if a database was asked in place of the driver.
int16_t GetLastError(DriverObject& object, DatabaseObject* /*roll_back*/, ErrorRecord& error) {
  // The host may pass a database object here under the driver's type; its `ops` shows which it is,
  // and must be checked before the cast.
  const bool is_database = object.ops != &kVector.driver;
  DriverObject& driver = is_database ? DriverOf(reinterpret_cast<DatabaseObject&>(object)) : object;
  error.driver_code = is_database;
  error.message = InstanceOf(driver).message.ref();
  return RC_OK;
}

}  // namespace
}  // namespace qx::echo

QX_DEFINE_MODULE(&qx::echo::kVector)
