#include "analysis/StressReport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace kelvane {
namespace {

constexpr const char* AxisNames[] = {"sigma1", "sigma2", "sigma3"};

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
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Our reasons are plain ASCII without quotes or backslashes; escaping keeps
// the JSON valid whatever a later reason holds.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + '"';
}

}  // namespace

std::string FixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  if (std::fabs(std::round(value * scale)) == 0) value = 0;  // no "-0.00"
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string StressReportText(const StressAnalysis& a) {
  std::string out = "Stress inversion: " + std::string(MethodName(a.request.method)) + "\n";
  out += "Faults used: " + std::to_string(a.faults.faults.size()) +
         ", left out: " + std::to_string(a.faults.leftOut.size()) + "\n";
  for (const LeftOutRecord& r : a.faults.leftOut)
    out += "  line " + std::to_string(r.line) + " (record " + std::to_string(r.recordNumber) + "): " + r.reason + "\n";
  if (!a.solution) return out + "No solution: " + a.problem + "\n";
  const StressSolution& s = *a.solution;
  out += "\nAxis     trend/plunge\n";
  for (int k = 0; k < 3; ++k) out += std::string(AxisNames[k]) + "   " + LineText(s.axes[k]) + "\n";
  out += "phi      " + FixedText(s.phi, 4) + "\n";
  out += "mean misfit " + Angle(s.meanMisfit) + "\n";
  if (a.confidence) {
    const StressConfidence& c = *a.confidence;
    out += "\nBootstrap: " + std::to_string(c.resamples) + " resamples, seed " + std::to_string(c.seed) + "\n";
    out += "95 % confidence angles: ";
    for (int k = 0; k < 3; ++k) out += std::string(k ? ", " : "") + AxisNames[k] + " " + Angle(c.axisAngles[k]);
    out += "\nphi 95 % interval: " + FixedText(c.phiLow, 4) + " to " + FixedText(c.phiHigh, 4) + "\n";
  } else if (a.cancelled) {
    out += "\nBootstrap cancelled.\n";
  }
  out += "\n  line  record  misfit         P              T       normal   shear\n";
  for (std::size_t i = 0; i < a.faults.faults.size(); ++i) {
    const AnalysedFault& f = a.faults.faults[i];
    out += Padded(std::to_string(f.line), 6) + Padded(std::to_string(f.recordNumber), 8) +
           Padded(Angle(s.misfits[i]), 8) + Padded(LineText(f.axes.p), 15) + Padded(LineText(f.axes.t), 15) +
           Padded(FixedText(a.mohr.points[i].normal, 4), 9) + Padded(FixedText(a.mohr.points[i].shear, 4), 8) + "\n";
  }
  return out;
}

std::string StressSummary(const StressAnalysis& a, std::size_t listed) {
  std::string out = "Faults used: " + std::to_string(a.faults.faults.size()) +
                    ", left out: " + std::to_string(a.faults.leftOut.size());
  for (std::size_t i = 0; i < std::min(a.faults.leftOut.size(), listed); ++i) {
    const LeftOutRecord& r = a.faults.leftOut[i];
    out += std::string(i ? "; " : " (") + "line " + std::to_string(r.line) + ": " + r.reason;
  }
  if (a.faults.leftOut.size() > listed && listed > 0)
    out += "; and " + std::to_string(a.faults.leftOut.size() - listed) + " more";
  if (!a.faults.leftOut.empty() && listed > 0) out += ")";
  out += "\nMethod: " + std::string(a.request.method == InversionMethod::Linear ? "linear (Michael)" : "best fit");
  if (!a.solution) return out + "\nNo stress: " + a.problem;
  const StressSolution& s = *a.solution;
  const char* names[] = {"\u03C31", "\u03C32", "\u03C33"};
  for (int k = 0; k < 3; ++k) {
    const TrendPlunge line = LineOf(s.axes[k]);
    out += std::string("\n") + names[k] + " " + FixedText(line.trend, 1) + "/" + FixedText(line.plunge, 1);
    if (a.confidence) out += " \u00B1" + FixedText(a.confidence->axisAngles[k], 1) + "\u00B0";
  }
  out += "\n\u03A6 " + FixedText(s.phi, 3);
  if (a.confidence)
    out += " (95 %: " + FixedText(a.confidence->phiLow, 3) + " to " + FixedText(a.confidence->phiHigh, 3) + ", " +
           std::to_string(a.confidence->resamples) + " resamples)";
  return out + "\nMean misfit " + FixedText(s.meanMisfit, 1) + "\u00B0";
}

std::string LeftOutList(const StressAnalysis& a) {
  std::string out;
  for (const LeftOutRecord& r : a.faults.leftOut) out += "line " + std::to_string(r.line) + ": " + r.reason + "\n";
  return out;
}

std::string StressReportJson(const StressAnalysis& a) {
  std::string out = "{\n  \"method\": \"" + std::string(MethodName(a.request.method)) + "\",\n";
  out += "  \"used\": " + std::to_string(a.faults.faults.size()) + ",\n";
  out += "  \"left_out\": " + std::to_string(a.faults.leftOut.size()) + ",\n";
  out += "  \"left_out_records\": [";
  for (std::size_t i = 0; i < a.faults.leftOut.size(); ++i) {
    const LeftOutRecord& r = a.faults.leftOut[i];
    out += std::string(i ? ",\n    " : "\n    ") + "{\"line\": " + std::to_string(r.line) +
           ", \"record\": " + std::to_string(r.recordNumber) + ", \"reason\": " + Quoted(r.reason) + "}";
  }
  out += a.faults.leftOut.empty() ? "]" : "\n  ]";
  if (!a.solution) return out + ",\n  \"problem\": " + Quoted(a.problem) + "\n}\n";
  const StressSolution& s = *a.solution;
  for (int k = 0; k < 3; ++k) out += ",\n  \"" + std::string(AxisNames[k]) + "\": " + LineJson(s.axes[k]);
  out += ",\n  \"phi\": " + FixedText(s.phi, 4);
  out += ",\n  \"mean_misfit\": " + Angle(s.meanMisfit);
  out += ",\n  \"faults\": [";
  for (std::size_t i = 0; i < a.faults.faults.size(); ++i) {
    const AnalysedFault& f = a.faults.faults[i];
    out += std::string(i ? ",\n    " : "\n    ") + "{\"line\": " + std::to_string(f.line) +
           ", \"record\": " + std::to_string(f.recordNumber) + ", \"misfit\": " + Angle(s.misfits[i]) +
           ", \"p\": " + LineJson(f.axes.p) + ", \"t\": " + LineJson(f.axes.t) +
           ", \"normal_stress\": " + FixedText(a.mohr.points[i].normal, 4) +
           ", \"shear_stress\": " + FixedText(a.mohr.points[i].shear, 4) + "}";
  }
  out += a.faults.faults.empty() ? "]" : "\n  ]";
  if (a.confidence) {
    const StressConfidence& c = *a.confidence;
    out += ",\n  \"confidence\": {\"resamples\": " + std::to_string(c.resamples) + ", \"seed\": " + std::to_string(c.seed);
    for (int k = 0; k < 3; ++k) out += ", \"" + std::string(AxisNames[k]) + "\": " + Angle(c.axisAngles[k]);
    out += ", \"phi\": [" + FixedText(c.phiLow, 4) + ", " + FixedText(c.phiHigh, 4) + "]}";
  }
  return out + "\n}\n";
}

std::string StressReportFor(const std::string& fileName, const StressAnalysis& analysis) {
  std::string lower = fileName.size() >= 5 ? fileName.substr(fileName.size() - 5) : "";
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == ".json" ? StressReportJson(analysis) : StressReportText(analysis);
}

}  // namespace kelvane
