#pragma once
// LPaperSizeIterator: walks the paper sizes a user picks from, ids 1 to 21
// (the ISO A and B series and the North American sizes) in id order; the
// manual size ends the walk. A fresh iterator stands on id 1 (A0).
//
//   for (LPaperSizeIterator it; it.IsValid(); it.Next()) ...
#include <cstdint>

#include "foundation/LPaperSize.h"
#include "winplat/types.h"

class LPaperSizeIterator
{
public:
    LPaperSizeIterator();
    virtual ~LPaperSizeIterator() = default;

    // True while the iterator stands on a row (0 < index < 23, entry set).
    virtual bool IsValid() const;
    // Moves to the next row, or past the end.
    virtual void Next();

    // The current row's fields; 0 (or null) past the end.
    int32_t GetId() const { return entry_ ? entry_->id : 0; }
    int32_t GetFamily() const { return entry_ ? entry_->family : 0; }
    const LPaperSize* GetEntry() const { return entry_; }
    double GetWidthMm() const { return entry_ ? entry_->widthMm : 0; }
    double GetHeightMm() const { return entry_ ? entry_->heightMm : 0; }
    // The table's names of the current index ("custom" and "" past the end).
    const WCHAR* GetShortName() const;
    const WCHAR* GetDisplayName() const;

private:
    int64_t index_ = 0;
    const LPaperSize* entry_ = nullptr;
};
