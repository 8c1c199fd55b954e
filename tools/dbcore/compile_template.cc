/*
 * Runs the shared command line with CompileTemplate as its compiler.
 */
#include "tools/dbcore/compilers.h"
#include "tools/dbcore/program.h"

int main(int argc, char** argv) {
  return qx::tools::RunCompiler(qx::tools::CompileTemplate, argc, argv);
}
