// How much the bootstrap's 95 % angle of sigma1 moves from seed to seed on
// Michael's nine Dixie Valley faults: B resamples for each of the seeds
// 1..40, by each method. Independent resamples give a spread that only the
// number of resamples sets.
// Usage: kelvane_bootstrap_spread FIELD_BOOK [B]   (default 200)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/StressAnalysis.h"
#include "document/FaultDocument.h"

using namespace kelvane;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kelvane_bootstrap_spread FIELD_BOOK [B]\n");
    return 2;
  }
  const int resamples = argc > 2 ? std::atoi(argv[2]) : 200;
  FaultDocument document;
  if (!document.Load(argv[1], Options{}).Loaded()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<FaultSlip> slips = SlipsOf(CollectFaults(document.Records(), document.FaultCount()));
  for (const InversionMethod method : {InversionMethod::Linear, InversionMethod::BestFit}) {
    const auto solution = InvertStress(slips, method);
    if (!solution) continue;
    std::vector<double> angles;
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
      if (const auto c = BootstrapStress(slips, *solution, resamples, seed)) angles.push_back(c->axisAngles[0]);
    const double mean = std::accumulate(angles.begin(), angles.end(), 0.0) / static_cast<double>(angles.size());
    double square = 0;
    for (const double a : angles) square += (a - mean) * (a - mean);
    const auto [low, high] = std::minmax_element(angles.begin(), angles.end());
    std::printf("%s, B = %d, seeds 1-40: sigma1 95 %% angle mean %.2f, standard deviation %.2f, range %.2f-%.2f deg\n",
                std::string(MethodName(method)).c_str(), resamples, mean,
                std::sqrt(square / static_cast<double>(angles.size() - 1)), *low, *high);
  }
}
