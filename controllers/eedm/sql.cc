#include "controllers/eedm/sql.h"

#include <algorithm>
#include <optional>

namespace qx::eedm {
namespace {

constexpr char kProgramId[] = "QXPRECMPQXEEDM  DIDER   QX0000010       ";
static_assert(sizeof(kProgramId) == sizeof(ProgramId) + 1);

constexpr uint16_t kSqldaId = 3;
constexpr int kImmediateSection = 11;
constexpr int kTransactionSection = 0;

struct Operands {
  Sqlda* input = nullptr;
  Sqlda* output = nullptr;
  std::optional<std::string_view> text = std::nullopt;
};

void Call(SqlCall call, int section, Sqlca& sqlca, const Operands& operands = {}) {
  const auto& [input, output, text] = operands;
  RqStartStatement(reinterpret_cast<const ProgramId*>(kProgramId), 0, &sqlca);
  if (input != nullptr || output != nullptr) {
    RqUseSqlda(kSqldaId, input != nullptr ? input : output, 0);
  }
  if (text) RqStatementText(static_cast<uint16_t>(text->size()), text->data(), 0);
  RqCall(call, static_cast<uint16_t>(section), input != nullptr ? kSqldaId : 0,
         output != nullptr ? kSqldaId : 0, 0);
  RqStopStatement(0);
}

// Even an empty one has room for a variable.
size_t SqldaSize(size_t count) {
  return sizeof(Sqlda) + std::max<size_t>(count, 1) * sizeof(SqlVariable);
}

}  // namespace

Descriptor::Descriptor(std::string_view eye_catcher, size_t count,
                       std::pmr::memory_resource* memory)
    : storage_(SqldaSize(count) / sizeof(Unit), memory) {
  EedmSetSqlda(sqlda(), eye_catcher, count);
}

void EedmSetSqlda(Sqlda& sqlda, std::string_view eye_catcher, size_t count) {
  eye_catcher.copy(sqlda.eye_catcher, sizeof(sqlda.eye_catcher));
  sqlda.size = static_cast<int32_t>(SqldaSize(count));
  sqlda.capacity = sqlda.used = static_cast<int16_t>(count);
}

void EedmSqlPrepare(int section, std::string_view text, Sqlca& sqlca, Sqlda& result) {
  Call(SqlCall::kPrepare, section, sqlca, {.output = &result, .text = text});
}

void EedmSqlDescribe(int section, Sqlca& sqlca, Sqlda& result) {
  Call(SqlCall::kDescribe, section, sqlca, {.output = &result});
}

void EedmSqlOpen(int section, Sqlca& sqlca, Sqlda& input) {
  Call(SqlCall::kOpen, section, sqlca, {.input = &input});
}

void EedmSqlFetch(int section, Sqlca& sqlca, Sqlda& result) {
  Call(SqlCall::kFetch, section, sqlca, {.output = &result});
}

void EedmSqlClose(int section, Sqlca& sqlca) { Call(SqlCall::kClose, section, sqlca); }

void EedmSqlExecute(int section, Sqlca& sqlca, Sqlda& input) {
  Call(SqlCall::kExecute, section, sqlca, {.input = &input});
}

void EedmSqlExecImmediate(std::string_view text, Sqlca& sqlca) {
  Call(SqlCall::kExecuteImmediate, kImmediateSection, sqlca, {.text = text});
}

void EedmSqlCommit(Sqlca& sqlca) { Call(SqlCall::kCommit, kTransactionSection, sqlca); }

void EedmSqlRollback(Sqlca& sqlca) { Call(SqlCall::kRollback, kTransactionSection, sqlca); }

}  // namespace qx::eedm
