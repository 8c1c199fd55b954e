/*
 * Drives the driver's file routines by key against real files in a scratch directory, so that what
 * a routine reports can be compared with what is on disk. The fixture's helpers fetch the routine,
 * check its status and pass on just the data. Handles go into one list as they are opened, and the
 * destructor closes them after the test body. Statuses are DOS error numbers, with 0 for success,
 * beside the driver's own SVC_ codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/common/faults.h"
#include "tests/common/settings.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

class ServiceFiles : public SystemServicesTest {
 protected:
  ~ServiceFiles() override {
    // This body runs before the base class's members are destroyed, so the driver is still loaded.
    // Handles left by failed opens are in the list too, which is why the result of closing is not
    // checked.
    for (const SvcFileHandle file : files_) services.Get<SvcFileCloseFn>(SVC_FILE_CLOSE)(file);
  }

  int16_t TryOpen(const std::string& name, uint16_t flags) {
    // The new list element receives the handle directly, so even a failed open leaves an entry for
    // last_handle() to show. A later open may move the elements, so this address is good for one
    // call.
    return services.Get<SvcFileOpenFn>(SVC_FILE_OPEN)(name.c_str(), flags, &files_.emplace_back());
  }

  SvcFileHandle Open(const std::string& name, uint16_t flags = OPEN_READ) {
    // Deny-none is added because tests open the same file again while earlier handles are still
    // held.
    EXPECT_EQ(TryOpen(name, flags | OPEN_DENY_NONE), 0) << name;
    return files_.back();
  }

  // The file F beside the host, with these contents.
  SvcFileHandle OpenWith(std::string_view contents, uint16_t flags) {
    directory.Write("F", contents);
    return Open("F", flags);
  }

  std::string Read(SvcFileHandle file, uint16_t count = 100) {
    std::vector<char> buffer(count);
    // The count goes in as the room in the buffer and comes back as the number of characters read.
    // At the end of the file that is 0 with status 0, so the caller gets an empty string.
    EXPECT_EQ(services.Get<SvcFileReadFn>(SVC_FILE_READ)(file, buffer.data(), count, &count), 0);
    return {buffer.data(), count};
  }

  uint16_t Write(SvcFileHandle file, std::string_view text) {
    auto count = static_cast<uint16_t>(text.size());
    // A full disk still gives status 0 here; the returned count is what tells the caller that less
    // was written.
    EXPECT_EQ(services.Get<SvcFileWriteFn>(SVC_FILE_WRITE)(file, text.data(), count, &count), 0);
    return count;
  }

  SvcFileHandle last_handle() const { return files_.back(); }

 private:
  std::vector<SvcFileHandle> files_;
};

TEST_F(ServiceFiles, BareNamesAreFoundBesideTheHostThenHereThenAlongPath) {
  const ScratchDirectory here;
  const ScratchDirectory on_path;
  const ScopedCurrentDirectory current(here.dos());
  // The leading colons put empty entries in front of the directory, and the search has to get past
  // them.
  const ScopedVariable path("PATH", "::" + on_path.native().string());
  EXPECT_EQ(TryOpen("X.TXT", OPEN_DENY_NONE), 2);
  EXPECT_EQ(last_handle(), SVC_NO_FILE);

  // The places are filled from the last one searched to the first, so each new file must win over
  // those already there. Its contents name its directory, which shows which file was opened.
  // as_const gives the three pointers one type, without which the braced list would not compile.
  for (const ScratchDirectory* place : {&on_path, &here, &std::as_const(directory)}) {
    place->Write("x.txt", place->dos());
    EXPECT_EQ(Read(Open("X.TXT")), place->dos());
  }
}

TEST_F(ServiceFiles, OpenFlagsCreateOnlyWhatIsMissing) {
  const std::string path = directory.dos("NEW");
  // These flags carry no sharing mode, and the open is refused with 12. Nothing may be created by
  // it, or the exclusive create on the next line would fail with 80.
  EXPECT_EQ(TryOpen(path, OPEN_WRITE | OPEN_CREATE), 12);
  Write(Open(path, OPEN_WRITE | OPEN_CREATE | OPEN_EXCLUSIVE), "abc");
  EXPECT_EQ(last_handle() >> 16, FILE_IS_OPEN);
  EXPECT_EQ(TryOpen(path, OPEN_WRITE | OPEN_DENY_NONE | OPEN_CREATE | OPEN_EXCLUSIVE), 80);
  // Without OPEN_EXCLUSIVE, OPEN_CREATE accepts the existing file and keeps its contents, so the
  // append turns "abc" into "abcd".
  Write(Open(path, OPEN_WRITE | OPEN_CREATE | OPEN_APPEND), "d");
  EXPECT_EQ(directory.Read("NEW"), "abcd");
  Open(path, OPEN_WRITE | OPEN_TRUNCATE);
  EXPECT_EQ(directory.Read("NEW"), "");
}

TEST_F(ServiceFiles, ASharingViolationLeavesTheFileIntact) {
  directory.Write("HELD", "precious");
  ASSERT_EQ(TryOpen(directory.dos("HELD"), OPEN_DENY_ALL), 0);
  // The refusal, 32 for a sharing violation, has to come before the create flag can touch the
  // contents.
  EXPECT_EQ(TryOpen(directory.dos("HELD"), OPEN_READ_WRITE | OPEN_DENY_NONE | OPEN_CREATE), 32);
  EXPECT_EQ(directory.Read("HELD"), "precious");
}

TEST_F(ServiceFiles, TextReadsJoinLineEndsWhateverTheBufferSize) {
  // CR LF becomes LF, a lone CR stays, and 0x1A ends the text, so the first case loses its z. In
  // the second, CR CR LF keeps its first CR, and so does the CR at the very end.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\r\nb\rc\x1Az", "a\nb\rc"}, {"\r\n\r\n\r\r\nx\r", "\n\n\r\nx\r"}};
  for (const auto& [contents, text] : cases) {
    // Some sizes end the first read between a CR and its LF, and the largest go beyond the texts
    // of 5 and 6 characters. The second read must then deliver exactly the rest; std::min keeps
    // substr from throwing when nothing is left.
    for (uint16_t size = 1; size <= 10; ++size) {
      const SvcFileHandle file = OpenWith(contents, OPEN_TEXT);
      EXPECT_EQ(Read(file, size), text.substr(0, size));
      EXPECT_EQ(Read(file), text.substr(std::min<size_t>(size, text.size())));
      EXPECT_EQ(Read(file), "");
    }
    EXPECT_EQ(Read(OpenWith(contents, OPEN_READ)), contents);
  }
}

TEST_F(ServiceFiles, LinesAreReadInPiecesThatFit) {
  // A piece that fills the buffer leaves even the line's end unread.
  const SvcFileHandle file = OpenWith("abcdef\r\n\nx\ry\x1Azip", OPEN_READ);
  // The buffer of 4 holds 3 characters and the terminator. "def" fills it, so its CR LF is read
  // next as an empty piece with result 0, followed by the truly empty line. The lone CR inside
  // "xy" is dropped, and 0x1A ends that line but not the file. At the end the buffer keeps its
  // "---".
  const std::pair<int16_t, std::string_view> lines[] = {
      {SVC_LINE_GOES_ON, "abc"}, {SVC_LINE_GOES_ON, "def"}, {0, ""}, {0, ""}, {0, "xy"},
      {SVC_LINE_GOES_ON, "zip"}, {SVC_END, "---"}};
  for (const auto& [result, text] : lines) {
    char line[] = "---";
    EXPECT_EQ(services.Get<SvcFileReadLineFn>(SVC_FILE_READ_LINE)(file, line, sizeof line), result);
    EXPECT_EQ(line, text);
  }
}

TEST_F(ServiceFiles, AFullDiskShowsInTheCountOrAsAnError) {
  const SvcFileHandle file = OpenWith("", OPEN_WRITE | OPEN_TEXT);
  auto* write_string = services.Get<SvcFileWriteStringFn>(SVC_FILE_WRITE_STRING);
  // The count is in the caller's characters: 3, although the added CR makes it 4 bytes on disk.
  EXPECT_EQ(Write(file, "x\ny"), 3);
  EXPECT_EQ(write_string(file, "\n"), 0);
  EXPECT_EQ(services.Get<SvcFileCommitFn>(SVC_FILE_COMMIT)(file), 0);
  EXPECT_EQ(directory.Read("F"), "x\r\ny\r\n");

  DiskFaults faults;
  faults.FillDiskAfter(4);
  // The text would become the 6 bytes a, CR, LF, CR, LF, b. Just 4 fit, which cuts the second line
  // end in half, so 2 whole characters count as written.
  EXPECT_EQ(Write(file, "a\n\nb"), 2);
  // This routine has no count to report, so a full disk has to show as error 39.
  EXPECT_EQ(write_string(file, "c"), 39);
}

TEST_F(ServiceFiles, ABinaryWriteOfNothingCutsTheFile) {
  const SvcFileHandle file = OpenWith("abcdef", OPEN_READ_WRITE);
  uint32_t position = 0;
  EXPECT_EQ(services.Get<SvcFileSeekFn>(SVC_FILE_SEEK)(file, -2, SEEK_FROM_END), 0);
  EXPECT_EQ(services.Get<SvcFileTellFn>(SVC_FILE_TELL)(file, &position), 0);
  EXPECT_EQ(position, 4);
  // The position is 6 - 2 = 4, and a write of zero bytes to a file opened without OPEN_TEXT ends
  // the file there.
  Write(file, "");
  EXPECT_EQ(directory.Read("F"), "abcd");
}

TEST_F(ServiceFiles, RegionLocksExcludeOtherHandles) {
  // N: leads to the same directory but counts as remote, so the two handles reach one file by
  // different routes.
  const ScopedDrive remote('N', directory.native(), platform::DriveKind::kRemote);
  const SvcFileHandle first = OpenWith("abc", OPEN_READ);
  const SvcFileHandle second = Open(remote.dos("F"));
  EXPECT_EQ(services.Get<SvcFileIsRemoteFn>(SVC_FILE_IS_REMOTE)(first), 0);
  EXPECT_EQ(services.Get<SvcFileIsRemoteFn>(SVC_FILE_IS_REMOTE)(second), 1);

  auto* lock = services.Get<SvcFileLockFn>(SVC_FILE_LOCK);
  EXPECT_EQ(lock(first, 0, 2), 0);
  // Both regions take in byte 1, hence 33, a lock violation, until the first handle gives its
  // region up.
  EXPECT_EQ(lock(second, 1, 2), 33);
  EXPECT_EQ(services.Get<SvcFileUnlockFn>(SVC_FILE_UNLOCK)(first, 0, 2), 0);
  EXPECT_EQ(lock(second, 1, 2), 0);
  EXPECT_EQ(lock(SVC_NO_FILE, 0, 1), 6);
}

}  // namespace
}  // namespace qx::test
