// compile_messages SOURCE OUTPUT: makes a driver's message file.

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tools/messages/compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: compile_messages SOURCE OUTPUT\n";
    return 2;
  }
  try {
    std::ifstream source(argv[1]);
    if (!source) throw std::runtime_error("cannot be read");
    const qx::Bytes file = qx::tools::CompileMessages(source);
    std::ofstream output(argv[2], std::ios::binary);
    if (!(output << qx::AsText(file)).flush()) throw std::runtime_error("cannot write its output");
  } catch (const std::exception& failure) {
    std::cerr << argv[1] << ": " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
