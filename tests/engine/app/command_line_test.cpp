// The command line as the program reads it: values that would leave a run without sane time are
// refused before anything starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.h"

namespace Engine {
namespace {

// One --fixed-dt value as it would be typed. The name ends up in the test's own name, so it has to
// be unique and made of letters and digits; accepted picks which half of the test's checks runs.
struct FrameTimeCase {
  const char* name;
  const char* text;
  bool accepted;
};

class FixedFrameTime : public ::testing::TestWithParam<FrameTimeCase> {};

TEST_P(FixedFrameTime, TakesOnlyAFiniteNumberOfSecondsAboveZero) {
  // The pointers in argv lead into these strings, so args must stay unchanged and alive until
  // parsing is done.
  std::vector<std::string> args = {"runner-shooter", "--headless", "--fixed-dt", GetParam().text};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  RunSettings settings;
  // An empty result means that the run may go on with the settings; a number is the exit code to
  // end the process with.
  const std::optional<int> exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), settings);
  if (GetParam().accepted) {
    EXPECT_EQ(exitCode, std::nullopt);
    EXPECT_GT(settings.fixedFrameSeconds, 0.0f);
  } else {
    // This has to be an ASSERT: the next check dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_NE(exitCode, std::nullopt);
    EXPECT_NE(*exitCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, FixedFrameTime,
                         ::testing::Values(FrameTimeCase{"Sixtieth", "0.0166667", true},
                                           FrameTimeCase{"Whole", "1", true}, FrameTimeCase{"NotANumber", "nan", false},
                                           FrameTimeCase{"NotANumberCapitals", "NaN", false},
                                           FrameTimeCase{"Infinite", "inf", false}, FrameTimeCase{"Zero", "0", false},
                                           FrameTimeCase{"Negative", "-0.5", false},
                                           FrameTimeCase{"Word", "fast", false},
                                           FrameTimeCase{"TrailingText", "0.02s", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace Engine
