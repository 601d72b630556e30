#pragma once
// Reproducible test signals for the analysis tests and benchmarks: sines over one window plus
// Gaussian noise drawn from a seeded generator.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <vector>

namespace brenvix::test {

struct Sine {
  double amplitude;
  double cycles;  // over the whole signal
};

inline std::vector<double> sines_plus_noise(std::size_t n, std::initializer_list<Sine> sines,
                                            double noise_sigma, unsigned seed) {
  constexpr double kPi = 3.14159265358979323846;
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, noise_sigma);
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(n);
    double value = 0.0;
    for (const Sine& s : sines) value += s.amplitude * std::sin(2 * kPi * s.cycles * u);
    x[i] = value + noise(rng);
  }
  return x;
}

}  // namespace brenvix::test
