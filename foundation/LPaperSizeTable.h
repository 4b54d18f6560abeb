#pragma once
// LPaperSizeTable: the one list of page sizes the system knows, 24 rows with
// ids 0 to 23, each row's id its index. Rows 0 ("invalid") and 23 ("max")
// are bounds that no lookup returns; the sizes proper are ids 1 to 22 (the
// ISO A and B series, the North American sizes in whole millimetres, and
// the manual size 22). The id 24, "custom", stands for a size outside the
// table and has no row. The rows are constants, ready before any code runs,
// and read-only.
#include <cstdint>

#include "foundation/LPaperSize.h"
#include "winplat/types.h"

class LPaperSizeTable
{
public:
    static constexpr int32_t kRowCount = 24;
    static constexpr int32_t kInvalidId = 0;
    static constexpr int32_t kManualId = 22;
    static constexpr int32_t kMaxId = 23;
    static constexpr int32_t kCustomId = 24;

    // All kRowCount rows, bounds included, in id order.
    static const LPaperSize* GetRows();

    // The row of the id, or null when the id is not in 1..22.
    static const LPaperSize* Find(int64_t id);
    // The row's portrait size in millimetres; 0 and 0 for an id without a row.
    static void GetSizeMm(int64_t id, double& width, double& height);
    // GetSizeMm divided by 25.4.
    static void GetSizeInches(int64_t id, double& width, double& height);
    // The size in inches times unitsPerInch, truncated (never rounded); 0 and
    // 0 for an id without a row.
    static void GetDeviceSize(int64_t id, uint64_t unitsPerInch, uint64_t& width, uint64_t& height);
    // The row's display name; "" for an id without a row.
    static const WCHAR* GetDisplayName(int64_t id);
    // The row's short name; "custom" for an id without a row.
    static const WCHAR* GetShortName(int64_t id);
    // The id of a short name, letter case counting: 24 for "custom", 22 for
    // "wendrakmanual", the first of rows 1..21 with that name, else 0 (also
    // for null).
    static int32_t FindByShortName(const WCHAR* shortName);
};

// "Portrait" for 0, "Landscape" for 1, "" for any other value.
const WCHAR* LGetOrientationName(int orientation);
