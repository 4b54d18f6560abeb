/*
 * Builds the list of drawing operations for a page. Each builder starts from a default
 * UnidrvDrawOp, sets its kind, its geometry and a colour, and passes it to Add. Add appends a copy
 * and returns a reference to the stored copy. Fills colour the fill brush, strokes and lines
 * colour the stroke brush, and stroke-and-fill sets both. RectanglePath turns a whole-unit
 * rectangle into the closed FIX path that fills and clips use.
 */
#include "host/unidrv/UnidrvPageProgram.h"

UnidrvDrawOp& UnidrvPageProgram::Add(const UnidrvDrawOp& op)
{
    ops_.push_back(op);
    return ops_.back();
}

UnidrvDrawOp& UnidrvPageProgram::AddFillRect(const RECTL& rect, COLORREF colour)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::FillRect;
    op.rect = rect;
    op.brush.colour = colour;
    return Add(op);
}

UnidrvDrawOp& UnidrvPageProgram::AddFillPath(const winplat::engine::PathBuilder& path, COLORREF colour)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::FillPath;
    op.path = path;
    op.brush.colour = colour;
    return Add(op);
}

UnidrvDrawOp& UnidrvPageProgram::AddStrokePath(const winplat::engine::PathBuilder& path, COLORREF colour)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::StrokePath;
    op.path = path;
    op.strokeBrush.colour = colour;
    return Add(op);
}

UnidrvDrawOp& UnidrvPageProgram::AddStrokeAndFillPath(const winplat::engine::PathBuilder& path, COLORREF stroke,
                                                      COLORREF fill)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::StrokeAndFillPath;
    op.path = path;
    op.strokeBrush.colour = stroke;
    op.brush.colour = fill;
    return Add(op);
}

UnidrvDrawOp& UnidrvPageProgram::AddLine(POINTL from, POINTL to, COLORREF colour)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::Line;
    op.from = from;
    op.to = to;
    op.strokeBrush.colour = colour;
    return Add(op);
}

winplat::engine::PathBuilder UnidrvPageProgram::RectanglePath(const RECTL& rect)
{
    winplat::engine::PathBuilder path;
    // The path goes from top-left to top-right, bottom-right and bottom-left, each corner scaled
    // to FIX by LTOFX (a left of 2 becomes 32); CloseFigure supplies the side back to the start.
    path.MoveTo(POINTFIX{LTOFX(rect.left), LTOFX(rect.top)});
    path.LineTo(POINTFIX{LTOFX(rect.right), LTOFX(rect.top)});
    path.LineTo(POINTFIX{LTOFX(rect.right), LTOFX(rect.bottom)});
    path.LineTo(POINTFIX{LTOFX(rect.left), LTOFX(rect.bottom)});
    path.CloseFigure();
    return path;
}
