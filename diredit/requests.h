// What DIREDIT asks of the requester. Each request leaves its outcome in the SQLCA.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/requester/requester.h"

namespace qx::diredit {

// The texts are in the system code page, without trailing blanks.
struct DirEdRecord {
  std::string alias;
  std::string database;
  std::string node;
  std::string comment;
  uint16_t code_page = 0;
  char adapter = '0';
};

// Appends the entries in the directory's order; after a failure, those before it.
bool DirEdScanDirectory(std::vector<DirEdRecord>& records, Sqlca& sqlca);

bool DirEdCatalog(const DirEdRecord& record, Sqlca& sqlca);
bool DirEdUncatalog(const DirEdRecord& record, Sqlca& sqlca);

enum class Modified { kYes, kNo, kOldOneLost };

// The SQLCA tells why the new record was refused, not how the old one was put back.
Modified DirEdModify(const DirEdRecord& changed, const DirEdRecord& old, Sqlca& sqlca);

struct Complaint {
  std::string text;
  bool is_information = false;
};

Complaint ComplaintFor(const Sqlca& sqlca);

}  // namespace qx::diredit
