// The manual page of kelvane-convert describes every option that its --help
// lists, so an option added to the one is not missing from the other.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

// The options that the help text lists at the start of its lines.
std::set<std::string> HelpOptions() {
  const ConverterRun run = RunConverter({"--help"});
  EXPECT_EQ(run.status, 0);
  std::set<std::string> options;
  std::istringstream lines(run.out);
  const std::regex listed(R"(^ +(-[-a-z]+)(, (-[-a-z]+))?)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, listed)) continue;
    options.insert(match[1]);
    if (match[3].matched) options.insert(match[3]);
  }
  return options;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelp) {
  std::string page = ReadBytes(KELVANE_MANUAL_PAGE);
  // roff writes a hyphen as "\-".
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  const std::set<std::string> options = HelpOptions();
  EXPECT_GE(options.size(), 10u);
  for (const std::string& option : options) {
    SCOPED_TRACE(option);
    // An option is described where a paragraph names it in bold: ".B", ".BR" or ".BI" lines.
    const std::regex described("\\n\\.B[IR]? ([^\\n]*[ \"])?" + std::regex_replace(option, std::regex("-"), "\\-") +
                               "[ ,\"\\n]");
    EXPECT_TRUE(std::regex_search(page, described)) << "the manual page does not describe " << option;
  }
}

}  // namespace
}  // namespace kelvane::testing
