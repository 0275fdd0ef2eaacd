// The fixed texts of the content side: operator texts, the built-in sRGB
// profile (decoded with the engine's hex decoder, its header and description
// read as a colour-management system reads them) and the kind sets.
#include <gtest/gtest.h>

#include <string>

#include "GHexDecode.h"
#include "GMemoryInStream.h"
#include "GOClippingGroup.h"
#include "GOContentConstants.h"
#include "GOProcessOnceContent.h"
#include "ObjectModelTestSupport.h"

namespace {

// Compares constants used when writing page content with the exact bytes expected of them, by way
// of a helper that turns a buffer into a string. The profile test decodes the hex text in pieces,
// then walks the binary result by offsets read from the data itself. The last test turns kind sets
// into code lists and matches them against the sets their classes report.
std::string ConstTestText(const GBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

// Puts the most significant byte first: 00 00 0C 48 reads as 3144. Bytes are widened to unsigned
// before shifting, because a byte of 0x80 or more shifted by 24 would overflow a signed int.
uint32_t ConstTestBig32(const GBuffer& data, int32_t at) {
    return (static_cast<uint32_t>(data[at]) << 24) | (static_cast<uint32_t>(data[at + 1]) << 16) |
           (static_cast<uint32_t>(data[at + 2]) << 8) | data[at + 3];
}

}  // namespace

TEST(GOContentConstantsTest, OperatorTextsEndTheirLines) {
    using namespace GOOperatorText;
    struct Case {
        const GBuffer& text;
        const char* expected;
    };
    // Spaces and line ends are part of each text, since they separate an operator from its
    // operands and from what follows. The clip texts hold two operators, one setting the clip and
    // one ending the path without painting it.
    const Case cases[] = {
        {kSave, "q\n"},           {kRestore, "Q\n"},         {kBeginText, "BT\n"},
        {kEndText, "ET\n"},       {kClipEvenOdd, "W*\nn\n"}, {kClipNonZero, "W\nn\n"},
        {kTextClipMode, "7 Tr\n"}, {kShowArrayEnd, "] TJ\n"}, {kDo, " Do\n"},
        {kEndInlineImage, "\nEI\n"}, {kNameStart, " /"},     {kShading, " sh\n"},
        {kGlyphZero, "0 "},       {kFillColorName, " scn\n"}, {kExtGState, " gs\n"},
        {kIntent, " ri\n"},       {kInlinePS, " PS\n"},      {kDeviceCMYKOperand, "/DeviceCMYK"},
        {kFillStrokeEvenOdd, "B*\n"}, {kInlineImageData, "ID"}, {kStringStart, "("},
    };
    for (const Case& c : cases) EXPECT_EQ(ConstTestText(c.text), c.expected);
    EXPECT_EQ(ConstTestText(kDeviceGray), "DeviceGray");
    EXPECT_EQ(GOResourceManagerKeys::kProcSetKey, GName("ProcSet"));
    EXPECT_EQ(ConstTestText(GOResourceManagerKeys::kPropText), "Prop");
    EXPECT_EQ(ConstTestText(GOFactoryKeys::k_3DText), "3D");
    EXPECT_STREQ(GOTextPartStrings::kIdentityH, "Identity-H");
}

TEST(GOContentConstantsTest, TheBuiltInProfileIsTheSRGBProfile) {
    const GBuffer& hex = GOSRGBProfileHex();
    // Two hex digits make one byte, so 6288 digits must decode to the 3144 bytes checked below.
    EXPECT_EQ(hex.Length(), 6288);
    GMemoryInStream source(hex);
    GHexDecode decoder(source);
    GBuffer profile;
    // Pieces of at most 1000 bytes mean at least four reads, so the decoder also has to carry on
    // correctly from one call to the next.
    GBuffer piece;
    while (decoder.Read(piece, 1000) > 0) profile.Append(piece);
    ASSERT_EQ(profile.Length(), 3144);
    // The profile states its own size in its first four bytes, which must equal the decoded
    // length.
    EXPECT_EQ(ConstTestBig32(profile, 0), 3144u);
    EXPECT_EQ(ConstTestText(profile.Mid(36, 4)), "acsp");
    EXPECT_EQ(ConstTestText(profile.Mid(16, 4)), "RGB ");
    // The description tag: its ASCII text is "sRGB IEC61966-2.1".
    const uint32_t tags = ConstTestBig32(profile, 128);
    std::string description;
    for (uint32_t i = 0; i < tags; ++i) {
        // Entries start after the 128-byte header and the 4-byte tag count, and take 12 bytes
        // each: the third one (i = 2) is at 156.
        const int32_t entry = 132 + static_cast<int32_t>(12 * i);
        if (ConstTestText(profile.Mid(entry, 4)) != "desc") continue;
        const int32_t offset = static_cast<int32_t>(ConstTestBig32(profile, entry + 4));
        const int32_t count = static_cast<int32_t>(ConstTestBig32(profile, offset + 8));
        // The text follows 12 bytes of signature, reserved space and count. The count includes the
        // closing zero byte, so 18 yields the 17 characters expected.
        description = ConstTestText(profile.Mid(offset + 12, count - 1));
    }
    EXPECT_EQ(description, "sRGB IEC61966-2.1");
}

TEST(GOContentConstantsTest, KindSetsAreTheirCodesAlone) {
    struct Case {
        const GOTypeSet& set;
        int32_t code;
        const GOTypeSet& classSet;
    };
    // Each row pairs a set with its code and the set its class reports. The text field row repeats
    // its own set, so for that one only the code checks say anything.
    const Case cases[] = {
        {GOKindSets::kContent, 5, GOContent::ClassTypeSet()},
        {GOKindSets::kFormContent, 7, GOFormContent::ClassTypeSet()},
        {GOKindSets::kProcessOnceContent, 11, GOProcessOnceContent::PageTypeSet()},
        {GOKindSets::kText, 25, GOText::ClassTypeSet()},
        {GOKindSets::kForm, 28, GOForm::ClassTypeSet()},
        {GOKindSets::kClippingGroup, 48, GOClippingGroup::ClassTypeSet()},
        {GOKindSets::kTextClippingGroup, 49, GOTextClippingGroup::ClassTypeSet()},
        {GOKindSets::kTextField, 80, GOKindSets::kTextField},
    };
    for (const Case& c : cases) {
        GTable<int32_t> codes;
        GOTypeSet::ToCodes(c.set, codes);
        // Exactly one code is allowed, and asserting it first also makes the access to codes[0]
        // valid.
        ASSERT_EQ(codes.Count(), 1) << c.code;
        EXPECT_EQ(codes[0], c.code);
        // Only an overlap is asked for, so a class may report further kinds besides its own.
        EXPECT_TRUE(c.classSet.Intersects(c.set)) << c.code;
    }
}
