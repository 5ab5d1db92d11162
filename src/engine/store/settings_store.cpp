#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace pe {

namespace {

// Owns one prepared statement; reset after every use so it holds no lock.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears the bindings of a statement when the scope ends.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool IsNotADatabase(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    std::string path;
    Statement kind, get, set, del, delAll;

    ~Impl() { Close(); }

    // Opens `file` (":memory:" for none) and prepares everything. Returns the
    // SQLite result code of the first failing step (SQLITE_OK on success).
    int Init(const std::string& file) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        const bool onDisk = file != ":memory:";
        const char* setup[] = {
            onDisk ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=MEMORY",
            "PRAGMA synchronous=FULL",
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "value)",
        };
        for (const char* sql : setup) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        if (onDisk) {
            // A damaged page that the header check missed shows up here.
            sqlite3_stmt* check = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
            if (rc != SQLITE_OK) return rc;
            rc = sqlite3_step(check);
            const bool ok = rc == SQLITE_ROW &&
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
            sqlite3_finalize(check);
            if (!ok) return rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
        }
        kind = Statement(db, "SELECT kind FROM settings WHERE key = ?1");
        get = Statement(db, "SELECT kind, value FROM settings WHERE key = ?1");
        set = Statement(db,
                        "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        del = Statement(db, "DELETE FROM settings WHERE key = ?1");
        delAll = Statement(db, "DELETE FROM settings");
        if (!kind || !get || !set || !del || !delAll)
            return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
        path = onDisk ? file : std::string();
        return SQLITE_OK;
    }

    // Finalises the statements before closing the connection, which fails while any is open.
    void Close() {
        kind = {};
        get = {};
        set = {};
        del = {};
        delAll = {};
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool Run(sqlite3_stmt* s, const std::string& what) {
        ResetOnExit reset{s};
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return true;
        Log::Error("settings store: " + what + " failed: " + sqlite3_errstr(rc) +
                   (path.empty() ? "" : " (" + path + ")"));
        return false;
    }

    bool Set(const std::string& key, Kind k, auto&& bindValue) {
        sqlite3_stmt* s = set.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, static_cast<int>(k));
        bindValue(s, 3);
        return Run(s, "writing \"" + key + "\"");
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {
    if (impl_->Init(":memory:") != SQLITE_OK) Log::Error("settings store: cannot create an in-memory store");
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
    if (path.empty() || path == ":memory:") {
        Log::Error("settings store: no file given; progress will not be kept");
        return std::make_unique<SettingsStore>();
    }
    std::error_code ec;
    const fs::path file(path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    auto impl = std::make_unique<Impl>();
    int rc = impl->Init(path);
    if (rc != SQLITE_OK && IsNotADatabase(rc)) {
        impl->Close();
        std::string aside = path + ".corrupt-" + Timestamp();
        for (int n = 2; fs::exists(aside, ec); ++n)
            aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
        fs::rename(file, aside, ec);
        // The journal files belong to the damaged database; keep them with it.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
        }
        if (ec) {
            Log::Error("settings store: " + path + " is not a usable database and cannot be moved aside to " +
                       aside + " (" + ec.message() + "); progress will not be kept");
            return std::make_unique<SettingsStore>();
        }
        Log::Error("settings store: " + path + " is not a usable database; moved aside to " + aside +
                   " and started a fresh store");
        impl = std::make_unique<Impl>();
        rc = impl->Init(path);
    }
    if (rc != SQLITE_OK) {
        Log::Error("settings store: cannot open " + path + " (" + sqlite3_errstr(rc) +
                   "); progress will not be kept");
        return std::make_unique<SettingsStore>();
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::string SettingsStore::DefaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "primordial").string();
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local" / "share" / "primordial").string();
    return (fs::current_path() / "primordial").string();
}

SettingsStore::Kind SettingsStore::KindOf(const std::string& key) const {
    sqlite3_stmt* s = impl_->kind.get();
    if (!s) return Kind::None;
    ResetOnExit reset{s};
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW) return Kind::None;
    const int k = sqlite3_column_int(s, 0);
    return k >= 1 && k <= 3 ? static_cast<Kind>(k) : Kind::None;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return KindOf(key) != Kind::None;
}

namespace {
// Steps the "get" statement for the key; true when a value of `want` is there.
bool Fetch(sqlite3_stmt* s, const std::string& key, SettingsStore::Kind want) {
    if (!s) return false;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(want);
}
}  // namespace

int SettingsStore::GetInt(const std::string& key) const {
    sqlite3_stmt* s = impl_->get.get();
    ResetOnExit reset{s};
    return Fetch(s, key, Kind::Int) ? sqlite3_column_int(s, 1) : 0;
}

float SettingsStore::GetFloat(const std::string& key) const {
    sqlite3_stmt* s = impl_->get.get();
    ResetOnExit reset{s};
    return Fetch(s, key, Kind::Float) ? static_cast<float>(sqlite3_column_double(s, 1)) : 0.0f;
}

std::string SettingsStore::GetString(const std::string& key) const {
    sqlite3_stmt* s = impl_->get.get();
    ResetOnExit reset{s};
    if (!Fetch(s, key, Kind::String)) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))) : std::string();
}

bool SettingsStore::SetInt(const std::string& key, int value) {
    return impl_->Set(key, Kind::Int, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
    return impl_->Set(key, Kind::Float, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    return impl_->Set(key, Kind::String, [&](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SettingsStore::DeleteKey(const std::string& key) {
    sqlite3_stmt* s = impl_->del.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return impl_->Run(s, "deleting \"" + key + "\"");
}

bool SettingsStore::DeleteAll() {
    return impl_->Run(impl_->delAll.get(), "deleting every key");
}

const std::string& SettingsStore::path() const {
    return impl_->path;
}

}  // namespace pe
