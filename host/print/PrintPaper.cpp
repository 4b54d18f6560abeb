#include "host/print/PrintPaper.h"

#include <cstdlib>

#include "foundation/LPaperSizeTable.h"
#include "winplat/devmode.h"

namespace {

constexpr uint64_t kDpi = 288;
constexpr SHORT kDevModeUserPaper = 256;  // DMPAPER_USER

// DEVMODE paper codes of the table's sizes that have one.
struct PaperCode {
    int32_t id;
    SHORT code;
};
const PaperCode kPaperCodes[] = {
    {4, 8},    // A3
    {5, 9},    // A4
    {6, 11},   // A5
    {13, 12},  // B4
    {14, 13},  // B5
    {17, 6},   // Statement
    {18, 1},   // Letter
    {19, 5},   // Legal
    {20, 4},   // Ledger
    {21, 3},   // Tabloid
};

bool EqualsNoCase(const std::string& text, const WCHAR* name)
{
    size_t i = 0;
    for (; i < text.size() && name[i]; ++i) {
        char a = text[i];
        WCHAR b = name[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= u'A' && b <= u'Z')
            b = static_cast<WCHAR>(b - u'A' + u'a');
        // The narrow char is widened through unsigned char, so a byte above 0x7F compares by its
        // value. The loop stops at the shorter text, and both must end together, so "a" does not
        // match "a4".
        if (static_cast<WCHAR>(static_cast<unsigned char>(a)) != b)
            return false;
    }
    return i == text.size() && !name[i];
}

std::string Narrow(const WCHAR* text)
{
    std::string out;
    // Each UTF-16 unit is cut to its low byte, so only ASCII names come out unchanged.
    for (; *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

}  // namespace

int32_t FindPrintPaper(const std::string& text)
{
    // One to three digits are read as an id ("018" gives 18), which must be in the table. Longer
    // runs of digits are looked up as names.
    if (!text.empty() && text.size() < 4 && text.find_first_not_of("0123456789") == std::string::npos) {
        int32_t id = std::atoi(text.c_str());
        return LPaperSizeTable::Find(id) ? id : 0;
    }
    // The first id whose short or display name matches wins.
    for (int32_t id = 1; id <= LPaperSizeTable::kManualId; ++id) {
        if (EqualsNoCase(text, LPaperSizeTable::GetShortName(id)) ||
            EqualsNoCase(text, LPaperSizeTable::GetDisplayName(id)))
            return id;
    }
    return 0;
}

UnidrvPaper GetPrintPaper(int32_t paperId)
{
    uint64_t width = 0, height = 0;
    LPaperSizeTable::GetDeviceSize(paperId, kDpi, width, height);
    SHORT code = kDevModeUserPaper;
    // An id with no entry keeps DMPAPER_USER.
    for (const PaperCode& paper : kPaperCodes) {
        if (paper.id == paperId)
            code = paper.code;
    }
    return UnidrvPaper{static_cast<LONG>(width), static_cast<LONG>(height), code};
}

std::string ListPrintPapers()
{
    std::string list;
    for (int32_t id = 1; id <= LPaperSizeTable::kManualId; ++id) {
        if (!list.empty())
            list += ", ";
        list += Narrow(LPaperSizeTable::GetShortName(id));
    }
    return list;
}
