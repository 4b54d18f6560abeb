// The GDI+ session: GDI+ runs while a session lives, and the session's
// table holds the encoders GDI+ lists under "JPEG", "GIF", "TIFF" and
// "PNG".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "winplat/gdiplus.h"
#include "winplat/testing.h"

namespace {

using winplat::test::CountGdiplusStartups;

// The class identifier GDI+ lists for a FormatDescription, read while a
// start-up of the test's own runs.
CLSID ListedEncoder(const std::u16string& description)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    UINT count = 0, size = 0;
    EXPECT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
    std::vector<unsigned char> block(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    EXPECT_EQ(Gdiplus::GetImageEncoders(count, size, codecs), Gdiplus::Ok);
    CLSID found = GUID_NULL;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].FormatDescription && description == codecs[i].FormatDescription)
            found = codecs[i].Clsid;
    }
    Gdiplus::GdiplusShutdown(token);
    return found;
}

TEST(GdiplusSession, RunsGdiplusAndNamesTheFourEncoders)
{
    const struct {
        int index;
        const char16_t* description;
    } encoders[] = {
        {LGdiplusSession::kJpeg, u"JPEG"},
        {LGdiplusSession::kGif, u"GIF"},
        {LGdiplusSession::kTiff, u"TIFF"},
        {LGdiplusSession::kPng, u"PNG"},
    };
    ASSERT_EQ(CountGdiplusStartups(), 0);
    {
        LGdiplusSession session;
        EXPECT_EQ(CountGdiplusStartups(), 1);
        for (const auto& e : encoders) {
            SCOPED_TRACE(e.index);
            CLSID listed = ListedEncoder(e.description);
            EXPECT_NE(listed, GUID_NULL);
            EXPECT_EQ(session.GetEncoder(e.index), listed);
        }
        // The BMP encoder is not in the table, and nothing lies beyond it.
        EXPECT_NE(session.GetEncoder(LGdiplusSession::kJpeg), ListedEncoder(u"BMP"));
        EXPECT_EQ(session.GetEncoder(-1), GUID_NULL);
        EXPECT_EQ(session.GetEncoder(LGdiplusSession::kEncoderCount), GUID_NULL);
    }
    EXPECT_EQ(CountGdiplusStartups(), 0);
}

TEST(GdiplusSession, AnInnerSessionLeavesTheOuterOneRunning)
{
    auto outer = std::make_unique<LGdiplusSession>();
    {
        LGdiplusSession inner;
        EXPECT_EQ(CountGdiplusStartups(), 2);
        EXPECT_EQ(inner.GetEncoder(LGdiplusSession::kPng), outer->GetEncoder(LGdiplusSession::kPng));
        EXPECT_NE(inner.GetEncoder(LGdiplusSession::kPng), GUID_NULL);
    }
    EXPECT_EQ(CountGdiplusStartups(), 1);
    // GDI+ still answers for the outer session.
    UINT count = 0, size = 0;
    EXPECT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
    EXPECT_GT(count, 0u);
    outer.reset();
    EXPECT_EQ(CountGdiplusStartups(), 0);
    EXPECT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::GdiplusNotInitialized);
}

}  // namespace
