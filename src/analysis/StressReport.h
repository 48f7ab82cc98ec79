#pragma once
// The analysis written out: a text report for people and JSON for scripts.
// Numbers always with a full stop: angles in degrees with two decimals, phi
// and the Mohr stresses with four.
//
// JSON: {"method", "criterion", "used", "left_out" (a count),
// "left_out_records" (each "line", "record", "reason"), "sigma1", "sigma2",
// "sigma3" (each "trend", "plunge"), "phi", "r", "mean_misfit",
// "rms_misfit", "undetermined", "regime", "r_prime", "shmax" ("azimuth",
// "low", "high"), "quality", "faults" (each "line", "record", "misfit",
// "p", "t" (trend and plunge), "normal_stress", "shear_stress"), after a
// bootstrap "confidence" ("resamples", "requested", "dropped", "seed",
// "sigma1", "sigma2", "sigma3": each axis's 95 % angle, "phi": [low,
// high]), "dihedra" ("sigma1", "sigma3"), and when several stresses were
// asked for "states" (each "sigma1", "sigma2", "sigma3", "phi",
// "mean_misfit", "regime", "r_prime", "shmax", "quality", after a
// bootstrap "confidence", and "faults", each "line", "misfit",
// "confidence"), "unassigned" (lines), "states_outlier_limit" and after a
// bootstrap "states_confidence"}. Without a solution "sigma1" ... "faults"
// are left out and "problem" says why.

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

// One line for state k of the analysis's states, as the summary gives it.
std::string StateSummary(const StressAnalysis& analysis, std::size_t k);

// State k in a few lines for the panel: its faults, axes with their 95 %
// angles, phi with its interval and R, misfit, what is not determined,
// regime, R' and SHmax with its interval and quality.
std::string StateDetail(const StressAnalysis& analysis, std::size_t k);

// Fixed-point text with `decimals` decimals and a full stop.
std::string FixedText(double value, int decimals);

}  // namespace kelvane
