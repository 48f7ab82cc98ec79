#pragma once
// How sure a separation into stress states is, by the bootstrap: the faults
// are resampled with replacement B times (the same streams as the stress's
// bootstrap, Bootstrap.h), each resample is separated again into as many
// states (a fresh search on the coarse lattice, with the full separation's
// states as one more start), its states are matched to the full ones (the
// pairing of least summed StateDistance) and every fault of the full data
// is assigned to them as the separation assigns (its smallest misfit, or
// none from the outlier limit on). A fault's confidence is the share of
// kept resamples that put it in the same state as the full separation (or
// among the outliers, for an outlier). Each state's 95 % axis angles and
// phi interval are read from its matched resampled states as for a single
// stress. A resample that draws fewer than 4 distinct faults, or whose
// separation keeps fewer states, is dropped and counted.

#include "analysis/Bootstrap.h"
#include "analysis/StressStates.h"

namespace kelvane {

inline constexpr const char* FewerStates = "separated into fewer states";

struct StateConfidence {
  int requested = 0;
  int resamples = 0;  // kept
  std::vector<StressConfidence::Dropped> dropped;
  std::uint64_t seed = 0;
  std::vector<double> assignment;  // per fault: the share of kept resamples that agree, 0 to 1
  struct State {
    std::array<double, 3> axisAngles{};
    double phiLow = 0, phiHigh = 0;
    std::vector<PrincipalStress> resampled;  // matched, one per kept resample
  };
  std::vector<State> states;
};

std::optional<StateConfidence> BootstrapStates(std::span<const FaultSlip> faults, const StateSeparation& separation,
                                               double outlierLimit, int resamples, std::uint64_t seed, int threads = 0,
                                               const std::atomic<bool>* cancelled = nullptr,
                                               const BootstrapProgress& progress = {});

}  // namespace kelvane
