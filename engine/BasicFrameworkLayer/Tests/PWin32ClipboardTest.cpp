#include "PWin32Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GBuffer.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"
#include "platform/PlatformClipboard.h"

namespace {

using strtest::U16;
using strtest::UnitsOf;

// What the store holds in a format, read around the service.
bool StoreHolds(uint32_t format, std::vector<uint8_t>& data) {
    ovplatform::OpenClipboard();
    const bool found = ovplatform::GetClipboardData(format, data);
    ovplatform::CloseClipboard();
    return found;
}

void PutRaw(uint32_t format, const std::vector<uint8_t>& data) {
    ovplatform::OpenClipboard();
    ovplatform::EmptyClipboard();
    ovplatform::SetClipboardData(format, data);
    ovplatform::CloseClipboard();
}

// The platform line end is a process-wide setting: put it back after a test
// that changes it.
class LineEndScope {
public:
    LineEndScope(bool cr, bool lf) : fCR(GBufferWritesCR()), fLF(GBufferWritesLF()) { GBufferSetLineEnds(cr, lf); }
    ~LineEndScope() { GBufferSetLineEnds(fCR, fLF); }

private:
    bool fCR;
    bool fLF;
};

}  // namespace

// Text in any encoding comes back whole through the Unicode form, also when
// the code page lacks some of its characters; the 8-bit form holds the code
// page's bytes with "@" for what it lacks.
TEST(PWin32ClipboardTest, TextRoundTripsThroughUnicodeWhateverItsEncoding) {
    struct Case {
        GString text;
        std::u16string units;
        std::string narrow;
    };
    const Case cases[] = {
        {GString("plain ASCII"), u"plain ASCII", "plain ASCII"},
        {GString("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC", GUTF8Encoding::Instance()),
         u"Gr\u00FC\u00DFe \u20AC \u65E5\u672C", "Gr\xFC\xDF" "e \x80 @@"},
        {GString("caf\xE9 \x93q\x94", GWinAnsiEncoding::Instance()), u"caf\u00E9 \u201Cq\u201D", "caf\xE9 \x93q\x94"},
        {U16(u"\U0001F600 \u0416"), u"\U0001F600 \u0416", "@ @"},
    };
    PWin32Clipboard clipboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.narrow));
        clipboard.SetText(c.text);
        GString back("stale");
        ASSERT_TRUE(clipboard.GetText(back));
        EXPECT_TRUE(back.IsUnicode());
        EXPECT_EQ(UnitsOf(back), c.units);
        EXPECT_EQ(clipboard.GetTextLength(), static_cast<int32_t>(c.narrow.size()));

        std::vector<uint8_t> data;
        ASSERT_TRUE(StoreHolds(ovplatform::kClipboardText, data));
        EXPECT_EQ(std::string(data.begin(), data.end()), c.narrow + std::string(1, '\0'));
        ASSERT_TRUE(StoreHolds(ovplatform::kClipboardUnicodeText, data));
        ASSERT_EQ(data.size(), c.units.size() * 2 + 2);
        EXPECT_EQ(data[data.size() - 1], 0);
        EXPECT_EQ(data[data.size() - 2], 0);
    }
}

TEST(PWin32ClipboardTest, LineEndsBecomeThePlatformConvention) {
    PWin32Clipboard clipboard;
    const GString mixed("a\nb\rc\r\nd\n");
    {
        LineEndScope crlf(true, true);
        clipboard.SetText(mixed);
        GString back;
        ASSERT_TRUE(clipboard.GetText(back));
        EXPECT_EQ(UnitsOf(back), u"a\r\nb\r\nc\r\nd\r\n");
        EXPECT_EQ(clipboard.GetTextLength(), 12);
    }
    {
        LineEndScope lf(false, true);
        clipboard.SetText(mixed);
        GString back;
        ASSERT_TRUE(clipboard.GetText(back));
        EXPECT_EQ(UnitsOf(back), u"a\nb\nc\nd\n");
        EXPECT_EQ(clipboard.GetTextLength(), 8);
    }
}

// Bytes go on unchanged as 8-bit text only; reading them back decodes the
// code page, and the length counts up to the first zero byte.
TEST(PWin32ClipboardTest, BytesArePutAsEightBitText) {
    PWin32Clipboard clipboard;
    clipboard.SetText(U16(u"replaced \u65E5"));
    const char raw[] = "caf\xE9 \x80\0tail";
    ASSERT_TRUE(clipboard.SetBytes(GBuffer(raw, sizeof(raw) - 1)));
    EXPECT_EQ(clipboard.GetTextLength(), 6);
    EXPECT_FALSE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText));

    std::vector<uint8_t> data;
    ASSERT_TRUE(StoreHolds(ovplatform::kClipboardText, data));
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string(raw, sizeof(raw) - 1) + std::string(1, '\0'));

    GString back;
    ASSERT_TRUE(clipboard.GetText(back));
    EXPECT_EQ(back.Encoding(), GPlatformEncoding::Default());
    EXPECT_EQ(UnitsOf(back), u"caf\u00E9 \u20AC");

    ASSERT_TRUE(clipboard.SetBytes(GBuffer()));
    EXPECT_EQ(clipboard.GetTextLength(), 0);
    ASSERT_TRUE(clipboard.GetText(back));
    EXPECT_TRUE(back.IsEmpty());
}

TEST(PWin32ClipboardTest, EmptyClipboardAndEmptyText) {
    PWin32Clipboard clipboard;
    PutRaw(ovplatform::kClipboardText, {});
    ovplatform::OpenClipboard();
    ovplatform::EmptyClipboard();
    ovplatform::CloseClipboard();
    EXPECT_EQ(clipboard.GetTextLength(), 0);
    GString out("left over");
    EXPECT_TRUE(clipboard.GetText(out));
    EXPECT_TRUE(out.IsEmpty());

    clipboard.SetText(GString());
    EXPECT_EQ(clipboard.GetTextLength(), 0);
    EXPECT_TRUE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText));
    EXPECT_TRUE(clipboard.GetText(out));
    EXPECT_TRUE(out.IsEmpty());
}

// Data that another writer left without its terminator is read within its
// size, never past it.
TEST(PWin32ClipboardTest, UnterminatedDataIsReadWithinItsSize) {
    PWin32Clipboard clipboard;
    PutRaw(ovplatform::kClipboardText, {'a', 'b', 'c'});
    EXPECT_EQ(clipboard.GetTextLength(), 3);
    GString out;
    ASSERT_TRUE(clipboard.GetText(out));
    EXPECT_EQ(UnitsOf(out), u"abc");

    // Units up to the first zero unit; an odd last byte is no unit.
    PutRaw(ovplatform::kClipboardUnicodeText, {'x', 0, 'y', 0, 'z'});
    ASSERT_TRUE(clipboard.GetText(out));
    EXPECT_EQ(UnitsOf(out), u"xy");
    PutRaw(ovplatform::kClipboardUnicodeText, {'x', 0, 0, 0, 'y', 0});
    ASSERT_TRUE(clipboard.GetText(out));
    EXPECT_EQ(UnitsOf(out), u"x");
}

TEST(PWin32ClipboardTest, ClipboardIsClosedAfterEveryOperation) {
    PWin32Clipboard clipboard;
    clipboard.SetText(GString("x"));
    GString out;
    clipboard.GetText(out);
    clipboard.GetTextLength();
    clipboard.SetBytes(GBuffer("y"));
    // Closing fails when the calling thread does not hold it open.
    EXPECT_FALSE(ovplatform::CloseClipboard());
}
