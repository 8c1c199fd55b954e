// A translator as a driver has it: through the LMBCS client, with CHARSVC bound for its lifetime.
#pragma once

#include <cstdint>

#include "quarrix/return_codes.h"
#include "support/lmbcs/client.h"

namespace qx::test {

class BoundTranslator {
 public:
  BoundTranslator(const HostServices& host, uint16_t code_page, uint16_t group = 1,
                  uint16_t option = 0, uint16_t flags = 0)
      : host_(host), is_bound_(LmbBindCharService(host) == RC_OK) {
    CharContext* context = nullptr;
    status_ = LmbContextConstruct(&host, &context);
    if (status_ != CHS_OK) return;
    status_ = LmbConstruct(context, code_page, group, option, flags, &handle_);
    // The context is needed just for the construction; the translator goes on without it.
    LmbContextDestroy(&context);
  }
  BoundTranslator(const BoundTranslator&) = delete;
  BoundTranslator& operator=(const BoundTranslator&) = delete;
  ~BoundTranslator() {
    // The translator must go while the service is still bound. The release is skipped if the bind
    // failed, which keeps the host's count of bindings balanced.
    Destroy();
    if (is_bound_) LmbReleaseCharService(host_);
  }

  CharStatus status() const { return status_; }
  TranslatorHandle* get() const { return handle_; }
  CharStatus Destroy() { return LmbDestroy(&handle_); }

 private:
  // Kept by reference, so the host must outlive this object.
  const HostServices& host_;
  bool is_bound_;
  CharStatus status_ = CHS_OK;
  TranslatorHandle* handle_ = nullptr;
};

}  // namespace qx::test
