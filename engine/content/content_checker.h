#pragma once
// The content checker: reads every content file under an assets folder the way the game would and
// prints every problem it finds.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {

class Content;

struct ContentCheck {
  std::vector<std::string> problems;  ///< "file: pointer: what is wrong", once each
  int filesChecked = 0;
};

/// Reads every content file under `assetsDir` as CheckContent does and returns what it found, printing
/// nothing (the problems are logged as warnings as they are found).
ContentCheck FindContentProblems(const std::string& assetsDir, const std::function<void(Content&)>& gameChecks = {});

/// Checks project.json, every scene, template and data asset (and every file a registered loader
/// reads) under `assetsDir`; prints one line per problem and a summary to `out`. Returns the number
/// of problems. Makes a world of its own when none is running; scenes are built asleep and removed.
/// `gameChecks` runs after every file has been read, with the project's tags and layers in force, and
/// reports what only the game knows to be wrong through Content::Report.
int CheckContent(const std::string& assetsDir, std::ostream& out,
                 const std::function<void(Content&)>& gameChecks = {});

}  // namespace Engine
