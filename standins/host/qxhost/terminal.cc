#include "standins/host/qxhost/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace qx::qxhost {
namespace {

volatile std::sig_atomic_t interrupted = 0;

bool IsIgnored(int signal) {
  struct sigaction action = {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

[[noreturn]] void FailOutput() {
  const int error = errno;
  if (error == EPIPE) throw OutputClosed();
  ThrowIfInterrupted();
  throw std::system_error(error, std::generic_category(), "cannot write the output");
}

}  // namespace

void CatchSignals() {
  // Without SA_RESTART, a wait for input ends at once.
  struct sigaction note = {};
  note.sa_handler = [](int) { interrupted = 1; };
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (!IsIgnored(signal)) sigaction(signal, &note, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

void ThrowIfInterrupted() {
  if (interrupted != 0) throw std::runtime_error("interrupted");
}

void Print(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) FailOutput();
}

void FlushOutput() {
  if (std::fflush(stdout) != 0) FailOutput();
}

}  // namespace qx::qxhost
