// LDateTime: calendar arithmetic, fixed-form and locale texts, parsing and
// validation, under UTC and a zone with daylight saving; the runtime's
// range 1970..3000.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "date_time_support.h"
#include "foundation/LDateTime.h"
#include "winplat/crt_time.h"
#include "winplat/locale.h"

namespace {

using vtest::UseZone;
using vtest::At;

// Formats into a 260-character buffer and returns a u16string, so the tests can compare it with
// EXPECT_EQ and print it on a mismatch.
std::u16string Iso(const LDateTime& t)
{
    WCHAR text[260];
    t.FormatIso(text);
    return text;
}


// Every TEST_P below runs once for each zone named at INSTANTIATE_TEST_SUITE_P, and each run's
// zone is set in SetUp.
class DateTime : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The zone is applied first. Date order 0 is then forced and the cached order reset, so a
        // locale order set by an earlier test cannot leak into this one.
        UseZone(GetParam());
        winplat::test::SetLocaleDateOrder(0);
        LResetLocaleDateOrder();
    }
};

TEST_P(DateTime, YearsMapAsTwoDigitsSince1900OrCalendarYears)
{
    // Years 17 and 117 both give the same moment as 2017, and 99 gives 1999.
    LDateTime full = At(2017, 3, 8);
    EXPECT_EQ(At(17, 3, 8).GetSeconds(), full.GetSeconds());
    EXPECT_EQ(At(117, 3, 8).GetSeconds(), full.GetSeconds());
    EXPECT_EQ(Iso(At(99, 1, 1)), u"1999-01-01 00:00:00");
    // Out-of-range parts roll over: day 32 of January is 1 February, and month 0 is December of
    // the year before.
    EXPECT_EQ(Iso(At(2017, 1, 32)), u"2017-02-01 00:00:00");
    EXPECT_EQ(Iso(At(2017, 0, 15)), u"2016-12-15 00:00:00");
}

TEST_P(DateTime, AddMonthsKeepsTheDayWithinTheMonth)
{
    struct Case {
        LDateTime from;
        int months;
        const char16_t* expected;
    } cases[] = {{At(2016, 12, 15, 10), 12, u"2017-12-15 10:00:00"},
                 {At(2017, 1, 31, 10), 1, u"2017-02-28 10:00:00"},
                 {At(2016, 1, 31, 10), 1, u"2016-02-29 10:00:00"},
                 {At(2017, 3, 15, 10), -3, u"2016-12-15 10:00:00"},
                 {At(2017, 1, 15, 10), -13, u"2015-12-15 10:00:00"},
                 {At(2017, 1, 15, 10), -12, u"2016-01-15 10:00:00"}};
    // Months are added with the day clamped to the target month. 31 January plus one month gives
    // 28 February in 2017 and 29 February in the leap year 2016. Minus 13 months from January 2017
    // gives December 2015.
    for (const Case& c : cases) {
        LDateTime out;
        ASSERT_TRUE(c.from.AddMonths(out, c.months));
        EXPECT_EQ(Iso(out), c.expected) << c.months;
    }
}

TEST_P(DateTime, FixedFormsOfATimeAndOfZero)
{
    LDateTime t = At(2017, 3, 8, 13, 5, 9);
    WCHAR date[kLIsoDateSize], time[kLIsoTimeSize], out[260];
    t.FormatIsoParts(date, time);
    EXPECT_EQ(std::u16string(date), u"2017-03-08");
    EXPECT_EQ(std::u16string(time), u"13:05:09");
    t.FormatIsoPartsShort(date, time);
    EXPECT_EQ(std::u16string(time), u"13:05");
    t.FormatIsoShort(out);
    EXPECT_EQ(std::u16string(out), u"2017-03-08 13:05");
    t.FormatTimeDashed(out);
    EXPECT_EQ(std::u16string(out), u"13-05-09");
    t.FormatTime(out);
    EXPECT_EQ(std::u16string(out), u"13:05:09");
    t.FormatTimeShort(out);
    EXPECT_EQ(std::u16string(out), u"13:05");

    // A default LDateTime is zero. Its ISO parts come out empty, and the full form is just the
    // separating space between an empty date and an empty time.
    LDateTime zero;
    date[0] = u'x';
    time[0] = u'x';
    zero.FormatIsoParts(date, time);
    EXPECT_EQ(std::u16string(date), u"");
    EXPECT_EQ(std::u16string(time), u"");
    zero.FormatIso(out);
    EXPECT_EQ(std::u16string(out), u" ");
    zero.FormatShortDate(out);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(zero.GetSecondsOfDay(), 0);
}

TEST_P(DateTime, ATimeThatCannotBeDecodedFormatsAsZero)
{
    // Past 3000-12-31 23:59:59 UTC the runtime refuses the time.
    LDateTime far(crt::kMaxTime64 + 10);
    // The buffers start as "x" so the test can see that they are emptied, not left alone.
    WCHAR date[kLIsoDateSize] = u"x", time[kLIsoTimeSize] = u"x", out[260] = u"x";
    far.FormatIsoParts(date, time);
    EXPECT_EQ(std::u16string(date), u"");
    far.FormatTime(out);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(far.GetSecondsOfDay(), 0);
    EXPECT_EQ(far.GetWeekdayBit(), 0);
    // A negative time formats like zero, as a lone space.
    LDateTime negative(-5);
    negative.FormatIso(out);
    EXPECT_EQ(std::u16string(out), u" ");
}

TEST_P(DateTime, ShortDateFollowsTheLocaleOrder)
{
    LDateTime t = At(2017, 3, 8);
    // Order 0 puts month, day, year; order 1 puts day, month, year; order 2 puts year, month, day.
    const char16_t* expected[] = {u"03/08/17", u"08/03/17", u"17/03/08"};
    for (int order = 0; order < 3; ++order) {
        winplat::test::SetLocaleDateOrder(order);
        LResetLocaleDateOrder();
        EXPECT_EQ(LGetLocaleDateOrder(), order);
        WCHAR out[260];
        t.FormatShortDate(out);
        EXPECT_EQ(std::u16string(out), expected[order]);
    }
}

// The expected texts are the same under every zone of the suite.
TEST_P(DateTime, LocaleFormsAreEnglishUnitedStates)
{
    LDateTime t = At(2017, 3, 8, 13, 5, 9);
    WCHAR out[260];
    t.FormatLocaleDate(out);
    EXPECT_EQ(std::u16string(out), u"3/8/2017");
    t.FormatLocaleTime(out);
    EXPECT_EQ(std::u16string(out), u"1:05:09 PM");
    t.FormatLocale(out);
    EXPECT_EQ(std::u16string(out), u"3/8/2017 1:05:09 PM");
}

TEST_P(DateTime, ParseLocaleDateInEachOrder)
{
    struct Case {
        int order;
        const char16_t* text;
        const char16_t* expected;  // null: 0
    } cases[] = {{1, u"8.3.2017", u"2017-03-08 00:00:00"},
                 {0, u"3/8/17", u"2017-03-08 00:00:00"},
                 {2, u"2017-03-08", u"2016-12-01 00:00:00"},
                 {0, u"", nullptr},
                 {0, u"abc", nullptr},
                 // Digits past the ninth of a field are ignored, not overflowed.
                 {0, u"3/8/00000000000000000000017", u"2000-03-08 00:00:00"}};
    for (const Case& c : cases) {
        winplat::test::SetLocaleDateOrder(c.order);
        LResetLocaleDateOrder();
        // The output starts at 12345, so text that parses to nothing visibly sets it to 0 while
        // the call still returns true.
        LDateTime out(12345);
        ASSERT_TRUE(LDateTime::ParseLocaleDate(out, c.text));
        if (c.expected)
            EXPECT_EQ(Iso(out), c.expected) << c.order;
        else
            EXPECT_EQ(out.GetSeconds(), 0);
    }
}

TEST_P(DateTime, ParseIsoAndBack)
{
    LDateTime out;
    ASSERT_TRUE(LDateTime::ParseIso(out, u"2017-03-08 13:05:09"));
    EXPECT_EQ(Iso(out), u"2017-03-08 13:05:09");
    ASSERT_TRUE(LDateTime::ParseIso(out, u"2017-03-08"));
    EXPECT_EQ(Iso(out), u"2017-03-08 00:00:00");
    // Year 0 gives 2000, and an empty time part gives midnight.
    ASSERT_TRUE(LDateTime::ParseIsoParts(out, u"0-1-1", u""));
    EXPECT_EQ(Iso(out), u"2000-01-01 00:00:00");
    ASSERT_TRUE(LDateTime::ParseIso(out, u""));
    EXPECT_EQ(out.GetSeconds(), 0);
    LDateTime kept(777);
    // A moment past the runtime's range is refused, and the target keeps its earlier value of 777.
    EXPECT_FALSE(LDateTime::ParseIso(kept, u"3001-01-02 00:00:00"));
    EXPECT_EQ(kept.GetSeconds(), 777);
}

TEST_P(DateTime, TimeOfDayFromSecondsAndText)
{
    LDateTime t = At(2017, 3, 8, 13, 5, 9);
    // 13 × 3600 + 5 × 60 + 9 = 47109 seconds since midnight.
    EXPECT_EQ(t.GetSecondsOfDay(), 13 * 3600 + 5 * 60 + 9);
    // 3600 × 22 + 61 = 79261 seconds, which is 22:01:01 on the same date.
    t.SetTimeOfDay(3600 * 22 + 61);
    EXPECT_EQ(Iso(t), u"2017-03-08 22:01:01");
    t.SetTimeOfDayText(u"7:8:9");
    EXPECT_EQ(Iso(t), u"2017-03-08 07:08:09");
    // A fourth field after the seconds is ignored.
    t.SetTimeOfDayText(u"1:2:3:45");
    EXPECT_EQ(Iso(t), u"2017-03-08 01:02:03");
    // A run of digits stops after nine: no overflow, a normalised hour.
    t.SetTimeOfDayText(u"000000001999999999999");
    EXPECT_EQ(Iso(t), u"2017-03-08 01:00:00");
    LDateTime zero;
    // A zero LDateTime stays zero when only a time text is applied.
    zero.SetTimeOfDayText(u"10:00");
    EXPECT_EQ(zero.GetSeconds(), 0);
    // 64 is 1 << 6, so Sunday gives bit 0 and Saturday gives bit 6.
    EXPECT_EQ(At(2017, 3, 5).GetWeekdayBit(), 1);   // a Sunday
    EXPECT_EQ(At(2017, 3, 11).GetWeekdayBit(), 64); // a Saturday
}

// Test names cannot hold '/', so the name generator turns "Europe/Berlin" into "Europe_Berlin".
INSTANTIATE_TEST_SUITE_P(Zones, DateTime, ::testing::Values("UTC", "Europe/Berlin", "America/New_York"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

TEST(DateTimeZone, DaylightSavingIsTheZones)
{
    UseZone("Europe/Berlin");
    // 2017-03-26 02:30 does not exist in Berlin; the runtime moves it on.
    LDateTime summer = At(2017, 7, 1, 12);
    LDateTime winter = At(2017, 1, 1, 12);
    // Noon in Berlin is 11:00 UTC in January and 10:00 UTC in July, so the gap is a whole number
    // of days minus 3600 seconds. Taken modulo 86400, that leaves 82800.
    EXPECT_EQ((summer.GetSeconds() - winter.GetSeconds()) % 86400, 86400 - 3600);
    UseZone("UTC");
    // Under UTC, 2017-03-08 00:00 is 1488931200 seconds.
    EXPECT_EQ(At(2017, 3, 8).GetSeconds(), 1488931200);
}

TEST(DateTimeRange, TheRuntimeTakes1970To3000)
{
    UseZone("UTC");
    LDateTime t(99);
    EXPECT_TRUE(LDateTime::FromParts(t, 1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(t.GetSeconds(), 0);
    EXPECT_TRUE(LDateTime::FromParts(t, 3000, 12, 31, 23, 59, 59));
    EXPECT_EQ(t.GetSeconds(), crt::kMaxTime64);
    LDateTime kept(99);
    EXPECT_FALSE(LDateTime::FromParts(kept, 3001, 1, 1, 0, 0, 0));
    EXPECT_FALSE(LDateTime::FromParts(kept, 1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(kept.GetSeconds(), 99);
    // The runtime call is checked directly: one second past kMaxTime64 fails and sets tm_year to
    // -1. At kMaxTime64 itself it succeeds with tm_year 1100, the year 3000 counted from 1900.
    std::tm fields{};
    crt::time64_t outside = crt::kMaxTime64 + 1;
    EXPECT_NE(crt::_localtime64_s(&fields, &outside), 0);
    EXPECT_EQ(fields.tm_year, -1);
    crt::time64_t last = crt::kMaxTime64;
    EXPECT_EQ(crt::_localtime64_s(&fields, &last), 0);
    EXPECT_EQ(fields.tm_year, 1100);
}

TEST(DateTimeNow, TheFixedClockIsNow)
{
    // The fixed clock makes Now and _time64 both return 1488931200. It is released at the end, so
    // later tests see the running clock.
    winplat::test::FixCurrentTime(true, 1488931200);
    EXPECT_EQ(LDateTime::Now().GetSeconds(), 1488931200);
    crt::time64_t now = 0;
    EXPECT_EQ(crt::_time64(&now), 1488931200);
    EXPECT_EQ(now, 1488931200);
    LDateTime zero;
    UseZone("UTC");
    // A zero LDateTime takes today's date from the clock, so a time of day of 60 gives 1488931200
    // + 60 = 1488931260.
    zero.SetTimeOfDay(60);
    EXPECT_EQ(zero.GetSeconds(), 1488931260);
    winplat::test::FixCurrentTime(false);
}

TEST(DateValidation, IsoDatesAndTimes)
{
    UseZone("UTC");
    struct Case {
        const char16_t* text;
        bool date;
        bool dateTime;
    } cases[] = {{u"", true, false},
                 {u"2038-12-31", true, false},
                 {u"2039-01-01", false, false},
                 {u"2016-02-29", true, false},
                 {u"2017-02-29", false, false},
                 {u"2017-03-08", true, false},
                 {u"2017-03-08 23:59:59", true, true},
                 {u"2017-03-08 24:00:00", true, false},
                 {u"1969-12-31 00:00:00", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LIsValidIsoDate(c.text), c.date) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(LIsValidIsoDateTime(c.text), c.dateTime);
    }
    // A null text is treated like the empty one: a valid date, not a valid date and time.
    EXPECT_FALSE(LIsValidIsoDateTime(nullptr));
    EXPECT_TRUE(LIsValidIsoDate(nullptr));
}

TEST(Calendar, LeapYearsDaysAndBuildDate)
{
    EXPECT_TRUE(LIsLeapYear(2000));
    EXPECT_FALSE(LIsLeapYear(1900));
    EXPECT_TRUE(LIsLeapYear(2016));
    EXPECT_EQ(LDaysInMonth(2016, 2), 29);
    EXPECT_EQ(LDaysInMonth(2017, 2), 28);
    EXPECT_EQ(LDaysInMonth(2017, 4), 30);
    // A month outside 1 to 12 gives 0 days.
    EXPECT_EQ(LDaysInMonth(2017, 13), 0);
    EXPECT_EQ(LDaysInMonth(2017, 0), 0);
    UseZone("UTC");
    EXPECT_EQ(Iso(LDateTime::ParseBuildDate("Mar  8 2017")), u"2017-03-08 00:00:00");
    // An unknown month name gives month 0, so the result equals At(2017, 0, 8), which is 8
    // December 2016.
    EXPECT_EQ(LDateTime::ParseBuildDate("Foo  8 2017").GetSeconds(), At(2017, 0, 8).GetSeconds());
    EXPECT_TRUE(LDateTime::GetBuildDate().IsSet());
}

TEST(ScheduleWindow, AcrossMidnight)
{
    // 22:00 to 06:00, every weekday.
    EXPECT_FALSE(LIsInScheduleWindow(100, 12 * 3600, 1, 0, 0, 79200, 21600, 0x7F));
    // 12:00 falls outside the 79200-to-21600 window, while 23:00 before midnight and 05:00 after
    // it fall inside.
    EXPECT_TRUE(LIsInScheduleWindow(100, 23 * 3600, 1, 0, 0, 79200, 21600, 0x7F));
    EXPECT_TRUE(LIsInScheduleWindow(100, 5 * 3600, 1, 0, 0, 79200, 21600, 0x7F));
    // With the third argument 2 and the mask 0x01, 05:00 is refused even though it lies inside the
    // window.
    EXPECT_FALSE(LIsInScheduleWindow(100, 5 * 3600, 2, 0, 0, 79200, 21600, 0x01));
    // With the fourth argument 200, above the first argument of 100, the answer is false inside
    // the window.
    EXPECT_FALSE(LIsInScheduleWindow(100, 5 * 3600, 1, 200, 0, 79200, 21600, 0x7F));
    // A fifth argument of 100 gives false here. The next line shows that 101, with a window
    // covering the whole day from 0 to 86400, gives true.
    EXPECT_FALSE(LIsInScheduleWindow(100, 5 * 3600, 1, 0, 100, 79200, 21600, 0x7F));
    EXPECT_TRUE(LIsInScheduleWindow(100, 5 * 3600, 1, 0, 101, 0, 86400, 0x7F));
}

}  // namespace
