#pragma once
// The drawing of one page as GDI hands it to the driver: a list of drawing
// operations in device units of the whole page, played in order onto every
// band they touch. The job player builds one per page of a job; tests build
// them directly. The builders add an operation with the usual defaults and
// return it for further settings (clip, mix, pen); the reference is valid
// until the next operation is added.
#include <vector>

#include "host/unidrv/UnidrvDrawOp.h"

class UnidrvPageProgram
{
public:
    UnidrvDrawOp& AddFillRect(const RECTL& rect, COLORREF colour);
    UnidrvDrawOp& AddFillPath(const winplat::engine::PathBuilder& path, COLORREF colour);
    UnidrvDrawOp& AddStrokePath(const winplat::engine::PathBuilder& path, COLORREF colour);
    UnidrvDrawOp& AddStrokeAndFillPath(const winplat::engine::PathBuilder& path, COLORREF stroke, COLORREF fill);
    UnidrvDrawOp& AddLine(POINTL from, POINTL to, COLORREF colour);
    UnidrvDrawOp& Add(const UnidrvDrawOp& op);

    const std::vector<UnidrvDrawOp>& GetOps() const { return ops_; }
    // The operation added last (there must be one).
    UnidrvDrawOp& GetLast() { return ops_.back(); }
    bool IsEmpty() const { return ops_.empty(); }

    // A closed rectangle path in FIX, for the builders and clips.
    static winplat::engine::PathBuilder RectanglePath(const RECTL& rect);

private:
    std::vector<UnidrvDrawOp> ops_;
};
