// The content writer on small streams and hand-built trees: the exact bytes
// it writes for the state it must establish (numbers, colours by
// difference, dashes, nesting, text arrays, clip text), the kinds of element
// the parser does not make yet, glyph and failure handling; and, as the
// oracle for everything else, the tree parsed back from what it wrote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GOBeginCompatibility.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GOEndCompatibility.h"
#include "GOException.h"
#include "GOExtGStateResource.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOGeneratorTestSupport.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOXObject.h"
#include "GOInlinePS.h"
#include "GOMark.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOResourceManager.h"
#include "GOShading.h"
#include "GOSimpleException.h"
#include "GOTextTestSupport.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GMemoryInStream.h"
#include "ObjectModelTestSupport.h"

namespace {

// The length comes from the buffer, not from a terminating zero, so binary bytes such as inline
// image data stay in the string.
std::string GenStr(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" in "aaa"
// gives 2. Callers put a newline or a blank into the part so that an operator is not found inside
// a longer word.
size_t GenCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Reading and writing share one resource manager, made on first use over fResources. A test that
// needs further resources therefore calls FreshResources, adds its entries to fResources, and only
// then parses; the bytes, the parsed tree and the resources left behind can then be checked
// against each other.
class GOContentGeneratorTest : public gotexttest::TextTest {
protected:
    void SetUp() override {
        gotexttest::TextTest::SetUp();
        // The font has to exist before FreshResources, which puts its object into the new font
        // dictionary. The codes a, b and c are 500, 600 and 700 wide, so a mixed-up glyph shows in
        // the text positions.
        fFont = SimpleFont({{'a', 500}, {'b', 600}, {'c', 700}});
        FreshResources();
    }

    // A written content prunes its resources to what it names: each round
    // trip starts from resources of its own.
    void FreshResources() {
        // The font object is the same in each round, but the dictionaries around it are new.
        // Dropping the manager matters as much as replacing the dictionary: a kept one would go on
        // working with the resources that the previous writing pruned.
        GADict fonts(fDoc, kGADirect);
        fonts.Put(GName("F1"), fFont->GetObject());
        fResources = GADict(fDoc, kGADirect);
        fResources.Put(GName("Font"), fonts);
        fManager.reset();
    }

    // The stream has no filters, so the parser reads exactly the bytes of the text. The size is
    // passed along, which lets the data hold zero bytes.
    GAStream Stream(const std::string& data) const {
        const GTable<GAFilter> none;
        return GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())), none, 1);
    }

    // The stream parsed into `content` with the fixture's resources (one
    // manager for reading and writing, as a page has).
    void Parse(const std::string& data, GOContent& content) {
        GTable<GAStream> streams;
        streams.Append(Stream(data));
        GOContentParser parser;
        parser.Parse(streams, &Manager(), content);
    }

    // Created on demand, so that a test can still add to fResources after FreshResources. The
    // reference is good until the next FreshResources, which destroys the manager.
    GOResourceManager& Manager() {
        if (!fManager) fManager.reset(new GOResourceManager(fResources));
        return *fManager;
    }

    // Writing changes the manager's resources as well as producing bytes: entries the content does
    // not name are pruned. What a test looks up in Manager() afterwards is the state this call
    // left. An exception of the generator passes through to the caller.
    std::string Write(GOContent& content) {
        GBuffer out;
        GOContentGenerator::Generate(content, Manager(), out);
        return GenStr(out);
    }

    // Parsed, written, and the written bytes.
    std::string Regenerate(const std::string& data) {
        // Gives the bytes without comparing trees, for tests that state the exact output. An
        // exception is not caught here and fails the test.
        FreshResources();
        GOPageContent content(nullptr);
        Parse(data, content);
        return Write(content);
    }

    // The tree of `data` and the tree parsed back from its written form
    // agree; the written bytes are returned.
    std::string ExpectRoundTrip(const std::string& data) {
        // Declared outside the try block so that the failure message can show what was written
        // when the second parse throws; it is still empty when the first parse or the writing
        // does.
        std::string written;
        FreshResources();
        try {
            GOPageContent original(nullptr);
            Parse(data, original);
            written = Write(original);
            GOPageContent again(nullptr);
            // Parsed with the manager the writing has just pruned, without fresh resources in
            // between. A name that the stream uses but the writer dropped from the resources
            // therefore fails here, and not only a wrong operator.
            Parse(written, again);
            EXPECT_EQ(gogentest::CompareTrees(gogentest::DescribeTree(original), gogentest::DescribeTree(again)), "")
                << "stream: " << data << "\nwritten:\n" << written;
        } catch (const GException& e) {
            ADD_FAILURE() << "exception " << e.GetID() << " for " << data << "\nwritten:\n" << written;
        }
        return written;
    }

    std::unique_ptr<GOResourceManager> fManager;
    GSharedObject<GOFontResource> fFont;
    GADict fResources;
};

TEST_F(GOContentGeneratorTest, AContentThatDrawsNothingGivesAnEmptyStream) {
    // The last case sets a colour and a line width that no element uses. State is written for the
    // element that needs it, so without one not even the enclosing "q" and "Q" remain.
    for (const char* data : {"", "q Q", "q q Q Q", "1 0 0 rg 0.5 w"}) EXPECT_EQ(Regenerate(data), "") << data;
}

TEST_F(GOContentGeneratorTest, ARedRectangleIsFiveLinesAndTheNextColourOnlyItsValue) {
    // The first colour has to select its space, hence "rg". The second is in the same space, so
    // "sc" with the new values is enough, and both rectangles share one level.
    EXPECT_EQ(Regenerate("1 0 0 rg 0 0 10 20 re f"), "q\n1 0 0 rg\n0 0 10 20 re\nf\nQ\n");
    EXPECT_EQ(Regenerate("1 0 0 rg 0 0 10 20 re f 0 0 1 rg 5 5 1 1 re f"),
              "q\n1 0 0 rg\n0 0 10 20 re\nf\n0 0 1 sc\n5 5 1 1 re\nf\nQ\n");
}

// Every number is written as the shortest decimal within a ten-billionth of
// it, in fixed form: what a file wrote reads back as the same value, the
// noise of sums goes; below 1e-15 it is 0.
TEST_F(GOContentGeneratorTest, NumbersAreWrittenToReadBackAsTheSameValue) {
    // The tolerance is relative to the value. For 12345.6789012 it is about 0.0000012, so
    // 12345.6789 is near enough, while 12345.67891 keeps its last digit because dropping it would
    // change the value by 0.00001. For 0.0123456789 it is about 0.0000000000012, so no digit can
    // go.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0.00000000000000001", "0"},
        {"0.0123456789", "0.0123456789"},
        {"0.05", "0.05"},
        {"-0.5", "-0.5"},
        {"2.0", "2"},
        {"0.333333", "0.333333"},
        {"1.5", "1.5"},
        {"12345.67891", "12345.67891"},
        {"12345.6789012", "12345.6789"},
        {"-0.0123456789", "-0.0123456789"},
        {"595.1999969", "595.1999969"},
        {"23.685595", "23.685595"},
        {"0.30000000000000004", "0.3"},
        {"317.12300000000005", "317.123"},
        {"0.74876496", "0.74876496"},
        {"0.8002232", "0.8002232"},
        {"1.6662018", "1.6662018"},
        {"-0.000000000000002", "-0.000000000000002"},
    };
    for (const auto& c : cases) {
        // The number becomes the x of a "m". The newline in front of the expected text pins the
        // whole operand: without it, a wrong "-0.5 7 m" would pass for "0.5 7 m".
        const std::string written = Regenerate(std::string(c.in) + " 7 m 2 2 l S");
        EXPECT_NE(written.find(std::string("\n") + c.out + " 7 m\n"), std::string::npos) << c.in << "\n" << written;
    }
    // Beyond 1e50 the value is clamped.
    GOPageContent content(nullptr);
    Parse("0 0 m 2 2 l S", content);
    auto* path = dynamic_cast<GOPath*>(content.GetAt(0));
    ASSERT_NE(path, nullptr);
    // The huge coordinate is put straight into the parsed path, so this case tests the writer
    // alone, whatever the parser does with such a number.
    path->GetSubPath(0)->LineTo(GPointBase<double>(1e60, 1));
    const std::string written = Write(content);
    // The digits are the full decimal form of the double nearest to 1e50. The x of 1e60 comes out
    // as that limit, and the y of 1 beside it is untouched.
    EXPECT_NE(written.find("100000000000000007629769841091887003294964970946560 1 l\n"), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, ADashArrayHasNoBlankAfterItsOpeningBracket) {
    // Each number of the array is followed by a blank, the last one included, and the phase
    // follows the closing bracket directly.
    const std::string written = ExpectRoundTrip("[3 5] 0 d 0 0 m 10 10 l S");
    EXPECT_NE(written.find("[3 5 ]0 d\n"), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, AtMostTwentyLevelsAreOpen) {
    std::string data;
    // Each of the 25 levels adds a clip with another left edge, 0 to 24, so no two are the same
    // and none can be left out. The rectangle after the 25 "Q" lies outside all of them, which
    // makes the writer close what it opened.
    for (int i = 0; i < 25; ++i) data += "q " + std::to_string(i) + " 0 100 100 re W n ";
    data += "0 0 1 1 re f ";
    for (int i = 0; i < 25; ++i) data += "Q ";
    data += "5 5 1 1 re f";
    const std::string written = ExpectRoundTrip(data);
    int depth = 0;
    int deepest = 0;
    // Steps from line start to line start, so a "q" or "Q" counts only as a whole line. The break
    // below handles a last line without a newline: there find returns npos, and adding 1 would
    // wrap to 0 and start the scan over without end.
    for (size_t at = 0; at < written.size(); at = written.find('\n', at) + 1) {
        if (written.compare(at, 2, "q\n") == 0) deepest = std::max(deepest, ++depth);
        if (written.compare(at, 2, "Q\n") == 0) --depth;
        if (written.find('\n', at) == std::string::npos) break;
    }
    EXPECT_EQ(depth, 0);
    // Exactly 20: the 25 nested clips have to reach the limit and stay there, while the tree
    // comparison above shows that the five levels beyond it lost no clip.
    EXPECT_EQ(deepest, 20) << written;
}

TEST_F(GOContentGeneratorTest, EmptySaveRestorePairsAreDropped) {
    const std::string written = Regenerate("q Q q 0 0 1 1 re f Q q Q");
    EXPECT_EQ(written.find("q\nQ\n"), std::string::npos) << written;
    // The source has four "q" and one rectangle. One level is left, the one around the rectangle;
    // the search is case-sensitive, so the closing "Q" is not counted.
    EXPECT_EQ(GenCount(written, "q\n"), 1u) << written;
}

TEST_F(GOContentGeneratorTest, ClosingPaintOperatorsBecomeAnExplicitClose) {
    // The three operators close the path and then paint it, so "h" followed by the plain operator
    // means the same. The round trip checks that the closed subpath survives.
    const struct {
        const char* paint;
        const char* written;
    } cases[] = {{"s", "h\nS\n"}, {"b", "h\nB\n"}, {"b*", "h\nB*\n"}};
    for (const auto& c : cases) {
        const std::string written = ExpectRoundTrip(std::string("0 0 m 10 0 l 10 10 l ") + c.paint);
        EXPECT_NE(written.find(c.written), std::string::npos) << c.paint << "\n" << written;
        // The newlines on both sides limit the search to an operator alone on its line; a bare "s"
        // or "b" could turn up inside other text.
        for (const char* never : {"\ns\n", "\nb\n", "\nb*\n"}) EXPECT_EQ(written.find(never), std::string::npos) << written;
    }
}

TEST_F(GOContentGeneratorTest, SmallOffsetsAreDroppedAndRunsJoin) {
    // Offsets count in thousandths of the font size. At size 10, 0.00005 moves the text by
    // 0.0000005 units and is dropped, which lets (a) and (b) join into (ab). The -250 moves it by
    // 2.5 units and has to stay.
    const std::string written = ExpectRoundTrip("BT /F1 10 Tf [(a) 0.00005 (b) -250 (c)] TJ ET");
    EXPECT_NE(written.find("[(ab)-250(c)] TJ\n"), std::string::npos) << written;
    EXPECT_NE(written.find("/F1 10 Tf\n"), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, StringsAreEscaped) {
    // After the C++ escapes the string holds six bytes: 1, "(", "a", ")", a backslash and "b". The
    // control byte comes back as three octal digits, and the "Tj" as a "TJ" with an array of one
    // string.
    const std::string written = ExpectRoundTrip("BT /F1 10 Tf (\\001\\(a\\)\\\\b) Tj ET");
    EXPECT_NE(written.find("[(\\001\\(a\\)\\\\b)] TJ\n"), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, AColourIsWrittenOnlyWhenItDiffersByMoreThanTheColourTolerance) {
    // The second grey differs from the first by 0.00000001 and is taken as the same; the third
    // differs by 0.0001 and is written. The first colour selects its space with another operator,
    // so the single "sc" belongs to the third.
    const std::string written =
        ExpectRoundTrip("0.5 g 0 0 1 1 re f 0.50000001 g 2 2 1 1 re f 0.5001 g 4 4 1 1 re f");
    EXPECT_EQ(GenCount(written, " sc\n"), 1u) << written;
    EXPECT_NE(written.find("0.5001 sc\n"), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, ClipTextIsWrittenWithRenderMode7) {
    // Mode 7 adds glyphs to the clip without painting them, and the rectangle after "ET" is filled
    // through that clip. The mode has to be set between "BT" and the end of the text object, since
    // the clip takes effect at "ET".
    const std::string written = ExpectRoundTrip("BT /F1 10 Tf 7 Tr 1 0 0 1 5 5 Tm (a) Tj ET 0 0 20 20 re f");
    const size_t bt = written.find("BT\n");
    const size_t mode = written.find("7 Tr\n");
    const size_t et = written.find("ET\n");
    ASSERT_NE(mode, std::string::npos) << written;
    EXPECT_LT(bt, mode);
    EXPECT_LT(mode, et);
}

TEST_F(GOContentGeneratorTest, ParsedStreamsComeBackAsTheSameTree) {
    // The streams cover the three curve operators, nested matrices and clips, CMYK colours, the
    // text state and its render modes, the rendering intent and the flatness. In the second one
    // the matrices add up: a shift by 100 200, a scale of 2 and a flip give 2 0 0 -2 100 200 for
    // the last rectangle.
    const char* const cases[] = {
        "0 0 m 10 0 10 10 0 10 c 0 0 m 0 0 5 5 10 10 v 20 20 m 1 1 30 30 30 30 y S",
        "1 0 0 1 100 200 cm 2 0 0 2 0 0 cm 0 0 5 5 re f 1 0 0 -1 0 0 cm 0 0 5 5 re f",
        "q 0 0 50 50 re W* n 1 0 0 rg 0 0 100 100 re f Q 0 0 1 rg 0 0 100 100 re f",
        "q 0 0 50 50 re W n q 10 10 20 20 re W n 0 0 5 5 re f Q 0 0 6 6 re f Q 0 0 7 7 re f",
        "0.1 0.2 0.3 0.4 k 0.5 0.6 0.7 0.8 K 3 w 1 J 2 j 7 M 0 0 m 5 5 l B",
        "q 0.5 0 0 0.5 10 10 cm 0 0 m 5 5 l S Q 0 0 m 5 5 l S",
        "BT /F1 12 Tf 1 Tc 2 Tw 150 Tz 14 TL 3 Ts 1 0 0 1 72 700 Tm (abc) Tj T* (cab) Tj ET",
        "BT /F1 12 Tf 1 Tr 2 w 1 0 0 RG (a) Tj 2 Tr 0 1 0 rg (b) Tj 3 Tr (c) Tj ET",
        "q 2 0 0 2 0 0 cm BT /F1 10 Tf 5 Tr (ab) Tj ET 0 0 10 10 re f Q 0 0 10 10 re f",
        "q 1 0 0 1 5 5 cm 0 0 10 10 re W n 1 0 0 1 3 3 cm 0 0 1 1 re f Q",
        "/Perceptual ri 0 0 1 1 re f /RelativeColorimetric ri 1 1 1 1 re f",
        "2 i 0 0 m 5 5 l S",
    };
    // Differences and exceptions are reported inside ExpectRoundTrip without stopping, so one bad
    // stream does not hide the results of the others.
    for (const char* data : cases) ExpectRoundTrip(data);
}

TEST_F(GOContentGeneratorTest, MarksCompatibilitySectionsAndInlinePostScriptAreWrittenAsTheyStand) {
    GOPageContent content(nullptr);
    content.Append(new GOBeginCompatibility());
    // The expected bytes have nothing between "BX" and "EX": this object leaves no trace in the
    // output.
    content.Append(new GOUnknownObject(GBuffer("foo")));
    content.Append(new GOEndCompatibility());
    content.Append(new GOMark(GBuffer("Point")));
    // A mark without properties is written with "MP", one with properties with "DP". The
    // dictionary is direct, so it stands in the stream itself and needs no entry in the resources.
    GADict properties(fDoc, kGADirect);
    properties.Put(GName("MCID"), Num(3));
    content.Append(new GOMark(GBuffer("Tagged"), properties));
    content.Append(new GOInlinePS(GBuffer("(x) show")));
    // Every content opens a level first; the operators written right after it
    // keep it from counting as empty.
    EXPECT_EQ(Write(content), "q\nBX\nEX\n/Point MP\n/Tagged << /MCID 3\n>>\nDP\n(\\(x\\) show) PS\nQ\n");
}

TEST_F(GOContentGeneratorTest, AMarkedContainerEnclosesItsContent) {
    GOPageContent source(nullptr);
    Parse("1 0 0 rg 0 0 5 5 re f", source);
    GOPageContent content(nullptr);
    auto* container = new GOMarkedContainer(GBuffer("Span"));
    content.Append(container);
    // The path is taken out of its first content before it goes into the container, so that it
    // belongs to one tree at a time. Its colour travels with it, which is why "1 0 0 rg" shows up
    // between "BMC" and "EMC".
    GOContentObject* path = source.Remove(source.GetAt(0));
    container->GetMarkedContent()->Append(path);
    const std::string written = Write(content);
    EXPECT_EQ(written, "q\n/Span BMC\n1 0 0 rg\n0 0 5 5 re\nf\nEMC\nQ\n");
}

TEST_F(GOContentGeneratorTest, ParametersWithoutOperatorsGoIntoOneNewExtGState) {
    GOPageContent content(nullptr);
    Parse("0 0 5 5 re f 1 1 5 5 re f", content);
    auto* first = dynamic_cast<GOPath*>(content.GetAt(0));
    auto* second = dynamic_cast<GOPath*>(content.GetAt(1));
    ASSERT_TRUE(first && second);
    // Alpha and overprint have no content operator of their own and can be set only through a
    // graphics state dictionary. Both paths get equal values, so the second finds its state
    // already set and needs no "gs".
    first->SetFillAlpha(0.5);
    first->SetFillOverprint(true);
    second->SetFillAlpha(0.5);
    second->SetFillOverprint(true);
    GOResourceManager manager(fResources);
    GBuffer out;
    GOContentGenerator::Generate(content, manager, out);
    const std::string written = GenStr(out);
    EXPECT_EQ(GenCount(written, " gs\n"), 1u) << written;
    GADict states;
    manager.GetResourceDict().GetDict(states, GName("ExtGState"));
    ASSERT_TRUE(states.IsValid());
    // One entry has to hold both parameters; a dictionary for each of them would give two.
    ASSERT_EQ(states.GetCount(), 1);
    GADictIterator it(states);
    GName key("");
    GAObject value;
    // The writer chooses the name of the entry, so the test reads it from the resources and then
    // looks for it in the stream.
    ASSERT_TRUE(it.Next(key, value));
    EXPECT_NE(written.find("/" + GenStr(key.GetText()) + " gs\n"), std::string::npos) << written;
    GAObject alpha;
    // The lower-case keys are those for filling, which is what the test set; "CA" and "OP" would
    // apply to strokes.
    GADict(value).Get(alpha, GName("ca"));
    ASSERT_EQ(alpha.GetType(), kGANumber);
    EXPECT_DOUBLE_EQ(GANumber(alpha).GetValue(), 0.5);
    GAObject overprint;
    GADict(value).Get(overprint, GName("op"));
    ASSERT_EQ(overprint.GetType(), kGABool);
    EXPECT_TRUE(GABool(overprint).GetValue());
}

TEST_F(GOContentGeneratorTest, AnImageIsDrawnInALevelOfItsOwnAndNamedInTheResources) {
    const GADict dict(fDoc, kGADirect);
    dict.Put(GName("Type"), Name("XObject"));
    dict.Put(GName("Subtype"), Name("Image"));
    dict.Put(GName("Width"), Num(2));
    dict.Put(GName("Height"), Num(1));
    dict.Put(GName("BitsPerComponent"), Num(8));
    dict.Put(GName("ColorSpace"), Name("DeviceGray"));
    const GTable<GAFilter> none;
    // Two pixels of one 8-bit grey sample in a single row make the 2 bytes of data.
    const GAStream stream(fDoc, dict, GBuffer("\x10\x20", 2), none, 0);
    GSharedObject<GOResource> resource(fFactory->CreateXObjectResource(stream));
    auto* imageResource = dynamic_cast<GOImageResource*>(resource.Get());
    ASSERT_NE(imageResource, nullptr);
    GOPageContent content(nullptr);
    auto* image = new GOImage(imageResource);
    // An image fills the unit square, so this matrix draws it 100 wide and 50 high with its lower
    // left corner at 10 20.
    image->SetMatrix(GMatrixBase<double>(100, 0, 0, 50, 10, 20));
    content.Append(image);
    GOResourceManager manager(fResources);
    GBuffer out;
    GOContentGenerator::Generate(content, manager, out);
    const std::string written = GenStr(out);
    GADict xobjects;
    manager.GetResourceDict().GetDict(xobjects, GName("XObject"));
    ASSERT_TRUE(xobjects.IsValid());
    GADictIterator it(xobjects);
    GName key("");
    GAObject value;
    ASSERT_TRUE(it.Next(key, value));
    // The resources have to name the very stream the image was made from, not a copy of it.
    EXPECT_TRUE(value.IsSameObject(stream));
    EXPECT_EQ(written, "q\n100 0 0 50 10 20 cm\n/" + GenStr(key.GetText()) + " Do\nQ\n");
}

TEST_F(GOContentGeneratorTest, AShadingIsPaintedUnderItsMatrixAndNamedInTheResources) {
    const GADict shading(fDoc, kGAIndirect);
    shading.Put(GName("ShadingType"), Num(2));
    shading.Put(GName("ColorSpace"), Name("DeviceGray"));
    const GAArray coords(fDoc, kGADirect);
    // The axis runs from 0 0 to 1 0 in the shading's own space. Under the matrix 2 0 0 2 5 5 it is
    // painted from 5 5 to 7 5.
    for (double c : {0.0, 0.0, 1.0, 0.0}) coords.Append(Num(c));
    shading.Put(GName("Coords"), coords);
    const GADict function(fDoc, kGADirect);
    function.Put(GName("FunctionType"), Num(2));
    const GAArray domain(fDoc, kGADirect);
    domain.Append(Num(0));
    domain.Append(Num(1));
    function.Put(GName("Domain"), domain);
    function.Put(GName("N"), Num(1));
    shading.Put(GName("Function"), function);
    // "sh" paints the whole clip, so a clip comes first. It stands before the "cm" and is
    // therefore measured in page units, not in those of the shading.
    const std::string data = "q 0 0 50 50 re W n 2 0 0 2 5 5 cm /Sh0 sh Q 0 0 1 1 re f";
    // Has to come before the shading is added, because it replaces the whole resource dictionary.
    FreshResources();
    const GADict shadings(fDoc, kGADirect);
    shadings.Put(GName("Sh0"), shading);
    fResources.Put(GName("Shading"), shadings);
    GOPageContent original(nullptr);
    Parse(data, original);
    // A shading the parser skipped would be absent from both trees, and the comparison below would
    // agree about nothing.
    ASSERT_FALSE(original.HasProblemCode(GOContentParser::kProblemElementSkipped));
    const std::string written = Write(original);
    EXPECT_NE(written.find("2 0 0 2 5 5 cm\n/Sh0 sh\n"), std::string::npos) << written;
    GOPageContent again(nullptr);
    Parse(written, again);
    EXPECT_EQ(gogentest::CompareTrees(gogentest::DescribeTree(original), gogentest::DescribeTree(again)), "")
        << written;
}

TEST_F(GOContentGeneratorTest, AnInlineImageKeepsItsDictionaryAndData) {
    GOPageContent content(nullptr);
    auto* image = new GOInlineImage();
    const GADict dict = image->GetDict();
    // The values are made in the same mode and for the same document as the dictionary that takes
    // them, whichever kind the image created.
    const int32_t mode = dict.IsInline() ? kGAInline : kGADirect;
    dict.Put(GName("W"), GANumber(dict.GetDoc(), 2, mode));
    dict.Put(GName("H"), GANumber(dict.GetDoc(), 1, mode));
    dict.Put(GName("BPC"), GANumber(dict.GetDoc(), 8, mode));
    dict.Put(GName("CS"), GAName(dict.GetDoc(), GBuffer("G"), mode));
    const GBuffer data("\x10\x20", 2);
    GMemoryInStream source(data);
    // Read after the dictionary is filled: 2 x 1 samples of 8 bits are 2 bytes, exactly what the
    // source holds.
    image->ReadData(source);
    image->SetMatrix(GMatrixBase<double>(2, 0, 0, 1, 0, 0));
    content.Append(image);
    const std::string written = Write(content);
    EXPECT_EQ(written.find("q\n2 0 0 1 0 0 cm\nBI\n"), 0u) << written;
    // The colour space went in under its short name G and is written in full, while its key stays
    // short.
    EXPECT_NE(written.find("/CS /DeviceGray"), std::string::npos) << written;
    // Between "BI" and "ID" the entries stand bare, without the brackets of a dictionary.
    EXPECT_EQ(written.find("<<"), std::string::npos) << written;
    EXPECT_NE(written.find(std::string("ID\n\x10\x20\nEI\nQ\n")), std::string::npos) << written;
}

TEST_F(GOContentGeneratorTest, GlyphsWithABoxCarryNoColour) {
    // A glyph that states its box is written with "d1" and takes its colour from the text that
    // shows it, so colour operators are not allowed in it. One with a width alone starts with "d0"
    // and brings its own colours. Either operator has to be the first of the stream, hence the
    // position 0.
    for (bool box : {true, false}) {
        omtest::Concrete<GOType3GlyphContent> glyph(nullptr);
        Parse("1 0 0 rg 0 0 5 5 re f", glyph);
        glyph.SetGlyphWidth(600);
        if (box) glyph.SetGlyphBox(0, 0, 500, 700);
        const std::string written = Write(glyph);
        if (box) {
            EXPECT_EQ(written.find("600 0 0 0 500 700 d1\n"), 0u) << written;
            EXPECT_EQ(written.find("rg"), std::string::npos) << written;
        } else {
            EXPECT_EQ(written.find("600 0 d0\n"), 0u) << written;
            EXPECT_NE(written.find("1 0 0 rg\n"), std::string::npos) << written;
        }
    }
}

TEST_F(GOContentGeneratorTest, AFailedWritingLeavesTheResourcesAsTheyWere) {
    // An XObject element without its resource cannot be named, and
    // dropping it would lose what it paints.
    GADict unused(fDoc, kGADirect);
    GADict xobjects(fDoc, kGADirect);
    // The content does not name X9, so a completed writing would prune it; that makes it the
    // witness for whether a failed one touched the resources.
    xobjects.Put(GName("X9"), GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer("x"), GTable<GAFilter>(), 1));
    fResources.Put(GName("XObject"), xobjects);
    GOPageContent content(nullptr);
    Parse("0 0 5 5 re f", content);
    // Stands after a path that can be written, so the writer meets the failure with part of its
    // work already done.
    content.Append(new GOXObject(static_cast<GOXObjectResource*>(nullptr)));
    GOResourceManager& manager = Manager();
    GBuffer out;
    int32_t id = 0;
    try {
        GOContentGenerator::Generate(content, manager, out);
    } catch (const GException& e) {
        id = e.GetID();
    }
    // The id stays 0 when nothing is thrown, so this also fails if the writer silently drops the
    // element.
    EXPECT_EQ(id, 1121015);
    GADict kept;
    manager.GetResourceDict().GetDict(kept, GName("XObject"));
    ASSERT_TRUE(kept.IsValid());
    EXPECT_TRUE(kept.Has(GName("X9")));
    // A completed writing prunes what it did not name.
    content.Delete(content.GetAt(1));
    // The same content and manager again, now without the element that cannot be named: the
    // earlier failure must not keep this writing from finishing.
    GOContentGenerator::Generate(content, manager, out);
    GAObject after;
    manager.GetResourceDict().Get(after, GName("XObject"));
    // Passes when the whole category is gone as well as when it is still there without X9.
    EXPECT_FALSE(after.GetType() == kGADict && GADict(after).Has(GName("X9")));
}

}  // namespace

namespace {

TEST_F(GOContentGeneratorTest, AType3FontWithoutResourcesKeepsTheResourcesItsGlyphsMayName) {
    // The two rounds differ in one entry, the font's own /Resources. An empty dictionary there
    // already counts as the font's own.
    for (bool ownResources : {false, true}) {
        FreshResources();
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type3"));
        GAArray bbox(fDoc, kGADirect);
        for (double v : {0.0, 0.0, 1.0, 1.0}) bbox.Append(Num(v));
        font.Put(GName("FontBBox"), bbox);
        GAArray matrix(fDoc, kGADirect);
        for (double v : {0.001, 0.0, 0.0, 0.001, 0.0, 0.0}) matrix.Append(Num(v));
        font.Put(GName("FontMatrix"), matrix);
        // No glyph procedure exists, so nothing can actually name X9. The writer has to decide by
        // the presence of /Resources alone.
        font.Put(GName("CharProcs"), GADict(fDoc, kGADirect));
        font.Put(GName("FirstChar"), Num(97));
        font.Put(GName("LastChar"), Num(97));
        GAArray widths(fDoc, kGADirect);
        widths.Append(Num(500));
        font.Put(GName("Widths"), widths);
        if (ownResources) font.Put(GName("Resources"), GADict(fDoc, kGADirect));
        GSharedObject<GOFontResource> type3(fFactory->CreateFontResource(font));
        GADict fonts;
        fResources.GetDict(fonts, GName("Font"));
        // Added beside F1 in the font dictionary already in place, and before the parse, which
        // creates the manager.
        fonts.Put(GName("T3"), font);
        GADict xobjects(fDoc, kGADirect);
        xobjects.Put(GName("X9"), GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer("x"), GTable<GAFilter>(), 1));
        fResources.Put(GName("XObject"), xobjects);
        GOPageContent content(nullptr);
        Parse("BT /T3 10 Tf (a) Tj ET", content);
        const std::string written = Write(content);
        EXPECT_NE(written.find("/T3 10 Tf\n"), std::string::npos) << written;
        GAObject kept;
        Manager().GetResourceDict().Get(kept, GName("XObject"));
        // Glyphs without resources of their own draw with the page's.
        EXPECT_EQ(kept.GetType() == kGADict && GADict(kept).Has(GName("X9")), !ownResources) << ownResources;
    }
}

}  // namespace

// An uncoloured tiling pattern needs a [/Pattern base] space the page names
// under a name of its own; the written stream must parse with the resources
// the writing left.
TEST_F(GOContentGeneratorTest, AnUncolouredPatternIsWrittenUnderASpaceThePageNames) {
    const GADict dict(fDoc, kGADirect);
    dict.Put(GName("PatternType"), Num(1));
    // Paint type 2 means the tile has a shape but no colour. The colour comes with each use, which
    // is why "scn" has three numbers, one for each component of DeviceRGB, before the pattern
    // name.
    dict.Put(GName("PaintType"), Num(2));
    dict.Put(GName("TilingType"), Num(1));
    const GAArray box(fDoc, kGADirect);
    for (double v : {0, 0, 1, 1}) box.Append(Num(v));
    dict.Put(GName("BBox"), box);
    dict.Put(GName("XStep"), Num(1));
    dict.Put(GName("YStep"), Num(1));
    dict.Put(GName("Resources"), GADict(fDoc, kGADirect));
    const GTable<GAFilter> none;
    const GAStream pattern(fDoc, dict, GBuffer("0 0 1 1 re f", 12), none, kGAIndirect);
    // A fill, two levels with the same pattern in different colours, and a stroke. The middle one
    // must still end with a single named space, though each level selects it anew.
    const char* const cases[] = {
        "/P0 cs 0 0 1 /Pat0 scn 0 0 10 10 re f",
        "q /P0 cs 0 0 1 /Pat0 scn 0 0 10 10 re f Q q /P0 cs 1 0 0 /Pat0 scn 0 0 10 10 re f Q",
        "/P0 CS 0 1 0 /Pat0 SCN 0 0 m 10 10 l S",
    };
    for (const char* data : cases) {
        SCOPED_TRACE(data);
        FreshResources();
        const GADict spaces(fDoc, kGADirect);
        const GAArray space(fDoc, kGADirect);
        space.Append(Name("Pattern"));
        space.Append(Name("DeviceRGB"));
        spaces.Put(GName("P0"), space);
        fResources.Put(GName("ColorSpace"), spaces);
        const GADict patterns(fDoc, kGADirect);
        patterns.Put(GName("Pat0"), pattern);
        fResources.Put(GName("Pattern"), patterns);
        GOPageContent original(nullptr);
        Parse(data, original);
        // Without this check a skipped pattern could be missing from both trees and the comparison
        // would still succeed.
        ASSERT_FALSE(original.HasProblemCode(GOContentParser::kProblemElementSkipped));
        std::string written;
        try {
            written = Write(original);
            GOPageContent again(nullptr);
            Parse(written, again);
            EXPECT_EQ(gogentest::CompareTrees(gogentest::DescribeTree(original), gogentest::DescribeTree(again)), "")
                << written;
        } catch (const GException& e) {
            ADD_FAILURE() << "exception " << e.GetID() << "\nwritten:\n" << written;
        }
        // The space the stream selects is [/Pattern /DeviceRGB] itself, not
        // a pattern space over it (whose colours have no components).
        GAObject named;
        Manager().GetResourceDict().Get(named, GName("ColorSpace"));
        ASSERT_EQ(named.GetType(), kGADict) << written;
        int32_t patternSpaces = 0;
        GADictIterator entries{GADict(named)};
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) {
            // Spaces named by a plain name cannot be a pattern space with a base, so they are
            // passed over.
            if (value.GetType() != kGAArray) continue;
            const GAArray array(value);
            GAObject base;
            array.Get(base, 1);
            ++patternSpaces;
            EXPECT_EQ(array.GetCount(), 2) << written;
            // For a pattern space wrapped in another one, the base would be an array and not a
            // name.
            ASSERT_EQ(base.GetType(), kGAName) << written;
            EXPECT_TRUE(GAName(base).Equals("DeviceRGB")) << written;
        }
        EXPECT_EQ(patternSpaces, 1) << written;
    }
}

// A "cm" under a clip is written against the matrix the reader has after the
// rounded operands before it, not the exact one: a large scale undone by its
// inverse must not carry the rounding of the first into a visible offset.
TEST_F(GOContentGeneratorTest, AMatrixUnderAScaledClipKeepsItsOffset) {
    // The scales multiply to about 0.9999998, and the offsets cancel to within 0.000002 of the
    // origin. An error in the second matrix's offset is enlarged almost four times by the first,
    // so the rounding of either one would show in the position of the rectangle or the text.
    const char* const cases[] = {
        "3.9932251 0 0 3.9932251 -2816.6469727 1308.1926117 cm 0 0 1000 1000 re W n "
        "0.2504241 0 0 0.2504241 705.3564234 -327.6030225 cm 0 0 5 5 re f",
        "q 3.9932251 0 0 3.9932251 -2816.6469727 1308.1926117 cm 0 0 1000 1000 re W n "
        "0.2504241 0 0 0.2504241 705.3564234 -327.6030225 cm BT /F1 15 Tf 3.9932 0 0 3.9932 58.8411 1423.7925 Tm "
        "(a) Tj ET Q",
    };
    for (const char* data : cases) ExpectRoundTrip(data);
}

// A form placed under a graphics-state dictionary keeps what the dictionary
// sets in the written stream (one that sets only defaults may go).
TEST_F(GOContentGeneratorTest, HalftonesAreWrittenOnlyWhenTheDeviceHalftoneChanges) {
    // /Default and no halftone are both the device's own: between them
    // nothing is written, back to it from a screen /Default.
    const struct {
        // Names the graphics states applied: H holds a screen, D the name Default, and N a null
        // entry.
        const char* data;
        const char* written;  // the HT of each ExtGState set, in order
    } cases[] = {
        {"/D gs 0 0 5 5 re f", ""},
        {"/N gs 0 0 5 5 re f", ""},
        {"/H gs 0 0 5 5 re f /D gs 1 1 5 5 re f", "T1 Default "},
        // An entry of null is no entry: the screen stays.
        {"/H gs 0 0 5 5 re f /N gs 1 1 5 5 re f", "T1 "},
        {"/D gs 0 0 5 5 re f /H gs 1 1 5 5 re f /D gs 2 2 5 5 re f", "T1 Default "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        FreshResources();
        const GADict screen(fDoc, kGADirect);
        screen.Put(GName("HalftoneType"), Num(1));
        screen.Put(GName("Frequency"), Num(60));
        screen.Put(GName("Angle"), Num(45));
        screen.Put(GName("SpotFunction"), Name("Round"));
        const GADict states(fDoc, kGADirect);
        const struct {
            const char* key;
            GAObject value;
        } entries[] = {{"H", screen}, {"D", Name("Default")}, {"N", GAObject()}};
        // Each state holds nothing but its HT, so a "gs" in the output can only come from the
        // halftone.
        for (const auto& entry : entries) {
            const GADict gs(fDoc, kGADirect);
            gs.Put(GName("HT"), entry.value);
            states.Put(GName(entry.key), gs);
        }
        fResources.Put(GName("ExtGState"), states);
        GOPageContent original(nullptr);
        Parse(c.data, original);
        const std::string written = Write(original);
        std::string halftones;
        // Goes through the "gs" operators in stream order. The name lies between the last slash
        // before the operator and the blank in front of "gs"; its dictionary is looked up in the
        // resources the writing left, since the writer may use states of its own.
        for (size_t at = written.find(" gs\n"); at != std::string::npos; at = written.find(" gs\n", at + 1)) {
            const size_t slash = written.rfind('/', at);
            ASSERT_NE(slash, std::string::npos);
            GAObject states;
            Manager().GetResourceDict().Get(states, GName("ExtGState"));
            ASSERT_EQ(states.GetType(), kGADict) << written;
            GAObject state;
            GADict(states).Get(state, GName(written.substr(slash + 1, at - slash - 1).c_str()));
            ASSERT_EQ(state.GetType(), kGADict) << written;
            GAObject ht;
            GADict(state).Get(ht, GName("HT"));
            if (ht.GetType() == kGADict) {
                GAObject type;
                GADict(ht).Get(type, GName("HalftoneType"));
                halftones += "T" + std::to_string(GANumber(type).GetLong()) + " ";
            } else if (ht.GetType() == kGAName) {
                GBuffer name;
                GAName(ht).GetString(name);
                halftones += GenStr(name) + " ";
            } else {
                // A state without a halftone leaves a mark too, so an expected empty string means
                // that no "gs" was written at all.
                halftones += "- ";
            }
        }
        EXPECT_EQ(halftones, c.written) << written;
    }
}

TEST_F(GOContentGeneratorTest, AFormPlacedUnderAnExtGStateKeepsItsParameters) {
    struct Case {
        const char* key;
        bool flag;
        // Used only when flag is false; otherwise the entry is the boolean true.
        double value;
        const char* expected;  // what the written stream sets it with
    };
    // The values differ from the defaults (alpha 1, overprint false, mode 0, line width 1), so
    // none may be dropped. The line width has an operator of its own and comes back as "3 w"
    // instead of a graphics state.
    const Case cases[] = {{"ca", false, 0.5, " gs\n"}, {"CA", false, 0.25, " gs\n"}, {"op", true, 1, " gs\n"},
                          {"OP", true, 1, " gs\n"},    {"OPM", false, 1, " gs\n"},   {"LW", false, 3, "3 w\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FreshResources();
        const GADict formDict(fDoc, kGADirect);
        formDict.Put(GName("Type"), Name("XObject"));
        formDict.Put(GName("Subtype"), Name("Form"));
        const GAArray box(fDoc, kGADirect);
        for (double v : {0, 0, 10, 10}) box.Append(Num(v));
        formDict.Put(GName("BBox"), box);
        // The form has resources of its own, though empty, so it does not depend on the page's
        // names.
        formDict.Put(GName("Resources"), GADict(fDoc, kGADirect));
        const GTable<GAFilter> none;
        const GAStream form(fDoc, formDict, GBuffer("0 0 5 5 re f", 12), none, kGAIndirect);
        const GADict xobjects(fDoc, kGADirect);
        xobjects.Put(GName("Fm0"), form);
        fResources.Put(GName("XObject"), xobjects);
        const GADict gs(fDoc, kGADirect);
        gs.Put(GName("Type"), Name("ExtGState"));
        if (c.flag)
            gs.Put(GName(c.key), GABool(fDoc, true, kGADirect));
        else
            gs.Put(GName(c.key), Num(c.value));
        const GADict states(fDoc, kGADirect);
        states.Put(GName("GS0"), gs);
        fResources.Put(GName("ExtGState"), states);
        GOPageContent original(nullptr);
        // The form's own content sets no state, so the parameter can reach the output only through
        // the state in force where the form is placed.
        Parse("q /GS0 gs /Fm0 Do Q", original);
        ASSERT_FALSE(original.HasProblemCode(GOContentParser::kProblemElementSkipped));
        std::string written;
        try {
            written = Write(original);
            // Checked in the bytes as well as in the trees: a parameter the parser ignored would
            // be missing from both trees, and the comparison alone would not notice.
            EXPECT_NE(written.find(c.expected), std::string::npos) << written;
            GOPageContent again(nullptr);
            Parse(written, again);
            EXPECT_EQ(gogentest::CompareTrees(gogentest::DescribeTree(original), gogentest::DescribeTree(again)), "")
                << written;
        } catch (const GException& e) {
            ADD_FAILURE() << "exception " << e.GetID() << "\nwritten:\n" << written;
        }
    }
}
