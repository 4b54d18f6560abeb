#include "pdf/TTSubsetPlan.h"

#include <cstring>

#include "pdf/TTFont.h"
#include "pdf/TTGlyph.h"

static_assert(sizeof(bool) == 1, "the usage flags are copied as bytes");

bool TTSubsetPlan::IsComposite(uint64_t glyph) const
{
    uint32_t start = ClampedStart(glyph);
    return ClampedEnd(glyph) - start >= TTGlyph::kHeaderSize && (sourceGlyf[start] & 0x80) != 0;
}

bool TTSubsetPlan::HoldsTogether(uint64_t glyph) const
{
    uint32_t start = ClampedStart(glyph);
    uint64_t size = ClampedEnd(glyph) - start;
    if (size < TTGlyph::kHeaderSize)
        return size == 0;
    // numberOfContours -1 is a composite glyph, whose records are read as
    // far as its bytes go; other negative counts are reserved.
    const int16_t contours = static_cast<int16_t>((sourceGlyf[start] << 8) | sourceGlyf[start + 1]);
    if (contours < 0)
        return contours == -1;
    return TTGlyph::IsSoundSimpleGlyph(sourceGlyf + start, size);
}

void TTSubsetPlan::MoveNewOffsetsTo(LArray<unsigned int>& target)
{
    uint64_t count = newOffsets.GetCount();
    target.Adopt(newOffsets.Detach(), count);
}

// The work list holds pending composite glyphs; each glyph enters it once,
// when it becomes kept.
uint64_t TTSubsetPlan::KeepComponents(LArray<unsigned int>& work, uint64_t pending)
{
    uint64_t added = 0;
    while (pending > 0) {
        uint64_t g = *work.GetAt(--pending);
        uint32_t start = ClampedStart(g);
        uint64_t size = ClampedEnd(g) - start;
        uint64_t at = TTGlyph::kHeaderSize;
        uint16_t component = 0;
        bool more = true;
        while (more && TTGlyph::ReadComponentAt(sourceGlyf + start, size, at, component, more)) {
            if (component < glyphCount && *kept.GetAt(component) == kDropped) {
                *kept.At(component) = kKept;
                ++added;
                if (IsComposite(component))
                    *work.At(pending++) = component;
            }
        }
    }
    return added;
}

void TTSubsetPlan::ListKept()
{
    const unsigned char* keep = kept.GetConstData();
    unsigned int* list = keptGlyphs.GetData();
    uint64_t n = 0;
    uint64_t g = 0;
    // Most glyphs of a large font are dropped: eight flags are passed over
    // at a time.
    for (; g + 8 <= glyphCount; g += 8) {
        uint64_t eight;
        memcpy(&eight, keep + g, 8);
        if (eight == 0)
            continue;
        for (uint64_t k = g; k < g + 8; ++k) {
            if (keep[k] != kDropped)
                list[n++] = static_cast<unsigned int>(k);
        }
    }
    for (; g < glyphCount; ++g) {
        if (keep[g] != kDropped)
            list[n++] = static_cast<unsigned int>(g);
    }
    keptCount = n;
    keptGlyphs.SetCount(n);
}

// The points and contours of a kept simple glyph that holds together.
void TTSubsetPlan::CountOutline(uint64_t glyph, uint32_t& points, uint32_t& contours) const
{
    points = 0;
    contours = 0;
    if (*kept.GetAt(glyph) != kKept || IsComposite(glyph))
        return;
    uint32_t start = ClampedStart(glyph);
    if (ClampedEnd(glyph) - start < TTGlyph::kHeaderSize)
        return;
    const unsigned char* bytes = sourceGlyf + start;
    contours = (static_cast<uint32_t>(bytes[0]) << 8) | bytes[1];
    if (contours > 0) {
        const unsigned char* last = bytes + TTGlyph::kHeaderSize + 2 * (contours - 1);
        points = ((static_cast<uint32_t>(last[0]) << 8) | last[1]) + 1;
    }
}

// One depth-first walk of the kept composites, in rising order of their
// first visit, does two things:
// - a component that is still on the walk's path closes a cycle, and the
//   glyph naming it is emptied; once every such glyph is emptied the kept
//   composites name one another without a cycle;
// - post-order, each glyph's sums of what it stands for with its
//   components drawn in (points, contours and the glyphs a reader visits
//   to draw it) are worked out once, record by record. One that would
//   stand for more than 0xFFFF of any of them is written empty, so that a
//   chain of glyphs each naming the next twice cannot multiply into a
//   glyph no reader draws, or draws in its lifetime.
// An emptied glyph stands for itself alone; whether a glyph is emptied is
// settled when its walk ends, as it can be emptied only while on the path.
bool TTSubsetPlan::WalkComposites(LArray<unsigned int>& path)
{
    constexpr uint32_t kMost = 0xFFFF;
    constexpr unsigned char kUnseen = 0, kOnPath = 1, kDone = 2;
    struct Sums {
        uint32_t points, contours, visits;
    };
    LArray<unsigned char> state;
    LArray<unsigned int> next;  // per path entry, where its next component record starts
    LArray<Sums> sums;
    if (!state.Reallocate(glyphCount) || !next.Reallocate(glyphCount) || !sums.Reallocate(glyphCount))
        return false;
    memset(state.GetData(), kUnseen, glyphCount);
    auto add = [](Sums& total, const Sums& more) {
        auto capped = [](uint32_t a, uint32_t b) { return a + b > kMost + 1 ? kMost + 1 : a + b; };
        total.points = capped(total.points, more.points);
        total.contours = capped(total.contours, more.contours);
        total.visits = capped(total.visits, more.visits);
    };
    auto open = [&](uint64_t glyph, uint64_t depth) {
        *state.At(glyph) = kOnPath;
        *sums.At(glyph) = Sums{0, 0, 1};
        *path.At(depth) = static_cast<unsigned int>(glyph);
        *next.At(depth) = static_cast<unsigned int>(TTGlyph::kHeaderSize);
    };
    for (uint64_t i = 0; i < keptCount; ++i) {
        const uint64_t root = *keptGlyphs.GetAt(i);
        if (*state.GetAt(root) != kUnseen || !IsComposite(root))
            continue;
        uint64_t depth = 0;
        open(root, depth++);
        while (depth > 0) {
            uint64_t g = *path.GetAt(depth - 1);
            uint32_t start = ClampedStart(g);
            uint64_t size = ClampedEnd(g) - start;
            uint64_t at = *next.GetAt(depth - 1);
            uint16_t component = 0;
            bool more = false;
            // A record past the end, or the last one read: g is done.
            if (at >= size || !TTGlyph::ReadComponentAt(sourceGlyf + start, size, at, component, more)) {
                Sums& done = *sums.At(g);
                if (*kept.GetAt(g) != kKept) {
                    done = Sums{0, 0, 1};
                } else if (done.points > kMost || done.contours > kMost || done.visits > kMost) {
                    *kept.At(g) = kEmptied;
                    done = Sums{0, 0, 1};
                }
                *state.At(g) = kDone;
                if (--depth > 0)
                    add(*sums.At(*path.GetAt(depth - 1)), done);
                continue;
            }
            *next.At(depth - 1) = more ? static_cast<unsigned int>(at) : static_cast<unsigned int>(size);
            if (component >= glyphCount)
                continue;
            const unsigned char seen = *state.GetAt(component);
            if (seen == kOnPath) {
                *kept.At(g) = kEmptied;
            } else if (seen == kDone) {
                add(*sums.At(g), *sums.GetAt(component));
            } else if (IsComposite(component)) {
                open(component, depth++);
            } else if (*kept.GetAt(component) != kDropped) {
                Sums outline{0, 0, 1};
                CountOutline(component, outline.points, outline.contours);
                add(*sums.At(g), outline);
            }
        }
    }
    return true;
}

bool TTSubsetPlan::Build(const TTFont& font, bool keepAll)
{
    glyfLength = 0;
    keptCount = 0;
    glyphCount = 0;
    if (font.locaTable.IsNull() || font.glyfTable.IsNull())
        return false;
    const TTLocaTable& loca = *font.locaTable.Get();
    const TTRawTable& glyf = *font.glyfTable.Get();
    if (loca.GetOffsetCount() == 0)
        return false;
    uint64_t glyphs = loca.GetOffsetCount() - 1;
    sourceOffsets = loca.offsets.GetConstData();
    sourceGlyf = glyf.GetBytes();
    sourceLength = glyf.GetLength();
    if (!kept.Reallocate(glyphs) || !newOffsets.Reallocate(glyphs + 1))
        return false;
    kept.SetCount(glyphs);
    newOffsets.SetCount(glyphs + 1);
    glyphCount = glyphs;

    // The closure: marked glyphs, then components of kept composites.
    const LArray<bool>& used = font.GetGlyphUsedFlags();
    uint64_t marked = keepAll ? 0 : (used.GetCount() < glyphs ? used.GetCount() : glyphs);
    if (keepAll) {
        memset(kept.GetData(), kKept, glyphs);
    } else {
        if (marked > 0)
            memcpy(kept.GetData(), used.GetConstData(), marked);
        memset(kept.GetData() + marked, kDropped, glyphs - marked);
    }
    if (glyphs > 0 && !keptGlyphs.Reallocate(glyphs))
        return false;
    ListKept();
    LArray<unsigned int> work;
    uint64_t pending = 0;
    for (uint64_t i = 0; i < keptCount; ++i) {
        const uint64_t g = *keptGlyphs.GetAt(i);
        if (!IsComposite(g))
            continue;
        if (!work.IsSet() && !work.Reallocate(glyphs))
            return false;
        *work.At(pending++) = static_cast<unsigned int>(g);
    }
    if (pending > 0 && KeepComponents(work, pending) > 0)
        ListKept();
    // A kept glyph whose outline does not fit its bytes is one no reader
    // can draw, and font checkers refuse the whole file for it.
    for (uint64_t i = 0; i < keptCount; ++i) {
        const uint64_t g = *keptGlyphs.GetAt(i);
        if (!HoldsTogether(g))
            *kept.At(g) = kEmptied;
    }
    if (pending > 0 && !WalkComposites(work))
        return false;

    // The new offsets. Short offsets are stored halved, so every glyph
    // takes an even number of bytes there; a dropped glyph takes none.
    bool isLong = loca.IsLong();
    uint64_t limit = isLong ? sourceLength : (sourceLength + 1) & ~static_cast<uint64_t>(1);
    uint64_t offset = 0;
    unsigned int* offsets = newOffsets.GetData();
    uint64_t filled = 0;
    for (uint64_t i = 0; i < keptCount; ++i) {
        const uint64_t g = *keptGlyphs.GetAt(i);
        for (; filled <= g; ++filled)
            offsets[filled] = static_cast<uint32_t>(offset);
        uint64_t size = GetSourceEnd(g) - GetSourceStart(g);
        if (!isLong)
            size = (size + 1) & ~static_cast<uint64_t>(1);
        offset += size;
        if (offset > limit)
            return false;
    }
    for (; filled <= glyphs; ++filled)
        offsets[filled] = static_cast<uint32_t>(offset);
    glyfLength = offset;
    return true;
}
