/*
 * Checks the save store against real SQLite files, in a new temporary folder for each store test.
 * To prove that a value persists, a test writes it through one store, lets the scope close that
 * store and reads through a second one. The case tables hold typed variants, which Store and Load
 * turn into the matching typed call. States the store would not write itself come from raw SQL,
 * raw bytes or a second SQLite connection. Captured log entries are part of the expected result:
 * some tests demand a certain warning, others complete silence.
 */
#include "engine/storage/key_value_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, bool, std::string>;

// The type held by the variant picks the Set that is called, so the int 3 and the float 3.0f are
// stored as different types. Returns the store's own success flag.
bool Store(KeyValueStore& store, std::string_view key, const Value& value) {
  return std::visit([&](const auto& typed) { return store.Set(key, typed); }, value);
}

// Reads `key` with the type of `defaultValue`, as the game's typed load does.
Value Load(const KeyValueStore& store, std::string_view key, const Value& defaultValue) {
  // The return type is spelled out because the typed reads give an int, a float, a bool or a
  // string, while visit needs one common type.
  return std::visit([&](const auto& typed) -> Value { return store.Get(key, typed); }, defaultValue);
}

std::string TypeName(const Value& value) {
  // The order must follow the alternatives of Value, since index() selects the name. The same
  // words are expected in the store's warnings.
  static constexpr const char* NAMES[] = {"int", "float", "bool", "string"};
  return NAMES[value.index()];
}

// A value of the same type that differs from `value`, for defaults that cannot be mistaken for it.
Value Different(const Value& value) {
  // Meant for small numbers: INT_MAX + 1 would overflow, and a very large float plus 1 is still
  // the same float.
  return std::visit(
      [](const auto& typed) -> Value {
        using T = std::decay_t<decltype(typed)>;
        // The decayed type is compared because typed is a const reference, whose own type would
        // match neither bool nor string.
        if constexpr (std::is_same_v<T, bool>) {
          return !typed;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return typed + "~";
        } else {
          return typed + 1;
        }
      },
      value);
}

// Binary mode and iterators keep each byte, NULs included, so files can be compared exactly. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file through SQLite directly, the way another program (or an older layout) would.
void RunSql(const fs::path& path, const char* sql) {
  // A failed ASSERT ends only this helper; the calling test goes on, already marked as failed.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // SQLite allocated the message, so SQLite has to free it; after a success it is null, which
  // sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Matches only the start of the name, for example "save.db.corrupt-", so the tests do not depend
// on what the store puts after it.
std::vector<fs::path> MovedAside(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's inside the string with a unique name, so the pattern has to be
    // a writable string and holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "kv-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "save.db";
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  fs::path file;
};

TEST_F(KeyValueStoreTest, EachTypeSurvivesCloseAndReopen) {
  struct Case {
    const char* key;
    Value stored;
    Value defaultValue;
  };
  // In each row the default differs from the stored value, so a read that falls back to the
  // default cannot pass. The rows take each type to its edges. The length 12 of the string with a
  // NUL counts six letters, the NUL and five letters; without it the string would end at "before".
  const Case cases[] = {
      {"intZero", 0, 7},
      {"intMin", INT_MIN, 7},
      {"intMax", INT_MAX, 7},
      {"floatFraction", -1.375f, 7.0f},
      {"floatMax", FLT_MAX, 7.0f},
      {"floatTiny", FLT_TRUE_MIN, 7.0f},
      {"floatInfinity", std::numeric_limits<float>::infinity(), 7.0f},
      {"boolTrue", true, false},
      {"boolFalse", false, true},
      {"stringEmpty", std::string(), std::string("default")},
      {"stringUnicode", std::string("naïve ☃ 関数"), std::string("default")},
      {"stringEmbeddedNul", std::string("before\0after", 12), std::string("default")},
      {"stringLong", std::string(100000, 'x'), std::string("default")},
  };
  // The folders "a" and "b" do not exist yet, so Open has to create them.
  const fs::path nested = folder / "a" / "b" / "save.db";
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(nested.string()));
    EXPECT_EQ(store.Path(), nested.string());
    for (const Case& c : cases) EXPECT_TRUE(Store(store, c.key, c.stored)) << c.key;
  }
  KeyValueStore reopened;
  // Starts before the second open, so both the open and the reads have to stay silent.
  LogCapture capture;
  ASSERT_TRUE(reopened.Open(nested.string()));
  for (const Case& c : cases) {
    EXPECT_EQ(Load(reopened, c.key, c.defaultValue), c.stored) << c.key;
    EXPECT_TRUE(reopened.HasKey(c.key)) << c.key;
  }
  EXPECT_TRUE(capture.Entries().empty());
}

// SQLite turns a bound NaN into NULL; the float still has to come back as a NaN.
TEST_F(KeyValueStoreTest, NotANumberSurvivesReopen) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
    ASSERT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  }
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file.string()));
  LogCapture capture;
  // A NaN is not equal even to itself, so only isnan can check it. The default of 1 shows that the
  // key was really found.
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 1.0f)));
  EXPECT_TRUE(capture.Entries().empty());
}

// A stored number is held to its declared range on the way back in, whatever wrote it.
TEST_F(KeyValueStoreTest, NumbersOutsideTheirRangeComeBackAsTheNearestValueInRange) {
  // The ranges go into a registry shared by the whole process and are not taken back at the end,
  // so the "ranged." prefix keeps them away from the keys of other tests.
  TypeRegistry::Current().DeclareStoredRange("ranged.count", ValueRange{0, 20});
  TypeRegistry::Current().DeclareStoredRange("ranged.money", ValueRange{-1e9, 1e9});
  const ValueRange givenRange{1, 5};
  struct Case {
    const char* name;
    const char* key;
    Value stored;
    Value defaultValue;
    const ValueRange* range;  ///< null: the range declared for the key
    Value expected;
    const char* warning;  ///< empty: nothing is logged
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Numbers past an end move to that end: INT_MAX becomes 20, -4 becomes 0 and infinity becomes
  // 1e9. A NaN has no nearest value, so the default of 40 is used. Without a declared or given
  // range, even INT_MIN comes back unchanged.
  const Case cases[] = {
      {"in range", "ranged.count", 7, 3, nullptr, 7, ""},
      {"at the top", "ranged.count", 20, 3, nullptr, 20, ""},
      {"int limit", "ranged.count", INT_MAX, 3, nullptr, 20,
       "the value 2147483647 under 'ranged.count' is outside 0..20; using 20"},
      {"negative", "ranged.count", -4, 3, nullptr, 0, "the value -4 under 'ranged.count' is outside 0..20; using 0"},
      {"negative money", "ranged.money", -250.5f, 0.0f, nullptr, -250.5f, ""},
      {"not a number", "ranged.money", nan, 40.0f, nullptr, 40.0f,
       "the value nan under 'ranged.money' is outside -1000000000..1000000000; using 40"},
      {"infinite", "ranged.money", infinity, 40.0f, nullptr, 1e9f,
       "the value inf under 'ranged.money' is outside -1000000000..1000000000; using 1000000000"},
      {"range given by the caller", "ranged.other", 9, 3, &givenRange, 5,
       "the value 9 under 'ranged.other' is outside 1..5; using 5"},
      {"no range at all", "ranged.free", INT_MIN, 3, nullptr, INT_MIN, ""},
  };
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  for (const Case& c : cases) {
    ASSERT_TRUE(Store(store, c.key, c.stored)) << c.name;
    LogCapture capture;
    // Calls Get directly because Load passes no range. The last return exists only so that the
    // visitor also compiles for bool and string, which no row uses.
    const Value read = std::visit(
        [&](const auto& typed) -> Value {
          using T = std::decay_t<decltype(typed)>;
          if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) return store.Get(c.key, typed, c.range);
          return typed;
        },
        c.defaultValue);
    EXPECT_EQ(read, c.expected) << c.name;
    // An empty warning text begins with its closing NUL, so this is false exactly for the rows
    // that must log nothing.
    if (*c.warning) {
      EXPECT_TRUE(capture.Contains(c.warning)) << c.name;
    } else {
      EXPECT_TRUE(capture.Entries().empty()) << c.name;
    }
  }
}

TEST_F(KeyValueStoreTest, MissingKeyGivesTheDefaultAndLogsNothing) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  // Gives the store a row, so that the lookup below fails for its key and not because the table is
  // empty.
  ASSERT_TRUE(store.SetInt("present", 5));
  LogCapture capture;
  const Value defaults[] = {0, 1, -3, 0.5f, true, false, std::string(), std::string("fallback")};
  for (const Value& defaultValue : defaults) {
    EXPECT_EQ(Load(store, "missing", defaultValue), defaultValue) << TypeName(defaultValue);
  }
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(KeyValueStoreTest, OverwriteReplacesTheValueAndItsType) {
  struct Case {
    Value first;
    Value second;
    Value secondDefault;
  };
  // All rows but the first also change the type. The new type has to replace the old one together
  // with the value, or the typed read would warn and give the default.
  const Case cases[] = {
      {3, 4, 0},
      {3, std::string("three"), std::string()},
      {std::string("on"), true, false},
      {2.5f, 9, 0},
      {false, 0.25f, 0.0f},
  };
  int index = 0;
  for (const Case& c : cases) {
    // All cases share one file, so each gets its own key.
    const std::string key = "key" + std::to_string(index++);
    SCOPED_TRACE(key);
    {
      KeyValueStore store;
      ASSERT_TRUE(store.Open(file.string()));
      ASSERT_TRUE(Store(store, key, c.first));
      ASSERT_TRUE(Store(store, key, c.second));
      // Checked once through the store that wrote it and once more after reopening, since a right
      // answer here does not prove that the file holds it.
      EXPECT_EQ(Load(store, key, c.secondDefault), c.second);
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file.string()));
    EXPECT_EQ(Load(reopened, key, c.secondDefault), c.second);
  }
}

TEST_F(KeyValueStoreTest, ReadWithAnotherTypeWarnsAndGivesTheDefault) {
  struct Case {
    Value stored;
    Value requestedDefault;
  };
  // Some of these would be easy to convert, such as the int 12 to a float or the text "12" to an
  // int. The store converts none of them: a key read with the wrong type gives the default.
  const Case cases[] = {
      {12, 1.5f},
      {12, true},
      {12, std::string("d")},
      {true, 0},
      {0.75f, std::string("d")},
      {std::string("12"), 3},
      {std::string("true"), false},
  };
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  for (const Case& c : cases) {
    // The key is built from the two type names, so each case has its own row and a failure says
    // which pair it was.
    const std::string key = "stored " + TypeName(c.stored) + " read as " + TypeName(c.requestedDefault);
    SCOPED_TRACE(key);
    ASSERT_TRUE(Store(store, key, c.stored));
    LogCapture capture;
    EXPECT_EQ(Load(store, key, c.requestedDefault), c.requestedDefault);
    EXPECT_TRUE(capture.Contains("key '" + key + "' holds a " + TypeName(c.stored) + " value, not the " +
                                 TypeName(c.requestedDefault) + " asked for"));
    EXPECT_TRUE(capture.Contains(file.string()));
    // The mistaken read must leave the value as it was.
    EXPECT_EQ(Load(store, key, Different(c.stored)), c.stored);
  }
}

// A row written by hand or by a damaged program: the type code and the value disagree.
TEST_F(KeyValueStoreTest, ValueThatDoesNotMatchItsTypeWarnsAndGivesTheDefault) {
  {
    // Opening once creates the kv table and leaving the scope closes the file, so the SQL below
    // has a table to insert into.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
  }
  // The columns are the key, the type code and the value; code 1 is read as an int and 2 as a
  // float. 9000000000 is a whole number but too large for an int, and 1e300 is too large for a
  // float.
  RunSql(file,
         "INSERT INTO kv VALUES('textAsInt', 1, 'seven'), ('hugeInt', 1, 9000000000),"
         "('hugeFloat', 2, 1e300), ('unknownType', 9, 1)");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  struct Case {
    const char* key;
    Value defaultValue;
    const char* warning;
  };
  const Case cases[] = {
      {"textAsInt", 4, "key 'textAsInt' is marked int but its value is not one"},
      {"hugeInt", 4, "key 'hugeInt' is marked int but its value is not one"},
      {"hugeFloat", 4.0f, "key 'hugeFloat' is marked float but its value is not one"},
      {"unknownType", 4, "key 'unknownType' has the unknown type code 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture capture;
    EXPECT_EQ(Load(store, c.key, c.defaultValue), c.defaultValue);
    EXPECT_TRUE(capture.Contains(c.warning));
  }
}

TEST_F(KeyValueStoreTest, EntriesListWhatTheTypedReadsGiveInKeyOrder) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
    // The keys are written out of order, name before coins, so the sorted result cannot simply be
    // the order of writing.
    store.SetString("name", "Ada");
    store.SetInt("coins", -12);
    store.SetBool("sound", false);
    store.SetFloat("volume", 0.25f);
  }
  // Each of these four rows would make a typed read give its default, so the listing has to leave
  // them all out.
  RunSql(file,
         "INSERT INTO kv VALUES('textAsInt', 1, 'seven'), ('hugeInt', 1, 9000000000),"
         "('hugeFloat', 2, 1e300), ('unknownType', 9, 1)");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  const std::vector<StoredValue> entries = store.Entries();
  std::vector<std::string> keys;
  for (const StoredValue& entry : entries) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"coins", "name", "sound", "volume"}))
      << "values no read gives are left out";
  ASSERT_EQ(entries.size(), 4u);
  // std::get throws if the entry holds another type, so these lines check the type along with the
  // value.
  EXPECT_EQ(std::get<int>(entries[0].value), -12);
  EXPECT_EQ(std::get<std::string>(entries[1].value), "Ada");
  EXPECT_EQ(std::get<bool>(entries[2].value), false);
  EXPECT_EQ(std::get<float>(entries[3].value), 0.25f);
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreWhichKeepsWorkingAndPersisting) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
    ASSERT_TRUE(store.SetInt("currentLevel", 4));
    ASSERT_TRUE(store.SetFloat("gold", 120.5f));
    ASSERT_TRUE(store.SetBool("SoundsEnabled", false));
    ASSERT_TRUE(store.SetString("name", "gun"));
    ASSERT_TRUE(store.DeleteAll());
    for (const char* key : {"currentLevel", "gold", "SoundsEnabled", "name"}) EXPECT_FALSE(store.HasKey(key)) << key;
    // The defaults differ from the deleted values, 0 against 4 and true against false, so an old
    // value that was still there would show.
    EXPECT_EQ(store.GetInt("currentLevel", 0), 0);
    EXPECT_TRUE(store.GetBool("SoundsEnabled", true));
    // Writing after the deletion shows that the table itself is still there and takes new rows.
    ASSERT_TRUE(store.SetInt("playedLevelCount", 2));
  }
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file.string()));
  EXPECT_EQ(reopened.GetInt("playedLevelCount", 0), 2);
  EXPECT_FALSE(reopened.HasKey("currentLevel"));
  EXPECT_EQ(reopened.GetFloat("gold", 1.0f), 1.0f);
}

// Keys and values reach SQLite only as bound parameters, so SQL text in them is just text.
TEST_F(KeyValueStoreTest, KeysAndValuesWithSqlTextRoundTrip) {
  const std::string keys[] = {
      "it's", "\"quoted\"", "a; DROP TABLE kv; --", "x'); DELETE FROM kv; --", "' OR '1'='1", "?1", "%s %d {}",
      "",     "ключ",
  };
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
    for (size_t i = 0; i < std::size(keys); ++i) {
      // The number is the index plus 100, so each key has its own value: the first gives 100, the
      // second 101. Keys that ran into one another would show as a wrong number, and the default
      // of -1 cannot be mistaken for one.
      ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 100)) << keys[i];
      ASSERT_TRUE(store.SetString(keys[i] + "#text", "'); DROP TABLE kv; -- " + keys[i])) << keys[i];
    }
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    EXPECT_EQ(store.GetString(keys[i] + "#text", ""), "'); DROP TABLE kv; -- " + keys[i]) << keys[i];
  }
  // Spliced into a WHERE clause this would match every row.
  EXPECT_FALSE(store.HasKey("' OR 1=1 --"));
  EXPECT_EQ(store.GetInt("' OR 1=1 --", -1), -1);
}

// A relative name starting with "file:" would otherwise be read as an SQLite URI (here: a memory database).
TEST_F(KeyValueStoreTest, PathThatLooksLikeAUriIsAPlainFile) {
  // The old folder is remembered before the change and restored by the destructor, so an ASSERT
  // that leaves the test early cannot leave the process inside a folder that TearDown then
  // removes.
  struct WorkingFolder {
    explicit WorkingFolder(const fs::path& path) : previous(fs::current_path()) { fs::current_path(path); }
    ~WorkingFolder() { fs::current_path(previous); }
    fs::path previous;
  } workingFolder(folder);
  const std::string name = "file:save.db?mode=memory";
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(name));
    ASSERT_TRUE(store.SetInt("level", 3));
  }
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(name));
  EXPECT_EQ(reopened.GetInt("level", 0), 3);
  // The store was opened by a relative name but reports the full path, which stays right after the
  // working folder changes.
  EXPECT_EQ(reopened.Path(), (folder / name).string());
  EXPECT_TRUE(fs::is_regular_file(folder / name));
}

struct GarbledCase {
  const char* name;
  // Returns the bytes of the bad file; scratch is a path it may use to build a real database
  // first. As this is a plain function pointer, the lambdas below cannot capture anything.
  std::string (*make)(const fs::path& scratch);
};

const GarbledCase GARBLED_CASES[] = {
    {"random bytes",
     [](const fs::path&) {
       // A fixed seed gives the same bytes in each run, so a failure can be repeated.
       std::mt19937 random(42);
       std::string bytes(8192, '\0');
       for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
       return bytes;
     }},
    {"short text", [](const fs::path&) { return std::string("not a save file\n"); }},
    {"truncated store",
     [](const fs::path& scratch) {
       {
         // 300 values of 100 characters make over 30000 bytes, so cutting the file in half loses
         // real content. The inner scope closes the store before the bytes are read, because until
         // then part of the data may be only in the write-ahead log beside the file.
         KeyValueStore store;
         store.Open(scratch.string());
         for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = ReadBytes(scratch);
       return bytes.substr(0, bytes.size() / 2);
     }},
    {"other table layout",
     [](const fs::path& scratch) {
       // This is a sound SQLite file without the store's table, so looking at the file header
       // alone would not reject it.
       RunSql(scratch, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
       return ReadBytes(scratch);
     }},
    {"kv table with other columns",
     [](const fs::path& scratch) {
       // Here the table name matches but there is no column for the type, so the store has to look
       // at the columns as well.
       RunSql(scratch, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('currentLevel', 3)");
       return ReadBytes(scratch);
     }},
};

TEST_F(KeyValueStoreTest, GarbledFileIsMovedAsideAndAFreshStoreStarts) {
  for (const GarbledCase& c : GARBLED_CASES) {
    SCOPED_TRACE(c.name);
    const fs::path caseFolder = folder / c.name;
    fs::create_directories(caseFolder);
    const fs::path target = caseFolder / "save.db";
    const std::string bytes = c.make(caseFolder / "scratch.db");
    // Only the returned bytes matter from here on, so the scratch file goes before the store meets
    // the target.
    fs::remove(caseFolder / "scratch.db");
    WriteBytes(target, bytes);

    {
      LogCapture capture;
      KeyValueStore store;
      ASSERT_TRUE(store.Open(target.string()));
      EXPECT_TRUE(capture.Contains(target.string() + ": not a valid save store"));
      const std::vector<fs::path> aside = MovedAside(target);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(capture.Contains(aside[0].string()));
      // The file set aside has to match byte for byte, so the player's data can still be examined
      // or recovered.
      EXPECT_EQ(ReadBytes(aside[0]), bytes);
      EXPECT_FALSE(store.HasKey("currentLevel"));
      ASSERT_TRUE(store.SetInt("currentLevel", 8));
    }
    LogCapture capture;
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(target.string()));
    // The second open has to find the new store valid: the value is there, and silence means that
    // nothing was moved aside again.
    EXPECT_EQ(reopened.GetInt("currentLevel", 0), 8);
    EXPECT_TRUE(capture.Entries().empty());
  }
}

// Another program reads each value as soon as the call returns, and the file keeps the write-ahead journal.
TEST_F(KeyValueStoreTest, EveryWriteIsCommittedThroughTheWriteAheadLogBeforeItReturns) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  ASSERT_TRUE(store.SetInt("currentLevel", 6));
  // A connection of its own sees only committed data, so it shows what another program would read
  // while the store is still open.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  // Gives the first column of the first row as text, or an empty string if the query fails or
  // finds nothing. The statement is finalized in both cases, because an open one would keep the
  // connection from closing.
  const auto single = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(reader, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
  };
  // The journal mode is recorded in the file itself, so the second connection sees the mode the
  // store chose.
  EXPECT_EQ(single("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(single("SELECT value FROM kv WHERE key = 'currentLevel'"), "6");
  ASSERT_TRUE(store.SetInt("currentLevel", 7));
  EXPECT_EQ(single("SELECT value FROM kv WHERE key = 'currentLevel'"), "7");
  sqlite3_close(reader);
}

TEST_F(KeyValueStoreTest, EveryMovedAsideFileIsKept) {
  const std::string first = "first garbage, long enough to be more than a header";
  const std::string second = "second garbage, long enough to be more than a header";
  // Both files go bad at the same path moments apart, so the second name must differ from the
  // first, or the earlier file would be overwritten.
  for (const std::string& bytes : {first, second}) {
    WriteBytes(file, bytes);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file.string()));
  }
  std::vector<std::string> kept;
  for (const fs::path& aside : MovedAside(file)) kept.push_back(ReadBytes(aside));
  // A directory is listed in no fixed order, so the contents are sorted before they are compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
}

// A file another program holds locked for writing is a valid store we cannot write now: not corrupt, and a
// write that does not land is no success. Through the write-ahead log its readers still get in.
TEST_F(KeyValueStoreTest, LockedFileIsReportedAndLeftInPlace) {
  KeyValueStore writer;
  ASSERT_TRUE(writer.Open(file.string()));
  ASSERT_TRUE(writer.SetInt("currentLevel", 6));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // Takes the write lock and keeps it until the COMMIT below, so each save in between finds the
  // file busy.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture capture;
    EXPECT_FALSE(writer.SetInt("currentLevel", 7));
    EXPECT_TRUE(capture.Contains(file.string() + ": cannot write 'currentLevel'", LogLevel::Error));

    // A store that opens while the lock is held must still succeed and read the 6; taking "busy"
    // for "damaged" would move a good save aside.
    KeyValueStore late;
    ASSERT_TRUE(late.Open(file.string()));
    EXPECT_EQ(late.GetInt("currentLevel", 0), 6);
    EXPECT_FALSE(late.SetInt("currentLevel", 8));
    EXPECT_TRUE(MovedAside(file).empty());
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // The refused 7 and 8 must not land later, so the value is still 6. The next write uses the same
  // store, which shows that a failed save does not spoil it for good.
  EXPECT_EQ(writer.GetInt("currentLevel", 0), 6);
  EXPECT_TRUE(writer.SetInt("currentLevel", 7));
}

// Makes a folder refuse new files for as long as it lives: by its mode bits, or for root (whom those do
// not stop) by the immutable attribute. `held` is false where neither can be had.
class UnwritableFolder {
 public:
  // Leaves the result in held instead of failing, so that a test can skip itself where the folder
  // cannot be made to refuse files.
  explicit UnwritableFolder(const fs::path& path) : folder(path) {
    if (geteuid() != 0) {
      held = chmod(folder.c_str(), 0555) == 0;
      return;
    }
    // The descriptor stays open for the life of the object, because the destructor needs it to
    // clear the attribute again.
    descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first and only one bit is added, so the folder's other attributes
    // stay as they are.
    if (descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      held = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  // Has to run before the folder is deleted, since nothing in it can be removed until this is
  // undone. An object local to the test body is destroyed before TearDown, which gives that order.
  ~UnwritableFolder() {
    if (geteuid() != 0) {
      chmod(folder.c_str(), 0755);
    } else if (descriptor >= 0) {
      int flags = 0;
      if (ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
      }
      close(descriptor);
    }
  }
  // A copy would close the same descriptor and undo the protection a second time.
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;
  bool held = false;

 private:
  fs::path folder;
  int descriptor = -1;
};

// SQLite makes a journal beside the file for each save: a writable file in a folder that takes no new
// files opens, but every save fails. The open says so and names the folder; the values stay readable.
TEST_F(KeyValueStoreTest, FolderThatTakesNoNewFilesIsNamedAndTheValuesStayReadable) {
  {
    // The file has to exist and be closed before the folder is locked, because afterwards no file
    // can be created in it.
    KeyValueStore writer;
    ASSERT_TRUE(writer.Open(file.string()));
    ASSERT_TRUE(writer.SetInt("currentLevel", 6));
  }
  const UnwritableFolder unwritable(folder);
  if (!unwritable.held) GTEST_SKIP() << "this file system cannot make the folder refuse new files";
  LogCapture capture;
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  const std::string named = "the folder " + folder.string() + " does not let the store make its journal there";
  EXPECT_TRUE(capture.Contains(file.string() + ": " + named)) << "at the open";
  EXPECT_TRUE(capture.Contains("nothing can be saved"));
  EXPECT_EQ(store.GetInt("currentLevel", 0), 6);
  EXPECT_FALSE(store.SetInt("currentLevel", 7)) << "a save that cannot land is no success";
  EXPECT_TRUE(capture.Contains(file.string() + ": cannot write 'currentLevel'", LogLevel::Error));
  EXPECT_TRUE(capture.Contains(named, LogLevel::Error)) << "the write names the folder too";
  // The key that failed and the folder to blame stand in one error entry, not in two.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_EQ(store.GetInt("currentLevel", 0), 6);
  EXPECT_TRUE(MovedAside(file).empty());
}

TEST_F(KeyValueStoreTest, ClosedStoreReportsEveryCall) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file.string()));
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.Path(), "");
  LogCapture capture;
  EXPECT_FALSE(store.SetInt("level", 1));
  EXPECT_TRUE(capture.Contains("cannot write 'level': the store is not open"));
  EXPECT_EQ(store.GetInt("level", 5), 5);
  EXPECT_TRUE(capture.Contains("cannot read 'level': the store is not open"));
  EXPECT_FALSE(store.DeleteAll());
  // Three calls make three warnings, from the write, the read and the deletion; asking for the
  // path or whether the store is open logs nothing.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

// Restores an environment variable when the test ends, so tests never reach the real user folder.
class ScopedEnv {
 public:
  ScopedEnv(const char* variableName, const char* value) : name(variableName) {
    // The old value is copied into a string, because the text getenv points to may change with the
    // next setenv. If the variable was not set, previous stays empty and the destructor removes
    // the variable again.
    if (const char* old = std::getenv(name)) previous = old;
    Set(value);
  }
  ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    // Null removes the variable while an empty string sets it to nothing; the save folder test
    // needs both.
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name;
  std::optional<std::string> previous;
};

TEST(DefaultSaveDirectoryTest, FollowsTheUserDataFolder) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over in favour of
  // .local/share under HOME, and with neither variable the result is empty.
  const Case cases[] = {
      {"/data/xdg", "/home/player", "/data/xdg/runner-shooter"},
      {nullptr, "/home/player", "/home/player/.local/share/runner-shooter"},
      {"", "/home/player", "/home/player/.local/share/runner-shooter"},
      {"relative/data", "/home/player", "/home/player/.local/share/runner-shooter"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Both variables are restored at the end of each pass, so no case sees the values of the one
    // before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultSaveDirectory(), c.expected);
  }
}

class DefaultStoreTest : public KeyValueStoreTest {
 protected:
  void TearDown() override {
    // The default store is shared by the process and may have its file in the test folder, so it
    // is closed before the base class deletes that folder.
    KeyValueStore::Current().Close();
    KeyValueStoreTest::TearDown();
  }
  // Points the user data folder at a temporary path for the whole test, so a store opened by
  // default cannot touch a real save. The path object may be temporary, since setenv copies the
  // text.
  ScopedEnv xdg{"XDG_DATA_HOME", (fs::temp_directory_path() / "kv-store-never-used").c_str()};
};

TEST_F(DefaultStoreTest, OpensAtTheSetPathAndKeepsValuesThere) {
  const fs::path custom = folder / "custom" / "save.db";
  SetDefaultStorePath(custom.string());
  EXPECT_EQ(KeyValueStore::Current().Path(), custom.string());
  ASSERT_TRUE(KeyValueStore::Current().Set("currentLevel", 9));

  SetDefaultStorePath((folder / "other.db").string());
  // The other file has no such key, so the default of 0 shows that the switch reached a different
  // store; switching back brings the 9 from disk.
  EXPECT_EQ(KeyValueStore::Current().Get("currentLevel", 0), 0);

  SetDefaultStorePath(custom.string());
  EXPECT_EQ(KeyValueStore::Current().Get("currentLevel", 0), 9);
}

TEST_F(DefaultStoreTest, EmptyPathMeansTheUserDataFolder) {
  // Covers the fixture's value for the length of this test, and puts it back before the fixture
  // restores the original one.
  ScopedEnv data("XDG_DATA_HOME", folder.c_str());
  SetDefaultStorePath("");
  EXPECT_EQ(KeyValueStore::Current().Path(), (folder / "runner-shooter" / "save.db").string());
  // The type is given because a literal alone would be deduced as a character pointer, not as a
  // string.
  ASSERT_TRUE(KeyValueStore::Current().Set<std::string>("name", "player"));
  EXPECT_TRUE(fs::is_regular_file(folder / "runner-shooter" / "save.db"));
}

TEST_F(DefaultStoreTest, UnopenableFileFallsBackToMemory) {
  // A plain file where the path needs a folder cannot be passed even by root, so the open fails on
  // each machine.
  WriteBytes(folder / "plain-file", "x");
  const fs::path blocked = folder / "plain-file" / "save.db";
  LogCapture capture;
  SetDefaultStorePath(blocked.string());
  // Nothing has asked for the current store yet, so the warning shows that setting the path
  // already opens it.
  EXPECT_TRUE(capture.Contains(blocked.string() + ": cannot be opened; keeping values in memory"));
  // This is SQLite's name for a database without a file: values can be written and read as usual
  // but are gone when it closes.
  EXPECT_EQ(KeyValueStore::Current().Path(), ":memory:");
  ASSERT_TRUE(KeyValueStore::Current().Set("SoundsEnabled", false));
  EXPECT_FALSE(KeyValueStore::Current().Get("SoundsEnabled", true));
}

}  // namespace
}  // namespace Engine
