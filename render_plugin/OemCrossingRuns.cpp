// Text runs across band edges: which band got them first, and whether
// their text is written.
#include "render_plugin/OemCrossingRuns.h"

#include "render_plugin/OemOwedText.h"

namespace {

// Runs that may still be handed by a later band of the page. An entry is
// let go once the bands have passed all its run may touch, so the table
// holds the runs about the current band's edges, not those of the page.
constexpr ULONG kMaxRuns = 256;

OemCrossingRun g_runs[kMaxRuns];
ULONG g_count = 0;
bool g_lost = false;
uint32_t g_serial = 0;

bool SameKey(const OemCrossingRun& run, const OemRunKey& key)
{
    return run.bounds.left == key.bounds.left && run.bounds.top == key.bounds.top &&
           run.bounds.right == key.bounds.right && run.bounds.bottom == key.bounds.bottom &&
           run.origin.x == key.origin.x && run.origin.y == key.origin.y && run.glyphs == key.glyphs &&
           run.textHash == key.textHash;
}

// Lets go of the entries no band from bandTop on can hand again.
void DropPassed(LONG bandTop)
{
    ULONG kept = 0;
    for (ULONG i = 0; i < g_count; ++i) {
        if (g_runs[i].reachBottom > bandTop)
            g_runs[kept++] = g_runs[i];
    }
    g_count = kept;
}

}  // namespace

uint32_t OemHashRunText(const WCHAR* text, ULONG count)
{
    // FNV-1a over the UTF-16 units.
    uint32_t hash = 2166136261u;
    for (ULONG i = 0; text && i < count; ++i) {
        hash ^= static_cast<uint32_t>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

OemCrossingRun* OemFindCrossingRun(const OemRunKey& key, LONG bandTop)
{
    DropPassed(bandTop);
    for (ULONG i = 0; i < g_count; ++i) {
        if (SameKey(g_runs[i], key) && g_runs[i].lastBandTop < bandTop)
            return &g_runs[i];
    }
    return nullptr;
}

OemCrossingRun* OemAddCrossingRun(const OemRunKey& key, LONG bandTop, LONG reachBottom)
{
    DropPassed(bandTop);
    if (g_count == kMaxRuns) {
        g_lost = true;
        return nullptr;
    }
    OemCrossingRun& run = g_runs[g_count++];
    run = OemCrossingRun{};
    run.bounds = key.bounds;
    run.origin = key.origin;
    run.glyphs = key.glyphs;
    run.textHash = key.textHash;
    run.lastBandTop = bandTop;
    run.reachBottom = reachBottom;
    run.serial = ++g_serial;
    return &run;
}

void OemMarkCrossingRunWritten(uint32_t serial)
{
    for (ULONG i = 0; i < g_count; ++i) {
        if (g_runs[i].serial == serial)
            g_runs[i].textWritten = true;
    }
}

bool OemCrossingRunsLost() { return g_lost; }

void OemClearCrossingRuns()
{
    g_count = 0;
    g_lost = false;
    OemClearOwedTexts();
}
