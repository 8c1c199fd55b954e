// The ground of the service drivers' tests: a host whose path lies in an empty directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "standins/host/host.h"
#include "tests/common/files.h"
#include "tests/services/system_services.h"

namespace qx::test {

// Every test must leave the host without a block, a module or a complaint.
class ScratchHostTest : public ::testing::Test {
 protected:
  ScratchHostTest() {
    unload_ = host.services().UnloadDriver;
    refuse_unloads = false;
    host.services().path = path_.c_str();
    host.services().UnloadDriver = [](ModuleRef module) -> int16_t {
      refused_module = module;
      return refuse_unloads ? int16_t{1} : unload_(module);
    };
  }
  ~ScratchHostTest() override { EXPECT_EQ(host.Problems(), ""); }

  // Lets unloads succeed again, and makes up for the last one refused.
  static void UnloadRefusedModule() {
    refuse_unloads = false;
    unload_(refused_module);
  }

  static inline bool refuse_unloads = false;
  static inline ModuleRef refused_module = 0;

  ScratchDirectory directory;
  host::Host host;

 private:
  static inline int16_t (*unload_)(ModuleRef) = nullptr;

  std::string path_ = directory.dos("HOST.EXE");
};

// The same with SYSSVCA loaded and the host handed over.
class SystemServicesTest : public ScratchHostTest {
 protected:
  SystemServicesTest() { services.HandOver(host.services()); }

  SystemServices services{host.services()};
};

}  // namespace qx::test
