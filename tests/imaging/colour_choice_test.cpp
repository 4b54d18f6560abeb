// The colour dialogs answer from the dialog script: OK takes the chosen
// colour, Cancel leaves the colour; colours kept in the user's settings.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/ColourDialogs.h"
#include "imaging/ColourSettings.h"
#include "winplat/dialogs.h"

namespace {

using winplat::DialogAnswer;
using winplat::DialogKind;

// Each call takes one queued answer. OK stores the colour, and Cancel returns false and keeps the
// colour. The dialog record must show the owner window and the colour the dialog started from.
TEST(ColourChoice, DialogStartsAtTheColourAndTakesTheAnswer)
{
    HWND window = reinterpret_cast<HWND>(0x1234);
    struct Call {
        bool forOwner;
        DialogAnswer answer;
        bool ok;
        uint32_t after;
    } calls[] = {
        {true, DialogAnswer::Colour(0x00336699), true, 0x00336699},
        {true, DialogAnswer::Cancel(), false, 0x00336699},
        {false, DialogAnswer::Colour(0x00010203), true, 0x00010203},
        {false, DialogAnswer::Cancel(), false, 0x00010203},
    };
    Colour colour(0x00FF00);
    // Tracks the colour the next dialog must start from; it is updated after each call.
    uint32_t before = colour.GetColorRef();
    for (const Call& call : calls) {
        winplat::QueueDialogAnswer(DialogKind::Colour, call.answer);
        // Both variants must record the same window as owner.
        bool ok = call.forOwner ? ChooseColourForOwner(colour, LDialogOwner(window), 1, 2)
                                : ChooseColourForWindow(colour, window);
        EXPECT_EQ(ok, call.ok);
        EXPECT_EQ(colour.GetColorRef(), call.after);
        std::vector<winplat::DialogRecord> record = winplat::TakeDialogRecord();
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(record[0].owner, window);
        EXPECT_EQ(record[0].flags, 0x81u);
        EXPECT_EQ(record[0].colour, before);
        before = colour.GetColorRef();
    }
    // Nothing scripted: cancelled.
    EXPECT_FALSE(ChooseColourForOwner(colour, LDialogOwner()));
    EXPECT_EQ(colour.GetColorRef(), before);
}

TEST(ColourChoice, SettingsKeepThePackedValue)
{
    Colour fallback(1, 2, 3);
    // An unset setting reads as the fallback.
    EXPECT_EQ(ReadColourSetting(u"Colours", u"Border", fallback).GetColorRef(), fallback.GetColorRef());
    WriteColourSetting(u"Colours", u"Border", Colour(0xFF, 0x80, 0x00));
    // Colour(0xFF, 0x80, 0x00) packs as 0x0080FF: GetColorRef keeps red in the low byte, as a
    // Windows COLORREF does.
    EXPECT_EQ(ReadColourSetting(u"Colours", u"Border", fallback).GetColorRef(), 0x0080FFu);
}

}  // namespace
