// The settings store: named integers, floats and strings kept across restarts.
//
// One SQLite table (key, kind, value). Every value also lives in memory, so
// reads never touch the disk and nothing the game wrote is lost while the disk
// cannot take it. The file-backed store runs in WAL mode: a value is in the
// file when its setter returns true, so it survives the process being killed;
// the file is synced to the disk at checkpoints and by `Flush` (the engine
// flushes when the game goes to the background), so a power cut can take back
// only the last writes and never damages the file. Keys and values
// are always bound to prepared statements, never spliced into SQL.
//
// Failures:
// - A file that cannot be used as a database is moved aside (one error line
//   names both paths) and a fresh store is started in its place.
// - A file that can be read but not written (read-only, locked by another
//   program) is read, with one warning; what the game writes is kept in
//   memory and saved once the file can be written.
// - A write that fails (the disk is full) is reported once; the value stays in
//   memory, later writes queue behind it, and `Tick` retries about once a
//   second until the disk takes them again (one line then says so).
//
// Depends on libsqlite3 and the engine log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pe {

class SettingsStore {
  public:
    /// Kinds of stored values (the `kind` column). `Other` is a row whose kind
    /// this store does not know (written by something else).
    enum class Kind : int { None = 0, Int = 1, Float = 2, String = 3, Other = 4 };

    /// A stored row exactly as found, for callers that check saved values.
    struct Stored {
        Kind kind = Kind::None;  ///< None when there is no row.
        int rawKind = 0;         ///< The `kind` column as written.
        /// How the value column holds the value (SQLite's storage classes).
        enum class Type : int { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };
        Type valueType = Type::Null;
        int64_t integer = 0;  ///< The value as a 64-bit integer (integer values).
        double number = 0;    ///< The value as a double (integer and float values).
        std::string text;     ///< Text and blob values, byte for byte.
        bool exists() const { return kind != Kind::None; }
        /// A short description for log lines: 12, 2.5, the text "abc", NULL, ...
        std::string Describe() const;
    };

    /// An in-memory store (tests, and the fallback when no file can be used).
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// A store kept in the file at `path`; parent folders are created. An
    /// unusable file is moved aside to "<path>.corrupt-<timestamp>" and a fresh
    /// store started. When no file can be opened at all, an error line is logged
    /// and an in-memory store is returned (`persistent()` is then false).
    static std::unique_ptr<SettingsStore> Open(const std::string& path);
    /// Folder of the player's save data: $XDG_DATA_HOME/primordial, or
    /// ~/.local/share/primordial when XDG_DATA_HOME is unset or not absolute.
    static std::string DefaultSaveDir();
    /// File name of the store inside the save folder.
    static constexpr const char* kFileName = "settings.sqlite";

    /// True when a value of any kind is stored under the key.
    bool HasKey(const std::string& key) const;
    /// Kind of the value under the key (None when absent).
    Kind KindOf(const std::string& key) const;
    /// The row under the key as stored.
    Stored Inspect(const std::string& key) const;
    /// The stored integer; 0 when absent, of another kind or beyond 32 bits.
    int GetInt(const std::string& key) const;
    /// The stored float; 0 when absent or of another kind.
    float GetFloat(const std::string& key) const;
    /// The stored string; empty when absent or of another kind.
    std::string GetString(const std::string& key) const;

    /// Store a value under the key (replacing any value of any kind). The value
    /// is kept in memory in any case; returns false when it could not be
    /// written to the file yet (reported once, saved later).
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    /// Remove one key (no effect when absent).
    bool DeleteKey(const std::string& key);
    /// Remove every key.
    bool DeleteAll();

    /// Groups writes: while a Batch lives, writes are kept in memory, and they
    /// reach the file together in one transaction when the outermost Batch
    /// ends, so a killed process leaves all of them or none.
    class Batch {
      public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends the batch early; true when everything reached the file.
        bool Commit();

      private:
        SettingsStore* store_;
    };

    /// Retries writing what is pending, at most about once a second (the
    /// engine calls it every frame; cheap when nothing is pending).
    void Tick();
    /// Tries now to write what is pending and syncs the file to the disk;
    /// true when nothing is left.
    bool Flush();
    /// Values written in memory that have not reached the file yet.
    int pendingWrites() const;
    /// False while the file cannot be written (read-only, locked, full).
    bool writable() const;

    /// File of a file-backed store; empty for an in-memory one.
    const std::string& path() const;
    /// True when values survive the process (a file-backed store).
    bool persistent() const { return !path().empty(); }

  private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pe
