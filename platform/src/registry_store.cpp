// The registry's tables, read and written inside one transaction.
#include <sqlite3.h>
#include <time.h>

#include "registry_store.h"
#include "winplat/errors.h"

namespace winplat {
namespace reg {
namespace {

// A prepared statement that finalises itself.
class Statement
{
public:
    // A failed prepare leaves its code in rc_. Every Bind then does nothing, and Step returns that
    // code.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, int64_t value)
    {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_int64(stmt_, index, value);
    }
    // A zero-length blob, never NULL, for empty data.
    void BindBlob(int index, const void* data, size_t size)
    {
        // Binding a null pointer would store NULL. Pointing at a byte with size 0 stores a
        // zero-length blob instead, which the NOT NULL name, folded and data columns accept.
        static const char empty = 0;
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_blob64(stmt_, index, size ? data : &empty, size, SQLITE_TRANSIENT);
    }
    // Names as little-endian code units.
    void BindName(int index, const std::u16string& name)
    {
        // Low byte first, so u"A" (0x0041) is stored as the bytes 41 00.
        std::vector<BYTE> bytes;
        bytes.reserve(name.size() * 2);
        for (WCHAR c : name) {
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        BindBlob(index, bytes.data(), bytes.size());
    }
    // The folded name in big-endian code units, so that the blob order is
    // the order of the code units.
    void BindFolded(int index, const std::u16string& name)
    {
        // High byte first keeps the code-unit order under blob comparison. 0x00FF gives 00 FF,
        // which sorts before 0x0100 as 01 00. Little-endian would give FF 00 and 00 01, and
        // reverse them. ORDER BY folded relies on this.
        std::u16string folded = FoldName(name);
        std::vector<BYTE> bytes;
        bytes.reserve(folded.size() * 2);
        for (WCHAR c : folded) {
            bytes.push_back(static_cast<BYTE>(c >> 8));
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
        }
        BindBlob(index, bytes.data(), bytes.size());
    }

    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step()
    {
        // The first error sticks. SQLITE_ROW and SQLITE_DONE are not errors, so rc_ stays
        // SQLITE_OK through a full scan.
        if (rc_ != SQLITE_OK)
            return rc_;
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            rc_ = rc;
        return rc;
    }

    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::vector<BYTE> Blob(int column)
    {
        // A zero-length blob comes back as a null pointer and is read as an empty vector.
        const BYTE* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt_, column));
        int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
    }
    std::u16string Name(int column)
    {
        std::vector<BYTE> bytes = Blob(column);
        // An odd byte count drops the last byte.
        std::u16string name(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < name.size(); ++i)
            name[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return name;
    }

    // The Win32 view of the last result.
    DWORD Status() const
    {
        // Busy or locked maps to kBusy, so RunTransaction reruns the whole body. A constraint
        // violation or any other error becomes ERROR_REGISTRY_IO_FAILED.
        if (rc_ == SQLITE_OK)
            return ERROR_SUCCESS;
        int primary = rc_ & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return kBusy;
        return ERROR_REGISTRY_IO_FAILED;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Steps to the first row: ERROR_SUCCESS when there is one (read it from
// `s`), `missing` when there is none, or the error.
DWORD FirstRow(Statement& s, DWORD missing)
{
    // A statement that finishes with no row and no error answers `missing`. An error outranks
    // `missing`.
    if (s.Step() == SQLITE_ROW)
        return ERROR_SUCCESS;
    DWORD status = s.Status();
    return status != ERROR_SUCCESS ? status : missing;
}

KeyRecord ReadKeyRow(Statement& s)
{
    KeyRecord record;
    record.id = s.Int(0);
    record.name = s.Name(1);
    record.written = static_cast<ULONGLONG>(s.Int(2));
    return record;
}

// Runs a statement that returns no rows.
DWORD Run(Statement& s)
{
    s.Step();
    return s.Status();
}

ULONGLONG FileTimeNow()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Adds the FILETIME offset of the Unix epoch in 100-ns units. For example, tv_sec 1 and
    // tv_nsec 500 add 10000000 + 5.
    return 116444736000000000ull + static_cast<ULONGLONG>(now.tv_sec) * 10000000ull +
           static_cast<ULONGLONG>(now.tv_nsec) / 100;
}

ValueRecord ReadValueRow(Statement& s)
{
    ValueRecord value;
    value.name = s.Name(0);
    value.type = static_cast<DWORD>(s.Int(1));
    value.data = s.Blob(2);
    return value;
}

}  // namespace

// Matches on the folded name, so "run" finds a child created as "Run".
DWORD Store::FindChild(KeyId parent, const std::u16string& name, KeyId* child)
{
    Statement s(db_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    s.Bind(1, parent);
    s.BindFolded(2, name);
    DWORD status = FirstRow(s, ERROR_FILE_NOT_FOUND);
    if (status == ERROR_SUCCESS)
        *child = s.Int(0);
    return status;
}

// A second child whose folded name equals a sibling's breaks UNIQUE(parent, folded) and answers
// ERROR_REGISTRY_IO_FAILED. AUTOINCREMENT keeps ids from ever being handed out twice.
DWORD Store::CreateChild(KeyId parent, const std::u16string& name, KeyId* child)
{
    Statement s(db_, "INSERT INTO keys(parent, name, folded, written) VALUES(?1, ?2, ?3, ?4)");
    s.Bind(1, parent);
    s.BindName(2, name);
    s.BindFolded(3, name);
    s.Bind(4, static_cast<int64_t>(FileTimeNow()));
    DWORD status = Run(s);
    if (status == ERROR_SUCCESS)
        *child = sqlite3_last_insert_rowid(db_);
    return status;
}

// A missing key is ERROR_SUCCESS with *exists false; only a database error changes the status.
DWORD Store::KeyExists(KeyId key, bool* exists)
{
    Statement s(db_, "SELECT 1 FROM keys WHERE id = ?1");
    s.Bind(1, key);
    *exists = s.Step() == SQLITE_ROW;
    return s.Status();
}

DWORD Store::ListChildren(KeyId parent, std::vector<KeyRecord>* children)
{
    Statement s(db_, "SELECT id, name, written FROM keys WHERE parent = ?1 ORDER BY folded");
    s.Bind(1, parent);
    children->clear();
    while (s.Step() == SQLITE_ROW)
        children->push_back(ReadKeyRow(s));
    return s.Status();
}

// Each call runs a fresh query with OFFSET index. An index walk therefore shifts if siblings are
// created or deleted between calls.
DWORD Store::ChildAt(KeyId parent, DWORD index, KeyRecord* child)
{
    Statement s(db_,
                "SELECT id, name, written FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    s.Bind(1, parent);
    s.Bind(2, index);
    DWORD status = FirstRow(s, ERROR_NO_MORE_ITEMS);
    if (status == ERROR_SUCCESS)
        *child = ReadKeyRow(s);
    return status;
}

// A SELECT without FROM always yields one row, so both outputs are set whenever the step succeeds.
DWORD Store::CountChildren(KeyId key, DWORD* subkeys, DWORD* values)
{
    Statement s(db_,
                "SELECT (SELECT COUNT(*) FROM keys WHERE parent = ?1),"
                " (SELECT COUNT(*) FROM vals WHERE key = ?1)");
    s.Bind(1, key);
    if (s.Step() == SQLITE_ROW) {
        *subkeys = static_cast<DWORD>(s.Int(0));
        *values = static_cast<DWORD>(s.Int(1));
    }
    return s.Status();
}

// The outer FROM keys yields no row for a deleted id, which answers ERROR_KEY_DELETED. Name
// lengths are blob bytes halved, so "Run" (6 bytes) gives 3. Data lengths stay in bytes.
DWORD Store::GetKeyInfo(KeyId key, KeyInfoRecord* info)
{
    Statement s(db_,
                "SELECT (SELECT COUNT(*) FROM keys WHERE parent = ?1),"
                " (SELECT IFNULL(MAX(length(name)), 0) FROM keys WHERE parent = ?1),"
                " (SELECT COUNT(*) FROM vals WHERE key = ?1),"
                " (SELECT IFNULL(MAX(length(name)), 0) FROM vals WHERE key = ?1),"
                " (SELECT IFNULL(MAX(length(data)), 0) FROM vals WHERE key = ?1),"
                " IFNULL(length(dacl), 0), written FROM keys WHERE id = ?1");
    s.Bind(1, key);
    DWORD status = FirstRow(s, ERROR_KEY_DELETED);
    if (status == ERROR_SUCCESS) {
        info->subkeys = static_cast<DWORD>(s.Int(0));
        info->max_subkey_length = static_cast<DWORD>(s.Int(1) / 2);
        info->values = static_cast<DWORD>(s.Int(2));
        info->max_value_name_length = static_cast<DWORD>(s.Int(3) / 2);
        info->max_value_length = static_cast<DWORD>(s.Int(4));
        info->dacl_size = static_cast<DWORD>(s.Int(5));
        info->written = static_cast<ULONGLONG>(s.Int(6));
    }
    return status;
}

DWORD Store::GetValue(KeyId key, const std::u16string& name, ValueRecord* value)
{
    Statement s(db_, "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2");
    s.Bind(1, key);
    s.BindFolded(2, name);
    DWORD status = FirstRow(s, ERROR_FILE_NOT_FOUND);
    if (status == ERROR_SUCCESS)
        *value = ReadValueRow(s);
    return status;
}

DWORD Store::ListValues(KeyId key, std::vector<ValueRecord>* values)
{
    // Ordered by seq, the order in which values were first set, not by name.
    Statement s(db_, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY seq");
    s.Bind(1, key);
    values->clear();
    while (s.Step() == SQLITE_ROW)
        values->push_back(ReadValueRow(s));
    return s.Status();
}

DWORD Store::ValueAt(KeyId key, DWORD index, ValueRecord* value)
{
    Statement s(db_, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2");
    s.Bind(1, key);
    s.Bind(2, index);
    DWORD status = FirstRow(s, ERROR_NO_MORE_ITEMS);
    if (status == ERROR_SUCCESS)
        *value = ReadValueRow(s);
    return status;
}

// seq is one past the key's highest, so values at seq 1 and 2 give a new one seq 3. Deleting seq 3
// and adding another reuses 3. A conflict updates only type and data. The key's written time is
// touched only after the row is stored.
DWORD Store::SetValue(KeyId key, const std::u16string& name, DWORD type, const BYTE* data, size_t size)
{
    // A value set again keeps its name's spelling and its place in the order.
    Statement s(db_,
                "INSERT INTO vals(key, name, folded, type, data, seq) VALUES(?1, ?2, ?3, ?4, ?5,"
                " (SELECT IFNULL(MAX(seq), 0) + 1 FROM vals WHERE key = ?1))"
                " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    s.Bind(1, key);
    s.BindName(2, name);
    s.BindFolded(3, name);
    s.Bind(4, type);
    s.BindBlob(5, data, size);
    DWORD status = Run(s);
    return status == ERROR_SUCCESS ? Touch(key) : status;
}

// The key is touched only when a row was actually removed.
DWORD Store::DeleteValue(KeyId key, const std::u16string& name)
{
    Statement s(db_, "DELETE FROM vals WHERE key = ?1 AND folded = ?2");
    s.Bind(1, key);
    s.BindFolded(2, name);
    DWORD status = Run(s);
    if (status != ERROR_SUCCESS)
        return status;
    if (sqlite3_changes(db_) == 0)
        return ERROR_FILE_NOT_FOUND;
    return Touch(key);
}

// Values go first, then the key row. The parent's written time is not changed.
DWORD Store::DeleteKey(KeyId key)
{
    Statement values(db_, "DELETE FROM vals WHERE key = ?1");
    values.Bind(1, key);
    DWORD status = Run(values);
    if (status != ERROR_SUCCESS)
        return status;
    Statement keys(db_, "DELETE FROM keys WHERE id = ?1");
    keys.Bind(1, key);
    return Run(keys);
}

DWORD Store::DeleteTree(KeyId key)
{
    // The recursive CTE collects the key and every descendant through the keys table. Values must
    // be deleted before keys, because once the keys are gone the tree query finds only the
    // starting id.
    static const char kTree[] =
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL"
        " SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
    Statement values(db_, (std::string(kTree) + "DELETE FROM vals WHERE key IN tree").c_str());
    values.Bind(1, key);
    DWORD status = Run(values);
    if (status != ERROR_SUCCESS)
        return status;
    Statement keys(db_, (std::string(kTree) + "DELETE FROM keys WHERE id IN tree").c_str());
    keys.Bind(1, key);
    return Run(keys);
}

// Does not touch the key's written time. A missing id changes no row and still answers
// ERROR_SUCCESS.
DWORD Store::SetDacl(KeyId key, const BYTE* acl, size_t size)
{
    Statement s(db_, "UPDATE keys SET dacl = ?2 WHERE id = ?1");
    s.Bind(1, key);
    s.BindBlob(2, acl, size);
    return Run(s);
}

// A missing row and a NULL dacl both leave *present false with ERROR_SUCCESS.
DWORD Store::GetDacl(KeyId key, std::vector<BYTE>* acl, bool* present)
{
    Statement s(db_, "SELECT dacl FROM keys WHERE id = ?1");
    s.Bind(1, key);
    *present = false;
    if (s.Step() == SQLITE_ROW && !s.IsNull(0)) {
        *acl = s.Blob(0);
        *present = true;
    }
    return s.Status();
}

// Stamps the key with the current FILETIME. SetValue and DeleteValue call it after each change.
DWORD Store::Touch(KeyId key)
{
    Statement s(db_, "UPDATE keys SET written = ?2 WHERE id = ?1");
    s.Bind(1, key);
    s.Bind(2, static_cast<int64_t>(FileTimeNow()));
    return Run(s);
}

}  // namespace reg
}  // namespace winplat
