#pragma once
// The balance report: many campaigns of the bot from level 1 on fresh saves, several at a time across
// the cores, then one row per level with the medians and spreads of what the runs reached there, held
// against the designer's bands. Each run is the real program in a process of its own (a world is one
// per process), so a run does not depend on how many others share the machine.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devtools/balance_targets.h"

struct BalanceOptions {
  int runs = 20;
  int firstLevel = 1;
  int lastLevel = 0;  ///< 0: the last level the targets file has a band for
  std::string skill;  ///< empty: the runs take the four player skills in turn
  std::string outPath;
  std::string program;    ///< this program, started once per run
  std::string assetsDir;  ///< handed on to the runs; empty: their default
  int jobs = 0;           ///< runs at once; 0: one per core

  /// The path of the running program (argv[0] when the system does not say).
  static std::string ThisProgram(const char* argv0);
};

/// What one level came to across the runs.
struct BalanceRow {
  int level = 0;
  int runs = 0;  ///< runs that reached the level
  struct Spread {
    double p10 = 0, median = 0, p90 = 0;
  };
  Spread score, money, gunLevel, power, pickups, voxels, seconds;
  double affordShare = 0;  ///< share of the runs that could buy an upgrade after the level
  const LevelBand* band = nullptr;
  bool inside = false;
};

/// "A-B" (or "A"), 1 <= A <= B; none for anything else.
std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text);
/// 10th percentile, median and 90th percentile, linear between the nearest values; zeros when empty.
BalanceRow::Spread SpreadOf(std::vector<double> values);
/// The rows for levels first..last from the runs' reports ({"levels": [...]} each), held against `targets`.
std::vector<BalanceRow> Aggregate(const std::vector<nlohmann::json>& reports, int first, int last,
                                  const BalanceTargets& targets);
/// The table as printed, and as CSV with the band and an inside flag.
std::string FormatTable(const std::vector<BalanceRow>& rows);
std::string FormatCsv(const std::vector<BalanceRow>& rows);

/// Runs the whole report; returns 0 when every row is inside its band, 1 when some row is not, 2 on a
/// usage or run error (said on stderr).
int RunBalance(BalanceOptions options);
