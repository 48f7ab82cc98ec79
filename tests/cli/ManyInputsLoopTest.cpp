// The loop over many inputs on its own: reports in input order whatever
// order the work ends in, a failing or throwing input alone, and the two
// ways of showing progress.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "cli/ManyInputs.h"

namespace kelvane {
namespace {

const std::vector<std::string> Inputs = {"a.txt", "b.txt", "c.txt", "d.txt"};

// Earlier inputs take longer, so with several jobs they end last.
InputOutcome SlowFirst(std::size_t i) {
  // The delays are 40, 30, 20 and 10 ms for indexes 0 to 3.
  std::this_thread::sleep_for(std::chrono::milliseconds(10 * (Inputs.size() - i)));
  if (i == 1) return {false, 0, "Cannot open the file b.txt", {}};
  if (i == 2) throw std::runtime_error("out of memory");
  // Index 0 yields 10 records and index 3 yields 40, which make up the total of 50 on the last
  // bar.
  return {true, static_cast<int>(i + 1) * 10, i == 3 ? "left out 1 of 40 records: 1 plane not read" : "",
          "output " + std::to_string(i) + "\n"};
}

TEST(ManyInputsLoop, ReportsEveryInputInOrderForAnyNumberOfJobs) {
  // Eight jobs for four inputs covers the case of more jobs than work.
  for (const int jobs : {1, 2, 4, 8}) {
    SCOPED_TRACE(jobs);
    std::ostringstream out, err;
    EXPECT_EQ(RunForEachInput(Inputs, jobs, SlowFirst, out, err, false), 1);
    EXPECT_EQ(out.str(), "output 0\noutput 3\n");
    // A returned error is printed as it stands, while the text of an exception gets the input's
    // name in front, since the exception does not know it.
    EXPECT_EQ(err.str(),
              "a.txt: 10 records\n"
              "Cannot open the file b.txt\n"
              "c.txt: out of memory\n"
              "d.txt: 40 records, left out 1 of 40 records: 1 plane not read\n");
  }
}

TEST(ManyInputsLoop, AnErrorOfAnyKindFailsItsInputAlone) {
  std::ostringstream out, err;
  const auto throwing = [](std::size_t i) -> InputOutcome {
    // Catching std::exception alone would miss this, and an exception that escapes a thread ends
    // the program.
    if (i == 1) throw 42;  // not even a standard exception
    return {true, 1, "", ""};
  };
  EXPECT_EQ(RunForEachInput(Inputs, 2, throwing, out, err, false), 1);
  EXPECT_EQ(err.str(), "a.txt: 1 record\nb.txt: an unknown error\nc.txt: 1 record\nd.txt: 1 record\n");
}

TEST(ManyInputsLoop, SucceedsWhenEveryInputDoes) {
  std::ostringstream out, err;
  const auto fine = [](std::size_t) { return InputOutcome{true, 3, "", ""}; };
  EXPECT_EQ(RunForEachInput(Inputs, 2, fine, out, err, false), 0);
  EXPECT_EQ(err.str(), "a.txt: 3 records\nb.txt: 3 records\nc.txt: 3 records\nd.txt: 3 records\n");
}

TEST(ManyInputsLoop, DrawsABarOnATerminalWithFailuresAndNotesAboveIt) {
  std::ostringstream out, err;
  RunForEachInput(Inputs, 1, SlowFirst, out, err, true);
  // Carriage return goes back to the first column and the escape sequence erases to the end of the
  // line, so each bar or message replaces the bar before it.
  const std::string clear = "\r\x1b[K";
  // The bar is 30 cells wide and rounds down: 1 of 4 fills 7 (30 / 4 = 7.5) and 3 of 4 fills 22.
  // An input that succeeds without a note, such as a.txt, only moves the bar. The line break comes
  // after the last bar alone.
  EXPECT_EQ(err.str(), clear + "[..............................] 0/4 files, 0 records" +  //
                           clear + "[#######.......................] 1/4 files, 10 records" +  //
                           clear + "Cannot open the file b.txt\n" +                          //
                           clear + "[###############...............] 2/4 files, 10 records" +  //
                           clear + "c.txt: out of memory\n" +                                //
                           clear + "[######################........] 3/4 files, 10 records" +  //
                           clear + "d.txt: left out 1 of 40 records: 1 plane not read\n" +  //
                           clear + "[##############################] 4/4 files, 50 records\n");
}

}  // namespace
}  // namespace kelvane
