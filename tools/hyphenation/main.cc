// mkhyph SOURCE OUTPUT

#include <cstdlib>
#include <exception>
#include <iostream>

#include "tools/dictionary/source_text.h"
#include "tools/hyphenation/compiler.h"

int main(int argc, char** argv) {
  constexpr int kExitBadUsage = 2;
  if (argc != 3) {
    std::cerr << "Usage: mkhyph SOURCE OUTPUT\n";
    return kExitBadUsage;
  }
  try {
    // The source is read and compiled as an argument, so a Refusal is thrown before WriteOutput is
    // called, and a faulty source never replaces the output.
    qx::mkdict::WriteOutput(argv[2], qx::mkdict::ParseFile(argv[1], qx::mkdict::CompilePatterns));
  } catch (const std::exception& failure) {
    std::cerr << "mkhyph: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
