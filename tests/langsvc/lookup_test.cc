// The lookup engine, on tables of the caller's own that are written here byte by byte.

#include "tests/langsvc/fixture.h"

namespace qx::langsvc {
namespace {

// A table of one section. `section` starts after the type, entry format and the two offsets.
std::string OwnTable(char output_format, char not_found_action, char type, char entry_format,
                     const std::string& section, const std::string& data) {
  // The signature is padded to a header of 192 bytes. The 4 that follows leads from there past the
  // two format bytes and itself to the section. The section's last offset leads to the data: 6
  // bytes of its own header and then `section`, so 14 for the eight bytes of kGroup1Codes. It is
  // written as one byte, which limits `section` to 249 bytes.
  std::string table = "T3";
  table.resize(192);
  table += {output_format, not_found_action, 4, 0};
  table += {type, entry_format, 0, 0, static_cast<char>(6 + section.size()), 0};
  return table + section + data;
}

// The first and last code covered, 0x180 and 0x1FF, each in four bytes with the low one first.
const std::string kGroup1Codes = "\x80\x01\0\0\xFF\x01\0\0"s;

std::string Arithmetic(char operation, char operand) {
  return OwnTable('\x84', 0, 3, 1, kGroup1Codes + operation + '\0', {operand});
}

class OwnTables : public Langsvc {
 protected:
  // The record is handed a pointer into `table`, so the bytes must outlive the calls that use it.
  // The next Bind replaces them, which leaves room for one bound table at a time.
  void Bind(InfoRecord& record, TableClass table_class, const std::string& bytes) {
    table = bytes;
    TXS_SET_INFO_TABLE(&record, table_class, reinterpret_cast<const T3Table*>(table.data()));
  }

  std::string LookUp(const std::string& bytes, const std::string& text) {
    Bind(lmbcs, TABLE_TO_UPPER, bytes);
    return Forced(text, FORCE_UPPER, lmbcs);
  }

  std::string table;
};

TEST_F(OwnTables, ApplyEachArithmeticOperation) {
  // \x82 is code 0x182 and the operand is 3. Operation 2 adds to give 0x185, 4 multiplies to
  // 0x486, 5 divides to 0x80, and 6 and 7 shift to 0xC10 and 0x30.
  const uint32_t results[] = {0x182, 0x820000, 0x185, 0x17F,      0x486, 0x80, 0xC10,
                              0x30,  0x2,      0x183, 0x03000182, 0x82,  0x182};
  for (char operation = 0; const uint32_t expected : results) {
    const std::string result = LookUp(Arithmetic(operation++, 3), "\x82");
    // Output format \x84 gives the result as four raw bytes, which are compared with `expected` as
    // it lies in memory, low byte first.
    EXPECT_EQ(result, std::string(reinterpret_cast<const char*>(&expected), 4)) << operation - 1;
  }
}

TEST_F(OwnTables, ApplyEachNotFoundAction) {
  // \x06\xE6 lies outside the table's range, so the action alone decides. Actions 0, 1 and 7 copy
  // the character; the others write fixed bytes.
  const std::string results[] = {"\x06\xE6", "\x06\xE6", "\0"s,       "\1",
                                 "\0"s,      "\0\0"s,    "\0\0\0\0"s, "\x06\xE6"};
  for (char action = 0; const std::string& expected : results) {
    EXPECT_EQ(LookUp(OwnTable(1, action++, 2, 1, kGroup1Codes, "x"), "\x06\xE6"), expected);
  }
}

TEST_F(OwnTables, CompareOnlyAsManyBytesAsAKeyHasAndRespellTheResult) {
  const std::string list = OwnTable(0x45, 1, 1, 7, "\2\0\1\x08"s,
                                    "\x82\0\x01\x90\x01\x07\0z"
                                    "\xE6\x10\x10\xB6\x06\xE7\0\0"s);
  // The section gives two entries of 8 bytes with keys of 1, so \x06\xE6 is found by \xE6 alone
  // and \x83, which has no entry, is copied. The result is respelled for group 1: \x01\x90 shrinks
  // to \x90.
  EXPECT_EQ(LookUp(list, "\x82\x83\x06\xE6"), "\x90\x01\x07z\x83\x10\x10\xB6\x06\xE7");
}

TEST_F(OwnTables, MatchSequencesOfUnicodeUnits) {
  InfoRecord unicode = NativeRecord(CHARSET_UNICODE);
  Bind(unicode, TABLE_UNICODE_11,
       OwnTable(2, 1, 1, 2, "\1\0\x08\x0A"s, "e\0\x02\x03\x01\x03\0\0\xBF\x1E"s));
  // The key has room for four units, and its three are padded with zero. Together they become the
  // one unit 0x1EBF.
  EXPECT_EQ(Forced("a\0e\0\x02\x03\x01\x03z\0\0"s, FORCE_UNICODE_11, unicode), "a\0\xBF\x1Ez\0"s);
}

TEST_F(OwnTables, DecideWhichBytesLead) {
  Bind(japanese, TABLE_LEAD_BYTE, OwnTable(1, 2, 2, 1, "\xA1\x10\0\0\xA2\x10\0\0"s, "\1"));
  // The bound table overrides what the bytes usually mean in this group: \xA1 now leads and \x81
  // no longer does.
  EXPECT_EQ(TXS_ISLEADBYTE("\xA1", &japanese), TXS_OK);
  EXPECT_EQ(TXS_ISLEADBYTE("\x81", &japanese), TXS_FALSE);
}

TEST_F(OwnTables, GiveAStatusWhenDamaged) {
  // Operations 5, 6 and 7 divide and shift, so an operand of 0 or 32 has no defined result on a
  // 32-bit code.
  const std::string damaged[] = {
      "T4" + Arithmetic(0, 0).substr(2),
      OwnTable('\x84', 0, 4, 1, kGroup1Codes, "x"),
      Arithmetic(5, 0),
      Arithmetic(6, 32),
      Arithmetic(7, 32),
      OwnTable(5, 0, 2, 5, kGroup1Codes, "large"),
      OwnTable(0x24, 0, 2, 5, kGroup1Codes, "large"),
  };
  for (const std::string& bytes : damaged) {
    Bind(lmbcs, TABLE_COLLATE, bytes);
    int16_t order = 0;
    EXPECT_EQ(TXS_STRCMP_COLLATED("\x82", 1, "a", 1, &order, COLLATE_WITH_CASE, &lmbcs),
              TXS_ERR_TABLE_MISSING)
        << &bytes - damaged;
  }
  Bind(lmbcs, TABLE_TO_UPPER, Arithmetic(5, 0));
  const char* cursor = "a\x82z";
  EXPECT_EQ(TXS_FIND_ASCIIZ_FORCED(&cursor, 'z', &lmbcs), TXS_ERR_TABLE_MISSING);
  EXPECT_EQ(TXS_FIND(&cursor, 3, "z", FIND_IN_SET, &lmbcs), TXS_ERR_TABLE_MISSING);
  // A search that fails on the damaged table at \x82 leaves the cursor at its start, although it
  // had already passed the a.
  EXPECT_EQ(*cursor, 'a');
}

}  // namespace
}  // namespace qx::langsvc
