// Fuzz target: the saved progress read back from any settings rows. The
// input describes rows (a key, a kind and a value of any SQLite type); they
// are written to a database file behind the game's back, the store opens it
// and DataSave reads the progress. Whatever was there, the game must get a
// level from 0 to 19, experience of 0 or more and an unlock string of 19.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/data/DataSave.h"

namespace {

std::string g_path;
pe::Engine* g_engine = nullptr;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// Takes bytes off the front of the input.
struct Reader {
    const uint8_t* p;
    size_t left;
    uint8_t Byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    std::string Bytes(size_t n) {
        n = std::min(n, left);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

const char* const kKeys[] = {"currentLev", "getExpValue", "levelUnLock", "other"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pe::Log::SetStderr(false);
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = std::string(shm) + "/primordial-settings-fuzz-" + std::to_string(getpid()) + ".sqlite";
    g_engine = new pe::Engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((g_path + suffix).c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(g_path.c_str(), &db) != SQLITE_OK) return 0;
    sqlite3_exec(db,
                 "PRAGMA synchronous=OFF; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                 "NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       &insert, nullptr);
    Reader in{data, size};
    for (int row = 0; row < 6 && in.left; ++row) {
        const uint8_t shape = in.Byte();
        const char* key = kKeys[shape & 3];
        sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, static_cast<int8_t>(in.Byte()));
        const std::string value = in.Bytes(in.Byte());
        int64_t number = 0;
        for (size_t i = 0; i < value.size() && i < 8; ++i)
            number = (number << 8) | static_cast<uint8_t>(value[i]);
        double real = 0;
        if (value.size() >= sizeof real) std::memcpy(&real, value.data(), sizeof real);
        switch ((shape >> 2) % 5) {
            case 0:
                sqlite3_bind_int64(insert, 3, number);
                break;
            case 1:
                sqlite3_bind_double(insert, 3, real);
                break;
            case 2:
                sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    g_engine->SetSettingsStore(pe::SettingsStore::Open(g_path));
    pe::DataSave::ResetInstance();
    pe::DataSave& save = pe::DataSave::getInstance();
    const int level = save.GetCurrentLevel();
    Require(level >= 0 && level <= 19);
    Require(save.GetExpValue() >= 0);
    Require(save.GetLevelState().size() == 19);
    for (int i = 0; i < 19; ++i) (void)save.GetLevelUnLockState(i);
    save.SetGetExpValue(10);
    save.SetLevelUnLock(level);
    Require(save.GetCurrentLevel() == level);
    // A second reading, after a restart, repairs nothing more.
    g_engine->SetSettingsStore(pe::SettingsStore::Open(g_path));
    pe::DataSave::ResetInstance();
    Require(pe::DataSave::getInstance().GetCurrentLevel() == level);
    g_engine->SetSettingsStore(std::make_unique<pe::SettingsStore>());
    return 0;
}
