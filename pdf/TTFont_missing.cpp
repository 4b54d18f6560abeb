// TTFont: the characters it has no glyph for, each under a code of its own.
#include "pdf/TTFont.h"

namespace {

// Slots of the lookup a character goes to first.
uint64_t FirstSlot(char32_t ch, uint64_t slots)
{
    return (static_cast<uint64_t>(ch) * 2654435761u) & (slots - 1);
}

}  // namespace

uint32_t TTFont::MarkMissingCharacter(char32_t ch)
{
    uint64_t slots = missingSlots.GetCount();
    if (slots > 0) {
        for (uint64_t i = FirstSlot(ch, slots);; i = (i + 1) & (slots - 1)) {
            const uint32_t held = *missingSlots.GetAt(i);
            if (held == 0)
                break;
            if (*missingCharacters.GetAt(held - 1) == ch)
                return held - 1;
        }
    }
    if (missingCount >= kNoMissingCode)
        return kNoMissingCode;
    // Room for one more: the characters grow by doubling, the lookup stays
    // at most half full.
    if (missingCount == missingCharacters.GetCount()) {
        const uint64_t grown = missingCount ? missingCount * 2 : 16;
        LArray<char32_t> characters(grown);
        if (characters.GetCount() != grown)
            return kNoMissingCode;
        for (uint64_t code = 0; code < missingCount; ++code)
            *characters.At(code) = *missingCharacters.GetAt(code);
        missingCharacters.Adopt(characters.Detach(), grown);
    }
    if (2 * (missingCount + 1) > slots) {
        const uint64_t grown = slots ? slots * 2 : 64;
        LArray<uint32_t> table(grown);
        if (table.GetCount() != grown)
            return kNoMissingCode;
        for (uint64_t i = 0; i < grown; ++i)
            *table.At(i) = 0;
        for (uint64_t code = 0; code < missingCount; ++code) {
            uint64_t i = FirstSlot(*missingCharacters.GetAt(code), grown);
            while (*table.GetAt(i) != 0)
                i = (i + 1) & (grown - 1);
            *table.At(i) = static_cast<uint32_t>(code + 1);
        }
        missingSlots.Adopt(table.Detach(), grown);
        slots = grown;
    }
    uint64_t i = FirstSlot(ch, slots);
    while (*missingSlots.GetAt(i) != 0)
        i = (i + 1) & (slots - 1);
    const uint32_t code = static_cast<uint32_t>(missingCount);
    *missingCharacters.At(code) = ch;
    *missingSlots.At(i) = code + 1;
    ++missingCount;
    MarkGlyphUsed(0, 0);
    return code;
}
