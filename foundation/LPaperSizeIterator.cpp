/*
 * Steps through the paper-size table from id 1, stopping for good at the manual row or a missing
 * one.
 */
#include "foundation/LPaperSizeIterator.h"

#include "foundation/LPaperSizeTable.h"

// Next moves index 0 to 1, so a fresh iterator stands on A0.
LPaperSizeIterator::LPaperSizeIterator() { Next(); }

bool LPaperSizeIterator::IsValid() const
{
    return index_ > LPaperSizeTable::kInvalidId && index_ < LPaperSizeTable::kMaxId && entry_;
}

void LPaperSizeIterator::Next()
{
    if (index_ >= LPaperSizeTable::kMaxId)
        return;  // past the end it stays there
    ++index_;
    entry_ = LPaperSizeTable::Find(index_);
    if (!entry_ || entry_->family == LPaperSize::kManual) {
        // Parking at kMaxId with no entry makes IsValid false and later Next calls return at once.
        index_ = LPaperSizeTable::kMaxId;
        entry_ = nullptr;
    }
}

// Past the end, Find rejects kMaxId, so the table's fallback names come back.
const WCHAR* LPaperSizeIterator::GetShortName() const { return LPaperSizeTable::GetShortName(index_); }

const WCHAR* LPaperSizeIterator::GetDisplayName() const { return LPaperSizeTable::GetDisplayName(index_); }
