// The scripted colour dialog and the dialog record.
#include <gtest/gtest.h>

#include "winplat/dialogs.h"

using winplat::DialogAnswer;
using winplat::DialogKind;

namespace {

// Builds a request the dialog accepts. The owner is an arbitrary handle value that is only
// compared against the record, and CC_RGBINIT makes rgbResult the starting colour.
CHOOSECOLORW MakeRequest(COLORREF* custom, COLORREF start)
{
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = reinterpret_cast<HWND>(0x1234);
    choose.rgbResult = start;
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_SOLIDCOLOR;
    return choose;
}

}  // namespace

TEST(ColourDialog, AnswersFromTheScriptInOrder)
{
    COLORREF custom[16] = {};
    // Answers queue per dialog kind and are taken first in, first out.
    winplat::QueueDialogAnswer(DialogKind::Colour, DialogAnswer::Colour(RGB(10, 20, 30)));
    winplat::QueueDialogAnswer(DialogKind::Colour, DialogAnswer::Cancel());
    winplat::QueueDialogAnswer(DialogKind::SaveFile, DialogAnswer::Cancel());  // another kind's answer stays
    EXPECT_EQ(winplat::CountQueuedDialogAnswers(DialogKind::Colour), 2u);

    CHOOSECOLORW ok = MakeRequest(custom, RGB(1, 2, 3));
    // Takes the first queued colour answer and writes it into rgbResult.
    EXPECT_TRUE(ChooseColorW(&ok));
    EXPECT_EQ(ok.rgbResult, RGB(10, 20, 30));

    CHOOSECOLORW cancelled = MakeRequest(custom, RGB(4, 5, 6));
    // A scripted Cancel returns FALSE and leaves the starting colour in place.
    EXPECT_FALSE(ChooseColorW(&cancelled));
    EXPECT_EQ(cancelled.rgbResult, RGB(4, 5, 6));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "Cancel is no error";

    // With the colour queue empty the call fails as if cancelled, but the record marks it
    // unscripted.
    CHOOSECOLORW unscripted = MakeRequest(custom, RGB(7, 8, 9));
    EXPECT_FALSE(ChooseColorW(&unscripted));
    EXPECT_EQ(unscripted.rgbResult, RGB(7, 8, 9));
    EXPECT_EQ(winplat::CountQueuedDialogAnswers(DialogKind::SaveFile), 1u);

    std::vector<winplat::DialogRecord> record = winplat::TakeDialogRecord();
    ASSERT_EQ(record.size(), 3u);
    const bool scripted[3] = {true, true, false};
    const bool ended_ok[3] = {true, false, false};
    const COLORREF started[3] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    for (size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].kind, DialogKind::Colour);
        EXPECT_EQ(record[i].owner, reinterpret_cast<HWND>(0x1234));
        EXPECT_EQ(record[i].flags, static_cast<DWORD>(CC_RGBINIT | CC_SOLIDCOLOR));
        EXPECT_EQ(record[i].colour, started[i]);
        EXPECT_EQ(record[i].scripted, scripted[i]) << i;
        EXPECT_EQ(record[i].ok, ended_ok[i]) << i;
    }
    EXPECT_TRUE(winplat::TakeDialogRecord().empty());
}

TEST(ColourDialog, RefusesAWrongStructureWithoutTakingAnAnswer)
{
    COLORREF custom[16] = {};
    winplat::QueueDialogAnswer(DialogKind::Colour, DialogAnswer::Colour(RGB(1, 1, 1)));
    CHOOSECOLORW choose = MakeRequest(custom, 0);
    // Any size other than sizeof(CHOOSECOLORW) is refused with CDERR_STRUCTSIZE before an answer
    // is dequeued.
    choose.lStructSize = 64;
    EXPECT_FALSE(ChooseColorW(&choose));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_FALSE(ChooseColorW(nullptr));
    // A null custom-colour array is refused with CDERR_INITIALIZATION.
    choose = MakeRequest(nullptr, 0);
    EXPECT_FALSE(ChooseColorW(&choose));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    // None of the three refused calls took the queued answer or added a record entry.
    EXPECT_EQ(winplat::CountQueuedDialogAnswers(DialogKind::Colour), 1u);
    EXPECT_TRUE(winplat::TakeDialogRecord().empty());

    // Clears the leftover answer so it cannot be consumed by a later test.
    winplat::ResetDialogScript();
    EXPECT_EQ(winplat::CountQueuedDialogAnswers(DialogKind::Colour), 0u);
}

TEST(ColourDialog, AScriptedColourLosesItsTopByte)
{
    COLORREF custom[16] = {};
    // The top byte of a scripted colour is dropped, so 0xFF112233 comes back as 0x00112233.
    winplat::QueueDialogAnswer(DialogKind::Colour, DialogAnswer::Colour(0xFF112233));
    CHOOSECOLORW choose = MakeRequest(custom, 0);
    ASSERT_TRUE(ChooseColorW(&choose));
    EXPECT_EQ(choose.rgbResult, 0x00112233u);
}
