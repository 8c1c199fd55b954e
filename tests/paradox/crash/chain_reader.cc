/*
 * Reads a Paradox table file by following its chain of blocks, collecting the records on the way.
 * Wherever the chain and the header disagree, it adds a sentence to the report's oddities. A
 * broken link or block ends the walk, but the records found so far are kept and the closing
 * comparisons with the header still run.
 */
#include "tests/paradox/crash/chain_reader.h"

#include <set>

#include "tests/common/files.h"

namespace qx::paradox::crash {
namespace {

// The lowest byte comes first: the bytes 34 12 give 0x1234. A number that would reach past the end
// of the file reads as 0.
size_t Number(const std::string& bytes, size_t offset, size_t width) {
  size_t value = 0;
  if (offset + width > bytes.size()) return 0;
  while (width-- > 0) value = value << 8 | static_cast<unsigned char>(bytes[offset + width]);
  return value;
}

}  // namespace

ChainReport ReadChain(const std::filesystem::path& db_file) {
  ChainReport report;
  const std::string bytes = test::ReadFile(db_file);
  if (bytes.size() < 88) {
    report.oddities.push_back("the header is cut short");
    return report;
  }
  const size_t record_size = Number(bytes, 0, 2);
  const size_t header_size = Number(bytes, 2, 2);
  const size_t block_size = Number(bytes, 5, 1) * 1024;
  const size_t highest = Number(bytes, 12, 2);
  if (record_size == 0 || block_size == 0) {
    report.oddities.push_back("the header has no record or block size");
    return report;
  }
  if (bytes.size() <= header_size) return report;  // No block yet.
  // Rounds up, so a partly written block counts: with a header of 2048 bytes and blocks of 4096, a
  // file of 6145 bytes holds 2.
  const size_t blocks_in_file = (bytes.size() - header_size + block_size - 1) / block_size;
  if (blocks_in_file > highest) {
    report.oddities.push_back("the file holds " + std::to_string(blocks_in_file) +
                              " blocks, the header's highest is " + std::to_string(highest));
  }
  std::set<size_t> seen;
  size_t reached = 0, last = 0;
  size_t in_use = 0;
  // Blocks are numbered from 1 and a link of 0 ends the chain. A first block of 0 in the header is
  // taken as 1.
  for (size_t block = std::max<size_t>(Number(bytes, 14, 2), 1); block != 0;) {
    // Without this check a chain that forms a ring would never end.
    if (!seen.insert(block).second) {
      report.oddities.push_back("the chain comes back to block " + std::to_string(block));
      break;
    }
    const size_t start = header_size + (block - 1) * block_size;
    // A block begins with 6 bytes of its own, with the next block's number at 0 and the last
    // record's offset at 4.
    if (start + 6 > bytes.size()) {
      report.oddities.push_back("the chain leads to block " + std::to_string(block) +
                                ", past the end of the file");
      break;
    }
    // The stored offset is where the last record starts, so one record size is added. With records
    // of 100 bytes, 200 means 300 bytes in use. An empty block stores 65436, which wraps round to
    // 0.
    const size_t used = (Number(bytes, start + 4, 2) + record_size) % 0x10000;
    if (used % record_size != 0 || used + 6 > block_size) {
      report.oddities.push_back("block " + std::to_string(block) + " has a bad last offset");
      break;
    }
    for (size_t at = 0; at < used; at += record_size) {
      report.records.push_back(bytes.substr(start + 6 + at, record_size));
    }
    ++in_use;
    reached = std::max(reached, block);
    last = block;
    block = Number(bytes, start, 2);
  }
  if (reached > highest) {
    report.oddities.push_back("the chain reaches block " + std::to_string(reached) +
                              ", past the header's highest " + std::to_string(highest));
  }
  // After a broken walk `last` is the last good block, so this may add a second oddity for the
  // same damage.
  if (last != std::max<size_t>(Number(bytes, 16, 2), 1)) {
    report.oddities.push_back("the chain ends at block " + std::to_string(last) +
                              ", the header's last is " + std::to_string(Number(bytes, 16, 2)));
  }
  if (in_use != std::max<size_t>(Number(bytes, 10, 2), 1)) {
    report.oddities.push_back("the chain has " + std::to_string(in_use) + " blocks, the header " +
                              std::to_string(Number(bytes, 10, 2)));
  }
  if (report.records.size() != Number(bytes, 6, 4)) {
    report.oddities.push_back("the blocks hold " + std::to_string(report.records.size()) +
                              " records, the header " + std::to_string(Number(bytes, 6, 4)));
  }
  return report;
}

}  // namespace qx::paradox::crash
