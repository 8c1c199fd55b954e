/*
 * Turns UTF-8 source text into fields in the engine's internal character set, and reads word
 * lists, numbers and whole files. ForEachSectionLine rests on ForEachLine, which trims, converts
 * and splits a line before it hands on the fields, and puts the line number in front of a Refusal
 * thrown on the way. Word lists take another path: a line that cannot be used is counted there and
 * does not end the reading. The functions share no state.
 */
#include "tools/dictionary/source_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/ascii.h"
#include "platform/charmap.h"
#include "spell/characters.h"

namespace qx::mkdict {
namespace {

// Well-formed UTF-8 of the shortest forms, without surrogates.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // C0 and C1 could only begin an overlong form, and F5 and above would go past U+10FFFF, so
    // they get length 0, as a stray continuation byte does.
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    const auto second = static_cast<uint8_t>(length > 1 ? text[i + 1] : 0x80);
    // The second byte settles what the lead leaves open: too low after E0 or F0 is an overlong
    // form (E0 80 80 would be U+0000), A0 and above after ED is a surrogate, and 90 and above
    // after F4 is past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string ToInternal(std::string_view utf8) {
  const std::optional<std::string> ansi = platform::Cp1252WithEuroFromUtf8(utf8);
  if (!ansi) throw Refusal("the text is not UTF-8, or has a character outside code page 1252");
  // A tab may stay, since Split takes it for a separator.
  if (std::ranges::any_of(*ansi, [](char c) { return spell::Byte(c) < ' ' && c != '\t'; })) {
    throw Refusal("the text has a control character");
  }
  return spell::SpMapCharset(*ansi, spell::MapDirection::kInward);
}

// The fields are views into `line`, so its text must outlive them.
Fields Split(std::string_view line) {
  Fields fields;
  while (!(line = Trim(line)).empty()) {
    fields.push_back(line.substr(0, line.find_first_of(" \t")));
    line.remove_prefix(fields.back().size());
  }
  return fields;
}

std::string Quoted(std::string_view word) {
  const std::string ansi = spell::SpMapCharset(word, spell::MapDirection::kOutward);
  return '"' + platform::Cp1252WithEuroToUtf8(ansi).value_or(ansi) + '"';
}

}  // namespace

void ForEachLine(std::string_view text, const std::function<void(const Fields&)>& take) {
  for (int number = 1; !text.empty(); ++number) {
    const std::string_view line = text.substr(0, text.find('\n'));
    // The last line may lack its newline: "ab" alone would ask for 3 characters of 2, so the size
    // is the limit.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    // Blank lines and comments are passed over before the conversion, so a comment may hold
    // characters that code page 1252 lacks. They still count in the line number.
    if (Trim(line).empty() || Trim(line).starts_with('#')) continue;
    try {
      // The converted line is a temporary that lives until `take` returns. Whatever `take` keeps,
      // it must copy.
      take(Split(ToInternal(Trim(line))));
    } catch (const Refusal& refusal) {
      throw Refusal("line " + std::to_string(number) + ": " + refusal.what());
    }
  }
}

void ForEachSectionLine(std::string_view text,
                        const std::function<void(std::string_view section, const Fields&)>& take) {
  std::string section;
  ForEachLine(text, [&](const Fields& fields) {
    // Only a line of one field opens a section. Lines before the first such line go to `take` with
    // an empty section name.
    if (fields.size() == 1 && fields[0].starts_with('[')) {
      section = fields[0];
    } else {
      take(section, fields);
    }
  });
}

size_t ParseNumber(std::string_view text, int base, size_t min, size_t max) {
  const std::optional<size_t> value = TextToNumber<size_t>(text, base);
  if (!value || *value < min || *value > max) {
    throw Refusal(text,
                  "is not a number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return *value;
}

Refusal::Refusal(std::string_view word, std::string_view reason)
    : std::runtime_error(Quoted(word).append(" ").append(reason)) {}

uint8_t ParseByte(std::string_view text, int base) {
  return static_cast<uint8_t>(ParseNumber(text, base, 0, UINT8_MAX));
}

ListedWords ReadWordList(std::string_view list) {
  // The list is judged as a whole: one malformed sequence makes every line of it Latin-1.
  const bool is_utf8 = IsUtf8(list);
  // Latin-1 is code page 1252 but for the controls at 0x80 to 0x9F.
  const auto from_latin1 = [](std::string_view line) -> std::optional<std::string> {
    if (std::ranges::any_of(line,
                            [](char c) { return spell::Byte(c) >= 0x80 && spell::Byte(c) < 0xA0; }))
      return {};
    return std::string(line);
  };
  ListedWords listed;
  for (std::string_view text = list; !text.empty();) {
    const std::string_view line = Trim(text.substr(0, text.find('\n')));
    // Without a newline find gives npos, and the minimum then removes just what is left. The text
    // is not empty here, so size() - 1 cannot wrap.
    text.remove_prefix(std::min(text.find('\n'), text.size() - 1) + 1);
    if (line.empty() || line.starts_with('#')) continue;
    const std::optional<std::string> ansi =
        is_utf8 ? platform::Cp1252WithEuroFromUtf8(line) : from_latin1(line);
    const bool is_word =
        ansi && std::ranges::none_of(*ansi, [](char c) { return spell::Byte(c) <= ' '; });
    if (is_word) {
      listed.words.push_back(spell::SpMapCharset(*ansi, spell::MapDirection::kInward));
    } else {
      ++listed.left_out;
    }
  }
  return listed;
}

std::string ReadInput(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Refusal("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteOutput(const std::string& path, ByteView contents) {
  std::ofstream output(path, std::ios::binary);
  output << AsText(contents);
  // Closing flushes what is still buffered, so a failure of that last write also shows in the test
  // below.
  output.close();
  if (!output) throw Refusal("cannot write " + path);
}

}  // namespace qx::mkdict
