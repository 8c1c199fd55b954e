// PDXDRV through its slots against SQLite through its C interface, on the same rows, and a durable
// insert against what the disk needs for it.

#include <chrono>
#include <string>

#include "bench/harness/compare.h"
#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "platform/file.h"
#include "standins/host/inserter.h"
#include "standins/host/query.h"
#include "standins/sqlite/sqlite.h"
#include "support/numbers/calendar.h"
#include "tests/common/files.h"
#include "tests/paradox/fixtures/engine_host.h"

namespace qx::bench {
namespace {

using host::Value;

constexpr int kRows = 200'000;
constexpr int kInserts = 2'000;
// Must divide kInserts. Each round then takes 200 inserts, and the rounds add up to exactly the
// number that the averages are divided by.
constexpr int kInsertRounds = 10;
constexpr int kQuantities = 100;  // So that one of them picks 1% of the rows.
constexpr int kWantedQuantity = 7;
// The prefix has 16 characters and the number has eight digits, because 10,000,000 is added to it.
// Every name therefore fills the A24 field exactly.
constexpr int kNameWidth = 24;

// Its key is its number.
struct Record {
  // Number 207 gives the quantity 7, the price 207.25 and the day 30,207.
  explicit Record(int number)
      : id(number),
        name("customer number " + std::to_string(10'000'000 + number)),
        quantity(static_cast<int16_t>(number % kQuantities)),
        price(number + 0.25),
        day(30'000 + number % 10'000) {}

  host::Row ForParadox() const {
    return {Value::Double(id), Value::Text(name), Value::Short(quantity), Value::Double(price),
            Value::Date(day)};
  }
  sqlite::Row ForSqlite() const { return {id, name, int64_t{quantity}, price, int64_t{day}}; }

  double id;
  std::string name;
  int16_t quantity;
  double price;
  int day;
};

// What a scan has seen. Both sides must arrive at the same.
struct Tally {
  // Comparing the sums with == is sound because every term is a multiple of a quarter and the
  // totals stay far below the point where a double loses such steps. No addition rounds.
  bool operator==(const Tally&) const = default;

  int rows = 0;
  double sum = 0;
};

// Writes the table through the engine itself, without the driver, in ascending order of key. The
// table is closed again on return, so the driver can open it.
void LoadParadox(const std::string& path, int rows) {
  using namespace paradox;  // NOLINT(google-build-using-namespace)
  const test::EngineHost engine_host;
  const PxFieldSpec fields[] = {
      {"ID", "N"}, {"NAME", "A24"}, {"QTY", "S"}, {"PRICE", "N"}, {"DAY", "D"}};
  Require(PxCreateKeyedTable(path, fields, 1, kPxVersion35) == PXE_OK, "creating the table");
  PxIndexHandle* index = PxOpenKeyedTable(path, kPxExclusive, 8, 8);
  const PxTableHandle* table = PxGetDataTable(index);
  // One buffer serves all records, which works because each turn overwrites all five fields.
  Bytes bytes(PxGetRecordSize(table));
  // Fields are numbered from 1. The span points into the buffer, so encoding into it fills in the
  // record.
  const auto field = [&](int number) {
    PxFieldInfo info;
    PxGetFieldInfo(table, number, info);
    return ByteSpan(bytes).subspan(info.offset, info.size);
  };
  for (int number = 0; number < rows; ++number) {
    const Record record(number);
    // The engine's encoder takes a month, a day and a year, not the day number that the record
    // holds.
    const CivilDate date = CivilDateOf(record.day);
    PxEncodeNumber(record.id, field(1));
    PxCopyPadded(record.name, field(2));
    PxEncodeShort(record.quantity, field(3));
    PxEncodeNumber(record.price, field(4));
    PxEncodeDate({.month = date.month, .day = date.day, .year = date.year}, field(5));
    Require(PxInsertKeyedRecord(index, bytes) == PXE_OK, "loading the table");
  }
  Require(PxCloseKeyedTable(index) == PXE_OK, "closing the table");
}

// Starts no transaction, so the caller decides what an insert costs. Inside BEGIN and COMMIT the
// rows share one commit; without them each row is committed by itself.
void InsertIntoSqlite(const sqlite::Database& db, int first, int count) {
  sqlite::Statement insert = db.Prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
  for (int number = first; number < first + count; ++number) {
    insert.Bind(Record(number).ForSqlite());
    insert.Step();
  }
}

void LoadSqlite(const sqlite::Database& db) {
  // Makes SQLite sync at each commit. The setting belongs to the connection and stays in force for
  // the timed inserts later on.
  db.Run("PRAGMA synchronous = FULL");
  db.Run("CREATE TABLE t (id REAL PRIMARY KEY, name TEXT, qty INTEGER, price REAL, day INTEGER)");
  db.Run("BEGIN");
  InsertIntoSqlite(db, 0, kRows);
  db.Run("COMMIT");
}

Tally ScanParadox(host::Database& db, const host::Select& select,
                  int16_t direction = DIRECTION_NEXT) {
  host::Query query(db);
  Require(query.Open(select) == RC_OK, "opening the query");
  Tally tally;
  // A scan backward has to start at the last row, so only the first fetch differs: DIRECTION_PRIOR
  // gives last, prior, prior and so on.
  int16_t code = query.Fetch(direction == DIRECTION_NEXT ? DIRECTION_NEXT : DIRECTION_LAST);
  for (; code == RC_OK; code = query.Fetch(direction)) {
    const std::span<const ColumnDescriptor> row = query.columns();
    const std::string_view name = query[1].text();
    ++tally.rows;
    // Touches every column, so that neither side can leave one unread. Record 207 adds 207 + 55 +
    // 7 + 207.25 + 30,207 = 30,683.25, where 55 is the code of the final 7 in its name. A name
    // that came back too short makes at throw.
    tally.sum += row[0].value.real + name.at(kNameWidth - 1) + row[2].value.short_integer +
                 row[3].value.real + row[4].value.real;
  }
  // Any code but success ends the loop, so an error must be told apart from the end of the rows.
  Require(code == RC_END_OF_DATA, "fetching");
  return tally;
}

Tally ScanSqlite(const sqlite::Database& db, const std::string& sql) {
  const sqlite::Statement statement = db.Prepare(sql);
  // The loop calls the C interface directly on the raw statement, which keeps the wrapper's cost
  // out of the peer's time. The wrapper still owns the statement.
  sqlite3_stmt* row = statement.get();
  Tally tally;
  while (sqlite3_step(row) == SQLITE_ROW) {
    ++tally.rows;
    tally.sum += sqlite3_column_double(row, 0) + sqlite3_column_text(row, 1)[kNameWidth - 1] +
                 sqlite3_column_int(row, 2) + sqlite3_column_double(row, 3) +
                 sqlite3_column_int(row, 4);
  }
  return tally;
}

void CompareScans(std::string_view what, host::Database& ours, const host::Select& select,
                  const sqlite::Database& peer, const std::string& sql, Goal goal) {
  const Tally tally = ScanParadox(ours, select);
  // Checked once, before the timing. Two empty scans would be equal too, hence the test for rows.
  Require(tally.rows > 0 && tally == ScanSqlite(peer, sql), "the same rows on both sides");
  Compare(what, {"PDXDRV", [&] { Keep(ScanParadox(ours, select)); }},
          {"SQLite", [&] { Keep(ScanSqlite(peer, sql)); }}, goal);
}

// For work that cannot be repeated.
double SecondsOfOneRun(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a keyed insert cannot do without: one block of the table and one of its index overwritten,
// each file synced before the insert answers.
class DiskLimit {
 public:
  explicit DiskLimit(const test::ScratchDirectory& directory)
      : table_(Create(directory.dos("LIMIT.DB"))), index_(Create(directory.dos("LIMIT.PX"))) {}

  void Insert() {
    for (platform::File* file : {&table_, &index_}) {
      // Each write differs from the one before it in the same file: the first insert writes 1 and
      // 2, the next 3 and 4. Wrapping past 255 does not change that.
      block_[0] = static_cast<std::byte>(++changes_);
      // Writing at offset 0 again leaves the file's length alone, so a sync has no new size to
      // record.
      Require(file->WriteAt(0, block_).ok() && file->Sync().ok(), "overwriting a block");
    }
  }

 private:
  static constexpr size_t kBlockSize = 2048;

  // Synced once here, so that its name is on the disk before the timing starts.
  platform::File Create(const std::string& path) {
    platform::Result<platform::File> file =
        platform::File::Create(path, platform::IfExists::kFail, platform::Share::kDenyAll);
    Require(file.ok() && file->WriteAt(0, block_).ok() && file->Sync().ok(), "making a file");
    return std::move(*file);
  }

  // Must stay above the two files. Members are initialised in the order of their declaration, and
  // Create already writes this block while it makes them.
  Bytes block_ = Bytes(kBlockSize);
  uint8_t changes_ = 0;
  platform::File table_;
  platform::File index_;
};

// The three take turns, so that all meet the same load on the disk.
void CompareInserts(host::Database& ours, const sqlite::Database& peer,
                    const test::ScratchDirectory& directory) {
  constexpr int kBatch = kInserts / kInsertRounds;
  host::Inserter inserter(ours, "T", {"ID", "NAME", "QTY", "PRICE", "DAY"});
  DiskLimit disk(directory);
  double our_seconds = 0;
  double peer_seconds = 0;
  double disk_seconds = 0;
  // The loaded rows have the keys 0 to 199,999, so these start at 200,000 and are new to both
  // tables.
  for (int first = kRows; first < kRows + kInserts; first += kBatch) {
    our_seconds += SecondsOfOneRun([&] {
      for (int number = first; number < first + kBatch; ++number) {
        Require(inserter.Insert(Record(number).ForParadox()) == RC_OK, "inserting");
      }
    });
    // Outside a transaction, so SQLite makes each row durable by itself, as the other two do.
    peer_seconds += SecondsOfOneRun([&] { InsertIntoSqlite(peer, first, kBatch); });
    disk_seconds += SecondsOfOneRun([&] {
      for (int number = first; number < first + kBatch; ++number) disk.Insert();
    });
  }
  Report("2,000 durable inserts", "s", {"PDXDRV", our_seconds}, {"SQLite", peer_seconds},
         AsFastAs(2));
  // The limit makes one pair of overwrites for each insert, so dividing both totals by kInserts
  // compares like with like.
  Report("a durable insert", "s", {"PDXDRV", our_seconds / kInserts},
         {"two fdatasyncs of a 2 KB overwrite", disk_seconds / kInserts}, AtMost(1.3));
}

// The count of rows goes down only when both the fetch and the deletion succeed. It reaches zero
// only if exactly that many rows were there.
void DeleteAll(host::Database& db, const host::Table& table, int rows) {
  host::Query query(db);
  Require(query.Open({.from = {table}, .for_update = {"ID"}}) == RC_OK, "opening the query");
  while (query.Fetch() == RC_OK && query.DeleteCurrent() == RC_OK) --rows;
  Require(query.Close() == RC_OK && rows == 0, "deleting every row");
}

// Work that is quadratic would take ten times as long for each row of the larger table.
void ShowLinearity(host::Database& db, const test::ScratchDirectory& directory) {
  constexpr int kFewRows = kRows / 10;
  // Builds its own table, and the load stays outside the timing. Repeating the scan is fine
  // because it changes nothing.
  const auto backward = [&](int rows) {
    LoadParadox(directory.dos("L"), rows);
    const auto scan = [&] {
      Require(ScanParadox(db, {.from = {"L"}}, DIRECTION_PRIOR).rows == rows, "every row");
    };
    return Seconds(scan) / rows;
  };
  // A deletion empties the table, so it is timed in a single run and needs a fresh load each time.
  const auto deleting = [&](int rows) {
    LoadParadox(directory.dos("L"), rows);
    return SecondsOfOneRun([&] { DeleteAll(db, "L", rows); }) / rows;
  };
  // The compiler may evaluate the two measurements in either order. That does no harm, since each
  // loads the table L anew before it starts.
  Report("backward scan, a row", "s", {"of 200,000", backward(kRows)},
         {"of 20,000", backward(kFewRows)}, AtMost(2));
  Report("fetch and delete, a row", "s", {"of 200,000", deleting(kRows)},
         {"of 20,000", deleting(kFewRows)}, AtMost(2));
}

void Run() {
  const test::ScratchDirectory directory;
  // Loaded before the driver starts, because the engine opens the table for exclusive use.
  LoadParadox(directory.dos("T"), kRows);
  const sqlite::Database peer(directory.native("peer.sqlite"), sqlite::Database::IfAbsent::kCreate);
  LoadSqlite(peer);

  host::Host host;
  host::Driver driver(host, "PDXDRV");
  host::Database db(driver);
  Require(driver.Open() == RC_OK && db.Open({.name = directory.dos()}) == RC_OK, "opening PDXDRV");

  // The scans come before the inserts, while the tables still hold just the 200,000 rows that the
  // title names.
  CompareScans("full scan of 200,000 rows", db, {.from = {"T"}}, peer, "SELECT * FROM t",
               AsFastAs(1));
  // Picks the numbers 7, 107, 207 and so on, 2,000 rows in all. The tables are keyed by id alone,
  // so both sides have to read through all the rows.
  CompareScans("scan that keeps 1%", db,
               {.from = {"T"}, .where = host::Equal("QTY", Value::Short(kWantedQuantity))}, peer,
               "SELECT * FROM t WHERE qty = " + std::to_string(kWantedQuantity), AsFastAs(1));
  CompareInserts(db, peer, directory);
  ShowLinearity(db, directory);
}

}  // namespace
}  // namespace qx::bench

int main() { qx::bench::Run(); }
