// The balance report's arithmetic on small fixtures: the level ranges it takes, the spreads it prints and
// the rows it builds from the runs' reports against the designer's bands.

#include "devtools/balance.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Follows the balance report from its inputs to its printed rows: the level range is parsed,
// values are reduced to percentiles, and the runs' JSON reports are gathered into one row per
// level and written as CSV. Report and Played build the JSON by hand, while the BalanceRows
// fixture supplies bands for levels 1 and 2 only. Aggregate takes the reports, the first and last
// level and those targets, and FormatCsv turns its rows into text.
TEST(BalanceLevelRange, ReadsARangeOrOneLevelAndRefusesTheRest) {
  EXPECT_EQ(ParseLevelRange("1-10"), (std::pair{1, 10}));
  EXPECT_EQ(ParseLevelRange("3"), (std::pair{3, 3}));
  for (const char* bad : {"", "0-3", "4-2", "1-", "-3", "a-b", "1-3-5", "2 - 4"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseLevelRange(bad));
  }
}

TEST(BalanceSpread, InterpolatesBetweenTheNearestValuesWhateverTheirOrder) {
  // Sorted, the eleven values run 0, 10, ... 100, so p10 lands exactly on index 1 and p90 on index
  // 9.
  const BalanceRow::Spread spread = SpreadOf({50, 10, 40, 20, 30, 0, 60, 90, 80, 70, 100});
  EXPECT_DOUBLE_EQ(spread.p10, 10);
  EXPECT_DOUBLE_EQ(spread.median, 50);
  EXPECT_DOUBLE_EQ(spread.p90, 90);
  const BalanceRow::Spread two = SpreadOf({4, 2});
  EXPECT_DOUBLE_EQ(two.median, 3);
  // With two values the rank is 0.1 * (2 - 1) = 0.1, which gives 2 + 0.1 * (4 - 2) = 2.2.
  EXPECT_DOUBLE_EQ(two.p10, 2.2);
  // No values give a spread of zeros instead of an out-of-range read.
  EXPECT_DOUBLE_EQ(SpreadOf({}).median, 0);
}

nlohmann::json Report(std::initializer_list<nlohmann::json> levels) { return {{"levels", levels}}; }

nlohmann::json Played(int level, double score, double money, int gunLevel, bool canAfford) {
  return {{"level", level},  {"score", score},      {"moneyEarned", money}, {"gunLevel", gunLevel},
          {"totalPower", 3}, {"pickupsMounted", 1}, {"seconds", 30},        {"canAffordUpgrade", canAfford}};
}

class BalanceRows : public testing::Test {
 protected:
  BalanceRows() { targets.levels = {Band(1, 10, 100, 20, 200, 0, 2), Band(2, 50, 100, 20, 200, 1, 3)}; }
  static LevelBand Band(int level, float minScore, float maxScore, float minMoney, float maxMoney, float minGun,
                        float maxGun) {
    LevelBand band;
    band.level = level;
    band.minScore = minScore;
    band.maxScore = maxScore;
    band.minMoney = minMoney;
    band.maxMoney = maxMoney;
    band.minGunLevel = minGun;
    band.maxGunLevel = maxGun;
    return band;
  }
  BalanceTargets targets;
};

TEST_F(BalanceRows, AggregateEachLevelAcrossTheRunsAndHoldTheMediansAgainstTheBands) {
  const std::vector<nlohmann::json> reports = {
      Report({Played(1, 40, 50, 1, true), Played(2, 30, 60, 1, false)}),
      Report({Played(1, 60, 70, 1, true), Played(2, 40, 80, 2, true)}),
      Report({Played(1, 80, 90, 2, false)}),  // stopped before level 2
  };
  const std::vector<BalanceRow> rows = Aggregate(reports, 1, 3, targets);
  ASSERT_EQ(rows.size(), 3u);

  EXPECT_EQ(rows[0].runs, 3);
  EXPECT_DOUBLE_EQ(rows[0].score.median, 60);
  EXPECT_DOUBLE_EQ(rows[0].money.median, 70);
  EXPECT_DOUBLE_EQ(rows[0].gunLevel.median, 1);
  EXPECT_NEAR(rows[0].affordShare, 2.0 / 3.0, 1e-9);
  EXPECT_TRUE(rows[0].inside);

  EXPECT_EQ(rows[1].runs, 2);
  // Only the two runs that reached level 2 count, so the median is (30 + 40) / 2 = 35.
  EXPECT_DOUBLE_EQ(rows[1].score.median, 35);
  EXPECT_FALSE(rows[1].inside) << "a median score of 35 is under the band's 50";

  // Level 3 was asked for but never played, and still gets a row, with no runs and no band.
  EXPECT_EQ(rows[2].runs, 0);
  EXPECT_EQ(rows[2].band, nullptr);
  EXPECT_FALSE(rows[2].inside) << "a level without a band is not inside one";
}

TEST_F(BalanceRows, TheTableDoesNotDependOnTheOrderTheRunsFinished) {
  // The medians are score 40, money 50 and gun level 1, all within level 1's band, which is why
  // the row must end in "in".
  std::vector<nlohmann::json> reports = {Report({Played(1, 40, 50, 1, true)}), Report({Played(1, 70, 20, 0, false)}),
                                         Report({Played(1, 10, 90, 2, true)})};
  const std::string first = FormatCsv(Aggregate(reports, 1, 1, targets));
  std::reverse(reports.begin(), reports.end());
  EXPECT_EQ(FormatCsv(Aggregate(reports, 1, 1, targets)), first);
  // The row starts with level 1 and its 3 runs; the newline before it means that a header line
  // comes first.
  EXPECT_NE(first.find("\n1,3,"), std::string::npos) << first;
  EXPECT_NE(first.find(",in\n"), std::string::npos) << first;
}

}  // namespace
