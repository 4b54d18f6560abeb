// PdfDocument: the line-style operators of a LineStyle: width, cap, join,
// miter limit and the dash pattern, on one line.
#include <cmath>

#include "pdf/PdfAppendGrowing.h"
#include "pdf/PdfDashLength.h"
#include "pdf/PdfDecimal.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfInteger.h"

namespace {

// PDF line caps (ISO 32000-1, 8.4.3.3) and joins (8.4.3.4).
constexpr int32_t kButtCap = 0;
constexpr int32_t kRoundCap = 1;
constexpr int32_t kProjectingCap = 2;
constexpr int32_t kMiterJoin = 0;
constexpr int32_t kRoundJoin = 1;
constexpr int32_t kBevelJoin = 2;

int32_t ToPdfCap(const LineStyle& style)
{
    int32_t cap = kButtCap;
    if (style.GetStartCap() == LineStyle::kCapSquare)
        cap = kProjectingCap;
    else if (style.GetStartCap() == LineStyle::kCapRound)
        cap = kRoundCap;
    // A dashed line has one cap for all its dashes: the dash cap decides.
    if (style.GetDashStyle() != LineStyle::kDashSolid) {
        if (style.GetDashCap() == LineStyle::kDashCapFlat && cap != kProjectingCap)
            cap = kButtCap;
        else if (style.GetDashCap() == LineStyle::kDashCapRound)
            cap = kRoundCap;
    }
    return cap;
}

int32_t ToPdfJoin(int32_t lineJoin)
{
    if (lineJoin == LineStyle::kJoinBevel)
        return kBevelJoin;
    if (lineJoin == LineStyle::kJoinRound)
        return kRoundJoin;
    return kMiterJoin;
}

// "[] 0 d" stands for a solid line: PDF has no pattern of zero lengths
// only, and a pattern that "%f" prints as zeros only is written so too.
constexpr char kSolidDash[] = "[] 0 d";

// The length a capped dash keeps at least, of a pen of width w: a dash of
// no length has no direction, so a reader may draw no projecting cap on it
// (poppler draws none). Under square caps it keeps a sixty-fourth of the
// width along the line, as the bands draw their dots; round caps need none.
double LeastCappedDash(int32_t cap, double w) { return cap == kProjectingCap ? w / 64 : 0; }

// The dash operand of the styles dash, dot, dash-dot and dash-dot-dot.
// Caps other than butt grow every dash by half the width at each end: the
// capped patterns shorten the dashes, turn dots into dashes of the least
// length (a bare 0 under round caps), the gap after each taking what it
// lost, and start half a width early. The early start is
// written as a phase one period less half a width, never a negative one,
// and the capped dash keeps both its lengths in the array: readers differ
// on a negative phase and on a phase over an array of one length.
void AppendFixedDash(LStringA& out, int32_t dashStyle, double w, bool capped, double least)
{
    double lengths[6];
    int count = 0;
    double phase = 0;
    switch (dashStyle) {
    case LineStyle::kDashDash:
        if (capped) {
            lengths[count++] = 2 * w;
            lengths[count++] = 2 * w;
            phase = -w / 2;
        } else {
            lengths[count++] = 3 * w;
            lengths[count++] = w;
        }
        break;
    case LineStyle::kDashDot:
        if (capped) {
            lengths[count++] = 0;
            lengths[count++] = 2 * w;
        } else {
            lengths[count++] = w;
        }
        break;
    case LineStyle::kDashDashDot:
    case LineStyle::kDashDashDotDot: {
        int dots = dashStyle == LineStyle::kDashDashDot ? 1 : 2;
        lengths[count++] = capped ? 2 * w : 3 * w;
        lengths[count++] = capped ? 2 * w : w;
        for (int dot = 0; dot < dots; ++dot) {
            lengths[count++] = capped ? 0 : w;
            lengths[count++] = capped ? 2 * w : w;
        }
        if (capped)
            phase = -w / 2;
        break;
    }
    default:
        break;
    }
    if (capped && least > 0) {
        for (int i = 0; i + 1 < count; i += 2) {
            if (lengths[i] < least && lengths[i + 1] > least) {
                lengths[i + 1] -= least - lengths[i];
                lengths[i] = least;
            }
        }
    }
    bool allZero = true;
    for (int i = 0; i < count; ++i)
        allZero = allZero && PrintsAsZero(lengths[i]);
    if (allZero) {
        out.Append(kSolidDash);
        return;
    }
    if (phase < 0) {
        double period = 0;
        for (int i = 0; i < count; ++i)
            period += lengths[i];
        phase += period;
    }
    out.Append("[");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.Append(" ");
        if (lengths[i] == 0)
            out.Append("0");
        else
            out.AppendFormat("%f", lengths[i]);
    }
    if (phase == 0)
        out.Append("] 0 d");
    else
        out.AppendFormat("] %f d", phase);
}

// How many lengths a custom pattern of count elements writes: with caps an
// odd count twice over, since its elements are dashes in the first round
// and gaps in the second (a dash array of odd length repeats so), and
// dashes and gaps are fitted to the caps differently.
uint64_t CustomCount(uint64_t count, bool capped) { return capped && count % 2 ? 2 * count : count; }

// A capped dash of length dash followed by gap, shortened by the width,
// not below least, nor beyond the two together.
double FittedDash(double dash, double gap, double w, double least)
{
    const double fitted = dash - w > 0 ? dash - w : 0;
    if (fitted >= least)
        return fitted;
    const double room = (dash > 0 ? dash : 0) + (gap > 0 ? gap : 0);
    return least < room ? least : room;
}

// Length i of a custom pattern of count elements, in points: with caps,
// dashes (even places) are shortened by the width, not below least, and
// each gap takes what the dash before it lost, so that the pattern's
// period stays.
double CustomLength(const float* elements, uint64_t count, uint64_t i, double w, bool capped, double least)
{
    double length = elements[i % count] * w;
    if (!capped)
        return length;
    if (i % 2 == 0)
        return FittedDash(length, elements[(i + 1) % count] * w, w, least);
    double dash = elements[(i - 1) % count] * w;
    const double fitted = FittedDash(dash, length, w, least);
    if (fitted == (dash - w > 0 ? dash - w : 0))
        return length + (dash < w ? (dash > 0 ? dash : 0) : w);
    return length + (dash > 0 ? dash : 0) - fitted;
}

// The phase of a custom pattern in points: offset (in widths) into the
// pattern where the line starts. With caps it keeps its place within the
// entry it falls in, measured from the entry's start and not beyond its
// end, so that a line starting at a gap starts at that gap, however the
// dashes before it were shortened.
double CustomPhase(const float* elements, uint64_t count, double w, bool capped, double least, float offset)
{
    double left = static_cast<double>(offset) * w;
    if (!(left > 0) || !std::isfinite(left))
        return 0;
    double phase = 0;
    for (uint64_t i = 0; i < CustomCount(count, capped); ++i) {
        const double length = elements[i % count] * w;
        const double fitted = CustomLength(elements, count, i, w, capped, least);
        if (left < length)
            return phase + (left < fitted ? left : fitted);
        left -= length;
        phase += fitted;
    }
    return phase + left;
}

// The dash operand of a custom style: each length as "%f ", then the phase.
void AppendCustomDash(LStringA& out, const LArray<float>& dashes, double w, bool capped, double least,
                      float offset)
{
    const float* data = dashes.GetConstData();
    uint64_t count = data ? dashes.GetCount() : 0;
    const uint64_t lengths = CustomCount(count, capped);
    bool allZero = true;
    for (uint64_t i = 0; i < lengths; ++i)
        allZero = allZero && PrintsAsZero(CustomLength(data, count, i, w, capped, least));
    if (allZero) {
        out.Append(kSolidDash);
        return;
    }
    out.Append("[");
    for (uint64_t i = 0; i < lengths; ++i)
        out.AppendFormat("%f ", CustomLength(data, count, i, w, capped, least));
    const double phase = CustomPhase(data, count, w, capped, least, offset);
    if (phase > 0 && std::isfinite(phase) && !PrintsAsZero(phase))
        out.AppendFormat("] %f d", phase);
    else
        out.Append("] 0 d");
}

// "w w c J j j " and, with a miter limit, "m M " into out, as "%f" and "%d"
// write them; false when a value needs the engine.
bool FormatLineState(char* out, double width, int32_t cap, int32_t join, const double* miterLimit)
{
    size_t length = 0;
    auto put = [out, &length](const char* text) {
        while (*text)
            out[length++] = *text++;
    };
    size_t written = FormatPdfDecimal(width, out);
    if (!written)
        return false;
    length = written;
    put(" w ");
    length += FormatPdfInteger(cap, out + length);
    put(" J ");
    length += FormatPdfInteger(join, out + length);
    put(" j ");
    if (miterLimit) {
        written = FormatPdfDecimal(*miterLimit, out + length);
        if (!written)
            return false;
        length += written;
        put(" M ");
    }
    out[length] = 0;
    return true;
}

}  // namespace

void PdfDocument::WriteLineStyle(double width, const LineStyle& style)
{
    StrokePending();
    int32_t cap = ToPdfCap(style);
    int32_t join = ToPdfJoin(style.GetLineJoin());
    bool capped = cap != kButtCap;
    const double least = LeastCappedDash(cap, width);
    LStringA dash;
    if (style.GetDashStyle() == LineStyle::kDashCustom)
        AppendCustomDash(dash, style.GetDashArray(), width, capped, least, style.GetDashOffset());
    else
        AppendFixedDash(dash, style.GetDashStyle(), width, capped, least);
    double miterLimit = style.GetMiterLimit();
    if (miterLimit < 1.0)
        miterLimit = 10.0;
    char state[2 * kPdfDecimalBytes + 2 * kPdfIntegerBytes + 16];
    if (FormatLineState(state, width, cap, join, join == kMiterJoin ? &miterLimit : nullptr)) {
        PdfAppendGrowing(pathBuffer, state);
        PdfAppendGrowing(pathBuffer, dash.GetText());
        PdfAppendGrowing(pathBuffer, "\r\n");
        return;
    }
    if (join != kMiterJoin) {
        pathBuffer.AppendFormat("%f w %d J %d j %s\r\n", width, cap, join, dash.GetText());
        return;
    }
    pathBuffer.AppendFormat("%f w %d J %d j %f M %s\r\n", width, cap, join, miterLimit, dash.GetText());
}
