/*
 * Holds the constant paper-size table and answers lookups by id and by short name: sizes in
 * millimetres, inches or device units, and the two names of a row. Every id lookup goes through
 * Find, which rejects the bounds 0 and 23 and anything outside them, so a rowless id yields zero
 * sizes, an empty display name or "custom" instead of a row. FindByShortName tests "custom" and
 * the manual name first, since the iterator never yields them, then walks rows 1 to 21.
 */
#include "foundation/LPaperSizeTable.h"

#include "foundation/LPaperSizeIterator.h"
#include "foundation/LStrFunctions.h"

namespace {

typedef LPaperSize P;

// Constant-initialised, so no code of the module sees the table unfilled.
constexpr LPaperSize kRows[LPaperSizeTable::kRowCount] = {
    P(0, u"invalid", u"Invalid"),
    P(1, 841, 1189, P::kIsoA, u"a0", u"A0"),
    P(2, 594, 841, P::kIsoA, u"a1", u"A1"),
    P(3, 420, 594, P::kIsoA, u"a2", u"A2"),
    P(4, 297, 420, P::kIsoA, u"a3", u"A3"),
    P(5, 210, 297, P::kIsoA, u"a4", u"A4"),
    P(6, 148, 210, P::kIsoA, u"a5", u"A5"),
    P(7, 105, 148, P::kIsoA, u"a6", u"A6"),
    P(8, 75, 105, P::kIsoA, u"a7", u"A7"),
    P(9, 1000, 1414, P::kIsoB, u"b0", u"B0"),
    P(10, 707, 1000, P::kIsoB, u"b1", u"B1"),
    P(11, 500, 707, P::kIsoB, u"b2", u"B2"),
    P(12, 353, 500, P::kIsoB, u"b3", u"B3"),
    P(13, 250, 353, P::kIsoB, u"b4", u"B4"),
    P(14, 176, 250, P::kIsoB, u"b5", u"B5"),
    P(15, 125, 176, P::kIsoB, u"b6", u"B6"),
    P(16, 88, 125, P::kIsoB, u"b7", u"B7"),
    // Whole millimetres (Letter is 216 x 279, not 215.9 x 279.4); Ledger and
    // Tabloid share one portrait size.
    P(17, 140, 216, P::kNorthAmerican, u"usstatement", u"Statement"),
    P(18, 216, 279, P::kNorthAmerican, u"usletter", u"Letter"),
    P(19, 216, 356, P::kNorthAmerican, u"uslegal", u"Legal"),
    P(20, 279, 432, P::kNorthAmerican, u"usledger", u"Ledger"),
    P(21, 279, 432, P::kNorthAmerican, u"ustabloid", u"Tabloid"),
    P(22, 127.54, 178.54, P::kManual, u"wendrakmanual", u"Manual"),
    P(23, u"max", u"Max"),
};

// The iterator's stop and FindByShortName's separate test both depend on the manual size sitting
// in row 22.
static_assert(kRows[LPaperSizeTable::kManualId].family == P::kManual, "the manual size is row 22");
static_assert(kRows[LPaperSizeTable::kMaxId].id == LPaperSizeTable::kMaxId, "ids equal indexes");

constexpr double kMmPerInch = 25.4;

}  // namespace

const LPaperSize* LPaperSizeTable::GetRows() { return kRows; }

const LPaperSize* LPaperSizeTable::Find(int64_t id)
{
    // Rejects both bounds as well as ids 24 ("custom") and below zero, so neither the "invalid"
    // nor the "max" row is ever handed out.
    if (id <= kInvalidId || id >= kMaxId)
        return nullptr;
    return &kRows[id];
}

void LPaperSizeTable::GetSizeMm(int64_t id, double& width, double& height)
{
    const LPaperSize* row = Find(id);
    // Without a row both sizes are 0, which the inch and device conversions keep as 0.
    width = row ? row->widthMm : 0;
    height = row ? row->heightMm : 0;
}

void LPaperSizeTable::GetSizeInches(int64_t id, double& width, double& height)
{
    GetSizeMm(id, width, height);
    // A4: 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929 inches.
    width /= kMmPerInch;
    height /= kMmPerInch;
}

void LPaperSizeTable::GetDeviceSize(int64_t id, uint64_t unitsPerInch, uint64_t& width, uint64_t& height)
{
    double inchesWide = 0;
    double inchesHigh = 0;
    GetSizeInches(id, inchesWide, inchesHigh);
    // The cast truncates: A4 at 300 units per inch gives 8.2677 * 300 = 2480.3, so 2480, and
    // 11.6929 * 300 = 3507.9, so 3507.
    width = static_cast<uint64_t>(inchesWide * static_cast<double>(unitsPerInch));
    height = static_cast<uint64_t>(inchesHigh * static_cast<double>(unitsPerInch));
}

const WCHAR* LPaperSizeTable::GetDisplayName(int64_t id)
{
    const LPaperSize* row = Find(id);
    return row ? row->displayName : u"";
}

const WCHAR* LPaperSizeTable::GetShortName(int64_t id)
{
    const LPaperSize* row = Find(id);
    // Any rowless id, 0 included, reads back as "custom", which FindByShortName then maps to
    // kCustomId rather than to the original id.
    return row ? row->shortName : u"custom";
}

int32_t LPaperSizeTable::FindByShortName(const WCHAR* shortName)
{
    if (!shortName)
        return kInvalidId;
    // Tested before the walk, because "custom" names no row.
    if (LStrCmpW(shortName, u"custom") == 0)
        return kCustomId;
    // The walk never reaches the manual size.
    if (LStrCmpW(shortName, kRows[kManualId].shortName) == 0)
        return kManualId;
    // The first of rows 1 to 21 whose short name matches exactly, letter case counting, gives the
    // id.
    for (LPaperSizeIterator it; it.IsValid(); it.Next()) {
        if (LStrCmpW(shortName, it.GetShortName()) == 0)
            return it.GetId();
    }
    return kInvalidId;
}

const WCHAR* LGetOrientationName(int orientation)
{
    // Only 0 and 1 have names; any other value gives an empty string, never null.
    switch (orientation) {
    case 0:
        return u"Portrait";
    case 1:
        return u"Landscape";
    default:
        return u"";
    }
}
