/*
 * Plays bot campaigns as child processes and condenses their JSON reports into one row per level,
 * judged against the level bands. RunBalance checks the options, loads the bands, gives each run a
 * skill, a seed and files of its own, then keeps a limited number of children going and reads a
 * report as each one exits. Aggregate turns the reports into rows for FormatTable and FormatCsv.
 * The result is 0 when every row is inside its band, 1 when some row is not, and 2 when the
 * options, the bands, a run or the output file fail.
 */
#include "devtools/balance.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "devtools/autoplay_skill.h"
#include "engine/content/content.h"
#include "engine/core/world.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Without a chosen skill the runs take these in turn: 6 runs make two novices, two casuals, one
// good and one expert.
const std::array<const char*, 4> PLAYER_SKILLS = {"novice", "casual", "good", "expert"};
// Run i plays with this plus i (run 3 gets 1004), so the same options give the same seeds again.
constexpr uint32_t FIRST_SEED = 1001;
/// Game seconds a run may spend per level before it counts as stuck.
constexpr int SECONDS_PER_LEVEL_AT_MOST = 180;
// About 1/60 s. Start counts 60 frames to the second for its frame limit, so the two must change
// together.
constexpr const char* FRAME_SECONDS = "0.0166667";

// One campaign: how it is started, where it writes, and the process id that ties an exit back to
// it.
struct Run {
  int index = 0;
  std::string skill;
  uint32_t seed = 0;
  fs::path report;
  fs::path log;
  pid_t pid = -1;
};

// The whole text must be one number. from_chars stops at the first character it cannot use, so the
// end check turns down "3x"; empty text and overflow come back as an error.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Starts the program for one campaign, its output going to the run's log.
bool Start(const BalanceOptions& options, int lastLevel, const fs::path& dataDir, Run& run, std::string& error) {
  // The frame limit covers the campaign as a whole: 5 levels get 60 * 180 * 5 = 54000 frames,
  // about 900 game seconds, and a slow level may use what quick ones left over.
  std::vector<std::string> args = {options.program,
                                   "--headless",
                                   "--autoplay",
                                   "--skill",
                                   run.skill,
                                   "--seed",
                                   std::to_string(run.seed),
                                   "--fixed-dt",
                                   FRAME_SECONDS,
                                   "--frames",
                                   std::to_string(60 * SECONDS_PER_LEVEL_AT_MOST * lastLevel),
                                   "--quit-after-level",
                                   std::to_string(lastLevel),
                                   "--data-dir",
                                   dataDir.string(),
                                   "--report",
                                   run.report.string()};
  if (!options.assetsDir.empty()) {
    args.push_back("--assets");
    args.push_back(options.assetsDir);
  }
  // These pointers lead into the strings of args, so args must stay alive and unchanged until the
  // spawn. The null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The order matters: standard output is opened on the log first, then standard error becomes a
  // copy of it, so both share one file position and do not overwrite each other.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  // posix_spawn returns the error number instead of setting errno, and it does not search PATH, so
  // the program must be given as a path.
  const int failed = posix_spawn(&run.pid, options.program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) error = fmt::format("could not start {}: {}", options.program, std::strerror(failed));
  return failed == 0;
}

std::optional<nlohmann::json> ReadReport(const fs::path& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "no report was written";
    return std::nullopt;
  }
  // With exceptions turned off, broken JSON yields a discarded value, which the next test catches.
  nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  if (report.is_discarded() || !report.is_object() || !report.contains("levels") || !report["levels"].is_array()) {
    error = "the report is not {\"levels\": [...]}";
    return std::nullopt;
  }
  return report;
}

// A missing or non-numeric value reads as 0. An entry without a level number therefore matches no
// level from 1 up, while any other missing figure enters the spreads as 0.
double Number(const nlohmann::json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_number() ? found->get<double>() : 0.0;
}

// Both ends count as inside.
bool Within(double value, float low, float high) { return value >= low && value <= high; }

}  // namespace

// On Linux this link names the running executable whatever the working directory is; argv0 serves
// where it cannot be read.
std::string BalanceOptions::ThisProgram(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

// "3" gives {3, 3} and "2-5" gives {2, 5}; "5-2", "0-4", "3-" and "-3" give nothing. Without a
// dash, substr(0, npos) is the whole text.
std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text) {
  const size_t dash = text.find('-');
  const std::optional<int> first = ParseInt(text.substr(0, dash));
  const std::optional<int> last = dash == std::string_view::npos ? first : ParseInt(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
  return std::pair{*first, *last};
}

// Takes a copy because it sorts. The empty case must leave first, as size() - 1 would wrap around.
BalanceRow::Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  // Interpolates between the two nearest values. For 10, 20, 30, 40 the positions are 0.3, 1.5 and
  // 2.7, which gives 13, 25 and 37.
  const auto at = [&](double share) {
    const double position = share * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(position));
    // Held to the last index, so that a single value, or a position on the last one, does not read
    // past the end.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
  };
  return {at(0.1), at(0.5), at(0.9)};
}

// Makes a row for every level from first to last, even one that no report reached; such a row has
// 0 runs.
std::vector<BalanceRow> Aggregate(const std::vector<nlohmann::json>& reports, int first, int last,
                                  const BalanceTargets& targets) {
  std::vector<BalanceRow> rows;
  for (int level = first; level <= last; ++level) {
    std::map<std::string, std::vector<double>> values;
    int affording = 0;
    BalanceRow row;
    row.level = level;
    for (const nlohmann::json& report : reports) {
      // A campaign plays each level once, in order; the first entry of a number is its play.
      const auto& entries = report["levels"];
      const auto entry = std::find_if(entries.begin(), entries.end(), [&](const nlohmann::json& played) {
        return played.is_object() && Number(played, "level") == level;
      });
      // A campaign that ended before this level adds nothing to the row, so runs may differ
      // between rows.
      if (entry == entries.end()) continue;
      ++row.runs;
      for (const char* key :
           {"score", "moneyEarned", "gunLevel", "totalPower", "pickupsMounted", "voxelsBroken", "seconds"})
        values[key].push_back(Number(*entry, key));
      if (entry->value("canAffordUpgrade", false)) ++affording;
    }
    row.score = SpreadOf(values["score"]);
    row.money = SpreadOf(values["moneyEarned"]);
    row.gunLevel = SpreadOf(values["gunLevel"]);
    row.power = SpreadOf(values["totalPower"]);
    row.pickups = SpreadOf(values["pickupsMounted"]);
    row.voxels = SpreadOf(values["voxelsBroken"]);
    row.seconds = SpreadOf(values["seconds"]);
    row.affordShare = row.runs > 0 ? static_cast<double>(affording) / row.runs : 0;
    row.band = targets.BandOf(level);
    // Only the medians of score, money and gun level are judged; the other figures are for
    // information. The band is tested first because the comparisons read through it. A level
    // without a band or without plays is never inside.
    row.inside = row.band && row.runs > 0 && Within(row.score.median, row.band->minScore, row.band->maxScore) &&
                 Within(row.money.median, row.band->minMoney, row.band->maxMoney) &&
                 Within(row.gunLevel.median, row.band->minGunLevel, row.band->maxGunLevel);
    rows.push_back(row);
  }
  return rows;
}

// The widths in the heading and in the rows must change together: a 17-wide heading spans three
// 5-wide numbers and two slashes.
std::string FormatTable(const std::vector<BalanceRow>& rows) {
  std::string out = fmt::format("{:>5} {:>4}  {:>17}  {:>17}  {:>5} {:>5} {:>7} {:>6} {:>6} {:>6}  {}\n", "level",
                                "runs", "score p10/med/p90", "money p10/med/p90", "gun", "power", "pickups", "voxels",
                                "secs", "afford", "band");
  for (const BalanceRow& row : rows) {
    const std::string band =
        row.band ? fmt::format("score {:g}-{:g}, money {:g}-{:g}, gun {:g}-{:g}: {}", row.band->minScore,
                               row.band->maxScore, row.band->minMoney, row.band->maxMoney, row.band->minGunLevel,
                               row.band->maxGunLevel, row.inside ? "in" : "OUT")
                 : std::string("no band: OUT");
    out += fmt::format(
        "{:>5} {:>4}  {:>5.0f}/{:>5.0f}/{:>5.0f}  {:>5.0f}/{:>5.0f}/{:>5.0f}  {:>5.1f} {:>5.0f} {:>7.1f} {:>6.1f} "
        "{:>6.1f} {:>5.0f}%  {}\n",
        row.level, row.runs, row.score.p10, row.score.median, row.score.p90, row.money.p10, row.money.median,
        row.money.p90, row.gunLevel.median, row.power.median, row.pickups.median, row.voxels.median, row.seconds.median,
        100 * row.affordShare, band);
  }
  return out;
}

// Each row must fill the heading's columns: 14 figures, 6 band limits and the verdict. The afford
// share is a fraction here, 0.75 where the table prints 75%.
std::string FormatCsv(const std::vector<BalanceRow>& rows) {
  std::string out =
      "level,runs,score_p10,score_median,score_p90,money_p10,money_median,money_p90,gun_level_median,"
      "total_power_median,pickups_mounted_median,voxels_broken_median,seconds_median,afford_share,"
      "band_score_min,band_score_max,band_money_min,band_money_max,band_gun_min,band_gun_max,inside\n";
  for (const BalanceRow& row : rows) {
    out += fmt::format("{},{},{:g},{:g},{:g},{:g},{:g},{:g},{:g},{:g},{:g},{:g},{:g},{:g},", row.level, row.runs,
                       row.score.p10, row.score.median, row.score.p90, row.money.p10, row.money.median, row.money.p90,
                       row.gunLevel.median, row.power.median, row.pickups.median, row.voxels.median, row.seconds.median,
                       row.affordShare);
    // Six bare commas stand for the limits of a missing band and keep the verdict in its column.
    out += row.band ? fmt::format("{:g},{:g},{:g},{:g},{:g},{:g},", row.band->minScore, row.band->maxScore,
                                  row.band->minMoney, row.band->maxMoney, row.band->minGunLevel, row.band->maxGunLevel)
                    : std::string(",,,,,,");
    out += row.inside ? "in\n" : "out\n";
  }
  return out;
}

int RunBalance(BalanceOptions options) {
  if (options.runs < 1) {
    std::fprintf(stderr, "--runs: expected 1 or more runs, got %d\n", options.runs);
    return 2;
  }
  // "sine" is a known skill name but plans and buys nothing, so it is turned down here as well.
  if (!options.skill.empty() && (!AutoplaySkillNamed(options.skill) || options.skill == "sine")) {
    std::fprintf(stderr, "--skill: expected one of novice, casual, good, expert, got '%s'\n", options.skill.c_str());
    return 2;
  }
  // A world is made only if the caller has none, and it then lives until this function returns.
  std::unique_ptr<Engine::World> world;
  if (!Engine::World::Exists()) world = std::make_unique<Engine::World>();
  const auto* targets = Engine::Content::Current().LoadAsset<BalanceTargets>(BalanceTargets::PATH);
  if (!targets) {
    std::fprintf(stderr, "balance: the level bands in %s could not be read (the problem is logged above)\n",
                 BalanceTargets::PATH);
    return 2;
  }
  // A lastLevel of 0 means up to the highest level with a band: bands for 1, 2 and 5 give 5.
  int last = options.lastLevel;
  for (const LevelBand& band : targets->levels)
    if (options.lastLevel == 0) last = std::max(last, band.level);
  if (last < options.firstLevel) {
    std::fprintf(stderr, "balance: no levels to play (the bands in %s name none from level %d on)\n",
                 BalanceTargets::PATH, options.firstLevel);
    return 2;
  }

  std::error_code ignored;
  // The process id keeps balance runs going on at the same time apart; the removal clears what an
  // earlier process with the same id may have left.
  const fs::path work = fs::temp_directory_path() / fmt::format("runner-shooter-balance-{}", getpid());
  fs::remove_all(work, ignored);
  fs::create_directories(work);
  // Sized once, here: `running` keeps pointers to these elements, which growing the vector would
  // invalidate.
  std::vector<Run> runs(static_cast<size_t>(options.runs));
  for (int i = 0; i < options.runs; ++i) {
    Run& run = runs[static_cast<size_t>(i)];
    run.index = i;
    run.skill = options.skill.empty() ? PLAYER_SKILLS[static_cast<size_t>(i) % PLAYER_SKILLS.size()] : options.skill;
    run.seed = FIRST_SEED + static_cast<uint32_t>(i);
    run.report = work / fmt::format("run{}.json", i);
    run.log = work / fmt::format("run{}.log", i);
  }
  // hardware_concurrency may return 0 when the number is unknown, hence at least 1.
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::printf("balance: %d runs of levels 1-%d (rows %d-%d), %d at a time\n", options.runs, last, options.firstLevel,
              last, jobs);
  std::fflush(stdout);

  std::map<pid_t, Run*> running;
  std::vector<nlohmann::json> reports;
  size_t next = 0;
  int finished = 0;
  bool failed = false;
  // Each round fills the free places, then waits for one child to exit. After a failure no more
  // runs are started, but those under way are still waited for.
  while (next < runs.size() || !running.empty()) {
    while (!failed && next < runs.size() && static_cast<int>(running.size()) < jobs) {
      Run& run = runs[next++];
      std::string error;
      // Each run gets a data directory of its own, so that campaigns side by side do not share
      // one.
      if (!Start(options, last, work / fmt::format("data{}", run.index), run, error)) {
        std::fprintf(stderr, "balance: run %d: %s\n", run.index + 1, error.c_str());
        failed = true;
        break;
      }
      running[run.pid] = &run;
    }
    // Reached with runs still unstarted when a failure stopped the filling; without it the wait
    // below would have no child of ours.
    if (running.empty()) break;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    const auto found = running.find(done);
    // waitpid(-1) collects any child of this process, including one that was not started here.
    if (found == running.end()) continue;
    Run& run = *found->second;
    running.erase(found);
    ++finished;
    std::string error;
    std::optional<nlohmann::json> report = ReadReport(run.report, error);
    // A run counts only with both a clean exit and a readable report. WEXITSTATUS means something
    // only after WIFEXITED; a child ended by a signal is shown as -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report) {
      std::fprintf(
          stderr, "balance: run %d (%s, seed %u) failed: %s; its log: %s\n", run.index + 1, run.skill.c_str(), run.seed,
          report ? fmt::format("exit status {}", WIFEXITED(status) ? WEXITSTATUS(status) : -1).c_str() : error.c_str(),
          run.log.c_str());
      failed = true;
      continue;
    }
    std::printf("balance: run %d/%d done (%s, seed %u): %zu levels played\n", finished, options.runs, run.skill.c_str(),
                run.seed, (*report)["levels"].size());
    std::fflush(stdout);
    reports.push_back(std::move(*report));
  }
  // The work directory stays in this case, so that the logs named in the messages can still be
  // read.
  if (failed) return 2;

  // The runs finish in any order; the table must not depend on it.
  std::vector<BalanceRow> rows = Aggregate(reports, options.firstLevel, last, *targets);
  std::printf("%s", FormatTable(rows).c_str());
  if (!options.outPath.empty()) {
    std::ofstream out(options.outPath);
    out << FormatCsv(rows);
    // One test covers opening too: a stream that failed to open stays failed through the write.
    if (!out) {
      std::fprintf(stderr, "--out %s: could not write the table\n", options.outPath.c_str());
      return 2;
    }
    std::printf("balance: table written to %s\n", options.outPath.c_str());
  }
  fs::remove_all(work, ignored);
  // There is at least one row, as last is not below firstLevel, so this is not true merely for
  // want of rows.
  const bool allInside = std::all_of(rows.begin(), rows.end(), [](const BalanceRow& row) { return row.inside; });
  return allInside ? 0 : 1;
}
