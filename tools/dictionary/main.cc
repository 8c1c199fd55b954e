// mkdict SOURCE OUTPUT [DIALECT WORD_LIST]... [--forms DIALECT FORM_LIST]...

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/dictionary/compiler.h"
#include "tools/dictionary/full_forms.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {
namespace {

// Differs from EXIT_FAILURE, so that a script can tell a malformed command line from a dictionary
// that could not be made.
constexpr int kExitBadUsage = 2;
constexpr std::string_view kFormsOption = "--forms";

struct ListArgument {
  uint8_t dialect;
  std::string path;
};

struct Arguments {
  std::string source;
  std::string output;
  std::vector<ListArgument> word_lists;
  std::vector<ListArgument> form_lists;
};

// Gives nothing when the shape of the command line is wrong. A word list takes two arguments and a
// form list three, so "s o 80 w --forms 40 f" reads the pair at 2, meets the option at 4, reads
// its pair from 5 and ends at 7.
std::optional<Arguments> ParseArguments(std::span<const std::string> arguments) {
  if (arguments.size() < 2) return std::nullopt;
  Arguments parsed = {arguments[0], arguments[1]};
  for (size_t i = 2; i < arguments.size(); i += 2) {
    const bool forms = arguments[i] == kFormsOption;
    if (forms) ++i;
    // Comes before either argument is read: after a trailing "--forms", `i` is already past the
    // end.
    if (i + 1 >= arguments.size()) return std::nullopt;
    (forms ? parsed.form_lists : parsed.word_lists)
        .push_back({ParseByte(arguments[i], 16), arguments[i + 1]});
  }
  return parsed;
}

void ReportLeftOut(const std::string& list, size_t left_out) {
  if (left_out == 0) return;
  std::cerr << "mkdict: " << list << ": left out " << left_out
            << " phrases and words that code page 1252 cannot write\n";
}

void Run(const Arguments& arguments) {
  DictionarySource source = ParseFile(arguments.source, ParseSource);
  // Every word list goes in before any form list, wherever the options stood, because AddFullForms
  // compares its forms with the words that the source has by then.
  for (const auto& word_list : arguments.word_lists) {
    const uint8_t dialect = word_list.dialect;
    const std::string& list = word_list.path;
    ReportLeftOut(list, ParseFile(list, [&](std::string_view text) {
                    return AddWordList(text, dialect, source);
                  }));
  }
  // Each form list also sees what the earlier ones added, so a form that two lists have counts as
  // added only once.
  for (const auto& form_list : arguments.form_lists) {
    const uint8_t dialect = form_list.dialect;
    const std::string& list = form_list.path;
    // A form list itself is never refused; what is, is the dictionary that the source and the lists
    // make so far, which the forms are looked up in.
    const FormsTaken taken = AddFullForms(ReadInput(list), dialect, source);
    ReportLeftOut(list, taken.left_out);
    std::cerr << "mkdict: " << list << ": " << taken.added << " forms added, " << taken.analysed
              << " left to the affix analysis (" << taken.refused_by_analysis
              << " more added, which it refuses), " << taken.rare
              << " rare pronoun combinations left out; " << taken.only_verified
              << " of the added are never suggested, nor " << taken.only_verified_here
              << " that a list has only in another dialect\n";
  }
  // The dictionary is compiled before WriteOutput is called, so a source that is refused leaves an
  // existing output as it was.
  WriteOutput(arguments.output, CompileDictionary(source));
}

}  // namespace
}  // namespace qx::mkdict

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The arguments are parsed inside the block too, so that an exception from a bad dialect byte
  // ends in a message and a failure status.
  try {
    const std::optional<qx::mkdict::Arguments> parsed = qx::mkdict::ParseArguments(arguments);
    if (!parsed) {
      std::cerr << "Usage: mkdict SOURCE OUTPUT [DIALECT WORD_LIST]... [--forms DIALECT FORMS]...\n"
                   "DIALECT is the dialect byte, in hexadecimal, for the words of the list.\n"
                   "FORMS lists full forms, of which those that the affix analysis finds are left "
                   "out.\n";
      return qx::mkdict::kExitBadUsage;
    }
    qx::mkdict::Run(*parsed);
  } catch (const std::exception& failure) {
    std::cerr << "mkdict: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
