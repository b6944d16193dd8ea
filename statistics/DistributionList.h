#pragma once
// The distributions of the generator's and the hypothesis test's lists, by
// their index in the list.
#include <cstdint>

namespace stats {

enum DistributionIndex : std::int32_t {
  Uniform = 0,
  Normal = 1,
  Exponential = 2,
  Gamma = 3,
  Cauchy = 4,
  Geometric = 5,
  Binomial = 6,
  Poisson = 7,
  UserDefined = 8,  // the user's density or distribution function
};

}  // namespace stats
