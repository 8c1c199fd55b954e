// Takes the input as an INI file for SYSSVCA and CHARSVC, and as a text for the translator. Buffers
// have their exact size, so that the sanitizer sees any byte too many.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "standins/host/host.h"
#include "tests/common/files.h"
#include "tests/services/bound_translator.h"
#include "tests/services/system_services.h"

namespace qx::test {
namespace {

constexpr size_t kMaxInput = 20000;  // Three times this still fits a conversion.

void Require(bool condition) {
  if (!condition) std::abort();
}

// The modules stay loaded from one input to the next, since the fuzzer keeps their counters.
class Rig {
 public:
  Rig() {
    for (const uint16_t code_page : {437, 932, 1252}) {
      for (const uint16_t group : {1, 0x10}) {
        Require(translators_.emplace_back(host_.services(), code_page, group).status() == CHS_OK);
      }
    }
    host_.services().path = host_path_.c_str();
    services_.HandOver(host_.services());
  }

  void Run(const std::string& input) {
    const size_t blocks = host_.block_count();
    directory_.Write("CHARSVC.INI", input);
    ReadIni(input.substr(0, 64));
    Browse();
    for (const BoundTranslator& translator : translators_) Translate(translator.get(), input);
    Require(host_.block_count() == blocks);
  }

 private:
  // Each byte of `script` gives the flags of one read and the size of its buffer.
  void ReadIni(const std::string& script) {
    IniObject* ini = services_.Get<SvcIniOpenFn>(SVC_INI_OPEN)("CHARSVC", &host_.services());
    auto* read = services_.Get<SvcIniReadFn>(SVC_INI_READ);
    const char* const names[] = {nullptr, "CHARSVC", "LMB1", ""};
    for (const uint8_t step : script) {
      const auto size = static_cast<uint16_t>(step % 7 + 1);
      std::vector<char> buffer(size);
      uint16_t length = 0;
      const int16_t result = read(ini, names[step >> 6], step & 0x3F, buffer.data(), size, &length);
      Require(result == 0 || result == INI_NOT_FOUND || result == INI_TOO_LONG);
      Require((step & INI_VALUE) == 0 || buffer.at(length) == '\0');
    }
    services_.Get<SvcIniCloseFn>(SVC_INI_CLOSE)(ini, &host_.services());
  }

  void Browse() {
    CharContext* context = nullptr;
    BrowseRecord* browse = nullptr;
    LmbContextConstruct(&host_.services(), &context);
    LmbBrowseConstruct(context, &browse);
    uint16_t code_page = 0;
    const char* description = nullptr;
    uint16_t length = 0;
    while (LmbBrowseCodePage(browse, &code_page, &description, &length) == CHS_OK) {
      Require(description == nullptr || description[length] == '\0');
    }
    LmbBrowseDestroy(&browse);
    LmbContextDestroy(&context);
  }

  // What was measured must fit exactly, and LMBCS made from a code page must have a way back.
  static void Translate(TranslatorHandle* translator, const std::string& text) {
    const auto size = static_cast<uint16_t>(text.size());
    uint16_t measured = 0;
    uint16_t length = 0;
    uint16_t substituted = 0;
    CharStatus status =
        LmbTransLmbcsToNative(translator, text.c_str(), 0, nullptr, &measured, nullptr);
    std::vector<char> native(measured);
    Require(LmbTransLmbcsToNative(translator, text.c_str(), measured, native.data(), &length,
                                  nullptr) == status);
    Require(length == measured);
    LmbCountChars(translator, text.data(), size, &length);
    Require(length <= measured);

    status = LmbTransNativeToLmbcs(translator, text.data(), size, 0, nullptr, &measured);
    std::vector<char> lmbcs(measured + 1);
    Require(LmbTransNativeToLmbcs(translator, text.data(), size, measured + 1, lmbcs.data(),
                                  &length) == status);
    Require(length == measured && std::strlen(lmbcs.data()) == length);
    status = LmbTransLmbcsToNative(translator, lmbcs.data(), 0, nullptr, &length, &substituted);
    Require(status == CHS_OK && substituted == 0);
  }

  ScratchDirectory directory_;
  std::string host_path_ = directory_.dos("HOST.EXE");
  host::Host host_;
  SystemServices services_{host_.services()};
  std::list<BoundTranslator> translators_;
};

}  // namespace
}  // namespace qx::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qx::test::Rig rig;
  if (size <= qx::test::kMaxInput) rig.Run({data, data + size});
  return 0;
}
