// The settings store: named integers, floats and strings kept across restarts.
//
// One SQLite table (key, kind, value). The file-backed store runs in WAL mode
// with full synchronous commits, so a value is on disk when its setter returns.
// Keys and values are always bound to prepared statements, never spliced into
// SQL. A file that cannot be used as a database is moved aside (one error line
// names both paths) and a fresh store is started in its place.
//
// Depends on libsqlite3 and the engine log.
#pragma once
#include <memory>
#include <string>

namespace pe {

class SettingsStore {
  public:
    /// Kinds of stored values (the `kind` column).
    enum class Kind : int { None = 0, Int = 1, Float = 2, String = 3 };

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
    /// The stored integer; 0 when absent or of another kind.
    int GetInt(const std::string& key) const;
    /// The stored float; 0 when absent or of another kind.
    float GetFloat(const std::string& key) const;
    /// The stored string; empty when absent or of another kind.
    std::string GetString(const std::string& key) const;

    /// Store a value under the key (replacing any value of any kind). Returns
    /// false, with an error line, when the write failed.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    /// Remove one key (no effect when absent).
    bool DeleteKey(const std::string& key);
    /// Remove every key.
    bool DeleteAll();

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
