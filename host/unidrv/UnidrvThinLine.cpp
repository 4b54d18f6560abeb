#include "host/unidrv/UnidrvThinLine.h"

#include <algorithm>

namespace {

// floor(n / d) for d > 0.
LONGLONG FloorDiv(LONGLONG n, LONGLONG d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
// ceil(n / d) for d > 0.
LONGLONG CeilDiv(LONGLONG n, LONGLONG d) { return -FloorDiv(-n, d); }

}  // namespace

void UnidrvThinLine::SetStyleSteps(LONG x, LONG y, LONG den)
{
    stepX_ = std::max<LONG>(x, 1);
    stepY_ = std::max<LONG>(y, 1);
    den_ = std::max<LONG>(den, 1);
}

void UnidrvThinLine::Start(const LINEATTRS* attrs)
{
    mode_ = Mode::Solid;
    startGap_ = false;
    ends_.clear();
    period_ = 0;
    position_ = 0;
    if (!attrs)
        return;
    if (attrs->fl & LA_ALTERNATE) {
        mode_ = Mode::Alternate;
        return;
    }
    // GDI's styles have at most 16 entries; a longer one is drawn solid.
    if (!attrs->pstyle || attrs->cstyle == 0 || attrs->cstyle > 64)
        return;
    // An odd count takes two rounds before it repeats.
    ULONG count = attrs->cstyle;
    ULONG entries = count % 2 ? count * 2 : count;
    LONGLONG end = 0;
    for (ULONG i = 0; i < entries; ++i) {
        LONG length = attrs->pstyle[i % count].l;
        if (length < 0 || length > 0xFFFF) {
            ends_.clear();
            return;  // not a style GDI makes: drawn solid
        }
        end += static_cast<LONGLONG>(length) * den_;
        ends_.push_back(end);
    }
    if (end == 0) {
        ends_.clear();
        return;
    }
    mode_ = Mode::Styled;
    period_ = end;
    startGap_ = (attrs->fl & LA_STARTGAP) != 0;
    ULONG state = static_cast<ULONG>(attrs->elStyleState.l);
    position_ = (static_cast<LONGLONG>(state >> 16) * den_ + (state & 0xFFFF)) % period_;
}

void UnidrvThinLine::ResetStyle() { position_ = 0; }

bool UnidrvThinLine::IsOn(LONGLONG position) const
{
    switch (mode_) {
    case Mode::Solid:
        return true;
    case Mode::Alternate:
        return position % 2 == 0;
    case Mode::Styled: {
        LONGLONG at = position % period_;
        size_t entry = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
        return (entry % 2 == 0) != startGap_;
    }
    }
    return true;
}

void UnidrvThinLine::Draw(POINTFIX a, POINTFIX b, BYTE* mask, LONG stride, const RECTL& box)
{
    LONGLONG dx = static_cast<LONGLONG>(b.x) - a.x;
    LONGLONG dy = static_cast<LONGLONG>(b.y) - a.y;
    if (dx == 0 && dy == 0)
        return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Work along the major axis u and the minor axis v.
    LONGLONG u0 = xMajor ? a.x : a.y, v0 = xMajor ? a.y : a.x;
    LONGLONG du = xMajor ? dx : dy, dv = xMajor ? dy : dx;
    const LONGLONG step = mode_ == Mode::Alternate ? 1 : (xMajor ? stepX_ : stepY_);
    // Pixel centres i (FIX 16 i) from a on, b left out.
    LONGLONG first, count;
    int direction;
    if (du > 0) {
        first = CeilDiv(u0, 16);
        count = CeilDiv(u0 + du, 16) - first;
        direction = 1;
    } else {
        first = FloorDiv(u0, 16);
        count = first - FloorDiv(u0 + du, 16);
        direction = -1;
    }
    if (count <= 0)
        return;
    const LONGLONG uLow = xMajor ? box.left : box.top, uHigh = xMajor ? box.right : box.bottom;
    const LONGLONG vLow = xMajor ? box.top : box.left, vHigh = xMajor ? box.bottom : box.right;
    // Only the pixels whose major coordinate lies in the box are visited;
    // the style still counts the others.
    LONGLONG kLow = direction > 0 ? uLow - first : first - (uHigh - 1);
    LONGLONG kHigh = direction > 0 ? uHigh - first : first - uLow + 1;
    kLow = std::max<LONGLONG>(kLow, 0);
    kHigh = std::min(kHigh, count);
    // The pixel nearest the line at centre i, halves going to the larger
    // coordinate: floor((v(i) + 8) / 16) with v(i) = v0 + (16 i - u0) dv / du.
    const LONGLONG den = du > 0 ? 16 * du : -16 * du;
    const LONGLONG sign = du > 0 ? 1 : -1;
    for (LONGLONG k = kLow; k < kHigh; ++k) {
        LONGLONG i = first + direction * k;
        if (!IsOn(position_ + k * step))
            continue;
        LONGLONG numerator = sign * ((v0 + 8) * du + (16 * i - u0) * dv);
        LONGLONG j = FloorDiv(numerator, den);
        if (j < vLow || j >= vHigh)
            continue;
        LONGLONG x = xMajor ? i : j, y = xMajor ? j : i;
        mask[y * stride + x] = 255;
    }
    // Kept within one period, so that no length of path overflows it.
    position_ = (position_ + count * step) % (mode_ == Mode::Styled ? period_ : 2);
}
