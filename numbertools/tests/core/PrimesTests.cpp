// The prime table: the generated file, the reading of small and broken
// tables, and the factorisation over each of them against plain trial
// division.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbertools/Primes.h"
#include "platform/tests/TestFiles.h"

namespace {

using Factors = std::vector<std::int64_t>;

// A table read from text: its entries (without the terminator), checked
// for the terminator behind them.
struct Table {
  explicit Table(const std::string& text) : room(PrimeTableCapacity + 1, 0) {
    room[PrimeTableCapacity] = 123;  // must stay untouched
    count = ReadPrimeTable(text, room.data());
  }
  Factors Entries() const { return Factors(room.begin(), room.begin() + count); }
  bool Terminated() const { return room[count] == -1 && room[PrimeTableCapacity] == 123; }
  Factors Of(std::int64_t n) const {
    Factors f;
    Factorise(n, room.data(), count, f);
    return f;
  }

  std::vector<std::int64_t> room;
  std::int32_t count = 0;
};

Factors Plain(std::int64_t n) {
  Factors f;
  for (std::int64_t d = 2; d * d <= n; ++d)
    while (n % d == 0) {
      f.push_back(d);
      n /= d;
    }
  if (n > 1) f.push_back(n);
  return f;
}

// Miller-Rabin with the bases 2, 3, 5 and 7, exact below 3,215,031,751.
bool IsPrime(std::uint64_t n) {
  if (n < 2) return false;
  for (std::uint64_t p : {2, 3, 5, 7})
    if (n % p == 0) return n == p;
  std::uint64_t d = n - 1;
  int s = 0;
  while (d % 2 == 0) {
    d /= 2;
    ++s;
  }
  for (std::uint64_t a : {2, 3, 5, 7}) {
    std::uint64_t x = 1, base = a, e = d;
    for (; e; e >>= 1, base = base * base % n)
      if (e & 1) x = x * base % n;
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int r = 1; r < s && composite; ++r) {
      x = x * x % n;
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}

// The build's table: 500,000 lines of increasing primes from 2, each ended
// by a line break. As there are exactly 500,000 primes up to 7368787, its
// last entry, the table has no gap.
TEST(PrimeTable, TheGeneratedFile) {
  const auto bytes = vxtest::ReadBytes(VEXORA_PRIMES_FILE);
  ASSERT_TRUE(bytes.has_value()) << VEXORA_PRIMES_FILE;
  ASSERT_FALSE(bytes->empty());
  EXPECT_EQ(bytes->back(), '\n');
  std::vector<std::uint64_t> primes;
  std::uint64_t value = 0;
  bool digits = false;
  for (char c : *bytes) {
    if (c == '\n') {
      ASSERT_TRUE(digits) << "an empty line after " << primes.size() << " lines";
      primes.push_back(value);
      value = 0;
      digits = false;
    } else {
      ASSERT_TRUE(c >= '0' && c <= '9') << "line " << primes.size();
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      digits = true;
    }
  }
  ASSERT_EQ(primes.size(), 500000u);
  EXPECT_EQ(primes.front(), 2u);
  EXPECT_EQ(primes.back(), 7368787u);
  for (std::size_t i = 0; i < primes.size(); ++i) {
    ASSERT_TRUE(IsPrime(primes[i])) << primes[i];
    if (i > 0) {
      ASSERT_LT(primes[i - 1], primes[i]);
    }
  }
  // The program reads all of it.
  const Table table(*bytes);
  EXPECT_EQ(table.count, 500000);
  EXPECT_TRUE(table.Terminated());
}

// A final line break or none, blanks of any kind; reading stops at an
// unreadable word and at the first number that is not the next prime: one
// out of order or repeated, a gap, a composite, a first number other than 2.
TEST(PrimeTable, ReadingSmallAndBrokenTables) {
  const struct {
    std::string text;
    Factors entries;
  } cases[] = {
      {"2 3 5 7", {2, 3, 5, 7}},
      {"2\n3\n5\n7\n", {2, 3, 5, 7}},
      {"\t2\r\n3  5\n\n7 ", {2, 3, 5, 7}},
      {"2", {2}},
      {"", {}},
      {"2 3 x 7 11", {2, 3}},
      {"2 3 5x 7", {2, 3}},
      {"2 3 5 99999999999999999999 11", {2, 3, 5}},
      {"2 7 3 11", {2}},
      {"2 5 3 7", {2}},
      {"2 3 3 5", {2, 3}},
      {"2 3 -5 7", {2, 3}},
      {"2 3 7 11", {2, 3}},
      {"2 3 4 5", {2, 3}},
      {"2 3 5 7 11 13 15 17", {2, 3, 5, 7, 11, 13}},
      {"3 5 7", {}},
      {"1 2 3", {}},
      {"0 2 3", {}},
  };
  for (const auto& c : cases) {
    const Table table(c.text);
    EXPECT_EQ(table.Entries(), c.entries) << c.text;
    EXPECT_TRUE(table.Terminated()) << c.text;
  }
}

// A file with more numbers than the table has room for fills it, one entry
// kept for the terminator, and writes nothing beyond.
TEST(PrimeTable, AFilePastTheCapacity) {
  // The primes below 7.5 million: more than 500,031 of them.
  constexpr int kBound = 7500000;
  std::vector<char> composite(kBound, 0);
  std::string text;
  std::int64_t last = 0;
  int count = 0;
  for (std::int64_t i = 2; i < kBound; ++i) {
    if (composite[i]) continue;
    text += std::to_string(i) + "\n";
    if (++count == PrimeTableCapacity - 1) last = i;
    for (std::int64_t m = i * i; m < kBound; m += i) composite[m] = 1;
  }
  ASSERT_GT(count, PrimeTableCapacity);
  const Table table(text);
  EXPECT_EQ(table.count, PrimeTableCapacity - 1);
  EXPECT_EQ(table.room[PrimeTableCapacity - 2], last);
  EXPECT_TRUE(table.Terminated());
}

// Over each table, whole or cut short, shuffled or empty, the factors are
// those of plain trial division: a table of primes from 2 without gaps,
// however short, gives correct factors through the odd numbers after it.
TEST(PrimeTable, FactorsOverEveryTable) {
  for (const char* text : {"2 3 5 7", "2 3 5 7\n", "2", "", "2 3 x 7", "2 7 3 11", "3 5 7", "2 9",
                           "2 3 5 7 11 13 17 19 23 29 31 37 41 43 47"}) {
    const Table table(text);
    for (std::int64_t n = 1; n <= 5000; ++n) ASSERT_EQ(table.Of(n), Plain(n)) << text << ": " << n;
    // Around 2^52, where the quotients change from doubles to integers.
    for (std::int64_t n : {1000003LL * 1000003LL, 999983LL * 1000003LL, 2LL * 999983LL,
                           9999991LL * 3LL, 1LL << 40, (1LL << 52) - 1, 1LL << 52,
                           (1LL << 52) + 1, (1LL << 52) + 3, 999983LL << 33, 1LL << 62})
      ASSERT_EQ(table.Of(n), Plain(n)) << text << ": " << n;
  }
}

TEST(PrimeTable, TheExamplesOfTheFactorisation) {
  const Table small("2 3 5 7");
  EXPECT_EQ(small.Of(360), (Factors{2, 2, 2, 3, 3, 5}));
  EXPECT_EQ(small.Of(97), Factors{97});
  EXPECT_EQ(small.Of(1), Factors{});
  // The square of a prime beyond the table.
  EXPECT_EQ(small.Of(121), (Factors{11, 11}));
  EXPECT_EQ(Table("2").Of(9), (Factors{3, 3}));
  EXPECT_EQ(Table("").Of(8), (Factors{2, 2, 2}));
  EXPECT_EQ(Table("2 7 3").Of(9), (Factors{3, 3}));

  const auto bytes = vxtest::ReadBytes(VEXORA_PRIMES_FILE);
  ASSERT_TRUE(bytes.has_value());
  const Table full(*bytes);
  Factors tens(14, 2);
  tens.insert(tens.end(), 14, 5);
  EXPECT_EQ(full.Of(100000000000000), tens);
  EXPECT_EQ(full.Of(99999999999973), Factors{99999999999973});
  EXPECT_EQ(full.Of(9999991LL * 9999973LL), (Factors{9999973, 9999991}));
  // 7368791 is the first prime after the table.
  EXPECT_EQ(full.Of(7368791LL * 7368791LL), (Factors{7368791, 7368791}));
}

TEST(PrimeTable, Atoi64) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"42", 42},
      {"  \t-12abc", -12},
      {"+7", 7},
      {"1,5", 1},
      {"0,5", 0},
      {"1e5", 1},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"100000000000001", 100000000000001},
      {"9223372036854775807", kMax},
      {"9223372036854775808", kMax},
      {"-9223372036854775808", kMin},
      {"-9223372036854775809", kMin},
      {"123456789012345678901234567890", kMax},
  };
  for (const auto& c : cases) EXPECT_EQ(Atoi64(c.text), c.value) << c.text;
}

}  // namespace
