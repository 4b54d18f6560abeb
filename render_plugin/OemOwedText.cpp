// Text that a band left to the band of its run's baseline.
#include "render_plugin/OemOwedText.h"

#include "render_plugin/OemClipScope.h"
#include "render_plugin/OemCrossingRuns.h"

namespace {

// The runs a band edge may leave owed at once: the crossing runs about one
// edge (OemCrossingRuns.cpp keeps 256 about all the edges in play).
constexpr int kMostOwed = 64;

struct Slot {
    bool owed = false;
    OemOwedText text;
};

Slot g_slots[kMostOwed];

void Write(PdfDocument& document, OemOwedText& owed)
{
    OemClipScope clip(document, owed.clip);
    document.SelectFont(owed.font);
    if (owed.coloured)
        document.SetColour(owed.colour);
    document.SetHorizontalScale(owed.scale);
    document.DrawTextLines(owed.text.GetText(), owed.x, owed.y, static_cast<float>(owed.angle));
    document.SetHorizontalScale(1.0);
}

}  // namespace

OemOwedText* OemOweText(uint32_t run)
{
    // A run left by two bands is owed once, as the later one kept it.
    for (Slot& slot : g_slots) {
        if (slot.owed && slot.text.run == run) {
            slot.text.text.Assign(u"");
            slot.text.clip.Clear();
            return &slot.text;
        }
    }
    for (Slot& slot : g_slots) {
        if (slot.owed)
            continue;
        slot.owed = true;
        slot.text.run = run;
        slot.text.text.Assign(u"");
        slot.text.clip.Clear();
        return &slot.text;
    }
    return nullptr;
}

void OemSettleText(uint32_t run)
{
    for (Slot& slot : g_slots) {
        if (slot.owed && slot.text.run == run) {
            slot.owed = false;
            slot.text.clip.Clear();
        }
    }
}

void OemWriteOwedTexts(PdfDocument& document, LONG row)
{
    for (Slot& slot : g_slots) {
        if (!slot.owed || slot.text.baselineRow >= row)
            continue;
        Write(document, slot.text);
        OemMarkCrossingRunWritten(slot.text.run);
        slot.owed = false;
        slot.text.clip.Clear();
    }
}

bool OemTextsOwed()
{
    for (const Slot& slot : g_slots) {
        if (slot.owed)
            return true;
    }
    return false;
}

void OemClearOwedTexts()
{
    for (Slot& slot : g_slots) {
        slot.owed = false;
        slot.text.clip.Clear();
    }
}
