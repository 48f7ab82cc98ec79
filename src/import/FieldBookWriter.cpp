#include "import/FieldBookWriter.h"

#include <algorithm>

namespace kelvane {

namespace {

ForeignNumber Whole(long long value) { return WholeNumber(value); }

// The text on one line: each line break (CR LF, CR or LF) a blank.
std::string Line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    line += text[at] == '\r' || text[at] == '\n' ? ' ' : text[at];
    at += crlf;
  }
  return line;
}

}  // namespace

std::string QuadrantPlane(ForeignNumber dipDirection, ForeignNumber dip) {
  // Each quarter of dip directions has its strike letter and dip side.
  // 360 is north, which only a vertical plane struck N90E keeps as 360.
  if (Compare(dipDirection, Whole(360)) == 0 && Compare(dip, Whole(90)) == 0) return "N90EV";
  const std::string dipText = NumberText(dip);
  if (Compare(dipDirection, Whole(90)) < 0) return "N" + NumberText(Difference(Whole(90), dipDirection)) + "W" + dipText + "NE";
  if (Compare(dipDirection, Whole(180)) < 0) return "N" + NumberText(Difference(dipDirection, Whole(90))) + "E" + dipText + "SE";
  if (Compare(dipDirection, Whole(270)) < 0) return "N" + NumberText(Difference(Whole(270), dipDirection)) + "W" + dipText + "SW";
  return "N" + NumberText(Difference(dipDirection, Whole(270))) + "E" + dipText + "NW";
}

std::string QuadrantAzimuth(ForeignNumber trend) {
  if (Compare(trend, Whole(90)) <= 0) return "AN" + NumberText(trend) + "E";
  if (Compare(trend, Whole(180)) <= 0) return "AS" + NumberText(Difference(Whole(180), trend)) + "E";
  if (Compare(trend, Whole(270)) <= 0) return "AS" + NumberText(Difference(trend, Whole(180))) + "W";
  return "AN" + NumberText(Difference(Whole(360), trend)) + "W";
}

FieldBookWriter::FieldBookWriter(char decimalSeparator)
    : separator_(decimalSeparator), origin_(std::make_shared<ForeignOrigin>()) {}

void FieldBookWriter::MoveTo(int line) {
  while (static_cast<int>(origin_->lines.size()) < line - 1) Add({});
}

void FieldBookWriter::Add(ForeignLine line) {
  book_.text += line.text;
  book_.text += '\n';
  origin_->lines.push_back(std::move(line));
}

void FieldBookWriter::Keep(int line, std::string_view text) {
  MoveTo(line);
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.ends_with('\r')) part.remove_suffix(1);
    ForeignLine kept;
    if (!part.empty()) kept.text = "# " + std::string(part);
    Add(std::move(kept));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void FieldBookWriter::Record(int line, const ImportedFault& fault, std::string_view remark,
                             const ForeignLine& places) {
  MoveTo(line);
  ++book_.rows;
  ++book_.records;
  ForeignLine record = places;
  // A horizontal plane whose dip direction is its striae's trend, as Kelvane
  // writes one, is the field book's H; any other keeps its dip direction.
  const bool horizontal = fault.dip.units == 0 && fault.plunge.units == 0 && Compare(fault.dipDirection, fault.trend) == 0 &&
                          (fault.sense == 'N' || fault.sense == 'R');
  if (horizontal) {
    record.text = "H " + QuadrantAzimuth(fault.trend);
  } else {
    record.text = QuadrantPlane(fault.dipDirection, fault.dip) + " " + NumberText(fault.trend, separator_) + "/" +
                  NumberText(fault.plunge, separator_);
  }
  record.text += ' ';
  record.text += fault.sense;
  record.text += " # line " + std::to_string(line);
  if (!remark.empty()) record.text += ": " + Line(remark);
  Add(std::move(record));
}

void FieldBookWriter::Refuse(int line, std::string_view text, RowProblem problem) {
  MoveTo(line);
  ++book_.rows;
  ++book_.problems;
  Keep(line, text);
  ForeignLine& first = origin_->lines[static_cast<std::size_t>(line - 1)];
  Problem kept{line, std::max(problem.place.column, 1), problem.place.column > 0 ? problem.place.length : 0,
               problem.severity, problem.code, std::move(problem.message), 0};
  // In the remark line the row's text follows "# ".
  kept.textColumn = problem.textPlace.column > 0 ? problem.textPlace.column + 2 : 1;
  kept.textLength = problem.textPlace.column > 0 ? problem.textPlace.length : static_cast<int>(first.text.size());
  first.problems.push_back(std::move(kept));
}

void FieldBookWriter::Mark(int line, RowProblem problem) {
  MoveTo(line);
  if (static_cast<int>(origin_->lines.size()) < line) Add({});
  ++book_.problems;
  ForeignLine& marked = origin_->lines[static_cast<std::size_t>(line - 1)];
  Problem kept{line, std::max(problem.place.column, 1), problem.place.length, problem.severity, problem.code,
               std::move(problem.message), 0};
  kept.textColumn = 1;
  kept.textLength = static_cast<int>(marked.text.size());
  marked.problems.push_back(std::move(kept));
}

ImportedBook FieldBookWriter::Finish() {
  book_.origin = std::move(origin_);
  return std::move(book_);
}

}  // namespace kelvane
