// Numbers typed by a person: the whole text must be one number.

#include "engine/core/parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

TEST(ParseFloatTest, ReadsOnlyTextThatIsWhollyOneNumber) {
  // Blanks on either side, a leading plus, hexadecimal and a decimal comma are refused, and so is
  // 1e99, which is beyond the range of a float.
  const struct {
    const char* text;
    std::optional<float> expected;
  } cases[] = {
      {"3", 3.0f},           {"-0.25", -0.25f},     {"1e3", 1000.0f},
      {".5", 0.5f},          {"", std::nullopt},    {" 3", std::nullopt},
      {"3 ", std::nullopt},  {"+3", std::nullopt},  {"0x10", std::nullopt},
      {"3,5", std::nullopt}, {"abc", std::nullopt}, {"1e99", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFloat(c.text), c.expected);
  }
  // Infinity does parse. The fallback of 0 makes a refusal fail the check instead of throwing.
  EXPECT_TRUE(std::isinf(ParseFloat("inf").value_or(0))) << "the field check refuses infinities itself";
}

}  // namespace
}  // namespace Engine
