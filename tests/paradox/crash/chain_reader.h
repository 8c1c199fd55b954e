// Reads the records of a .DB file by following its chain of blocks as the file format describes
// it, whatever the header's counts say, and notes where the two disagree. Unlike the checker of
// tests/paradox/fixtures/, it reads a file that is not sound as far as it can.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qx::paradox::crash {

struct ChainReport {
  std::vector<std::string> records;   // In chain order.
  std::vector<std::string> oddities;  // Where the header and the blocks disagree.
};

ChainReport ReadChain(const std::filesystem::path& db_file);

}  // namespace qx::paradox::crash
