// LFont: what a font answers on the screen DC (measures, ascent, its GDI+
// attributes), the font dialog and private font files.
#include <cstring>

#include "imaging/LDrawText.h"
#include "imaging/LFont.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

// DT_CALCRECT | DT_SINGLELINE.
constexpr UINT kMeasureSingleLine = 0x420;
// CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT.
constexpr DWORD kChooseFontFlags = 0x41;

// The screen DC with a font selected for the holder's lifetime; the DC's
// own object is put back and the DC released at the end.
class ScreenWithFont
{
public:
    explicit ScreenWithFont(HFONT font) : dc(GetDC(nullptr))
    {
        if (dc && font)
            held = SelectObject(dc, font);
    }
    ~ScreenWithFont()
    {
        if (!dc)
            return;
        if (held)
            SelectObject(dc, held);
        ReleaseDC(nullptr, dc);
    }
    ScreenWithFont(const ScreenWithFont&) = delete;
    ScreenWithFont& operator=(const ScreenWithFont&) = delete;
    // The DC, null unless the font is selected into it.
    HDC Get() const { return held ? dc : nullptr; }

private:
    HDC dc;
    HGDIOBJ held = nullptr;
};

}  // namespace

bool LFont::ChooseFont(HWND owner)
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    CHOOSEFONTW choice;
    std::memset(&choice, 0, sizeof choice);
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    choice.lpLogFont = &logFont;
    choice.Flags = kChooseFontFlags;
    choice.rgbColors = 0;
    if (!ChooseFontW(&choice))
        return false;
    Recreate(logFont);
    return true;
}

void LFont::MeasureText(const WCHAR* text, int32_t count, int32_t* width, int32_t* height) const
{
    RECT rect = {0, 0, 0x7FFF, 0x7FFF};
    ScreenWithFont screen(handle);
    if (screen.Get() && text)
        LDrawText(screen.Get(), text, count, &rect, kMeasureSingleLine);
    else
        rect.right = rect.bottom = 0;
    if (width)
        *width = rect.right;
    if (height)
        *height = rect.bottom;
}

int32_t LFont::GetAscent() const
{
    ScreenWithFont screen(handle);
    TEXTMETRICW metrics;
    std::memset(&metrics, 0, sizeof metrics);
    if (!screen.Get() || !GetTextMetricsW(screen.Get(), &metrics))
        return 0;
    return metrics.tmAscent;
}

bool LFont::AddPrivateFontFile(const WCHAR* path)
{
    return path && AddFontResourceExW(path, FR_PRIVATE, nullptr) != 0;
}
