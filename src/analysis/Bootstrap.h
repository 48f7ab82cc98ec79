#pragma once
// Confidence of a stress solution by the bootstrap (Efron 1979): the faults
// are resampled with replacement B times, each resample is inverted, and
// the spread of the resampled solutions around the full data's one is read.
//
// Each resample is searched afresh (InvertResample), so that it may land in
// another minimum where the data allow one, and its cones are as wide as
// the data leave them. A resample that cannot be inverted (fewer than four
// distinct faults drawn) is dropped and counted.
//
// Random numbers: resample j draws from SplitMix64 (Steele, Lea and Flood
// 2014) started at ResampleStream(seed, j), a hash of the seed and j, and
// fault index (x * N) >> 64 from each 64-bit output x: a mapping of our
// own, so the result for a seed is the same with any standard library and
// any number of threads, which share out the resamples but never their
// numbers. The streams start at scattered states: two of them overlap only
// if their starts differ by a small multiple of the generator's increment,
// which for 2^64 possible starts does not happen in practice (a start that
// is an offset of the previous one would make each resample a shifted copy
// of its neighbour).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "analysis/StressInversion.h"

namespace kelvane {

struct StressConfidence {
  int requested = 0;  // B
  int resamples = 0;  // kept: inverted
  // The resamples dropped, by reason ("fewer than 4 distinct faults drawn").
  struct Dropped {
    std::string reason;
    int count = 0;
  };
  std::vector<Dropped> dropped;
  std::uint64_t seed = 0;
  // The angle, degrees, around each axis of the solution within which lie
  // 95 % of the resampled axes (the ceil(0.95 m)-th smallest of the m angles).
  std::array<double, 3> axisAngles{};
  // The 2.5 % and 97.5 % points of the resampled phi (nearest rank).
  double phiLow = 0, phiHigh = 0;
  // Each resample's axes (lower hemisphere) and phi, in resample order.
  std::vector<std::array<SpaceVector, 3>> axes;
  std::vector<double> phis;
};

// Called after each resample from the worker threads, one call at a time,
// with the number done and B.
using BootstrapProgress = std::function<void(int done, int total)>;

// Runs job(j) for j = 0 .. count - 1 on `threads` threads (0: one per
// core), each j once, reporting progress; false when cancelled.
bool RunInParallel(int count, int threads, const std::atomic<bool>* cancelled, const BootstrapProgress& progress,
                   const std::function<void(int index)>& job);

// The reasons a resample is dropped when it cannot be inverted.
inline constexpr const char* TooFewDistinctFaults = "fewer than 4 distinct faults drawn";
inline constexpr const char* NoTensorFits = "no stress fits the faults drawn";

// B resamples of `faults` around `solution` on `threads` threads (0: one
// per core). Nothing when cancelled or when no resample could be inverted.
std::optional<StressConfidence> BootstrapStress(std::span<const FaultSlip> faults, const StressSolution& solution,
                                                int resamples, std::uint64_t seed, int threads = 0,
                                                const std::atomic<bool>* cancelled = nullptr,
                                                const BootstrapProgress& progress = {});

// The state that resample `index` of `seed` starts its stream from:
// M(M(seed + g) + (index + 1) g), with M SplitMix64's output function and
// g = 0x9E3779B97F4A7C15 its increment (the first output of SplitMix64
// seeded with `seed`, mixed with the index).
std::uint64_t ResampleStream(std::uint64_t seed, int index);

// The indices of resample `index` of `count` faults for `seed`.
std::vector<int> ResampleIndices(std::uint64_t seed, int index, int count);

}  // namespace kelvane
