// The registry database connection and its transactions.
//
// One connection per process, guarded by a mutex. WAL mode lets readers go on
// while one process writes; the busy timeout makes a writer wait for
// another, and a transaction that still meets a busy database is run again
// whole, as long as the call's wait budget lasts: a database another writer
// holds for good fails the call within seconds, and the calls after it
// give up sooner still until one gets through, so that a program meeting a
// held registry ends instead of waiting for good. A connection inherited through fork() is abandoned, never used or
// closed, since its locks belong to the parent; the connection is reopened
// when $WINPLAT_ROOT names another folder.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <time.h>

#include <mutex>
#include <string>

#include "path_map.h"
#include "registry_store.h"
#include "winplat/errors.h"
#include "winplat/registry_status.h"

namespace winplat {
namespace reg {
namespace {

// How long one registry call waits for another writer, and how long the
// calls after one that gave up wait, until a call gets through again.
constexpr int64_t kCallBudgetMs = 3000;
constexpr int64_t kAfterGivingUpMs = 100;
constexpr int kMaxAttempts = 200;

int64_t NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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
    int64_t deadline = 0;      // of the call under way (NowMs)
    bool gave_up = false;      // the last call failed on a busy database
    std::string failure;       // DescribeRegistryFailure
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

bool PastDeadline(const Connection& c) { return NowMs() >= c.deadline; }

// A pause before the next attempt, never beyond the call's deadline.
void Pause(const Connection& c, int attempt)
{
    int64_t wait = attempt < 20 ? 1 + attempt : 20;
    int64_t left = c.deadline - NowMs();
    if (left > 0)
        usleep(static_cast<useconds_t>(1000 * (wait < left ? wait : left)));
}

// SQLite's busy handler: waits while the call's deadline allows.
int WaitWhileBusy(void* connection, int attempt)
{
    const Connection& c = *static_cast<const Connection*>(connection);
    if (PastDeadline(c))
        return 0;
    Pause(c, attempt);
    return 1;
}

std::string DatabasePath() { return PlatformRoot() + "/registry.db"; }

// What the failure of rc on db means for the user, naming the database.
std::string DescribeFailure(sqlite3* db, int rc)
{
    std::string path = DatabasePath();
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the registry " + path + " is held by another writer";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the registry " + path + " is damaged (" + detail + ")";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return "the registry " + path + " cannot be opened for writing (" + detail + ")";
    case SQLITE_FULL:
        return "the registry " + path + " cannot grow: the disk is full";
    default:
        return "the registry " + path + " failed (" + detail + ")";
    }
}

// Runs statements that have no results, retrying while busy.
int ExecRetrying(Connection& c, sqlite3* db, const char* sql)
{
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!IsBusy(rc) || PastDeadline(c))
            return rc;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Pause(c, attempt);
    }
    return rc;
}

// The tables a database of another program (or an older layout) lacks.
bool HasOurLayout(sqlite3* db)
{
    const char* const probes[] = {"SELECT id, parent, name, folded, written, dacl FROM keys LIMIT 0",
                                  "SELECT key, name, folded, type, data, seq FROM vals LIMIT 0"};
    for (const char* probe : probes) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

sqlite3* OpenDatabase(Connection& c)
{
    std::string path = DatabasePath();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        c.failure = DescribeFailure(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, WaitWhileBusy, &c);
    rc = ExecRetrying(c, db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = ExecRetrying(c, db, "PRAGMA synchronous=NORMAL");
    std::string setup = std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
    if (rc == SQLITE_OK)
        rc = ExecRetrying(c, db, setup.c_str());
    // Tables of another program make the setup fail on a column of ours, or
    // pass it and lack them.
    const bool foreign = (rc == SQLITE_OK || (rc & 0xFF) == SQLITE_ERROR) && !HasOurLayout(db);
    if (rc != SQLITE_OK || foreign) {
        c.failure = foreign ? "the registry " + path + " is a database of another layout" : DescribeFailure(db, rc);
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
        c.db = OpenDatabase(c);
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
    c.deadline = NowMs() + (c.gave_up ? kAfterGivingUpMs : kCallBudgetMs);
    c.failure.clear();
    sqlite3* db = CurrentDatabase(c);
    if (!db) {
        c.gave_up = c.failure.find("held by another writer") != std::string::npos;
        return ERROR_REGISTRY_IO_FAILED;
    }
    Store store(db);
    int rc = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        rc = sqlite3_exec(db, write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        if (IsBusy(rc)) {
            if (PastDeadline(c))
                break;
            Pause(c, attempt);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        DWORD result = body(store);
        if (result == ERROR_SUCCESS) {
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                c.gave_up = false;
                return ERROR_SUCCESS;
            }
            result = IsBusy(rc) ? kBusy : ERROR_REGISTRY_IO_FAILED;
        } else {
            rc = sqlite3_extended_errcode(db);
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (result != kBusy) {
            // A Windows answer (not found, access denied) is no failure of
            // the store.
            if (result == ERROR_REGISTRY_IO_FAILED)
                c.failure = DescribeFailure(db, rc);
            c.gave_up = false;
            return result;
        }
        if (PastDeadline(c)) {
            rc = SQLITE_BUSY;
            break;
        }
        Pause(c, attempt);
    }
    c.failure = DescribeFailure(db, rc);
    c.gave_up = IsBusy(rc);
    return ERROR_REGISTRY_IO_FAILED;
}

}  // namespace reg

std::string DescribeRegistryFailure()
{
    reg::Connection& c = reg::TheConnection();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.failure;
}

}  // namespace winplat
