// winreg: reads, sets, deletes and exports registry values of the platform
// from the command line, in the manner of reg.exe.
//
//   winreg [--root DIR] query KEY [/v NAME | /ve] [/s]
//   winreg [--root DIR] add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/s SEP] [/f]
//   winreg [--root DIR] delete KEY [/v NAME | /ve | /va] [/f]
//   winreg [--root DIR] export KEY FILE [/y]
//
// KEY is HKCU\... or HKLM\... (or HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE).
// The registry is the one under --root DIR, else $WINPLAT_ROOT. Exit status:
// 0 done, 1 the operation failed or was refused, 2 the command line is wrong.
// Without /f (or /y for export) a change that would overwrite or delete
// something asks on a terminal and is refused otherwise.
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "text_utf.h"
#include "winplat/errors.h"
#include "winplat/registry.h"
#include "winplat/registry_status.h"

namespace {

using winplat::FromUtf8;
using winplat::ToUtf8;

// Exit statuses returned from main; Usage always yields kUsage and Fail always yields kFailed, so
// every command ends with one of these three.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A parsed KEY argument: the predefined root handle, its long name for messages and export
// headers, and the path below it that every registry call opens relative to root.
struct KeyName {
    HKEY root = nullptr;
    std::string root_name;  // "HKEY_CURRENT_USER"
    std::u16string path;    // below the root, without leading '\'
    // An empty path is the hive root itself, shown as HKEY_CURRENT_USER rather than
    // HKEY_CURRENT_USER\.
    std::string Display() const { return path.empty() ? root_name : root_name + "\\" + ToUtf8(path); }
};

// Every switch of every command, filled by ParseOptions; fields a command does not accept stay at
// their defaults.
struct Options {
    std::string command;
    KeyName key;
    std::string file;
    bool has_value = false;  // /v or /ve
    // Empty while has_value is set means /ve, the unnamed default value.
    std::u16string value;
    bool all_values = false;  // /va
    bool recursive = false;   // /s for query
    // Stays exactly "REG_SZ" unless /t is given; ParseOptions relies on this to tell whether /t
    // was used.
    std::string type = "REG_SZ";
    bool has_data = false;
    std::string data;
    // The two characters backslash and zero, not a NUL byte: /d "a\0b" splits into a and b.
    std::string separator = "\\0";
    bool force = false;
};

const char kUsageText[] =
    "usage: winreg [--root DIR] query KEY [/v NAME | /ve] [/s]\n"
    "       winreg [--root DIR] add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/s SEP] [/f]\n"
    "       winreg [--root DIR] delete KEY [/v NAME | /ve | /va] [/f]\n"
    "       winreg [--root DIR] export KEY FILE [/y]\n"
    "       winreg --help\n"
    "KEY: HKCU\\... or HKLM\\...; TYPE: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD,\n"
    "REG_QWORD, REG_BINARY, REG_NONE\n";

// What ParseOptions answers for --help once the usage is shown.
constexpr int kHelpShown = -1;

// Prints the problem and the full usage to stderr, so scripts can tell a bad command line (2) from
// a failed operation (1).
int Usage(const char* problem)
{
    fprintf(stderr, "winreg: %s\n", problem);
    fputs(kUsageText, stderr);
    return kUsage;
}

// Three statuses get fixed text and any other gets a generic reason; the status number is always
// printed beside what failed.
int Fail(LSTATUS status, const std::string& what)
{
    const char* reason;
    switch (status) {
    case ERROR_FILE_NOT_FOUND:
        reason = "The system was unable to find the specified registry key or value.";
        break;
    case ERROR_ACCESS_DENIED:
        reason = "Access is denied.";
        break;
    case ERROR_BAD_PATHNAME:
        reason = "The key name is not valid.";
        break;
    default:
        reason = "The registry call failed.";
        break;
    }
    fprintf(stderr, "ERROR: %s (%s; error %d)\n", reason, what.c_str(), static_cast<int>(status));
    // The store's own word on what is wrong with the database, and where.
    std::string problem = winplat::DescribeRegistryFailure();
    // Printed only when the store has something to add.
    if (!problem.empty())
        fprintf(stderr, "ERROR: %s\n", problem.c_str());
    return kFailed;
}

bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Accepts the short and long root names in any letter case; the root is everything before the
// first backslash, so HKCU alone and HKCU\Software both parse, while another root returns false
// and leaves path untouched.
bool ParseKey(const std::string& text, KeyName* key)
{
    size_t slash = text.find('\\');
    std::string root = text.substr(0, slash);
    if (EqualNoCase(root, "HKCU") || EqualNoCase(root, "HKEY_CURRENT_USER")) {
        key->root = HKEY_CURRENT_USER;
        key->root_name = "HKEY_CURRENT_USER";
    } else if (EqualNoCase(root, "HKLM") || EqualNoCase(root, "HKEY_LOCAL_MACHINE")) {
        key->root = HKEY_LOCAL_MACHINE;
        key->root_name = "HKEY_LOCAL_MACHINE";
    } else {
        return false;
    }
    std::string rest = slash == std::string::npos ? "" : text.substr(slash + 1);
    while (!rest.empty() && rest.back() == '\\')
        rest.pop_back();
    key->path = FromUtf8(rest);
    return true;
}

// Asks on a terminal; without one the answer is no.
bool Confirm(const std::string& question)
{
    // Without a terminal, e.g. when input is piped, the question is printed as a refusal instead
    // of being read from stdin.
    if (!isatty(STDIN_FILENO)) {
        fprintf(stderr, "ERROR: %s Refused: use /f to confirm.\n", question.c_str());
        return false;
    }
    fprintf(stderr, "%s (Yes/No)? ", question.c_str());
    char answer[16] = {0};
    // End of input counts as no; only an answer starting with y or Y is yes, so "yes" and "Y"
    // agree but an empty line refuses.
    if (!fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

// One registry value as read back; its raw bytes are kept as stored, with no terminator added or
// removed.
struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

LSTATUS ReadValues(HKEY key, std::vector<Value>* values)
{
    // Asks first for the count and the largest name and data sizes, so one buffer size fits every
    // value.
    DWORD count = 0, max_name = 0, max_data = 0;
    LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                      &max_name, &max_data, nullptr, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    for (DWORD i = 0; i < count; ++i) {
        // The reported longest name length excludes the terminator, hence the extra unit.
        std::vector<WCHAR> name(max_name + 1);
        Value v;
        // At least one byte, so the data buffer is never empty even when every value holds no
        // data.
        v.data.resize(max_data ? max_data : 1);
        // On return name_count holds the name length without terminator and size the real data
        // size, which trims the buffer below.
        DWORD name_count = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(v.data.size());
        status = RegEnumValueW(key, i, name.data(), &name_count, nullptr, &v.type, v.data.data(), &size);
        if (status != ERROR_SUCCESS)
            return status;
        v.name.assign(name.data(), name_count);
        v.data.resize(size);
        values->push_back(v);
    }
    return ERROR_SUCCESS;
}

// Collects subkey names the same way; a failing info query skips the loop and its status is
// returned.
LSTATUS ReadSubkeys(HKEY key, std::vector<std::u16string>* names)
{
    DWORD count = 0, max_name = 0;
    LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &max_name, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
    // Stops at the first failing enumeration, keeping the names read so far and returning that
    // status.
    for (DWORD i = 0; status == ERROR_SUCCESS && i < count; ++i) {
        std::vector<WCHAR> name(max_name + 1);
        DWORD name_count = static_cast<DWORD>(name.size());
        status = RegEnumKeyExW(key, i, name.data(), &name_count, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_SUCCESS)
            names->emplace_back(name.data(), name_count);
    }
    return status;
}

// The values and subkey names of parent\path.
LSTATUS ReadKey(HKEY parent, const std::u16string& path, std::vector<Value>* values,
                std::vector<std::u16string>* subkeys)
{
    // Opened once with KEY_READ for both reads and closed on every path after it opens.
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS)
        return status;
    status = ReadValues(key, values);
    if (status == ERROR_SUCCESS)
        status = ReadSubkeys(key, subkeys);
    RegCloseKey(key);
    return status;
}

// Reads little-endian UTF-16 units from raw bytes: 0x41 0x00 becomes u'A'; an odd last byte is
// dropped.
std::u16string UnitsOf(const std::vector<BYTE>& data)
{
    std::u16string text(data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

// Names the standard types; any other type number falls to the default branch.
std::string TypeName(DWORD type)
{
    switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_DWORD_BIG_ENDIAN: return "REG_DWORD_BIG_ENDIAN";
    case REG_LINK: return "REG_LINK";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "0x" + std::to_string(type);
    }
}

// Uppercase hex digits without separators, e.g. {0x0A, 0xFF} gives "0AFF"; query uses it for data
// no other branch fits.
std::string Hex(const std::vector<BYTE>& data)
{
    std::string text;
    char digits[3];
    for (BYTE b : data) {
        snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

// The value's data as `query` shows it.
std::string Shown(const Value& v)
{
    // Strings show up to their first NUL, so the terminator and anything after an embedded NUL are
    // hidden.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && v.data.size() % 2 == 0) {
        std::u16string text = UnitsOf(v.data);
        return ToUtf8(text.substr(0, text.find(u'\0')));
    }
    if (v.type == REG_MULTI_SZ && v.data.size() % 2 == 0) {
        std::u16string text = UnitsOf(v.data);
        // Trailing NULs, including the list's closing empty string, are dropped; each inner NUL
        // becomes the text \0, so a\0b\0\0 shows as a\0b, the same form /s uses for add.
        while (!text.empty() && text.back() == 0)
            text.pop_back();
        std::string shown;
        for (WCHAR c : text)
            shown += c ? ToUtf8(std::u16string(1, c)) : std::string("\\0");
        return shown;
    }
    // Little-endian and only at exactly four bytes: 78 56 34 12 shows as 0x12345678; another size
    // falls through to Hex.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = static_cast<DWORD>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16)) |
                  (static_cast<DWORD>(v.data[3]) << 24);
        char text[16];
        snprintf(text, sizeof text, "0x%x", d);
        return text;
    }
    if (v.type == REG_QWORD && v.data.size() == 8) {
        unsigned long long q = 0;
        // Built from the last byte down, so the first stored byte ends up lowest.
        for (int i = 7; i >= 0; --i)
            q = (q << 8) | v.data[i];
        char text[24];
        snprintf(text, sizeof text, "0x%llx", q);
        return text;
    }
    return Hex(v.data);
}

std::string ShownName(const std::u16string& name) { return name.empty() ? "(Default)" : ToUtf8(name); }

// Prints one key's block, then with /s recurses depth-first into each subkey through parent plus
// the growing relative path, stopping at the first child that fails.
int QueryKey(HKEY parent, const std::string& display, const std::u16string& path, const Options& o)
{
    std::vector<Value> values;
    std::vector<std::u16string> subkeys;
    LSTATUS status = ReadKey(parent, path, &values, &subkeys);
    if (status != ERROR_SUCCESS)
        return Fail(status, display);
    printf("\n%s\n", display.c_str());
    // Without /v or /ve every value counts as a match, so found starts true.
    bool found = !o.has_value;
    for (const Value& v : values) {
        // Names compare first by UTF-16 length, then case-insensitively on their UTF-8 form; /ve
        // has an empty name and so matches only the default value.
        if (o.has_value && (v.name.size() != o.value.size() ||
                            strcasecmp(ToUtf8(v.name).c_str(), ToUtf8(o.value).c_str()) != 0))
            continue;
        found = true;
        printf("    %s    %s    %s\n", ShownName(v.name).c_str(), TypeName(v.type).c_str(), Shown(v).c_str());
    }
    // With /s a key lacking the value is not an error, since the search goes on through the
    // subkeys.
    if (o.has_value && !found && !o.recursive)
        return Fail(ERROR_FILE_NOT_FOUND, display + " value " + ShownName(o.value));
    // The plain listing names the subkeys; with /s each is printed as its own block instead.
    if (!o.has_value && !o.recursive) {
        if (!subkeys.empty())
            printf("\n");
        for (const std::u16string& name : subkeys)
            printf("%s\\%s\n", display.c_str(), ToUtf8(name).c_str());
    }
    if (o.recursive) {
        for (const std::u16string& name : subkeys) {
            std::u16string child = path.empty() ? name : path + u"\\" + name;
            int result = QueryKey(parent, display + "\\" + ToUtf8(name), child, o);
            if (result != kDone)
                return result;
        }
    }
    return kDone;
}

// strtoull with base 0 takes 0x for hex and a leading 0 for octal, so 0x10 and 16 both give 16;
// signs are refused first because strtoull would wrap -1 to the maximum. Trailing text, overflow
// and values above limit all fail.
bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long* number)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = strtoull(text.c_str(), &end, 0);
    if (errno || *end || n > limit)
        return false;
    *number = n;
    return true;
}

// Stores each UTF-16 unit low byte first, the layout UnitsOf reads back.
void AppendUnits(const std::u16string& text, std::vector<BYTE>* bytes)
{
    for (WCHAR c : text) {
        bytes->push_back(static_cast<BYTE>(c & 0xFF));
        bytes->push_back(static_cast<BYTE>(c >> 8));
    }
}

// The bytes and type of /t TYPE /d DATA, as reg.exe stores them: strings
// with their terminator, a multi-string with its closing empty string.
bool EncodeData(const Options& o, DWORD* type, std::vector<BYTE>* bytes)
{
    std::string t = o.type;
    // Without /d the data is empty and the value holds only its terminator, two zero bytes.
    if (EqualNoCase(t, "REG_SZ") || EqualNoCase(t, "REG_EXPAND_SZ")) {
        *type = EqualNoCase(t, "REG_SZ") ? REG_SZ : REG_EXPAND_SZ;
        AppendUnits(FromUtf8(o.data), bytes);
        AppendUnits(std::u16string(1, u'\0'), bytes);
        return true;
    }
    if (EqualNoCase(t, "REG_MULTI_SZ")) {
        *type = REG_MULTI_SZ;
        // An empty separator would never advance start.
        if (o.separator.empty())
            return false;
        size_t start = 0;
        // Splits on each separator: "a\0b" gives a, NUL, b, NUL, and the closing NUL is appended
        // after the loop, so no /d or an empty /d stores just that terminator. An empty item, as
        // in "a\0\0b" or after a trailing separator, refuses the data.
        while (o.has_data && !o.data.empty()) {
            size_t at = o.data.find(o.separator, start);
            std::string item = o.data.substr(start, at == std::string::npos ? std::string::npos : at - start);
            if (item.empty())
                return false;  // an empty string would end the list
            AppendUnits(FromUtf8(item) + u'\0', bytes);
            if (at == std::string::npos)
                break;
            start = at + o.separator.size();
        }
        AppendUnits(std::u16string(1, u'\0'), bytes);
        return true;
    }
    unsigned long long n = 0;
    if (EqualNoCase(t, "REG_DWORD") || EqualNoCase(t, "REG_QWORD")) {
        bool dword = EqualNoCase(t, "REG_DWORD");
        *type = dword ? REG_DWORD : REG_QWORD;
        // No /d means zero; the limit keeps a DWORD within 32 bits, so 0x100000000 is refused for
        // REG_DWORD but fits REG_QWORD.
        if (!ParseNumber(o.has_data ? o.data : "0", dword ? 0xFFFFFFFFull : ~0ull, &n))
            return false;
        // Stored little-endian: 0x12345678 becomes 78 56 34 12.
        for (int i = 0; i < (dword ? 4 : 8); ++i)
            bytes->push_back(static_cast<BYTE>(n >> (8 * i)));
        return true;
    }
    if (EqualNoCase(t, "REG_BINARY") || EqualNoCase(t, "REG_NONE")) {
        *type = EqualNoCase(t, "REG_BINARY") ? REG_BINARY : REG_NONE;
        // Hex pairs without separators, e.g. "0aFF" gives 0x0A 0xFF; an odd length or a non-hex
        // digit refuses, and empty data stores zero bytes.
        if (o.data.size() % 2)
            return false;
        for (size_t i = 0; i < o.data.size(); i += 2) {
            std::string pair = o.data.substr(i, 2);
            if (!isxdigit(static_cast<unsigned char>(pair[0])) || !isxdigit(static_cast<unsigned char>(pair[1])))
                return false;
            bytes->push_back(static_cast<BYTE>(strtoul(pair.c_str(), nullptr, 16)));
        }
        return true;
    }
    // Any other /t name, including REG_LINK, gets no encoding and the caller reports a usage
    // error.
    return false;
}

// Encodes before touching the registry so bad data changes nothing; without /v or /ve only the
// key, with any missing parents, is created.
int Add(const Options& o)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (o.has_value && !EncodeData(o, &type, &bytes))
        return Usage(("the data does not suit the type " + o.type).c_str());
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(o.key.root, o.key.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return Fail(status, o.key.Display());
    int result = kDone;
    if (o.has_value) {
        // Existence probe only: no type or data is fetched, and a refusal still closes the key.
        bool exists = RegQueryValueExW(key, o.value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        if (exists && !o.force && !Confirm("Value " + ShownName(o.value) + " exists, overwrite?"))
            result = kFailed;
        if (result == kDone) {
            status = RegSetValueExW(key, o.value.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
            if (status != ERROR_SUCCESS)
                result = Fail(status, o.key.Display());
        }
    }
    RegCloseKey(key);
    if (result == kDone)
        printf("The operation completed successfully.\n");
    return result;
}

// Confirms before opening anything, then either removes named values or, with neither /v nor /va,
// the key with its whole subtree through SHDeleteKeyW.
int Delete(const Options& o)
{
    // An empty path means the root itself, e.g. HKCU\.
    if (o.key.path.empty())
        return Usage("a hive's root key cannot be deleted");
    std::string what = o.has_value ? "the registry value " + ShownName(o.value)
                                   : o.all_values ? "all values under " + o.key.Display()
                                                  : "the registry key " + o.key.Display();
    if (!o.force && !Confirm("Delete " + what + " permanently?"))
        return kFailed;
    LSTATUS status;
    if (o.has_value || o.all_values) {
        HKEY key = nullptr;
        status = RegOpenKeyExW(o.key.root, o.key.path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
        if (status != ERROR_SUCCESS)
            return Fail(status, o.key.Display());
        std::vector<Value> values;
        // /va reads every name first and deletes afterwards, so removals do not shift the
        // enumeration; deletion stops at the first failure, leaving later values in place, and
        // subkeys are untouched.
        if (o.all_values)
            status = ReadValues(key, &values);
        else
            values.push_back(Value{o.value, 0, {}});
        for (size_t i = 0; status == ERROR_SUCCESS && i < values.size(); ++i)
            status = RegDeleteValueW(key, values[i].name.c_str());
        RegCloseKey(key);
    } else {
        status = SHDeleteKeyW(o.key.root, o.key.path.c_str());
    }
    if (status != ERROR_SUCCESS)
        return Fail(status, o.key.Display());
    printf("The operation completed successfully.\n");
    return kDone;
}

// Prefixes each backslash and quote with a backslash, so a\b"c becomes "a\\b\"c".
std::string Quoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// hex:01,02,... wrapped as the registry editor wraps long lines.
std::string HexList(const std::vector<BYTE>& data, size_t prefix)
{
    std::string out;
    // Starts at prefix, the length of the name= part already on the line, so the first line wraps
    // sooner.
    size_t column = prefix;
    char digits[4];
    for (size_t i = 0; i < data.size(); ++i) {
        snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            // Once a comma pushes the column past 76, the line ends with a backslash and the next
            // begins with two spaces, so column restarts at 2; the last byte never gets a comma or
            // a wrap.
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

// A REG_SZ that a quoted string shows exactly: one terminator, at the end.
bool IsPlainString(const Value& v)
{
    // Needs an even size of at least one unit.
    if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2)
        return false;
    std::u16string text = UnitsOf(v.data);
    // The first NUL must be the last unit: "ab" plus terminator passes, while a missing terminator
    // or an embedded NUL fails and the value is exported as hex(1) instead.
    return text.find(u'\0') == text.size() - 1;
}

std::string ExportLine(const Value& v)
{
    // @ stands for the default value, the unnamed one.
    std::string line = v.name.empty() ? "@" : Quoted(v.name);
    line += "=";
    if (IsPlainString(v)) {
        std::u16string text = UnitsOf(v.data);
        // Drops the terminator, which the quoted form leaves implicit.
        text.pop_back();
        return line + Quoted(text);
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        char text[20];
        snprintf(text, sizeof text, "dword:%08x",
                 static_cast<DWORD>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16)) |
                     (static_cast<DWORD>(v.data[3]) << 24));
        return line + text;
    }
    // REG_BINARY has its own prefix; every other type writes its number in hex, e.g. REG_EXPAND_SZ
    // as hex(2): and REG_QWORD as hex(b):, as does a REG_DWORD that is not exactly four bytes.
    if (v.type == REG_BINARY)
        line += "hex:";
    else {
        char text[20];
        snprintf(text, sizeof text, "hex(%x):", v.type);
        line += text;
    }
    // Passing the prefix length makes the wrapping count the name and type already on the line.
    return line + HexList(v.data, line.size());
}

// Writes a key's section, then each subkey's section depth-first, so parents always precede
// children; the first failure stops the walk and is returned, leaving the partial output to the
// caller.
LSTATUS ExportKey(FILE* out, HKEY parent, const std::u16string& path, const std::string& display)
{
    std::vector<Value> values;
    std::vector<std::u16string> subkeys;
    LSTATUS status = ReadKey(parent, path, &values, &subkeys);
    if (status != ERROR_SUCCESS)
        return status;
    fprintf(out, "\n[%s]\n", display.c_str());
    for (const Value& v : values)
        fprintf(out, "%s\n", ExportLine(v).c_str());
    for (size_t i = 0; status == ERROR_SUCCESS && i < subkeys.size(); ++i) {
        std::u16string child = path.empty() ? subkeys[i] : path + u"\\" + subkeys[i];
        status = ExportKey(out, parent, child, display + "\\" + ToUtf8(subkeys[i]));
    }
    return status;
}

int Export(const Options& o)
{
    // Opens and closes the key at once, so a missing or unreadable key fails before any prompt or
    // file is touched.
    HKEY probe = nullptr;
    LSTATUS status = RegOpenKeyExW(o.key.root, o.key.path.c_str(), 0, KEY_READ, &probe);
    if (status != ERROR_SUCCESS)
        return Fail(status, o.key.Display());
    RegCloseKey(probe);
    if (access(o.file.c_str(), F_OK) == 0 && !o.force && !Confirm("File " + o.file + " already exists. Overwrite it?"))
        return kFailed;
    // Writes to a sibling temporary file and renames it over FILE only after a complete write, so
    // a failed export leaves an existing file as it was.
    std::string temporary = o.file + ".winreg-tmp";
    FILE* out = fopen(temporary.c_str(), "w");
    if (!out) {
        fprintf(stderr, "ERROR: cannot write %s: %s\n", o.file.c_str(), strerror(errno));
        return kFailed;
    }
    fprintf(out, "Windows Registry Editor Version 5.00\n");
    status = ExportKey(out, o.key.root, o.key.path, o.key.Display());
    bool written = fprintf(out, "\n") > 0 && fflush(out) == 0;
    // fclose runs first, so the file is closed even when an earlier write failed.
    written = fclose(out) == 0 && written;
    // On any failure the temporary file is removed; a registry error is reported through Fail, a
    // write or rename error as a file error.
    if (status != ERROR_SUCCESS || !written || rename(temporary.c_str(), o.file.c_str()) != 0) {
        unlink(temporary.c_str());
        if (status != ERROR_SUCCESS)
            return Fail(status, o.key.Display());
        fprintf(stderr, "ERROR: cannot write %s\n", o.file.c_str());
        return kFailed;
    }
    printf("The operation completed successfully.\n");
    return kDone;
}

// Returns kDone, kUsage or kHelpShown; the order is --root, command, KEY, FILE for export, then
// switches in any order.
int ParseOptions(int argc, char** argv, Options* o)
{
    int i = 1;
    // --root is accepted only before the command; setting WINPLAT_ROOT here precedes any registry
    // call, so all later calls use that store.
    if (i + 1 < argc && strcmp(argv[i], "--root") == 0) {
        setenv("WINPLAT_ROOT", argv[i + 1], 1);
        i += 2;
    }
    if (i >= argc)
        return Usage("no command given");
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
        fputs(kUsageText, stdout);
        return kHelpShown;
    }
    o->command = argv[i++];
    if (o->command != "query" && o->command != "add" && o->command != "delete" && o->command != "export")
        return Usage(("unknown command " + o->command).c_str());
    if (i >= argc || !ParseKey(argv[i], &o->key))
        return Usage("the key must begin with HKCU or HKLM");
    ++i;
    if (o->command == "export") {
        if (i >= argc)
            return Usage("export needs a file name");
        o->file = argv[i++];
    }
    for (; i < argc; ++i) {
        std::string a = argv[i];
        bool has_next = i + 1 < argc;
        // A second /v or /ve, or /v with no following name, falls through to the
        // unexpected-argument error.
        if (EqualNoCase(a, "/v") && has_next && !o->has_value) {
            o->has_value = true;
            o->value = FromUtf8(argv[++i]);
        } else if (EqualNoCase(a, "/ve") && !o->has_value) {
            o->has_value = true;
        } else if (EqualNoCase(a, "/va") && o->command == "delete") {
            o->all_values = true;
        } else if (EqualNoCase(a, "/t") && has_next && o->command == "add") {
            o->type = argv[++i];
        } else if (EqualNoCase(a, "/d") && has_next && o->command == "add") {
            o->has_data = true;
            o->data = argv[++i];
        } else if (EqualNoCase(a, "/s") && o->command == "add" && has_next) {
            o->separator = argv[++i];
        } else if (EqualNoCase(a, "/s") && o->command == "query") {
            o->recursive = true;
        } else if ((EqualNoCase(a, "/f") && (o->command == "add" || o->command == "delete")) ||
                   (EqualNoCase(a, "/y") && o->command == "export")) {
            o->force = true;
        } else {
            return Usage(("unexpected argument " + a).c_str());
        }
    }
    if (o->all_values && o->has_value)
        return Usage("/va cannot be combined with /v or /ve");
    // type is compared exactly, so any /t other than the exact default text, e.g. /t reg_sz,
    // counts as given.
    if (o->command == "add" && !o->has_value && (o->has_data || o->type != "REG_SZ"))
        return Usage("/t and /d need /v NAME or /ve");
    return kDone;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    int parsed = ParseOptions(argc, argv, &o);
    // Help counts as success, mapped to exit status 0.
    if (parsed == kHelpShown)
        return kDone;
    if (parsed != kDone)
        return parsed;
    if (o.command == "query")
        return QueryKey(o.key.root, o.key.Display(), o.key.path, o);
    if (o.command == "add")
        return Add(o);
    if (o.command == "delete")
        return Delete(o);
    // ParseOptions admits only four commands, so any command reaching here is export.
    return Export(o);
}
