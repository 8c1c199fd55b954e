/*
 * Finds out what a table looks like when its writer dies at a chosen write or sync. Setup builds a
 * table and keeps its bytes and a model of its rows. A dry run counts the writes and syncs of one
 * change; then the table is restored for each point, a child repeats the change and dies there,
 * and the blocks and the engine's reads are compared with the model. A second child then works on
 * what was left, and the comparison is made again. Children report through a flushed log, so the
 * answers given before the death decide which rows must be there.
 */
#include "tests/paradox/crash/crash_sweep.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "standins/host/database.h"
#include "tests/common/settings.h"
#include "tests/paradox/crash/chain_reader.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox::crash {
namespace {

using platform::FileOperation;
using Key = std::string;  // A record's first eight bytes: its ID as stored.

constexpr const char* kPassword = "secret";
// What a child's exit code must be if the kill point was reached. With any other code the child
// ended in some other way, and Try notes that.
constexpr int kKilledExit = test::kSignalExitBase + SIGKILL;

Key KeyOf(const Record& record) { return record.substr(0, 8); }

// ---- What a kind of change works on -----------------------------------------------------------

enum class Special { kNone, kCreate, kProtect, kUnprotect };

// The offsets that MakeRow uses follow from this: the ID takes 8 bytes, NOTE 20 + 10 = 30, PIC 10
// + 10 = 20 and NAME 20, together 78.
const Shape kMemoShape = {{{"ID", "N"}, {"NOTE", "M20"}, {"PIC", "B10"}, {"NAME", "A20"}}, 1, 78};

// The defaults describe a keyed table of the wide shape with plain row changes, so an entry of
// Specs names just what differs from that. Change picks its rows by comparing `name`, so a new
// entry needs a branch there too, unless it is a special or goes through the driver.
struct Spec {
  std::string name;
  TableKind table = kKeyed;
  const Shape* shape = &kWide;
  bool memo = false;
  Special special = Special::kNone;
  bool through_driver = false;  // Its inserts go through PDXDRV, loaded as a host loads it.
  // Used as long as SweepOptions::session_changes is not above zero.
  int exclusive_changes = 12;
  int shared_changes = 3;
};

const std::vector<Spec>& Specs() {
  // Static, because FindSpec hands out references into it and a Sweeper keeps one for its whole
  // life.
  static const std::vector<Spec> specs = {
      {.name = "insert-split"},
      {.name = "insert"},
      {.name = "update"},
      {.name = "update-key", .table = kHeap},
      {.name = "delete-block", .exclusive_changes = 8, .shared_changes = 4},
      {.name = "create", .special = Special::kCreate},
      {.name = "protect", .special = Special::kProtect},
      {.name = "unprotect", .special = Special::kUnprotect},
      {.name = "memo", .shape = &kMemoShape, .memo = true},
      {.name = "driver-insert", .through_driver = true, .exclusive_changes = 6},
  };
  return specs;
}

const Spec& FindSpec(const std::string& name) {
  for (const Spec& spec : Specs()) {
    if (spec.name == name) return spec;
  }
  throw std::invalid_argument("no kind of change " + name);
}

Record MakeRow(const Spec& spec, double id, const std::string& name) {
  Record record = Row(*spec.shape, id, name);
  // The texts are cut to the sizes that the fields are declared with: "note of " has 8 characters,
  // which with 12 of the name makes 20 for NOTE, and PIC gets 10.
  if (spec.memo) {
    test::SetBlobField(Writable(record).subspan(8, 30), "note of " + name.substr(0, 12));
    test::SetBlobField(Writable(record).subspan(38, 20), name.substr(0, 10));
  }
  return record;
}

// ---- Changes and what is expected of the table ------------------------------------------------

enum class OpType { kInsert, kUpdate, kDelete };

struct Op {
  OpType type;
  // Differs from the key inside `record` only for an update that changes the ID; Model::Apply then
  // sees two keys affected.
  Key key;        // The record that it selects; for an insert, the new one.
  Record record;  // What it writes; for a delete, the record with the key.
};

// Where the expectation for a key comes from. It does not alter what is allowed; it chooses the
// words under which CompareRows counts a mismatch.
enum class Origin { kCommitted, kAcknowledged, kRefused };

// Each key may be in any of its allowed states: more than one only while a change to it was in
// flight when the writer died. Absent is nullopt.
struct Expected {
  // Holds at least one state once a method of Model has returned. A single entry means that the
  // state is certain.
  std::vector<std::optional<Record>> allowed;
  Origin origin = Origin::kCommitted;
};

// What a reader may find under each key. A key without an entry was never written, so a row under
// it is a stray; a key that was deleted keeps an entry that allows absence alone, so that its
// return can be told from a stray.
class Model {
 public:
  void Settle(const Key& key, std::optional<Record> state, Origin origin) {
    rows_[key] = {{std::move(state)}, origin};
  }

  // The change may or may not have reached the disk.
  void Allow(const Key& key, std::optional<Record> state) {
    Expected& expected = rows_[key];
    // A key seen for the first time was absent before the change. An insert in flight thus allows
    // {absent, new row}, while an update in flight of a known row allows {old row, new row}.
    if (expected.allowed.empty()) expected.allowed.push_back(std::nullopt);
    expected.allowed.push_back(std::move(state));
  }

  // Answers nullopt for a key that is unknown, absent or uncertain alike; Certain tells the last
  // case from the other two.
  std::optional<Record> Known(const Key& key) const {
    const auto found = rows_.find(key);
    if (found == rows_.end()) return std::nullopt;
    return found->second.allowed.size() == 1 ? found->second.allowed[0] : std::nullopt;
  }

  bool Certain(const Key& key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() || found->second.allowed.size() == 1;
  }

  // What each op does when it is acknowledged, refused or in flight.
  void Apply(const Op& op, std::optional<bool> acknowledged) {
    // An update that moves a record from ID 10 to 11 has two effects: 10 becomes absent and 11
    // gets the record. Each key is then judged on its own.
    std::vector<std::pair<Key, std::optional<Record>>> effects;
    if (op.type == OpType::kDelete) {
      effects.emplace_back(op.key, std::nullopt);
    } else {
      if (op.type == OpType::kUpdate && KeyOf(op.record) != op.key) {
        effects.emplace_back(op.key, std::nullopt);
      }
      effects.emplace_back(KeyOf(op.record), op.record);
    }
    for (auto& [key, state] : effects) {
      // No answer at all means that the change was in flight: the state before it stays allowed
      // and the new one is added.
      if (!acknowledged) {
        Allow(key, state);
      } else if (*acknowledged) {
        Settle(key, state, Origin::kAcknowledged);
      } else {
        // A refused change leaves the expected state as it was. For a key not seen before that
        // state is absence, so the row turning up after all is counted as a refused row that is
        // present.
        rows_[key].origin = Origin::kRefused;
        if (rows_[key].allowed.empty()) rows_[key].allowed.push_back(std::nullopt);
      }
    }
  }

  const std::map<Key, Expected>& rows() const { return rows_; }

  // Leaves out keys whose state is uncertain. The order is that of the map, by the bytes of the
  // key, so that the same model gives the same list, which the repeatable choice in LaterChanges
  // relies on.
  std::vector<Key> Present() const {
    std::vector<Key> keys;
    for (const auto& [key, expected] : rows_) {
      if (expected.allowed.size() == 1 && expected.allowed[0]) keys.push_back(key);
    }
    return keys;
  }

 private:
  std::map<Key, Expected> rows_;
};

std::string Plural(size_t count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

// Compares the rows that the blocks hold with what is expected.
void CompareRows(const Model& model, const std::vector<Record>& rows, const std::string& when,
                 std::vector<std::string>& findings) {
  // Grouped by key, so that a row held by two blocks shows up as one key with two records instead
  // of hiding behind the first.
  std::map<Key, std::vector<const Record*>> found;
  for (const Record& row : rows) found[KeyOf(row)].push_back(&row);
  size_t lost_committed = 0, lost_acknowledged = 0, refused = 0, back = 0, wrong = 0, twice = 0;
  size_t strays = 0;
  for (const auto& [key, rows_with_key] : found) {
    if (rows_with_key.size() > 1) ++twice;
    if (!model.rows().contains(key)) ++strays;
  }
  for (const auto& [key, expected] : model.rows()) {
    const auto there = found.find(key);
    const bool present = there != found.end();
    // Absence is fine if it is one of the allowed states, as for an insert or a delete that was in
    // flight.
    const bool may_be_absent = std::ranges::count(expected.allowed, std::optional<Record>()) > 0;
    if (!present) {
      if (may_be_absent) continue;
      ++(expected.origin == Origin::kCommitted ? lost_committed : lost_acknowledged);
      continue;
    }
    // Only the first record under a key is compared in content; the others have already been
    // counted under `twice`.
    const Record& row = *there->second.front();
    if (std::ranges::count(expected.allowed, std::optional<Record>(row)) > 0) continue;
    // The key was certain to be absent, yet a row is there: either a refused change took effect or
    // a deleted row has come back. Where some row was allowed, but not this one, the content is
    // wrong instead.
    if (expected.allowed.size() == 1 && !expected.allowed[0]) {
      ++(expected.origin == Origin::kRefused ? refused : back);
    } else {
      ++wrong;
    }
  }
  const auto add = [&](size_t count, std::string_view what, std::string_view how) {
    if (count > 0) findings.push_back(when + Plural(count, what) + " " + std::string(how));
  };
  add(lost_committed, "committed row", "lost");
  add(lost_acknowledged, "acknowledged row", "lost");
  add(refused, "refused row", "present");
  add(back, "deleted row", "back");
  add(wrong, "row", "neither old nor new");
  add(twice, "row", "twice");
  add(strays, "row", "never written");
}

// ---- Children that report through a log ---------------------------------------------------------

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    // Without the cast a byte of 0x80 or more could be negative where char is signed, and the
    // shift would give an index before the table. Hex is used because a record may hold line ends
    // and zeros, which the line-based log could not carry.
    text += kDigits[static_cast<unsigned char>(c) >> 4];
    text += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return text;
}

std::string Unhex(std::string_view text) {
  std::string bytes;
  // Takes lower-case digits only, which is what Hex writes: 'c' gives 99 - 97 + 10 = 12.
  const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes += static_cast<char>(digit(text[i]) << 4 | digit(text[i + 1]));
  }
  return bytes;
}

// Lines that a child writes one by one, so that those written before it was killed are kept.
class Log {
 public:
  explicit Log(const std::filesystem::path& path) : out_(path, std::ios::trunc) {}
  void Line(std::string_view tag, int64_t value, std::string_view text = {}) {
    // The flush hands the line to the system at once. A line still in the stream's own buffer
    // would vanish with the process, and an answer already given would look like a change in
    // flight.
    out_ << tag << ' ' << value << ' ' << text << '\n' << std::flush;
  }

 private:
  std::ofstream out_;
};

struct LogLine {
  std::string tag;
  int64_t value = 0;
  std::string text;
};

struct ChildRun {
  int exit_code = 0;
  std::vector<LogLine> lines;

  // The first line with the tag counts. Nullopt means that the child did not get as far as writing
  // it.
  std::optional<int64_t> Value(std::string_view tag) const {
    for (const LogLine& line : lines) {
      if (line.tag == tag) return line.value;
    }
    return std::nullopt;
  }
};

// Runs `body` in a child process and reads its log after it has ended. The exit code and the log
// are all that comes back, so whatever the parent needs to know must be written as a line.
ChildRun RunLogged(const std::function<void(Log&)>& body) {
  // A directory apart from the one of the table, so that the log is neither saved by
  // Sweeper::Files nor deleted by Restore.
  const test::ScratchDirectory place;
  const std::filesystem::path path = place.native("log");
  ChildRun run;
  run.exit_code = test::RunInChild([&] {
    Log log(path);
    body(log);
  });
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    LogLine parsed;
    fields >> parsed.tag >> parsed.value;
    // Drops the single space between the number and the text, so that the text comes back as it
    // was written, or empty.
    fields.get();
    std::getline(fields, parsed.text);
    run.lines.push_back(std::move(parsed));
  }
  return run;
}

// Counts the writes and syncs of this process, and ends it as a crash would at the chosen one.
class Killer : public platform::FaultInjector {
 public:
  // Counting starts with the construction, so it must come after the opening and reading that a
  // sweep is not to count. The destructor puts the previous injector back.
  explicit Killer(const KillPoint& point)
      : point_(point), previous_(platform::SetFaultInjector(this)) {}
  ~Killer() override { platform::SetFaultInjector(previous_); }

  int writes() const { return writes_; }
  int syncs() const { return syncs_; }

 private:
  platform::Status Before(FileOperation operation, std::string_view) override {
    int* count = operation == FileOperation::kWrite  ? &writes_
                 : operation == FileOperation::kSync ? &syncs_
                                                     : nullptr;
    if (count == nullptr) return platform::kOk;
    ++*count;
    // The count is raised first, so it is at least 1 here and n = 0 never matches: that is how the
    // dry run reaches its end. With {kWrite, 3} two writes pass and the process dies within the
    // call for the third. SIGKILL cannot be caught, so no destructor runs and no buffer is
    // flushed.
    if (operation == point_.operation && *count == point_.n) std::raise(SIGKILL);
    return platform::kOk;
  }
  uint64_t TakeSpace(uint64_t wanted) override { return wanted; }

  KillPoint point_;
  platform::FaultInjector* previous_;
  int writes_ = 0;
  int syncs_ = 0;
};

// ---- One user's session -------------------------------------------------------------------------

class Session {
 public:
  Session(const Spec& spec, Mode mode, const std::string& path) {
    const int open_mode = mode == Mode::kShared ? kPxShared : kPxExclusive;
    // As the driver asks, for a user who changes many rows.
    if (spec.table == kKeyed) {
      index_ = PxOpenKeyedTable(path, open_mode, 2, 8);
      // For a keyed table the data handle comes from the index handle, and Close closes just the
      // index. A null index_ with a data_ marks a heap table in the other methods.
      if (index_ != nullptr) data_ = PxGetDataTable(index_);
    } else {
      data_ = PxOpenHeapTable(path, open_mode, 2);
    }
    if (data_ == nullptr) open_code_ = PxLastOpenCode;
  }

  PxResultCode open_code() const { return open_code_; }

  // What a change needs to have read first, so that a kill point is not spent on reading.
  PxResultCode Prepare() { return index_ != nullptr || data_ == nullptr ? PXE_OK : LoadKeys(); }

  // For a keyed table the engine gets the record alone and finds the row by the key within it. For
  // a heap table the key must first be turned into a record number.
  PxResultCode Apply(const Op& op) {
    const ByteView record = AsBytes(op.record);
    if (index_ != nullptr) {
      switch (op.type) {
        case OpType::kInsert:
          return PxInsertKeyedRecord(index_, record);
        case OpType::kUpdate:
          return PxUpdateKeyedRecord(index_, record);
        case OpType::kDelete:
          return PxDeleteKeyedRecord(index_, record);
      }
    }
    if (op.type == OpType::kInsert) {
      // The keys must be loaded before the append. Loaded after it, they would already include the
      // new record, and the push below would enter it twice.
      PX_TRY(LoadKeys());
      PX_TRY(PxAppendHeapRecord(data_, record));
      // Reached only if the append succeeded, so that keys_ stays in step with the table when the
      // engine refuses.
      keys_.push_back(op.key);
      return PXE_OK;
    }
    PX_TRY(LoadKeys());
    const auto at = std::ranges::find(keys_, op.key);
    if (at == keys_.end()) return PXE_NOT_FOUND;
    // Record numbers start at 1, so the key at position 0 is record 1.
    const auto number = static_cast<int32_t>(at - keys_.begin() + 1);
    if (op.type == OpType::kUpdate) {
      PX_TRY(PxUpdateHeapRecord(data_, number, record));
      *at = KeyOf(op.record);
    } else {
      PX_TRY(PxDeleteHeapRecord(data_, number));
      // Taking the key out moves those behind it down by one, as the numbers in the table are
      // expected to move: of A, B and C, with B deleted, C is now number 2.
      keys_.erase(at);
    }
    return PXE_OK;
  }

  // A session that failed to open answers its open code. The handles are cleared as they are
  // closed, so a second call closes nothing and answers PXE_OK. There is no destructor that
  // closes, so callers must call this for buffered changes to be written.
  PxResultCode Close() {
    if (data_ == nullptr) return open_code_;
    PxTableHandle* data = std::exchange(data_, nullptr);
    return index_ != nullptr ? PxCloseKeyedTable(std::exchange(index_, nullptr))
                             : PxCloseHeapTable(data);
  }

 private:
  // A heap record is changed by its number, so the session keeps the order of the keys.
  PxResultCode LoadKeys() {
    if (keys_loaded_) return PXE_OK;
    int32_t count = 0;
    PX_TRY(PxGetRecordCount(data_, count));
    Record record(PxGetRecordSize(data_), '\0');
    for (int32_t number = 1; number <= count; ++number) {
      PX_TRY(PxReadHeapRecord(data_, number, Writable(record)));
      keys_.push_back(KeyOf(record));
    }
    keys_loaded_ = true;
    return PXE_OK;
  }

  PxTableHandle* data_ = nullptr;
  PxIndexHandle* index_ = nullptr;
  PxResultCode open_code_ = PXE_OK;
  std::vector<Key> keys_;
  bool keys_loaded_ = false;
};

// ---- One sweep ----------------------------------------------------------------------------------

// The committed table: IDs 10 to 3000 in steps of 10, less those that are multiples of 50, so that
// with three records a block two blocks in five have room for one more.
constexpr int kCommittedRows = 300;

bool IsProtected(const std::filesystem::path& db_file) {
  const std::string bytes = test::ReadFile(db_file);
  // The larger of the two offsets below needs 92 + 4 = 96 bytes. A shorter file, as a crash may
  // leave, counts as not protected.
  if (bytes.size() < 96) return false;
  const size_t at = static_cast<unsigned char>(bytes[57]) < 5 ? 37 : 92;
  return NumberAt(bytes, at, 4) != 0;
}

// One sweep of one kind in one mode. Run must go through Setup, then set change_, then make the
// dry run, since each point starts from pristine_ and committed_ and repeats change_.
class Sweeper {
 public:
  Sweeper(const Spec& spec, Mode mode, const SweepOptions& options)
      : spec_(spec),
        mode_(mode),
        options_(options),
        drive_(mode == Mode::kShared ? 'N' : 'L', directory_.native(),
               mode == Mode::kShared ? platform::DriveKind::kRemote : platform::DriveKind::kLocal),
        path_(drive_.dos("T")),
        db_file_(directory_.native("T.DB")) {
    result_.kind = spec.name;
    result_.mode = mode;
  }

  KindResult Run(const std::function<void(const PointResult&)>& report) {
    Setup();
    const int changes = options_.session_changes > 0 ? options_.session_changes
                        : mode_ == Mode::kShared     ? spec_.shared_changes
                                                     : spec_.exclusive_changes;
    change_ = Change(changes);
    // With n = 0 nothing is killed. This run shows that the change works without a crash and gives
    // the totals that bound the sweep.
    const ChildRun dry = Kill({FileOperation::kWrite, 0});
    result_.writes = static_cast<int>(dry.Value("writes").value_or(0));
    result_.syncs = static_cast<int>(dry.Value("syncs").value_or(0));
    for (const LogLine& line : dry.lines) {
      // The lines for the two totals carry their number as the value and no text; the others carry
      // a result code as text, with "0" for success.
      if (line.tag != "writes" && line.tag != "syncs" && line.text != "0") {
        result_.problems.push_back("without a crash, " + line.tag + " " +
                                   std::to_string(line.value) + " answers " + line.text);
      }
    }
    if (dry.exit_code != 0 || result_.writes == 0) {
      result_.problems.push_back("the change did not run to its end");
      return result_;
    }
    const auto sweep = [&](FileOperation operation, int total, const std::vector<int>& chosen) {
      for (int n = 1; n <= total; ++n) {
        // An empty choice means all points. Chosen numbers above the total are passed over, since
        // n stops there.
        if (!chosen.empty() && std::ranges::count(chosen, n) == 0) continue;
        PointResult point = Try({operation, n});
        // The report gets the point as soon as it is done, and before it is moved into the result.
        if (report) report(point);
        result_.points.push_back(std::move(point));
      }
    };
    sweep(FileOperation::kWrite, result_.writes, options_.writes);
    sweep(FileOperation::kSync, result_.syncs, options_.syncs);
    return result_;
  }

 private:
  void Setup() {
    if (spec_.special == Special::kCreate) {
      // Nothing is created here, so a crash may leave no table at all or one half made.
      pristine_ = Files();
      return;
    }
    const Shape& shape = *spec_.shape;
    const int version = spec_.memo ? kPxVersion40 : kPxVersion35;
    Require(spec_.table == kKeyed
                ? PxCreateKeyedTable(path_, shape.fields, shape.key_count, version)
                : PxCreateHeapTable(path_, shape.fields, version),
            "create");
    if (spec_.memo) test::MemoFileBuilder().Save(directory_.native("T.MB"));
    {
      Session session(spec_, Mode::kExclusive, path_);
      Require(session.open_code(), "open");
      for (int i = 1; i <= kCommittedRows; ++i) {
        const Record row = MakeRow(spec_, i * 10, "row" + std::to_string(i));
        Require(session.Apply({OpType::kInsert, KeyOf(row), row}), "insert");
        committed_.Settle(KeyOf(row), row, Origin::kCommitted);
      }
      // The multiples of 50 are inserted and then deleted, not left out, because blocks filled
      // without them would hold three of the other rows and have no room. ID 50 goes from between
      // 40 and 60 and leaves those two.
      for (int i = 5; i <= kCommittedRows; i += 5) {
        const Record row = MakeRow(spec_, i * 10, "row" + std::to_string(i));
        Require(session.Apply({OpType::kDelete, KeyOf(row), row}), "delete");
        // The key stays in the model as absent, so that its return is reported as a deleted row
        // that is back. With 60 of 300 rows deleted, 240 remain.
        committed_.Settle(KeyOf(row), std::nullopt, Origin::kCommitted);
      }
      Require(session.Close(), "close");
    }
    if (spec_.special == Special::kUnprotect) Require(PxProtectTable(path_, kPassword), "protect");
    // Taken after the session has closed and any protection is in place, so that the saved bytes
    // match committed_.
    pristine_ = Files();
  }

  static void Require(PxResultCode code, const std::string& what) {
    if (code != PXE_OK) {
      throw std::runtime_error("setting up the table: " + what + " answers " +
                               std::to_string(code));
    }
  }

  // The IDs of blocks with and without room, and of the blocks with two records.
  std::vector<Op> Change(int count) const {
    // Stays empty for the kinds with a special, whose names match no branch below; their change is
    // a single call made in Kill.
    std::vector<Op> ops;
    const auto add = [&](OpType type, double id, double new_id, const std::string& name) {
      const Record old_row = MakeRow(spec_, id, "x");
      const Record row = MakeRow(spec_, new_id, name);
      // The key of an insert comes from the new row, so the ID 0 passed with it is not used.
      // Otherwise the old ID gives the key, with "x" as a mere filler for the name.
      ops.push_back({type, KeyOf(type == OpType::kInsert ? row : old_row), row});
    };
    // Block b holds IDs 30b - 20, 30b - 10 and 30b, less the multiple of 50 among them.
    std::vector<int> full, roomy;
    // Of blocks 1 to 5, 1 (10, 20, 30) and 3 (70, 80, 90) are full, while 2, 4 and 5 have lost 50,
    // 100 and 150. Over 100 blocks that makes 40 full and 60 roomy.
    for (int b = 1; b <= kCommittedRows / 3; ++b) {
      const bool has_room =
          (30 * b - 20) % 50 == 0 || (30 * b - 10) % 50 == 0 || (30 * b) % 50 == 0;
      (has_room ? roomy : full).push_back(b);
    }
    // The lowest ID still in the block: 10 for block 1, but 110 for block 4, whose 100 was
    // deleted.
    const auto first_id = [](int b) { return (30 * b - 20) % 50 == 0 ? 30 * b - 10 : 30 * b - 20; };
    for (int i = 0; i < count; ++i) {
      const std::string name = "change" + std::to_string(i);
      if (spec_.name == "insert-split" || spec_.through_driver) {
        // Spreads the changes over the table: with 12 changes and 40 full blocks, i = 0, 1, 2 pick
        // positions 0, 3, 6. Block 1 then gets ID 15, which is free because committed IDs are
        // multiples of 10. The IDs stay distinct as long as there are no more changes than blocks
        // to choose from.
        add(OpType::kInsert, 0, first_id(full.at(i * full.size() / count)) + 5, name);
      } else if (spec_.name == "insert" || spec_.name == "memo") {
        const int id = first_id(roomy.at(i * roomy.size() / count)) + 5;
        // Odd changes update the row just below the gap and even ones insert into it, so that both
        // operations are swept with memo fields.
        if (spec_.memo && i % 2 == 1) {
          add(OpType::kUpdate, id - 5, id - 5, name);
        } else {
          add(OpType::kInsert, 0, id, name);
        }
      } else if (spec_.name == "update") {
        const int id = first_id(full.at(i * full.size() / count));
        add(OpType::kUpdate, id, id, name);
      } else if (spec_.name == "update-key") {
        const int id = first_id(full.at(i * full.size() / count));
        add(OpType::kUpdate, id, id + 1, name);
      } else if (spec_.name == "delete-block") {
        // Both records of a block with room, so that it empties.
        const int b = roomy.at((i / 2) * 2 * roomy.size() / count);
        // Rounding i down to an even number gives changes i and i + 1 the same block, and i % 2
        // picks one of its two rows. Changes 0 and 1 delete 40 and 60 and so empty block 2.
        std::vector<int> ids;
        for (const int id : {30 * b - 20, 30 * b - 10, 30 * b}) {
          if (id % 50 != 0) ids.push_back(id);
        }
        add(OpType::kDelete, ids.at(i % 2), ids.at(i % 2), name);
      }
    }
    return ops;
  }

  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : directory_.Names()) files[name] = directory_.Read(name);
    return files;
  }

  void Restore() const {
    // Everything goes, not just the files about to be written, since a killed child may have left
    // files that the saved state does not have.
    for (const std::string& name : directory_.Names()) {
      std::filesystem::remove(directory_.native(name));
    }
    for (const auto& [name, bytes] : pristine_) directory_.Write(name, bytes);
  }

  PxResultCode Start(const char* user) const {
    return mode_ == Mode::kShared ? PxInitEngine(user, drive_.dos()) : PXE_OK;
  }

  // Runs the change, killed at `point`, or to its end for n = 0.
  ChildRun Kill(const KillPoint& point) const {
    return RunLogged([&](Log& log) {
      // Without the lines for the totals, which are then never written, the dry run counts zero
      // writes and Run stops with a problem.
      if (Start("WRITER") != PXE_OK) return log.Line("start", 0, "failed");
      // The unprotect kind is the one whose saved table is protected, so the others start without
      // a password.
      PxSetPassword(spec_.special == Special::kUnprotect ? kPassword : nullptr);
      std::optional<Killer> killer;
      switch (spec_.special) {
        case Special::kCreate:
          killer.emplace(point);
          log.Line("code", 0,
                   std::to_string(PxCreateKeyedTable(path_, spec_.shape->fields,
                                                     spec_.shape->key_count, kPxVersion35)));
          break;
        case Special::kProtect:
        case Special::kUnprotect:
          killer.emplace(point);
          log.Line("code", 0,
                   std::to_string(spec_.special == Special::kProtect
                                      ? PxProtectTable(path_, kPassword)
                                      : PxUnprotectTable(path_, kPassword)));
          break;
        case Special::kNone: {
          if (spec_.through_driver) {
            RunThroughDriver(log, killer, point);
            break;
          }
          Session session(spec_, mode_, path_);
          log.Line("open", 0, std::to_string(session.open_code()));
          log.Line("prepare", 0, std::to_string(session.Prepare()));
          // Set only now, so that neither the opening nor the loading of heap keys uses up kill
          // points.
          killer.emplace(point);
          for (size_t i = 0; i < change_.size(); ++i) {
            log.Line("code", static_cast<int64_t>(i), std::to_string(session.Apply(change_[i])));
          }
          // Closed while the killer still counts, because an exclusive session may hold changes in
          // buffers until then.
          log.Line("close", 0, std::to_string(session.Close()));
          break;
        }
      }
      log.Line("writes", killer->writes());
      log.Line("syncs", killer->syncs());
      // Taken away before the engine shuts down, so that whatever this writes is neither counted
      // nor a place to die.
      killer.reset();
      PxExitEngine();
    });
  }

  // The change as a host makes it: each insert a statement of its own, answered when it is done.
  void RunThroughDriver(Log& log, std::optional<Killer>& killer, const KillPoint& point) const {
    host::Host host(host::MemoryMode::kHandle);
    host::Driver driver(host, "PDXDRV");
    const std::string directory = drive_.dos();
    // On a network drive the driver shares its tables, with this directory for PARADOX.NET.
    log.Line("open", 0, std::to_string(driver.Open({.options = " " + directory})));
    host::Database db(driver);
    log.Line("prepare", 0, std::to_string(db.Open({.name = directory, .user = "DRIVER"})));
    killer.emplace(point);
    for (size_t i = 0; i < change_.size(); ++i) {
      const Record& row = change_[i].record;
      // The statement takes values, not stored bytes, so the ID is decoded from the record that
      // the model expects. The name is its last 20 bytes, read up to the first zero.
      const std::optional<double> id = PxDecodeNumber(AsBytes(row).first(8));
      const std::string name(row.c_str() + row.size() - 20);
      const int16_t code = db.Insert(
          "T", {{"ID", host::Value::Double(id.value_or(0))}, {"NAME", host::Value::Text(name)}});
      log.Line("code", static_cast<int64_t>(i), std::to_string(code));
    }
    log.Line("close", 0, std::to_string(db.Close()));
    log.Line("release", 0, std::to_string(driver.Close()));
  }

  // What the engine reads of the table, in its two ways.
  struct EngineReads {
    PxResultCode open = PXE_OK;
    int64_t count = 0;
    std::vector<Record> scan, by_index;
    std::string scan_end, by_index_end;  // Why each stopped early, if it did.
  };

  EngineReads ReadThroughEngine() const {
    const ChildRun run = RunLogged([&](Log& log) {
      // In this child the codes go into the value of a line and not into its text, which is kept
      // for the records in hex.
      if (Start("READER") != PXE_OK) return log.Line("open", PXE_BUSY);
      PxSetPassword(kPassword);
      const int mode = mode_ == Mode::kShared ? kPxShared : kPxExclusive | kPxReadOnly;
      PxIndexHandle* index = nullptr;
      PxTableHandle* data = nullptr;
      if (spec_.table == kKeyed) {
        index = PxOpenKeyedTable(path_, mode, 2, 8);
        data = PxGetDataTable(index);
      } else {
        data = PxOpenHeapTable(path_, mode, 2);
      }
      if (data == nullptr) return log.Line("open", PxLastOpenCode);
      int32_t count = 0;
      PxResultCode code = PxGetRecordCount(data, count);
      log.Line("count", count, std::to_string(code));
      Record record(PxGetRecordSize(data), '\0');
      // Reads records 1 to `count` by number, as far as it can.
      const auto read_by_number = [&](const std::string& tag, const auto& read) {
        for (int32_t number = 1; number <= count; ++number) {
          const PxResultCode failure = read(number);
          if (failure != PXE_OK) return log.Line(tag + "end", failure);
          log.Line(tag, 0, Hex(record));
        }
      };
      if (index != nullptr) {
        code = PxRewindKeyedTable(index);
        // Bounded, in case the chain runs in a circle.
        for (int32_t read = 0; code == PXE_OK && read <= 4 * count + 1000; ++read) {
          code = PxNextKeyedRecord(index, Writable(record));
          if (code == PXE_OK) log.Line("scan", 0, Hex(record));
        }
        if (code != PXE_AT_END) log.Line("scanend", code);
        read_by_number("byindex", [&](int32_t number) {
          return PxReadKeyedRecord(index, number, Writable(record));
        });
        PxCloseKeyedTable(index);
      } else {
        read_by_number("scan", [&](int32_t number) {
          return PxReadHeapRecord(data, number, Writable(record));
        });
        PxCloseHeapTable(data);
      }
      PxExitEngine();
    });
    EngineReads reads;
    for (const LogLine& line : run.lines) {
      if (line.tag == "open") reads.open = static_cast<PxResultCode>(line.value);
      if (line.tag == "count") reads.count = line.value;
      if (line.tag == "scan") reads.scan.push_back(Unhex(line.text));
      if (line.tag == "byindex") reads.by_index.push_back(Unhex(line.text));
      if (line.tag == "scanend") reads.scan_end = std::to_string(line.value);
      if (line.tag == "byindexend") reads.by_index_end = std::to_string(line.value);
    }
    if (run.exit_code != 0)
      reads.scan_end = "a crash of the reader (" + std::to_string(run.exit_code) + ")";
    return reads;
  }

  // The engine must return every row that the blocks hold, and no other.
  void CompareReads(const Model& model, const std::vector<Record>& blocks, const std::string& when,
                    PointResult& result) const {
    std::vector<std::string>& findings = result.findings;
    const EngineReads reads = ReadThroughEngine();
    if (reads.open != PXE_OK) {
      // A table half made holds no row; its maker's user makes it again.
      (blocks.empty() && spec_.special == Special::kCreate ? result.notes : findings)
          .push_back(when + "the table does not open: " + std::to_string(reads.open));
      return;
    }
    const auto compare = [&](std::vector<Record> got, const std::string& how,
                             const std::string& end) {
      // Both sides are sorted copies, as set_difference requires. Repeats count: a row that the
      // blocks hold twice and a scan returns once is missing once.
      std::vector<Record> held = blocks;
      std::ranges::sort(held);
      std::ranges::sort(got);
      std::vector<Record> missing, extra;
      std::ranges::set_difference(held, got, std::back_inserter(missing));
      std::ranges::set_difference(got, held, std::back_inserter(extra));
      std::string text;
      // Those that were committed or acknowledged, as against those of the change in flight.
      const auto settled = std::ranges::count_if(missing, [&](const Record& row) {
        // True if the model is certain of the key and expects this very row, so hiding it loses
        // something that a user was told is there.
        return model.Certain(KeyOf(row)) && model.Known(KeyOf(row)) == row;
      });
      if (!missing.empty()) {
        text += Plural(missing.size(), "row") + " hidden (" + std::to_string(settled) +
                " committed or acknowledged)";
      }
      if (!extra.empty())
        text += (text.empty() ? "" : ", ") + Plural(extra.size(), "row") + " not in the blocks";
      if (!end.empty()) text += (text.empty() ? "" : ", ") + std::string("stops with ") + end;
      if (!text.empty()) findings.push_back(when + how + ": " + text);
    };
    if (reads.count != static_cast<int64_t>(blocks.size())) {
      findings.push_back(when + "the record count is " + std::to_string(reads.count) +
                         ", the blocks hold " + std::to_string(blocks.size()));
    }
    compare(reads.scan, "a scan", reads.scan_end);
    if (spec_.table == kKeyed) compare(reads.by_index, "a read by the index", reads.by_index_end);
  }

  // The rows that the blocks hold, as the file format says, and what is odd about the file.
  std::optional<ChainReport> ReadBlocks() const {
    // ReadChain reads the file's own bytes without a password, so a protected table is not
    // compared until it has been unprotected at the end of Try.
    if (!std::filesystem::exists(db_file_) || IsProtected(db_file_)) return std::nullopt;
    return ReadChain(db_file_);
  }

  // The later user's changes: inserts, updates and deletes among the rows whose state is known.
  std::vector<Op> LaterChanges(const Model& model, uint32_t seed) const {
    // The seed comes from the kill point, 2n for a write and 2n + 1 for a sync, so the same point
    // gets the same changes whenever it is run again.
    std::mt19937 random(seed);
    std::vector<Key> present = model.Present();
    std::vector<Op> ops;
    std::set<Key> touched;
    for (int i = 0; i < options_.later_changes; ++i) {
      // 0 to 4 insert, 5 to 7 update, 8 and 9 delete. With fewer than ten rows present it is
      // always an insert.
      const int what = static_cast<int>(random() % 10);
      const std::string name = "later" + std::to_string(i);
      if (what < 5 || present.size() < 10) {
        const int tens = static_cast<int>(random() % (kCommittedRows + 10));
        const int unit = static_cast<int>(1 + random() % 9);
        // Tens 12 and unit 3 make ID 123. No unit is 0, so committed IDs cannot come up, and 5 is
        // left to the inserts of Change. A skipped turn is not made up for, so there may be fewer
        // changes than asked for.
        if (unit == 5) continue;
        const Record row = MakeRow(spec_, tens * 10 + unit, name);
        if (model.rows().contains(KeyOf(row)) || !touched.insert(KeyOf(row)).second) continue;
        ops.push_back({OpType::kInsert, KeyOf(row), row});
        continue;
      }
      const size_t at = random() % present.size();
      const Key key = present[at];
      // One change per key: a second would be built on the state before the first, as the model is
      // not updated here.
      if (!touched.insert(key).second) continue;
      Record row = *model.Known(key);
      if (what < 8) {
        const Record fresh = MakeRow(spec_, 0, name);
        // Keeps the stored bytes of the ID and takes the rest from the fresh row, whose ID of 0 is
        // cut off.
        row = key + fresh.substr(8);
        ops.push_back({OpType::kUpdate, key, row});
      } else {
        ops.push_back({OpType::kDelete, key, row});
      }
    }
    return ops;
  }

  PointResult Try(const KillPoint& point) {
    PointResult result{point, {}, {}};
    Restore();
    // A copy, so that what happens at this point does not carry over to the next.
    Model model = committed_;
    const ChildRun killed = Kill(point);
    if (killed.exit_code != kKilledExit) {
      result.notes.push_back("not reached (exit " + std::to_string(killed.exit_code) + ")");
    }
    const std::optional<int64_t> closed = [&]() -> std::optional<int64_t> {
      for (const LogLine& line : killed.lines) {
        if (line.tag == "close") return std::stoll(line.text);
      }
      return std::nullopt;
    }();
    for (size_t i = 0; i < change_.size(); ++i) {
      // Stays empty if the child died before it logged an answer; the change is then in flight.
      std::optional<int64_t> code;
      for (const LogLine& line : killed.lines) {
        if (line.tag == "code" && line.value == static_cast<int64_t>(i))
          code = std::stoll(line.text);
      }
      std::optional<bool> acknowledged;
      if (code && *code != PXE_OK) {
        acknowledged = false;
      } else if (code && (mode_ == Mode::kShared || spec_.through_driver || closed == PXE_OK)) {
        // In exclusive mode an answer of OK may rest on buffers alone, so it binds only if the
        // close also succeeded. A session of 12 changes killed before that leaves the answered
        // ones in doubt as well. Shared sessions and the driver are held to each answer at once.
        acknowledged = true;
      }
      model.Apply(change_[i], acknowledged);
    }

    // Right after the crash.
    if (const auto blocks = ReadBlocks()) {
      // Notes, not findings: a header that disagrees with the blocks counts against the engine
      // only if rows are lost or misread.
      for (const std::string& oddity : blocks->oddities)
        result.notes.push_back("after the crash: " + oddity);
      CompareRows(model, blocks->records, "after the crash: ", result.findings);
      CompareReads(model, blocks->records, "after the crash: ", result);
    }

    // A later user at work.
    const std::vector<Op> later = LaterChanges(
        model, static_cast<uint32_t>(point.n * 2 + (point.operation == FileOperation::kSync)));
    const ChildRun run = RunLogged([&](Log& log) {
      if (Start("LATER") != PXE_OK) return log.Line("start", 0, "failed");
      PxSetPassword(kPassword);
      auto session = std::make_unique<Session>(spec_, mode_, path_);
      log.Line("open", 0, std::to_string(session->open_code()));
      // With no usable table left, the later user does what a real one would: create it again and
      // reopen it. Failing at that is a finding, whereas the first failed open is only a note.
      if (session->open_code() != PXE_OK && spec_.special == Special::kCreate) {
        log.Line("create", 0,
                 std::to_string(PxCreateKeyedTable(path_, spec_.shape->fields,
                                                   spec_.shape->key_count, kPxVersion35)));
        session = std::make_unique<Session>(spec_, mode_, path_);
        log.Line("reopen", 0, std::to_string(session->open_code()));
      }
      for (size_t i = 0; i < later.size(); ++i) {
        log.Line("code", static_cast<int64_t>(i), std::to_string(session->Apply(later[i])));
      }
      log.Line("close", 0, std::to_string(session->Close()));
      PxExitEngine();
    });
    std::map<std::string, int> refusals;
    std::optional<int64_t> later_closed;
    std::map<int64_t, int64_t> codes;
    for (const LogLine& line : run.lines) {
      if (line.tag == "code") codes[line.value] = std::stoll(line.text);
      if (line.tag == "close") later_closed = std::stoll(line.text);
      if (line.tag == "open" && line.text != "0") {
        (spec_.special == Special::kCreate ? result.notes : result.findings)
            .push_back("the later user's open answers " + line.text);
      }
      if ((line.tag == "create" || line.tag == "reopen") && line.text != "0") {
        result.findings.push_back("the later user's " + line.tag + " answers " + line.text);
      }
    }
    if (run.exit_code != 0)
      result.findings.push_back("the later user crashed (" + std::to_string(run.exit_code) + ")");
    for (size_t i = 0; i < later.size(); ++i) {
      const auto code = codes.find(static_cast<int64_t>(i));
      std::optional<bool> acknowledged;
      if (code != codes.end() && code->second != PXE_OK) {
        acknowledged = false;
        ++refusals[std::to_string(code->second)];
      } else if (code != codes.end() && (mode_ == Mode::kShared || later_closed == PXE_OK)) {
        acknowledged = true;
      }
      // Brings the model up to date with the second user, so the last comparison covers both. Keys
      // that the crash left in doubt were not touched and keep their allowed states.
      model.Apply(later[i], acknowledged);
    }
    for (const auto& [code, count] : refusals) {
      result.findings.push_back("the later user's changes answer " + code + " (" +
                                Plural(count, "time") + ")");
    }
    if (later_closed && *later_closed != PXE_OK) {
      result.findings.push_back("the later user's close answers " + std::to_string(*later_closed));
    }

    // The end: every acknowledged row, and the file sound.
    if (std::filesystem::exists(db_file_) && IsProtected(db_file_)) {
      // The answer travels as the child's exit status, which cannot be negative: -7 would leave as
      // 7 and be turned back in the message.
      const int code = test::RunInChild([&] { std::_Exit(-PxUnprotectTable(path_, kPassword)); });
      if (code != 0)
        result.findings.push_back("unprotecting at the end answers " + std::to_string(-code));
    }
    if (!std::filesystem::exists(db_file_)) {
      // Only rows that are certain to be there make a missing file a finding, so a creation that
      // was killed early passes.
      if (!model.Present().empty()) result.findings.push_back("the table is gone");
      return result;
    }
    const test::TableReport report = test::CheckTable(db_file_);
    std::vector<Record> rows = report.records;
    if (!report.problem.empty()) {
      result.findings.push_back("left damaged: " + report.problem);
      // The checker may have stopped at the damage, so the rows are read again along the chain,
      // which goes on as far as it can. Otherwise undamaged rows would be reported as lost.
      if (const auto blocks = ReadBlocks()) rows = blocks->records;
    }
    CompareRows(model, rows, "", result.findings);
    CompareReads(model, rows, "", result);
    return result;
  }

  const Spec& spec_;
  Mode mode_;
  SweepOptions options_;
  // Must stay ahead of drive_, path_ and db_file_: members are initialised in the order of
  // declaration, and these three are built from it or from each other.
  test::ScratchDirectory directory_;
  test::ScopedDrive drive_;
  std::string path_;
  std::filesystem::path db_file_;
  Model committed_;
  std::map<std::string, std::string> pristine_;
  std::vector<Op> change_;
  KindResult result_;
};

}  // namespace

std::string_view ModeName(Mode mode) {
  return mode == Mode::kShared ? "shared on a remote drive" : "exclusive with buffers";
}

std::vector<std::string> KindNames() {
  std::vector<std::string> names;
  for (const Spec& spec : Specs()) names.push_back(spec.name);
  return names;
}

std::string Describe(const KillPoint& point) {
  return std::string(point.operation == FileOperation::kSync ? "sync " : "write ") +
         std::to_string(point.n);
}

KindResult Sweep(const std::string& kind, Mode mode, const SweepOptions& options,
                 const std::function<void(const PointResult&)>& report) {
  // An unknown kind throws std::invalid_argument before any table is made.
  return Sweeper(FindSpec(kind), mode, options).Run(report);
}

}  // namespace qx::paradox::crash
