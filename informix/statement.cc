/*
 * Prepares and describes a statement and lays out memory for one fetched row. A Claim reserves one
 * of ten names for as long as it lives; the statement uses that name in the library, then
 * IfxSetupColumnData sizes one block for all the columns and points each column into it. The pools
 * of names are shared by the whole module, with statements and cursors counted apart.
 */
#include "informix/statement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "informix/failure.h"
#include "informix/types.h"

namespace qx::informix {
namespace {

constexpr std::array kNames = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"};

using Pool = std::array<bool, kNames.size()>;

Pool& InUse(Claim::Of kind) {
  static Pool statements;
  static Pool cursors;
  return kind == Claim::Of::kStatement ? statements : cursors;
}

// Gives 10, one past the last index, when all are taken; IsAvailable tests for that.
int LowestFree(Claim::Of kind) {
  return static_cast<int>(std::ranges::find(InUse(kind), false) - InUse(kind).begin());
}

// Whole units keep each column's place aligned. With units of 16 bytes, 20 bytes take 20 / 16 + 1
// = 2 units, and 16 bytes also take 2.
size_t UnitsOf(const EsqlColumn& column) {
  return WRTYPMSIZE(column.sqltype, column.sqllen) / sizeof(std::max_align_t) + 1;
}

uint16_t QualifierOf(const EsqlColumn& column) {
  constexpr int kYearField = 0;
  constexpr int kYearDigits = 4;
  constexpr int kOtherFieldDigits = 2;
  const int first = EsqlFirstFieldOf(column.sqllen);
  const int last = EsqlLastFieldOf(column.sqllen);
  const int leading_digits = column.sqltype == SQLINTERVAL ? EsqlDigitsOf(column.sqllen)
                             : first == kYearField         ? kYearDigits
                                                           : kOtherFieldDigits;
  // Each later field adds two digits and its code is two higher, so the difference of the codes is
  // the number of further digits: first 0 and last 4 give 4 + 4 - 0 = 8.
  return static_cast<uint16_t>(EsqlQualifier(leading_digits + last - first, first, last));
}

void GivePlace(EsqlColumn& column, void* place, int16_t& indicator) {
  column.sqldata = place;
  if (column.sqltype == CLOCATORTYPE) {
    ::new (place) EsqlLocator{.capacity = ESQL_LIBRARY_ALLOCATES};
    return;
  }
  column.sqlind = &indicator;
  if (column.sqltype == SQLDTIME || column.sqltype == SQLINTERVAL) {
    ::new (place) EsqlTime{.qualifier = QualifierOf(column)};
  } else {
    column.sqllen = WRTYPMSIZE(column.sqltype, column.sqllen);
  }
}

}  // namespace

bool Claim::IsAvailable(Of kind) { return LowestFree(kind) < std::ssize(kNames); }

Claim::Claim(Of kind) : kind_(kind), index_(LowestFree(kind)) {
  if (!IsAvailable(kind))
    Fail(kind == Of::kCursor ? kTenCursors : kTenStatements, RC_DATABASE_ERROR);
  // Marked only after the check. If that throws, the destructor does not run and no number is
  // released by mistake.
  InUse(kind_)[index_] = true;
}

Claim::~Claim() { InUse(kind_)[index_] = false; }

const char* Claim::name() const { return kNames[index_]; }

Statement::Statement(const char* text, std::pmr::memory_resource* resource)
    : library_(number_.name(), text),
      columns_(resource),
      indicators_(resource),
      values_(resource),
      work_area_(resource),
      targets_{.columns = decltype(FetchTargets::columns)(resource)} {
  IfxSetupColumnData(library_.Describe());
  targets_.columns.resize(columns_.size());
}

Statement::~Statement() {
  for (const EsqlColumn& column : columns_) {
    if (column.sqltype == CLOCATORTYPE)
      std::free(static_cast<EsqlLocator*>(column.sqldata)->buffer);
  }
}

void Statement::IfxSetupColumnData(const EsqlDescriptor& described) {
  columns_.assign(described.sqlvar, described.sqlvar + described.sqld);
  size_t units = 0;
  int32_t longest = ESQL_TIME_TEXT_SIZE;
  for (EsqlColumn& column : columns_) {
    const std::optional<int16_t> form = FetchFormOf(column.sqltype);
    if (!form) Fail(kUnknownColumnType, RC_DATABASE_ERROR);
    column.sqltype = *form;
    units += UnitsOf(column);
    longest = std::max(longest, WRTYPMSIZE(column.sqltype, column.sqllen));
  }
  indicators_.resize(columns_.size());
  // The columns will point into these vectors, so they get their final size before any address is
  // handed out.
  values_.resize(units);
  work_area_.resize(longest + 1);

  std::max_align_t* place = values_.data();
  for (size_t i = 0; i < columns_.size(); ++i) {
    // Measured before GivePlace, which may change `sqllen`, so that the sum agrees with the units
    // counted in the first pass.
    const size_t taken = UnitsOf(columns_[i]);
    GivePlace(columns_[i], place, indicators_[i]);
    place += taken;
  }
}

}  // namespace qx::informix
