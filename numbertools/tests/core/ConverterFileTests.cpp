// The converter's file, names, typed coefficients and sort, without the
// windows; and the tables delivered with the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numbertools/ConverterFile.h"
#include "platform/TextFile.h"

namespace {

using converter::Tables;

// The layout written back is fixed however the input was spaced: the section count on its own
// line, then one line per section with a blank after the last coefficient and no line break at the
// end of the text.
TEST(ConverterFile, ReadsTokensAcrossAnyWhiteSpaceAndWritesTheLayout) {
  Tables tables;
  ASSERT_TRUE(
      converter::ParseTables("2\r\nДлина 2 м 1\tкм\n1000\n\nМасса 1 кг 1.5e-06 \n", tables));
  EXPECT_EQ(tables.sections, (std::vector<std::string>{"Длина", "Масса"}));
  EXPECT_EQ(tables.units, (std::vector<std::vector<std::string>>{{"м", "км"}, {"кг"}}));
  EXPECT_EQ(tables.coefficients, (std::vector<std::vector<long double>>{{1, 1000}, {1.5e-6L}}));
  EXPECT_EQ(converter::TablesText(tables.sections, tables.units, tables.coefficients),
            "2\nДлина 2 м 1 км 1000 \nМасса 1 кг 1.5e-06 ");
  // With no sections the count line is all that remains, and it keeps its line break.
  EXPECT_EQ(converter::TablesText({}, {}, {}), "0\n");
}

// Coefficients are written in full and read back as the same extended
// values whatever the rounding mode; six-digit files still read.
TEST(ConverterFile, CoefficientsKeepEveryDigit) {
  // The values need more than a double's 53 bits or have no finite binary form: 1/3 repeats for
  // ever, and 123456789012345678 has 18 digits, which the 64-bit significand of an extended value
  // still holds exactly.
  const std::vector<long double> values = {
      1609.344L, 0.45359237L, 1.0L / 3, 1e-300L, 6894.75729316836133672L, 123456789012345678.0L};
  const std::string text =
      converter::TablesText({"s"}, {std::vector<std::string>(values.size(), "u")}, {values});
  // The blanks on both sides make this match a whole token, so a tail such as
  // 1609.34400000000000001 would fail although it reads back as the same value.
  EXPECT_NE(text.find(" 1609.344 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 0.45359237 "), std::string::npos) << text;
  const int saved = std::fegetround();
  // A reader whose last bit followed the current rounding mode would miss some of the values in at
  // least one of these modes. The saved mode is put back before the comparison and its messages
  // run.
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    std::fesetround(mode);
    Tables tables;
    ASSERT_TRUE(converter::ParseTables(text, tables));
    std::fesetround(saved);
    EXPECT_EQ(tables.coefficients.at(0), values) << "mode " << mode;
  }
  Tables old;
  ASSERT_TRUE(converter::ParseTables("1\nМасса 2 кг 1 фунт 0.453592 ", old));
  // The L suffix matters: a reader that went through double would give a neighbouring value, not
  // the extended one nearest to 0.453592.
  EXPECT_EQ(old.coefficients[0][1], 0.453592L);
}

// A damaged file keeps the sections read completely, and only those.
TEST(ConverterFile, DamageKeepsTheSectionsReadCompletely) {
  // One whole section: name A, one unit, the unit a and its coefficient 1. Damage placed after it
  // must leave it in the tables, while a bad section count in front of it leaves nothing.
  const std::string one = "A 1 a 1 ";
  struct Case {
    const char* what;
    std::string text;
    std::size_t kept;
  };
  // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, and "b 1" would then pass as a good
  // section. Extra tokens after the declared sections also make the result false, though the
  // declared section is kept.
  const Case cases[] = {
      {"the file ends inside a section", "2\n" + one + "B 2 b 1 ", 1},
      {"the file ends before a count", "2\n" + one + "B", 1},
      {"a section count that is no number", "x\n" + one, 0},
      {"a section count with trailing characters", "1x\n" + one, 0},
      {"a negative section count", "-1\n", 0},
      {"a unit count that is no number", "2\n" + one + "B two b 1 ", 1},
      {"a negative unit count", "2\n" + one + "B -1 ", 1},
      {"a coefficient that is no number", "2\n" + one + "B 1 b x ", 1},
      {"a coefficient with trailing characters", "2\n" + one + "B 1 b 1,5 ", 1},
      {"a coefficient beyond the extended range", "2\n" + one + "B 1 b 1e99999 ", 1},
      {"a coefficient written as infinity", "2\n" + one + "B 1 b inf ", 1},
      {"more than 10000 sections", "10001\n" + one, 0},
      {"more than 10000 units", "2\n" + one + "B 10001 b 1 ", 1},
      {"a count beyond 32 bits", "2\n" + one + "B 4294967297 b 1 ", 1},
      {"tokens after the last section", "1\n" + one + "B 1 b 1 ", 1},
  };
  for (const Case& c : cases) {
    Tables tables;
    EXPECT_FALSE(converter::ParseTables(c.text, tables)) << c.what;
    // The three vectors are parallel, so a section dropped half read must disappear from all of
    // them; otherwise an index into one would not fit the others.
    EXPECT_EQ(tables.sections.size(), c.kept) << c.what;
    EXPECT_EQ(tables.units.size(), c.kept) << c.what;
    EXPECT_EQ(tables.coefficients.size(), c.kept) << c.what;
  }
  // At the limits, and white space alone, the text reads whole.
  Tables tables;
  // White space alone counts as an empty set of tables and succeeds, unlike a first token that is
  // no number.
  EXPECT_TRUE(converter::ParseTables(" \r\n\t ", tables));
  EXPECT_TRUE(tables.sections.empty());
  // 10000 is the last accepted count, for sections here and for units below. A section with no
  // units is valid too.
  std::string many = "10000\n";
  for (int i = 0; i < 10000; ++i) many += "S 0 ";
  EXPECT_TRUE(converter::ParseTables(many, tables));
  EXPECT_EQ(tables.sections.size(), 10000u);
  std::string wide = "1\nS 10000 ";
  for (int i = 0; i < 10000; ++i) wide += "u 1 ";
  EXPECT_TRUE(converter::ParseTables(wide, tables));
  EXPECT_EQ(tables.units.at(0).size(), 10000u);
}

// The file separates its tokens by white space, so a name kept with a blank inside would read back
// as two tokens and shift everything after it.
TEST(ConverterFile, NamesLoseEveryWhiteSpaceCharacter) {
  EXPECT_EQ(converter::StoredName("Мера длины"), "Мерадлины");
  // The no-break space U+00A0, the thin space U+2009 and the ideographic space U+3000 go too,
  // although they take several bytes in UTF-8.
  EXPECT_EQ(converter::StoredName(" a\tb\r\nc\u00A0d\u2009e\u3000 "), "abcde");
  EXPECT_EQ(converter::StoredName(" \t\u00A0"), "");
  EXPECT_EQ(converter::StoredName("Ватт-час"), "Ватт-час");
}

TEST(ConverterFile, TypedCoefficientIsAFiniteNumberOtherThanZero) {
  struct Case {
    const char* text;
    std::optional<long double> value;
  };
  // Typed text is read more freely than the file: a comma serves as the decimal point and
  // characters after the number are ignored, so "12abc" gives 12. 1e-4000 is too small for a
  // double but not for an extended value; 1e-99999 is too small even for that and would become
  // zero, so it gives no value.
  const Case cases[] = {
      {"2,5", 2.5L},           {" 1000", 1000.0L},        {"-0.5", -0.5L},
      {"12abc", 12.0L},        {"1e-4000", 1e-4000L},     {"0", std::nullopt},
      {"0,000", std::nullopt}, {"abc", std::nullopt},     {"", std::nullopt},
      {",", std::nullopt},     {"1e99999", std::nullopt}, {"1e-99999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(converter::TypedCoefficient(c.text), c.value) << c.text;
}

// ---------------------------------------------------------------- the sort

std::vector<int> Iota(std::size_t n) {
  // Entry i starts as i, so after the same swaps as the keys it tells from which index the key now
  // at i came.
  std::vector<int> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<int>(i);
  return v;
}

// Random keys with many repeats, every size up to 40: the range comes out
// sorted, the entries outside it untouched, and the array carried along
// still pairs every key with its own entry.
TEST(ConverterSort, SortsTheRangeAndCarriesTheParallelArray) {
  // A fixed seed repeats the same keys in each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (std::size_t n = 1; n <= 40; ++n) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int> keys(n);
      for (int& k : keys) k = static_cast<int>(random() % 6);
      const std::vector<int> before = keys;
      std::vector<int> origin = Iota(n);
      // Odd rounds start the range at 1 when there is more than one key, which leaves the first
      // key outside it. Both bounds are inclusive, hence n - 1.
      const int lo = n > 1 && round % 2 ? 1 : 0;
      const int hi = static_cast<int>(n) - 1;
      // The sort exchanges the keys itself and reports each pair of indices; the callback must
      // move only the parallel array, or the keys would be swapped twice.
      converter::QuickSort(keys, lo, hi, std::less<int>(),
                           [&](int i, int j) { std::swap(origin[i], origin[j]); });
      EXPECT_TRUE(std::is_sorted(keys.begin() + lo, keys.end()));
      for (int i = 0; i < lo; ++i) EXPECT_EQ(keys[i], before[i]);
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(keys[i], before[origin[i]]);
    }
  }
}

TEST(ConverterSort, NamesInTheirWindows1251Order) {
  // The list holds both a Latin and a Cyrillic letter that look like "a". In Windows-1251 the
  // bytes run B 42, a 61, Ё A8, ё B8, Б C1, а E0, б E1, я FF in hexadecimal, which is the order
  // expected below.
  std::vector<std::string> names = {"б", "Б", "a", "ё", "Ё", "я", "B", "а"};
  std::vector<int> origin = Iota(names.size());
  converter::QuickSort(
      names, 0, static_cast<int>(names.size()) - 1,
      [](const std::string& a, const std::string& b) { return vx::CompareCp1251(a, b) < 0; },
      [&](int i, int j) { std::swap(origin[i], origin[j]); });
  // Latin first, capitals before small letters, Ё and ё before the others.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "Ё", "ё", "Б", "а", "б", "я"}));
  EXPECT_EQ(origin, (std::vector<int>{6, 2, 4, 3, 1, 7, 0, 5}));
}

// ---------------------------------------------------------------- delivered tables

TEST(ConverterFile, DeliveredTables) {
  vx::TextDamage damage = vx::TextDamage::None;
  const std::optional<std::string> text =
      vx::ReadTextFile(std::string(VEXORA_SYSTEM_DIR) + "/Converter.pro", &damage);
  ASSERT_TRUE(text) << "damage " << static_cast<int>(damage);
  Tables tables;
  ASSERT_TRUE(converter::ParseTables(*text, tables));
  // Stored as the program writes it, up to the digits of each coefficient.
  std::string layout = *text;
  ASSERT_EQ(layout.back(), ' ');
  // One line break follows the count and one stands between neighbouring sections, so n sections
  // give 1 + (n - 1) = n.
  EXPECT_EQ(std::count(layout.begin(), layout.end(), '\n'),
            static_cast<long>(tables.sections.size()));

  std::map<std::string, std::map<std::string, long double>> units;
  for (std::size_t s = 0; s < tables.sections.size(); ++s) {
    SCOPED_TRACE(tables.sections[s]);
    // Underscores stand in for blanks in unit names such as Квадратный_ярд, but section names must
    // not contain them.
    EXPECT_EQ(tables.sections[s].find('_'), std::string::npos);
    ASSERT_FALSE(tables.units[s].empty());
    EXPECT_EQ(tables.coefficients[s][0], 1.0L) << "the base unit comes first";
    for (std::size_t u = 0; u < tables.units[s].size(); ++u) {
      EXPECT_GT(tables.coefficients[s][u], 0) << tables.units[s][u];
      // emplace reports false for a name already present, which catches a unit listed twice, also
      // when a section name occurs twice, since both would share one inner map.
      EXPECT_TRUE(
          units[tables.sections[s]].emplace(tables.units[s][u], tables.coefficients[s][u]).second)
          << "twice: " << tables.units[s][u];
    }
  }
  // Temperature scales differ by an offset as well as a factor, which a single coefficient per
  // unit cannot express.
  EXPECT_EQ(units.count("Температура"), 0u);
  for (const char* section : {"Длина", "Площадь", "Объём", "Масса", "Время", "Скорость", "Давление",
                              "Энергия", "Мощность", "Угол"})
    EXPECT_EQ(units.count(section), 1u) << section;

  // Ratios that the definitions make exact, to the last bits of the
  // extended values.
  struct Ratio {
    const char* section;
    const char* unit;
    const char* base;
    long double ratio;
  };
  // Each ratio is the unit's coefficient divided by the base's. A mile of 1609.344 and a foot of
  // 0.3048 give 5280.
  const Ratio ratios[] = {
      {"Длина", "Миля", "Фут", 5280},
      {"Длина", "Фут", "Дюйм", 12},
      {"Длина", "Ярд", "Фут", 3},
      {"Длина", "Аршин", "Дюйм", 28},
      {"Длина", "Верста", "Сажень", 500},
      {"Длина", "Сажень", "Аршин", 3},
      {"Длина", "Аршин", "Вершок", 16},
      {"Длина", "Километр", "Метр", 1000},
      {"Площадь", "Акр", "Квадратный_ярд", 4840},
      {"Площадь", "Гектар", "Ар", 100},
      {"Площадь", "Десятина", "Квадратная_сажень", 2400},
      {"Объём", "Галлон_США", "Кубический_дюйм", 231},
      {"Объём", "Литр", "Миллилитр", 1000},
      {"Масса", "Фунт", "Унция", 16},
      {"Масса", "Стоун", "Фунт", 14},
      {"Масса", "Пуд", "Фунт_русский", 40},
      {"Масса", "Тонна", "Килограмм", 1000},
      {"Время", "Сутки", "Час", 24},
      {"Время", "Неделя", "Сутки", 7},
      {"Скорость", "Метр_в_секунду", "Километр_в_час", 3.6L},
      {"Давление", "Атмосфера", "Паскаль", 101325},
      {"Энергия", "Килокалория", "Калория", 1000},
      {"Энергия", "Ватт-час", "Джоуль", 3600},
      {"Мощность", "Лошадиная_сила_британская", "Ватт", 745.69987158227022L},
      {"Угол", "Оборот", "Прямой_угол", 4},
  };
  for (const Ratio& r : ratios) {
    // Indexing creates an empty map for an absent section, so the assertion on both names must
    // come before at(), which would throw.
    const auto& section = units[r.section];
    ASSERT_TRUE(section.count(r.unit) && section.count(r.base)) << r.unit << " / " << r.base;
    const long double ratio = section.at(r.unit) / section.at(r.base);
    // Both coefficients and the quotient are rounded, so the relative error may reach a few units
    // in the last place; exact equality would be too strict.
    EXPECT_LE(std::fabs(ratio / r.ratio - 1), 4 * LDBL_EPSILON) << r.unit << " / " << r.base;
  }
  EXPECT_EQ(units["Длина"]["Миля"], 1609.344L);
  EXPECT_EQ(units["Масса"]["Фунт"], 0.45359237L);
  // A radian is 180/π degrees, so this also fixes the degree as the unit in which angles are
  // counted.
  EXPECT_EQ(units["Угол"]["Радиан"], 180 / 3.14159265358979323846264338327950288L);
}

}  // namespace
