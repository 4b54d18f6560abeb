/*
 * Puts an output path into words for a user's message. It can say why the name alone cannot be a
 * Windows file, give words for one Windows error, and show the path on a single line.
 * DescribeOutputName and ShowOutputPath use the same control-character test and the same U+ code
 * form.
 */
#include "host/print/PrintOutputReasons.h"

#include "foundation/LPath.h"
#include "host/print/PrintSettings.h"
#include "winplat/crt.h"
#include "winplat/errors.h"

namespace {

bool IsControl(char16_t c) { return c < 0x20; }

std::string CodeOf(char16_t c)
{
    char text[16];
    crt::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::string DescribeOutputName(const std::u16string& path)
{
    // The drive's own colon, as in "C:\a.pdf", is skipped, so only a colon after it counts.
    size_t start = path.size() >= 2 && path[1] == u':' ? 2 : 0;
    for (size_t i = start; i < path.size(); ++i) {
        char16_t c = path[i];
        if (IsControl(c))
            return "it holds " + CodeOf(c) + ", which a Windows file name cannot hold";
        if (c == u'?' || c == u':' || c == u'*' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return std::string("it holds '") + static_cast<char>(c) + "', which a Windows file name cannot hold";
    }
    WCHAR device[MAX_PATH];
    // The device lookup fills a MAX_PATH buffer, so a path of that length or longer is not looked
    // up.
    if (path.size() < MAX_PATH && LFindDeviceFolder(device, path.c_str()))
        return "its folder " + PrintUtf8(device) + " has a name Windows keeps for a device, which holds no file";
    return "";
}

std::string DescribeOutputError(DWORD error)
{
    return error == ERROR_ACCESS_DENIED ? "access denied" : "";
}

std::string ShowOutputPath(const std::u16string& path)
{
    std::u16string shown;
    for (char16_t c : path) {
        if (IsControl(c)) {
            std::string code = CodeOf(c);
            shown.append(code.begin(), code.end());
        } else {
            shown.push_back(c);
        }
    }
    // A path under Z: comes out in host form, with its control characters already replaced by
    // codes such as U+0001.
    return PrintHostPath(shown);
}
