#include "controllers/framework/objects.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "support/kit/host_memory.h"

namespace qx::ctl {
namespace {

const CtlPrefix& PrefixOf(const CtlRequest& object) {
  return reinterpret_cast<const CtlPrefix*>(&object)[-1];
}

// Null if the host has no memory.
void* AllocateZeroed(const HostServices& host, size_t size) {
  void* block = FixedBlock::TryAllocate(host, size).Release();
  return block != nullptr ? std::memset(block, 0, size) : nullptr;
}

int16_t StatusOfFreeing(bool freed) { return freed ? CTL_STATUS_OK : CTL_STATUS_BAD_OBJECT; }

// Frees an object that has `prefix_size` bytes in front of it.
int16_t Free(const HostServices& host, CtlHead& head, size_t prefix_size = 0) {
  head.signature = 0;
  std::byte* block = reinterpret_cast<std::byte*>(&head) - prefix_size;
  return StatusOfFreeing(FixedBlock::Adopt(host, block, prefix_size + head.size).Reset());
}

int16_t AllocConnection(CtlRequest* maker, uint32_t size, uint16_t signature) {
  if (maker == nullptr || size < sizeof(CtlRequest)) return CTL_STATUS_BAD_OBJECT;
  HostServices& host = CtlHostOf(*maker);
  auto* prefix = static_cast<CtlPrefix*>(AllocateZeroed(host, sizeof(CtlPrefix) + size));
  if (prefix == nullptr) return CTL_STATUS_NO_MEMORY;

  prefix->host = &host;
  auto* object = reinterpret_cast<CtlRequest*>(prefix + 1);
  object->head = {
      .callback = maker->head.callback,
      .parent = signature == CTL_SIGNATURE_SESSION ? maker->head.parent : maker,
      .core_value = maker->head.core_value,
      .signature = signature,
      .size = size,
  };
  maker->head.child = object;
  return CTL_STATUS_OK;
}

CtlHead* AllocBelow(CtlRequest& parent, uint32_t size, uint16_t signature) {
  auto* head = static_cast<CtlHead*>(AllocateZeroed(CtlHostOf(parent), size));
  if (head == nullptr) return nullptr;
  *head = {
      .callback = parent.head.callback, .parent = &parent, .signature = signature, .size = size};
  return head;
}

int16_t AllocCursor(CtlRequest& database, uint32_t size) {
  if (size < sizeof(CtlRequest)) return CTL_STATUS_BAD_OBJECT;
  if (database.head.child != nullptr) return CTL_STATUS_IN_USE;
  auto* cursor = reinterpret_cast<CtlRequest*>(AllocBelow(database, size, CTL_SIGNATURE_CURSOR));
  if (cursor == nullptr) return CTL_STATUS_NO_MEMORY;
  cursor->head.next = std::exchange(database.head.next, cursor);
  database.head.child = cursor;
  return CTL_STATUS_OK;
}

int16_t AllocChunk(CtlRequest& cursor, uint32_t size) {
  CtlHead* chunk =
      AllocBelow(cursor, std::max<uint32_t>(size, sizeof(CtlHead)), CTL_SIGNATURE_CHUNK);
  if (chunk == nullptr) return CTL_STATUS_NO_MEMORY;
  chunk->chunk = std::exchange(cursor.head.chunk, chunk);
  if (chunk->chunk != nullptr) chunk->chunk->newer_chunk = chunk;
  return CTL_STATUS_OK;
}

int16_t FreeChunk(const HostServices& host, CtlHead& chunk) {
  if (chunk.signature != CTL_SIGNATURE_CHUNK) return CTL_STATUS_BAD_OBJECT;
  CtlHead& before = chunk.newer_chunk != nullptr ? *chunk.newer_chunk : chunk.parent->head;
  before.chunk = chunk.chunk;
  if (chunk.chunk != nullptr) chunk.chunk->newer_chunk = chunk.newer_chunk;
  return Free(host, chunk);
}

int16_t FreeCursor(const HostServices& host, CtlRequest& cursor) {
  CtlHead& database = cursor.head.parent->head;
  if (database.child == &cursor) database.child = nullptr;
  CtlRequest** link = &database.next;
  while (*link != nullptr && *link != &cursor) link = &(*link)->head.next;
  if (*link == nullptr) return CTL_STATUS_BAD_OBJECT;
  *link = cursor.head.next;

  while (cursor.head.chunk != nullptr) {
    const int16_t status = FreeChunk(host, *cursor.head.chunk);
    if (status != CTL_STATUS_OK) return status;
  }
  return Free(host, cursor.head);
}

}  // namespace

HostServices& CtlHostOf(const CtlRequest& object) {
  const bool is_cursor = object.head.signature == CTL_SIGNATURE_CURSOR;
  return *PrefixOf(is_cursor ? *object.head.parent : object).host;
}

int16_t CtlAllocSession(CtlRequest* login, uint32_t size) {
  return AllocConnection(login, size, CTL_SIGNATURE_SESSION);
}

int16_t CtlAllocDatabase(CtlRequest* session, uint32_t size) {
  return AllocConnection(session, size, CTL_SIGNATURE_DATABASE);
}

int16_t CtlAllocCursor(CtlRequest* parent, uint32_t size) {
  if (parent == nullptr) return CTL_STATUS_BAD_OBJECT;
  if (parent->head.signature == CTL_SIGNATURE_DATABASE) return AllocCursor(*parent, size);
  if (parent->head.signature == CTL_SIGNATURE_CURSOR) return AllocChunk(*parent, size);
  return CTL_STATUS_BAD_OBJECT;
}

int16_t CtlFreeSession(CtlRequest* session) {
  if (session == nullptr) return CTL_STATUS_OK;
  if (session->head.signature != CTL_SIGNATURE_SESSION) return CTL_STATUS_BAD_OBJECT;
  return Free(CtlHostOf(*session), session->head, sizeof(CtlPrefix));
}

int16_t CtlFreeDatabase(CtlRequest* database) {
  if (database == nullptr) return CTL_STATUS_OK;
  if (database->head.signature != CTL_SIGNATURE_DATABASE) return CTL_STATUS_BAD_OBJECT;
  if (database->head.next != nullptr) return CTL_STATUS_IN_USE;
  CtlHead& session = database->head.parent->head;
  if (session.child == database) session.child = nullptr;
  return Free(CtlHostOf(*database), database->head, sizeof(CtlPrefix));
}

int16_t CtlFreeCursor(CtlHead* cursor_or_chunk) {
  if (cursor_or_chunk == nullptr) return CTL_STATUS_OK;
  CtlHead& head = *cursor_or_chunk;
  if (head.signature == CTL_SIGNATURE_CHUNK) return FreeChunk(CtlHostOf(*head.parent), head);
  if (head.signature != CTL_SIGNATURE_CURSOR) return CTL_STATUS_NOT_A_CURSOR;
  return FreeCursor(CtlHostOf(*head.parent), reinterpret_cast<CtlRequest&>(head));
}

int16_t CtlAllocBuffer(CtlRequest& object, uint32_t size) {
  if (object.buffer != nullptr) return CTL_STATUS_BAD_OBJECT;
  const HostServices& host = CtlHostOf(object);
  if (host.memory_mode == MEMORY_MODE_HANDLE) {
    const HostRef ref = host.Alloc(size, 0);
    if (ref == host.null_ref) return CTL_STATUS_NO_MEMORY;
    HostBlock block = HostBlock::Adopt(host, ref, size);
    if (!block) return CTL_STATUS_BAD_OBJECT;
    object.buffer = block.data();
    object.buffer_ref = block.Release();
  } else {
    object.buffer = host.AllocFixed(size);
    if (object.buffer == nullptr) return CTL_STATUS_NO_MEMORY;
  }
  object.buffer_size = size;
  return CTL_STATUS_OK;
}

int16_t CtlFreeBuffer(CtlRequest& object) {
  if (object.buffer == nullptr) return CTL_STATUS_BAD_OBJECT;
  const HostServices& host = CtlHostOf(object);
  void* buffer = std::exchange(object.buffer, nullptr);
  const uint32_t size = std::exchange(object.buffer_size, 0);
  if (host.memory_mode != MEMORY_MODE_HANDLE) {
    return StatusOfFreeing(host.FreeFixed(buffer, size) != 0);
  }
  host.Unlock(object.buffer_ref, 0);
  return StatusOfFreeing(host.Free(object.buffer_ref, size) != 0);
}

int16_t CtlValueSize(uint8_t output_type, int16_t column_length) {
  switch (output_type) {
    case CTL_TYPE_BOOLEAN:
    case CTL_TYPE_SHORT:
    case CTL_TYPE_USHORT:
      return sizeof(int16_t);
    case CTL_TYPE_FLOAT:
    case CTL_TYPE_LONG:
    case CTL_TYPE_DAYS:
    case CTL_TYPE_SECONDS:
      return sizeof(int32_t);
    case CTL_TYPE_DOUBLE:
    case CTL_TYPE_DATETIME:
    case CTL_TYPE_DATE:
    case CTL_TYPE_TIME:
      return sizeof(double);
    default:
      return column_length;
  }
}

}  // namespace qx::ctl
