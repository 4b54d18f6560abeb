// Text the foundation reads from users' files and command lines: a whole
// text file of any encoding, then the same bytes as wide text through the
// scanner, the command-line tokeniser, the CSV reader, the marker search and
// the query-parameter removal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/LCommandLineTokens.h"
#include "foundation/LString.h"
#include "foundation/LTextFiles.h"
#include "foundation/LTextHelpers.h"
#include "foundation/LWideScanner.h"
#include "winplat/winplat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const WCHAR* path = u"C:\\fuzz-text.txt";
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
        LString text;
        LReadTextFile(path, text);
        LReadUtf16File(path, text);
    }

    std::vector<WCHAR> wide(size / 2 + 1, 0);
    std::memcpy(wide.data(), data, size / 2 * 2);
    const WCHAR* line = wide.data();

    LWideScanner scanner(line);
    WCHAR out[kLNameSize];
    for (int i = 0; i < 64 && !scanner.AtEnd(); ++i) {
        scanner.ReadWord(out);
        scanner.ReadUntil(u",;", out);
        scanner.ReadLine(out);
        scanner.SkipChars(u"\r\n,;");
        scanner.SkipPastText(u"=");
    }
    LCountArguments(line);

    uint64_t position = 0;
    WCHAR field[8];
    for (int i = 0; i < 64 && line[position] != 0; ++i) {
        uint64_t before = position;
        LReadCsvField(line, position, field, sizeof field / sizeof field[0]);
        if (position == before)
            ++position;  // past a line break
    }

    WCHAR between[16];
    LFindBetweenW(line, u"<", u">", between, 16);
    std::vector<WCHAR> query(wide);
    LRemoveQueryParameter(u"id", query.data());
    return 0;
}
