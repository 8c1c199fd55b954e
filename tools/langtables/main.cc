// Writes LANGSVC's character tables and their directory as the definitions of langsvc/resources.h.
//
// Usage: make_langtables OUTPUT

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "langsvc/encoding.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

using platform::Charset;
using Tables = std::array<Bytes, directory::kTableCount>;

// Codes separated by blanks. A table that gives no locale carries "**" in both fields, and the
// German expansions keep it for the country alone.
struct Locales {
  std::string_view countries = "**";
  std::string_view languages = "**";
};

// Builds the header field by field on zeroed bytes, which WriteText needs, and puts the body at
// header::kBody. A name or locale list that does not leave room for a final zero in its field
// throws.
Bytes Table(std::string_view name, TableClass table_class, const Bytes& body, Locales locales = {},
            CharsetId charset = CHARSET_LMBCS) {
  Bytes table(header::kBody);
  WriteLe<uint16_t>(table, header::kSignature, kTableSignature);
  WriteText(table, header::kName, name);
  WriteLe<CharsetId>(table, header::kCharset, charset);
  WriteLe<TableClass>(table, header::kClass, table_class);
  WriteLe<uint16_t>(table, header::kRevision, kRevision);
  WriteText(table, header::kCountries, locales.countries);
  WriteText(table, header::kLanguages, locales.languages);
  Append(table, body);
  // Even a small table is as long as the header that the directory repeats.
  table.resize(std::max(table.size(), directory::kHeaderSize));
  return table;
}

// Holds two bodies in one table, to LMBCS and back. The main name is the same for every charset,
// and only the reverse name tells which one it is, such as "Translate to CP 437".
Bytes Translation(const std::string& name, CharsetId charset, const TranslateBodies& bodies) {
  Bytes table = Table("Translate to LMBCS", TABLE_TRANSLATE, {}, {}, charset);
  // Table was given no body but may have padded its result. Setting the exact size here makes the
  // first body start at kToLmbcsBody in any case.
  table.resize(header::kToLmbcsBody);
  WriteText(table, header::kReverseName, "Translate to " + name);
  WriteLe<CharsetId>(table, header::kSecondCharset, CHARSET_LMBCS);
  Append(table, bodies.to_lmbcs);
  // The offset is taken before the second body is appended, so it is where that body starts. The
  // field has 32 bits, but Checked16 still refuses an offset above 65535.
  WriteLe<uint32_t>(table, header::kFromLmbcsBodyOffset, Checked16(table.size()));
  Append(table, bodies.from_lmbcs);
  return table;
}

Bytes Collation(std::string_view name, Locales locales, const Alphabet& alphabet = {}) {
  Bytes table = Table(name, TABLE_COLLATE, CollationBody(alphabet), locales);
  // The header has to agree with the keys: CollationBody has already used the heavy weight for the
  // capitals, and this byte records it. The default alphabet adds no letters after Z and does not
  // set the byte.
  if (alphabet.upper_case_weight == kHeavyUpperCaseWeight) {
    WriteLe<uint8_t>(table, header::kClassBytes, kHeavyUpperCase);
  }
  return table;
}

// Each letter must be in the list of letters that collate as two, otherwise ExpansionBody throws
// while looking up its second letter.
Bytes Expansions(const std::string& name, Locales locales, std::u32string_view letters) {
  return Table("Collate 1 to 2 Table " + name, TABLE_COLLATE_1TO2, ExpansionBody(letters), locales);
}

// In the order of their resource numbers, which callers may rely on.
Tables MakeTables() {
  // The position fixes the number: the first table is resource 1, and a table inserted in the
  // middle would renumber all that follow. The count must equal directory::kTableCount, or the
  // array does not convert to Tables and the code does not compile.
  return std::to_array({
      Table("Property Table", TABLE_PROPERTY, PropertyBody()),
      Table("To Upper Table", TABLE_TO_UPPER, UpperCaseBody()),
      Table("To Upper Table w/French casing rules", TABLE_TO_UPPER, FrenchUpperCaseBody(),
            {"FR", "fr"}),
      Table("To Lower Table", TABLE_TO_LOWER, LowerCaseBody()),
      Translation("DEC MCS", CHARSET_DEC_MCS, EightBitTranslation(Charset::kDecMcs)),
      Translation("ANSI (CP 1252)", CHARSET_ANSI, EightBitTranslation(Charset::kCp1252)),
      Translation("CP 437", CHARSET_CP437, EightBitTranslation(Charset::kCp437)),
      Translation("CP 850", CHARSET_CP850, EightBitTranslation(Charset::kCp850)),
      Translation("IBM CP 852", CHARSET_CP852, EightBitTranslation(Charset::kCp852)),
      Translation("CP 860", CHARSET_CP860, EightBitTranslation(Charset::kCp860)),
      Translation("CP 863", CHARSET_CP863, EightBitTranslation(Charset::kCp863)),
      Translation("CP 865", CHARSET_CP865, EightBitTranslation(Charset::kCp865)),
      Translation("ISO 8859-1 (Latin 1)", CHARSET_ISO8859_1,
                  EightBitTranslation(Charset::kIso8859_1)),
      Translation("LICS", CHARSET_LICS, AsciiTranslation()),
      Translation("Mac Script 0", CHARSET_MAC_SCRIPT0, EightBitTranslation(Charset::kMacScript0)),
      Translation("CP 932", CHARSET_CP932, DoubleByteTranslation(kGroupCp932)),
      Collation("Generic International", {}, {.has_flags = true}),
      Collation("Nordic (Denmark/Norway)", {"DK NO", "da no"},
                {.after_z = U"æä øö å", .upper_case_weight = kHeavyUpperCaseWeight}),
      Collation("Sweden/Finland", {"SE FI", "sv fi"}, {.after_z = U"å äæ öø"}),
      Collation("Japanese", {"JP", "ja"}),
      Table("Compose Table", TABLE_COMPOSE, ComposeBody()),
      Table("Fallback Table", TABLE_FALLBACK, FallbackBody()),
      Table("To Full Pitch Table", TABLE_TO_FULL_PITCH, FullPitchBody()),
      Table("To Half Pitch Table", TABLE_TO_HALF_PITCH, HalfPitchBody()),
      Expansions("for German", {"**", "de"}, U"äÄöÖüÜß"),
      Expansions("Generic International", {"NL", "nl"}, U"æÆ"),
      Expansions("for France", {"FR", "fr"}, U"æÆœŒ"),
      Table("2 to 1 Collation table for Spanish", TABLE_COLLATE_2TO1, SpanishContractionBody(),
            {"**", "es"}),
      Table("Unicode Non-Spacing Mark Table", TABLE_NONSPACING_MARKS, NonSpacingMarkBody(), {},
            CHARSET_ANY),
      Translation("Unicode (CP 1200)", CHARSET_UNICODE, UnicodeTranslation()),
      Table("Char Set Registry String -> Value conversion table", TABLE_REGISTRY_NAME_TO_VALUE,
            RegistryByNameBody()),
      Table("Char Set Registry Value -> String conversion table", TABLE_REGISTRY_VALUE_TO_NAME,
            RegistryByValueBody()),
      Table("Strip Accents Table", TABLE_STRIP_ACCENTS, StripAccentsBody()),
      Translation("BIG-5", CHARSET_BIG5, DoubleByteTranslation(kGroupBig5)),
      Collation("Taiwan Collation", {"TA", "ch"}),
      Translation("KS", CHARSET_KS, DoubleByteTranslation(kGroupKs)),
      Collation("Korea Collation", {"KO", "ko"}),
      Collation("Latin 2 Collation", {"HU PO CZ RO AL", "hu po cz sl ro al"}),
  });
}

// Numbers below 10 get a zero in front, so 7 ends in "07" and 12 in "12".
std::string ResourceName(size_t number) {
  return directory::kResourceNumberMark + std::string(number < 10 ? "0" : "") +
         std::to_string(number);
}

Bytes MakeDirectory(const Tables& tables) {
  Bytes entries;
  for (size_t i = 0; i < tables.size(); ++i) {
    // Works on a copy, since the full table is still to be written by itself or already has been.
    Bytes entry = tables[i];
    // Two steps on purpose: the first cuts off the body, and the second grows the entry with
    // zeros. A single resize to the entry size could leave bytes of the body behind the header,
    // where the resource name needs zeros.
    entry.resize(directory::kHeaderSize);
    entry.resize(directory::kEntrySize);
    // Resource numbers start at 1, array positions at 0.
    WriteText(entry, directory::kResourceName, ResourceName(i + 1));
    Append(entries, entry);
  }
  entries.resize(directory::kPaddedSize);
  return entries;
}

// Needs at least one byte, because an array without a stated size cannot have an empty
// initializer. Tables meet this, being padded to the length of a header.
void WriteArray(std::ostream& out, const std::string& name, const Bytes& bytes) {
  constexpr size_t kBytesPerLine = 32;
  out << "const unsigned char " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A line break comes before bytes 0, 32, 64 and so on. std::byte has no stream output, hence
    // the conversion to a number. The comma after the last value is allowed in an initializer.
    out << (i % kBytesPerLine == 0 ? "\n" : "") << std::to_integer<int>(bytes[i]) << ',';
  }
  out << "\n};\n";
}

void WriteResources(const char* path) {
  // All tables are built before the file is opened, so a table that cannot be built leaves an
  // existing output as it was.
  const Tables tables = MakeTables();
  std::ofstream out;
  // Set before open, so that a path that cannot be opened throws like any later failure to write.
  out.exceptions(std::ios::failbit | std::ios::badbit);
  out.open(path);
  out << "// Written by tools/langtables.\n"
         "#include \"langsvc/resources.h\"\n"
         "namespace qx::langsvc {\n";
  // Gathers the array names while the arrays are written, because the list of pointers can only
  // refer to arrays defined above it.
  std::string names;
  for (size_t i = 0; i < tables.size(); ++i) {
    // The number in the name is the resource number, so kTable1 is element 0 of kTableResources.
    const std::string name = "kTable" + std::to_string(i + 1);
    WriteArray(out, name, tables[i]);
    names += name + ",\n";
  }
  out << "const unsigned char* const kTableResources[] = {\n" << names << "};\n";
  WriteArray(out, "kDirectoryResource", MakeDirectory(tables));
  // Stands apart from the numbered tables: it has neither a resource number nor an entry in the
  // directory.
  WriteArray(out, "kLeadByteResource",
             Table("LMBCS Lead Byte Table", TABLE_LEAD_BYTE, LeadByteBody()));
  out << "}\n";
  // Closing here flushes the rest while exceptions can still be reported. The destructor would
  // close the file too, but would keep a failure to itself.
  out.close();
}

}  // namespace
}  // namespace qx::langsvc

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_langtables OUTPUT\n";
    return EXIT_FAILURE;
  }
  try {
    qx::langsvc::WriteResources(argv[1]);
  } catch (const std::exception& error) {
    // Reached by failures of the stream as well as by values that do not fit a table, since both
    // derive from std::exception.
    std::cerr << "make_langtables: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
