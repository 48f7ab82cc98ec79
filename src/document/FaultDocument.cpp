#include "document/FaultDocument.h"

#include "conversion/ConversionPass.h"
#include "presentation/ShowRecords.h"
#include "records/SplitLines.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

namespace kelvane {

FaultDocument::FaultDocument() : records_(std::make_shared<RecordTable>(20)) {}

LoadOutcome FaultDocument::Load(const std::string& path, const Options& options, const ProgressCallback& progress) {
  auto report = [&](int position) {
    if (progress) progress(position);
  };
  const std::string name = FileNameOf(path);
  report(1);
  auto content = ReadTextFile(path, MaximumLines);
  if (!content) {
    report(0);
    return {LoadOutcome::Kind::CannotOpen, "Cannot open the file " + name};
  }
  loadedLines_ = SplitIntoLines(*content);
  content.reset();
  if (loadedLines_.size() > static_cast<std::size_t>(MaximumLines))
    return {LoadOutcome::Kind::TooManyLines, "The data file contains too many data."};

  report(2);
  if (records_.use_count() > 1) records_ = std::make_shared<RecordTable>();
  faultCount_ = SplitLines(loadedLines_, *records_);
  grid_.NumberRecordRows(static_cast<int>(loadedLines_.size()), faultCount_);
  faultCountText_ = "Number of Fault = " + std::to_string(faultCount_);
  report(3);
  ConvertRecords(*records_, faultCount_, options);
  report(4);
  ShowRecords(*records_, faultCount_, options, grid_);
  report(0);
  loadedFileName_ = name;
  loadedLines_.clear();
  loadedLines_.shrink_to_fit();
  return {};
}

void FaultDocument::Redisplay(const Options& options) { RedisplayRecords(*records_, faultCount_, options, grid_); }

}  // namespace kelvane
