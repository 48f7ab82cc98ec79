#include "document/Problems.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "conversion/AngleArithmetic.h"
#include "conversion/AngleReading.h"
#include "conversion/PlaneNotations.h"
#include "conversion/Letters.h"
#include "document/FaultDocument.h"
#include "document/ForeignOrigin.h"
#include "kinematics/Rake.h"
#include "kinematics/SpaceVector.h"
#include "records/SplitLines.h"
#include "records/TextLines.h"
#include "records/TokenSpans.h"

namespace kelvane {

namespace {

// Sense and striae disagree when the striae lie less than this many
// degrees from the line that the sense does not name (the strike for N
// and R, the dip line for D and S); judged on the angle rounded to 0.1°.
constexpr double ContradictionAngle = 30;

// Striae not contradicted by their angle from the strike have a component
// along the direction their sense names of at least half their length in
// the plane. Striae less than this many degrees off the plane (a misfit is
// measured only for striae that may leave it; the others lie in it) keep
// more than 1.7e-4 of their length there, far above what the slip rule
// needs (1e-6): only striae nearly along the normal need the rule itself.
constexpr float NearlyAlongTheNormal = 89.99f;

// An angle as the messages show it: one decimal, the point as separator.
std::string Degrees(float angle) { return AngleText(angle, 1, '.'); }

// Collects the problems of one record on its line, or only how many of each
// severity it has (no message is made then).
class RecordProblems {
 public:
  // `problems` is where each problem goes; null to count them only.
  RecordProblems(std::vector<Problem>* problems, std::string_view line, int lineNumber, int recordNumber)
      : problems_(problems), line_(line), lineNumber_(lineNumber), recordNumber_(recordNumber) {}

  // A problem concerning `piece` (a view into the line), or `length`
  // characters of it from `offset` when `length` is not 0. `message` makes
  // its text: called only where each problem is kept.
  template <typename MakeMessage>
  void Add(Severity severity, std::string_view code, MakeMessage&& message, std::string_view piece,
           std::size_t offset = 0, std::size_t length = 0) {
    ++count_[static_cast<int>(severity)];
    if (!problems_) return;
    std::size_t start = OffsetIn(line_, piece), size = piece.size();
    if (length > 0 && offset < piece.size()) {
      start += offset;
      size = std::min(length, piece.size() - offset);
    }
    problems_->push_back({lineNumber_, static_cast<int>(start) + 1, static_cast<int>(size), severity, code,
                          std::string(message()), recordNumber_});
  }

  int Count(Severity severity) const { return count_[static_cast<int>(severity)]; }

 private:
  std::vector<Problem>* problems_;
  std::string_view line_;
  int lineNumber_;
  int recordNumber_;
  int count_[3] = {0, 0, 0};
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
    out.Add(Severity::Error, ProblemCode::TabSeparated,
            [] { return "tokens are separated by spaces; this line holds tab characters"; }, data);
  } else {
    out.Add(Severity::Error, ProblemCode::TooFewTokens,
            [count] {
              // The pieces are taken in order, so what is missing is what comes last.
              const char* missing = count == 1 ? "the striae and the sense are missing" : "the sense is missing";
              return "this line holds " + std::to_string(count) + (count == 1 ? " token; " : " tokens; ") + missing +
                     " (a record needs a plane, striae and a sense)";
            },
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
  const auto message = [&] {
    std::string text = reason.message;
    if (token.find('\t') != std::string_view::npos)
      text += " (tokens are separated by spaces; this one holds a tab character)";
    return text;
  };
  out.Add(Severity::Error, reason.code, message, token, reason.offset, reason.length);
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

// Whether the sense is examined: a horizontal record's only once its
// striae are read; on a line of too few tokens the "sense" is whatever came last.
bool SenseExamined(const Tdata& record, bool senseRefused, bool tooFewTokens) {
  const bool horizontal = record.PlaneText == "H";
  return !senseRefused && !tooFewTokens && !record.Sense.empty() && (!horizontal || record.StriaeValid);
}

void CheckSenseLetter(RecordProblems& out, const Tdata& record, const LineCut& cut) {
  const bool horizontal = record.PlaneText == "H";
  const char letter = horizontal ? UpperCase(record.Sense).front() : record.Sense.front();
  if (record.Sense.size() > 1 || record.Sense.front() != letter)
    out.Add(Severity::Warning, ProblemCode::SenseByFirstLetter,
            [&] {
              return "sense " + Quoted(record.Sense) + " is read as " + std::string(1, letter) +
                     (record.Sense.size() > 1 ? " by its first letter" : "");
            },
            cut.sense);
}

// Whether the sense fits the striae: by their angle from the strike, and
// whether the slip rule finds the end of the striae that the sense names
// (the rule that leaves a record out of the fault formats). Striae along the
// plane's normal have no angle from the strike; they are a misfit of 90
// degrees, which is warned of unless the limit lets it pass.
void CheckSenseFit(RecordProblems& out, const Tdata& record, const LineCut& cut, const Options& options) {
  if (record.PlaneText == "H" || !record.PlaneValid || !record.StriaeValid) return;
  const char letter = record.Sense.front();
  const auto angle = StriaeAngleFromStrike({record.DipDirection, record.Dip}, record.StriaeTrend, record.StriaePlunge);
  const float shown = angle ? RoundToDigits(static_cast<float>(*angle), 1) : 0;
  const bool dipSlip = letter == 'N' || letter == 'R';
  if (angle && dipSlip && shown < ContradictionAngle) {
    out.Add(Severity::Warning, ProblemCode::SenseContradictsStriae,
            [&] {
              return "sense " + std::string(1, letter) + " is dip slip, but the striae lie " + Degrees(shown) +
                     "° from the strike";
            },
            cut.sense);
  } else if (angle && !dipSlip && shown > 90 - ContradictionAngle) {
    out.Add(Severity::Warning, ProblemCode::SenseContradictsStriae,
            [&] {
              return "sense " + std::string(1, letter) + " is strike slip, but the striae lie " + Degrees(90 - shown) +
                     "° from the dip line";
            },
            cut.sense);
  } else if (!(record.Misfit > options.misfitLimit) && (!angle || record.Misfit >= NearlyAlongTheNormal) &&
             !HangingWallSlip(SlipPlaneOf(record), record.StriaeTrend, record.StriaePlunge, record.Sense)) {
    out.Add(Severity::Warning, ProblemCode::SenseContradictsStriae,
            [&] { return "sense " + std::string(1, letter) + " names no end of striae along the plane's normal"; },
            cut.sense);
  }
}

// The strike of a vertical quadrant plane as written, or nothing for another plane.
std::optional<float> VerticalStrike(const Tdata& record) {
  const std::string upper = UpperCase(record.PlaneText);
  if (upper.empty() || upper.back() != 'V' || upper.starts_with("NS") || upper.starts_with("EW")) return std::nullopt;
  float strike = 0;
  if (!ReadAngle(SplitQuadrant(upper).strike, strike, nullptr, {true, "strike", 1})) return std::nullopt;
  return strike;
}

void CheckPlane(RecordProblems& out, const Tdata& record, const LineCut& cut) {
  if (!record.PlaneValid || record.PlaneText == "H") return;
  if (record.Dip > 90)
    out.Add(Severity::Warning, ProblemCode::DipAbove90,
            [&] { return "dip " + Degrees(record.Dip) + " is above 90; it is read as written"; }, cut.plane);
  // Only a vertical quadrant plane keeps its strike unreduced and untested;
  // N90EV's dip direction 360 is north by its own name.
  if (const auto strike = VerticalStrike(record); strike && (*strike < 0 || *strike > 90))
    out.Add(Severity::Warning, ProblemCode::AzimuthOutOfRange,
            [&] {
              return "strike " + ValueText(*strike) +
                     " lies outside 0 to 90; the vertical plane is read as written, dip direction " +
                     Degrees(record.DipDirection);
            },
            cut.plane);
  const std::string upper = UpperCase(std::string_view(record.PlaneText).substr(0, 2));
  if (upper != "NS" && upper != "EW" && upper.front() != 'N') {
    out.Add(Severity::Warning, ProblemCode::StrikeReadFromNorth,
            [&] {
              std::string fromNorth = record.PlaneText;
              fromNorth.front() = 'N';
              return "a quadrant strike is read from north: " + record.PlaneText + " is read as " + fromNorth;
            },
            cut.plane, 0, 1);
  }
}

void CheckStriae(RecordProblems& out, const Tdata& record, const LineCut& cut, const Options& options) {
  if (!record.StriaeValid) return;
  if (record.Misfit > options.misfitLimit)
    out.Add(Severity::Warning, ProblemCode::MisfitAboveLimit,
            [&] {
              return "misfit " + Degrees(record.Misfit) + "° between the striae and the plane is above " +
                     Degrees(options.misfitLimit) + "°";
            },
            cut.striae);
  if (record.StriaeTrend < 0 || record.StriaeTrend >= 360)
    out.Add(Severity::Warning, ProblemCode::AzimuthOutOfRange,
            [&] { return "trend " + Degrees(record.StriaeTrend) + " lies outside 0 to 360; it is kept as read"; },
            cut.striae);
  const bool projected = options.projectStriae && record.PlaneText != "H" &&
                         record.StriaeText.find('/') != std::string::npos;
  if (projected && record.StriaePlunge < 0) {
    out.Add(Severity::Note, ProblemCode::ProjectedLineUpward,
            [&] {
              const float downward = WrapAngle(static_cast<float>(record.StriaeTrend + 180.0L + 720.0L), 360.0f);
              return "the projected striae point upward (plunge " + Degrees(record.StriaePlunge) +
                     "); in the lower hemisphere the same line is " + Degrees(downward) + "/" +
                     Degrees(-record.StriaePlunge);
            },
            cut.striae);
  } else if (record.StriaePlunge < 0 || record.StriaePlunge > 90) {
    out.Add(Severity::Warning, ProblemCode::PlungeOutOfRange,
            [&] { return "plunge " + Degrees(record.StriaePlunge) + " lies outside 0 to 90; it is kept as read"; },
            cut.striae);
  }
}

// The NUL byte that ended `text`, the byte after it.
Problem NulProblem(std::string_view text) {
  const auto [line, column] = PositionAfter(text);
  return {line, column, 1, Severity::Error, ProblemCode::NulByte,
          "the file holds a NUL byte at line " + std::to_string(line) + ", column " + std::to_string(column) +
              "; the rest was not read",
          0};
}

}  // namespace

TextPosition PositionAfter(std::string_view text) {
  text = WithoutByteOrderMark(text);
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++line;
    lineStart = i + 1;
  }
  return {line, static_cast<int>(text.size() - lineStart) + 1};
}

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
  // Records run in line order, so each record's problems lie together;
  // problems of no record (another program's rows) may lie between them.
  recordSpan_.assign(static_cast<std::size_t>(faultCount) + 1, {0, 0});
  for (std::size_t i = 0; i < problems_.size(); ++i) {
    const int record = problems_[i].recordNumber;
    if (record < 1 || record > faultCount) continue;
    auto& span = recordSpan_[static_cast<std::size_t>(record)];
    if (span.second == 0) span.first = i;
    span.second = i + 1;
  }
  int lastRecord[3] = {0, 0, 0};
  for (const Problem& problem : problems_) {
    const int severity = static_cast<int>(problem.severity);
    ++counts_[severity];
    if (problem.recordNumber != 0 && problem.recordNumber != lastRecord[severity]) {
      ++records_[severity];
      lastRecord[severity] = problem.recordNumber;
    }
  }
}

ProblemList ProblemList::Counted(const int problems[3], const int records[3], std::vector<Problem> ofNoRecord) {
  ProblemList list;
  list.problems_ = std::move(ofNoRecord);
  std::copy(problems, problems + 3, list.counts_);
  std::copy(records, records + 3, list.records_);
  return list;
}

std::span<const Problem> ProblemList::OfRecord(int recordNumber) const {
  if (recordNumber < 1 || static_cast<std::size_t>(recordNumber) >= recordSpan_.size()) return {};
  const auto [first, last] = recordSpan_[static_cast<std::size_t>(recordNumber)];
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
                         const ConversionReport& report, const Options& options, ProblemDetail detail,
                         std::optional<std::string_view> textBeforeNul, const ForeignOrigin* origin) {
  const bool each = detail == ProblemDetail::Each;
  std::vector<Problem> problems;
  int counts[3] = {0, 0, 0}, recordsWith[3] = {0, 0, 0};  // for a counted list
  // Twins are notes, which a counted list does not look for.
  const std::vector<int> twins = each ? EarlierTwins(records, faultCount) : std::vector<int>();
  auto failure = report.failures.begin();
  for (int number = 1; number <= faultCount; ++number) {
    const Tdata& record = records[static_cast<std::size_t>(number)];
    const std::string& line = lines[static_cast<std::size_t>(record.LineIndex)];
    // A count needs no positions: it cuts the line again only to tell why a
    // record is short of tokens (the record holds the pieces of the same cut).
    const bool shortOfTokens = record.PlaneText.empty() || record.StriaeText.empty() || record.Sense.empty();
    const LineCut cut = each || shortOfTokens ? CutLine(line) : LineCut{};
    const std::size_t recordFirst = problems.size();
    RecordProblems out(each ? &problems : nullptr, line, record.LineIndex + 1, number);
    const bool tooFewTokens = shortOfTokens && CheckTokenCount(out, line, cut);
    bool senseRefused = false;
    for (; failure != report.failures.end() && failure->recordNumber == number; ++failure) {
      senseRefused |= failure->part == RecordFailure::Part::Sense;
      AddFailure(out, *failure, cut, tooFewTokens);
    }
    const bool senseExamined = SenseExamined(record, senseRefused, tooFewTokens);
    if (senseExamined) CheckSenseLetter(out, record, cut);
    CheckPlane(out, record, cut);
    CheckStriae(out, record, cut, options);
    if (senseExamined) CheckSenseFit(out, record, cut, options);
    if (!each) {
      for (const Severity severity : {Severity::Error, Severity::Warning}) {
        counts[static_cast<int>(severity)] += out.Count(severity);
        recordsWith[static_cast<int>(severity)] += out.Count(severity) > 0;
      }
      continue;
    }
    if (const int twin = twins[static_cast<std::size_t>(number)])
      out.Add(Severity::Note, ProblemCode::DuplicateRecord,
              [&] {
                return "the same plane, striae and sense as line " +
                       std::to_string(records[static_cast<std::size_t>(twin)].LineIndex + 1);
              },
              DataPart(line, cut));
    // A record's few problems in column order, those on one column in the order found.
    const auto byColumn = [](const Problem& a, const Problem& b) { return a.column < b.column; };
    for (auto it = problems.begin() + static_cast<std::ptrdiff_t>(recordFirst); it != problems.end(); ++it)
      std::rotate(std::upper_bound(problems.begin() + static_cast<std::ptrdiff_t>(recordFirst), it, *it, byColumn), it,
                  it + 1);
  }
  if (origin) PlaceInForeignFile(problems, lines, *origin);
  // After every record: nothing was read past the NUL.
  if (textBeforeNul) problems.push_back(NulProblem(*textBeforeNul));
  if (!each) {
    // What is kept are the problems of no record: the foreign file's own, the NUL.
    for (const Problem& problem : problems) ++counts[static_cast<int>(problem.severity)];
    return ProblemList::Counted(counts, recordsWith, std::move(problems));
  }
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
