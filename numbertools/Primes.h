#pragma once
// Prime factorisation by trial division over a table of primes, the table
// file "\System\Primes.pro" and the 64-bit reading of the number. No Qt.
#include <cstdint>
#include <string_view>
#include <vector>

// The table's room in entries: up to PrimeTableCapacity - 1 primes and the
// terminator -1 after them.
inline constexpr std::int32_t PrimeTableCapacity = 500032;
// The table file under the window's folder; the build generates it with
// the first 500,000 primes.
inline constexpr const char* PrimeTableFile = "\\System\\Primes.pro";
// The largest number the factorisation takes: 10^14.
inline constexpr std::int64_t LargestFactorised = 100000000000000;

// Reads blank-separated decimal numbers (any white space separates) into
// `table`, which has room for PrimeTableCapacity entries, and writes -1
// after them; returns how many were kept. The table is the longest start
// of the file that is the primes 2, 3, 5, ... without a gap: reading stops
// at the first word that is not a 64-bit decimal integer, at the first
// number that is not the next prime (one out of order, one repeated, a
// gap, a composite) and when the table is full. A damaged or shuffled file
// thus gives a shorter table, never one that would let the search pass a
// composite off as a prime.
std::int32_t ReadPrimeTable(std::string_view text, std::int64_t* table);

// The C runtime's _atoi64: leading white space, a sign, digits up to the
// first other character; no digits give 0; a value beyond 64 bits
// saturates to INT64_MAX or INT64_MIN.
std::int64_t Atoi64(std::string_view text);

// The prime factors of n (n >= 1) in increasing order, each as often as it
// divides n, appended to `factors` (1 gives none). The divisors are the
// `count` primes of `table`, then the odd numbers above its last entry (3,
// 5, ... after a table of 2 alone; 2, 3, 5, ... without a table); a
// divisor is tried again after it divided. The search stops when the
// quotient is not above the divisor: what is left of n is then prime.
void Factorise(std::int64_t n, const std::int64_t* table, std::int32_t count,
               std::vector<std::int64_t>& factors);
