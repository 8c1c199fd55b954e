// mkdict SOURCE OUTPUT [DIALECT WORD_LIST]...

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "tools/dictionary/compiler.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {
namespace {

constexpr int kExitBadUsage = 2;

// Hands the file's text to `parse`, and adds its name to any refusal.
template <typename Parse>
auto ParseFile(const std::string& path, Parse parse) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Refusal("cannot read " + path);
  try {
    return parse(std::string(std::istreambuf_iterator<char>(file), {}));
  } catch (const Refusal& refusal) {
    throw Refusal(path + ": " + refusal.what());
  }
}

void Run(std::span<const std::string> arguments) {
  DictionarySource source = ParseFile(arguments[0], ParseSource);
  for (size_t i = 2; i < arguments.size(); i += 2) {
    const uint8_t dialect = ParseByte(arguments[i], 16);
    ParseFile(arguments[i + 1], [&](std::string_view text) { AddWordList(text, dialect, source); });
  }
  const Bytes dictionary = CompileDictionary(source);

  std::ofstream output(arguments[1], std::ios::binary);
  output << AsText(dictionary);
  output.close();
  if (!output) throw Refusal("cannot write " + arguments[1]);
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
