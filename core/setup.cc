#include "core/setup.h"

#include <algorithm>
#include <variant>

#include "core/text/lists.h"
#include "platform/ascii.h"

namespace qx::core {
namespace {

// The kinds of key.

struct CodePage {};

struct Flag {
  bool CoreSettings::*member;
};

struct Count {
  uint16_t CoreSettings::*member;
  uint16_t largest;
  uint16_t meaning_of_zero = 0;
};

struct Text {
  OwnedText CoreConnection::*member;
};

struct TypeBit {
  uint32_t CoreSettings::*member;
  bool is_set;
};

struct DateOfTimes {};
struct SettingsReport {};
struct TypesReport {};

struct MessageReport {
  ErrorName name;
};

struct SetupKey {
  std::string_view key;
  std::variant<CodePage, Flag, Count, Text, TypeBit, DateOfTimes, SettingsReport, TypesReport,
               MessageReport>
      kind;
};

// In the order in which they are applied and reported. "SV", "CF", "TF" and "BV" are missing, as
// they are read only where a driver or a database is opened.
constexpr SetupKey kSetupKeyTable[] = {
    {"CP", CodePage{}},
    {"FC", Flag{&CoreSettings::blank_controls}},
    {"OA", Text{&CoreConnection::password}},
    {"OU", Text{&CoreConnection::owner}},
    {"SD", Count{&CoreSettings::double_digits, CoreSettings::kLargestDoubleDigits,
                 CoreSettings::kDoubleDigits}},
    {"SF", Count{&CoreSettings::float_digits, CoreSettings::kLargestFloatDigits,
                 CoreSettings::kFloatDigits}},
    {"CC", Count{&CoreSettings::cached_columns, CoreSettings::kLargestCachedColumns}},
    {"RE", Count{&CoreSettings::report_code, CoreSettings::kLargestReportCode}},
    {"FQ", TypeBit{&CoreSettings::query_types, false}},
    {"PQ", TypeBit{&CoreSettings::query_types, true}},
    {"FU", TypeBit{&CoreSettings::update_types, false}},
    {"PU", TypeBit{&CoreSettings::update_types, true}},
    {"DC", Flag{&CoreSettings::quote_columns}},
    {"DT", Flag{&CoreSettings::quote_tables}},
    {"DU", Flag{&CoreSettings::quote_owners}},
    {"DD", Flag{&CoreSettings::quote_new_names}},
    {"UT", Flag{&CoreSettings::message_type_names}},
    {"AT", Flag{&CoreSettings::alternate_tables}},
    {"CD", Flag{&CoreSettings::describe_columns}},
    {"TS", Flag{&CoreSettings::time_stamps}},
    {"DW", Flag{&CoreSettings::delete_needs_condition}},
    {"BC", Flag{&CoreSettings::commit_after_catalog}},
    {"CE", Flag{&CoreSettings::mark_failed_columns}},
    {"CN", Flag{&CoreSettings::mark_null_columns}},
    {"UE", Flag{&CoreSettings::user_flag}},
    {"HM", Flag{&CoreSettings::hold_message}},
    {"TE", Flag{&CoreSettings::times_have_date}},
    {"TD", DateOfTimes{}},
    {"RS", SettingsReport{}},
    {"RT", TypesReport{}},
    {"RV", MessageReport{name::kVersionReport}},
    {"RC", MessageReport{name::kCacheReport}},
};

constexpr uint16_t kLargestCodePage = 32767;
constexpr size_t kKeyLength = 2;
constexpr size_t kLongestStandardName = 20;
constexpr size_t kLongestExtendedName = 99;

std::optional<uint16_t> NumberUpTo(std::string_view value, uint16_t largest) {
  const std::optional<uint16_t> number = CoreParseDecimal(value);
  return !value.empty() && number && *number <= largest ? number : std::nullopt;
}

// Applies one field. Each kind answers the code that ends the text, or nothing to go on.
class Field {
 public:
  using Verdict = std::optional<int16_t>;

  Field(CoreConnection& connection, std::string_view value, char separator)
      : connection_(connection),
        settings_(connection.settings),
        value_(value),
        separator_(separator) {}

  Verdict operator()(const CodePage& /*kind*/) const {
    const std::optional<uint16_t> code_page = NumberUpTo(value_, kLargestCodePage);
    if (!code_page) return Refuse();
    const int16_t code = connection_.CoreSetCodePage(*code_page);
    return code != RC_OK ? Verdict(code) : std::nullopt;
  }

  Verdict operator()(const Flag& flag) const {
    if (!value_.starts_with('0') && !value_.starts_with('1')) return Refuse();
    settings_.*flag.member = value_.starts_with('1');
    return std::nullopt;
  }

  Verdict operator()(const Count& count) const {
    const std::optional<uint16_t> number = NumberUpTo(value_, count.largest);
    if (!number) return Refuse();
    settings_.*count.member = *number != 0 ? *number : count.meaning_of_zero;
    return std::nullopt;
  }

  Verdict operator()(const Text& text) const {
    OwnedText& kept = connection_.*text.member;
    kept = value_.empty() ? OwnedText() : OwnedText::Try(connection_.host, value_);
    if (!kept && !value_.empty()) return connection_.Fail(RC_NO_MEMORY, name::kNoMemory);
    return std::nullopt;
  }

  Verdict operator()(const TypeBit& type) const {
    const std::optional<size_t> value_class = NamedClass();
    if (!value_class) return Refuse();
    const uint32_t bit = uint32_t{1} << *value_class % kValueClasses;
    uint32_t& mask = settings_.*type.member;
    mask = type.is_set ? mask | bit : mask & ~bit;
    return std::nullopt;
  }

  Verdict operator()(const DateOfTimes& /*kind*/) const {
    if (!value_.empty() && value_.size() != kDateDigits) return Refuse();
    settings_.date_of_times.reset();
    if (!value_.empty()) value_.copy(settings_.date_of_times.emplace().data(), kDateDigits);
    return std::nullopt;
  }

  Verdict operator()(const SettingsReport& /*kind*/) const {
    std::string report;
    for (const SetupKey& row : kSetupKeyTable) {
      const std::optional<uint16_t> number = ReportedNumber(row);
      if (!number || (value_.size() == kKeyLength && value_ != row.key)) continue;
      report += separator_ + std::string(row.key) + ctl::CtlIntToText(*number).value;
    }
    return Report(report);
  }

  Verdict operator()(const TypesReport& /*kind*/) const {
    const bool in_own_words = value_.empty() ? settings_.message_type_names : value_[0] != '0';
    const std::string_view own_words =
        in_own_words ? connection_.instance.messages.type_names() : "";
    std::string report;
    for (size_t value_class = 0; value_class < kFirstExtendedClass; ++value_class) {
      const std::string name = NameOfClass(value_class, kLongestStandardName);
      if (name.empty()) continue;
      report += separator_;
      report += own_words.empty() ? name : CoreListItem(own_words, value_class + 1);
    }
    for (size_t value_class = kValueClasses; value_class-- > kFirstExtendedClass;) {
      const std::string name = NameOfClass(value_class, kLongestExtendedName);
      if (!name.empty()) report += separator_ + name;
    }
    return Report(report);
  }

  Verdict operator()(const MessageReport& report) const {
    return connection_.Fail(ReportCode(), report.name);
  }

 private:
  int16_t Refuse() const { return connection_.Fail(RC_BAD_VALUE, name::kSetupData); }
  int16_t ReportCode() const { return static_cast<int16_t>(settings_.report_code); }

  std::string NameOfClass(size_t value_class, size_t longest) const {
    const std::string_view native = connection_.dialect->NameOfClass(value_class);
    return connection_.converter.ToReadable(native).substr(0, longest);
  }

  std::optional<size_t> NamedClass() const {
    const size_t position = CoreListFind(connection_.instance.messages.type_names(), value_);
    if (position != 0) return position - 1;
    const std::string name(value_);
    return connection_.dialect->ClassOfName(
        connection_.converter.ToNative(name.c_str()).value_or(""));
  }

  std::optional<uint16_t> ReportedNumber(const SetupKey& row) const {
    if (const auto* flag = std::get_if<Flag>(&row.kind)) return settings_.*flag->member;
    if (const auto* count = std::get_if<Count>(&row.kind)) return settings_.*count->member;
    if (std::holds_alternative<CodePage>(row.kind)) return connection_.converter.code_page();
    return std::nullopt;
  }

  // A report is no longer than a statement may be. It stays with the owner of the error record,
  // which is the session while a database is being opened.
  int16_t Report(std::string_view text) const {
    CtlRequest& request = *connection_.request;
    OwnedText& report = CoreConnection::Of(request).report;
    report = OwnedText(connection_.host, text.substr(0, request.text_end - request.text - 1));
    request.text_length = 0;
    CtlErrorRecord& error = connection_.error();
    error.text = report.c_str();
    error.text_length = kReportLength;
    error.status = kReportStatus;
    return ReportCode();
  }

  CoreConnection& connection_;
  CoreSettings& settings_;
  std::string_view value_;
  char separator_;
};

}  // namespace

std::string CoreGetSetupValue(std::string_view text, std::string_view key, size_t longest) {
  const std::string_view value = CoreFindKey(text, key).value_or("");
  return std::string(value.size() <= longest ? value : "");
}

uint16_t CodePageOf(std::string_view text, uint16_t fallback) {
  return NumberUpTo(CoreFindKey(text, "CP").value_or(""), UINT16_MAX).value_or(fallback);
}

std::string CoreBlankControls(std::string_view text) {
  std::string blanked(text);
  std::ranges::replace_if(
      blanked, [](char c) { return !IsAscii(c) || c < ' '; }, ' ');
  return blanked;
}

int16_t CoreParseSetup(CoreConnection& connection, std::string_view text) {
  for (const SetupKey& row : kSetupKeyTable) {
    const std::optional<std::string_view> value = CoreFindKey(text, row.key);
    if (!value) continue;
    const Field::Verdict verdict = std::visit(Field(connection, *value, text.front()), row.kind);
    if (verdict) return *verdict;
  }
  return RC_OK;
}

}  // namespace qx::core
