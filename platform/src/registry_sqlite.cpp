// The registry database connection and its transactions.
//
// One connection per process, guarded by a mutex. WAL mode lets readers go on
// while one process writes; the busy timeout makes a writer wait for
// another, and a transaction that still meets a busy database is run again
// whole. A connection inherited through fork() is abandoned, never used or
// closed, since its locks belong to the parent; the connection is reopened
// when $WINPLAT_ROOT names another folder.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "path_map.h"
#include "registry_store.h"
#include "winplat/errors.h"

namespace winplat {
namespace reg {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kMaxAttempts = 200;

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " written INTEGER NOT NULL DEFAULT 0,"
    " dacl BLOB,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS vals("
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " seq INTEGER NOT NULL,"
    " PRIMARY KEY(key, folded)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS vals_order ON vals(key, seq);"
    "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES"
    " (1, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
    " (2, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');";

struct Connection {
    std::mutex lock;
    sqlite3* db = nullptr;
    pid_t pid = 0;
    std::string root_setting;  // $WINPLAT_ROOT when it was opened
};

Connection& TheConnection()
{
    static Connection* connection = new Connection;  // outlives static destructors
    return *connection;
}

bool IsBusy(int rc)
{
    int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Pause(int attempt)
{
    usleep(static_cast<useconds_t>(1000 * (attempt < 20 ? 1 + attempt : 20)));
}

// Runs statements that have no results, retrying while busy.
int ExecRetrying(sqlite3* db, const char* sql)
{
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!IsBusy(rc))
            return rc;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Pause(attempt);
    }
    return rc;
}

sqlite3* OpenDatabase()
{
    std::string path = PlatformRoot() + "/registry.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (ExecRetrying(db, "PRAGMA journal_mode=WAL") != SQLITE_OK ||
        ExecRetrying(db, "PRAGMA synchronous=NORMAL") != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::string setup = std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
    if (ExecRetrying(db, setup.c_str()) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The connection for this process and root; the caller holds the lock.
sqlite3* CurrentDatabase(Connection& c)
{
    const char* env = getenv("WINPLAT_ROOT");
    std::string setting = env ? env : "";
    if (c.db && c.pid != getpid())
        c.db = nullptr;  // the parent's: abandoned, see above
    if (c.db && c.root_setting != setting) {
        sqlite3_close(c.db);
        c.db = nullptr;
    }
    if (!c.db) {
        c.db = OpenDatabase();
        c.pid = getpid();
        c.root_setting = setting;
    }
    return c.db;
}

}  // namespace

DWORD RunTransaction(bool write, const std::function<DWORD(Store&)>& body)
{
    Connection& c = TheConnection();
    std::lock_guard<std::mutex> guard(c.lock);
    sqlite3* db = CurrentDatabase(c);
    if (!db)
        return ERROR_REGISTRY_IO_FAILED;
    Store store(db);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        int rc = sqlite3_exec(db, write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        if (IsBusy(rc)) {
            Pause(attempt);
            continue;
        }
        if (rc != SQLITE_OK)
            return ERROR_REGISTRY_IO_FAILED;
        DWORD result = body(store);
        if (result == ERROR_SUCCESS) {
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return ERROR_SUCCESS;
            result = IsBusy(rc) ? kBusy : ERROR_REGISTRY_IO_FAILED;
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (result != kBusy)
            return result;
        Pause(attempt);
    }
    return ERROR_REGISTRY_IO_FAILED;
}

}  // namespace reg
}  // namespace winplat
