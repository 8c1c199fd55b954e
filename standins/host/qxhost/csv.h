// Comma-separated values, a record at a time. A field in double quotes may hold commas, line ends
// and doubled quotes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qx::qxhost {

using Record = std::vector<std::string>;

class CsvReader {
 public:
  explicit CsvReader(std::FILE* input) : input_(input) {}

  // False at the end of the input. Lines end in LF or CR LF. Throws std::runtime_error for a
  // misplaced quote and when the input cannot be read.
  bool Read(Record& record);

  // The line, from 1, on which the last record began.
  size_t line() const { return record_line_; }

 private:
  int Next();
  void SkipByteOrderMark();
  // Both give the character that ended the field.
  int ReadPlain(int first, std::string& field);
  int ReadQuoted(std::string& field);

  std::FILE* input_;
  std::string read_ahead_;
  size_t next_line_ = 1;
  size_t record_line_ = 0;
};

// One line, with its LF.
std::string FormatCsv(const Record& record);

}  // namespace qx::qxhost
