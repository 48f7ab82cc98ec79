/*
 * Runs a load from raw input to a displayed grid and problem list, and keeps the results as the
 * document's state. The public load functions report progress 1 and enter LoadRead through
 * Guarded, which turns standard exceptions into a refusal. LoadRead checks the input, then splits,
 * converts, shows and looks for problems in that order, since each step reads what earlier ones
 * left in the record table or the conversion report. Records and problems sit behind shared
 * pointers, so other holders keep a consistent older copy while the document moves on.
 */
#include "document/FaultDocument.h"

#include "conversion/ConversionPass.h"
#include "document/FailureReason.h"
#include "presentation/ShowRecords.h"
#include "records/SplitLines.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

#include <cerrno>
#include <cstring>

namespace kelvane {

namespace {
LoadOutcome TooManyData() { return {LoadOutcome::Kind::TooManyLines, "The data file contains too many data."}; }
LoadOutcome CannotOpen(const std::string& name, const std::string& reason) {
  return {LoadOutcome::Kind::CannotOpen, "Cannot open the file " + name + ": " + reason};
}
}  // namespace

FaultDocument::FaultDocument(ProblemDetail detail)
    : problemDetail_(detail), records_(std::make_shared<RecordTable>(20)), problems_(std::make_shared<ProblemList>()) {}

LoadOutcome FaultDocument::Load(const std::string& path, const Options& options, const ProgressCallback& progress) {
  return Load(path, FileNameOf(path), options, progress);
}

LoadOutcome FaultDocument::Load(const std::string& path, const std::string& name, const Options& options,
                                const ProgressCallback& progress) {
  if (progress) progress(1);
  return Guarded(name, progress, [&] { return LoadRead(ReadTextFile(path, MaximumLines), name, options, progress); });
}

LoadOutcome FaultDocument::Load(InputText input, const std::string& name, const Options& options,
                                const ProgressCallback& progress) {
  if (progress) progress(1);
  return Guarded(name, progress, [&] { return LoadRead(std::move(input), name, options, progress); });
}

LoadOutcome FaultDocument::LoadText(std::string_view text, const std::string& name, const Options& options,
                                    const ProgressCallback& progress, std::shared_ptr<const ForeignOrigin> origin) {
  if (progress) progress(1);
  return Guarded(name, progress, [&] {
    // Text after the first NUL is dropped, as in a file load: "ab", NUL, "cd" loads as "ab" with
    // the flag set. Without a NUL, the npos position makes substr take the whole text.
    const std::size_t nul = text.find('\0');
    InputText input{InputText::Outcome::Read, std::string(text.substr(0, nul)), 0, nul != std::string_view::npos};
    return LoadRead(std::move(input), name, options, progress, true, std::move(origin));
  });
}

// Only exceptions derived from std::exception become a refusal; others pass through to the caller.
// Progress returns to 0 here because the failed load never reached its own final report.
LoadOutcome FaultDocument::Guarded(const std::string& name, const ProgressCallback& progress,
                                   const std::function<LoadOutcome()>& load) {
  try {
    return load();
  } catch (const std::exception& failure) {
    if (progress) progress(0);
    return CannotOpen(name, ReasonOf(failure));
  }
}

LoadOutcome FaultDocument::LoadRead(InputText input, const std::string& name, const Options& options,
                                    const ProgressCallback& progress, bool limitAsProblem,
                                    std::shared_ptr<const ForeignOrigin> origin) {
  auto report = [&](int position) {
    if (progress) progress(position);
  };
  if (input.outcome == InputText::Outcome::CannotOpen) {
    report(0);
    return CannotOpen(name, std::strerror(input.error));
  }
  if (input.outcome == InputText::Outcome::TooLarge) return TooManyData();
  // Splitting and the limit check stand before the try block, so a failure or refusal here leaves
  // the previous records, grid and loaded text in place.
  loadedLines_ = SplitIntoLines(input.text);
  if (loadedLines_.size() > static_cast<std::size_t>(MaximumLines)) {
    if (limitAsProblem) problems_ = std::make_shared<ProblemList>(LineLimitProblems(loadedLines_.size()));
    return TooManyData();
  }

  try {
    report(2);
    // A count above 1 means someone still holds the table from SharedRecords, so a new one is
    // filled instead. An unshared table is reused.
    if (records_.use_count() > 1) records_ = std::make_shared<RecordTable>();
    faultCount_ = SplitLines(loadedLines_, *records_);
    grid_.NumberRecordRows(static_cast<int>(loadedLines_.size()), faultCount_);
    faultCountText_ = "Number of Fault = " + std::to_string(faultCount_);
    report(3);
    // Fills report_, which FindProblems reads below and again in FindProblemsAgain, so it must
    // outlast the load.
    ConvertRecords(*records_, faultCount_, options, &report_);
    report(4);
    ShowRecords(*records_, faultCount_, options, grid_);
    // The optional view points into input.text, so this call has to come before that text is moved
    // into loadedText_.
    problems_ = std::make_shared<ProblemList>(
        FindProblems(loadedLines_, *records_, faultCount_, report_, options, problemDetail_,
                     input.endedAtNul ? std::optional<std::string_view>(input.text) : std::nullopt, origin.get()));
    origin_ = std::move(origin);
    report(0);
    // The name and text are replaced only after every step above has succeeded, so they always
    // describe a completed load.
    loadedFileName_ = name;
    loadedText_ = std::move(input.text);
    loadedTextEndsAtNul_ = input.endedAtNul;
    loadedLines_.clear();
    loadedLines_.shrink_to_fit();
  } catch (...) {
    // Memory ran short part way: a half-built table must not be shown or
    // saved, so the document goes back to its state at start-up.
    *this = FaultDocument(problemDetail_);
    // Passes the failure on to Guarded, which reports it after the document has been reset.
    throw;
  }
  return {};
}

void FaultDocument::Redisplay(const Options& options) { RedisplayRecords(*records_, faultCount_, options, grid_); }

// The lines are split afresh from loadedText_ because a completed load empties loadedLines_. The
// conversion report is reused, so nothing is converted again.
void FaultDocument::FindProblemsAgain(const Options& options) {
  problems_ = std::make_shared<ProblemList>(
      FindProblems(SplitIntoLines(loadedText_), *records_, faultCount_, report_, options, problemDetail_,
                   loadedTextEndsAtNul_ ? std::optional<std::string_view>(loadedText_) : std::nullopt, origin_.get()));
}

}  // namespace kelvane
