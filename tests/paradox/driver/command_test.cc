/*
 * Sends text commands to a database and checks their effect on tables, passwords and the command
 * text that can be read back. A command is a name, an equals sign and its arguments, with case and
 * extra blanks ignored. Passwords given to a database count for that database alone, while those
 * given to a driver pass to the databases opened from it.
 */
#include "tests/paradox/driver/fixture.h"

namespace qx::test {
namespace {

std::string CommandText(host::Database& db) {
  std::string text;
  EXPECT_EQ(db.GetCommandText(text), RC_OK);
  return text;
}

TEST_F(ParadoxDriver, APasswordProtectsATableAndBelongsToItsDatabase) {
  CreateCustomers();
  AddNumbered(2);
  const std::string plain = directory_.Read("CUST.DB");
  ASSERT_TRUE(Ok(db_.ExecuteCommand("PROTECT=CUST,secret")));
  EXPECT_EQ(CommandText(db_), "PROTECT=CUST");

  // Same driver and same directory, but the password was given through db_, so this database does
  // not know it.
  host::Database other(driver_);
  ASSERT_TRUE(Ok(other.Open({.name = directory_.dos()})));
  EXPECT_EQ(QueryCode(other), RC_ACCESS_CONFLICT);
  EXPECT_EQ(other.ExecuteCommand("UNPROTECT=CUST"), RC_BAD_PASSWORD);
  EXPECT_EQ(other.ExecuteCommand("UNPROTECT=CUST,wrong"), RC_BAD_PASSWORD);
  EXPECT_TRUE(Ok(QueryCode(db_)));

  host::Driver instance(host_, "PDXDRV");
  host::Database inheriting(instance);
  // Sixteen characters are too many. The failed opening leaves the instance usable, and the same
  // object opens with a shorter password below.
  EXPECT_EQ(instance.Open({.password = "sixteen letters!"}), RC_BAD_PASSWORD);
  EXPECT_EQ(instance.last_error().message, "PDXDRV: Error in setting password");
  ASSERT_EQ(instance.Open({.password = "secret"}), RC_OK);
  ASSERT_EQ(inheriting.Open({.name = directory_.dos()}), RC_OK);
  EXPECT_EQ(QueryCode(inheriting), RC_OK);

  ASSERT_TRUE(Ok(other.ExecuteCommand("password=secret")));
  // Needs no password of its own, because the command before has given it to this database.
  ASSERT_TRUE(Ok(other.ExecuteCommand("  Unprotect   = cust.db ")));
  EXPECT_EQ(directory_.Read("CUST.DB"), plain);
}

TEST_F(ParadoxDriver, WriteProtectionCanBeSwitched) {
  CreateCustomers();
  ASSERT_TRUE(Ok(db_.ExecuteCommand("write   protect= CUST ")));
  EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(1)}}), RC_ACCESS_CONFLICT);
  EXPECT_TRUE(Ok(QueryCode(db_)));
  ASSERT_TRUE(Ok(db_.ExecuteCommand("WRITE ENABLE=CUST")));
  EXPECT_TRUE(Ok(db_.Insert("CUST", {{"ID", Value::Double(1)}})));
}

TEST_F(ParadoxDriver, NoCommandShowsItsPassword) {
  const struct {
    std::string command;
    int16_t code;
    // What can be read back afterwards. The text is cut before the comma, or right after the
    // equals sign for PASSWORD, also when the command fails. The last case leaves the text of the
    // one before it in place, so the order of the cases matters.
    std::string kept;
  } cases[] = {
      {"", 40, ""},
      {"PROTECT", 40, "PROTECT"},
      {"PASSWORD=", 40, "PASSWORD="},
      {"WRITE ENABLE= ", 40, "WRITE ENABLE= "},
      {"SHRED=CUST", 40, "SHRED=CUST"},
      {"PROTECT=CU ST,secret", 40, "PROTECT=CU ST"},
      {"UNPROTECT=..\\X,secret", 43, "UNPROTECT=..\\X"},
      {"PASSWORD=secret, and too long", 18, "PASSWORD="},
      {"PASSWORD=secret" + std::string(200, '!'), 24, "PASSWORD="},
      {"PROTECT=NONE,secret", 43, "PROTECT=NONE"},
      {"PLUM: KITE WAND", 40, "PROTECT=NONE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db_.ExecuteCommand(c.command), c.code) << c.command;
    EXPECT_THAT(Message(), testing::Not(HasSubstr("secret")));
    EXPECT_EQ(CommandText(db_), c.kept);
  }
  EXPECT_EQ(Message(), "PDXDRV was written by its development team");
}

TEST_F(ParadoxDriver, ACommandThatCannotBeKeptIsNotRun) {
  CreateCustomers();
  // The allocation that fails is the one for keeping the command's text. The insert then works,
  // which shows that the table was not write protected.
  host_.FailAllocation(1);
  EXPECT_EQ(db_.ExecuteCommand("WRITE PROTECT=CUST"), RC_NO_MEMORY);
  EXPECT_TRUE(Ok(db_.Insert("CUST", {{"ID", Value::Double(1)}})));
}

}  // namespace
}  // namespace qx::test
