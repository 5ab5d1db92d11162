#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace pe {

namespace {

// Owns one prepared statement; reset after every use so it holds no lock.
class Statement {
  public:
    Statement() = default;
    // A failed prepare leaves the statement null; Init tests for that through operator bool.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    // Swapping hands the old statement to the right-hand side, so `set = {}` finalises it as the
    // temporary dies. Close depends on this.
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
        // Reset must come first: SQLite refuses new bindings on a statement that has been stepped
        // and not reset.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool IsNotADatabase(int code) {
    // Extended result codes carry the primary code in their low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Local time to the second, so two calls within one second give the same text; Open adds a counter
// when the name is taken.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

using Clock = std::chrono::steady_clock;

// How long a write waits for another program's lock, and how often pending
// writes are tried again while the file cannot take them.
constexpr int kBusyMilliseconds = 250;
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Tells failures to write, where the saved rows may still be readable, from damage. Open tries
// ReadOnly only for these codes.
bool IsCannotWrite(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_AUTH;
}

// A path as an SQLite file: URI (only the characters URIs give meaning to are escaped).
std::string FileUri(const std::string& path) {
    std::string out = "file:";
    for (char c : path) {
        // Going character by character keeps the added percent signs from being escaped again:
        // "a#b" becomes "a%23b". The buffer holds the sign, two hex digits and the terminator.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

using Stored = SettingsStore::Stored;
using Kind = SettingsStore::Kind;

// Reads every row of the table into `rows`; false when the table cannot be read.
bool LoadRows(sqlite3* db, std::map<std::string, Stored>& rows) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // SQLite returns null for a zero-length blob, which becomes an empty key here. Taking the
        // length from the column keeps zero bytes inside a key.
        const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 0));
        std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : std::string();
        Stored v;
        // The clamp makes a 64-bit kind fit an int: 5000000000 becomes 1000000, which is still an
        // unknown kind. A kind that is not an integer becomes -1.
        v.rawKind =
            sqlite3_column_type(s, 1) == SQLITE_INTEGER
                ? static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(s, 1), -1000000, 1000000))
                : -1;
        // The numbers 1, 2 and 3 in the file are the Int, Float and String kinds, so those
        // enumerators must keep their values. Other numbers load as Other instead of failing the
        // whole file.
        v.kind = v.rawKind >= 1 && v.rawKind <= 3 ? static_cast<Kind>(v.rawKind) : Kind::Other;
        // Stored::Type has to use the same numbers as SQLite's column types, as this cast and the
        // switches in Describe and WriteRow convert between them directly.
        v.valueType = static_cast<Stored::Type>(sqlite3_column_type(s, 2));
        if (v.valueType == Stored::Type::Integer) v.integer = sqlite3_column_int64(s, 2);
        // An integer fills `number` too, so GetFloat can read a float setting that is stored as a
        // whole number.
        if (v.valueType == Stored::Type::Integer || v.valueType == Stored::Type::Float)
            v.number = sqlite3_column_double(s, 2);
        if (v.valueType == Stored::Type::Text || v.valueType == Stored::Type::Blob) {
            const auto* b = static_cast<const char*>(sqlite3_column_blob(s, 2));
            if (b) v.text.assign(b, static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        rows[std::move(key)] = std::move(v);
    }
    sqlite3_finalize(s);
    // Any other code means the reading stopped early and `rows` may hold just part of the table,
    // so callers must not use it.
    return rc == SQLITE_DONE;
}

Stored MakeInt(int value) {
    Stored v;
    v.kind = Kind::Int;
    v.rawKind = 1;
    v.valueType = Stored::Type::Integer;
    v.integer = value;
    v.number = value;
    return v;
}

}  // namespace

std::string SettingsStore::Stored::Describe() const {
    std::string what;
    switch (static_cast<int>(valueType)) {
        case SQLITE_INTEGER:
            what = std::to_string(integer);
            break;
        case SQLITE_FLOAT: {
            char buf[40];
            // Gives the shortest text that reads back as the same double, so 0.5 stays "0.5" and
            // not "0.500000".
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
            what = ec == std::errc() ? std::string(buf, end) : std::to_string(number);
            break;
        }
        case SQLITE_TEXT: {
            constexpr size_t kMax = 40;
            size_t cut = std::min(text.size(), kMax);
            // Steps back from a UTF-8 continuation byte so that no character is split. With a
            // two-byte character at bytes 39 and 40, the cut moves from 40 to 39 and the whole
            // character is dropped.
            while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            what = "the text \"" + text.substr(0, cut) + (cut < text.size() ? "...\"" : "\"");
            break;
        }
        case SQLITE_BLOB:
            what = "a blob of " + std::to_string(text.size()) + " bytes";
            break;
        default:
            what = "NULL";
    }
    if (kind == Kind::Other) what += " of unknown kind " + std::to_string(rawKind);
    return what;
}

struct SettingsStore::Impl {
    sqlite3* db = nullptr;  // the read-write connection; none while the file cannot be written
    std::string path;       // the file; empty for an in-memory store
    Statement set, del, delAll;
    // What the getters see. It runs ahead of the file whenever something is pending.
    std::map<std::string, Stored> rows;
    // Writes not yet in the file: a row, or nothing for a deleted key.
    std::map<std::string, std::optional<Stored>> pending;
    // Carried out before the rows in `pending`, so keys set after a DeleteAll survive it.
    bool pendingDeleteAll = false;
    // Number of open batches; Persist holds writes back while it is above zero.
    int batchDepth = 0;
    bool failing = false;  // a write failed; reported once, retried by Tick
    Clock::time_point lastTry{};

    ~Impl() {
        // The last chance to save, so it heeds neither the retry period nor an open batch. It must
        // run before Close drops the connection.
        if (!pending.empty() || pendingDeleteAll) TryWrite();
        Close();
    }

    bool memoryOnly() const { return path.empty(); }
    bool hasPending() const { return !pending.empty() || pendingDeleteAll; }

    // Opens `file` for reading and writing and prepares everything. Returns the
    // SQLite result code of the first failing step (SQLITE_OK on success).
    int Init(const std::string& file, bool loadRows) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        // A file SQLite could only open for reading.
        if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
        const char* setup[] = {
            // A commit is in the write-ahead log when it returns, so it
            // survives the game being killed at any moment; the log is synced
            // to the disk at checkpoints, when the game goes to the background
            // and at exit rather than at every commit (a sync per eaten
            // creature cost a phone a frame, and a slow disk whole seconds). A
            // power cut can take back the last commits, never damage the file.
            "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=NORMAL",
            // A few keys: a small write-ahead log, given back to the disk
            // after each checkpoint (a full phone has little to spare).
            "PRAGMA wal_autocheckpoint=64",
            "PRAGMA journal_size_limit=262144",
            ("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
             "value)"),
        };
        for (const char* sql : setup) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        // A damaged page that the header check missed shows up here.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(check);
        const bool ok = rc == SQLITE_ROW &&
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!ok) return rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
        set = Statement(db,
                        "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        del = Statement(db, "DELETE FROM settings WHERE key = ?1");
        delAll = Statement(db, "DELETE FROM settings");
        if (!set || !del || !delAll)
            return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
        if (loadRows) {
            rows.clear();
            if (!LoadRows(db, rows))
                return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_CORRUPT : sqlite3_errcode(db);
        }
        path = file;
        return SQLITE_OK;
    }

    // Reads the rows of a file that cannot be written: read-only, or locked by
    // another program (then read as it is on disk).
    bool ReadOnly(const std::string& file) {
        // The plain name comes first, as it respects locks. The immutable form skips locking and
        // change detection, so it can read a file that another program holds.
        for (const std::string& name : {file, FileUri(file) + "?immutable=1"}) {
            sqlite3* ro = nullptr;
            const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
            // Fresh for each attempt, so rows from a reading that broke off do not mix with the
            // next one.
            std::map<std::string, Stored> found;
            const bool ok =
                sqlite3_open_v2(name.c_str(), &ro, flags, nullptr) == SQLITE_OK && LoadRows(ro, found);
            sqlite3_close(ro);
            if (ok) {
                rows = std::move(found);
                // With the path set but `db` still null the store is not in-memory, and TryWrite
                // will open the file for writing later.
                path = file;
                return true;
            }
        }
        return false;
    }

    // Finalises the statements before closing the connection, which fails while any is open.
    void Close() {
        set = {};
        del = {};
        delAll = {};
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // For statements that return no rows; a row would count as failure. The result is taken before
    // ResetOnExit runs.
    bool Step(sqlite3_stmt* s) {
        ResetOnExit reset{s};
        return sqlite3_step(s) == SQLITE_DONE;
    }

    bool WriteRow(const std::string& key, const Stored& v) {
        sqlite3_stmt* s = set.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The file gets `rawKind`, not `kind`, so whoever builds a Stored must set both to match.
        sqlite3_bind_int(s, 2, v.rawKind);
        switch (static_cast<int>(v.valueType)) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(s, 3, v.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(s, 3, v.number);
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(s, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(s, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(s, 3);
        }
        return Step(s);
    }

    // Writes everything pending in one transaction. The first failure is
    // reported; later ones stay quiet until the file takes the writes again.
    bool TryWrite() {
        if (memoryOnly()) {
            // There is no file to catch up with, so the list is emptied to keep it from growing.
            pending.clear();
            pendingDeleteAll = false;
            return true;
        }
        // Noted before the attempt, so a failed opening also starts the retry period.
        lastTry = Clock::now();
        if (!db) {
            const int rc = Init(path, false);
            if (rc != SQLITE_OK) {
                // SQLite can leave a connection behind even when opening fails. With `db` not
                // null, the next try would skip Init and use a half-prepared connection.
                Close();
                return Failed(rc, "opening it for writing");
            }
        }
        // After a failure the write-ahead log may be what fills the disk:
        // fold it into the database and give its space back first.
        if (failing) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        std::string what = pendingDeleteAll ? "deleting every key" : "";
        // IMMEDIATE takes the write lock at the start, so a file locked by another program is
        // noticed before any row is written.
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok && pendingDeleteAll) ok = Step(delAll.get());
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            what = (it->second ? "writing \"" : "deleting \"") + it->first + "\"";
            if (it->second) {
                ok = WriteRow(it->first, *it->second);
            } else {
                sqlite3_stmt* s = del.get();
                sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()),
                                  SQLITE_TRANSIENT);
                ok = Step(s);
            }
        }
        if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            // Read before the ROLLBACK, which would replace the error code. `pending` is left
            // whole, so the next try repeats the full set.
            const int rc = sqlite3_extended_errcode(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Failed(rc, what);
        }
        const size_t saved = pending.size();
        pending.clear();
        pendingDeleteAll = false;
        if (failing) {
            failing = false;
            Log::Info("settings store: " + path + " takes writes again; " + std::to_string(saved) +
                      (saved == 1 ? " kept value saved" : " kept values saved"));
        }
        return true;
    }

    // Returns false in every case so that TryWrite can pass it on. `failing` silences further
    // reports until a write succeeds.
    bool Failed(int rc, const std::string& what) {
        if (!failing) {
            failing = true;
            Log::Error("settings store: " + what + " failed: " + sqlite3_errstr(rc) + " (" + path +
                       "); the game keeps its values in memory and saves them when the file can be written");
        }
        return false;
    }

    // After a change in memory: on to the file now, unless a batch is open or
    // the file failed less than a retry period ago.
    bool Persist() {
        // Inside a batch true means accepted, not saved.
        if (batchDepth > 0) return true;
        // Has to precede the next test: an in-memory store has no `db` either and would be taken
        // for a file awaiting a retry.
        if (memoryOnly()) return TryWrite();
        // After a failure at 0 s, a change at 0.4 s returns false without touching the file, and
        // one at 1.2 s tries again. This spares each change the wait for a lock.
        if ((failing || !db) && Clock::now() - lastTry < kRetryEvery) return false;
        return TryWrite();
    }

    bool Put(const std::string& key, Stored v) {
        // Copied here before the move below empties `v`. Setting a key again replaces its entry,
        // so a batch writes just the last value.
        pending[key] = v;
        rows[key] = std::move(v);
        return Persist();
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() = default;

// Returns a usable store in each of its outcomes; failures are logged, and writable() and path()
// tell the caller which kind it got.
std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
    if (path.empty() || path == ":memory:") {
        Log::Error("settings store: no file given; progress will not be kept");
        return std::make_unique<SettingsStore>();
    }
    std::error_code ec;
    const fs::path file(path);
    // An error here is not examined, because Init then fails to open the file and reports that.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    auto impl = std::make_unique<Impl>();
    int rc = impl->Init(path, true);
    if (rc != SQLITE_OK && IsNotADatabase(rc)) {
        // The connection is closed before the file is renamed, so that SQLite does not go on
        // working with the moved file.
        impl->Close();
        impl->path.clear();
        std::string aside = path + ".corrupt-" + Timestamp();
        // A name already taken gets "-2", then "-3" and so on, so an earlier copy is not
        // overwritten.
        for (int n = 2; fs::exists(aside, ec); ++n)
            aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
        fs::rename(file, aside, ec);
        // The journal files belong to the damaged database; keep them with it.
        for (const char* suffix : {"-wal", "-shm"}) {
            // A separate code, because `ec` still holds the result of renaming the database and is
            // tested after the loop.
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
        // A new Impl drops whatever the damaged file left behind. If this Init fails too, the
        // fallbacks below handle it.
        impl = std::make_unique<Impl>();
        rc = impl->Init(path, true);
    }
    if (rc != SQLITE_OK) {
        impl->Close();
        impl->path.clear();
        impl->rows.clear();
        if (IsCannotWrite(rc) && fs::exists(file, ec) && impl->ReadOnly(path)) {
            // Starts in the failed state: changes wait for the retry period, writable() is false,
            // and the first successful write logs the recovery.
            impl->failing = true;
            impl->lastTry = Clock::now();
            Log::Warning("settings store: " + path + " cannot be written (" + sqlite3_errstr(rc) +
                         "); the saved progress is played and changes are kept in memory until it can be");
            return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        }
        Log::Error("settings store: cannot open " + path + " (" + sqlite3_errstr(rc) +
                   "); progress will not be kept");
        return std::make_unique<SettingsStore>();
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::string SettingsStore::DefaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. With HOME as /home/u the result is
    // /home/u/.local/share/primordial; the current directory serves when neither variable helps.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "primordial").string();
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local" / "share" / "primordial").string();
    return (fs::current_path() / "primordial").string();
}

SettingsStore::Stored SettingsStore::Inspect(const std::string& key) const {
    auto it = impl_->rows.find(key);
    return it == impl_->rows.end() ? Stored{} : it->second;
}

SettingsStore::Kind SettingsStore::KindOf(const std::string& key) const {
    auto it = impl_->rows.find(key);
    return it == impl_->rows.end() ? Kind::None : it->second.kind;
}

// Also true for a row of unknown kind, for which the typed getters return their defaults.
bool SettingsStore::HasKey(const std::string& key) const {
    return impl_->rows.count(key) > 0;
}

int SettingsStore::GetInt(const std::string& key) const {
    auto it = impl_->rows.find(key);
    if (it == impl_->rows.end()) return 0;
    const Stored& v = it->second;
    if (v.kind != Kind::Int || v.valueType != Stored::Type::Integer) return 0;
    // Out of range gives 0 instead of a wrapped number: 3000000000 would otherwise turn into
    // -1294967296.
    if (v.integer < INT32_MIN || v.integer > INT32_MAX) return 0;
    return static_cast<int>(v.integer);
}

float SettingsStore::GetFloat(const std::string& key) const {
    auto it = impl_->rows.find(key);
    if (it == impl_->rows.end()) return 0.0f;
    const Stored& v = it->second;
    // A whole number saved under the float kind is accepted, but a setting of kind Int is not
    // converted and gives 0.
    if (v.kind != Kind::Float || (v.valueType != Stored::Type::Float && v.valueType != Stored::Type::Integer))
        return 0.0f;
    return static_cast<float>(v.number);
}

std::string SettingsStore::GetString(const std::string& key) const {
    auto it = impl_->rows.find(key);
    if (it == impl_->rows.end()) return {};
    const Stored& v = it->second;
    return v.kind == Kind::String && v.valueType == Stored::Type::Text ? v.text : std::string();
}

bool SettingsStore::SetInt(const std::string& key, int value) {
    return impl_->Put(key, MakeInt(value));
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
    Stored v;
    v.kind = Kind::Float;
    v.rawKind = 2;
    v.valueType = Stored::Type::Float;
    // Widening a float to double is exact, so GetFloat returns the very value that was set.
    v.number = value;
    return impl_->Put(key, std::move(v));
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    Stored v;
    v.kind = Kind::String;
    v.rawKind = 3;
    v.valueType = Stored::Type::Text;
    v.text = value;
    return impl_->Put(key, std::move(v));
}

bool SettingsStore::DeleteKey(const std::string& key) {
    impl_->rows.erase(key);
    // The empty entry replaces a pending write of the same key, which would otherwise bring the
    // key back in the file.
    impl_->pending[key] = std::nullopt;
    return impl_->Persist();
}

bool SettingsStore::DeleteAll() {
    impl_->rows.clear();
    // Earlier pending writes would be deleted anyway, and since the deletion runs first in
    // TryWrite they would reappear if kept.
    impl_->pending.clear();
    impl_->pendingDeleteAll = true;
    return impl_->Persist();
}

// Keeps a pointer to the store, so the store must outlive the batch.
SettingsStore::Batch::Batch(SettingsStore& store) : store_(&store) {
    ++store_->impl_->batchDepth;
}

SettingsStore::Batch::~Batch() {
    Commit();
}

bool SettingsStore::Batch::Commit() {
    if (!store_) return true;
    Impl& impl = *store_->impl_;
    // Makes a second call harmless: after an explicit Commit the destructor finds null and does
    // not lower the depth again.
    store_ = nullptr;
    // An inner batch returns true with nothing saved; the outermost one writes for all of them.
    if (--impl.batchDepth > 0) return true;
    return !impl.hasPending() || impl.Persist();
}

// Has to be called regularly, as nothing else retries a failed write while the settings stay
// unchanged.
void SettingsStore::Tick() {
    Impl& impl = *impl_;
    if (!impl.hasPending() || impl.batchDepth > 0) return;
    if (Clock::now() - impl.lastTry < kRetryEvery) return;
    impl.TryWrite();
}

bool SettingsStore::Flush() {
    if (impl_->hasPending() && impl_->batchDepth == 0) impl_->TryWrite();
    // A checkpoint syncs the write-ahead log and the database: what was
    // committed so far is then safe from a power cut too.
    if (impl_->db && !impl_->failing)
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return !impl_->hasPending();
}

// Deleting everything counts as one: DeleteAll followed by setting two keys gives 3 while the file
// refuses writes.
int SettingsStore::pendingWrites() const {
    return static_cast<int>(impl_->pending.size()) + (impl_->pendingDeleteAll ? 1 : 0);
}

// True for an in-memory store as well, though its values are lost when it is destroyed.
bool SettingsStore::writable() const {
    return impl_->memoryOnly() || (impl_->db && !impl_->failing);
}

const std::string& SettingsStore::path() const {
    return impl_->path;
}

}  // namespace pe
