// Accuracy of the inversions on synthetic faults from known stresses
// (random orientations, phi uniform on [0.1, 0.9], planes uniform over all
// orientations, slip along the driving shear, the sense read from the slip):
// - noise-free, 30 faults: the largest axis error and phi error of the best fit;
// - slips turned within their planes by a normal angle of standard deviation
//   5 degrees, 60 faults: the share of trials within 3 degrees (every axis)
//   and 0.05 (phi), for both methods.
// Usage: kelvane_stress_accuracy [TRIALS]   (default 500 noisy, 100 noise-free)

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "SyntheticFaults.h"
#include "analysis/StressAnalysis.h"

using namespace kelvane;

namespace {

struct Errors {
  double axis = 0, phi = 0;
};

Errors ErrorsOf(const StressSolution& s, const PrincipalStress& truth) {
  Errors e;
  for (int k = 0; k < 3; ++k) e.axis = std::max(e.axis, AngleBetweenLines(s.axes[k], ToSpace(truth.axes.col(k))));
  e.phi = std::fabs(s.phi - truth.phi);
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  const int noisyTrials = argc > 1 ? std::atoi(argv[1]) : 500;
  const int cleanTrials = std::max(50, noisyTrials / 5);
  synthetic::Random random(1);
  Errors worst;
  for (int t = 0; t < cleanTrials; ++t) {
    const PrincipalStress truth = synthetic::RandomStress(random);
    const auto faults = SlipsOf(CollectFaults(synthetic::FaultsOf(truth, 30, random), 30));
    const Errors e = ErrorsOf(*InvertStress(faults, InversionMethod::BestFit), truth);
    worst.axis = std::max(worst.axis, e.axis), worst.phi = std::max(worst.phi, e.phi);
  }
  std::printf("noise-free, %d stresses of 30 faults, best fit: largest axis error %.2e deg, phi error %.2e "
              "(targets 0.05 deg, 0.002)\n", cleanTrials, worst.axis, worst.phi);
  for (const InversionMethod method : {InversionMethod::BestFit, InversionMethod::Linear}) {
    synthetic::Random noisy(2);
    int good = 0;
    std::vector<double> axisErrors;
    for (int t = 0; t < noisyTrials; ++t) {
      const PrincipalStress truth = synthetic::RandomStress(noisy);
      const auto faults = SlipsOf(CollectFaults(synthetic::FaultsOf(truth, 60, noisy, 5), 60));
      const Errors e = ErrorsOf(*InvertStress(faults, method), truth);
      good += e.axis <= 3 && e.phi <= 0.05;
      axisErrors.push_back(e.axis);
    }
    std::sort(axisErrors.begin(), axisErrors.end());
    std::printf("5 deg noise, 60 faults, %s: %d of %d trials (%.1f %%) within 3 deg and 0.05 (target 95 %%); "
                "axis error median %.2f, 95th percentile %.2f deg\n",
                std::string(MethodName(method)).c_str(), good, noisyTrials, 100.0 * good / noisyTrials,
                axisErrors[axisErrors.size() / 2], axisErrors[axisErrors.size() * 95 / 100]);
  }
}
