// One instance of the driver, and its record of the last error.
#pragma once

#include <cstdint>
#include <string>

#include "informix/charsets.h"
#include "informix/failure.h"
#include "quarrix/driver.h"

namespace qx::informix {

inline constexpr VersionPair kDriverVersion = {1, 8};

// The modes of OPEN_DRIVER that mean something to this driver.
inline constexpr int16_t kFirstMode = 1;
inline constexpr int16_t kSecondMode = 2;

class IfxSession {
 public:
  IfxSession(const HostServices& host, int16_t mode);

  // False if the file is missing or damaged.
  bool IfxLoadMessageFile();

  // Records a failure, and gives the code that its slot is to answer.
  int16_t IfxSetError(const Failure& failure);

  int16_t IfxGetDriverInfo(DriverInfo& info) const;
  int16_t IfxGetLastError(DatabaseObject* roll_back, ErrorRecord& error);

  const HostServices& host;
  const int16_t mode;
  const int16_t host_product;  // Tells the SQL generator how the host counts times of day.
  Charsets charsets;
  int open_lists = 0;
  bool has_database = false;

 private:
  std::string Message(size_t number) const;
  std::string IfxComposeMessage(int32_t status) const;

  HostArray<char> message_;
  HostBlock vendor_;
  HostBlock product_;
  HostArray<VersionPair> version_;
  HostBlock message_block_;
  int32_t status_ = 0;
  int16_t code_ = RC_OK;
};

// Null while the driver is not open.
IfxSession* SessionOf(const DriverObject& driver);

// After RC_MESSAGE_FILE the instance exists, and must be closed.
int16_t IfxOpenDriver(DriverObject& driver, const char* selector, const char* server,
                      const char* user, const char* password, int16_t mode, const char* setup,
                      char* error_text, int16_t error_size);
int16_t IfxCloseDriver(DriverObject& driver);

}  // namespace qx::informix
