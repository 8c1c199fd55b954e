// Loads the input as a DBCORE template, and expands each of its system patterns with a term of
// every kind.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/expansion.h"
#include "core/text/host_refs.h"
#include "standins/host/host.h"
#include "standins/host/request.h"

namespace qx::core {
namespace {

using host::Value;

constexpr int kLowestPattern = -90;

host::Select SampleQuery() {
  // One list mixes many value types, and its first text holds both a quote and a backslash, so
  // that writing literals meets characters that may need escaping.
  const host::Expr values =
      host::In("A", {Value::Text("it's \\"), Value::Double(-1e300), Value::Float(0.125),
                     Value::Boolean(true), Value::Packed("\x12\x3D", 1),
                     Value::Text("ab", FIXED_BYTES), Value::DateTime(36526.5), Value::Date(2),
                     Value::Time(0.75), Value::Long(-7), host::Parameter(1)});
  const host::Expr nested = host::Nested({.from = {"U"}, .where = host::Equal("B", Value::Null())});
  return {.from = {{"T", "ann", "x"}},
          .columns = {"A", host::Apply(OP_SUM, "B")},
          .where = host::Or(values, host::Equal(host::Apply(OP_WILDCARD, "A"), nested)),
          .group_by = {"A"},
          .order_by = {{"A", false}, {host::ColumnNumber(2)}}};
}

// Terms of the second call point into columns, so an object must stay where it was built.
struct Samples {
  Samples() {
    const host::QueryArguments query = request.Query(SampleQuery());
    const HostRefs refs(host.services());
    scope.items = refs.At<const SelectItem>(query.description->items);
    PatternCall& select = calls[0];
    select[kOptionSlot] = term::CoreIdentity{};
    select[kTableSlot] = OwnTables(refs, *query.description);
    select[kColumnsSlot] = ColumnList(refs, query.order_by);
    select[kValuesSlot] = ValueList(refs, query.description->where, query.order_by);
    select[kTestSlot] = DirectionList(refs, query.directions, query.order_by);
    select[kConditionSlot] = QuerySlot(refs, *query.description, true);

    PatternCall& define = calls[1];
    define[kOptionSlot] = Always(true);
    define[kTableSlot] = term::TextRequest{"text"};
    define[kColumnsSlot] = term::SetupText{";AB;CD", '|'};
    // The count matches the size of columns, which i indexes; a larger one would reach past the
    // array.
    define[kValuesSlot] = ArgumentSlot::List(2, [&](int i) {
      return term::Definition{&columns[i], -70};
    });
    define[kTestSlot] = OnlyTest(1);
    define[kConditionSlot] = term::HostText{"? '?' \"", true};
    define[kExtraSlot] = term::NativeText{"C1"};
  }

  // The order of the members matters: request is built from host, and columns from request. The
  // constructor's body, which fills scope and calls, runs after all of them.
  host::Host host;
  host::Request request{host.memory()};
  std::array<ColumnDefinition, 2> columns = {request.Definition({"A", VARYING_LMBCS, 9}),
                                             request.Definition({"B", EXTENDED1})};
  Scope scope;
  std::array<PatternCall, 2> calls;
};

void Fuzz(std::string_view file) {
  static const Samples samples;
  const Converter converter;
  Template dialect;
  // A null answer means that the template loaded; any other input ends here.
  if (dialect.Load(file, converter) != nullptr) return;

  CoreSettings settings;
  for (int pattern = kLowestPattern; pattern < 0; ++pattern) {
    // The call is copied, so whatever an expansion does to its slots, the shared samples stay the
    // same for later patterns and inputs.
    for (PatternCall call : samples.calls) {
      // Each area is a block of its own, and they differ in size, so that every write meets an end.
      std::vector<char> area((file.size() + pattern * pattern) % 1000);
      // With a file of 200 bytes, pattern -30 gets (200 + 900) % 1000 = 100 bytes. The size can
      // also be 0, as with 900 bytes and pattern -10.
      Expansion expansion = {dialect, settings, converter, Output(area)};
      expansion.scope = samples.scope;
      CoreExpandPattern(expansion, pattern, call);
      expansion.out.Finish();
    }
  }
}

}  // namespace
}  // namespace qx::core

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input has no closing NUL, so its size goes along in the view.
  qx::core::Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
