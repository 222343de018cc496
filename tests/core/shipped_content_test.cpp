// The content the game ships: every file under assets/ reads without a problem, with the game's types
// known (a level or a configuration naming a game component only checks clean in a game build).

#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/content_checker.h"

TEST(ShippedContentTest, TheAssetsFolderChecksClean) {
  std::ostringstream out;
  EXPECT_EQ(Engine::CheckContent(RS_ASSETS_DIR, out), 0) << out.str();
}
