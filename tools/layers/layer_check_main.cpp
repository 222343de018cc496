// layer-check ROOT: checks the includes of the tree at ROOT against ROOT/layers.txt; prints each
// problem and fails when there is one.

#include <iostream>

#include "tools/layers/layer_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layer-check ROOT (the folder that holds layers.txt)\n";
    return 2;
  }
  int files = 0;
  const std::vector<std::string> problems = LayerCheck::CheckTree(argv[1], &files);
  for (const std::string& problem : problems) std::cerr << problem << "\n";
  if (!problems.empty()) {
    std::cerr << "layer check: " << problems.size() << " problem(s); see layers.txt and ARCHITECTURE.md\n";
    return 1;
  }
  std::cout << "layer check: " << files << " sources follow layers.txt\n";
  return 0;
}
