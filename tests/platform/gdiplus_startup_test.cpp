// GDI+ start-up: not-initialised answers, nested start-ups, live counts.
#include <gtest/gtest.h>

#include "gdiplus_fixture.h"

using namespace Gdiplus;
using winplat::test::CountGdiplusStartups;
using winplat::test::CountLiveGdiplusObjects;
using winplat::test::GdiplusObjectKind;

// With no start-up active, each flat call answers GdiplusNotInitialized, and the pen case shows
// the out pointer is left as it was. The test expects no start-up to be active when it begins.
TEST(GdiplusStartup, FlatCallsBeforeStartupAnswerNotInitialized)
{
    GpPath* path = reinterpret_cast<GpPath*>(1);
    EXPECT_EQ(DllExports::GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
    GpPen* pen = nullptr;
    EXPECT_EQ(DllExports::GdipCreatePen1(0xff000000, 1, UnitWorld, &pen), GdiplusNotInitialized);
    EXPECT_EQ(pen, nullptr);
    GpSolidFill* brush = nullptr;
    EXPECT_EQ(DllExports::GdipCreateSolidFill(0xff000000, &brush), GdiplusNotInitialized);
    GpMatrix* matrix = nullptr;
    EXPECT_EQ(DllExports::GdipCreateMatrix(&matrix), GdiplusNotInitialized);
    // Before start-up even a call with bad arguments answers this status.
    EXPECT_EQ(DllExports::GdipAddPathLine2(nullptr, nullptr, 0), GdiplusNotInitialized);
    EXPECT_EQ(DllExports::GdipGetPointCount(nullptr, nullptr), GdiplusNotInitialized);
}

// A wrapper whose creation failed keeps that status as its last status, and the second read shows
// GetLastStatus resets it to Ok after handing it out.
TEST(GdiplusStartup, ObjectsMadeBeforeStartupReportNotInitialized)
{
    GraphicsPath path;
    EXPECT_EQ(path.GetLastStatus(), GdiplusNotInitialized);
    EXPECT_EQ(path.GetLastStatus(), Ok) << "the status is handed out once";
    // A method on a wrapper with no native object returns the status and stores it again, so
    // GetLastStatus reports it once more afterwards.
    EXPECT_EQ(path.AddLine(0.0f, 0.0f, 1.0f, 1.0f), GdiplusNotInitialized);
    // A failing GetPointCount answers 0 points.
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetLastStatus(), GdiplusNotInitialized);
    Pen pen(Color(255, 0, 0));
    EXPECT_EQ(pen.GetLastStatus(), GdiplusNotInitialized);
    SolidBrush brush(Color(255, 0, 0));
    EXPECT_EQ(brush.GetLastStatus(), GdiplusNotInitialized);
    Matrix matrix;
    EXPECT_EQ(matrix.GetLastStatus(), GdiplusNotInitialized);
    StringFormat format;
    EXPECT_EQ(format.GetLastStatus(), GdiplusNotInitialized);
}

// Start-ups nest, and each gets its own non-zero token. The count drops only for a token still
// outstanding, so 2 becomes 1 after the first shutdown and stays 1 through the repeated and the
// unknown token.
TEST(GdiplusStartup, NestedStartupsRunUntilTheLastShutdown)
{
    GdiplusStartupInput input;
    ULONG_PTR first = 0, second = 0;
    ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(CountGdiplusStartups(), 2);

    GdiplusShutdown(first);
    GdiplusShutdown(first);  // handed back twice: ignored
    GdiplusShutdown(12345);  // never handed out: ignored
    EXPECT_EQ(CountGdiplusStartups(), 1);
    // Made while one start-up is still active, so its creation succeeds.
    GraphicsPath running;
    EXPECT_EQ(running.GetLastStatus(), Ok);

    // Returning the last outstanding token brings the count to 0, after which new objects fail
    // again.
    GdiplusShutdown(second);
    EXPECT_EQ(CountGdiplusStartups(), 0);
    GraphicsPath stopped;
    EXPECT_EQ(stopped.GetLastStatus(), GdiplusNotInitialized);
    // The path made while GDI+ ran can no longer be used, but is deleted.
    EXPECT_EQ(running.AddLine(0.0f, 0.0f, 1.0f, 0.0f), GdiplusNotInitialized);
}

// A null token or a null input is InvalidParameter, and version 2 is UnsupportedGdiplusVersion.
TEST(GdiplusStartup, RefusesBadInput)
{
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    input.GdiplusVersion = 1;
    // Suppressing the background thread without an output struct is refused, since the caller
    // would get no hook functions.
    input.SuppressBackgroundThread = TRUE;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
    // None of the refused calls counted as a start-up.
    EXPECT_EQ(CountGdiplusStartups(), 0);

    GdiplusStartupOutput output = {};
    // The same input, still suppressing the thread, succeeds once an output struct is given, and
    // the hook pointers are filled in.
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
    ASSERT_NE(output.NotificationHook, nullptr);
    ULONG_PTR hookToken = 1;
    // The hook succeeds while GDI+ runs, and its token goes back through NotificationUnhook before
    // the shutdown.
    EXPECT_EQ(output.NotificationHook(&hookToken), Ok);
    output.NotificationUnhook(hookToken);
    GdiplusShutdown(token);
}

// Every wrapper adds one live object of its kind, and so does every heap object from Clone or
// GetBrush. All of them are released before the shutdown, so the final loop can expect zero for
// each kind.
TEST(GdiplusStartup, LiveCountsFollowEveryKindBackToZero)
{
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    {
        GraphicsPath path;
        path.AddEllipse(0.0f, 0.0f, 10.0f, 10.0f);
        GraphicsPath* clone = path.Clone();
        Pen pen(Color(0, 0, 255), 2);
        LinearGradientBrush linear(PointF(0, 0), PointF(10, 0), Color(255, 0, 0), Color(0, 0, 255));
        PathGradientBrush radial(&path);
        Brush* copy = radial.Clone();
        pen.SetBrush(&linear);  // the pen keeps a copy of its own
        Brush* fromPen = pen.GetBrush();
        Matrix matrix;
        StringFormat format;
        FontFamily family(u"Arial");
        // Two paths: the original and its clone.
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Path), 2u);
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Pen), 1u);
        // Five brushes: the linear brush, the radial brush, the radial clone, the copy the pen
        // holds after SetBrush, and the new object GetBrush returns.
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Brush), 5u);
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::Matrix), 1u);
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::StringFormat), 1u);
        EXPECT_EQ(CountLiveGdiplusObjects(GdiplusObjectKind::FontFamily), 1u);
        ASSERT_NE(fromPen, nullptr);
        EXPECT_EQ(fromPen->GetType(), BrushTypeLinearGradient);
        // GetBrush builds the wrapper subclass matching the brush type, so the dynamic_cast
        // succeeds.
        EXPECT_NE(dynamic_cast<LinearGradientBrush*>(fromPen), nullptr);
        EXPECT_NE(dynamic_cast<PathGradientBrush*>(copy), nullptr);
        // Clone and GetBrush return heap objects the caller owns, and without these deletes the
        // counts after the block would not be zero.
        delete fromPen;
        delete copy;
        delete clone;
    }
    for (GdiplusObjectKind kind : {GdiplusObjectKind::Path, GdiplusObjectKind::Pen, GdiplusObjectKind::Brush,
                                   GdiplusObjectKind::Matrix, GdiplusObjectKind::StringFormat,
                                   GdiplusObjectKind::FontFamily})
        EXPECT_EQ(CountLiveGdiplusObjects(kind), 0u);
    GdiplusShutdown(token);
}

using GdiplusCreation = GdiplusTest;

// FailGdiplusCreations makes the next creations of one kind fail; a count of 1 fails just one, as
// the second path shows. A failed creation answers OutOfMemory and leaves the wrapper without a
// native object.
TEST_F(GdiplusCreation, AFailedCreationAnswersOutOfMemoryAndLeavesNothing)
{
    winplat::test::FailGdiplusCreations(GdiplusObjectKind::Path, 1);
    GraphicsPath failed;
    EXPECT_EQ(failed.GetLastStatus(), OutOfMemory);
    GraphicsPath next;
    EXPECT_EQ(next.GetLastStatus(), Ok);
    next.AddLine(0.0f, 0.0f, 1.0f, 1.0f);
    // A failing Clone returns nullptr and records OutOfMemory on the source path.
    winplat::test::FailGdiplusCreations(GdiplusObjectKind::Path, 1);
    EXPECT_EQ(next.Clone(), nullptr);
    EXPECT_EQ(next.GetLastStatus(), OutOfMemory);

    winplat::test::FailGdiplusCreations(GdiplusObjectKind::Brush, 1);
    GraphicsPath ellipse;
    ellipse.AddEllipse(0.0f, 0.0f, 4.0f, 4.0f);
    // The armed failure is for brushes, so the path above is made normally and only this brush
    // fails.
    PathGradientBrush brush(&ellipse);
    EXPECT_EQ(brush.GetLastStatus(), OutOfMemory);
    // With no native brush, later calls are refused as InvalidParameter rather than repeating
    // OutOfMemory.
    EXPECT_EQ(brush.SetCenterColor(Color(1, 2, 3)), InvalidParameter);
}
