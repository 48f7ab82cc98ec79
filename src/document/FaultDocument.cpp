#include "document/FaultDocument.h"

#include <cerrno>
#include <cstring>

#include "conversion/ConversionPass.h"
#include "files/FileReading.h"
#include "presentation/ShowRecords.h"
#include "records/SplitLines.h"
#include "records/TextLines.h"

namespace kelvane {

FaultDocument::FaultDocument() : records_(20) {}

LoadOutcome FaultDocument::Load(const std::string& path, const Options& options, const ProgressCallback& progress) {
  if (progress) progress(1);
  bool endsAtNul = false;
  auto content = ReadTextFile(path, MaximumLines, &endsAtNul);
  if (!content) {
    const std::string reason = std::strerror(errno);
    if (progress) progress(0);
    return {LoadOutcome::Kind::CannotOpen, "Cannot open the file " + FileNameOf(path), reason};
  }
  return Run(std::move(*content), endsAtNul, FileNameOf(path), options, progress, false);
}

LoadOutcome FaultDocument::LoadText(std::string_view text, const std::string& name, const Options& options,
                                    const ProgressCallback& progress) {
  if (progress) progress(1);
  const std::size_t nul = text.find('\0');
  return Run(std::string(text.substr(0, nul)), nul != std::string_view::npos, name, options, progress, true);
}

LoadOutcome FaultDocument::Run(std::string text, bool endsAtNul, const std::string& name, const Options& options,
                               const ProgressCallback& progress, bool limitAsProblem) {
  auto report = [&](int position) {
    if (progress) progress(position);
  };
  loadedLines_ = SplitIntoLines(text);
  if (loadedLines_.size() > static_cast<std::size_t>(MaximumLines)) {
    if (limitAsProblem) problems_ = LineLimitProblems(loadedLines_.size());
    return {LoadOutcome::Kind::TooManyLines, "The data file contains too many data.", ""};
  }

  report(2);
  faultCount_ = SplitLines(loadedLines_, records_);
  grid_.NumberRecordRows(static_cast<int>(loadedLines_.size()), faultCount_);
  faultCountText_ = "Number of Fault = " + std::to_string(faultCount_);
  report(3);
  ConvertRecords(records_, faultCount_, options, &report_);
  report(4);
  ShowRecords(records_, faultCount_, options, grid_);
  problems_ = FindProblems(loadedLines_, records_, faultCount_, report_, options);
  report(0);
  loadedFileName_ = name;
  loadedText_ = std::move(text);
  loadedTextEndsAtNul_ = endsAtNul;
  loadedLines_.clear();
  loadedLines_.shrink_to_fit();
  return {};
}

void FaultDocument::Redisplay(const Options& options) { RedisplayRecords(records_, faultCount_, options, grid_); }

void FaultDocument::FindProblemsAgain(const Options& options) {
  problems_ = FindProblems(SplitIntoLines(loadedText_), records_, faultCount_, report_, options);
}

}  // namespace kelvane
