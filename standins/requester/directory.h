// The directory of databases: a file of `DirectoryEntry` records. All of these throw a Failure.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standins/requester/requester.h"

namespace qx::requester {

struct NewEntry {
  std::string_view alias;
  std::string_view database;
  std::string_view node;
  std::string_view comment;
  uint16_t code_page = 0;
  char adapter = '0';
};

// An absent or empty directory is a Failure too.
std::vector<DirectoryEntry> ReadDirectory();

void Catalog(const NewEntry& entry);
void Uncatalog(std::string_view alias);

struct CataloguedDatabase {
  std::string name;  // In upper case, and safe as a file name.
  uint16_t code_page = 0;
};

CataloguedDatabase FindDatabase(std::string_view alias);

}  // namespace qx::requester
