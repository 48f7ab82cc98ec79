#pragma once
// The state of one program run and the load sequence over it: the record
// table, the record count, the lines of the file being loaded, the result
// grid, the texts of the two status panels and the problem list. The desktop program owns one;
// the converter makes one per run. Options are passed in with every call.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/ForeignOrigin.h"
#include "document/Problems.h"
#include "files/FileReading.h"
#include "presentation/ResultGrid.h"
#include "records/Options.h"
#include "records/Tdata.h"

namespace kelvane {

// The largest file has this many lines, comment and blank lines included.
inline constexpr int MaximumLines = 32766;

struct LoadOutcome {
  enum class Kind { Loaded, CannotOpen, TooManyLines };
  Kind kind = Kind::Loaded;
  std::string message;  // what to show the user; empty when loaded
  bool Loaded() const { return kind == Kind::Loaded; }
};

// Progress positions of a load: 1 reading, 2 splitting, 3 converting,
// 4 displaying, 0 idle.
using ProgressCallback = std::function<void(int position)>;

class FaultDocument {
 public:
  // `detail`: whether the problem list keeps each problem (the window, a
  // check, the tables that name them) or only their counts.
  explicit FaultDocument(ProblemDetail detail = ProblemDetail::Each);

  // Reads the file, refuses one that cannot be opened or read ("Cannot open
  // the file NAME: REASON", progress back to 0) or holds more than
  // MaximumLines lines or MaximumInputBytes bytes ("The data file contains
  // too many data.", progress stays at 1), then splits, converts, displays
  // and finds the problems. NAME is the part of the path after its last '/'.
  // A refused load changes nothing else.
  LoadOutcome Load(const std::string& path, const Options& options, const ProgressCallback& progress = {});
  // The same, naming the file `name` in the messages and in status panel 0.
  LoadOutcome Load(const std::string& path, const std::string& name, const Options& options,
                   const ProgressCallback& progress = {});
  // The same load of an input the caller has read, named `name` in the
  // messages and in status panel 0.
  LoadOutcome Load(InputText input, const std::string& name, const Options& options,
                   const ProgressCallback& progress = {});

  // The same load sequence on a text held in memory (the source view's),
  // reading no file; `name` is what status panel 0 shows. A text over the
  // line limit is refused as a file is, except that the problem list then
  // names the limit.
  // With `origin`, the text was written from another program's file: its
  // problems stand at that file's lines and columns (see ForeignOrigin).
  LoadOutcome LoadText(std::string_view text, const std::string& name, const Options& options,
                       const ProgressCallback& progress = {},
                       std::shared_ptr<const ForeignOrigin> origin = nullptr);

  // What a change of display option does to the grid.
  void Redisplay(const Options& options);
  // The problems again under new options (a new misfit limit), from the
  // text last loaded; the records and the grid stay.
  void FindProblemsAgain(const Options& options);

  const ResultGrid& Grid() const { return grid_; }
  const RecordTable& Records() const { return *records_; }
  // The record table as it stands, for work off the window's thread. A load
  // puts a new table in place of one that is shared, never changing it.
  std::shared_ptr<const RecordTable> SharedRecords() const { return records_; }
  int FaultCount() const { return faultCount_; }
  // Empty after every completed load; a refused load's lines (as far as
  // they were read) stay until the next load.
  const std::vector<std::string>& LoadedLines() const { return loadedLines_; }
  // Status panel 0: the name of the last completely loaded file.
  const std::string& LoadedFileName() const { return loadedFileName_; }
  // Status panel 1: "Number of Fault = " and, after a load, the count.
  const std::string& FaultCountText() const { return faultCountText_; }
  const ProblemList& Problems() const { return *problems_; }
  // The same list for views that keep it while the document is replaced: a
  // load or a new misfit limit puts a new list in place, never changing one.
  std::shared_ptr<const ProblemList> SharedProblems() const { return problems_; }
  // The bytes of the last completed load as read: up to a NUL, which ends
  // the text, and with a byte-order mark if the file began with one.
  const std::string& LoadedText() const { return loadedText_; }
  // Whether the file of the last completed load held a NUL, after which nothing was read.
  bool LoadedTextEndsAtNul() const { return loadedTextEndsAtNul_; }
  // Where the last completed load's text came from, when another program's file gave it; else null.
  const std::shared_ptr<const ForeignOrigin>& Origin() const { return origin_; }

 private:
  // Runs a load; a failure that escapes it (memory running short) refuses
  // the load with the file's name and the reason.
  LoadOutcome Guarded(const std::string& name, const ProgressCallback& progress,
                      const std::function<LoadOutcome()>& load);
  // The load from progress 1 on.
  // With `limitAsProblem` a text over the line limit also makes the problem list name the limit.
  LoadOutcome LoadRead(InputText input, const std::string& name, const Options& options, const ProgressCallback& progress,
                       bool limitAsProblem = false, std::shared_ptr<const ForeignOrigin> origin = nullptr);

  ProblemDetail problemDetail_;
  std::shared_ptr<RecordTable> records_;
  int faultCount_ = 0;
  std::vector<std::string> loadedLines_;
  ResultGrid grid_;
  std::string loadedFileName_;
  std::string faultCountText_ = "Number of Fault = ";
  ConversionReport report_;
  std::shared_ptr<const ProblemList> problems_;
  std::string loadedText_;
  bool loadedTextEndsAtNul_ = false;
  std::shared_ptr<const ForeignOrigin> origin_;
};

}  // namespace kelvane
