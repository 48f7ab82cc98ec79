/*
 * Writes four density grids side by side as CSV, computing them all first because each row takes
 * one value from every grid at the same node.
 */
#include "analysis/DensityTable.h"

#include <array>

#include "analysis/AnalysisNet.h"
#include "analysis/StressReport.h"

namespace kelvane {

std::string DensityTableCsv(const StressAnalysis& analysis, const RecordTable& records, int faultCount,
                            DensityMethod method, ProjectionKind projection) {
  // sets, names and grids share one index, which also fixes the column order.
  constexpr std::array<ContourData, 4> sets{ContourData::Poles, ContourData::Striae, ContourData::PAxes,
                                            ContourData::TAxes};
  constexpr const char* names[] = {"poles", "striae", "p_axes", "t_axes"};
  std::array<DensityGrid, 4> grids;
  std::string out = "trend,plunge";
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const std::vector<SpaceVector> lines = ContourLines(sets[k], analysis, records, faultCount);
    // The default node count is DensityNodes, the same as in NodesWithin below; otherwise
    // node.index would point at the wrong values.
    grids[k] = DensityOnNet(lines, method, projection);
    out += std::string(",") + names[k];
  }
  out += "\r\n";
  for (const DensityNode& node : NodesWithin(DensityNodes, projection)) {
    const TrendPlunge line = LineOf(node.direction);
    out += FixedText(line.trend, 2) + ',' + FixedText(line.plunge, 2);
    for (const DensityGrid& grid : grids) out += ',' + (grid.nodes > 0 ? FixedText(grid.values[node.index], 3) : "");
    out += "\r\n";
  }
  return out;
}

}  // namespace kelvane
