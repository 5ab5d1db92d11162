// The settings store when the disk fails it: a full disk, a file that can only
// be read, a file another program has locked. Progress is kept in memory, each
// failure is reported once, and everything reaches the file when it can.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

using pe::SettingsStore;
namespace fs = std::filesystem;

namespace {

// A file-system layer over SQLite's own that can act like a full disk (writes
// fail with SQLITE_FULL) or a read-only medium (files open for reading only).
// Installed as the default for the lifetime of the object.
class FaultyDisk {
  public:
    // Static because SQLite calls the functions below through plain function pointers, which carry
    // no object. This flag is looked at on every write and truncate, so it also affects files that
    // are already open.
    static inline bool full = false;
    // Looked at only when a file is opened, so it must be set before the store opens its file.
    static inline bool readOnly = false;

    FaultyDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps SQLite's own handling of deleting, path names, time and the
        // rest; only opening is replaced.
        vfs_ = *base_;
        vfs_.zName = "faulty-disk";
        // SQLite allocates this many bytes for each open file. They hold our File and, right
        // behind it, the structure of the layer below; with less, the lower layer would write past
        // the end.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        // Open is a static function and finds the layer below through this pointer.
        vfs_.pAppData = base_;
        vfs_.xOpen = &Open;
        full = readOnly = false;
        // The 1 makes it the default, so databases opened without naming a layer pass through it.
        // Those opened earlier keep the layer they started with.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Open databases still point at vfs_, so they have to be closed first. The tests see to that
    // by declaring the disk before their stores, which are then destroyed before it.
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        full = readOnly = false;
    }

  private:
    // SQLite handles this as a sqlite3_file, so base must stay the first member; the casts in Real
    // and Open rely on it.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // The lower layer's file begins directly after this header, in the space reserved by
        // szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Turns a request to read and write, and perhaps create, into one for reading only. The
        // lower layer gets the changed flags and reports through outFlags what it really opened.
        if (readOnly && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = base->xOpen(base, name, f->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. It is therefore
        // set only when there is a real file to close.
        f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        // Refused before the real file is touched, so a failed write leaves no partial data
        // behind.
        if (full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), data, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (full) return SQLITE_FULL;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    // Everything else goes straight to the real file.
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* d, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), d, n, at);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int Control(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    // The shared memory of the write-ahead log is passed through as well, so a full disk here
    // stops file writes but not the locking that goes through this memory.
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }
    // The leading 3 is the version of the table and tells SQLite that the shared-memory and fetch
    // entries are present. The entries are matched by position, so their order must follow
    // sqlite3_io_methods.
    static constexpr sqlite3_io_methods kMethods = {
        3,        &Close,      &Read,      &Write,   &Truncate,   &Sync,   &FileSize,
        &Lock,    &Unlock,     &CheckLock, &Control, &SectorSize, &Device, &ShmMap,
        &ShmLock, &ShmBarrier, &ShmUnmap,  &Fetch,   &Unfetch,
    };

    sqlite3_vfs* base_ = nullptr;
    // Registered by address, so it has to stay in place until the destructor has unregistered it.
    sqlite3_vfs vfs_{};
};

struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "pe-storefail-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, which is why it gets the string's
        // writable data.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

const char* kKept = "; the game keeps its values in memory and saves them when the file can be written";

}  // namespace

TEST(SettingsStoreFailures, AFullDiskKeepsProgressInMemoryAndSavesItWhenSpaceReturns) {
    FaultyDisk disk;
    TempDir dir;
    const std::string path = dir.path + "/settings.sqlite";
    pe::ScopedLogCapture log;
    auto store = SettingsStore::Open(path);
    ASSERT_TRUE(store->SetInt("getExpValue", 10));

    FaultyDisk::full = true;
    // False says that the value did not reach the file. It is kept all the same, as the next reads
    // show.
    EXPECT_FALSE(store->SetInt("getExpValue", 20));
    // Each step reads the value back and adds 10, so the sum is right only if reads return what
    // memory holds: 428 steps from 20 give 4300.
    for (int exp = 30; exp <= 4300; exp += 10)
        store->SetInt("getExpValue", store->GetInt("getExpValue") + 10);
    store->SetString("levelUnLock", "1100000000000000000");
    EXPECT_EQ(store->GetInt("getExpValue"), 4300);  // play went on with the experience growing
    EXPECT_FALSE(store->writable());
    // Counted by key and not by call: 430 writes failed, but only the last value of each of the
    // two keys is waiting.
    EXPECT_EQ(store->pendingWrites(), 2);
    EXPECT_FALSE(store->Flush());  // still full: tried, quietly
    // One line for all the failures, naming the key that failed first.
    EXPECT_EQ(log.sink().Lines(),
              std::vector<std::string>{
                  "settings store: writing \"getExpValue\" failed: database or disk is full (" + path + ")" +
                  kKept});

    FaultyDisk::full = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(log.sink().Lines().back(),
              "settings store: " + path + " takes writes again; 2 kept values saved");
    EXPECT_EQ(log.sink().Lines().size(), 2u);
    EXPECT_TRUE(store->SetInt("getExpValue", 4310));  // straight to the file again
    // Closes the store so that the next one must take its values from the file and not from
    // memory.
    store.reset();
    auto again = SettingsStore::Open(path);
    EXPECT_EQ(again->GetInt("getExpValue"), 4310);
    EXPECT_EQ(again->GetString("levelUnLock"), "1100000000000000000");
}

TEST(SettingsStoreFailures, WhatCannotBeWrittenIsStillReadWithOneWarning) {
    struct Case {
        const char* name;
        std::function<void()> spoil;  // makes the file unwritable
        std::function<void()> mend;   // makes it writable again
        const char* reason;
    };
    TempDir dir;
    const std::string path = dir.path + "/settings.sqlite";
    // Both lambdas of the locking case capture this by reference: the connection opened by spoil
    // must stay open, holding its lock, until mend closes it.
    sqlite3* other = nullptr;
    FaultyDisk disk;
    const Case cases[] = {
        {"read-only file", [] { FaultyDisk::readOnly = true; }, [] { FaultyDisk::readOnly = false; },
         "attempt to write a readonly database"},
        {"locked by another program",
         [&] {
             ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                                    nullptr),
                       SQLITE_OK);
         },
         [&] {
             // In exclusive locking mode a connection keeps its file locks after a commit, so it
             // must also be closed before the store can write.
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             other = nullptr;
         },
         "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, which the lambdas capture. Without a fresh folder the second
        // case would begin with the 8 saved by the first.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        // The temporary store is gone at the end of this statement, so 7 is in the file before it
        // is spoiled.
        SettingsStore::Open(path)->SetInt("currentLev", 7);
        c.spoil();
        pe::ScopedLogCapture log;
        auto store = SettingsStore::Open(path);
        // The store still belongs to its file even though it cannot write to it now; falling back
        // to memory for good would give false here.
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->GetInt("currentLev"), 7);  // the saved level is played
        EXPECT_FALSE(store->SetInt("currentLev", 8));
        EXPECT_EQ(store->GetInt("currentLev"), 8);
        EXPECT_FALSE(store->Flush());
        // The whole log so far: the failed write and the failed flush add nothing to the one
        // warning. The reason in brackets is SQLite's own error text.
        EXPECT_EQ(log.sink().Lines(),
                  std::vector<std::string>{"settings store: " + path + " cannot be written (" + c.reason +
                                           "); the saved progress is played and changes are kept in memory "
                                           "until it can be"});
        c.mend();
        // The same store object takes up writing again, with no need for its user to reopen it.
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(log.sink().Lines().back(),
                  "settings store: " + path + " takes writes again; 1 kept value saved");
        store.reset();
        EXPECT_EQ(SettingsStore::Open(path)->GetInt("currentLev"), 8);
    }
}
