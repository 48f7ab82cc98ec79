// The manual page of kelvane-convert describes exactly the options of the
// converter's table: an option added to the one is not missing from the other.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli/ConvertOptions.h"

namespace kelvane {
namespace {

// The names of the options that the page's OPTIONS section describes: the
// words starting with a hyphen on the line after each ".TP".
std::set<std::string> DescribedOptions(const std::string& page) {
  std::set<std::string> options;
  std::istringstream lines(page);
  bool inOptions = false, tagged = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (tagged) {
      std::istringstream words(line.substr(line.find(' ') + 1));
      for (std::string word; words >> word;) {
        if (word.rfind("\\-", 0) != 0) continue;
        // roff writes a hyphen as "\-".
        for (std::size_t at = word.find("\\-"); at != std::string::npos; at = word.find("\\-", at)) word.erase(at, 1);
        options.insert(word);
      }
    }
    tagged = line == ".TP";
  }
  return options;
}

std::set<std::string> TableOptions() {
  std::set<std::string> options;
  for (const OptionRow& row : ConvertOptions()) {
    std::string_view names = row.names;
    for (std::size_t comma = names.find(", "); comma != std::string_view::npos; comma = names.find(", ")) {
      options.emplace(names.substr(0, comma));
      names.remove_prefix(comma + 2);
    }
    options.emplace(names);
  }
  return options;
}

TEST(ManualPage, DescribesEveryOptionOfTheTableAndNoOther) {
  std::ifstream file(KELVANE_MANUAL_PAGE);
  ASSERT_TRUE(file) << KELVANE_MANUAL_PAGE;
  std::ostringstream page;
  page << file.rdbuf();
  const std::set<std::string> described = DescribedOptions(page.str());
  EXPECT_GE(described.size(), 10u);
  EXPECT_EQ(described, TableOptions());
}

// --help lists every option of the table, each at the start of its line.
TEST(ManualPage, HelpListsEveryOptionOfTheTable) {
  const std::string help = HelpText();
  for (const OptionRow& row : ConvertOptions()) {
    SCOPED_TRACE(row.names);
    EXPECT_NE(help.find("\n  " + std::string(row.names) + ' '), std::string::npos);
  }
}

}  // namespace
}  // namespace kelvane
