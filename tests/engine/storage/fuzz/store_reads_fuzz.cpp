// libFuzzer entry point: arbitrary bytes as a save file. The store opens it (or moves it aside), reads
// keys of every type, with and without a declared range, writes one and closes. Seed the corpus with a
// real save.db: a mutated valid file reaches far more of the reads than random bytes do.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path FOLDER = fs::temp_directory_path() / ("rs-store-fuzz-" + std::to_string(getpid()));
// The keys a save of the game holds, and one it never does.
const char* const KEYS[] = {"playedLevelCount", "currentLevel",    "lastSavedBestScore", "widthCapacity",
                            "FIRE RATE",        "currency_Dollar", "SoundsEnabled",      "absent"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool prepared = [] {
    Engine::Log::SetConsole(false);
    Engine::TypeRegistry::Current().DeclareStoredRange("playedLevelCount", Engine::ValueRange{0, 1e8});
    Engine::TypeRegistry::Current().DeclareStoredRange("currency_Dollar", Engine::ValueRange{-1e9, 1e9});
    return true;
  }();
  (void)prepared;
  fs::remove_all(FOLDER);
  fs::create_directories(FOLDER);
  const fs::path file = FOLDER / "save.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    Engine::KeyValueStore store;
    if (store.Open(file.string())) {
      const Engine::ValueRange range{0, 20};
      for (const char* key : KEYS) {
        (void)store.GetInt(key, 1);
        (void)store.GetInt(key, 1, &range);
        (void)store.GetFloat(key, 1.0f);
        (void)store.GetFloat(key, 1.0f, &range);
        (void)store.GetBool(key, true);
        (void)store.GetString(key, "default");
        (void)store.HasKey(key);
      }
      store.SetInt("playedLevelCount", 3);
    }
  }
  return 0;
}
