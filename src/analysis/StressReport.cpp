/*
 * Writes a finished stress analysis as a plain text report, as JSON and as short summaries with
 * Greek letters. StressReportFor chooses between the first two by the file name, while
 * StressSummary, StateSummary and StateDetail give the shorter forms. The three whole-set reports
 * start with the faults used and left out, and stop early with the problem if there is no
 * solution. The helpers at the top supply shared pieces such as lines, measures and resample
 * counts, and numbers are formatted through FixedText so that they look alike everywhere.
 */
#include "analysis/StressReport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace kelvane {
namespace {

// These names also serve as JSON keys, so changing one changes the format that readers of the JSON
// rely on.
constexpr const char* AxisNames[] = {"sigma1", "sigma2", "sigma3"};

// Two decimals match the rounding of the plunges in StressRegime.cpp, so a printed plunge and the
// regime derived from it agree at the class limits.
std::string Angle(double degrees) { return FixedText(degrees, 2); }

std::string LineJson(const SpaceVector& v) {
  const TrendPlunge line = LineOf(v);
  return "{\"trend\": " + Angle(line.trend) + ", \"plunge\": " + Angle(line.plunge) + "}";
}

std::string LineText(const SpaceVector& v) {
  const TrendPlunge line = LineOf(v);
  return Angle(line.trend) + "/" + Angle(line.plunge);
}

std::string Padded(std::string text, std::size_t width) {
  // Text wider than the column is kept whole, so a long number shifts the rest of its row instead
  // of losing digits.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Our reasons are plain ASCII without quotes or backslashes; escaping keeps
// the JSON valid whatever a later reason holds.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped, not escaped, so a tab or line break in a reason vanishes.
    // Without the cast, bytes of non-ASCII letters would be negative where char is signed, and
    // would be dropped as well.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + '"';
}

// "sigma2, sigma3 and phi are not determined (the faults leave them free;
// the three principal directions are ...)".
std::string UndeterminedText(const StressDeterminacy& d, const std::array<std::string, 4>& names) {
  // DeterminacyOf clears all three axis flags together with phi, so in the case below the text
  // first names all four. The bracket then adds what is still known, the directions as lines.
  std::string text = d.Undetermined(names);
  if (!d.phi && d.directions)
    text += " (the faults fix the three principal directions but not which is " + names[0] + ", " + names[1] +
            " or " + names[2] + ")";
  return text;
}

std::string Capitalised(std::string text) {
  // toupper needs a value in the range of unsigned char. In the C locale it changes only a to z,
  // so a text that begins with a multi-byte Greek letter stays as it is.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "200 resamples" or "198 of 200 resamples kept (2 dropped: fewer than 4 distinct faults drawn)".
template <typename Confidence>
std::string ResamplesText(const Confidence& c) {
  // Serves the confidence of the whole set and that of the states alike; both have `resamples`,
  // `requested` and `dropped`. Where nothing was dropped, the kept count alone tells everything.
  if (c.dropped.empty()) return std::to_string(c.resamples) + " resamples";
  std::string text = std::to_string(c.resamples) + " of " + std::to_string(c.requested) + " resamples kept (";
  for (std::size_t i = 0; i < c.dropped.size(); ++i)
    text += (i ? "; " : "") + std::to_string(c.dropped[i].count) + " dropped: " + c.dropped[i].reason;
  return text + ")";
}

// "028.35" style azimuths are written as plain numbers; the interval's ends may pass 0 or 180.
std::string ShmaxJson(const StressMeasures& m) {
  // Without a bootstrap the ends are written as null, so the object has the same three keys in
  // either case.
  std::string out = "{\"azimuth\": " + Angle(m.shmax);
  out += ", \"low\": " + (m.interval ? Angle(m.interval->low) : std::string("null"));
  out += ", \"high\": " + (m.interval ? Angle(m.interval->high) : std::string("null")) + "}";
  return out;
}

std::string QualityJson(const StressMeasures& m) {
  // The std::string at the start matters: the quality is a char, and adding it to a bare literal
  // would move the pointer instead of appending a letter.
  return m.interval ? std::string("\"") + m.interval->quality + "\"" : std::string("null");
}

// regime, r_prime, shmax and quality as JSON members, each after ",\n" + indent.
std::string MeasuresJson(const StressMeasures& m, const std::string& indent) {
  // Because of the leading comma, this must follow a member already written in the same object.
  // The indent lets the whole set and a single state share it.
  return ",\n" + indent + "\"regime\": \"" + std::string(RegimeName(m.regime)) + "\",\n" + indent +
         "\"r_prime\": " + FixedText(m.rPrime, 4) + ",\n" + indent + "\"shmax\": " + ShmaxJson(m) + ",\n" + indent +
         "\"quality\": " + QualityJson(m);
}

// "Regime NF, R' 0.2164, SHmax 28.35 (95 %: 20.10 to 35.22, quality B)".
std::string MeasuresText(const StressMeasures& m) {
  // Starts in lower case so that it can stand within a state's entry; StressReportText capitalises
  // it for the line of the whole set.
  std::string out = "regime " + std::string(RegimeName(m.regime)) + ", R' " + FixedText(m.rPrime, 4) + ", SHmax " +
                    Angle(m.shmax);
  if (m.interval)
    out += " (95 %: " + Angle(m.interval->low) + " to " + Angle(m.interval->high) + ", quality " + m.interval->quality + ")";
  return out;
}

// The same for the panel, in Greek and with the prime.
std::string MeasuresSummary(const StressMeasures& m) {
  // Rounds more coarsely than the text report, to whole degrees and two decimals of R'. The
  // interval's ends may therefore both read the same as the azimuth when it is narrow.
  std::string out = "Regime " + std::string(RegimeName(m.regime)) + ", R\u2032 " + FixedText(m.rPrime, 2) +
                    ", SHmax " + FixedText(m.shmax, 0) + "\u00B0";
  if (m.interval)
    out += " (" + FixedText(m.interval->low, 0) + "\u2013" + FixedText(m.interval->high, 0) + "\u00B0, " +
           m.interval->quality + ")";
  return out;
}

std::string StatesHowText(const StatesAnalysis& states) {
  // The count is that of the states found, while a request of 0 means that the number was left to
  // the separation.
  return std::to_string(states.states.size()) + (states.states.size() == 1 ? " state" : " states") +
         (states.request.states == 0 ? ", chosen from 1 to 4 by the cost with a penalty per state" : ", as asked") +
         "; outlier limit " + Angle(states.request.outlierLimit);
}

}  // namespace

std::string FixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // For example, -0.004 with two decimals scales to -0.4 and rounds to zero, so it is replaced by
  // a plain 0 and written as "0.00".
  if (std::fabs(std::round(value * scale)) == 0) value = 0;  // no "-0.00"
  char buffer[64];
  // to_chars ignores the locale and writes a point as the decimal mark, which JSON requires. The
  // buffer limits the result to 64 characters, far more than angles and ratios take.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string StressReportText(const StressAnalysis& a) {
  std::string out = "Stress inversion: " + std::string(MethodName(a.request.method)) + "\n";
  out += "Criterion: " + std::string(CriterionOf(a.request.method)) + "\n";
  out += "Faults used: " + std::to_string(a.faults.faults.size()) +
         ", left out: " + std::to_string(a.faults.leftOut.size()) + "\n";
  // The left-out records come before the check for a solution, so a report without one still shows
  // which records are missing from it and why.
  for (const LeftOutRecord& r : a.faults.leftOut)
    out += "  line " + std::to_string(r.line) + " (record " + std::to_string(r.recordNumber) + "): " + r.reason + "\n";
  // Everything below reads the solution, and the table also reads the Mohr points, which are empty
  // without one.
  if (!a.solution) return out + "No solution: " + a.problem + "\n";
  const StressSolution& s = *a.solution;
  out += "\nAxis     trend/plunge\n";
  for (int k = 0; k < 3; ++k) out += std::string(AxisNames[k]) + "   " + LineText(s.axes[k]) + "\n";
  out += "phi      " + FixedText(s.phi, 4) + "   phi = (sigma2 - sigma3) / (sigma1 - sigma3)\n";
  // R is only the complement of phi: a phi of 0.2164 gives 0.7836.
  out += "R        " + FixedText(1 - s.phi, 4) + "   R = 1 - phi = (sigma1 - sigma2) / (sigma1 - sigma3)\n";
  out += "mean misfit " + Angle(s.meanMisfit) + "\n";
  out += "RMS misfit  " + Angle(s.rmsMisfit) + "\n";
  // The names go in as ASCII here; the summaries pass Greek ones to the same helper.
  if (!s.determined.All()) out += Capitalised(UndeterminedText(s.determined, {"sigma1", "sigma2", "sigma3", "phi"})) + ".\n";
  out += Capitalised(MeasuresText(SolutionMeasures(a))) + "\n";
  if (a.dihedra)
    out += "Right dihedra: sigma1 " + LineText((*a.dihedra)[0]) + ", sigma3 " + LineText((*a.dihedra)[1]) + "\n";
  // A confidence that is present is printed even if `cancelled` is set; the note on cancelling
  // appears only in its absence.
  if (a.confidence) {
    const StressConfidence& c = *a.confidence;
    out += "\nBootstrap: " + ResamplesText(c) + ", seed " + std::to_string(c.seed) + "\n";
    out += "95 % confidence angles: ";
    for (int k = 0; k < 3; ++k) out += std::string(k ? ", " : "") + AxisNames[k] + " " + Angle(c.axisAngles[k]);
    out += "\nphi 95 % interval: " + FixedText(c.phiLow, 4) + " to " + FixedText(c.phiHigh, 4) + "\n";
  } else if (a.cancelled) {
    out += "\nBootstrap cancelled.\n";
  }
  // Three cases: a separation is printed, a request that failed gives its problem, and without a
  // request nothing is written about states.
  if (a.states) {
    const StatesAnalysis& st = *a.states;
    out += "\nStress states: " + StatesHowText(st) + "\n";
    for (std::size_t k = 0; k < st.states.size(); ++k) {
      const StressSolution& ss = st.states[k].solution;
      // States are numbered from 1 in the reports but from 0 in `assignment`, so the table below
      // adds 1 as well.
      out += "State " + std::to_string(k + 1) + ": " + std::to_string(st.states[k].faults.size()) + " faults";
      for (int x = 0; x < 3; ++x) out += std::string(", ") + AxisNames[x] + " " + LineText(ss.axes[x]);
      out += ", phi " + FixedText(ss.phi, 4) + ", mean misfit " + Angle(ss.meanMisfit) + "\n  " +
             MeasuresText(StateMeasures(st, k)) + "\n";
      if (st.confidence) {
        // The confidences run parallel to the states, so the same index serves both.
        const auto& c = st.confidence->states[k];
        out += "  95 % confidence angles: sigma1 " + Angle(c.axisAngles[0]) + ", sigma2 " + Angle(c.axisAngles[1]) +
               ", sigma3 " + Angle(c.axisAngles[2]) + "; phi " + FixedText(c.phiLow, 4) + " to " +
               FixedText(c.phiHigh, 4) + "\n";
      }
    }
    const std::vector<int> outliers = st.Unassigned();
    out += "Unassigned (" + std::to_string(outliers.size()) + "):";
    // An outlier is an index into the fault set; the reader gets the line of its record instead.
    for (const int i : outliers) out += " line " + std::to_string(a.faults.faults[static_cast<std::size_t>(i)].line);
    out += "\n";
    if (st.confidence) out += "States bootstrap: " + ResamplesText(*st.confidence) + "\n";
  } else if (a.request.states) {
    out += "\nStress states: none (" + a.statesProblem + ")\n";
  }
  // The columns below are padded to 6, 8, 8, 15, 15, 9 and 8 characters, and with states to 7 and
  // 12 more. A change to a width needs the same change to this heading.
  out += "\n  line  record  misfit         P              T       normal   shear";
  if (a.states) out += "  state  confidence";
  out += "\n";
  // One index serves the faults, their misfits, the Mohr points and the state assignment, so all
  // of them must keep the order of the fault set.
  for (std::size_t i = 0; i < a.faults.faults.size(); ++i) {
    const AnalysedFault& f = a.faults.faults[i];
    out += Padded(std::to_string(f.line), 6) + Padded(std::to_string(f.recordNumber), 8) +
           Padded(Angle(s.misfits[i]), 8) + Padded(LineText(f.axes.p), 15) + Padded(LineText(f.axes.t), 15) +
           Padded(FixedText(a.mohr.points[i].normal, 4), 9) + Padded(FixedText(a.mohr.points[i].shear, 4), 8);
    if (a.states) {
      const int state = a.states->assignment[i];
      // State 0 is shown as 1, and an outlier, stored as -1, as a dash.
      out += Padded(state >= 0 ? std::to_string(state + 1) : "-", 7);
      // Before a bootstrap there is no confidence for the assignment; the column is then filled
      // with blanks.
      out += Padded(a.states->confidence ? FixedText(a.states->confidence->assignment[i], 2) : "", 12);
    }
    out += "\n";
  }
  return out;
}

std::string StressSummary(const StressAnalysis& a, std::size_t listed) {
  std::string out = "Faults used: " + std::to_string(a.faults.faults.size()) +
                    ", left out: " + std::to_string(a.faults.leftOut.size());
  // `listed` limits how many reasons are spelled out. With 5 records left out and a limit of 3,
  // the bracket holds three lines and ends with "and 2 more".
  for (std::size_t i = 0; i < std::min(a.faults.leftOut.size(), listed); ++i) {
    const LeftOutRecord& r = a.faults.leftOut[i];
    out += std::string(i ? "; " : " (") + "line " + std::to_string(r.line) + ": " + r.reason;
  }
  if (a.faults.leftOut.size() > listed && listed > 0)
    out += "; and " + std::to_string(a.faults.leftOut.size() - listed) + " more";
  // The bracket was opened by the first listed record, so it is closed only if there was one; a
  // limit of 0 leaves just the count.
  if (!a.faults.leftOut.empty() && listed > 0) out += ")";
  out += "\nMethod: " + std::string(a.request.method == InversionMethod::Linear ? "linear (Michael)" : "best fit");
  if (!a.solution) return out + "\nNo stress: " + a.problem;
  const StressSolution& s = *a.solution;
  const char* names[] = {"\u03C31", "\u03C32", "\u03C33"};
  for (int k = 0; k < 3; ++k) {
    const TrendPlunge line = LineOf(s.axes[k]);
    out += std::string("\n") + names[k] + " " + FixedText(line.trend, 1) + "/" + FixedText(line.plunge, 1);
    // The half-angle of each axis stands next to its direction and is simply missing without a
    // bootstrap.
    if (a.confidence) out += " \u00B1" + FixedText(a.confidence->axisAngles[k], 1) + "\u00B0";
  }
  out += "\n\u03A6 " + FixedText(s.phi, 3);
  if (a.confidence)
    out += " (95 %: " + FixedText(a.confidence->phiLow, 3) + " to " + FixedText(a.confidence->phiHigh, 3) + ")";
  out += ", R = 1 \u2212 \u03A6 = " + FixedText(1 - s.phi, 3);
  if (a.confidence) out += "\nBootstrap: " + ResamplesText(*a.confidence);
  if (!s.determined.All())
    out += "\n" + Capitalised(UndeterminedText(s.determined, {"\u03C31", "\u03C32", "\u03C33", "\u03A6"}));
  out += "\nMisfit: mean " + FixedText(s.meanMisfit, 1) + "\u00B0, RMS " + FixedText(s.rmsMisfit, 1) + "\u00B0";
  out += "\n" + MeasuresSummary(SolutionMeasures(a));
  if (a.states) {
    const StatesAnalysis& st = *a.states;
    out += "\nStress states: " + std::to_string(st.states.size()) + ", unassigned " +
           std::to_string(st.Unassigned().size());
    // Each state adds one line, made by StateSummary, which relies on `a.states` being set as it
    // is here.
    for (std::size_t k = 0; k < st.states.size(); ++k) out += "\n" + StateSummary(a, k);
  } else if (a.request.states) {
    out += "\nStress states: none (" + a.statesProblem + ")";
  }
  return out;
}

std::string LeftOutList(const StressAnalysis& a) {
  std::string out;
  // Every left-out record is listed, without the limit that StressSummary applies, and the result
  // is empty if none was left out.
  for (const LeftOutRecord& r : a.faults.leftOut) out += "line " + std::to_string(r.line) + ": " + r.reason + "\n";
  return out;
}

std::string StressReportJson(const StressAnalysis& a) {
  // The JSON is put together by hand. From the left-out records on, each member brings its own
  // leading comma, so optional blocks can be skipped without leaving a stray one behind.
  std::string out = "{\n  \"method\": \"" + std::string(MethodName(a.request.method)) + "\",\n";
  out += "  \"criterion\": " + Quoted(std::string(CriterionOf(a.request.method))) + ",\n";
  out += "  \"used\": " + std::to_string(a.faults.faults.size()) + ",\n";
  out += "  \"left_out\": " + std::to_string(a.faults.leftOut.size()) + ",\n";
  out += "  \"left_out_records\": [";
  for (std::size_t i = 0; i < a.faults.leftOut.size(); ++i) {
    const LeftOutRecord& r = a.faults.leftOut[i];
    out += std::string(i ? ",\n    " : "\n    ") + "{\"line\": " + std::to_string(r.line) +
           ", \"record\": " + std::to_string(r.recordNumber) + ", \"reason\": " + Quoted(r.reason) + "}";
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
  // own.
  out += a.faults.leftOut.empty() ? "]" : "\n  ]";
  // Without a solution the object ends here, with `problem` in place of the stress, so a reader
  // can tell the two cases apart by that key.
  if (!a.solution) return out + ",\n  \"problem\": " + Quoted(a.problem) + "\n}\n";
  const StressSolution& s = *a.solution;
  for (int k = 0; k < 3; ++k) out += ",\n  \"" + std::string(AxisNames[k]) + "\": " + LineJson(s.axes[k]);
  out += ",\n  \"phi\": " + FixedText(s.phi, 4);
  out += ",\n  \"r\": " + FixedText(1 - s.phi, 4);
  out += ",\n  \"mean_misfit\": " + Angle(s.meanMisfit);
  out += ",\n  \"rms_misfit\": " + Angle(s.rmsMisfit);
  out += ",\n  \"undetermined\": [";
  {
    // The flags are put in the order of the names below, so that a flag and its name share an
    // index. Only the names are written; whether the directions are fixed as lines does not appear
    // in the JSON.
    const std::array<bool, 4> fixed{s.determined.axes[0], s.determined.axes[1], s.determined.axes[2], s.determined.phi};
    const char* names[] = {"sigma1", "sigma2", "sigma3", "phi"};
    bool first = true;
    // The comma operator keeps `first = false` within the condition, so the separator depends on
    // names actually written and not on k.
    for (int k = 0; k < 4; ++k)
      if (!fixed[static_cast<std::size_t>(k)]) out += std::string(first ? "" : ", ") + "\"" + names[k] + "\"", first = false;
  }
  out += "]";
  out += MeasuresJson(SolutionMeasures(a), "  ");
  out += ",\n  \"faults\": [";
  // As in the text report, the index must mean the same fault in the misfits and in the Mohr
  // points.
  for (std::size_t i = 0; i < a.faults.faults.size(); ++i) {
    const AnalysedFault& f = a.faults.faults[i];
    out += std::string(i ? ",\n    " : "\n    ") + "{\"line\": " + std::to_string(f.line) +
           ", \"record\": " + std::to_string(f.recordNumber) + ", \"misfit\": " + Angle(s.misfits[i]) +
           ", \"p\": " + LineJson(f.axes.p) + ", \"t\": " + LineJson(f.axes.t) +
           ", \"normal_stress\": " + FixedText(a.mohr.points[i].normal, 4) +
           ", \"shear_stress\": " + FixedText(a.mohr.points[i].shear, 4) + "}";
  }
  out += a.faults.faults.empty() ? "]" : "\n  ]";
  // The whole member is absent without a bootstrap, unlike the interval of SHmax, whose ends
  // become null.
  if (a.confidence) {
    const StressConfidence& c = *a.confidence;
    out += ",\n  \"confidence\": {\"resamples\": " + std::to_string(c.resamples) +
           ", \"requested\": " + std::to_string(c.requested) + ", \"dropped\": [";
    for (std::size_t i = 0; i < c.dropped.size(); ++i)
      out += std::string(i ? ", " : "") + "{\"reason\": " + Quoted(c.dropped[i].reason) +
             ", \"count\": " + std::to_string(c.dropped[i].count) + "}";
    out += "], \"seed\": " + std::to_string(c.seed);
    for (int k = 0; k < 3; ++k) out += ", \"" + std::string(AxisNames[k]) + "\": " + Angle(c.axisAngles[k]);
    // The interval of phi is an array of two numbers, low then high, and the brace closes the
    // confidence object opened above.
    out += ", \"phi\": [" + FixedText(c.phiLow, 4) + ", " + FixedText(c.phiHigh, 4) + "]}";
  }
  if (a.dihedra)
    out += ",\n  \"dihedra\": {\"sigma1\": " + LineJson((*a.dihedra)[0]) + ", \"sigma3\": " + LineJson((*a.dihedra)[1]) + "}";
  if (a.states) {
    // The states follow the solution's own members, so separated stresses are an addition to the
    // stress of the whole set and do not replace it.
    const StatesAnalysis& st = *a.states;
    out += ",\n  \"states\": [";
    for (std::size_t k = 0; k < st.states.size(); ++k) {
      const StressSolution& ss = st.states[k].solution;
      out += std::string(k ? "," : "") + "\n    {";
      for (int x = 0; x < 3; ++x) out += std::string(x ? ", " : "") + "\"" + AxisNames[x] + "\": " + LineJson(ss.axes[x]);
      out += ",\n     \"phi\": " + FixedText(ss.phi, 4) + ", \"mean_misfit\": " + Angle(ss.meanMisfit);
      // The deeper indent lines these members up with the others inside the state's object.
      out += MeasuresJson(StateMeasures(st, k), "     ");
      if (st.confidence) {
        const auto& c = st.confidence->states[k];
        out += ",\n     \"confidence\": {";
        for (int x = 0; x < 3; ++x) out += std::string(x ? ", " : "") + "\"" + AxisNames[x] + "\": " + Angle(c.axisAngles[x]);
        out += ", \"phi\": [" + FixedText(c.phiLow, 4) + ", " + FixedText(c.phiHigh, 4) + "]}";
      }
      out += ",\n     \"faults\": [";
      for (std::size_t j = 0; j < st.states[k].faults.size(); ++j) {
        // Two indices are in play: j counts within the state and i within the whole set. For a
        // state with faults 2 and 5, j = 1 reads misfits[1] of the state's solution but the line
        // and assignment confidence of fault 5.
        const auto i = static_cast<std::size_t>(st.states[k].faults[j]);
        out += std::string(j ? ", " : "") + "{\"line\": " + std::to_string(a.faults.faults[i].line) +
               ", \"misfit\": " + Angle(ss.misfits[j]) + ", \"confidence\": " +
               (st.confidence ? FixedText(st.confidence->assignment[i], 4) : std::string("null")) + "}";
      }
      out += "]}";
    }
    out += "\n  ]";
    out += ",\n  \"unassigned\": [";
    const std::vector<int> outliers = st.Unassigned();
    for (std::size_t j = 0; j < outliers.size(); ++j)
      out += std::string(j ? ", " : "") + std::to_string(a.faults.faults[static_cast<std::size_t>(outliers[j])].line);
    out += "]";
    // The limit is written with the result because it decides which faults count as outliers, so
    // the list above can be read only together with it.
    out += ",\n  \"states_outlier_limit\": " + Angle(st.request.outlierLimit);
    if (st.confidence)
      out += ",\n  \"states_confidence\": {\"resamples\": " + std::to_string(st.confidence->resamples) +
             ", \"requested\": " + std::to_string(st.confidence->requested) + "}";
  } else if (a.request.states) {
    // A failed separation still writes both arrays, empty, along with its reason. If no states
    // were asked for, none of these keys appears.
    out += ",\n  \"states\": [],\n  \"unassigned\": [],\n  \"states_problem\": " + Quoted(a.statesProblem);
  }
  return out + "\n}\n";
}

std::string StateSummary(const StressAnalysis& a, std::size_t k) {
  // `a.states` must be set and k must be below the number of states; neither is checked here. The
  // result is a single line without a break at its end, so the caller adds the separators.
  const StatesAnalysis& st = *a.states;
  const StressSolution& ss = st.states[k].solution;
  const char* names[] = {"\u03C31", "\u03C32", "\u03C33"};
  std::string out = "State " + std::to_string(k + 1) + ": " + std::to_string(st.states[k].faults.size()) + " faults";
  for (int x = 0; x < 3; ++x) {
    const TrendPlunge line = LineOf(ss.axes[x]);
    out += std::string(", ") + names[x] + " " + FixedText(line.trend, 0) + "/" + FixedText(line.plunge, 0);
    if (st.confidence) out += " \u00B1" + FixedText(st.confidence->states[k].axisAngles[static_cast<std::size_t>(x)], 0) + "\u00B0";
  }
  out += ", \u03A6 " + FixedText(ss.phi, 2) + ", mean misfit " + FixedText(ss.meanMisfit, 1) + "\u00B0; " +
         MeasuresSummary(StateMeasures(st, k));
  return out;
}

std::string StateDetail(const StressAnalysis& a, std::size_t k) {
  const StatesAnalysis& st = *a.states;
  const StressSolution& s = st.states[k].solution;
  // A null pointer stands for the absence of a bootstrap, and the lines below test it before they
  // add any confidence.
  const auto* c = st.confidence ? &st.confidence->states[k] : nullptr;
  // The unassigned count and the outlier limit belong to the whole separation and so read the same
  // for each state.
  std::string out = "State " + std::to_string(k + 1) + " of " + std::to_string(st.states.size()) + ": " +
                    std::to_string(st.states[k].faults.size()) + " faults (" + std::to_string(st.Unassigned().size()) +
                    " unassigned, outlier limit " + FixedText(st.request.outlierLimit, 0) + "\u00B0)";
  const char* names[] = {"\u03C31", "\u03C32", "\u03C33"};
  for (int x = 0; x < 3; ++x) {
    const TrendPlunge line = LineOf(s.axes[static_cast<std::size_t>(x)]);
    out += std::string("\n") + names[x] + " " + FixedText(line.trend, 1) + "/" + FixedText(line.plunge, 1);
    if (c) out += " \u00B1" + FixedText(c->axisAngles[static_cast<std::size_t>(x)], 1) + "\u00B0";
  }
  out += "\n\u03A6 " + FixedText(s.phi, 3);
  if (c) out += " (95 %: " + FixedText(c->phiLow, 3) + " to " + FixedText(c->phiHigh, 3) + ")";
  out += ", R = 1 \u2212 \u03A6 = " + FixedText(1 - s.phi, 3);
  // The flags come from this state's own solution, so a state of few or similar faults can leave
  // axes free that the whole set fixes.
  if (!s.determined.All())
    out += "\n" + Capitalised(UndeterminedText(s.determined, {"\u03C31", "\u03C32", "\u03C33", "\u03A6"}));
  out += "\nMisfit: mean " + FixedText(s.meanMisfit, 1) + "\u00B0, RMS " + FixedText(s.rmsMisfit, 1) + "\u00B0";
  out += "\n" + MeasuresSummary(StateMeasures(st, k));
  // The count is that of the resamples of the whole separation, not of this state alone.
  if (st.confidence) out += "\nBootstrap: " + ResamplesText(*st.confidence) + " separated again";
  return out;
}

std::string StressReportFor(const std::string& fileName, const StressAnalysis& analysis) {
  // The length check keeps size() - 5 from wrapping round for short names, which would make substr
  // throw.
  std::string lower = fileName.size() >= 5 ? fileName.substr(fileName.size() - 5) : "";
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The comparison ignores case, so "Site.JSON" gives JSON. Other endings, and names without one,
  // give the text report.
  return lower == ".json" ? StressReportJson(analysis) : StressReportText(analysis);
}

}  // namespace kelvane
