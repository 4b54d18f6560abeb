#pragma once
// LineStyle: the stroke attributes the path hooks take from a DDI line and
// hand to the PDF writer (PdfDocument::WriteLineStyle) and to the GDI+ pen
// builder (ApplyLineStyleToPen). Dash lengths are multiples of the line
// width, the dash offset too: where in a custom pattern the line starts.
// The PDF writer reads no end cap.
//
// Inline members only: the imaging library uses it without linking the PDF
// writer. Not copyable (the dash array is owned).
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LArrayView.h"

class LineStyle
{
public:
    // Cap codes (start and end cap).
    static constexpr int32_t kCapFlat = 0;
    static constexpr int32_t kCapSquare = 1;
    static constexpr int32_t kCapRound = 2;
    static constexpr int32_t kCapTriangle = 3;
    // Dash cap codes.
    static constexpr int32_t kDashCapFlat = 0;
    static constexpr int32_t kDashCapRound = 1;
    static constexpr int32_t kDashCapTriangle = 2;
    // Line join codes.
    static constexpr int32_t kJoinMiter = 0;
    static constexpr int32_t kJoinBevel = 1;
    static constexpr int32_t kJoinRound = 2;
    static constexpr int32_t kJoinMiterClipped = 3;
    // Dash style codes; kDashCustom takes its pattern from the dash array.
    static constexpr int32_t kDashSolid = 0;
    static constexpr int32_t kDashDash = 1;
    static constexpr int32_t kDashDot = 2;
    static constexpr int32_t kDashDashDot = 3;
    static constexpr int32_t kDashDashDotDot = 4;
    static constexpr int32_t kDashCustom = 5;

    static constexpr float kDefaultMiterLimit = 10.0f;

    LineStyle() { Reset(); }
    LineStyle(const LineStyle&) = delete;
    LineStyle& operator=(const LineStyle&) = delete;

    // Flat caps, miter join, solid, miter limit 10, dash offset 0, no dash
    // array.
    void Reset()
    {
        startCap = kCapFlat;
        endCap = kCapFlat;
        dashCap = kDashCapFlat;
        lineJoin = kJoinMiter;
        dashStyle = kDashSolid;
        dashArray.Clear();
        miterLimit = kDefaultMiterLimit;
        dashOffset = 0.0f;
    }

    void SetStartCap(int32_t code) { startCap = code; }
    void SetEndCap(int32_t code) { endCap = code; }
    void SetDashCap(int32_t code) { dashCap = code; }
    void SetLineJoin(int32_t code) { lineJoin = code; }
    void SetDashStyle(int32_t code) { dashStyle = code; }
    void SetDashOffset(float value) { dashOffset = value; }
    void SetMiterLimit(float value) { miterLimit = value; }
    // An empty array only empties the dash array (the dash style stays); a
    // non-empty one is copied and makes the style custom. When the copy
    // cannot be had the style is custom with no dashes, which draws solid.
    void SetDashArray(const LArray<float>& values)
    {
        dashArray.Clear();
        if (values.IsEmpty())
            return;
        dashStyle = kDashCustom;
        if (dashArray.Reallocate(values.GetCount()))
            dashArray.Assign(LArrayView<float>(values));
    }

    int32_t GetStartCap() const { return startCap; }
    int32_t GetEndCap() const { return endCap; }
    int32_t GetDashCap() const { return dashCap; }
    int32_t GetLineJoin() const { return lineJoin; }
    int32_t GetDashStyle() const { return dashStyle; }
    float GetMiterLimit() const { return miterLimit; }
    float GetDashOffset() const { return dashOffset; }
    const LArray<float>& GetDashArray() const { return dashArray; }

private:
    int32_t startCap;
    int32_t endCap;
    int32_t dashCap;
    int32_t lineJoin;
    int32_t dashStyle;
    LArray<float> dashArray;
    float miterLimit;
    float dashOffset;
};
