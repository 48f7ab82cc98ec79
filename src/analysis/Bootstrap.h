#pragma once
// Confidence of a stress solution by the bootstrap (Efron 1979): the faults
// are resampled with replacement B times, each resample is inverted, and
// the spread of the resampled solutions around the full data's one is read.
//
// A resample of the best fit refines from the full data's solution (no new
// global search): the question is how far the data let the minimum move.
// A resample that cannot be inverted (too few distinct faults) is skipped.
//
// Random numbers: resample j draws from SplitMix64 (Steele, Lea and Flood
// 2014) started at seed + (j + 1) * 0x9E3779B97F4A7C15, and fault index
// (x * N) >> 64 from each 64-bit output x: a mapping of our own, so the
// result for a seed is the same with any standard library and any number
// of threads, which share out the resamples but never their numbers.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "analysis/StressInversion.h"

namespace kelvane {

struct StressConfidence {
  int resamples = 0;  // inverted; at most B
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

// B resamples of `faults` around `solution` on `threads` threads (0: one
// per core). Nothing when cancelled or when no resample could be inverted.
std::optional<StressConfidence> BootstrapStress(std::span<const FaultSlip> faults, const StressSolution& solution,
                                                int resamples, std::uint64_t seed, int threads = 0,
                                                const std::atomic<bool>* cancelled = nullptr,
                                                const BootstrapProgress& progress = {});

// The indices of resample `index` of `count` faults for `seed`.
std::vector<int> ResampleIndices(std::uint64_t seed, int index, int count);

}  // namespace kelvane
