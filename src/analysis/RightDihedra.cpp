/*
 * Fills a square grid with the percentage of faults for which each direction is compressional,
 * then takes the axial means of the highest and lowest nodes as estimates of sigma1 and sigma3,
 * and traces contours. The grid must be filled before the extremes are sought, and both extremes
 * must be known before their nodes are collected.
 */
#include "analysis/RightDihedra.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

#include "analysis/ReducedStress.h"

namespace kelvane {
namespace {

// The axial mean of unit directions: the principal eigenvector of the sum of d d^T.
SpaceVector AxialMean(const std::vector<SpaceVector>& directions) {
  // d and -d add the same product, so opposite ends of a line reinforce each other where a vector
  // sum would cancel.
  Eigen::Matrix3d sum = Eigen::Matrix3d::Zero();
  for (const SpaceVector& d : directions) sum += ToEigen(d) * ToEigen(d).transpose();
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(sum);
  SpaceVector mean = ToSpace(solver.eigenvectors().col(2));
  return mean.z > 0 ? -mean : mean;
}

}  // namespace

double CompressionalPercent(std::span<const FaultSlip> faults, const SpaceVector& direction) {
  if (faults.empty()) return 0;
  int compressional = 0;
  // The strict comparison leaves out a direction lying exactly on the fault plane or the auxiliary
  // plane.
  for (const FaultSlip& f : faults) compressional += Dot(direction, f.normal) * Dot(direction, f.slip) < 0;
  return 100.0 * compressional / static_cast<double>(faults.size());
}

RightDihedra RightDihedraOf(std::span<const FaultSlip> faults, ProjectionKind projection, int nodes) {
  RightDihedra dihedra;
  // A single node would make the spacing below divide by zero.
  if (faults.empty() || nodes < 2) return dihedra;
  DensityGrid& grid = dihedra.grid;
  grid.nodes = nodes;
  grid.values.resize(static_cast<std::size_t>(nodes) * nodes);
  for (int j = 0; j < nodes; ++j)
    for (int i = 0; i < nodes; ++i) {
      const PlotPoint at{static_cast<float>(-1 + 2.0 * i / (nodes - 1)), static_cast<float>(-1 + 2.0 * j / (nodes - 1))};
      grid.values[static_cast<std::size_t>(j * nodes + i)] = CompressionalPercent(faults, DirectionAt(at, projection));
    }
  const std::vector<DensityNode> within = NodesWithin(nodes, projection);
  double highest = 0, lowest = 100;
  for (const DensityNode& node : within) {
    highest = std::max(highest, grid.values[node.index]);
    lowest = std::min(lowest, grid.values[node.index]);
  }
  grid.maximum = highest;
  std::vector<SpaceVector> most, least;
  for (const DensityNode& node : within) {
    // The tolerance only absorbs rounding, so a whole plateau of equal percentages enters the
    // mean.
    if (grid.values[node.index] >= highest - 1e-9) most.push_back(node.direction);
    if (grid.values[node.index] <= lowest + 1e-9) least.push_back(node.direction);
  }
  dihedra.sigma1 = AxialMean(most);
  dihedra.sigma3 = AxialMean(least);
  // Values come in steps of 100 / n: 0 and 100 % are drawn half a step inside.
  const double half = 50.0 / static_cast<double>(faults.size());
  for (std::size_t k = 0; k < DihedraLevels.size(); ++k) {
    // Four faults give half = 12.5 and levels 12.5, 25, 50, 75 and 87.5. One fault gives half =
    // 50, which puts all five levels at 50.
    const double level = std::clamp<double>(DihedraLevels[k], half, 100 - half);
    dihedra.contours[k] = ContourPaths(grid, level);
  }
  return dihedra;
}

}  // namespace kelvane
