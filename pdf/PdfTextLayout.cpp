// Text helpers of the document's text layout.
#include "pdf/PdfTextLayout.h"

#include "pdf/CopyFirstLine.h"

namespace pdftext {

bool AssignPrefix(LString& line, const WCHAR* text, uint64_t count)
{
    line.Clear();
    if (count == 0)
        return true;
    if (!line.Reserve(count + 1))
        return false;
    WCHAR* buffer = line.GetBuffer();
    for (uint64_t i = 0; i < count; ++i)
        buffer[i] = text[i];
    line.SetLength(count);
    return true;
}

void DropLineBreak(LString& line)
{
    uint64_t length = line.GetLength();
    while (length > 0 && IsLineBreak(line.GetText()[length - 1]))
        --length;
    if (length < line.GetLength())
        line.SetLength(length);
}

bool LineWalker::Next()
{
    if (!*rest)
        return false;
    // The buffer is sized to the line, however long the line is.
    uint64_t length = GetFirstLineLength(rest);
    line.Clear();
    if (line.Reserve(length + 1)) {
        rest = CopyFirstLine(rest, line.GetBuffer(), length + 1);
        line.SetLength(length);
    } else {
        rest = CopyFirstLine(rest, nullptr, 0);
    }
    return true;
}

}  // namespace pdftext
