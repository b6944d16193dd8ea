// Writes the prime table "Primes.pro": the first 500,000 primes, one per
// line, each line ended by a line break. Run by the build:
//   MakePrimes <file>
// The file is written beside its target and renamed into place, so an
// interrupted build never leaves a short table behind.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TextFile.h"

namespace {

constexpr std::size_t kCount = 500000;

// The first `count` primes by the sieve of Eratosthenes, over a bound
// above the count-th prime (n (ln n + ln ln n) for n >= 6).
std::vector<std::uint32_t> FirstPrimes(std::size_t count) {
  const double n = static_cast<double>(count);
  const auto bound = static_cast<std::size_t>(n * (std::log(n) + std::log(std::log(n)))) + 16;
  std::vector<bool> composite(bound + 1, false);
  std::vector<std::uint32_t> primes;
  primes.reserve(count);
  for (std::size_t i = 2; i <= bound && primes.size() < count; ++i) {
    if (composite[i]) continue;
    primes.push_back(static_cast<std::uint32_t>(i));
    for (std::size_t k = i * i; k <= bound; k += i) composite[k] = true;
  }
  return primes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return EXIT_FAILURE;
  }
  const std::vector<std::uint32_t> primes = FirstPrimes(kCount);
  if (primes.size() != kCount) {
    std::fprintf(stderr, "%s: the sieve found %zu primes\n", argv[0], primes.size());
    return EXIT_FAILURE;
  }
  std::string text;
  text.reserve(kCount * 8);
  for (std::uint32_t p : primes) {
    text += std::to_string(p);
    text += '\n';
  }
  // ASCII text: written byte for byte, beside the target and renamed in.
  if (!vx::WriteTextFile(argv[1], text)) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
