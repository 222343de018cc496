#include "engine/storage/key_value_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Codes in the `type` column; they are the file format, so they never change meaning.
enum class StoredType : int { Int = 1, Float = 2, Bool = 3, String = 4 };

// Another running copy of the game may hold the file briefly; past this the open or write gives up.
constexpr int BUSY_TIMEOUT_MS = 500;
constexpr std::string_view MEMORY_PATH = ":memory:";
constexpr std::string_view DATA_FOLDER_NAME = "runner-shooter";

std::string_view TypeName(int code) {
  switch (static_cast<StoredType>(code)) {
    case StoredType::Int:
      return "int";
    case StoredType::Float:
      return "float";
    case StoredType::Bool:
      return "bool";
    case StoredType::String:
      return "string";
  }
  return "unknown";
}

// In the browser the file lives in memory and is copied to the page's persistent storage (IndexedDB) by
// the page script; every commit asks for that copy, so that a reload after it finished loses nothing.
void Persist() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({
    if (Module.persistSaves) Module.persistSaves();
  });
#endif
}

bool IsKnownType(int code) {
  return code >= static_cast<int>(StoredType::Int) && code <= static_cast<int>(StoredType::String);
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a cached statement idle and unbound however the call ends, so that no read keeps the file locked
// and no binding outlives the key it points into.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* use) : statement(use) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* statement;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// Whether a failure means the file is not a database we can trust, as opposed to one we cannot reach now
// (locked, unreadable): only the former may be moved aside.
bool IsCorruption(int resultCode) {
  int primary = resultCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class OpenOutcome { Ok, NotAStore, Failed };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string problem;
};

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// SQLite writes a journal beside the file for every save, so the folder, not just the file, must let files
// be made in it. Empty when it does; otherwise what stands in the way, naming the folder.
std::string FolderProblem(const std::string& file) {
  const std::string folder = fs::path(file).parent_path().string();
  if (access(folder.c_str(), W_OK | X_OK) == 0) return {};
  return "the folder " + folder + " does not let the store make its journal there (" + std::strerror(errno) + ")";
}

bool PathTaken(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Renames `path` to a name not yet in use beside it; the bytes are kept for recovery. A write-ahead log
// SQLite could not fold back goes with it, so that the empty store started in its place never replays it.
std::optional<std::string> MoveAside(const std::string& path, std::string& problem) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target;
  for (int counter = 1; counter <= 1000 && target.empty(); ++counter) {
    std::string candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
    if (!PathTaken(candidate)) target = std::move(candidate);
  }
  if (target.empty()) {
    problem = "no free name to move it aside under " + base;
    return std::nullopt;
  }
  std::error_code error;
  fs::rename(path, target, error);
  if (error) {
    problem = "cannot rename it to " + target + ": " + error.message();
    return std::nullopt;
  }
  if (PathTaken(path + "-wal")) {
    fs::rename(path + "-wal", target + "-wal", error);
    if (error) fs::remove(path + "-wal", error);
  }
  fs::remove(path + "-shm", error);
  return target;
}

}  // namespace

class KeyValueStore::Impl {
 public:
  ~Impl() { Close(); }

  /// `writeAheadAllowed`: the folder lets the store make the log's files beside the file.
  OpenResult Connect(const std::string& target, bool writeAheadAllowed) {
    int result = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
      OpenResult failure{OpenOutcome::Failed, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result)};
      Close();
      return failure;
    }
    path = target;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite quietly opens a write-protected file read-only; every save would then fail.
    OpenResult checked = sqlite3_db_readonly(db, "main") == 1 ? OpenResult{OpenOutcome::Failed, "the file is read-only"}
                                                              : CheckIntegrity();
    if (checked.outcome == OpenOutcome::Ok) checked = EnsureSchema();
    // Only once the file is known to be ours: the journal mode is written into the file.
    if (checked.outcome == OpenOutcome::Ok && writeAheadAllowed) checked = ChooseJournal();
    if (checked.outcome == OpenOutcome::Ok) checked = PrepareStatements();
    if (checked.outcome != OpenOutcome::Ok) Close();
    return checked;
  }

  void Close() {
    ++changes;
    select.reset();
    has.reset();
    upsert.reset();
    erase.reset();
    // The log folded back and the file left in the rollback mode, so that it opens again where no log can
    // be made beside it (a folder that later refuses new files). Should another program hold the file,
    // it stays in write-ahead mode, which loses nothing.
    if (db != nullptr && writeAhead) sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    writeAhead = false;
    if (db != nullptr && sqlite3_close_v2(db) != SQLITE_OK) {
      Log::Error("save store {}: cannot close: {}", path, sqlite3_errmsg(db));
    }
    db = nullptr;
    path.clear();
  }

  bool Ready(std::string_view action, std::string_view key) const {
    if (db != nullptr) return true;
    Log::Warning("save store: cannot {} '{}': the store is not open", action, key);
    return false;
  }

  // Positions `select` on the key's row; true only when that row holds a value of the wanted type. A missing
  // key is the normal case for a default and stays silent; everything else that sends back the default is
  // logged.
  bool Find(std::string_view key, StoredType wanted) const {
    sqlite3_stmt* statement = select.get();
    int result = BindText(statement, 1, key);
    if (result == SQLITE_OK) result = sqlite3_step(statement);
    if (result == SQLITE_DONE) return false;
    if (result != SQLITE_ROW) {
      Log::Warning("save store {}: cannot read '{}': {}", path, key, sqlite3_errmsg(db));
      return false;
    }
    int stored = sqlite3_column_int(statement, 0);
    if (!IsKnownType(stored)) {
      Log::Warning("save store {}: key '{}' has the unknown type code {}; returning the default", path, key, stored);
      return false;
    }
    if (stored != static_cast<int>(wanted)) {
      Log::Warning("save store {}: key '{}' holds a {} value, not the {} asked for; returning the default", path, key,
                   TypeName(stored), TypeName(static_cast<int>(wanted)));
      return false;
    }
    int storageClass = sqlite3_column_type(statement, 1);
    bool fits = false;
    switch (wanted) {
      case StoredType::Int:
      case StoredType::Bool:
        fits = storageClass == SQLITE_INTEGER;
        break;
      case StoredType::Float:
        fits = storageClass == SQLITE_FLOAT || storageClass == SQLITE_NULL;
        break;
      case StoredType::String:
        fits = storageClass == SQLITE_TEXT;
        break;
    }
    if (!fits) WarnBadValue(key, wanted);
    return fits;
  }

  void WarnBadValue(std::string_view key, StoredType wanted) const {
    Log::Warning("save store {}: key '{}' is marked {} but its value is not one; returning the default", path, key,
                 TypeName(static_cast<int>(wanted)));
  }

  /// `value` when it lies in the key's range; otherwise the nearest value in range, logged.
  double InRange(std::string_view key, double value, double defaultValue, const ValueRange* range) const {
    if (!range) range = TypeRegistry::Current().StoredRange(key);
    if (!range || range->Contains(value)) return value;
    const double corrected = range->Nearest(value, defaultValue);
    Log::Warning("save store {}: the value {} under '{}' is outside {}; using {}", path, value, key, range->Text(),
                 corrected);
    return corrected;
  }

  template <class BindValue>
  bool Write(std::string_view key, StoredType type, BindValue bindValue) {
    if (!Ready("write", key)) return false;
    ++changes;
    StatementUse use(upsert.get());
    int result = BindText(use.statement, 1, key);
    if (result == SQLITE_OK) result = sqlite3_bind_int(use.statement, 2, static_cast<int>(type));
    if (result == SQLITE_OK) result = bindValue(use.statement, 3);
    if (result == SQLITE_OK) result = sqlite3_step(use.statement);
    if (result == SQLITE_DONE) {
      Persist();
      return true;
    }
    const std::string folderProblem = FolderProblem(path);
    Log::Error("save store {}: cannot write '{}': {}{}", path, key, sqlite3_errmsg(db),
               folderProblem.empty() ? "" : "; " + folderProblem);
    return false;
  }

  sqlite3* db = nullptr;
  std::string path;
  uint64_t changes = 0;
  bool writeAhead = false;
  Statement select;
  Statement has;
  Statement upsert;
  Statement erase;

  /// Every row, in key order (Entries).
  Statement PrepareListing(int& result) const {
    return Prepare("SELECT key, type, value FROM kv ORDER BY key", result);
  }

 private:
  OpenResult Failure(std::string_view doing) const {
    int code = sqlite3_extended_errcode(db);
    return {IsCorruption(code) ? OpenOutcome::NotAStore : OpenOutcome::Failed,
            std::string(doing) + ": " + sqlite3_errmsg(db)};
  }

  Statement Prepare(const char* sql, int& result) const {
    sqlite3_stmt* statement = nullptr;
    result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
  }

  OpenResult CheckIntegrity() const {
    int result = SQLITE_OK;
    Statement check = Prepare("PRAGMA quick_check", result);
    if (result != SQLITE_OK) return Failure("integrity check");
    std::string firstLine;
    int lines = 0;
    while ((result = sqlite3_step(check.get())) == SQLITE_ROW) {
      if (lines++ == 0) firstLine = ColumnText(check.get(), 0);
    }
    if (result != SQLITE_DONE) return Failure("integrity check");
    if (lines != 1 || firstLine != "ok") return {OpenOutcome::NotAStore, "integrity check: " + firstLine};
    return {};
  }

  // A commit through the write-ahead log syncs the disk once instead of four times. At the NORMAL level
  // every commit stays atomic and survives a crash of the game; a power cut can take back the commits
  // since SQLite last folded the log into the file, never part of one. The browser's file system has no
  // shared memory for the log's index, so it keeps the rollback journal.
  OpenResult ChooseJournal() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return Failure("choosing the journal");
    writeAhead = true;
    return {};
#endif
  }

  // A file without any table is new (or empty) and gets the layout; any other layout is not ours.
  OpenResult EnsureSchema() const {
    int result = SQLITE_OK;
    Statement objects = Prepare("SELECT count(*) FROM sqlite_schema", result);
    if (result != SQLITE_OK || sqlite3_step(objects.get()) != SQLITE_ROW) return Failure("reading the layout");
    if (sqlite3_column_int(objects.get(), 0) == 0) {
      if (sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr,
                       nullptr, nullptr) != SQLITE_OK) {
        return Failure("creating the layout");
      }
      return {};
    }
    Statement table = Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", result);
    if (result != SQLITE_OK || sqlite3_step(table.get()) != SQLITE_ROW) return Failure("reading the layout");
    if (sqlite3_column_int(table.get(), 0) != 1) return {OpenOutcome::NotAStore, "it has no kv table"};

    Statement columns = Prepare("PRAGMA table_info(kv)", result);
    if (result != SQLITE_OK) return Failure("reading the layout");
    std::string found;
    while ((result = sqlite3_step(columns.get())) == SQLITE_ROW) {
      if (!found.empty()) found += ", ";
      found += ColumnText(columns.get(), 1);
      if (sqlite3_column_int(columns.get(), 5) != 0) found += " (key)";
    }
    if (result != SQLITE_DONE) return Failure("reading the layout");
    if (found != "key (key), type, value") {
      return {OpenOutcome::NotAStore, "table kv has columns " + found + " instead of key (key), type, value"};
    }
    return {};
  }

  OpenResult PrepareStatements() {
    int result = SQLITE_OK;
    select = Prepare("SELECT type, value FROM kv WHERE key = ?1", result);
    if (result == SQLITE_OK) has = Prepare("SELECT 1 FROM kv WHERE key = ?1", result);
    if (result == SQLITE_OK) {
      upsert = Prepare(
          "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
          result);
    }
    if (result == SQLITE_OK) erase = Prepare("DELETE FROM kv", result);
    if (result != SQLITE_OK) return Failure("preparing statements");
    return {};
  }
};

KeyValueStore::KeyValueStore() : impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
  impl->Close();
  if (path.empty()) {
    Log::Warning("save store: no file path given");
    return false;
  }
  // An absolute path also keeps a name starting with "file:" from being read as an SQLite URI, whose
  // parameters could switch the store to memory, another file or read-only.
  std::error_code error;
  fs::path file = fs::absolute(path, error);
  if (error) {
    Log::Warning("save store {}: cannot resolve the path: {}", path, error.message());
    return false;
  }
  file = file.lexically_normal();
  const std::string target = file.string();
  fs::create_directories(file.parent_path(), error);
  if (error) {
    Log::Warning("save store {}: cannot create the folder {}: {}", target, file.parent_path().string(),
                 error.message());
    return false;
  }

  const std::string folderProblem = FolderProblem(target);
  OpenResult opened = impl->Connect(target, folderProblem.empty());
  if (opened.outcome == OpenOutcome::Failed) {
    Log::Warning("save store {}: cannot open: {}{}", target, opened.problem,
                 folderProblem.empty() ? "" : "; " + folderProblem);
    return false;
  }
  if (opened.outcome == OpenOutcome::NotAStore) {
    std::string moveProblem;
    std::optional<std::string> aside = MoveAside(target, moveProblem);
    if (!aside) {
      Log::Error("save store {}: not a valid save store ({}), and {}; the file is left as it is", target,
                 opened.problem, moveProblem);
      return false;
    }
    Log::Warning("save store {}: not a valid save store ({}); moved it to {} and started an empty store", target,
                 opened.problem, *aside);
    opened = impl->Connect(target, folderProblem.empty());
    if (opened.outcome != OpenOutcome::Ok) {
      Log::Warning("save store {}: cannot start an empty store: {}", target, opened.problem);
      return false;
    }
  }
  // The values are still read, so nothing is lost; but no save can succeed until the folder is fixed.
  if (!folderProblem.empty()) Log::Warning("save store {}: {}; nothing can be saved", target, folderProblem);
  return true;
}

bool KeyValueStore::OpenInMemory() {
  impl->Close();
  OpenResult opened = impl->Connect(std::string(MEMORY_PATH), false);
  if (opened.outcome != OpenOutcome::Ok) {
    Log::Warning("save store {}: cannot open: {}", MEMORY_PATH, opened.problem);
    return false;
  }
  return true;
}

void KeyValueStore::Close() { impl->Close(); }

bool KeyValueStore::IsOpen() const { return impl->db != nullptr; }

std::string KeyValueStore::Path() const { return impl->path; }

uint64_t KeyValueStore::ChangeCount() const { return impl->changes; }

int KeyValueStore::GetInt(std::string_view key, int defaultValue, const ValueRange* range) const {
  if (!impl->Ready("read", key)) return defaultValue;
  StatementUse use(impl->select.get());
  if (!impl->Find(key, StoredType::Int)) return defaultValue;
  sqlite3_int64 value = sqlite3_column_int64(use.statement, 1);
  if (value < INT_MIN || value > INT_MAX) {
    impl->WarnBadValue(key, StoredType::Int);
    return defaultValue;
  }
  return static_cast<int>(impl->InRange(key, static_cast<double>(value), defaultValue, range));
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue, const ValueRange* range) const {
  if (!impl->Ready("read", key)) return defaultValue;
  StatementUse use(impl->select.get());
  if (!impl->Find(key, StoredType::Float)) return defaultValue;
  // SQLite keeps NaN as NULL.
  double value = sqlite3_column_type(use.statement, 1) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                                      : sqlite3_column_double(use.statement, 1);
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    impl->WarnBadValue(key, StoredType::Float);
    return defaultValue;
  }
  return static_cast<float>(impl->InRange(key, value, defaultValue, range));
}

bool KeyValueStore::GetBool(std::string_view key, bool defaultValue) const {
  if (!impl->Ready("read", key)) return defaultValue;
  StatementUse use(impl->select.get());
  if (!impl->Find(key, StoredType::Bool)) return defaultValue;
  return sqlite3_column_int64(use.statement, 1) != 0;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!impl->Ready("read", key)) return std::string(defaultValue);
  StatementUse use(impl->select.get());
  if (!impl->Find(key, StoredType::String)) return std::string(defaultValue);
  return ColumnText(use.statement, 1);
}

std::vector<StoredValue> KeyValueStore::Entries() const {
  std::vector<StoredValue> entries;
  if (!impl->Ready("list", "every key")) return entries;
  int result = SQLITE_OK;
  Statement rows = impl->PrepareListing(result);
  // A row the typed reads would refuse (another storage class, out of range, an unknown type) is left
  // out, so that whoever fills a store from the list reads the same values back, defaults included.
  while (result == SQLITE_OK && sqlite3_step(rows.get()) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    const int storageClass = sqlite3_column_type(row, 2);
    StoredValue entry{.key = ColumnText(row, 0), .value = 0};
    switch (static_cast<StoredType>(sqlite3_column_int(row, 1))) {
      case StoredType::Int: {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (storageClass != SQLITE_INTEGER || number < INT_MIN || number > INT_MAX) continue;
        entry.value = static_cast<int>(number);
        break;
      }
      case StoredType::Float: {
        if (storageClass == SQLITE_NULL) {
          entry.value = std::numeric_limits<float>::quiet_NaN();
          break;
        }
        const double number = sqlite3_column_double(row, 2);
        if (storageClass != SQLITE_FLOAT || (std::isfinite(number) && std::fabs(number) > FLT_MAX)) continue;
        entry.value = static_cast<float>(number);
        break;
      }
      case StoredType::Bool:
        if (storageClass != SQLITE_INTEGER) continue;
        entry.value = sqlite3_column_int64(row, 2) != 0;
        break;
      case StoredType::String:
        if (storageClass != SQLITE_TEXT) continue;
        entry.value = ColumnText(row, 2);
        break;
      default:
        continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  return impl->Write(key, StoredType::Int,
                     [value](sqlite3_stmt* statement, int index) { return sqlite3_bind_int(statement, index, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  return impl->Write(key, StoredType::Float, [value](sqlite3_stmt* statement, int index) {
    return std::isnan(value) ? sqlite3_bind_null(statement, index) : sqlite3_bind_double(statement, index, value);
  });
}

bool KeyValueStore::SetBool(std::string_view key, bool value) {
  return impl->Write(key, StoredType::Bool, [value](sqlite3_stmt* statement, int index) {
    return sqlite3_bind_int(statement, index, value ? 1 : 0);
  });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return impl->Write(key, StoredType::String,
                     [value](sqlite3_stmt* statement, int index) { return BindText(statement, index, value); });
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (!impl->Ready("look up", key)) return false;
  StatementUse use(impl->has.get());
  int result = BindText(use.statement, 1, key);
  if (result == SQLITE_OK) result = sqlite3_step(use.statement);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) {
    Log::Warning("save store {}: cannot look up '{}': {}", impl->path, key, sqlite3_errmsg(impl->db));
  }
  return false;
}

bool KeyValueStore::DeleteAll() {
  if (!impl->Ready("delete", "every key")) return false;
  ++impl->changes;
  StatementUse use(impl->erase.get());
  if (sqlite3_step(use.statement) == SQLITE_DONE) {
    Persist();
    return true;
  }
  Log::Error("save store {}: cannot delete every key: {}", impl->path, sqlite3_errmsg(impl->db));
  return false;
}

std::string DefaultSaveDirectory() {
  auto absoluteVariable = [](const char* name) -> std::optional<fs::path> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    // The XDG rules say a relative value is invalid and must be ignored; HOME is treated the same.
    if (!path.is_absolute()) return std::nullopt;
    return path;
  };
  if (auto data = absoluteVariable("XDG_DATA_HOME")) return (*data / DATA_FOLDER_NAME).string();
  if (auto home = absoluteVariable("HOME")) return (*home / ".local" / "share" / DATA_FOLDER_NAME).string();
  return {};
}

namespace {

struct DefaultStoreState {
  KeyValueStore store;
  std::string path;
};

// Never destroyed: every write is already committed, and closing during static destruction could log
// after the log itself is gone.
DefaultStoreState& DefaultState() {
  static auto* state = new DefaultStoreState();
  return *state;
}

void OpenDefault(DefaultStoreState& state) {
  std::string target = state.path;
  if (target.empty()) {
    std::string folder = DefaultSaveDirectory();
    if (folder.empty()) {
      Log::Warning("save store: no user data folder (XDG_DATA_HOME and HOME are unset); keeping values in memory");
      state.store.OpenInMemory();
      return;
    }
    target = (fs::path(folder) / SAVE_FILE_NAME).string();
  }
  if (!state.store.Open(target)) {
    Log::Warning("save store {}: cannot be opened; keeping values in memory for this run", target);
    state.store.OpenInMemory();
  }
}

}  // namespace

KeyValueStore& KeyValueStore::Current() {
  DefaultStoreState& state = DefaultState();
  if (!state.store.IsOpen()) OpenDefault(state);
  return state.store;
}

void SetDefaultStorePath(std::string path) {
  DefaultStoreState& state = DefaultState();
  state.path = std::move(path);
  state.store.Close();
  OpenDefault(state);
}

}  // namespace Engine
