#include "paradox/driver/table_files.h"

#include <string>

#include "paradox/driver/system_services.h"
#include "paradox/driver/table_lock.h"
#include "paradox/engine/dos_services.h"
#include "paradox/engine/engine.h"

namespace qx::paradox {
namespace {

std::string IndexFileName(const TableSite& site) { return site.path + ".PX"; }

PdxStatus StatusOfFile(const std::string& file_name) {
  PxFindRecord found;
  if (PxFindFirstFile(file_name, 0, found) != 0) return PdxStatus::kTableFileNotFound;
  const bool is_read_only = (found.attributes & platform::kAttributeReadOnly) != 0;
  return is_read_only ? PdxStatus::kAccessDenied : PdxStatus::kNone;
}

PdxStatus StatusOfFlags(int flags, const TableSite& site) {
  if (flags == PXE_NOT_FOUND) return PdxStatus::kTableFileNotFound;
  if (flags == PXE_BAD_FILE || flags == PXE_BAD_NAME) return PdxStatus::kNotATable;
  if (flags < 0) {
    return PxErrno == kErrnoDenied ? PdxStatus::kAccessDenied : PdxStatus::kSystemError;
  }
  if ((flags & kPxTableWriteProtected) != 0) return PdxStatus::kAccessDenied;
  return (flags & kPxTableKeyed) != 0 ? StatusOfFile(IndexFileName(site)) : PdxStatus::kNone;
}

bool CheckSortOrder(PdxStatusFrame& frame, int order, const std::string& file_name) {
  if (order == PXE_NO_POSITION) return frame.Fail(PdxStatus::kUnknownSortOrder, file_name);
  return PdxMapEngineCode(frame, order, file_name);
}

bool DropIndex(PdxStatusFrame& frame, const TableSite& site) {
  const PxResultCode code = PxDropPrimaryIndex(site.path);
  if (code == PXE_DOS_ERROR && PxErrno == kErrnoDenied) {
    return frame.Fail(PdxStatus::kReadOnlyTable, site.path);
  }
  switch (code) {
    case PXE_OK:
      return true;
    case PXE_WRITE_PROTECTED:
      return frame.Fail(PdxStatus::kReadOnlyTable, site.path);
    case PXE_BAD_FILE:
    case PXE_BAD_NAME:
      return frame.Fail(PdxStatus::kTableFileNotFound, site.path);
    default:
      return frame.Fail(PdxStatus::kFileError, DescribeEngineCode(code, site.path));
  }
}

bool DeleteTableFile(PdxStatusFrame& frame, const TableSite& site) {
  const int16_t error = PxDeleteDosFile(site.FileName());
  if (error == 0) return true;
  PxErrno = ErrnoOfDosError(error);
  if (PxErrno == kErrnoDenied) return frame.Fail(PdxStatus::kReadOnlyTable, site.path);
  return PdxMapEngineCode(frame, PXE_DOS_ERROR, site.path);
}

bool ChangeProtection(PdxStatusFrame& frame, const TableSite& site,
                      decltype(PxProtectTable)& change) {
  if (site.password.empty()) return frame.Fail(PdxStatus::kBadPassword);
  TableLock lock(frame.host());
  if (!lock.PdxSetTableLock(frame, site, kLockForProtecting)) return false;
  const PxResultCode code = change(site.path, site.password.c_str());
  // The last of these is how the engine says that the password is not the table's.
  if (code == PXE_WRONG_MODE || code == PXE_BAD_ARGUMENT || code == PXE_BAD_INDEX) {
    return frame.Fail(PdxStatus::kBadPassword);
  }
  return PdxMapEngineCode(frame, code, site.path) && lock.Release(frame);
}

}  // namespace

std::optional<int> PdxCheckTableFiles(PdxStatusFrame& frame, const TableSite& site) {
  PdxStatus status = StatusOfFile(site.FileName());
  if (status == PdxStatus::kNone) {
    const int flags = PxGetTableFlags(site.path);
    status = StatusOfFlags(flags, site);
    if (status == PdxStatus::kNone) return flags;
  }
  frame.Fail(status, site.path);
  return std::nullopt;
}

bool PdxCheckSortOrders(PdxStatusFrame& frame, const TableSite& site, bool is_keyed) {
  const int order = PxReadSortOrder(site.FileName());
  if (!CheckSortOrder(frame, order, site.FileName())) return false;
  if (!is_keyed) return true;

  const std::string index_name = IndexFileName(site);
  const int index_order = PxReadSortOrder(index_name);
  if (index_order == PXE_NOT_FOUND) return frame.Fail(PdxStatus::kDirectoryNotFound, index_name);
  if (!CheckSortOrder(frame, index_order, index_name)) return false;
  return index_order == order || frame.Fail(PdxStatus::kSortOrdersDiffer, site.path);
}

bool PdxDeleteTableFiles(PdxStatusFrame& frame, const TableSite& site) {
  const std::optional<int> flags = PdxCheckTableFiles(frame, site);
  TableLock lock(frame.host());
  if (!flags || !lock.PdxSetTableLock(frame, site, kLockForDropping)) return false;
  if (site.is_shared && !lock.is_held()) return PdxMapEngineCode(frame, PXE_NOT_FOUND, site.path);
  if ((*flags & kPxTableKeyed) != 0 && !DropIndex(frame, site)) return false;
  return DeleteTableFile(frame, site) && lock.Release(frame);
}

bool PdxProtectTable(PdxStatusFrame& frame, const TableSite& site) {
  return ChangeProtection(frame, site, PxProtectTable);
}

bool PdxUnprotectTable(PdxStatusFrame& frame, const TableSite& site) {
  return ChangeProtection(frame, site, PxUnprotectTable);
}

bool PdxSetWriteProtection(PdxStatusFrame& frame, const TableSite& site, bool on) {
  return PdxMapEngineCode(frame, PxSetWriteProtect(site.path, on), site.path);
}

}  // namespace qx::paradox
