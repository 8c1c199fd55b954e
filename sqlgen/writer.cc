#include "sqlgen/writer.h"

#include <algorithm>
#include <cstring>

namespace qx::sqlgen {
namespace {

constexpr size_t kLongestQuotedText = 1024;
constexpr char kSubstitute = '?';

// Whether two signs that meet would start a comment or be read as one operator.
constexpr bool WouldFuse(char left, char right) {
  return ((left == '-' || left == '^') && right == '-') || (left == '/' && right == '*');
}

}  // namespace

SqlWriter::SqlWriter(const Dialect& dialect, std::span<char> buffer)
    : dialect_(dialect), host_(*dialect.connection().host), buffer_(buffer) {
  Rewind(0);
}

void SqlWriter::PutName(HostRef name) {
  char* text = Lock<char>(name, LockKind::kName);
  dialect_.PrepareName(text);
  PutNameAsGiven(text);
}

void SqlWriter::PutColumnName(HostRef name) {
  // Without a name, what follows would be taken for it: a definition's type, for one.
  if (*Lock<const char>(name, LockKind::kName) == '\0') Raise(GEN_CONVERSION);
  PutName(name);
}

void SqlWriter::PutTableName(HostRef name) {
  char* text = Lock<char>(name, LockKind::kName);
  dialect_.PrepareName(text);
  const std::string_view host_part = dialect_.HostPartOfTableName(text);
  // Without a name, the alias that follows would be taken for the table.
  if (host_part.empty()) Raise(GEN_CONVERSION);
  PutCheckedName(text, host_part);
}

void SqlWriter::PutCheckedName(std::string_view name, std::string_view checked_part) {
  const std::string native = ToNative(std::string(name).c_str());
  const bool lost_a_character =
      std::ranges::count(native, kSubstitute) > std::ranges::count(name, kSubstitute);
  const std::optional<char> quote = dialect_.NameQuote();
  const QuotedNames quoted = quote ? QuotedNames::kAllowed : QuotedNames::kRefused;
  if (lost_a_character ||
      !IsSqlName(checked_part, dialect_.lmbcs_group(), quoted, dialect_.name_rules())) {
    Raise(GEN_CONVERSION);
  }
  PutPiece(quote ? RequoteName(native, *quote) : native);
}

void SqlWriter::PutQuoted(const char* text) {
  const std::string native = ToNative(text);
  const TextForm form = dialect_.TextFormFor(native);
  if (form.is_hexadecimal) return PutHexadecimal(form.prefix, native);
  std::string doubled;
  for (const char c : native) {
    const bool is_doubled = form.doubled.find(c) != std::string_view::npos;
    doubled.append(is_doubled ? 2 : 1, c);
    const size_t limit = is_doubled ? kLongestQuotedText - 1 : kLongestQuotedText;
    if (doubled.size() > limit) Raise(GEN_BUFFER_FULL);
  }
  Put(form.prefix, Token::kQuote, doubled, Token::kQuote);
}

void SqlWriter::PutHexadecimal(std::string_view prefix, std::string_view native) {
  if (native.size() > kLongestQuotedText) Raise(GEN_BUFFER_FULL);
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  for (const char c : native) {
    const auto byte = static_cast<uint8_t>(c);
    digits += kDigits[byte >> 4];
    digits += kDigits[byte & 0xF];
  }
  Put(prefix, "X", Token::kQuote, digits, Token::kQuote);
}

void SqlWriter::Insert(size_t position, Token token) { Splice(position, dialect_.tokens()[token]); }

void SqlWriter::Rewind(size_t position) {
  length_ = position;
  buffer_[length_] = '\0';
}

std::string SqlWriter::ToNative(const char* text) const {
  std::string native(dialect_.traits().longest_text, '\0');
  const std::optional<size_t> length = dialect_.connection().to_native(text, native);
  if (!length) Raise(dialect_.traits().unconverted);
  native.resize(*length);
  // The source would take a NUL for the end of the statement.
  if (native.find('\0') != std::string::npos) Raise(GEN_CONVERSION);
  return native;
}

std::span<const int16_t> SqlWriter::LockList(HostRef list) const {
  const int16_t* words = Lock<const int16_t>(list);
  return {words + 1, static_cast<size_t>(std::max<int16_t>(words[0], 0))};
}

const char* SqlWriter::LockOptions(HostRef text) const {
  return text != 0 && IsPresent(text) ? Lock<const char>(text, LockKind::kName) : nullptr;
}

void SqlWriter::PutPiece(const NumText& number) {
  if (!number.ok()) Raise(GEN_NUMBER_FORMAT);
  PutPiece(number.view());
}

void SqlWriter::PutPiece(std::string_view text) {
  if (text.empty()) return;
  if (length_ > 0 && WouldFuse(buffer_[length_ - 1], text.front())) Splice(length_, " ");
  Splice(length_, text);
}

void SqlWriter::Splice(size_t position, std::string_view text) {
  if (length_ + text.size() >= buffer_.size()) Raise(GEN_BUFFER_FULL);
  char* gap = buffer_.data() + position;
  std::memmove(gap + text.size(), gap, length_ - position + 1);
  std::ranges::copy(text, gap);
  length_ += text.size();
}

void* SqlWriter::LockBlock(HostRef block, LockKind kind) const {
  void* address = IsPresent(block) ? host_.Lock(block, static_cast<int16_t>(kind)) : nullptr;
  if (address == nullptr) Raise(GEN_NULL_REFERENCE);
  return address;
}

}  // namespace qx::sqlgen
