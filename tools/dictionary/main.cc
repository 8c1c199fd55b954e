// mkdict SOURCE OUTPUT [DIALECT WORD_LIST]...

#include <cstdlib>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "tools/dictionary/compiler.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {
namespace {

constexpr int kExitBadUsage = 2;

void Run(std::span<const std::string> arguments) {
  DictionarySource source = ParseFile(arguments[0], ParseSource);
  for (size_t i = 2; i < arguments.size(); i += 2) {
    const uint8_t dialect = ParseByte(arguments[i], 16);
    const std::string& list = arguments[i + 1];
    const size_t left_out =
        ParseFile(list, [&](std::string_view text) { return AddWordList(text, dialect, source); });
    if (left_out != 0) {
      std::cerr << "mkdict: " << list << ": left out " << left_out
                << " phrases and words that code page 1252 cannot write\n";
    }
  }
  WriteOutput(arguments[1], CompileDictionary(source));
}

}  // namespace
}  // namespace qx::mkdict

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty() || arguments.size() % 2 != 0) {
    std::cerr << "Usage: mkdict SOURCE OUTPUT [DIALECT WORD_LIST]...\n"
                 "DIALECT is the dialect byte, in hexadecimal, for the words of the list.\n";
    return qx::mkdict::kExitBadUsage;
  }
  try {
    qx::mkdict::Run(arguments);
  } catch (const std::exception& failure) {
    std::cerr << "mkdict: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
