/*
 * Estimates how far a stress solution can be trusted by inverting many random redraws of its
 * faults. Each redraw's indices follow from the seed and its number alone, so thread scheduling
 * cannot alter them. A small thread pool hands out the redraws, and each job writes only to its
 * own slot. Once the pool has joined, one thread reads the slots in order, tallies the failures
 * and takes percentiles of the axis angles and phi.
 */
#include "analysis/Bootstrap.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

namespace kelvane {
namespace {

constexpr std::uint64_t GoldenGamma = 0x9E3779B97F4A7C15ull;

// SplitMix64's output function: a bijection of 64-bit words that scatters
// neighbouring inputs.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t Next() { return Mix(state_ += GoldenGamma); }

 private:
  std::uint64_t state_;
};

// The k-th smallest (from 1) of the values.
double Ranked(std::vector<double> values, std::size_t k) {
  k = std::clamp<std::size_t>(k, 1, values.size());
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k - 1), values.end());
  return values[k - 1];
}

// The 1e-9 keeps a product that rounding left just above a whole number from moving up a rank:
// 0.95 of 1000 gives 950, while 0.95 of 10 is 9.5 and gives 10.
std::size_t RankOf(double fraction, std::size_t count) {
  return static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(count) - 1e-9));
}

}  // namespace

std::uint64_t ResampleStream(std::uint64_t seed, int index) {
  return Mix(Mix(seed + GoldenGamma) + (static_cast<std::uint64_t>(index) + 1) * GoldenGamma);
}

std::vector<int> ResampleIndices(std::uint64_t seed, int index, int count) {
  SplitMix64 random(ResampleStream(seed, index));
  std::vector<int> indices(static_cast<std::size_t>(count));
  // The high 64 bits of the 128-bit product lie in 0 to count - 1: with count 8, an output of 2^63
  // gives 4.
  for (int& i : indices)
    i = static_cast<int>((static_cast<unsigned __int128>(random.Next()) * static_cast<unsigned>(count)) >> 64);
  return indices;
}

bool RunInParallel(int count, int threads, const std::atomic<bool>* cancelled, const BootstrapProgress& progress,
                   const std::function<void(int index)>& job) {
  std::atomic<int> next{0};
  int done = 0;
  std::mutex progressLock;
  const auto isCancelled = [&] { return cancelled && cancelled->load(std::memory_order_relaxed); };
  const auto work = [&] {
    // Cancellation is seen only between jobs; a job already begun runs to its end.
    for (int j; (j = next.fetch_add(1)) < count && !isCancelled();) {
      job(j);
      // The lock covers both count and callback, so the reported numbers rise one by one.
      const std::lock_guard lock(progressLock);
      ++done;
      if (progress) progress(done, count);
    }
  };
  const int workers = threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<std::jthread> pool;
  // Starts at 1 because the calling thread works too: 8 workers and 3 jobs start 2 extra threads.
  for (int t = 1; t < std::min(workers, count); ++t) pool.emplace_back(work);
  work();
  pool.clear();  // joins
  return !isCancelled();
}

std::optional<StressConfidence> BootstrapStress(std::span<const FaultSlip> faults, const StressSolution& solution,
                                                int resamples, std::uint64_t seed, int threads,
                                                const std::atomic<bool>* cancelled,
                                                const BootstrapProgress& progress) {
  if (resamples <= 0 || faults.empty()) return std::nullopt;
  std::vector<std::optional<PrincipalStress>> results(static_cast<std::size_t>(resamples));
  std::vector<const char*> reasons(static_cast<std::size_t>(resamples), nullptr);
  const bool finished = RunInParallel(resamples, threads, cancelled, progress, [&](int j) {
    std::vector<int> indices = ResampleIndices(seed, j, static_cast<int>(faults.size()));
    auto& result = results[static_cast<std::size_t>(j)];
    result = InvertResample(solution, faults, indices);
    if (result) return;
    // Sorting puts repeats side by side for unique: draws 7 2 7 5 2 leave three distinct faults.
    std::sort(indices.begin(), indices.end());
    const auto distinct = std::unique(indices.begin(), indices.end()) - indices.begin();
    reasons[static_cast<std::size_t>(j)] = distinct < MinimumFaults ? TooFewDistinctFaults : NoTensorFits;
  });
  if (!finished) return std::nullopt;

  StressConfidence confidence;
  confidence.requested = resamples;
  confidence.seed = seed;
  std::array<std::vector<double>, 3> angles;
  for (const auto& result : results) {
    if (!result) continue;
    std::array<SpaceVector, 3> axes;
    for (int k = 0; k < 3; ++k) {
      const SpaceVector axis = ToSpace(result->axes.col(k));
      axes[k] = axis.z > 0 ? -axis : axis;
      angles[k].push_back(AngleBetweenLines(axes[k], solution.axes[k]));
    }
    confidence.axes.push_back(axes);
    confidence.phis.push_back(result->phi);
  }
  confidence.resamples = static_cast<int>(confidence.phis.size());
  // The count compares pointers, not text, so reasons must be stored from these same constants.
  for (const char* reason : {TooFewDistinctFaults, NoTensorFits}) {
    const auto count = std::count(reasons.begin(), reasons.end(), reason);
    if (count > 0) confidence.dropped.push_back({reason, static_cast<int>(count)});
  }
  // Ranked needs at least one value.
  if (confidence.resamples == 0) return std::nullopt;
  const std::size_t m = confidence.phis.size();
  for (int k = 0; k < 3; ++k) confidence.axisAngles[k] = Ranked(angles[k], RankOf(0.95, m));
  confidence.phiLow = Ranked(confidence.phis, RankOf(0.025, m));
  confidence.phiHigh = Ranked(confidence.phis, RankOf(0.975, m));
  return confidence;
}

}  // namespace kelvane
