// runner-shooter: the game program.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

#include "app/game_startup.h"
#include "app/replays.h"
#include "devtools/autoplay_skill.h"
#include "devtools/balance.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/parse.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/run_query.h"

// The page's query hook (Module.query in web/pre.js): NaN for a name it does not know or a value that
// does not exist yet.
extern "C" EMSCRIPTEN_KEEPALIVE double rs_query(const char* name) {
  // A string_view must not be built from a null pointer, so a null name becomes an empty one.
  return QueryRun(name != nullptr ? name : "").value_or(NAN);
}
#endif

namespace {

/// A whole number of 1 or more, written exactly.
std::optional<int> ParseCount(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12" gives 12, while "12x", " 12", "0", an empty text and a
  // number too large for int give none.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

// Takes one of three ways: a replay, a balance run or an ordinary game. The first two return
// before the game options further down are checked. A value that cannot be used is named on stderr
// and ends the program with code 2; otherwise the result of RunGame is the exit code.
int main(int argc, char** argv) {
  Engine::RunSettings settings;
  GameStartupOptions options;
  // Options that need checking are collected as text first. An empty string means that the option
  // was not given, so the default in GameStartupOptions stands.
  std::string sceneMode;
  std::string finishLevel;
  std::string finishAfter;
  std::string skill;
  std::string level;
  bool balance = false;
  std::string runs;
  std::string levels;
  std::string out;
  std::string quitAfterLevel;
  std::string preview;
  std::string record;
  std::string replay;
  const std::vector<Engine::ExtraOption> extra = {
      {"--remote-config", "Remote configuration file (JSON object of key -> value)", &options.remoteConfigPath},
      {"--scene-mode", "on: one scene per level, off: levels from level data (overrides the configuration)",
       &sceneMode},
      {"--finish-level", "won|lost: end the level that way after --finish-after seconds (to look at the end screens)",
       &finishLevel},
      {"--finish-after", "Seconds of game time before --finish-level ends the level (default 3)", &finishAfter},
      {"--skill", "How well --autoplay plays: " + AutoplaySkillNames() + " (default good)", &skill},
      {"--level", "Start at this level number of the level list (after the remote level options)", &level},
      {"--record", "Write a replay of this run to FILE (the seed, frame times, options, store, input, state hashes)",
       &record},
      {"--replay",
       "Play the replay in FILE headless in a scratch store; exit 0 if it matches, 1 if not, 2 if unreadable", &replay},
      {"--preview", "With --screenshot FILE.png: write a picture of the whole of level N from above and exit",
       &preview},
      {"--report", "Write the run report (JSON, one entry per level played) to this file when the run ends",
       &options.reportPath},
      {"--quit-after-level", "Quit once level N is done and the next one is set up", &quitAfterLevel},
      {"--balance", "Play many bot campaigns from level 1 and print a row per level against the designer's bands",
       nullptr, &balance},
      {"--runs", "--balance: campaigns to play (default 20)", &runs},
      {"--levels", "--balance: the levels A-B to report (default: every level with a band)", &levels},
      {"--out", "--balance: also write the table as CSV to this file", &out},
  };
  // Fills settings and, through the pointers in extra, the strings above. A returned value means
  // that the program ends here with that code.
  if (auto exitCode = Engine::ParseCommandLine(argc, argv, settings, extra)) return *exitCode;
  // Comes first because a replay takes its level, mode and forced ending from its file; it also
  // wins over --balance.
  if (!replay.empty()) return PlayReplay(replay, settings);
  if (balance) {
    BalanceOptions run;
    run.program = BalanceOptions::ThisProgram(argv[0]);
    run.assetsDir = settings.assetsDir;
    // Passed on as typed, and empty when --skill was not given; the check further down is for
    // ordinary runs.
    run.skill = skill;
    run.outPath = out;
    if (!runs.empty()) {
      const std::optional<int> count = ParseCount(runs);
      if (!count) {
        std::fprintf(stderr, "--runs: expected a whole number of 1 or more, got '%s'\n", runs.c_str());
        return 2;
      }
      run.runs = *count;
    }
    if (!levels.empty()) {
      const auto range = ParseLevelRange(levels);
      if (!range) {
        std::fprintf(stderr, "--levels: expected A-B with 1 <= A <= B, got '%s'\n", levels.c_str());
        return 2;
      }
      // Unpacks the pair into the two fields, which keep their own defaults when --levels is not
      // given.
      std::tie(run.firstLevel, run.lastLevel) = *range;
    }
    return RunBalance(std::move(run));
  }
  if (!quitAfterLevel.empty()) {
    const std::optional<int> after = ParseCount(quitAfterLevel);
    if (!after) {
      std::fprintf(stderr, "--quit-after-level: expected a level number of 1 or more, got '%s'\n",
                   quitAfterLevel.c_str());
      return 2;
    }
    options.quitAfterLevel = *after;
  }
  if (!sceneMode.empty()) {
    options.sceneMode = GameStartup::ParseOnOff(sceneMode);
    // An empty result must stop the program here: further on it would mean "no override", and a
    // mistyped word would quietly run the asset's mode.
    if (!options.sceneMode) {
      std::fprintf(stderr, "--scene-mode: expected 'on' or 'off', got '%s'\n", sceneMode.c_str());
      return 2;
    }
  }
  if (!finishLevel.empty()) {
    options.finishWon = GameStartup::ParseWonLost(finishLevel);
    if (!options.finishWon) {
      std::fprintf(stderr, "--finish-level: expected 'won' or 'lost', got '%s'\n", finishLevel.c_str());
      return 2;
    }
  }
  if (!finishAfter.empty()) {
    const std::optional<float> seconds = Engine::ParseFloat(finishAfter);
    // Written as !(x >= 0) and not x < 0, because NaN fails every comparison and is refused only
    // by this form.
    if (!seconds || !(*seconds >= 0)) {
      std::fprintf(stderr, "--finish-after: expected seconds (a number of 0 or more), got '%s'\n", finishAfter.c_str());
      return 2;
    }
    options.finishAfterSeconds = *seconds;
  }
  if (!skill.empty()) {
    // Checked here because MakeHooks only logs an unknown skill and lets the bot play with another
    // one.
    if (!AutoplaySkillNamed(skill)) {
      std::fprintf(stderr, "--skill: expected one of %s, got '%s'\n", AutoplaySkillNames().c_str(), skill.c_str());
      return 2;
    }
    options.autoplaySkill = skill;
  }
  if (!level.empty()) {
    int number = 0;
    const char* end = level.data() + level.size();
    const auto [stop, error] = std::from_chars(level.data(), end, number);
    // Only the form is checked, so 0 or -3 passes. StartAtLevel refuses those later, since the
    // number of levels is known only once the first scene is loaded.
    if (error != std::errc() || stop != end) {
      std::fprintf(stderr, "--level: expected a level number, got '%s'\n", level.c_str());
      return 2;
    }
    options.levelNumber = number;
  }
  if (!preview.empty()) {
    const std::optional<int> number = ParseCount(preview);
    // Both are needed: the number picks the level, and the screenshot path says where its picture
    // goes.
    if (!number || settings.screenshotPath.empty()) {
      std::fprintf(stderr, "--preview: expected a level number and --screenshot FILE.png, got '%s'%s\n",
                   preview.c_str(), settings.screenshotPath.empty() ? " without --screenshot" : "");
      return 2;
    }
    // The preview takes its own picture; the loop's last-frame screenshot must not overwrite it.
    options.levelNumber = *number;
    options.previewPath = settings.screenshotPath;
    // Clearing the path also keeps the 60-frame default below from applying, which would set a
    // limit in place of the -1.
    settings.screenshotPath.clear();
    settings.offscreen = true;
    settings.headless = true;
    settings.frames = -1;  // the preview ends the run once it has its picture
    // A fixed step makes the frames before the picture cover the same game time on any machine:
    // ten of them at 1/60 s are about 0.17 s. A step that was given is kept.
    if (settings.fixedFrameSeconds <= 0) settings.fixedFrameSeconds = 1.0f / 60.0f;
  }
  options.dataDir = settings.dataDir;
  // The bot takes the low 32 bits of the seed, so 4294967297 gives it the same aim noise as 1.
  options.autoplaySeed = static_cast<uint32_t>(settings.seed);
  options.autoplay = settings.autoplay;
  options.developer = settings.developer;
  // A negative count sets no limit, but a last-frame screenshot needs a last frame, so the run
  // gets 60 unless a count was given.
  if (!settings.screenshotPath.empty() && settings.frames < 0) settings.frames = 60;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);
  // Has to stand between MakeHooks and RunGame: it changes the finished hooks and also the seed
  // and live reload settings that the loop is about to read.
  if (!record.empty()) RecordRun(hooks, record, options, settings);
  return Engine::RunGame(settings, hooks);
}
