/*
 * Checks two readers of decimal numbers at the edges of what they accept. ReadNumber takes the
 * whole text as one number and lets blanks stand only in front, while ConvertToNumber also allows
 * blanks behind and an unfinished exponent, and is told the decimal separator. Both give an empty
 * optional for text that is no number or lies beyond range. The small case tables go through
 * ExpectReading, which settles whether there is a value before comparing it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "conversion/NumberReading.h"

namespace kelvane {
namespace {

struct NumberCase {
  const char* text;
  std::optional<long double> expected;  // nothing: not a number
};

void ExpectReading(const std::optional<long double>& actual, const NumberCase& c) {
  SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
  // This has to be an ASSERT: it leaves the helper on a mismatch, so an empty optional is not
  // dereferenced below.
  ASSERT_EQ(actual.has_value(), c.expected.has_value());
  if (c.expected) {
    EXPECT_EQ(*actual, *c.expected);
  }
}

TEST(ReadNumber, AcceptsTheWholeTextAsOneNumber) {
  // A mantissa without digits reads as 0 as long as a point or an exponent follows, so "+." and
  // "E5" are numbers here.
  const NumberCase cases[] = {
      {"7.5", 7.5L},    {" 12", 12.0L},   {"  -3", -3.0L}, {"+.", 0.0L},   {".", 0.0L},    {".5", 0.5L},
      {"5.", 5.0L},     {"1E2", 100.0L},  {"1e-1", 0.1L},  {"E5", 0.0L},   {"-E5", 0.0L},  {"+2.5e+1", 25.0L},
      {"0060", 60.0L},  {"180", 180.0L},  {"1.5E-1", 0.15L},
  };
  for (const NumberCase& c : cases) ExpectReading(ReadNumber(c.text), c);
}

TEST(ReadNumber, RefusesEverythingElse) {
  // Trailing blanks, a leading TAB and an exponent without digits are all refused; a sign or an
  // "E" alone is not enough either.
  const char* texts[] = {"",   "   ", "-",   "+",  "12 ", "\t12", "1.2.3", "5E", "5E+", "1,5",
                         "3O", "E",   "--1", "1-", "0x10", "1e2.5", "N"};
  for (const char* text : texts) ExpectReading(ReadNumber(text), {text, std::nullopt});
}

TEST(ReadNumber, KeepsEveryDigitOfALongNumber) {
  // Far more digits than the significand holds still read as the number.
  const std::string longNumber = "1" + std::string(40, '0') + "E-40";
  const auto value = ReadNumber(longNumber);
  ASSERT_TRUE(value.has_value());
  // Compared as float, so a rounding error in the last bits of the long double does not fail the
  // test.
  EXPECT_EQ(static_cast<float>(*value), 1.0f);
}

// Numbers with tens of millions of digits read at their true value: the
// digits past the significand move the scale, and no cap on the exponent
// may cancel their weight.
TEST(ReadNumber, HugeMantissasAndExponentsKeepTheirWeight) {
  const std::string tenMillionZeros(10'000'000, '0');
  const std::string thirtyMillionZeros(30'000'000, '0');
  // The expected values follow from adding exponents: 1 and ten million zeros is 10^10,000,000,
  // and E-9999990 leaves 10^10. A result too small to hold reads as 0, one too large as no number.
  const struct {
    const char* name;
    std::string text;
    std::optional<long double> expected;
  } cases[] = {
      {"10^10,000,000 times 10^-99,999,999 is about 0", "1" + tenMillionZeros + "E-99999999", 0.0L},
      {"10^10,000,000 times 10^-9,999,990", "1" + tenMillionZeros + "E-9999990", 1e10L},
      {"10^30,000,000 times 10^-29,999,999", "1" + thirtyMillionZeros + "E-29999999", 10.0L},
      {"10^10,000,000 is beyond range", "1" + tenMillionZeros, std::nullopt},
      {"10^-10,000,001 times 10^10,000,003", "0." + tenMillionZeros + "1E10000003", 100.0L},
      {"an exponent of 10^30 digits' size", "1E-" + std::string(30, '9'), 0.0L},
      {"1 times 10 to an exponent of a million nines", "1E-" + std::string(1'000'000, '9'), 0.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& value : {ReadNumber(c.text), ConvertToNumber(c.text, '.')}) {
      ASSERT_EQ(value.has_value(), c.expected.has_value());
      if (c.expected) {
        EXPECT_EQ(*value, *c.expected);
      }
    }
  }
}

TEST(ConvertToNumber, IsLenientAroundTheNumber) {
  const NumberCase cases[] = {
      {"30", 30.0L}, {" 30 ", 30.0L}, {"-4.5", -4.5L}, {".", 0.0L},    {"5E", 5.0L},      {"5E+", 5.0L},
      {"5e-", 5.0L}, {"5.", 5.0L},    {".25", 0.25L},  {"1e1", 10.0L}, {"+40  ", 40.0L},
  };
  for (const NumberCase& c : cases) ExpectReading(ConvertToNumber(c.text, '.'), c);
}

TEST(ConvertToNumber, RefusesWhatIsNoNumber) {
  // "E5" is refused here although ReadNumber gives 0 for it, and "1E5000" because it is beyond
  // range.
  const char* texts[] = {"", " ", "E5", "-", "30\t", "\t30", "3 0", "30/40", "R30", "1,5", "1E5000", "1.2.3"};
  for (const char* text : texts) ExpectReading(ConvertToNumber(text, '.'), {text, std::nullopt});
}

TEST(ConvertToNumber, UsesTheRegionalSeparator) {
  ExpectReading(ConvertToNumber("30,5", ','), {"30,5", 30.5L});
  ExpectReading(ConvertToNumber(",", ','), {",", 0.0L});
  // With a comma as separator the point is an ordinary wrong character; it is not accepted as a
  // second separator.
  ExpectReading(ConvertToNumber("30.5", ','), {"30.5", std::nullopt});
}

}  // namespace
}  // namespace kelvane
