#include <gtest/gtest.h>

#include "conversion/AngleArithmetic.h"

namespace kelvane {
namespace {

TEST(AngleText, WorkedExamples) {
  struct Case {
    float x;
    int digits;
    const char* text;
  };
  const Case cases[] = {{26.565052f, 1, "26.6"}, {26.565052f, 0, "27"}, {359.96f, 1, "360.0"}, {-0.04f, 1, "0.0"},
                        {-0.05f, 1, "-0.1"},     {2.5f, 0, "2"},        {0.25f, 1, "0.2"},     {90.0f, 1, "90.0"},
                        {1234567.0f, 1, "1.23457E6"}, {2000000.0f, 0, "2E6"}, {123456.7f, 1, "123457.0"},
                        {999999.5f, 1, "1E6"}, {1e30f, 1, "1E30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AngleText(c.x, c.digits, '.'), c.text);
  }
}

}  // namespace
}  // namespace kelvane
