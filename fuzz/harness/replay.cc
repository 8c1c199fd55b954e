// The main function of a fuzz target in the test build: feeds it the empty input and then every
// file in the folders named on the command line, so that each fault once found stays mended.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Replay(const std::filesystem::path& path) {
  std::cout << path.filename().string() << std::endl;
  // A block of the exact size lets the sanitizer see a read just past the input.
  const size_t size = std::filesystem::file_size(path);
  const auto input = std::make_unique<uint8_t[]>(size);
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(input.get()), static_cast<std::streamsize>(size))) {
    return false;
  }
  LLVMFuzzerTestOneInput(input.get(), size);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const uint8_t nothing = 0;
  LLVMFuzzerTestOneInput(&nothing, 0);

  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (!Replay(entry.path())) {
        std::cerr << "cannot read " << entry.path() << '\n';
        return 1;
      }
    }
  }
  return 0;
}
