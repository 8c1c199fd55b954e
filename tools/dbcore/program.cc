/*
 * Carries a compiler from command line to output file. The sources are read in the order given
 * into one list, so a later one can override an earlier one.
 */
#include "tools/dbcore/program.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace qx::tools {

int RunCompiler(Compiler compile, int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " OUTPUT SOURCE...\n";
    return EXIT_FAILURE;
  }
  try {
    std::vector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
      std::ifstream source(argv[i], std::ios::binary);
      if (!source) throw SourceError(argv[i], "cannot be read");
      ReadKeyedSource(argv[i], std::string(std::istreambuf_iterator<char>(source), {}), entries);
    }
    const std::string compiled = compile(entries);
    // Opening the file empties it, so this waits until reading and compiling have succeeded.
    std::ofstream output(argv[1], std::ios::binary);
    if (!(output << compiled << std::flush)) throw SourceError(argv[1], "cannot be written");
    return EXIT_SUCCESS;
  } catch (const SourceError& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
}

}  // namespace qx::tools
