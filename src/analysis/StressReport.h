#pragma once
// The analysis written out: a text report for people and JSON for scripts.
// Numbers always with a full stop: angles in degrees with two decimals, phi
// and the Mohr stresses with four.
//
// JSON: {"method", "used", "left_out" (a count), "left_out_records" (each
// "line", "record", "reason"), "sigma1", "sigma2", "sigma3" (each "trend",
// "plunge"), "phi", "mean_misfit", "faults" (each "line", "record",
// "misfit", "p", "t" (trend and plunge), "normal_stress", "shear_stress"),
// and after a bootstrap "confidence" ("resamples", "seed", "sigma1",
// "sigma2", "sigma3": each axis's 95 % angle, "phi": [low, high])}.
// Without a solution "sigma1" ... "faults" are left out and "problem" says why.

#include <string>

#include "analysis/StressAnalysis.h"

namespace kelvane {

std::string StressReportText(const StressAnalysis& analysis);
std::string StressReportJson(const StressAnalysis& analysis);

// The JSON for a file name ending in ".json" (any case), else the text.
std::string StressReportFor(const std::string& fileName, const StressAnalysis& analysis);

// A few lines for a panel beside the data (UTF-8: sigma and phi as Greek
// letters, degree signs): faults used and left out (the first `listed` left
// out by line and reason), the method, the axes, phi with its interval and
// the mean misfit, or why there is no stress.
std::string StressSummary(const StressAnalysis& analysis, std::size_t listed = 5);

// Every record left out, one a line: "line 12: plane not read".
std::string LeftOutList(const StressAnalysis& analysis);

// Fixed-point text with `decimals` decimals and a full stop.
std::string FixedText(double value, int decimals);

}  // namespace kelvane
