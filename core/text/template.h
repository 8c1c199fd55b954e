// A loaded template: all that DBCORE knows of one database's SQL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/util/number_text.h"
#include "core/text/converter.h"
#include "core/text/error_names.h"
#include "core/text/settings.h"
#include "core/text/value_text.h"
#include "quarrix/capabilities.h"

namespace qx::core {

// The characters that have a meaning in a template. NUL stands for none.
struct Characters {
  char QuoteOf(NameClass name_class) const { return quotes[static_cast<size_t>(name_class)]; }

  std::array<char, 8> quotes{};
  char substitute = '\0';    // For what the database's code page lacks.
  char quote_escape = '\0';  // Goes before a quote inside quotes, which is otherwise doubled.
  char open_parenthesis = '(';
  char close_parenthesis = ')';
  ctl::NumberCharacters number;
  char open_group = '[';
  char close_group = ']';
  char start_repeat = '{';
  char end_repeat = '}';
  char escape = '%';
};

// A value class is a controller's output type (CTL_TYPE_*). The first 16 are the same everywhere,
// and the template defines the extended ones after them. Class 0 is that of no type.
inline constexpr size_t kFirstExtendedClass = 16;
inline constexpr size_t kValueClasses = 32;

// The characters of an alphabet that come before its code letters.
inline constexpr size_t kDecimalDigits = 10;

class Template {
 public:
  // Has no patterns, and the characters in which messages are written.
  explicit Template(std::pmr::memory_resource* memory = std::pmr::get_default_resource());

  // Replaces all by the contents of a template file, whose texts are in the converter's code page.
  // Answers null, or the name of the failure, after which nothing has changed.
  ErrorName Load(std::string_view file, const Converter& converter);

  // Empty for an absent pattern.
  std::string_view text(int pattern) const;

  // The same for the expander, which counts in the patterns themselves.
  std::span<char> mutable_text(int pattern);

  // The digits 0 to 9, and then the 26 code letters, of which the first six are digits too.
  std::string_view alphabet() const { return {alphabet_.data(), alphabet_.size()}; }

  const Characters& characters() const { return characters_; }
  const CapabilityBitmap& capabilities() const { return capabilities_; }
  DosDate date() const { return date_; }

  // The host's value type for a class, of which the low five bits count, and the way back.
  uint8_t TypeOf(size_t value_class) const { return types_[value_class % kValueClasses]; }
  uint8_t ClassOf(uint8_t type) const;

  // The database's name for a class, which may be empty, and the way back.
  std::string_view NameOfClass(size_t value_class) const;
  std::optional<size_t> ClassOfName(std::string_view name) const;

 private:
  struct Extent {
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  Extent ExtentOf(int pattern) const;
  ErrorName Read(std::string_view file);
  bool ReadCharacters();
  bool CorePrepareLiteralPatterns(const Converter& converter);
  void AddTypeFamilies();
  Extent Store(std::string_view text);

  std::array<char, 36> alphabet_;
  Characters characters_;
  CapabilityBitmap capabilities_ = {};
  DosDate date_ = 0;
  std::array<uint8_t, kValueClasses> types_;
  int system_patterns_ = 0;  // Also the index of pattern 0.
  std::pmr::vector<Extent> patterns_;
  std::pmr::string texts_;
};

}  // namespace qx::core
