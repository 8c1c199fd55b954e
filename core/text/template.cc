/*
 * Turns a template file into the patterns, special characters and type table from which SQL is
 * written. Loading works on a separate object: it reads the alphabet, header, capabilities and
 * patterns in file order, then derives the characters, pictures and type families from certain
 * patterns, and replaces the current template once all of that has succeeded. The pattern texts
 * lie end to end in one string, and a table of extents finds them by number. Views of a text
 * therefore hold only until the next load.
 */
#include "core/text/template.h"

#include <algorithm>

#include "core/text/lists.h"
#include "core/text/pattern_numbers.h"
#include "core/text/template_reader.h"
#include "platform/ascii.h"
#include "quarrix/values.h"

namespace qx::core {
namespace {

constexpr std::string_view kMessageAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

// The index is the value class, so the order is fixed. Type 0 at the front makes class 0 that of
// no type.
constexpr std::array<uint8_t, kFirstExtendedClass> kStandardTypes = {0,
                                                                     BOOLEAN,
                                                                     DOUBLE,
                                                                     FLOAT,
                                                                     LONG_INTEGER,
                                                                     SHORT_INTEGER,
                                                                     USHORT_INTEGER,
                                                                     PACKED_DECIMAL,
                                                                     VARYING_LMBCS,
                                                                     FIXED_LMBCS,
                                                                     FIXED_BYTES,
                                                                     BPDATETIME,
                                                                     BPDATE,
                                                                     BPTIME,
                                                                     BPDAYS,
                                                                     BPSECONDS};

// A template states the dates of the formats that it suits, and this must lie between them.
constexpr DosDate kFormatDate = MakeDosDate(1990, 6, 30);

// A template must fit one block of 64 KB, with four bytes for each entry.
constexpr size_t kBytesPerEntry = 4;
constexpr size_t kLargestTemplate = UINT16_MAX;

// The 12 optional characters and the 11 that follow them.
constexpr size_t kCharacterCount = 23;
constexpr size_t kOptionalCharacters = 12;
constexpr size_t kLongestPicture = 60;

struct Header {
  DosDate oldest_format;
  DosDate date;
  uint16_t patterns;
  uint16_t system_patterns;
  uint16_t text_size;
};

// The first word counts the words. Those that are missing are 0.
Header ReadHeader(TemplateReader& reader) {
  // Words 3 and 4 are read but not used, hence the jump to 5.
  enum Word : uint8_t {
    kWordCount,
    kOldestFormat,
    kDate,
    kPatterns = 5,
    kSystemPatterns,
    kTextSize,
    kWordsRead
  };
  std::array<uint16_t, kWordsRead> words = {reader.ReadNumber()};
  // The count includes its own word. A count of 10 has words 8 and 9 read and dropped, so that the
  // reader stands behind the header; a count of 6 leaves the last two fields at 0.
  for (size_t i = 1; i < words[kWordCount]; ++i) {
    const uint16_t word = reader.ReadNumber();
    if (i < words.size()) words[i] = word;
  }
  return {.oldest_format = words[kOldestFormat],
          .date = words[kDate],
          .patterns = words[kPatterns],
          .system_patterns = words[kSystemPatterns],
          .text_size = words[kTextSize]};
}

// A template shows a picture as the way in which its database spells 1987-01-06 02:03:04.085. This
// turns the digits of that sample into the codes of controllers/util/pictures.h.
std::string PictureFromSample(std::string_view sample, std::string_view january) {
  constexpr std::string_view kCodeOfDigit = "0356784201";
  std::string picture;
  while (!sample.empty()) {
    const char c = sample.front();
    size_t used = 1;
    if (!IsAsciiDigit(c)) {
      // An empty name must be ruled out: each text starts with it, and as it takes up no
      // characters the loop would never end.
      const bool is_month = !january.empty() && sample.starts_with(january);
      picture += is_month ? '$' : c;
      // The whole name shrinks to one "$".
      if (is_month) used = january.size();
    } else if (sample.substr(1).starts_with(c)) {
      // A digit written twice stands for itself, so "00" gives a single 0.
      picture += c;
      used = 2;
    } else {
      // The 1 of "19" has just been taken for the month.
      if (c == '9' && !picture.empty()) picture.back() = '0';
      // The sample 1987-01-06 02:03:04.085 becomes 0102-03-04 05:06:07.008. Its first 1 is taken
      // as 3, the month's code, until the 9 after it turns that into 0 and adds 1.
      picture += kCodeOfDigit[c - '0'];
    }
    sample.remove_prefix(used);
  }
  return picture;
}

}  // namespace

Template::Template(std::pmr::memory_resource* memory) : patterns_(memory), texts_(memory) {
  std::ranges::copy(kMessageAlphabet, alphabet_.begin());
  std::ranges::copy(kStandardTypes, types_.begin());
  for (size_t i = kFirstExtendedClass; i < kValueClasses; ++i) {
    // The extended types count downwards: class 16 gets the family's code plus 15, and class 31
    // the code itself.
    types_[i] = static_cast<uint8_t>(FAMILY_EXTENDED + kValueClasses - 1 - i);
  }
}

ErrorName Template::Load(std::string_view file, const Converter& converter) {
  if (file.empty()) return name::kTemplateName;
  Template loaded;
  if (const ErrorName failure = loaded.Read(file)) return failure;
  for (const int needed :
       {pattern::kStandardTypes, pattern::kExtendedTypes, pattern::kExtendedTypeDigits}) {
    if (loaded.text(needed).empty()) return name::kTemplateFile;
  }
  // The characters come first, and a failure there skips the literal patterns. The type families
  // need the digits that were checked above.
  if (!loaded.ReadCharacters() || !loaded.CorePrepareLiteralPatterns(converter)) {
    return name::kTemplateFile;
  }
  loaded.AddTypeFamilies();

  // Only now does it take this template's memory, and no more of it than it needs.
  Template kept(texts_.get_allocator().resource());
  // Assigning a copy leaves the target its own memory resource, so the texts land in this
  // template's memory. The move that follows can then take over the buffers, as both sides share
  // that resource.
  kept = loaded;
  *this = std::move(kept);
  return nullptr;
}

std::string_view Template::text(int pattern) const {
  const Extent extent = ExtentOf(pattern);
  return {texts_.data() + extent.offset, extent.size};
}

// Writes through this span change the stored pattern itself, and so what later expansions read.
std::span<char> Template::mutable_text(int pattern) {
  const Extent extent = ExtentOf(pattern);
  return {texts_.data() + extent.offset, extent.size};
}

uint8_t Template::ClassOf(uint8_t type) const {
  const auto* found = std::ranges::find(types_, type);
  // Types that are not in the table share class 0 with type 0.
  return found != types_.end() ? static_cast<uint8_t>(found - types_.begin()) : 0;
}

std::string_view Template::NameOfClass(size_t value_class) const {
  const int list =
      value_class < kFirstExtendedClass ? pattern::kStandardTypes : pattern::kExtendedTypes;
  // List items count from 1, so class 18 is item 3 of the extended list.
  return CoreListItem(text(list), value_class % kFirstExtendedClass + 1);
}

std::optional<size_t> Template::ClassOfName(std::string_view name) const {
  // An empty name must match nothing, or it would find the first class for which the database has
  // no name. Standard classes are tried before extended ones.
  for (size_t value_class = 0; value_class < kValueClasses && !name.empty(); ++value_class) {
    if (NameOfClass(value_class) == name) return value_class;
  }
  return std::nullopt;
}

Template::Extent Template::ExtentOf(int pattern) const {
  const int index = system_patterns_ + pattern;
  // Numbers outside the table on either side give an empty extent, so callers may ask for any
  // pattern without checking.
  return index >= 0 && index < std::ssize(patterns_) ? patterns_[index] : Extent{};
}

ErrorName Template::Read(std::string_view file) {
  TemplateReader reader(file);
  reader.ReadAlphabet().copy(alphabet_.data(), alphabet_.size());
  const Header header = ReadHeader(reader);
  // One check covers the alphabet and the header, because the reader's failure stays set. It must
  // come before the header's values are used.
  if (reader.failed()) return name::kTemplateFile;
  // DOS dates hold the year in the highest bits, then month and day, so they compare as plain
  // numbers.
  if (header.oldest_format > kFormatDate || header.date < kFormatDate) {
    return name::kTemplateVersion;
  }
  // With 100 patterns the entries take 400 bytes, which leaves 65135 for the texts.
  if (header.system_patterns > header.patterns ||
      kBytesPerEntry * header.patterns + header.text_size > kLargestTemplate) {
    return name::kTemplateFile;
  }
  date_ = header.date;
  system_patterns_ = header.system_patterns;

  for (uint32_t& dword : capabilities_.dwords) dword = reader.ReadLong();
  reader.ExpectTerminator();

  size_t text_size = 0;
  for (size_t i = 0; i < header.patterns; ++i) {
    const std::string item = reader.ReadItem();
    // A text counts with one terminator and an empty pattern costs nothing: "AB", "" and "C" make
    // 3 + 0 + 2 = 5. The sum may stay below the header's size but not exceed it.
    if (!item.empty()) text_size += item.size() + 1;
    if (reader.failed() || text_size > header.text_size) return name::kTemplateFile;
    patterns_.push_back(Store(item));
  }
  return reader.failed() ? name::kTemplateFile : nullptr;
}

bool Template::ReadCharacters() {
  std::string block(text(pattern::kCharacters));
  if (block.size() < kCharacterCount) return false;
  // The first character is the quote for plain names, which are never quoted, so it shows how this
  // template writes "none". It is replaced among the 12 optional characters alone; further on it
  // keeps its meaning.
  const char none = block.front();
  std::replace(block.begin(), block.begin() + kOptionalCharacters, none, '\0');

  auto next = block.cbegin();
  // The quotes follow the order of NameClass, which QuoteOf uses as the index.
  for (char& quote : characters_.quotes) quote = *next++;
  characters_.substitute = *next++;
  characters_.quote_escape = *next++;
  // Eight quotes and two more characters make 10, so positions 10 and 11 are skipped.
  next = block.cbegin() + kOptionalCharacters;
  for (char* character :
       {&characters_.open_parenthesis, &characters_.close_parenthesis, &characters_.number.minus,
        &characters_.number.plus, &characters_.number.point, &characters_.number.exponent,
        &characters_.open_group, &characters_.close_group, &characters_.start_repeat,
        &characters_.end_repeat, &characters_.escape}) {
    *character = *next++;
  }
  // Remarks and literals are the host's texts, which only their quotes keep out of the SQL.
  return characters_.QuoteOf(NameClass::kRemark) != '\0' &&
         characters_.QuoteOf(NameClass::kLiteral) != '\0';
}

// Literals are put together in LMBCS and then converted like any other text.
bool Template::CorePrepareLiteralPatterns(const Converter& converter) {
  const auto replace = [this](int pattern, std::string_view replacement) {
    // Stores the new text at the end and points the entry to it. An absent pattern stays absent,
    // and the check also ensures that the index lies within the table.
    if (!text(pattern).empty()) patterns_[system_patterns_ + pattern] = Store(replacement);
  };
  const std::optional<std::string> months = converter.ToLmbcs(text(pattern::kMonthNames));
  if (!months || months->size() > text(pattern::kMonthNames).size()) return false;
  replace(pattern::kMonthNames, *months);

  for (const int picture :
       {pattern::kDatePicture, pattern::kTimePicture, pattern::kDateTimePicture}) {
    const std::optional<std::string> sample = converter.ToLmbcs(text(picture));
    if (!sample || sample->size() > kLongestPicture) return false;
    // January comes from the local copy of the names, in LMBCS like the sample, so that the two
    // can be compared.
    replace(picture, PictureFromSample(*sample, CoreListItem(*months, 1)));
  }
  return true;
}

// The second half of the pattern holds a digit for the high nibble of each extended type.
void Template::AddTypeFamilies() {
  const std::string_view digits = text(pattern::kExtendedTypeDigits);
  for (size_t i = kFirstExtendedClass; i < std::min(digits.size(), kValueClasses); ++i) {
    // The digit 3 adds 0x30 to the type. Classes beyond the end of the text keep the type that the
    // constructor gave them.
    types_[i] |= static_cast<uint8_t>(alphabet().find(digits[i]) << 4);
  }
}

Template::Extent Template::Store(std::string_view text) {
  // Offsets stay valid when the string grows and moves, and when the whole template is copied.
  const Extent extent = {static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size())};
  texts_ += text;
  return extent;
}

}  // namespace qx::core
