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
bool TTSubsetPlan::KeepComponents(LArray<unsigned int>& work, uint64_t pending)
{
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
                if (IsComposite(component))
                    *work.At(pending++) = component;
            }
        }
    }
    return true;
}

// A depth-first walk of the kept composites: a component that is still on
// the walk's path closes a cycle, and the glyph naming it is emptied.
bool TTSubsetPlan::BreakCycles(LArray<unsigned int>& path)
{
    constexpr unsigned char kUnseen = 0, kOnPath = 1, kDone = 2;
    LArray<unsigned char> state;
    LArray<unsigned int> next;  // per path entry, where its next component record starts
    if (!state.Reallocate(glyphCount) || !next.Reallocate(glyphCount))
        return false;
    memset(state.GetData(), kUnseen, glyphCount);
    for (uint64_t root = 0; root < glyphCount; ++root) {
        if (*kept.GetAt(root) == kDropped || *state.GetAt(root) != kUnseen || !IsComposite(root))
            continue;
        uint64_t depth = 0;
        *state.At(root) = kOnPath;
        *path.At(depth) = static_cast<unsigned int>(root);
        *next.At(depth++) = static_cast<unsigned int>(TTGlyph::kHeaderSize);
        while (depth > 0) {
            uint64_t g = *path.GetAt(depth - 1);
            uint32_t start = ClampedStart(g);
            uint64_t size = ClampedEnd(g) - start;
            uint64_t at = *next.GetAt(depth - 1);
            uint16_t component = 0;
            bool more = false;
            // A record past the end, or the last one read: g is done.
            if (at >= size || !TTGlyph::ReadComponentAt(sourceGlyf + start, size, at, component, more)) {
                *state.At(g) = kDone;
                --depth;
                continue;
            }
            *next.At(depth - 1) = more ? static_cast<unsigned int>(at) : static_cast<unsigned int>(size);
            if (component >= glyphCount)
                continue;
            if (*state.GetAt(component) == kOnPath) {
                *kept.At(g) = kEmptied;
            } else if (*state.GetAt(component) == kUnseen && IsComposite(component)) {
                *state.At(component) = kOnPath;
                *path.At(depth) = component;
                *next.At(depth++) = static_cast<unsigned int>(TTGlyph::kHeaderSize);
            }
        }
    }
    return true;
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

// A post-order walk of the kept composites (acyclic once the cycles are
// broken) that sums, record by record, what each one stands for with its
// components drawn in: points, contours and the glyphs a reader visits to
// draw it. One that would stand for more than 0xFFFF of any of them is
// written empty, so that a chain of glyphs each naming the next twice
// cannot multiply into a glyph no reader draws, or draws in its lifetime.
// Each glyph's sums are worked out once.
bool TTSubsetPlan::LimitCompositeSizes(LArray<unsigned int>& path)
{
    constexpr uint32_t kMost = 0xFFFF;
    constexpr unsigned char kUnseen = 0, kOnPath = 1, kDone = 2;
    struct Sums {
        uint32_t points, contours, visits;
    };
    LArray<unsigned char> state;
    LArray<unsigned int> next;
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
    for (uint64_t root = 0; root < glyphCount; ++root) {
        if (*kept.GetAt(root) != kKept || *state.GetAt(root) != kUnseen || !IsComposite(root))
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
            if (at >= size || !TTGlyph::ReadComponentAt(sourceGlyf + start, size, at, component, more)) {
                Sums& done = *sums.At(g);
                if (done.points > kMost || done.contours > kMost || done.visits > kMost) {
                    *kept.At(g) = kEmptied;
                    done = Sums{0, 0, 1};
                }
                *state.At(g) = kDone;
                if (--depth > 0)
                    add(*sums.At(*path.GetAt(depth - 1)), done);
                continue;
            }
            *next.At(depth - 1) = more ? static_cast<unsigned int>(at) : static_cast<unsigned int>(size);
            if (component >= glyphCount || *kept.GetAt(component) == kDropped)
                continue;
            if (*state.GetAt(component) == kDone) {
                add(*sums.At(g), *sums.GetAt(component));
            } else if (*kept.GetAt(component) == kKept && IsComposite(component)) {
                if (*state.GetAt(component) == kUnseen)  // on the path only before the cycles are broken
                    open(component, depth++);
            } else {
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
    LArray<unsigned int> work;
    uint64_t pending = 0;
    for (uint64_t g = 0; g < glyphs; ++g) {
        if (*kept.GetAt(g) == kDropped || !IsComposite(g))
            continue;
        if (!work.IsSet() && !work.Reallocate(glyphs))
            return false;
        *work.At(pending++) = static_cast<unsigned int>(g);
    }
    if (pending > 0 && (!KeepComponents(work, pending) || !BreakCycles(work)))
        return false;
    // A kept glyph whose outline does not fit its bytes is one no reader
    // can draw, and font checkers refuse the whole file for it.
    for (uint64_t g = 0; g < glyphs; ++g) {
        if (*kept.GetAt(g) == kKept && !HoldsTogether(g))
            *kept.At(g) = kEmptied;
    }
    if (pending > 0 && !LimitCompositeSizes(work))
        return false;

    // The new offsets. Short offsets are stored halved, so every glyph
    // takes an even number of bytes there.
    bool isLong = loca.IsLong();
    uint64_t limit = isLong ? sourceLength : (sourceLength + 1) & ~static_cast<uint64_t>(1);
    uint64_t offset = 0;
    unsigned int* offsets = newOffsets.GetData();
    const unsigned char* keep = kept.GetConstData();
    for (uint64_t g = 0; g < glyphs; ++g) {
        offsets[g] = static_cast<uint32_t>(offset);
        if (keep[g] == kDropped)
            continue;
        ++keptCount;
        uint64_t size = GetSourceEnd(g) - GetSourceStart(g);
        if (!isLong)
            size = (size + 1) & ~static_cast<uint64_t>(1);
        offset += size;
        if (offset > limit)
            return false;
    }
    offsets[glyphs] = static_cast<uint32_t>(offset);
    glyfLength = offset;
    return true;
}
