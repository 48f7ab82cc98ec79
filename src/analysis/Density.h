#pragma once
// The density of lines (axial data: a line's two ends are one datum) on the
// lower hemisphere, in multiples of the standard deviation sigma above what
// a uniform distribution of the same number of lines would give there.
//
// With n lines and c = |cos| of the angle between a line and the direction
// where the density is wanted (for a uniform distribution c is uniform on
// [0, 1]):
// - Kamb's counting circle (Kamb 1959): count the lines with c >= 1 - p.
//   The count is binomial (n, p): expectation E = n p, sigma = sqrt(n p (1 - p)).
//   p is chosen so that E = 3 sigma: p = 9 / (n + 9).
// - Exponential Kamb (Vollmer 1995, Computers & Geosciences 21, 31-49): sum
//   the weights w = exp(k (c - 1)). For a uniform distribution the weights'
//   mean is m1 = (1 - e^-k) / k and mean square m2 = (1 - e^-2k) / (2k), so
//   E = n m1 and sigma = sqrt(n (m2 - m1^2)); E = 3 sigma (with the terms in
//   e^-k dropped) gives k = 2 (1 + n / 9). Weights below e^-25 are left out.
// The value at a direction is (count - E) / sigma.

#include <span>
#include <vector>

#include "kinematics/SpaceVector.h"
#include "stereonet/Projection.h"

namespace kelvane {

enum class DensityMethod { ExponentialKamb, KambCircle };

class DensityCounter {
 public:
  DensityCounter(std::span<const SpaceVector> lines, DensityMethod method);
  // The density at a unit direction, in sigma above the expectation.
  double ValueAt(const SpaceVector& direction) const;
  double Expectation() const { return expectation_; }
  double Sigma() const { return sigma_; }

 private:
  DensityMethod method_;
  double k_ = 0;          // the exponential's concentration
  double nearest_ = 0;    // lines with c below this count nothing
  double expectation_ = 0, sigma_ = 1;
  // Both ends of every line, sorted into cubic cells of side cell_ over [-1, 1]^3.
  int cells_ = 1;
  double cell_ = 2;
  std::vector<SpaceVector> ends_;
  std::vector<int> cellStart_;
  int CellIndex(double coordinate) const;
};

// Values on a square grid of nodes x nodes over [-1, 1]^2 in the picture
// plane of the projection (primitive radius 1), row by row from y = -1:
// node (i, j) at x = -1 + 2 i / (nodes - 1), y = -1 + 2 j / (nodes - 1).
// Nodes beyond the primitive carry the density of DirectionAt, so contours
// reach the primitive without a gap.
struct DensityGrid {
  int nodes = 0;
  std::vector<double> values;
  double maximum = 0;  // the largest value within the primitive
  double At(int i, int j) const { return values[static_cast<std::size_t>(j * nodes + i)]; }
};

inline constexpr int DensityNodes = 101;

// An empty grid (nodes 0) when there are no lines.
DensityGrid DensityOnNet(std::span<const SpaceVector> lines, DensityMethod method, ProjectionKind projection,
                         int nodes = DensityNodes);

// Contour lines of the grid at whole multiples of sigma: 1, 2, 3, ... up to
// the maximum, or every 2, 3, ... where that would give more than ten
// lines. The paths are clipped to the primitive.
struct ContourLevel {
  int level = 0;  // sigma above the expectation
  std::vector<PlotPath> paths;
};
std::vector<ContourLevel> DensityContours(const DensityGrid& grid);

// The interval of the contour lines of grids whose largest value is
// `maximum`: 1, or 2, 3, ... where 1 would give more than ten lines. Grids
// drawn together share the interval of the largest of their maxima.
int ContourInterval(double maximum);

// The contour line of any grid of values at `level`, clipped to the primitive.
std::vector<PlotPath> ContourPaths(const DensityGrid& grid, double level);

// Contour lines every `interval` sigma, from `interval` up to the maximum.
std::vector<ContourLevel> DensityContours(const DensityGrid& grid, int interval);

// The directions of the grid's nodes within the primitive (row by row, as
// the grid holds them) and their indices in DensityGrid::values: the rows
// of a density table.
struct DensityNode {
  std::size_t index = 0;
  SpaceVector direction;
};
std::vector<DensityNode> NodesWithin(int nodes, ProjectionKind projection);

}  // namespace kelvane
