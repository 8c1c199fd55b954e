// Feeds arbitrary trees, cycles and nested queries included, to both dialects. Whatever names and
// values they hold, a finished statement must be one statement, with no comment and no open quote.

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "sqlgen/informix_dialect.h"
#include "sqlgen/odbc_dialect.h"
#include "sqlgen/statements.h"
#include "standins/host/host.h"
#include "standins/host/request.h"
#include "tests/sqlgen/connection.h"

namespace qx::sqlgen {
namespace {

// The arrays carry no length, so every index is drawn within them, or is -1.
constexpr int16_t kNodes = 16;
constexpr int16_t kItems = 4;
constexpr int16_t kTables = 3;

// Nodes keep the address of nested_, so an object must stay where it was built; the nodes of a
// copy would still lead to the original.
class RandomQuery {
 public:
  RandomQuery(ByteView input, HostMemory memory) : input_(input), request_(memory) {
    const HostRef nodes = request_.Array(std::vector<ConditionNode>(kNodes));
    const HostRef other_nodes = request_.Array(std::vector<ConditionNode>(kNodes));
    for (const HostRef array : {nodes, other_nodes}) {
      // Only the address of nested_ goes into a node, so nodes can be drawn before that query is
      // filled in. Its condition is the second array, whose nodes may point back to it, so it can
      // contain itself.
      for (ConditionNode& node : memory.Array<ConditionNode>(array, kNodes)) node = Node();
    }

    std::vector<SelectItem> items;
    for (int i = 0; i < kItems; ++i) items.push_back(Item(other_nodes));
    std::vector<TableRef> tables;
    for (int i = 0; i < kTables; ++i) tables.push_back(*request_.Ref({"t" + Text(), "", Text()}));

    outer_ = {request_.Array(tables), request_.Array(items), nodes,
              request_.null(),        request_.List({0}),    request_.null(),
              /*table_count=*/1};
    nested_ = outer_;
    nested_.where = other_nodes;
    nested_.first_table = 1;
    // The nested tables start at 1 and number at most 2, so the last index is 2, the end of the
    // array.
    nested_.table_count = Index(kTables);
  }

  SelectRequest select() const {
    return {outer_, request_.null(), request_.null(), request_.null()};
  }

 private:
  uint8_t Byte() { return input_.Le<uint8_t>(); }
  // Gives -1 to count - 1. With a count of 4, byte 3 gives 4 % 5 - 1 = 3, byte 4 gives -1, and
  // byte 0 gives 0.
  int16_t Index(int16_t count) { return static_cast<int16_t>((Byte() + 1) % (count + 1) - 1); }
  std::string Text() { return std::string(AsText(input_.Take(Byte() % 8))); }

  SelectItem Item(HostRef expression) {
    SelectItem item = {Index(kTables), static_cast<int16_t>((Byte() + 1) % (ITEM_NONE + 1))};
    item.ref = item.kind == ITEM_EXPRESSION ? expression : request_.Text("c" + Text());
    return item;
  }

  ConditionNode Node() {
    // Byte 0 gives (0 + 2) % 6 = 2, a column. Byte 4 gives 0, which is none of the kinds, so the
    // dialects meet that too.
    ConditionNode node = {.kind =
                              static_cast<int16_t>((Byte() + NODE_COLUMN) % (NODE_SUBQUERY + 1))};
    if (node.kind == NODE_CONSTANT) return Constant();
    if (node.kind == NODE_COLUMN) node.value.item = Index(kItems);
    if (node.kind == NODE_SUBQUERY) node.value.query = &nested_;
    if (node.kind == NODE_OPERATOR) {
      // The code may be any byte, reserved ones included. An operand may be this node or an
      // earlier one, which makes cycles.
      node.value.op = {Byte(), {Index(kNodes), Index(kNodes), Index(kNodes)}};
    }
    return node;
  }

  ConditionNode Constant() {
    const uint8_t type = Byte();
    if (type == PACKED_DECIMAL) {
      return host::ConstantNode(request_.Constant(host::Value::Packed(Text(), Byte())));
    }
    if (ValueFamily(type) == FAMILY_TEXT) {
      return host::ConstantNode(request_.Constant(host::Value::Text(Text())));
    }
    // The eight bytes are taken as they come, whatever the type, so a real may be NaN or infinite.
    return {.value = {.real = input_.Le<double>()}, .type = type, .kind = NODE_CONSTANT};
  }

  ByteReader input_;
  host::Request request_;
  QueryDescription outer_;
  QueryDescription nested_;
};

bool IsOneStatement(std::string_view sql) {
  int depth = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const std::string_view rest = sql.substr(i);
    if (rest.starts_with(';') || rest.starts_with("--") || rest.starts_with("/*")) return false;
    if (sql[i] == '(') ++depth;
    // Falling below zero fails at once, so )( is refused although its counts match.
    if (sql[i] == ')' && --depth < 0) return false;
    // Jumps to the closing quote, so the semicolon in ('a;b') is never looked at. A doubled quote
    // reads as two strings side by side.
    if (sql[i] == '\'' || sql[i] == '"' || sql[i] == '`') i = sql.find(sql[i], i + 1);
    // Without this test, ++i would wrap npos to 0 and the scan would start again without end.
    if (i == std::string_view::npos) return false;
  }
  return depth == 0;
}

void Generate(const Dialect& dialect, const RandomQuery& query) {
  std::array<char, 4096> sql;
  // The buffer starts uninitialized, so it is read only after GEN_OK, up to its first NUL.
  if (GenSelect(dialect, query.select(), sql) == GEN_OK && !IsOneStatement(sql.data()))
    std::abort();
}

}  // namespace
}  // namespace qx::sqlgen

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx::sqlgen;
  static qx::host::Host host(qx::host::MemoryMode::kHandle);
  static const SqlTokenTable tokens = SqlTokenTable::Odbc();

  const RandomQuery query(std::as_bytes(std::span(data, size)), host.memory());
  const Connection connection = TestConnection(host.services());
  Generate(OdbcDialect(connection, tokens, {.name_quote = '"'}), query);
  Generate(OdbcDialect(connection, tokens,
                       {.standard_literals = false, .name_quote = '`', .upper_case_names = true}),
           query);
  Generate(InformixDialect(connection, InformixDialect::kOnLineEngine), query);
  return 0;
}
