// sfx-gen OUTPUT_DIR: writes every synthesised effect as OUTPUT_DIR/<name>.wav (16-bit mono).

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sfx/sfx_synth.h"

// A failed write is reported and counted but does not stop the loop, so the other effects are
// still attempted; the exit code turns 1 at the end.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfx-gen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Passing an error_code keeps a file system error here from throwing.
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  int failures = 0;
  for (const Sfx::Effect& effect : Sfx::Effects()) {
    const std::string path = (folder / (std::string(effect.name) + ".wav")).string();
    std::string error;
    if (!effect.make().WriteWavFile(path, error)) {
      std::fprintf(stderr, "sfx-gen: %s\n", error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
