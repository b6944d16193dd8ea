#include "numbertools/Primes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole word as a signed 64-bit decimal integer; false when it is not one
// or does not fit.
bool ReadWord(std::string_view word, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i == word.size()) return false;
  // Accumulated as a negative number, which has room for INT64_MIN.
  std::int64_t v = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i])) return false;
    const int digit = word[i] - '0';
    if (v < (kMin + digit) / 10) return false;
    v = v * 10 - digit;
  }
  if (!negative) {
    if (v == kMin) return false;
    v = -v;
  }
  value = v;
  return true;
}

// Below 2^52 the quotient n / d (d >= 2) is the double quotient
// truncated, in every rounding mode: when d does not divide n, n / d lies at
// least 1/d from the integers around it, more than its rounding error of
// n / d * 2^-52. A double division is several times quicker than a 64-bit
// integer one, and the search is all divisions. n only decreases, so the
// kind of division is chosen once.
constexpr std::int64_t kExactQuotients = std::int64_t{1} << 52;

template <bool ByDouble>
void Search(std::int64_t n, const std::int64_t* table, std::int32_t count,
            std::vector<std::int64_t>& factors) {
  // The divisors: the table, then the odd numbers above its last entry (2
  // first when there is no table).
  std::int32_t j = 0;
  std::int64_t d = count > 0 ? table[0] : 2;
  while (n != 1) {
    std::int64_t q, r;
    if constexpr (ByDouble) {
      q = static_cast<std::int64_t>(static_cast<double>(n) / static_cast<double>(d));
      r = n - q * d;
    } else {
      q = n / d;
      r = n % d;
    }
    if (r == 0) {  // listed, and tried again
      factors.push_back(d);
      n = q;
      continue;
    }
    if (q <= d) {  // no divisor up to the square root: n is prime
      factors.push_back(n);
      return;
    }
    if (++j < count)
      d = table[j];
    else if (j == count && count > 0)
      d = d % 2 == 0 ? d + 1 : d + 2;
    else
      d = d == 2 ? 3 : d + 2;
  }
}

}  // namespace

std::int32_t ReadPrimeTable(std::string_view text, std::int64_t* table) {
  // The numbers first: readable words, each above the one before, as many
  // as the table has room for.
  std::int32_t count = 0;
  std::int64_t previous = 1;
  std::size_t i = 0;
  while (count < PrimeTableCapacity - 1) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    std::int64_t value = 0;
    if (!ReadWord(text.substr(start, i - start), value) || value <= previous) break;
    table[count++] = value;
    previous = value;
  }
  // Then the longest start of them that is the primes 2, 3, 5, ... without
  // a gap, checked against a sieve of the odd numbers. The sieve need not
  // reach past the largest prime the table can hold (the 500,031st is
  // 7369189; n (ln n + ln ln n) bounds the n-th prime from above).
  const double n = PrimeTableCapacity;
  const auto bound = static_cast<std::int64_t>(n * (std::log(n) + std::log(std::log(n))));
  const std::int64_t limit = count > 0 ? std::min(table[count - 1], bound) : 0;
  // composite[k] for the odd number 2k + 1.
  std::vector<char> composite(static_cast<std::size_t>(limit / 2 + 1), 0);
  for (std::int64_t p = 3; p * p <= limit; p += 2)
    if (!composite[static_cast<std::size_t>(p / 2)])
      for (std::int64_t m = p * p; m <= limit; m += 2 * p)
        composite[static_cast<std::size_t>(m / 2)] = 1;
  std::int32_t kept = 0;
  std::int64_t expected = 2;
  while (kept < count && table[kept] == expected) {
    ++kept;
    expected = expected == 2 ? 3 : expected + 2;
    while (expected <= limit && composite[static_cast<std::size_t>(expected / 2)]) expected += 2;
  }
  table[kept] = -1;
  return kept;
}

std::int64_t Atoi64(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Accumulated as a negative number, which has room for INT64_MIN.
  std::int64_t v = 0;
  bool saturated = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (saturated) continue;
    if (v < (kMin + digit) / 10) {
      saturated = true;
      continue;
    }
    v = v * 10 - digit;
  }
  if (saturated) return negative ? kMin : kMax;
  if (negative) return v;
  return v == kMin ? kMax : -v;
}

void Factorise(std::int64_t n, const std::int64_t* table, std::int32_t count,
               std::vector<std::int64_t>& factors) {
  if (n < 1) return;
  if (n < kExactQuotients)
    Search<true>(n, table, count, factors);
  else
    Search<false>(n, table, count, factors);
}
