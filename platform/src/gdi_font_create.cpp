// Logical fonts: creation and the face name a DC's font answers.
#include <cstring>

#include "gdi_objects.h"
#include "winplat/errors.h"
#include "winplat/gdi_font.h"

using namespace winplat::gdi;
using winplat::test::GdiCall;

// Copies the LOGFONTW into a new Font and enters it in the handle table.
HFONT CreateFontIndirectW(const LOGFONTW* logfont)
{
    CountCall(GdiCall::CreateFont);
    if (!logfont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->logfont = *logfont;
    // The face name is forced to end in a zero, even when the caller's name filled the whole
    // array.
    font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Enter(font));
}

// Builds a LOGFONTW field by field; each DWORD flag keeps only its low byte.
HFONT CreateFontW(INT height, INT width, INT escapement, INT orientation, INT weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW logfont = {};
    logfont.lfHeight = height;
    logfont.lfWidth = width;
    logfont.lfEscapement = escapement;
    logfont.lfOrientation = orientation;
    logfont.lfWeight = weight;
    logfont.lfItalic = static_cast<BYTE>(italic);
    logfont.lfUnderline = static_cast<BYTE>(underline);
    logfont.lfStrikeOut = static_cast<BYTE>(strikeOut);
    logfont.lfCharSet = static_cast<BYTE>(charSet);
    logfont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logfont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logfont.lfQuality = static_cast<BYTE>(quality);
    logfont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 units, and the zeroed logfont supplies the terminator. A null
    // face leaves the name empty.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        logfont.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logfont);
}

// Gives the face name that matching answered for the selected font. With a null buffer it returns
// the name's length plus one. Otherwise it copies up to count - 1 units, adds a zero and returns
// the units copied plus one: a 10-unit name with count 4 copies 3 units and returns 4.
INT GetTextFaceW(HDC dc, INT count, LPWSTR face)
{
    CountCall(GdiCall::GetTextFace);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    // A buffer with count 0 has no room for the terminating zero.
    if (!sized || count < 0 || (face && count == 0)) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::u16string& name = sized->Match().answeredName;
    if (!face)
        return static_cast<INT>(name.size() + 1);
    size_t copied = name.size() < static_cast<size_t>(count - 1) ? name.size() : static_cast<size_t>(count - 1);
    std::memcpy(face, name.data(), copied * sizeof(WCHAR));
    face[copied] = 0;
    return static_cast<INT>(copied + 1);
}
