#include "document/Problems.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>

#include "conversion/AngleArithmetic.h"
#include "conversion/Letters.h"
#include "document/FaultDocument.h"
#include "kinematics/SpaceVector.h"
#include "records/SplitLines.h"
#include "records/TokenSpans.h"

namespace kelvane {

namespace {

// Sense and striae disagree when the striae lie less than this many
// degrees from the line that the sense does not name (the strike for N
// and R, the dip line for D and S); judged on the angle rounded to 0.1°.
constexpr double ContradictionAngle = 30;

// An angle as the messages show it: one decimal, the point as separator.
std::string Degrees(float angle) { return AngleText(angle, 1, '.'); }

// Collects the problems of one record on its line.
class RecordProblems {
 public:
  RecordProblems(std::vector<Problem>& problems, std::string_view line, int lineNumber, int recordNumber)
      : problems_(problems), line_(line), lineNumber_(lineNumber), recordNumber_(recordNumber) {}

  // A problem concerning `piece` (a view into the line), or `length`
  // characters of it from `offset` when `length` is not 0.
  void Add(Severity severity, std::string_view code, std::string message, std::string_view piece,
           std::size_t offset = 0, std::size_t length = 0) {
    std::size_t start = OffsetIn(line_, piece), size = piece.size();
    if (length > 0 && offset < piece.size()) {
      start += offset;
      size = std::min(length, piece.size() - offset);
    }
    problems_.push_back({lineNumber_, static_cast<int>(start) + 1, static_cast<int>(size), severity, code,
                         std::move(message), recordNumber_});
  }

 private:
  std::vector<Problem>& problems_;
  std::string_view line_;
  int lineNumber_;
  int recordNumber_;
};

// From the first token to the end of the last: what the line holds before its remark.
std::string_view DataPart(std::string_view line, const LineCut& cut) {
  std::string_view first, last;
  for (std::string_view piece : {cut.plane, cut.striae, cut.sense})
    if (!piece.empty()) {
      if (first.empty()) first = piece;
      last = piece;
    }
  if (first.empty()) return line.substr(0, 0);
  return line.substr(OffsetIn(line, first), OffsetIn(line, last) + last.size() - OffsetIn(line, first));
}

// A line whose pieces do not make three tokens. True when it is one.
bool CheckTokenCount(RecordProblems& out, std::string_view line, const LineCut& cut) {
  const int count = !cut.plane.empty() + !cut.striae.empty() + !cut.sense.empty();
  if (count == 3) return false;
  const std::string_view data = DataPart(line, cut);
  if (data.find('\t') != std::string_view::npos) {
    out.Add(Severity::Error, ProblemCode::TabSeparated, "tokens are separated by spaces; this line holds tab characters",
            data);
  } else {
    // The pieces are taken in order, so what is missing is what comes last.
    const std::string missing = count == 1 ? "the striae and the sense are missing" : "the sense is missing";
    out.Add(Severity::Error, ProblemCode::TooFewTokens,
            "this line holds " + std::to_string(count) + (count == 1 ? " token; " : " tokens; ") + missing +
                " (a record needs a plane, striae and a sense)",
            data);
  }
  return true;
}

void AddFailure(RecordProblems& out, const RecordFailure& failure, const LineCut& cut, bool tooFewTokens) {
  const ReadFailure& reason = failure.reason;
  // A missing token is the line's problem, already named.
  if (tooFewTokens && (reason.code == ReadCode::PlaneMissing || reason.code == ReadCode::StriaeMissing)) return;
  const std::string_view token = failure.part == RecordFailure::Part::Sense    ? cut.sense
                                 : failure.part == RecordFailure::Part::Plane ? cut.plane
                                                                               : cut.striae;
  std::string message = reason.message;
  if (token.find('\t') != std::string_view::npos)
    message += " (tokens are separated by spaces; this one holds a tab character)";
  out.Add(Severity::Error, reason.code, std::move(message), token, reason.offset, reason.length);
}

// The striae's angle from the strike in the plane, 0 to 90 degrees, or
// nothing where it has none (a horizontal plane, a line perpendicular to it).
std::optional<double> RakeInPlane(const Tdata& record) {
  if (record.Dip == 0) return std::nullopt;
  const SpaceVector line = LineVector(record.StriaeTrend, record.StriaePlunge);
  const double d = record.DipDirection * std::numbers::pi / 180, dip = record.Dip * std::numbers::pi / 180;
  const double sinD = std::sin(d), cosD = std::cos(d), sinDip = std::sin(dip), cosDip = std::cos(dip);
  const SpaceVector normal{sinDip * sinD, sinDip * cosD, cosDip};  // upward
  const double across = Dot(line, normal);
  const SpaceVector inPlane{line.x - across * normal.x, line.y - across * normal.y, line.z - across * normal.z};
  const double length = std::sqrt(Dot(inPlane, inPlane));
  if (length < 1e-6) return std::nullopt;
  const SpaceVector strike{cosD, -sinD, 0};  // toward dip direction + 90
  return std::acos(std::min(1.0, std::fabs(Dot(inPlane, strike)) / length)) * 180 / std::numbers::pi;
}

// For each record, the number of an earlier record with the same plane,
// striae and sense, or 0.
std::vector<int> EarlierTwins(const RecordTable& records, int faultCount) {
  auto tokens = [&](int number) {
    const Tdata& r = records[static_cast<std::size_t>(number)];
    return std::tie(r.PlaneText, r.StriaeText, r.Sense);
  };
  // Records by a hash of their tokens, then by the tokens, then by number:
  // equal records lie together, the first one first, whatever their count.
  std::vector<std::pair<std::size_t, int>> byHash;
  byHash.reserve(static_cast<std::size_t>(faultCount));
  const std::hash<std::string> hash;
  for (int number = 1; number <= faultCount; ++number) {
    const auto& [plane, striae, sense] = tokens(number);
    byHash.emplace_back(hash(plane) ^ (hash(striae) * 31) ^ (hash(sense) * 961), number);
  }
  std::sort(byHash.begin(), byHash.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (tokens(a.second) != tokens(b.second)) return tokens(a.second) < tokens(b.second);
    return a.second < b.second;
  });
  std::vector<int> twins(static_cast<std::size_t>(faultCount) + 1, 0);
  int first = 0;  // the first record of the current run of equal records
  for (std::size_t i = 0; i < byHash.size(); ++i) {
    const int number = byHash[i].second;
    const bool same = i > 0 && byHash[i - 1].first == byHash[i].first && tokens(byHash[i - 1].second) == tokens(number);
    if (same) twins[static_cast<std::size_t>(number)] = first;
    else first = number;
  }
  return twins;
}

void CheckSense(RecordProblems& out, const Tdata& record, const LineCut& cut, bool senseRefused, bool tooFewTokens) {
  const bool horizontal = record.PlaneText == "H";
  // A horizontal record's sense is examined only once its striae are read;
  // on a line of too few tokens the "sense" is whatever came last.
  if (senseRefused || tooFewTokens || record.Sense.empty() || (horizontal && !record.StriaeValid)) return;
  const char letter = horizontal ? UpperCase(record.Sense).front() : record.Sense.front();
  if (record.Sense.size() > 1 || record.Sense.front() != letter)
    out.Add(Severity::Warning, ProblemCode::SenseByFirstLetter,
            "sense " + Quoted(record.Sense) + " is read as " + std::string(1, letter) +
                (record.Sense.size() > 1 ? " by its first letter" : ""),
            cut.sense);
  if (horizontal || !record.PlaneValid || !record.StriaeValid) return;
  const auto rake = RakeInPlane(record);
  if (!rake) return;
  const float shown = RoundToDigits(static_cast<float>(*rake), 1);
  const bool dipSlip = letter == 'N' || letter == 'R';
  if (dipSlip && shown < ContradictionAngle)
    out.Add(Severity::Warning, ProblemCode::SenseContradictsStriae,
            "sense " + std::string(1, letter) + " is dip slip, but the striae lie " + Degrees(shown) +
                "° from the strike",
            cut.sense);
  if (!dipSlip && shown > 90 - ContradictionAngle)
    out.Add(Severity::Warning, ProblemCode::SenseContradictsStriae,
            "sense " + std::string(1, letter) + " is strike slip, but the striae lie " + Degrees(90 - shown) +
                "° from the dip line",
            cut.sense);
}

void CheckPlane(RecordProblems& out, const Tdata& record, const LineCut& cut) {
  if (!record.PlaneValid || record.PlaneText == "H") return;
  if (record.Dip > 90)
    out.Add(Severity::Warning, ProblemCode::DipAbove90, "dip " + Degrees(record.Dip) + " is above 90; it is read as written",
            cut.plane);
  if (record.DipDirection < 0 || record.DipDirection >= 360)
    out.Add(Severity::Warning, ProblemCode::AzimuthOutOfRange,
            "dip direction " + Degrees(record.DipDirection) + " lies outside 0 to 360; it is kept as read", cut.plane);
  const std::string upper = UpperCase(std::string_view(record.PlaneText).substr(0, 2));
  if (upper != "NS" && upper != "EW" && upper.front() != 'N') {
    std::string fromNorth = record.PlaneText;
    fromNorth.front() = 'N';
    out.Add(Severity::Warning, ProblemCode::StrikeReadFromNorth,
            "a quadrant strike is read from north: " + record.PlaneText + " is read as " + fromNorth, cut.plane, 0, 1);
  }
}

void CheckStriae(RecordProblems& out, const Tdata& record, const LineCut& cut, const Options& options) {
  if (!record.StriaeValid) return;
  if (record.Misfit > options.misfitLimit)
    out.Add(Severity::Warning, ProblemCode::MisfitAboveLimit,
            "misfit " + Degrees(record.Misfit) + "° between the striae and the plane is above " +
                Degrees(options.misfitLimit) + "°",
            cut.striae);
  if (record.StriaeTrend < 0 || record.StriaeTrend >= 360)
    out.Add(Severity::Warning, ProblemCode::AzimuthOutOfRange,
            "trend " + Degrees(record.StriaeTrend) + " lies outside 0 to 360; it is kept as read", cut.striae);
  const bool projected = options.projectStriae && record.PlaneText != "H" &&
                         record.StriaeText.find('/') != std::string::npos;
  if (projected && record.StriaePlunge < 0) {
    const float downward = WrapAngle(static_cast<float>(record.StriaeTrend + 180.0L + 720.0L), 360.0f);
    out.Add(Severity::Note, ProblemCode::ProjectedLineUpward,
            "the projected striae point upward (plunge " + Degrees(record.StriaePlunge) +
                "); in the lower hemisphere the same line is " + Degrees(downward) + "/" +
                Degrees(-record.StriaePlunge),
            cut.striae);
  } else if (record.StriaePlunge < 0 || record.StriaePlunge > 90) {
    out.Add(Severity::Warning, ProblemCode::PlungeOutOfRange,
            "plunge " + Degrees(record.StriaePlunge) + " lies outside 0 to 90; it is kept as read", cut.striae);
  }
}

}  // namespace

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  return "";
}

ProblemList::ProblemList(std::vector<Problem> problems, int faultCount) : problems_(std::move(problems)) {
  const auto inOrder = [](const Problem& a, const Problem& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  };
  if (!std::is_sorted(problems_.begin(), problems_.end(), inOrder))
    std::stable_sort(problems_.begin(), problems_.end(), inOrder);
  recordStart_.assign(static_cast<std::size_t>(faultCount) + 2, 0);
  // Records run in line order, so each record's problems lie together.
  std::size_t next = 0;
  int lastRecord[3] = {0, 0, 0};
  for (int record = 0; record <= faultCount + 1; ++record) {
    while (next < problems_.size() && problems_[next].recordNumber < record && problems_[next].recordNumber != 0)
      ++next;
    recordStart_[static_cast<std::size_t>(record)] = next;
  }
  for (const Problem& problem : problems_) {
    const int severity = static_cast<int>(problem.severity);
    ++counts_[severity];
    if (problem.recordNumber != 0 && problem.recordNumber != lastRecord[severity]) {
      ++records_[severity];
      lastRecord[severity] = problem.recordNumber;
    }
  }
}

ProblemList ProblemList::Counted(const int problems[3], const int records[3]) {
  ProblemList list;
  std::copy(problems, problems + 3, list.counts_);
  std::copy(records, records + 3, list.records_);
  return list;
}

std::span<const Problem> ProblemList::OfRecord(int recordNumber) const {
  if (recordNumber < 1 || static_cast<std::size_t>(recordNumber) + 1 >= recordStart_.size()) return {};
  const std::size_t first = recordStart_[static_cast<std::size_t>(recordNumber)];
  const std::size_t last = recordStart_[static_cast<std::size_t>(recordNumber) + 1];
  return std::span<const Problem>(problems_).subspan(first, last - first);
}

std::span<const Problem> ProblemList::OnLine(int line) const {
  const auto first = std::lower_bound(problems_.begin(), problems_.end(), line,
                                      [](const Problem& problem, int value) { return problem.line < value; });
  auto last = first;
  while (last != problems_.end() && last->line == line) ++last;
  return {first, last};
}

ProblemList FindProblems(const std::vector<std::string>& lines, const RecordTable& records, int faultCount,
                         const ConversionReport& report, const Options& options, ProblemDetail detail) {
  std::vector<Problem> problems;
  int counts[3] = {0, 0, 0}, recordsWith[3] = {0, 0, 0};  // kept for ProblemDetail::CountsOnly
  const std::vector<int> twins = EarlierTwins(records, faultCount);
  auto failure = report.failures.begin();
  for (int number = 1; number <= faultCount; ++number) {
    const Tdata& record = records[static_cast<std::size_t>(number)];
    const std::string& line = lines[static_cast<std::size_t>(record.LineIndex)];
    const LineCut cut = CutLine(line);
    const std::size_t recordFirst = problems.size();
    RecordProblems out(problems, line, record.LineIndex + 1, number);
    const bool tooFewTokens = CheckTokenCount(out, line, cut);
    bool senseRefused = false;
    for (; failure != report.failures.end() && failure->recordNumber == number; ++failure) {
      senseRefused |= failure->part == RecordFailure::Part::Sense;
      AddFailure(out, *failure, cut, tooFewTokens);
    }
    CheckSense(out, record, cut, senseRefused, tooFewTokens);
    CheckPlane(out, record, cut);
    CheckStriae(out, record, cut, options);
    if (const int twin = twins[static_cast<std::size_t>(number)])
      out.Add(Severity::Note, ProblemCode::DuplicateRecord,
              "the same plane, striae and sense as line " +
                  std::to_string(records[static_cast<std::size_t>(twin)].LineIndex + 1),
              DataPart(line, cut));
    // A record's few problems in column order, those on one column in the order found.
    const auto byColumn = [](const Problem& a, const Problem& b) { return a.column < b.column; };
    for (auto it = problems.begin() + static_cast<std::ptrdiff_t>(recordFirst); it != problems.end(); ++it)
      std::rotate(std::upper_bound(problems.begin() + static_cast<std::ptrdiff_t>(recordFirst), it, *it, byColumn), it,
                  it + 1);
    if (detail == ProblemDetail::Each) continue;
    bool seen[3] = {false, false, false};
    for (auto it = problems.begin() + static_cast<std::ptrdiff_t>(recordFirst); it != problems.end(); ++it) {
      const int severity = static_cast<int>(it->severity);
      ++counts[severity];
      seen[severity] = true;
    }
    for (int severity = 0; severity < 3; ++severity) recordsWith[severity] += seen[severity];
    problems.resize(recordFirst);
  }
  if (detail == ProblemDetail::CountsOnly) return ProblemList::Counted(counts, recordsWith);
  return ProblemList(std::move(problems), faultCount);
}

ProblemList LineLimitProblems(std::size_t lineCount) {
  Problem problem{MaximumLines + 1, 1, 0, Severity::Error, ProblemCode::TooManyLines,
                  "a field book holds at most " + std::to_string(MaximumLines) + " lines; this one holds " +
                      std::to_string(lineCount),
                  0};
  return ProblemList({std::move(problem)}, 0);
}

}  // namespace kelvane
