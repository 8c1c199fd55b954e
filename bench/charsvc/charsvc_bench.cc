// CP 850 to LMBCS and back through CHARSVC, beside iconv from CP 850 to CP 1252.

#include <iconv.h>

#include <string>
#include <string_view>

#include "bench/harness/compare.h"
#include "standins/host/host.h"
#include "tests/services/bound_translator.h"

namespace qx::bench {
namespace {

// A call is too short to time by itself, so each round converts about this many bytes.
constexpr size_t kBytesPerRound = 30000;

// Accents throughout, and a tab, which is two bytes in LMBCS.
constexpr std::string_view kSample = "M\x81ller & S\x94hne\tRue de l'\x90glise";
// The length divides kBytesPerRound, so a round is exactly 1,000 calls at this size, and text made
// of whole samples can be exactly as long as either size that Run passes.
static_assert(kSample.size() == 30);

// Here size must be a multiple of the sample's length. Otherwise native would come out longer than
// result, and the comparison after the round trip would fail.
void CompareAt(size_t size, TranslatorHandle* translator, iconv_t peer) {
  std::string native;
  while (native.size() < size) native += kSample;
  const auto native_size = static_cast<uint16_t>(size);
  // Two bytes for each character and one more. The larger size gives 60,001, which still fits in
  // 16 bits.
  const auto lmbcs_size = static_cast<uint16_t>(2 * size + 1);
  std::string lmbcs(lmbcs_size, '\0');
  std::string result(size, '\0');
  uint16_t length = 0;

  // The round does not stop at a failed call, and it checks once at the end, which keeps the check
  // out of the loop. The closures refer to the buffers of this call and must not outlive it.
  const auto round_of = [&](auto convert) {
    return [convert, size] {
      bool converted = true;
      for (size_t done = 0; done < kBytesPerRound; done += size) converted &= convert();
      Require(converted, "every conversion succeeds");
    };
  };
  const auto to_lmbcs = round_of([&] {
    return LmbTransNativeToLmbcs(translator, native.data(), native_size, lmbcs_size, lmbcs.data(),
                                 &length) == CHS_OK;
  });
  // Reads what to_lmbcs left in its buffer, so that one has to run first.
  const auto to_native = round_of([&] {
    return LmbTransLmbcsToNative(translator, lmbcs.data(), native_size, result.data(), &length,
                                 nullptr) == CHS_OK;
  });
  // The call moves the pointers and counts forward, so each conversion starts with new ones. It
  // writes over result, which is why the round trip is checked before any timing.
  const auto to_ansi = round_of([&] {
    char* in = native.data();
    char* out = result.data();
    size_t in_left = size;
    size_t out_left = size;
    return iconv(peer, &in, &in_left, &out, &out_left) == 0;
  });

  to_lmbcs();
  to_native();
  Require(result == native, "the text comes back unchanged");
  const std::string texts = std::to_string(kBytesPerRound / size) + " x " + std::to_string(size);
  Compare("to LMBCS, " + texts + " bytes", {"CHARSVC", to_lmbcs}, {"iconv", to_ansi}, AsFastAs(1));
  Compare("to CP 850, " + texts + " bytes", {"CHARSVC", to_native}, {"iconv", to_ansi},
          AsFastAs(1));
}

void Run() {
  host::Host host;
  const test::BoundTranslator translator(host.services(), 850);
  Require(translator.status() == CHS_OK, "CHARSVC has CP 850");
  iconv_t peer = iconv_open("CP1252", "CP850");
  Require(reinterpret_cast<intptr_t>(peer) != -1, "iconv has CP 850 and CP 1252");
  for (const size_t size : {kSample.size(), kBytesPerRound})
    CompareAt(size, translator.get(), peer);
  iconv_close(peer);
}

}  // namespace
}  // namespace qx::bench

int main() { qx::bench::Run(); }
