/*
 * Builds, retypes and frees the descriptors through which the host receives a query's result
 * columns. IfxDescribeColumns picks a delivered type and allocates a buffer where that type needs
 * one, IfxSetColumnTypes may then change the type within limits, and IfxReleaseColumns gives
 * everything back. A column's `delivered_type` tells which member of its value holds the buffer,
 * so the two must change together. All of them raise the shared `layout` count, which tells
 * holders of addresses to take them again.
 */
#include "informix/columns.h"

#include <algorithm>

#include "informix/query.h"
#include "informix/types.h"
#include "support/kit/common_slots.h"

namespace qx::informix {
namespace {

constexpr uint8_t kNumberTypes[] = {DOUBLE,        FLOAT,          LONG_INTEGER,
                                    SHORT_INTEGER, USHORT_INTEGER, BOOLEAN};
constexpr uint8_t kTextTypes[] = {VARYING_LMBCS, FIXED_LMBCS};
constexpr uint8_t kByteTypes[] = {VARYING_BYTES, FIXED_BYTES};
constexpr uint8_t kDateTypes[] = {BPDATETIME, BPDATE, BPDAYS};

// The types in which a column can be delivered, the best first.
std::span<const uint8_t> AlternativesTo(uint8_t native) {
  switch (FamilyOf(native)) {
    case FAMILY_NUMBER:
      return kNumberTypes;
    case FAMILY_TEXT:
      return kTextTypes;
    case FAMILY_BYTES:
      return kByteTypes;
    default:
      return kDateTypes;
  }
}

// `preferred` is a set of type codes, one to a character, whose order does not matter. The native
// type wins if it is in the set; otherwise the table's order decides. For a native FLOAT, a set of
// LONG_INTEGER and DOUBLE gives DOUBLE, which stands first in kNumberTypes. If nothing matches,
// the native type stays.
uint8_t DeliveredType(uint8_t native, std::string_view preferred) {
  const auto is_preferred = [preferred](uint8_t type) {
    return preferred.find(static_cast<char>(type)) != std::string_view::npos;
  };
  const std::span<const uint8_t> alternatives = AlternativesTo(native);
  const auto found = std::ranges::find_if(alternatives, is_preferred);
  return is_preferred(native) || found == alternatives.end() ? native : *found;
}

// One count for all connections, so a change in one also makes the others take their addresses
// again.
uint64_t layout = 0;

bool HasBuffer(uint8_t type) {
  return FamilyOf(type) == FAMILY_TEXT || FamilyOf(type) == FAMILY_BYTES;
}

// A width of 0 counts as 1, so a buffer is never empty. A width of 20 gives 22 bytes for
// PACKED_DECIMAL, 41 for text and 20 for bytes. Other types get no buffer.
void AllocateBuffer(const HostServices& host, ColumnDescriptor& column) {
  const int width = std::max<int>(column.width, 1);
  if (column.delivered_type == PACKED_DECIMAL) {
    const auto size = static_cast<uint16_t>(width + sizeof(int16_t));
    column.value.packed = {.size = size, .ref = HostBlock::Allocate(host, size).Release()};
  } else if (HasBuffer(column.delivered_type)) {
    const bool is_text = FamilyOf(column.delivered_type) == FAMILY_TEXT;
    const auto size = static_cast<uint16_t>(is_text ? 2 * width + 1 : width);
    column.value.buffer = {.size = size, .ref = HostBlock::Allocate(host, size).Release()};
  }
}

}  // namespace

uint64_t IfxColumnLayout() { return layout; }

void FreeBuffer(const HostServices& host, ColumnDescriptor& column) {
  ++layout;
  if (column.delivered_type == PACKED_DECIMAL) {
    // The adopted block is a temporary, and its destruction at the end of the statement frees the
    // memory.
    HostBlock::Adopt(host, column.value.packed.ref, column.value.packed.size);
  } else if (HasBuffer(column.delivered_type)) {
    HostBlock::Adopt(host, column.value.buffer.ref, column.value.buffer.size);
  }
  // Cleared so that no reference to the freed block remains.
  column.value = {};
}

int16_t IfxDescribeColumns(IfxConnection& connection, HostRef query, HostRef /*items*/,
                           HostRef /*select_list*/, ColumnSet& result, HostRef tables,
                           const char* preferred_types) {
  ++layout;
  const HostServices& host = connection.session.host;
  const IfxQuery& described = QueryOf(connection, query);
  HostArray<ColumnDescriptor> columns(host, described.select_map.size());
  size_t done = 0;
  try {
    for (const int16_t index : described.select_map) {
      const IfxQuery::KnownColumn& known = described.known[index];
      columns[done] = {.index = index,
                       .width = known.width,
                       .native_type = known.type,
                       .delivered_type = DeliveredType(known.type, TextOrEmpty(preferred_types))};
      AllocateBuffer(host, columns[done]);
      // Raised only after the buffer exists, so the handler below frees finished columns and no
      // others. The array itself is freed by its own destructor.
      ++done;
    }
  } catch (const std::bad_alloc&) {
    while (done > 0) FreeBuffer(host, columns[--done]);
    throw;
  }
  // Release passes the array to the host, while the items stay with the query and are only
  // referred to.
  result = {columns.Release(), described.items.ref(), tables, static_cast<int16_t>(done)};
  return RC_OK;
}

int16_t IfxSetColumnTypes(IfxConnection& connection, HostRef /*query*/, ColumnSet& result,
                          HostRef types) {
  // Counted before any check, so a call that fails part way has still announced its changes.
  ++layout;
  const auto* wanted = connection.memory.Lock<const uint8_t>(types);
  if (wanted == nullptr) Fail(RC_BAD_VALUE);
  for (auto& column : connection.memory.Array<ColumnDescriptor>(result.descriptors, result.count)) {
    const uint8_t type = *wanted++;
    const uint8_t present = column.delivered_type;
    if (type == present) continue;
    // The extended types share a high nibble, but only some of them have a buffer.
    if (ValueFamily(type) != ValueFamily(present) || FamilyOf(type) != FamilyOf(present) ||
        type == PACKED_DECIMAL) {
      Fail(RC_BAD_VALUE);
    }
    // Must come before the new type is stored, as FreeBuffer goes by `delivered_type` to find the
    // block.
    if (present == PACKED_DECIMAL) FreeBuffer(connection.session.host, column);
    column.delivered_type = type;
  }
  return RC_OK;
}

int16_t IfxReleaseColumns(IfxConnection& connection, HostRef /*query*/, ColumnSet& result) {
  ++layout;
  const HostServices& host = connection.session.host;
  // Adopting the array frees it at the end of the scope, after the loop has freed the buffers that
  // its descriptors refer to.
  const auto columns = HostArray<ColumnDescriptor>::Adopt(host, result.descriptors, result.count);
  for (ColumnDescriptor& column : columns) FreeBuffer(host, column);
  result = {host.null_ref, host.null_ref, host.null_ref, 0};
  return RC_OK;
}

}  // namespace qx::informix
