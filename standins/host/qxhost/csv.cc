#include "standins/host/qxhost/csv.h"

#include <stdexcept>
#include <string_view>

#include "standins/host/qxhost/terminal.h"

namespace qx::qxhost {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr bool EndsField(int c) { return c == ',' || c == '\n' || c == EOF; }

}  // namespace

bool CsvReader::Read(Record& record) {
  if (record_line_ == 0) SkipByteOrderMark();
  record.clear();
  record_line_ = next_line_;
  // A signal that came while the last record was being stored would not end the wait for this one.
  ThrowIfInterrupted();
  int c = Next();
  if (c == EOF) return false;
  while (true) {
    std::string& field = record.emplace_back();
    const int end = c == '"' ? ReadQuoted(field) : ReadPlain(c, field);
    if (end != ',') return true;
    c = Next();
  }
}

int CsvReader::Next() {
  int c = EOF;
  if (read_ahead_.empty()) {
    c = std::getc(input_);
  } else {
    c = static_cast<unsigned char>(read_ahead_.front());
    read_ahead_.erase(0, 1);
  }
  if (c == '\n') ++next_line_;
  if (c == EOF) {
    // Ctrl-C also ends the program that feeds us, perhaps in the middle of a line.
    ThrowIfInterrupted();
    if (std::ferror(input_) != 0) throw std::runtime_error("cannot read the input");
  }
  return c;
}

void CsvReader::SkipByteOrderMark() {
  while (read_ahead_ != kByteOrderMark && kByteOrderMark.starts_with(read_ahead_)) {
    const int c = std::getc(input_);
    if (c == EOF) return;
    read_ahead_.push_back(static_cast<char>(c));
  }
  if (read_ahead_ == kByteOrderMark) read_ahead_.clear();
}

int CsvReader::ReadPlain(int first, std::string& field) {
  int c = first;
  for (; !EndsField(c); c = Next()) field.push_back(static_cast<char>(c));
  if (c != ',' && field.ends_with('\r')) field.pop_back();
  return c;
}

int CsvReader::ReadQuoted(std::string& field) {
  int c = Next();
  for (; c != '"' || (c = Next()) == '"'; c = Next()) {
    if (c == EOF) throw std::runtime_error("a quoted field has no closing quote");
    field.push_back(static_cast<char>(c));
  }
  if (c == '\r') c = Next();
  if (!EndsField(c)) throw std::runtime_error("a field goes on after its closing quote");
  return c;
}

std::string FormatCsv(const Record& record) {
  std::string line;
  for (const std::string& field : record) {
    if (&field != record.data()) line += ',';
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (const char c : field) line.append(c == '"' ? 2 : 1, c);
    line += '"';
  }
  return line + '\n';
}

}  // namespace qx::qxhost
