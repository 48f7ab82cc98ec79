/*
 * Measures how densely lines crowd around a direction and turns such values into contour paths.
 * The DensityCounter constructor fixes the method's constants and sorts the line ends into cells,
 * so that ValueAt need look only at the cells around a direction. DensityOnNet asks it for a value
 * at each grid node, and ContourTracer joins the places where the grid passes a level into chains
 * and clips them. The formula for a node's coordinates stands in DensityOnNet, ContourTracer::Node
 * and NodesWithin; the three must agree, or contours and table rows shift against the values.
 */
#include "analysis/Density.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvane {
namespace {

// Finer cells than this cost more memory than they save time.
constexpr int MostCellsPerSide = 64;
// exp(-25) = 1.4e-11: a weight this small changes no value we show.
constexpr double LeastExponent = 25;

}  // namespace

DensityCounter::DensityCounter(std::span<const SpaceVector> lines, DensityMethod method) : method_(method) {
  const double n = static_cast<double>(lines.size());
  // With 91 lines p = 9 / 100, so nearest_ = 0.91, expectation_ = 8.19 and sigma_ = 2.73, a third
  // of the expectation.
  if (method == DensityMethod::KambCircle) {
    const double p = 9 / (n + 9);
    nearest_ = 1 - p;
    expectation_ = n * p;
    sigma_ = std::sqrt(n * p * (1 - p));
  } else {
    k_ = 2 * (1 + n / 9);
    const double m1 = -std::expm1(-k_) / k_, m2 = -std::expm1(-2 * k_) / (2 * k_);
    // Solves k (c - 1) = -LeastExponent for c. Up to 103 lines k_ stays below 25 and the bound is
    // 0, so a whole hemisphere counts.
    nearest_ = std::max(0.0, 1 - LeastExponent / k_);
    expectation_ = n * m1;
    sigma_ = std::sqrt(n * (m2 - m1 * m1));
  }
  // Without lines sigma_ comes out as 0; 1 keeps the division in ValueAt defined. The negated test
  // catches NaN too.
  if (!(sigma_ > 0)) sigma_ = 1;
  // Ends within the counted cap lie within this chord of the direction.
  const double chord = std::sqrt(2 * (1 - nearest_));
  // Rounding down makes a cell at least as wide as the chord, so an end that counts is at most one
  // cell away along each axis. For nearest_ = 0.91 the chord is 0.424, which gives 4 cells of side
  // 0.5. The floor of 1e-9 keeps the quotient within int.
  cells_ = std::clamp(static_cast<int>(2 / std::max(chord, 1e-9)), 1, MostCellsPerSide);
  cell_ = 2.0 / cells_;
  std::vector<std::pair<int, SpaceVector>> keyed;
  keyed.reserve(2 * lines.size());
  for (const SpaceVector& line : lines) {
    const SpaceVector u = Normalized(line);
    for (const SpaceVector& end : {u, -u})
      keyed.push_back({(CellIndex(end.z) * cells_ + CellIndex(end.y)) * cells_ + CellIndex(end.x), end});
  }
  // x varies fastest in the key, so cells that are neighbours in x lie next to each other in
  // ends_. ValueAt relies on this.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  cellStart_.assign(static_cast<std::size_t>(cells_) * cells_ * cells_ + 1, 0);
  for (const auto& [key, end] : keyed) {
    // Counting one place further on makes the running sum below turn counts into starts: cell key
    // holds the ends from cellStart_[key] up to, but not including, cellStart_[key + 1]. Cells
    // with 2, 0 and 3 ends give 0, 2, 2, 5.
    ++cellStart_[static_cast<std::size_t>(key) + 1];
    ends_.push_back(end);
  }
  for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
}

// A coordinate of exactly 1 would give cells_, one past the last cell; the clamp puts it, and any
// rounding beyond the range, into an edge cell.
int DensityCounter::CellIndex(double coordinate) const {
  return std::clamp(static_cast<int>((coordinate + 1) / cell_), 0, cells_ - 1);
}

double DensityCounter::ValueAt(const SpaceVector& direction) const {
  // Each line has an end in the hemisphere of the direction; counting only
  // the ends with a positive cosine counts each line once.
  const int cx = CellIndex(direction.x), cy = CellIndex(direction.y), cz = CellIndex(direction.z);
  double count = 0;
  for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, cells_ - 1); ++z)
    for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, cells_ - 1); ++y) {
      const int row = (z * cells_ + y) * cells_;
      // Up to three cells in x form one run of ends_. Its end is the start of the cell after the
      // run, which exists even for the last cell because cellStart_ has one extra entry.
      const int first = cellStart_[static_cast<std::size_t>(row + std::max(cx - 1, 0))];
      const int last = cellStart_[static_cast<std::size_t>(row + std::min(cx + 1, cells_ - 1) + 1)];
      for (int e = first; e < last; ++e) {
        const double c = Dot(ends_[static_cast<std::size_t>(e)], direction);
        // Where nearest_ is 0, the second test drops a line at right angles to the direction, both
        // of whose ends would otherwise pass with c = 0.
        if (c < nearest_ || c <= 0) continue;
        count += method_ == DensityMethod::KambCircle ? 1.0 : std::exp(k_ * (c - 1));
      }
    }
  return (count - expectation_) / sigma_;
}

DensityGrid DensityOnNet(std::span<const SpaceVector> lines, DensityMethod method, ProjectionKind projection,
                         int nodes) {
  DensityGrid grid;
  if (lines.empty() || nodes < 2) return grid;
  const DensityCounter counter(lines, method);
  grid.nodes = nodes;
  grid.values.resize(static_cast<std::size_t>(nodes) * nodes);
  // Values can all be negative, so the search for the maximum must not start from 0.
  grid.maximum = -INFINITY;
  for (int j = 0; j < nodes; ++j)
    for (int i = 0; i < nodes; ++i) {
      // With 101 nodes the spacing is 0.02 and i = 50 falls on x = 0. Fewer than two nodes would
      // divide by zero, hence the early return.
      const PlotPoint at{static_cast<float>(-1 + 2.0 * i / (nodes - 1)), static_cast<float>(-1 + 2.0 * j / (nodes - 1))};
      const double value = counter.ValueAt(DirectionAt(at, projection));
      grid.values[static_cast<std::size_t>(j * nodes + i)] = value;
      if (at.x * at.x + at.y * at.y <= 1) grid.maximum = std::max(grid.maximum, value);
    }
  return grid;
}

namespace {

// Marching squares over the grid at one level. A crossing lies on a grid
// edge, named by its number: horizontal edges first, then vertical ones.
class ContourTracer {
 public:
  // Only a reference to the grid is kept, so the grid must outlive the tracer.
  ContourTracer(const DensityGrid& grid, double level) : grid_(grid), level_(level) {}

  // The cells first fill links_; each walk then uses up the links it follows. An edge borders at
  // most two cells, so a crossing has at most two links and a chain never branches.
  std::vector<PlotPath> Paths() {
    const int n = grid_.nodes;
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) Cell(i, j);
    std::vector<PlotPath> paths;
    while (!links_.empty()) {
      // Start at an open end where there is one, so a chain is walked whole.
      auto start = std::find_if(links_.begin(), links_.end(), [](const auto& l) { return l.second.size() == 1; });
      // Only closed loops are left here. Their walk ends back at the start, so the first crossing
      // is also the chain's last.
      if (start == links_.end()) start = links_.begin();
      std::vector<int> chain{start->first};
      for (int at = start->first;;) {
        auto& next = links_[at];
        if (next.empty()) break;
        const int to = next.back();
        next.pop_back();
        auto& back = links_[to];
        // The link is stored at both ends; left in place, it would lead the walk straight back.
        back.erase(std::find(back.begin(), back.end(), at));
        chain.push_back(to);
        at = to;
      }
      // Dropping the used-up entries is what lets the outer loop end.
      for (auto it = links_.begin(); it != links_.end();) it = it->second.empty() ? links_.erase(it) : std::next(it);
      ClipToPrimitive(chain, paths);
    }
    return paths;
  }

 private:
  PlotPoint Node(int i, int j) const {
    const int n = grid_.nodes;
    return {static_cast<float>(-1 + 2.0 * i / (n - 1)), static_cast<float>(-1 + 2.0 * j / (n - 1))};
  }
  // Neighbouring cells get the same number for the edge they share, which is how their segments
  // join. With 3 nodes a side, 0 to 5 are horizontal and 6 to 11 vertical.
  int HorizontalEdge(int i, int j) const { return j * (grid_.nodes - 1) + i; }
  int VerticalEdge(int i, int j) const { return grid_.nodes * (grid_.nodes - 1) + j * grid_.nodes + i; }

  PlotPoint Crossing(int edge) const {
    const int n = grid_.nodes, horizontal = n * (n - 1);
    int i, j, i2, j2;
    if (edge < horizontal) i = edge % (n - 1), j = edge / (n - 1), i2 = i + 1, j2 = j;
    else i = (edge - horizontal) % n, j = (edge - horizontal) / n, i2 = i, j2 = j + 1;
    // Linear interpolation: values 1.5 and 3.5 at level 2 give t = 0.25. Only edges with one end
    // below the level are linked, so a and b differ.
    const double a = grid_.At(i, j), b = grid_.At(i2, j2), t = (level_ - a) / (b - a);
    const PlotPoint p = Node(i, j), q = Node(i2, j2);
    return {static_cast<float>(p.x + t * (q.x - p.x)), static_cast<float>(p.y + t * (q.y - p.y))};
  }

  void Link(int a, int b) {
    links_[a].push_back(b);
    links_[b].push_back(a);
  }

  void Cell(int i, int j) {
    const bool c0 = grid_.At(i, j) >= level_, c1 = grid_.At(i + 1, j) >= level_;
    const bool c2 = grid_.At(i + 1, j + 1) >= level_, c3 = grid_.At(i, j + 1) >= level_;
    const int bottom = HorizontalEdge(i, j), top = HorizontalEdge(i, j + 1);
    const int left = VerticalEdge(i, j), right = VerticalEdge(i + 1, j);
    std::vector<int> crossed;
    if (c0 != c1) crossed.push_back(bottom);
    if (c1 != c2) crossed.push_back(right);
    if (c2 != c3) crossed.push_back(top);
    if (c3 != c0) crossed.push_back(left);
    if (crossed.size() == 2) {
      Link(crossed[0], crossed[1]);
    } else if (crossed.size() == 4) {
      // A saddle: the mean of the corners decides which corners connect.
      const double centre = (grid_.At(i, j) + grid_.At(i + 1, j) + grid_.At(i + 1, j + 1) + grid_.At(i, j + 1)) / 4;
      // Corners 3, 1, 3, 1 at level 1.5 have the mean 2, so the two high corners connect and the
      // segments cut off the low ones.
      if ((centre >= level_) == c0) Link(bottom, right), Link(top, left);
      else Link(bottom, left), Link(top, right);
    }
  }

  // The parts of the chain inside the primitive, cut where it crosses.
  void ClipToPrimitive(const std::vector<int>& chain, std::vector<PlotPath>& paths) const {
    // One chain can yield several paths. A closed one that starts inside and leaves once comes out
    // as two, meeting at its start.
    PlotPath current;
    auto inside = [](PlotPoint p) { return p.x * p.x + p.y * p.y <= 1; };
    auto finish = [&] {
      if (current.size() >= 2) paths.push_back(std::move(current));
      current.clear();
    };
    PlotPoint previous{};
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const PlotPoint p = Crossing(chain[k]);
      if (k > 0 && inside(p) != inside(previous)) {
        const PlotPoint cut = CircleCrossing(previous, p);
        current.push_back(cut);
        if (!inside(p)) finish();
      }
      if (inside(p)) current.push_back(p);
      previous = p;
    }
    finish();
  }

  // Where the segment from a to b crosses the unit circle.
  static PlotPoint CircleCrossing(PlotPoint a, PlotPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (a.x * dx + a.y * dy), qc = a.x * a.x + a.y * a.y - 1;
    const double root = std::sqrt(std::max(0.0, qb * qb - 4 * qa * qc));
    // Going outwards, the larger root is the crossing: from x = 0.8 to 1.2 it is t = 0.5. Going
    // inwards it lies beyond 1, and the smaller root is taken.
    double t = (-qb + root) / (2 * qa);
    if (t < 0 || t > 1) t = (-qb - root) / (2 * qa);
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<float>(a.x + t * dx), static_cast<float>(a.y + t * dy)};
  }

  const DensityGrid& grid_;
  double level_;
  std::map<int, std::vector<int>> links_;
};

}  // namespace

int ContourInterval(double maximum) {
  constexpr int MostLines = 10;
  // The cap keeps the conversion within int; a maximum below 1, or NaN, counts as 1. A maximum of
  // 10 gives interval 1, 11 gives 2 and 25 gives 3.
  const int top = maximum >= 1 ? static_cast<int>(std::floor(std::min(maximum, 1e6))) : 1;
  return std::max(1, (top + MostLines - 1) / MostLines);
}

std::vector<ContourLevel> DensityContours(const DensityGrid& grid) {
  return DensityContours(grid, ContourInterval(grid.maximum));
}

// The indices fit only a grid with the same number of nodes.
std::vector<DensityNode> NodesWithin(int nodes, ProjectionKind projection) {
  std::vector<DensityNode> within;
  for (int j = 0; j < nodes; ++j)
    for (int i = 0; i < nodes; ++i) {
      const PlotPoint at{static_cast<float>(-1 + 2.0 * i / (nodes - 1)), static_cast<float>(-1 + 2.0 * j / (nodes - 1))};
      if (at.x * at.x + at.y * at.y <= 1)
        within.push_back({static_cast<std::size_t>(j * nodes + i), DirectionAt(at, projection)});
    }
  return within;
}

std::vector<PlotPath> ContourPaths(const DensityGrid& grid, double level) {
  if (grid.nodes < 2) return {};
  ContourTracer tracer(grid, level);
  return tracer.Paths();
}

std::vector<ContourLevel> DensityContours(const DensityGrid& grid, int interval) {
  std::vector<ContourLevel> levels;
  if (grid.nodes < 2 || !(grid.maximum >= 1) || interval < 1) return levels;
  const int top = static_cast<int>(std::floor(grid.maximum));
  const int step = interval;
  // A maximum of 7.6 with interval 2 gives the levels 2, 4 and 6.
  for (int level = step; level <= top; level += step) {
    ContourTracer tracer(grid, level);
    levels.push_back({level, tracer.Paths()});
  }
  return levels;
}

}  // namespace kelvane
