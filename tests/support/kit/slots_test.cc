/*
 * Checks the tables of function pointers through which drivers and databases are called: their
 * argument sizes, their default stubs and the adapters made by kSlot. An adapter turns a raw call
 * into a handler call, and a policy supplies the state and turns the outcome into a return code.
 * The test policy finds a Session through the object's block field and logs the codes passed to
 * Fail, so the tests can tell failures reported there from plain refusals by a handler.
 */
#include "support/kit/slots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Notes, for each slot that it is assigned to, the bytes its arguments take with 32-bit pointers.
struct ArgumentCounter {
  template <typename... Args>
  using Slot = int16_t (*)(Args...);

  // Assigning the counter to a slot makes the language deduce Args from the slot's type, so no
  // list of signatures is needed. An int16_t adds 2 and an 8-byte pointer is cut to 4. The leading
  // zero lets a slot without arguments count as 0.
  template <typename... Args>
  operator Slot<Args...>() const {
    bytes->push_back((size_t{0} + ... + std::min<size_t>(sizeof(Args), 4)));
    return nullptr;
  }

  std::vector<size_t>* bytes;
};

TEST(Slots, TakeTheClassicArgumentBytes) {
  constexpr size_t kBytes[] = {0,  32, 4,  26, 4,  8,  4,  16, 8,  16, 8,  16, 8,  12, 8,  12,
                               12, 14, 8,  18, 16, 12, 12, 16, 16, 30, 18, 24, 14, 8,  8,  8,
                               10, 32, 16, 32, 12, 8,  8,  10, 10, 6,  40, 24, 12, 28, 16, 14,
                               20, 8,  12, 8,  10, 14, 14, 14, 14, 10, 14, 10, 16, 28, 28, 36,
                               30, 32, 8,  8,  4,  4,  10, 20, 14, 16, 12, 4,  8,  8};
  std::vector<size_t> bytes;
  // The sizes are appended in filling order, driver slots first, so moving a slot breaks the match
  // even if its signature is unchanged.
  FillSlots<DriverOpTable>(ArgumentCounter{&bytes});
  FillSlots<DatabaseOpTable>(ArgumentCounter{&bytes});
  EXPECT_THAT(bytes, ElementsAreArray(kBytes));
}

TEST(Slots, NegotiationAgreesOnlyOnARangeThatHoldsVersionOne) {
  const struct {
    VersionPair lowest;
    VersionPair highest;
    int16_t major;
  } kCases[] = {
      {{1, 0}, {2, 5}, 1}, {{0, 0}, {1, 0}, 1},  {{0, 100}, {0, 100}, 1},
      {{1, 1}, {2, 5}, 0}, {{0, 0}, {0, 99}, 0}, {{1, 0}, {400, 0}, 0},
  };
  for (const auto& [lowest, highest, major] : kCases) {
    // The call returns RC_OK even without agreement, so major 0 is the only sign of it. Starting
    // from 9.9 proves that both fields are written. Version 0.100 counts as reaching 1.0, while
    // 0.99 does not.
    VersionPair agreed = {9, 9};
    EXPECT_EQ(kDriverStubs<>.NEGOTIATE_VERSION(nullptr, &lowest, &highest, &agreed), RC_OK);
    EXPECT_EQ(agreed.major, major) << highest.major << '.' << highest.minor;
    EXPECT_EQ(agreed.minor, 0);
  }
}

TEST(Slots, ErrorTextIsCutToTheBuffer) {
  char buffer[] = "......";
  SetErrorText(buffer, 0, "no room");
  SetErrorText(nullptr, 4, "no buffer");
  EXPECT_STREQ(buffer, "......");
  SetErrorText(buffer, 4, "too long");
  EXPECT_STREQ(buffer, "too");
}

// The state of a database, with handlers whose result the policy has to turn into a code.
struct Session {
  bool Choose(int16_t index) {
    if (index == kExhausts) throw std::bad_alloc();
    if (index == kBreaks) throw std::logic_error("broken");
    return index >= 0;
  }

  bool Map(int16_t type, uint8_t& mapped) const {
    mapped = static_cast<uint8_t>(type + 1);
    return true;
  }

  static constexpr int16_t kExhausts = 100;
  static constexpr int16_t kBreaks = 101;
  std::vector<int16_t> failures;
};

struct OnSession : SlotPolicy {
  static Session& SessionOf(DatabaseObject& db) { return *reinterpret_cast<Session*>(db.block); }

  // A handler's false becomes RC_BAD_VALUE here without passing through Fail, so it is not logged.
  static int16_t Run(DatabaseObject& db, auto handler) {
    return handler(SessionOf(db)) ? RC_OK : RC_BAD_VALUE;
  }

  static int16_t Unsupported(DatabaseObject& db) { return Fail(db, RC_NOT_SUPPORTED); }

  // The code is logged before the throw, which shows that a slot still returns RC_NO_MEMORY when
  // the policy itself throws.
  static int16_t Fail(DatabaseObject& db, int16_t code) {
    SessionOf(db).failures.push_back(code);
    if (code == RC_NO_MEMORY) throw std::bad_alloc();
    return code;
  }
};

int16_t AnswerWithLevel(DatabaseObject& /*db*/, int16_t level) noexcept { return level; }

// Starts from the stubs, so a slot not replaced here, such as COMMIT, answers through Unsupported.
constexpr DatabaseOpTable kSessionSlots = [] {
  DatabaseOpTable slots = kDatabaseStubs<OnSession>;
  slots.SELECT_CHARSET = kSlot<&Session::Choose, OnSession>;
  slots.MAP_TYPE = kSlot<&Session::Map, OnSession>;
  slots.SET_ISOLATION = kSlot<AnswerWithLevel>;
  return slots;
}();

class SessionSlots : public ::testing::Test {
 protected:
  Session session;
  DatabaseObject db = {.block = reinterpret_cast<uintptr_t>(&session)};
};

TEST_F(SessionSlots, HandlersGetTheArgumentsTheyAskFor) {
  uint8_t mapped = 0;
  EXPECT_EQ(kSessionSlots.MAP_TYPE(&db, 4, &mapped), RC_OK);
  EXPECT_EQ(mapped, 5);
  EXPECT_EQ(kSessionSlots.SELECT_CHARSET(&db, -1), RC_BAD_VALUE);
  // The slot takes a third argument that AnswerWithLevel does not declare; the adapter drops it.
  EXPECT_EQ(kSessionSlots.SET_ISOLATION(&db, 7, "not read"), 7);
  EXPECT_THAT(session.failures, ElementsAre());
}

TEST_F(SessionSlots, FailuresBecomeCodesThatThePolicySees) {
  EXPECT_EQ(kSessionSlots.COMMIT(&db), RC_NOT_SUPPORTED);
  // Map takes a reference, so the adapter has to refuse a null pointer before the handler runs.
  EXPECT_EQ(kSessionSlots.MAP_TYPE(&db, 4, nullptr), RC_BAD_ARGUMENT);
  EXPECT_EQ(kSessionSlots.SELECT_CHARSET(&db, Session::kExhausts), RC_NO_MEMORY);
  EXPECT_EQ(kSessionSlots.SELECT_CHARSET(&db, Session::kBreaks), RC_GENERAL_FAILURE);
  EXPECT_THAT(session.failures,
              ElementsAre(RC_NOT_SUPPORTED, RC_BAD_ARGUMENT, RC_NO_MEMORY, RC_GENERAL_FAILURE));
}

// SessionOf reads db.block, so neither a stub nor an adapter may hand a null object to the policy.
TEST_F(SessionSlots, ANullObjectIsNeverFollowed) {
  EXPECT_EQ(kSessionSlots.COMMIT(nullptr), RC_NOT_SUPPORTED);
  EXPECT_EQ(kSessionSlots.SELECT_CHARSET(nullptr, 0), RC_BAD_ARGUMENT);
}

}  // namespace
}  // namespace qx
