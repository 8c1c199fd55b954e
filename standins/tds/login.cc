#include "standins/tds/login.h"

#include <array>

#include "standins/tds/ucs2.h"

namespace qx::tds {
namespace {

// A 4.2 log-in begins with the host, the user and the password: 30 bytes each, then the length.
std::string_view Login42Field(std::string_view login, size_t index) {
  constexpr size_t kRoom = 30;
  ByteReader reader(AsBytes(login));
  reader.Skip(index * (kRoom + 1));
  const std::string_view field = AsText(reader.Take(kRoom));
  return field.substr(0, reader.Le<uint8_t>());
}

// A 7.x log-in: its version, and for each text an offset from the start and a count of UCS-2
// characters.
constexpr size_t kLogin7Version = 4;
constexpr size_t kLogin7User = 40;
constexpr size_t kLogin7Password = 44;
constexpr size_t kLogin7Database = 68;
constexpr size_t kLogin7LeastSize = kLogin7Database + 4;

// Each byte of the password has its halves swapped and is then XORed with this.
constexpr uint8_t kPasswordMask = 0xA5;

struct VersionOfClient {
  uint32_t least;  // The least number that a client of this version sends.
  Version version;
  uint32_t answer;
};

constexpr VersionOfClient kVersions[] = {
    {0x74000004, Version::k74, 0x74000004}, {0x73000000, Version::k73, 0x730B0003},
    {0x72000000, Version::k72, 0x72090002}, {0x71000000, Version::k71, 0x71000001},
    {0x70000000, Version::k70, 0x07000000},
};

std::optional<Version> VersionOf(uint32_t number) {
  for (const VersionOfClient& known : kVersions) {
    if (number >= known.least) return known.version;
  }
  return std::nullopt;
}

std::optional<Bytes> Login7Field(ByteView login, size_t at) {
  const size_t offset = ReadLe<uint16_t>(login, at);
  const size_t size = 2 * size_t{ReadLe<uint16_t>(login, at + 2)};
  if (offset + size > login.size()) return std::nullopt;
  const ByteView field = login.subspan(offset, size);
  return Bytes(field.begin(), field.end());
}

void Unscramble(Bytes& password) {
  for (std::byte& b : password) {
    const auto masked = static_cast<uint8_t>(static_cast<uint8_t>(b) ^ kPasswordMask);
    b = static_cast<std::byte>((masked << 4 | masked >> 4) & 0xFF);
  }
}

// The user and the password are matched with the file of users, which is UTF-8.
std::optional<std::string> Login7Name(ByteView login, size_t at, bool is_password = false) {
  std::optional<Bytes> field = Login7Field(login, at);
  if (!field) return std::nullopt;
  if (is_password) Unscramble(*field);
  return Utf8FromUtf16(*field);
}

}  // namespace

std::optional<Login> ReadLogin42(std::string_view body) {
  return Login{Version::k42, std::string(Login42Field(body, 1)), std::string(Login42Field(body, 2)),
               ""};
}

std::optional<Login> ReadLogin7(std::string_view body) {
  const ByteView login = AsBytes(body);
  if (login.size() < kLogin7LeastSize) return std::nullopt;
  const std::optional<Version> version = VersionOf(ReadLe<uint32_t>(login, kLogin7Version));
  std::optional<std::string> user = Login7Name(login, kLogin7User);
  std::optional<std::string> password = Login7Name(login, kLogin7Password, true);
  const std::optional<Bytes> database_field = Login7Field(login, kLogin7Database);
  std::optional<std::string> database =
      database_field ? Iso1FromUcs2(*database_field) : std::nullopt;
  if (!version || !user || !password || !database) return std::nullopt;
  return Login{*version, std::move(*user), std::move(*password), std::move(*database)};
}

Bytes AnswerPrelogin() {
  enum Option : uint8_t { kVersion = 0, kEncryption = 1, kLastOption = 0xFF };
  constexpr uint8_t kEncryptionNotSupported = 2;
  constexpr std::array<uint8_t, 6> kServerVersion = {1, 0, 0, 0, 0, 0};
  constexpr size_t kOptionSize = 5;
  constexpr uint16_t kData = 2 * kOptionSize + 1;

  Bytes answer;
  AppendBe<uint8_t>(answer, kVersion);
  AppendBe<uint16_t>(answer, kData);
  AppendBe<uint16_t>(answer, kServerVersion.size());
  AppendBe<uint8_t>(answer, kEncryption);
  AppendBe<uint16_t>(answer, kData + kServerVersion.size());
  AppendBe<uint16_t>(answer, 1);
  AppendBe<uint8_t>(answer, kLastOption);
  for (const uint8_t b : kServerVersion) AppendBe<uint8_t>(answer, b);
  AppendBe<uint8_t>(answer, kEncryptionNotSupported);
  return answer;
}

uint32_t VersionNumber(Version version) {
  constexpr uint32_t kVersion42 = 0x04020000;
  for (const VersionOfClient& known : kVersions) {
    if (known.version == version) return known.answer;
  }
  return kVersion42;
}

}  // namespace qx::tds
