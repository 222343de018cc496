#pragma once
// A world whose content reads from a fresh temporary assets folder that each test writes into.

#include <filesystem>
#include <string>

#include "engine/content/content.h"
#include "tests/support/test_world.h"

namespace ContentTests {

class ContentTest : public Engine::Testing::WorldTest {
 public:
  ContentTest();
  ~ContentTest() override;

  /// Writes `text` to `path` under the test's assets folder, making folders as needed.
  void Write(const std::string& path, const std::string& text);
  Engine::Content& content() { return Engine::Content::Current(); }
  /// Every problem reported so far, one per line.
  std::string ProblemText() const;

  std::filesystem::path dir;
};

}  // namespace ContentTests
