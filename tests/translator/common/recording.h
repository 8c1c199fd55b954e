// The translator's surroundings without a display: started language services, and a Reporter whose
// boxes and log are kept for the test to look at.

#pragma once

#include <deque>
#include <string>
#include <vector>

#include "translator/base/reporter.h"
#include "translator/base/text.h"

namespace qx::test {

class Recording : public translator::MessageBoxes {
 public:
  Recording();

  translator::Button XlMessageBox(const translator::BoxRequest& request) override;

  // The log so far, without the line ends.
  std::vector<std::string> LogLines() const;

  std::deque<translator::Button> answers;  // For the coming questions; after them it is Yes.
  std::vector<std::string> boxes;          // The texts shown.
  std::string log;
  translator::Reporter reporter{*this};

 private:
  translator::LanguageSession language_{reporter};
};

// The lines of a text in which each ends in CR LF.
std::vector<std::string> SplitLog(std::string_view log);

}  // namespace qx::test
