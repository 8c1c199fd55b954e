// Long seeded runs of changes, compared with a container that undergoes the same.

#include <iterator>
#include <random>

#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

struct Scenario {
  const char* name;
  Shape shape;
  int peak;             // The table grows to this size and shrinks to nothing, twice.
  int block_kilobytes;  // 0 for what the engine chooses.
  int fewest_levels;    // That its index must reach.
};

const Shape kTiny = {{{"ID", "S"}}, 1, 2};  // 1021 records a block.

const Scenario kScenarios[] = {
    {"WideKeys", kWide, 500, 0, 6},
    {"TinyRecords", kTiny, 2600, 0, 1},
    {"SmallBlocks", kNarrow, 2200, 1, 2},
};

class Model : public EngineTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  void Create(TableKind kind) {
    MakeTable(kind, GetParam().shape);
    if (const int kilobytes = GetParam().block_kilobytes; kilobytes != 0) {
      test::SetBlockKilobytes(db_file_, kilobytes);
      if (kind == kKeyed) test::SetBlockKilobytes(px_file_, kilobytes);
    }
    table_.emplace(path_);
  }

  int Below(size_t limit) { return static_cast<int>(random_() % limit); }

  Record RowWithId(int id) {
    if (GetParam().shape.record_size > 2)
      return Row(GetParam().shape, id, std::to_string(random_()));
    Record record(2, '\0');
    PxEncodeShort(static_cast<int16_t>(id), Writable(record));
    return record;
  }

  // `step` takes one random step with this chance of growing, and gives the new size.
  void GrowAndShrink(const std::function<size_t(int percent)>& step,
                     const std::function<Records()>& expected) {
    for (const bool growing : {true, false, true, false}) {
      const size_t goal = growing ? GetParam().peak : 0;
      while (step(growing ? 85 : 15) != goal && !HasFailure()) {
        if (Below(GetParam().peak / 2) == 0) Reopen(expected());
      }
      Reopen(expected());
    }
  }

  void Reopen(const Records& expected) {
    EXPECT_TRUE(table_->All() == expected);
    EXPECT_EQ(table_->Close(), PXE_OK);
    most_levels_ = std::max(most_levels_, ExpectOnDisk(expected).index_levels);
    table_.emplace(path_);
  }

  std::mt19937 random_{20};
  std::optional<Table> table_;
  int most_levels_ = 0;
};

TEST_P(Model, AHeapTableAgreesWithAVector) {
  Create(kHeap);
  Records model;
  const auto step = [&](int percent) {
    if (model.empty() || Below(100) < percent) {
      model.push_back(RowWithId(Below(30000)));
      EXPECT_EQ(table_->Add(model.back()), PXE_OK);
    } else {
      const int doomed = Below(4) == 0 ? 0 : Below(model.size());
      model.erase(model.begin() + doomed);
      EXPECT_EQ(PxDeleteHeapRecord(table_->data(), doomed + 1), PXE_OK);
    }
    if (model.empty()) return model.size();

    const int index = Below(model.size());
    Record record = RowWithId(Below(30000));
    if (Below(2) == 0) {
      model[index] = record;
      EXPECT_EQ(PxUpdateHeapRecord(table_->data(), index + 1, AsBytes(record)), PXE_OK);
    } else {
      EXPECT_EQ(table_->Read(index + 1, record), PXE_OK);
      EXPECT_TRUE(record == model[index]);
    }
    return model.size();
  };
  GrowAndShrink(step, [&] { return model; });
}

class KeyedModel : public Model {
 protected:
  void Insert() {
    const int id = Below(GetParam().peak * 8) - GetParam().peak;
    const Record record = RowWithId(id);
    const bool is_new = model_.emplace(id, record).second;
    EXPECT_EQ(table_->Add(record), is_new ? PXE_OK : PXE_KEY_VIOLATION);
    if (is_new) ExpectCursorAt(id);
  }

  void Delete() {
    const auto row = std::next(model_.begin(), Below(4) == 0 ? 0 : Below(model_.size()));
    const int id = row->first;
    EXPECT_EQ(PxDeleteKeyedRecord(table_->index(), AsBytes(row->second)), PXE_OK);
    model_.erase(row);
    ExpectCursorAt(id);
  }

  void UpdateOrSeek() {
    const int index = Below(model_.size());
    auto& [id, row] = *std::next(model_.begin(), index);
    Record record = RowWithId(id);
    if (Below(2) == 0) {
      row = record;
      EXPECT_EQ(PxUpdateKeyedRecord(table_->index(), AsBytes(record)), PXE_OK);
    } else {
      EXPECT_EQ(table_->Read(index + 1, record), PXE_OK);
      EXPECT_TRUE(record == row);
    }
    ExpectCursorAt(id);
  }

  void ExpectCursorAt(int id) {
    EXPECT_EQ(PxLastRecordNumber, std::distance(model_.begin(), model_.lower_bound(id)) + 1);
    const auto next = model_.upper_bound(id);
    EXPECT_TRUE(table_->Next() ==
                (next != model_.end() ? next->second : std::to_string(PXE_AT_END)));
  }

  std::map<int, Record> model_;
};

TEST_P(KeyedModel, AKeyedTableAgreesWithAMap) {
  Create(kKeyed);
  const auto step = [&](int percent) {
    if (model_.empty() || Below(100) < percent) {
      Insert();
    } else {
      Delete();
    }
    if (!model_.empty() && Below(3) == 0) UpdateOrSeek();
    return model_.size();
  };
  GrowAndShrink(step, [&] {
    Records records;
    for (const auto& row : model_) records.push_back(row.second);
    return records;
  });
  EXPECT_GE(most_levels_, GetParam().fewest_levels);
}

std::string NameOf(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Engine, Model, ::testing::ValuesIn(kScenarios), NameOf);
INSTANTIATE_TEST_SUITE_P(Engine, KeyedModel, ::testing::ValuesIn(kScenarios), NameOf);

}  // namespace
}  // namespace qx::paradox
