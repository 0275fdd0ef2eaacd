// The content parser and its text parser on small hand-made streams: text
// objects and their texts, clip texts, operand handling, the fixed bounds
// against hostile streams, unknown operators and glyph contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <zlib.h>

#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOColorRetouchLayer.h"
#include "GOColorSpaceResource.h"
#include "GODefaultExHandler.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOLexerTestSupport.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOPSXObject.h"
#include "GOPropertiesResource.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOEndCompatibility.h"
#include "GOClipText.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOPageContent.h"
#include "GOException.h"
#include "GOResourceManager.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"
#include "GOTextTestSupport.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "ObjectModelTestSupport.h"

namespace {

using Matrix = GMatrixBase<double>;

// A GOPageContent built with a null page, so a test can parse into it on its own and then look at
// the objects it holds. Most tests below use it. Clone goes through the copying constructor, so a
// clone keeps this type.
class ContentParserPage : public GOPageContent {
public:
    ContentParserPage() : GOPageContent(nullptr) {}
    ContentParserPage(const ContentParserPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ContentParserPage(*this, strategy); }
};

// SetUp builds the resources afresh before each test, so a test may change fResources, as some
// below do by adding an XObject or replacing the ColorSpace category, without touching the others.
// The resource names (F1, P1, GS1, Im1, Fm1, P0, U0, CS0) are the ones the content strings use;
// renaming one here breaks those strings.
class GOContentParserTest : public gotexttest::TextTest {
protected:
    void SetUp() override {
        gotexttest::TextTest::SetUp();
        // Widths are in thousandths of the font size. At size 10 an "a" advances 5 units, "b" 6,
        // "c" 7 and "x" 4. The expected glyph positions further down are sums of these numbers, so
        // a changed width changes them too.
        fFont = SimpleFont({{'a', 500}, {'b', 600}, {'c', 700}, {'d', 800}, {'x', 400}, {'y', 300}});
        GADict fonts(fDoc, kGADirect);
        // The dictionary holds the very object fFont was made from. Tests compare the font of a
        // parsed text with fFont by pointer, which holds just because both lead to one resource.
        fonts.Put(GName("F1"), fFont->GetObject());
        fResources = GADict(fDoc, kGADirect);
        fResources.Put(GName("Font"), fonts);
        // A property list, a graphics state, an image, a form, a coloured
        // and an uncoloured tiling pattern, a Pattern space over gray.
        GADict props(fDoc, kGAIndirect);
        props.Put(GName("Name"), Name("Props"));
        fResources.Put(GName("Properties"), Entry("P1", props));
        // The resource is made through the factory from the same indirect dictionary that P1
        // names. Tests expect the parser to come to this very pointer when a section names /P1, so
        // the object must not be copied on the way.
        fProperties = static_cast<GOPropertiesResource*>(fFactory->CreateResource(props));
        GADict gs(fDoc, kGADirect);
        // Line width 7 and fill alpha 0.5 both differ from the defaults of 1, so a test that reads
        // them back knows that "/GS1 gs" was applied.
        gs.Put(GName("LW"), Num(7));
        gs.Put(GName("ca"), Num(0.5));
        fResources.Put(GName("ExtGState"), Entry("GS1", gs));
        GADict xobjects(fDoc, kGADirect);
        GADict image(fDoc, kGADirect);
        image.Put(GName("Type"), Name("XObject"));
        image.Put(GName("Subtype"), Name("Image"));
        image.Put(GName("Width"), Num(1));
        image.Put(GName("Height"), Num(1));
        image.Put(GName("BitsPerComponent"), Num(8));
        image.Put(GName("ColorSpace"), Name("DeviceGray"));
        // One pixel of one 8-bit gray component needs exactly one byte of data.
        xobjects.Put(GName("Im1"), StreamWith(image, "\x80"));
        GADict form(fDoc, kGADirect);
        form.Put(GName("Type"), Name("XObject"));
        form.Put(GName("Subtype"), Name("Form"));
        GAArray box(fDoc, kGADirect);
        for (double v : {0, 0, 10, 10}) box.Append(Num(v));
        form.Put(GName("BBox"), box);
        xobjects.Put(GName("Fm1"), StreamWith(form, "0 0 1 1 re f"));
        fResources.Put(GName("XObject"), xobjects);
        GADict patterns(fDoc, kGADirect);
        // PaintType 1 is a coloured pattern, which is selected by its name alone; PaintType 2 is
        // uncoloured and needs a colour before the name, as in "0.5 /U0 scn".
        patterns.Put(GName("P0"), StreamWith(Tiling(1), "0 0 1 1 re f"));
        patterns.Put(GName("U0"), StreamWith(Tiling(2), "0 0 1 1 re f"));
        fResources.Put(GName("Pattern"), patterns);
        GAArray patternSpace(fDoc, kGADirect);
        // The second entry is the space in which an uncoloured pattern's colour is given.
        // DeviceGray has one component, so a single number goes before the pattern's name.
        patternSpace.Append(Name("Pattern"));
        patternSpace.Append(Name("DeviceGray"));
        fResources.Put(GName("ColorSpace"), Entry("CS0", patternSpace));
    }

    // Makes a category with a single key. Putting the result under a category name in fResources
    // replaces the whole category and does not add to what was there.
    GADict Entry(const char* key, const GAObject& value) {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName(key), value);
        return dict;
    }

    // The filter table is empty, so the bytes go in as they are. The length comes from the
    // string's size, not from a terminator, so zero bytes inside the data are kept. The stream is
    // indirect because PDF allows no direct streams.
    GAStream StreamWith(const GADict& dict, const std::string& data) {
        const GTable<GAFilter> none;
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, kGAIndirect);
    }

    // The cell is one unit square and both steps are 1, so neighbouring cells touch without a gap.
    // Callers choose just the paint type.
    GADict Tiling(int paintType) {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("PatternType"), Num(1));
        dict.Put(GName("PaintType"), Num(paintType));
        dict.Put(GName("TilingType"), Num(1));
        GAArray box(fDoc, kGADirect);
        for (double v : {0, 0, 1, 1}) box.Append(Num(v));
        dict.Put(GName("BBox"), box);
        dict.Put(GName("XStep"), Num(1));
        dict.Put(GName("YStep"), Num(1));
        dict.Put(GName("Resources"), GADict(fDoc, kGADirect));
        return dict;
    }

    GAStream Stream(const std::string& data) {
        const GTable<GAFilter> none;
        return GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())), none,
                        kGAIndirect);
    }

    // Parses into `content`; the message id of the failure, 0 without one.
    int32_t Parse(const std::string& data, GOContent& content) {
        // The resource manager is built from fResources on each call, so a test must make its
        // changes to fResources before it calls Parse. Manager and parser end with the call, while
        // the content lives on with the test.
        GTable<GAStream> streams;
        streams.Append(Stream(data));
        GOResourceManager manager(fResources);
        GOContentParser parser;
        try {
            parser.Parse(streams, &manager, content);
        } catch (const GOException& e) {
            // The id is all that tests learn of a failure, and 0 is taken as success. Exceptions
            // of other types are not caught here and end the test.
            return e.GetID();
        }
        return 0;
    }

    // Looks at the top level of the content alone: texts inside marked containers are not found,
    // nor are clip texts, which sit in the clip of other elements. The pointers refer to objects
    // of the content and must not outlive it.
    std::vector<GOText*> Texts(GOContent& content) {
        std::vector<GOText*> out;
        for (int32_t i = 0; i < content.GetCount(); ++i)
            if (auto* t = dynamic_cast<GOText*>(content.GetAt(i))) out.push_back(t);
        return out;
    }

    // The matrix of the first glyph, whose e and f tell where the text begins. The iterator stands
    // before the first glyph until Next is called, and the result of Next is not looked at, so the
    // text must have at least one glyph.
    static Matrix Start(const GOText& text) {
        GOTextIterator it(text);
        it.Next();
        return it.GetTextMatrix();
    }

    GOFontResource* fFont = nullptr;
    GOPropertiesResource* fProperties = nullptr;
    GADict fResources;
};

// Like Texts, this searches the top level without entering containers, and returns the paths in
// the order in which they were appended.
std::vector<GOPath*> ContentParserPaths(GOContent& content) {
    std::vector<GOPath*> out;
    for (int32_t i = 0; i < content.GetCount(); ++i)
        if (auto* p = dynamic_cast<GOPath*>(content.GetAt(i))) out.push_back(p);
    return out;
}

// The element kinds of a sub-path's data, one letter each.
std::string ContentParserKinds(const GOSubPath* sub) {
    std::string out;
    // The mask keeps the index within the eight letters whatever the kind is. Kind 0 gives '?',
    // which no expected string contains, so it would show up as a mismatch. A rectangle is one
    // element, 'R', and is not spelled out as lines.
    GPathBuffer::Iterator it(sub->GetPathData());
    while (it.Next()) out += "?mRlcvyh"[it.Kind() & 7];
    return out;
}

// An empty list of paths means that the content must hold no path at all. The clip flag is not
// about these paths: it tells whether a text placed after the data must carry a clip.
struct ContentParserPathCase {
    const char* name;
    const char* data;
    std::vector<std::string> paths;  // per path: its sub-paths' kinds, joined by '|'
    bool clip;
};

TEST_F(GOContentParserTest, PathsFollowTheConstructionAndPaintingRules) {
    const ContentParserPathCase cases[] = {
        {"l without m starts with a lineto", "1 1 l 2 2 l S", {"ll"}, false},
        {"after h a segment starts at the start point", "0 0 m 5 0 l h 9 9 l S", {"mlh|ml"}, false},
        {"h on a closed sub-path is ignored", "0 0 m 5 0 l h h S", {"mlh"}, false},
        {"F reads as f", "0 0 5 5 re F", {"R"}, false},
        {"degenerate stroke dropped with a butt cap", "3 3 m 3 3 l S", {}, false},
        {"degenerate stroke kept with a round cap", "1 J 3 3 m 3 3 l S", {"ml"}, false},
        {"re then n: an unpainted path", "0 0 5 5 re n", {"R"}, false},
        {"re W n: only the clip", "0 0 5 5 re W n", {}, true},
        {"W n without a path waits for the next path", "W n 0 0 5 5 re f", {"R"}, true},
        {"closing fill-stroke closes first", "0 0 m 5 0 l 5 5 l b", {"mllh"}, false},
        {"a path never painted is dropped", "0 0 m 5 5 l", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        ASSERT_EQ(0, Parse(c.data, content));
        auto paths = ContentParserPaths(content);
        // The count is asserted, not just expected, because the loop below indexes the expected
        // list by the number of parsed paths.
        ASSERT_EQ(c.paths.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            // The sub-paths are joined into one string. For "0 0 m 5 0 l h 9 9 l S" the h closes
            // the first one as "mlh"; the next segment opens a second one with a move to the start
            // point, "ml", and the result is "mlh|ml".
            std::string kinds;
            for (int32_t k = 0; k < paths[i]->GetSubPathCount(); ++k)
                kinds += (k ? "|" : "") + ContentParserKinds(paths[i]->GetSubPath(k));
            EXPECT_EQ(c.paths[i], kinds);
        }
        // The clip goes to the state of what follows: an element painted
        // after it carries it.
        ContentParserPage after;
        // The data is parsed a second time with a text behind it, because after "re W n" no path
        // is left that could show the clip. The text serves as the probe in each case, even where
        // the data paints nothing.
        ASSERT_EQ(0, Parse(std::string(c.data) + " BT /F1 10 Tf (a) Tj ET", after));
        auto texts = Texts(after);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(c.clip, texts[0]->GetClip() != nullptr);
    }
}

TEST_F(GOContentParserTest, ConsecutiveTjJoinOneTextPlacedByTheGlyphWalk) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 1 0 0 1 50 60 Tm (ab) Tj (cd) Tj ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(1u, texts.size());
    // The second Tj adds its string to the text already begun instead of making a new one. Each Tj
    // stays a string of its own inside it, hence two strings with four glyphs.
    EXPECT_EQ(2, texts[0]->GetStringCount());
    EXPECT_EQ(4, texts[0]->GetGlyphCount());
    EXPECT_EQ(10, texts[0]->GetFontSize());
    EXPECT_EQ(fFont, texts[0]->GetFont());
    GOTextIterator it(*texts[0]);
    std::vector<double> x;
    while (it.Next()) x.push_back(it.GetTextMatrix().e);
    // Tm puts the first glyph at 50. "a" advances 5 to 55, "b" 6 to 61 and "c" 7 to 68, where "d"
    // begins. The step from "b" to "c" crosses the border between the two strings, so the walk
    // must carry the position over.
    EXPECT_EQ((std::vector<double>{50, 55, 61, 68}), x);
    EXPECT_TRUE(content.IsLoaded());
}

TEST_F(GOContentParserTest, EveryTJStartsATextThatContinuesWhereTheLastEnded) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf (a) Tj [(b) -250 (c)] TJ [(x) 120] TJ (y) Tj ET", content));
    auto texts = Texts(content);
    // "(a) Tj" makes the first text, and each of the two TJ arrays opens another. The closing "(y)
    // Tj" does not: it joins the text that the second array began.
    ASSERT_EQ(3u, texts.size());
    EXPECT_NEAR(5, Start(*texts[1]).e, 1e-9);
    // An adjustment is kept at the index of the string that follows it. The -250 stands between
    // "b" and "c", so it belongs to index 1, the string "c".
    EXPECT_EQ(-250, texts[1]->GetAdjustment(1));
    // b 6, then +2.5 for -250, then c 7: the third text starts at 5 + 15.5.
    EXPECT_NEAR(20.5, Start(*texts[2]).e, 1e-9);
    // The strings are "x" from the array and "y" from the Tj after it. The 120 came after "x" with
    // no string left in its array, so it is held over and lands at the index of "y".
    ASSERT_EQ(2, texts[2]->GetStringCount());
    EXPECT_EQ(120, texts[2]->GetAdjustment(1)) << "a number after the last string waits for the next one";
}

TEST_F(GOContentParserTest, ALineMoveEndsTheTextAndStartsFromTheLineStart) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 12 TL (x) Tj 0 -14 Td (y) Tj T* (a) Tj 3 -4 TD (b) ' ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(4u, texts.size());
    // "x" is 4 units wide, yet "y" begins at 0 and not at 4: Td counts from the start of the
    // current line, not from where the last glyph ended.
    EXPECT_NEAR(0, Start(*texts[1]).e, 1e-9);
    EXPECT_NEAR(-14, Start(*texts[1]).f, 1e-9);
    EXPECT_NEAR(-26, Start(*texts[2]).f, 1e-9) << "T* moves down by the leading";
    // TD sets the leading to 4, then ' moves down by it once more.
    EXPECT_NEAR(3, Start(*texts[3]).e, 1e-9);
    // The baseline goes from -14 to -26 with T*, to -30 with TD and to -34 with the quote
    // operator. The x position stays at 3, since the quote operator also starts from the beginning
    // of the line that TD set.
    EXPECT_NEAR(-34, Start(*texts[3]).f, 1e-9);
}

TEST_F(GOContentParserTest, ClippingModesGiveClipTextsInsteadOfTexts) {
    {
        ContentParserPage content;
        // Mode 7 adds glyphs to the clip and paints nothing, so nothing is appended to the content
        // as a text.
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (ab) Tj ET", content));
        EXPECT_TRUE(Texts(content).empty());
    }
    {
        ContentParserPage content;
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 4 Tr (ab) Tj ET", content));
        ASSERT_EQ(1u, Texts(content).size()) << "mode 4 fills and clips";
        EXPECT_EQ(1, Texts(content)[0]->GetFill());
    }
    {
        // Several clip texts go to the clip together, as their group; the
        // text after "ET" is painted under it.
        ContentParserPage content;
        // The Td between the two strings ends the first clip text and begins a second, so two of
        // them are waiting when ET hands them to the clip. The second text object sets no font:
        // font and size belong to the graphics state and outlast ET.
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (a) Tj 0 -12 Td (b) Tj ET BT 0 Tr (c) Tj ET", content));
        auto texts = Texts(content);
        ASSERT_EQ(1u, texts.size());
        GOClippingObject* clip = texts[0]->GetClip();
        ASSERT_NE(nullptr, clip);
        EXPECT_TRUE(clip->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    }
    {
        ContentParserPage content;
        // The same stream without the line move, so a single clip text is waiting at ET and no
        // group is needed around it.
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (a) Tj ET BT 0 Tr (c) Tj ET", content));
        GOClippingObject* clip = Texts(content)[0]->GetClip();
        ASSERT_NE(nullptr, clip);
        EXPECT_NE(nullptr, dynamic_cast<GOClipText*>(clip)) << "a single clip text goes in unwrapped";
    }
}

TEST_F(GOContentParserTest, StringsStandForNamesOutsideTextObjectsAndLeftOverOperandsStay) {
    {
        ContentParserPage inText;
        // With its slash kept, the string asks for a font called "/F1", which the resources do not
        // have, and the parse fails with the message for a missing font. Outside a text object the
        // same string finds F1.
        EXPECT_EQ(1111003, Parse("BT (/F1) 10 Tf ET", inText)) << "inside a text object the string keeps its slash";
    }
    ContentParserPage content;
    // The font is named by a string; the 99 stays on the stack, unused.
    ASSERT_EQ(0, Parse("99 (/F1) 10 Tf BT (a) Tj ET", content));
    // Tf takes its two operands from the top of the stack, first the size and then the name, so
    // the 99 lying below them does no harm. The font set before BT still holds inside it.
    ASSERT_EQ(1u, Texts(content).size());
    EXPECT_EQ(fFont, Texts(content)[0]->GetFont());
}

// The id is the message id that Parse must return. The flag tells whether the content must also
// carry the note of an unknown operator; a thrown failure and a noted problem are separate things,
// and a content can have either without the other.
struct ContentParserFailCase {
    const char* name;
    std::string data;
    int32_t id;
    bool unknownCode;
};

TEST_F(GOContentParserTest, MalformedStreamsFailWithTheirMessagesAndStayNotLoaded) {
    // The inline image asks for one byte and has two, so it is not short of data: it fails because
    // the stream ends before an EI is found.
    const ContentParserFailCase cases[] = {
        {"unterminated array", "[1 2 /N] d", 1110004, false},
        {"font missing", "BT /F9 10 Tf ET", 1111003, false},
        {"stream ends in an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \x01\x02", 1110003, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        EXPECT_EQ(c.id, Parse(c.data, content));
        EXPECT_FALSE(content.IsLoaded());
        EXPECT_EQ(c.unknownCode, content.HasProblemCode(GOContentParser::kProblemUnknownOperator));
    }
}

TEST_F(GOContentParserTest, UnknownOperatorsInsideCompatibilitySectionsAreKept) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BX 1 2 frobnicate EX EX 0 g", content));
    // "0 g" changes the current colour and appends nothing, so it does not count here. The
    // operands 1 and 2 belong to the unknown operator and are no objects of their own.
    ASSERT_EQ(3, content.GetCount()) << "the section's markers, the unknown operator; the second EX is ignored";
    EXPECT_NE(nullptr, dynamic_cast<GOBeginCompatibility*>(content.GetAt(0)));
    EXPECT_NE(nullptr, dynamic_cast<GOUnknownObject*>(content.GetAt(1)));
    EXPECT_NE(nullptr, dynamic_cast<GOEndCompatibility*>(content.GetAt(2)));
    // BX and EX keep the unknown operator from being lost, but they do not silence it: the problem
    // is noted inside a compatibility section as well as outside one.
    EXPECT_TRUE(content.HasProblemCode(GOContentParser::kProblemUnknownOperator));
    EXPECT_TRUE(content.IsLoaded());
}

TEST_F(GOContentParserTest, MarkedContentTakesItsPropertiesFromADictionaryOrAName) {
    ContentParserPage content;
    // BDC and DP take two operands, the tag and either a dictionary or a name to look up under
    // Properties. The string at the front is a left-over operand that must not be mistaken for
    // either. The final "1 g" appends nothing, so two sections and two points remain.
    ASSERT_EQ(0, Parse("(left) /Tag <</MCID 3 /N null /S (x)>> BDC 0 0 1 1 re f EMC /Tag /P1 BDC 0 0 1 1 re f EMC "
                       "/Tag <</A [1 /B <01> null true]>> DP /Tag /P1 DP 1 g",
                       content));
    EXPECT_TRUE(content.IsLoaded());
    ASSERT_EQ(4, content.GetCount());
    auto* inlineSection = dynamic_cast<GOMarkedContainer*>(content.GetAt(0));
    auto* namedSection = dynamic_cast<GOMarkedContainer*>(content.GetAt(1));
    auto* inlinePoint = dynamic_cast<GOMark*>(content.GetAt(2));
    auto* namedPoint = dynamic_cast<GOMark*>(content.GetAt(3));
    // All four casts are checked at once before any pointer is used, since the lines below read
    // from each of them.
    ASSERT_TRUE(inlineSection && namedSection && inlinePoint && namedPoint);
    GAObject properties;
    inlineSection->GetProperties(properties);
    ASSERT_EQ(kGADict, properties.GetType());
    GADict dict(properties);
    EXPECT_TRUE(dict.Has(GName("MCID")));
    EXPECT_FALSE(dict.Has(GName("N"))) << "a null value leaves its key out";
    EXPECT_TRUE(dict.Has(GName("S")));
    EXPECT_EQ(fProperties, namedSection->GetPropertiesResource());
    inlinePoint->GetProperties(properties);
    ASSERT_EQ(kGADict, properties.GetType());
    GAObject array;
    GADict(properties).Get(array, GName("A"));
    ASSERT_EQ(kGAArray, array.GetType());
    // The elements are 1, /B, <01>, null and true. In an array null keeps its place, so that later
    // elements do not move, whereas in the dictionary above it took its key away.
    EXPECT_EQ(5, GAArray(array).GetCount()) << "numbers, names, strings, null and booleans";
    EXPECT_EQ(fProperties, namedPoint->GetPropertiesResource());
}

// One word per object of a content, containers with their contents in
// braces: the shape of a parsed tree.
std::string ContentParserShape(GOContent& content) {
    std::string out;
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* object = content.GetAt(i);
        // A blank goes between siblings but not before the first. Each nested call starts with an
        // empty string, so a container's contents begin right after the brace, and an empty
        // container reads "A{}".
        if (!out.empty()) out += ' ';
        // The first cast that succeeds names the object. When a class is added that derives from
        // one already tested here, its test has to come before that of its base, or it would be
        // reported under the base's word.
        if (auto* layer = dynamic_cast<GOColorRetouchLayer*>(object)) {
            out += "Layer" + std::to_string(layer->GetLayerIndex()) + "{" +
                   ContentParserShape(*layer->GetContent()) + "}";
        } else if (auto* container = dynamic_cast<GOMarkedContainer*>(object)) {
            out += golexertest::Str(container->GetTag()) + "{" + ContentParserShape(*container->GetContent()) + "}";
        } else if (auto* mark = dynamic_cast<GOMark*>(object)) {
            out += "." + golexertest::Str(mark->GetTag());
        } else if (dynamic_cast<GOText*>(object)) {
            out += "Text";
        } else if (dynamic_cast<GOPath*>(object)) {
            out += "Path";
        } else if (dynamic_cast<GOInlineImage*>(object)) {
            out += "Inline";
        } else if (dynamic_cast<GOImage*>(object)) {
            out += "Image";
        } else if (dynamic_cast<GOForm*>(object)) {
            out += "Form";
        } else if (dynamic_cast<GOPSXObject*>(object)) {
            out += "PSX";
        } else if (dynamic_cast<GOInlinePS*>(object)) {
            out += "PS";
        } else if (dynamic_cast<GOBeginCompatibility*>(object)) {
            out += "BX";
        } else if (dynamic_cast<GOEndCompatibility*>(object)) {
            out += "EX";
        } else if (dynamic_cast<GOUnknownObject*>(object)) {
            out += "?";
        } else {
            // A type without a word of its own still leaves a trace, so an unexpected object makes
            // the comparison fail instead of vanishing from the shape.
            out += "Other";
        }
    }
    return out;
}

// What clips an element: "-" for nothing, else its kind with the members
// of groups in brackets.
std::string ContentParserClipShape(const GOClippingObject* clip) {
    if (!clip) return "-";
    // Sequences are tried ahead of groups so that their tag is printed. Members are described by
    // calling this function again, which gives nested results such as
    // "textgroup[seq:A[cliptext]]".
    if (auto* sequence = dynamic_cast<const GOMarkedClipSequence*>(clip)) {
        std::string out = "seq:" + golexertest::Str(sequence->GetTag()) + "[";
        for (int32_t i = 0; i < sequence->GetCount(); ++i)
            out += (i ? " " : "") + ContentParserClipShape(sequence->GetAt(i));
        return out + "]";
    }
    if (auto* group = dynamic_cast<const GOClippingGroup*>(clip)) {
        // A text group is also a clipping group and shares this branch; the extra cast just
        // chooses the word in front of the bracket.
        std::string out = dynamic_cast<const GOTextClippingGroup*>(clip) ? "textgroup[" : "group[";
        for (int32_t i = 0; i < group->GetCount(); ++i)
            out += (i ? " " : "") + ContentParserClipShape(group->GetAt(i));
        return out + "]";
    }
    if (dynamic_cast<const GOClipText*>(clip)) return "cliptext";
    if (dynamic_cast<const GOClipPath*>(clip)) return "clippath";
    return "other";
}

std::string ContentParserMatrix(const Matrix& m) {
    char text[128];
    // %g leaves out trailing zeros, so a scale of 2.0 prints as "2" and the result can be compared
    // with a short literal. It gives six significant digits, at most 13 characters for a number,
    // so six numbers and their blanks fit well into the buffer.
    std::snprintf(text, sizeof text, "%g %g %g %g %g %g", m.a, m.b, m.c, m.d, m.e, m.f);
    return text;
}

// In the last field null and "-" differ: null leaves the clip unchecked, while "-" demands that
// the last painted element has no clip.
struct ContentParserMarkedCase {
    const char* name;
    const char* data;
    const char* shape;
    const char* lastClip;  // the clip of the last painted element, or null
};

TEST_F(GOContentParserTest, MarkedSectionsBecomeContainersOrJoinTheClip) {
    // What a section turns into depends on what follows its BMC, so it has to wait. If an object
    // comes, the waiting sections open as containers around it, outermost first. If just a clip
    // comes, the section becomes a marked sequence inside the clip, and no container is left in
    // the content. An EMC met while the section still waits leaves an empty container.
    const ContentParserMarkedCase cases[] = {
        {"a section around a path", "/A BMC 0 0 5 5 re f EMC", "A{Path}", nullptr},
        {"a marked clip joins the clip; only the fill is appended",
         "/A /P1 BDC 0 0 5 5 re W n EMC 0 0 9 9 re f", "Path", "seq:A[clippath]"},
        {"an empty section is an empty container", "/A BMC EMC 0 0 1 1 re f", "A{} Path", "-"},
        {"nested sections nest their containers", "/A BMC /B BMC 0 0 1 1 re f EMC 0 0 1 1 re S EMC",
         "A{B{Path} Path}", nullptr},
        {"a point among pending sections stays in them",
         "/A BMC /M MP 0 0 1 1 re f EMC", "A{.M Path}", nullptr},
        {"a point outside sections is a mark", "/M MP 0 0 1 1 re f", ".M Path", nullptr},
        {"sections still open at the end are closed", "/A BMC /B BMC 0 0 1 1 re f", "A{B{Path}}", nullptr},
        {"EMC without a section is ignored", "EMC EMC 0 0 1 1 re f", "Path", "-"},
        {"a section around text", "/Span BMC BT /F1 10 Tf (a) Tj ET EMC", "Span{Text}", nullptr},
        {"a section opened in the text object", "BT /F1 10 Tf /Span BMC (a) Tj EMC (b) Tj ET", "Span{Text} Text",
         nullptr},
        {"a section opened in the text object and closed after it",
         "BT /F1 10 Tf /Span BMC (a) Tj ET EMC 0 0 1 1 re f", "Span{Text} Path", "-"},
        {"marked clip text in mode 7: no text, the section joins the text group",
         "BT /F1 10 Tf 7 Tr /A BMC (a) Tj EMC ET 0 0 1 1 re f", "Path", "textgroup[seq:A[cliptext]]"},
        {"marked clip text in mode 4: the section opens before the text",
         "BT /F1 10 Tf 4 Tr /A BMC (a) Tj EMC ET", "A{Text}", nullptr},
        {"a colour retouch layer", "/SCTX_TagLayer BMC 0 0 1 1 re f EMC /SCTX_TagLayer BMC 0 0 1 1 re f EMC",
         "Layer0{Path} Layer1{Path}", nullptr},
        {"compatibility markers flush pending sections", "/A BMC BX 1 zz EX EMC", "A{BX ? EX}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        ASSERT_EQ(0, Parse(c.data, content));
        EXPECT_TRUE(content.IsLoaded());
        EXPECT_EQ(c.shape, ContentParserShape(content));
        if (c.lastClip) {
            auto all = gotexttest::AllObjects(content);
            GOElement* last = nullptr;
            // Objects that are no GOElement fail the cast and leave the variable alone, so it ends
            // on the last element of the list and not on a mark that may come after it.
            for (GOContentObject* object : all)
                if (auto* element = dynamic_cast<GOElement*>(object)) last = element;
            ASSERT_NE(nullptr, last);
            EXPECT_EQ(c.lastClip, ContentParserClipShape(last->GetClip()));
        }
    }
}

// The shape shows that the rest of the content survived, and the problem is the code the content
// must carry for what was passed over.
struct ContentParserPassedOverCase {
    const char* name;
    const char* data;
    const char* shape;
    int32_t problem;
};

// What readers pass over, the parse passes over too: the rest of the
// content stays, the content is complete and notes the fault.
TEST_F(GOContentParserTest, FaultsThatReadersPassOverArePassedOverAndNoted) {
    // The object that Get returns refers to the dictionary inside fResources, so the Put below
    // reaches what the parser will see. Had it been a copy, "/NS Do" would meet a missing XObject
    // and fail with 1111002 instead of being passed over.
    GAObject xobjects;
    fResources.Get(xobjects, GName("XObject"));
    GADict notAStream(fDoc, kGAIndirect);
    notAStream.Put(GName("Subtype"), Name("Form"));
    GADict(xobjects).Put(GName("NS"), notAStream);
    // A section whose tag is no name is dropped, but it is still counted. In "/A BMC 123 /oc1 BDC
    // ... EMC ... EMC" the first EMC closes the dropped section, so the second path still lands
    // inside A, giving "A{Path Path}". Without the count the first EMC would close A and the
    // second path would fall outside it.
    const ContentParserPassedOverCase cases[] = {
        {"unknown keyword", "1 0 0 RG foo 0 0 1 1 re f", "? Path", GOContentParser::kProblemUnknownOperator},
        {"text operator outside a text object", "(a) Tj 0 0 1 1 re f", "? Path",
         GOContentParser::kProblemUnknownOperator},
        {"stray array end", "] 0 0 1 1 re f", "? Path", GOContentParser::kProblemUnknownOperator},
        {"a number as the tag of BDC, with its EMC", "/A BMC 123 /oc1 BDC 0 0 1 1 re f EMC 0 0 1 1 re f EMC",
         "A{Path Path}", GOContentParser::kProblemMarkedTagNoName},
        {"a number as the tag of BDC with a dictionary", "123 <</MCID 1>> BDC 0 0 1 1 re f EMC", "Path",
         GOContentParser::kProblemMarkedTagNoName},
        {"a number as the tag of BMC closed after the text", "BT /F1 10 Tf /A BMC 7 BMC (a) Tj ET EMC EMC", "A{Text}",
         GOContentParser::kProblemMarkedTagNoName},
        {"a number as the tag of DP and MP", "1 /P1 DP 2 MP 0 0 1 1 re f", "Path",
         GOContentParser::kProblemMarkedTagNoName},
        {"a form XObject that is no stream", "/Fm1 Do /NS Do /Im1 Do", "Form Image",
         GOContentParser::kProblemXObjectNoStream},
        {"BDC naming a property list the resources lack", "/T /None BDC 0 0 1 1 re f EMC 0 0 1 1 re f",
         "T{Path} Path", GOContentParser::kProblemPropertiesMissing},
        {"DP naming a property list the resources lack", "/T /None DP 0 0 1 1 re f", ".T Path",
         GOContentParser::kProblemPropertiesMissing},
        {"too few operands", "1 2 cm 0 0 1 1 re f", "Path", GOContentParser::kProblemOperandsMissing},
        {"dash without array", "0 d 0 0 1 1 re f", "Path", GOContentParser::kProblemOperandsMissing},
        {"DP without dictionary and one name", "/Tag DP 0 0 1 1 re f", "Path",
         GOContentParser::kProblemOperandsMissing},
        {"sc without numbers", "/DeviceRGB cs /X sc 0 0 1 1 re f", "Path", GOContentParser::kProblemOperandsMissing},
        {"SCN without operands", "/DeviceRGB CS SCN 0 0 1 1 re S", "Path", GOContentParser::kProblemOperandsMissing},
        {"Tf without its name after an unknown keyword", "BT undefined 10 Tf /F1 10 Tf (a) Tj ET", "? Text",
         GOContentParser::kProblemOperandsMissing},
        {"Tj without its string", "BT /F1 10 Tf Tj (a) Tj ET", "Text", GOContentParser::kProblemOperandsMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        ASSERT_EQ(0, Parse(c.data, content));
        EXPECT_TRUE(content.IsLoaded());
        EXPECT_EQ(c.shape, ContentParserShape(content));
        EXPECT_TRUE(content.HasProblemCode(c.problem));
        // Each of these faults has a code of its own. The general code for a skipped element must
        // stay unset, so that the two kinds of note can be told apart.
        EXPECT_FALSE(content.HasProblemCode(GOContentParser::kProblemElementSkipped));
    }
}

// Marked content naming property lists the resources lack keeps its
// sections with empty property lists; the content names each missing
// resource once, in the order first met.
TEST_F(GOContentParserTest, MissingPropertyListsLeaveEmptyPropertiesAndAreNamedOnce) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("/OC /MC0 BDC 0 0 1 1 re f EMC /Span /P1 BDC EMC /OC /MC1 BDC /X /MC0 BDC 0 0 1 1 re f "
                       "EMC EMC /T /MC1 DP",
                       content));
    EXPECT_TRUE(content.IsLoaded());
    EXPECT_EQ("OC{Path} Span{} OC{X{Path}} .T", ContentParserShape(content));
    // MC0 is met in the first section and again in X, MC1 in the third section and again in the DP
    // at the end. Four uses give two entries, and the P1 between them, which is found, adds none.
    ASSERT_EQ(2u, content.GetMissingProperties().size());
    EXPECT_EQ("MC0", golexertest::Str(content.GetMissingProperties()[0]));
    EXPECT_EQ("MC1", golexertest::Str(content.GetMissingProperties()[1]));
    auto* first = dynamic_cast<GOMarkedContainer*>(content.GetAt(0));
    ASSERT_NE(nullptr, first);
    // The section has properties although no resource stands behind them. A caller that tests the
    // resource pointer alone would take this section for one without properties.
    EXPECT_TRUE(first->HasProperties());
    EXPECT_EQ(nullptr, first->GetPropertiesResource());
    GAObject properties;
    first->GetProperties(properties);
    ASSERT_EQ(kGADict, properties.GetType());
    EXPECT_EQ(0, GADict(properties).GetCount()) << "an empty property list";
    auto* present = dynamic_cast<GOMarkedContainer*>(content.GetAt(1));
    ASSERT_NE(nullptr, present);
    EXPECT_EQ(fProperties, present->GetPropertiesResource()) << "a present resource is used as before";
}

TEST_F(GOContentParserTest, ElementsOfXObjectsStatesInlinePostScriptAndPatterns) {
    ContentParserPage content;
    // GS1 is applied before the q, so its line width is still in force after the Q, for the two
    // paths at the end. The cm stands between q and Q and reaches the image and the form but not
    // the paths.
    ASSERT_EQ(0, Parse("/GS1 gs q 2 0 0 3 10 20 cm /Im1 Do /Fm1 Do Q (%!PS) PS "
                       "/Pattern cs /P0 scn 0 0 1 1 re f /CS0 cs 0.5 /U0 scn 0 0 1 1 re f",
                       content));
    EXPECT_TRUE(content.IsLoaded());
    EXPECT_EQ("Image Form PS Path Path", ContentParserShape(content));
    auto* image = dynamic_cast<GOImage*>(content.GetAt(0));
    auto* form = dynamic_cast<GOForm*>(content.GetAt(1));
    ASSERT_TRUE(image && form);
    Matrix m;
    image->GetMatrix(m);
    // An image or form keeps the matrix that was current at its Do. Nothing else has changed the
    // matrix here, so it equals the operands of cm.
    EXPECT_EQ("2 0 0 3 10 20", ContentParserMatrix(m));
    EXPECT_EQ(0.5, image->GetFillAlpha()) << "the ExtGState applies";
    form->GetMatrix(m);
    EXPECT_EQ("2 0 0 3 10 20", ContentParserMatrix(m));
    auto* ps = dynamic_cast<GOInlinePS*>(content.GetAt(2));
    ASSERT_NE(nullptr, ps);
    EXPECT_EQ("%!PS", golexertest::Str(ps->GetText()));
    auto* colored = dynamic_cast<GOPath*>(content.GetAt(3));
    auto* uncolored = dynamic_cast<GOPath*>(content.GetAt(4));
    ASSERT_TRUE(colored && uncolored);
    EXPECT_EQ(7, colored->GetLineWidth()) << "the ExtGState's line width";
    ASSERT_NE(nullptr, colored->GetFillColor().GetColorSpace());
    EXPECT_TRUE(colored->GetFillColor().GetColorSpace()->GetTypeSet().Intersects(GOTypeSet(GOTilingColorSpace::kKind)));
    // A coloured pattern brings its own colours, so there is no colour value to keep beside it.
    // The uncoloured one below was given 0.5 and must have a value.
    EXPECT_EQ(nullptr, colored->GetFillColor().GetValue());
    ASSERT_NE(nullptr, uncolored->GetFillColor().GetColorSpace());
    EXPECT_TRUE(uncolored->GetFillColor().GetColorSpace()->GetTypeSet().Intersects(
        GOTypeSet(GOUncoloredTilingColorSpace::kKind)));
    ASSERT_NE(nullptr, uncolored->GetFillColor().GetValue()) << "one number and a pattern name: a one-component value";
}

TEST_F(GOContentParserTest, MissingResourcesFailWithTheirCategorysMessage) {
    // A missing graphics state, colour space, XObject, shading or pattern stops the parse, unlike
    // a missing property list, which leaves an empty one. Place matters for syntax too: a stray
    // "]" between operators is passed over as an unknown operator, but inside an inline dictionary
    // it ends the parse.
    const ContentParserFailCase cases[] = {
        {"gs", "/None gs", 1111000, false},
        {"cs", "/None cs", 1111001, false},
        {"Do", "/None Do", 1111002, false},
        {"sh", "/None sh", 1111005, false},
        {"scn", "/Pattern cs /None scn", 1111006, false},
        {"a keyword inside an inline array", "/T <</A [1 q]>> DP", 1110001, false},
        {"a stray ] inside an inline dictionary", "/T <</A 1 ]>> DP", 1110002, false},
        {"a key that is no name", "/T <<1 2>> DP", 1110002, false},
        {"an inline dictionary that never ends", "/T <</A 1", 1110002, false},
        {"an inline image key that is no name", "BI 1 2 ID x EI", 1110003, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        EXPECT_EQ(c.id, Parse(c.data, content));
        EXPECT_FALSE(content.IsLoaded());
    }
}

// The bytes are compared as they stand in the stream, before any filter is undone. A hexadecimal
// image therefore expects its digits and the closing ">", not the byte they stand for.
struct ContentParserInlineCase {
    const char* name;
    std::string data;
    std::string bytes;  // the image's data
};

TEST_F(GOContentParserTest, InlineImagesTakeTheirDictionaryAndTheirBytesUpToAnAcceptedEI) {
    // An EI counts as the end when white space follows it and the data before it is enough for the
    // declared image. With a width of 6, "aEI bcEI" has its first EI after one byte, which is too
    // few, so the reading goes on to the second one after six. With a width of 4, "abc" is one
    // byte short, so the blank before EI is taken as the fourth.
    const ContentParserInlineCase cases[] = {
        {"a blank after ID is skipped; the one before EI is not data", "BI /W 3 /H 1 /BPC 8 /CS /G ID abc EI", "abc"},
        {"a blank before EI stays data when they are short without it", "BI /W 4 /H 1 /BPC 8 /CS /G ID abc EI", "abc "},
        {"only one blank before EI is left out", "BI /W 3 /H 1 /BPC 8 /CS /G ID abc\r\nEI", "abc\r"},
        {"an EI inside the data does not end it while it is short",
         "BI /W 6 /H 1 /BPC 8 /CS /G ID aEI bcEI Q", "aEI bc"},
        {"EI followed by no blank is data", "BI /W 2 /H 1 /BPC 8 /CS /G ID EIxEI\n", "EIx"},
        {"hexadecimal data begin right after ID", "BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 41> EI", " 41>"},
        {"hexadecimal data in a filter array", "BI /W 1 /H 1 /BPC 8 /CS /G /F [/AHx] ID\n41>\nEI", "\n41>"},
        {"a zero byte is data", std::string("BI /W 3 /H 1 /BPC 8 /CS /G ID a") + '\0' + "b EI",
         std::string("a") + '\0' + "b"},
        {"the data may end with the stream", "BI /W 1 /H 1 /BPC 8 /CS /G ID zEI", "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        ASSERT_EQ(0, Parse(c.data + " 0 0 1 1 re f", content));
        ASSERT_EQ(2, content.GetCount());
        auto* image = dynamic_cast<GOInlineImage*>(content.GetAt(0));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.bytes, golexertest::Str(image->GetData()));
        int32_t width = 0, height = 0;
        image->GetSize(width, height);
        EXPECT_EQ(1, height);
        EXPECT_NE(nullptr, dynamic_cast<GOPath*>(content.GetAt(1))) << "parsing goes on after the image";
    }
}

// Flate data stored uncoded show the samples' bytes as they are: samples full
// of "EI" lines give data full of false ends. Each is refused, and the data
// are decoded once, not once per end.
TEST_F(GOContentParserTest, AnInlineImageWhoseDataHoldManyFalseEndsIsReadInFull) {
    std::string samples;
    // Both pieces are 8 bytes long, and 64 * 4096 / 8 = 32768 of them make 262144 bytes, exactly
    // the 64 by 4096 samples declared below. A piece of another length would need another count.
    // Each piece holds one EI with white space on both sides.
    for (int i = 0; i < 64 * 4096 / 8; ++i) samples += i % 2 ? "\nEI\nabcd" : "xyz EI\n ";
    uLongf length = compressBound(samples.size());
    std::string coded(length, '\0');
    // Level 0 stores the samples without compressing them, so their EI lines stay readable in the
    // coded data. A higher level would remove the very thing the test needs.
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&coded[0]), &length,
                              reinterpret_cast<const Bytef*>(samples.data()), samples.size(), 0));
    // compressBound gave an upper limit and compress2 wrote the true length back. Without this
    // cut, the unused zero bytes would stand between the data and the real EI.
    coded.resize(length);
    ContentParserPage content;
    ASSERT_EQ(0, Parse("q BI /W 64 /H 4096 /BPC 8 /CS /G /F /Fl ID " + coded + " EI Q 0 0 1 1 re f", content));
    ASSERT_EQ(2, content.GetCount());
    auto* image = dynamic_cast<GOInlineImage*>(content.GetAt(0));
    ASSERT_NE(nullptr, image);
    // The blank before "EI" is not data: they decode in full without it.
    // (Compared whole: a diff of such strings would cost more than the
    // parse.)
    EXPECT_TRUE(coded == golexertest::Str(image->GetData()));
    // The caller takes over the stream that is returned, so it goes straight into a unique_ptr.
    std::unique_ptr<GInStream> decoded(image->GetSampleStream(false));
    // A read returns at most 65536 bytes, so the 262144 bytes of samples take at least four
    // rounds. The loop ends at the first read that yields nothing.
    GBuffer all, chunk;
    while (decoded->Read(chunk, 65536) > 0) all.Append(chunk);
    EXPECT_TRUE(samples == golexertest::Str(all));
}

TEST_F(GOContentParserTest, InlineImageDataEndAtEIFollowedByWhiteSpace) {
    ContentParserPage content;
    // "EIx" inside the data is no end; "EI " is.
    ASSERT_EQ(0, Parse("BI /W 2 /H 1 /BPC 8 /CS /G ID EIxEI Q 0 g", content));
    EXPECT_TRUE(content.IsLoaded());
    // Neither the Q nor "0 g" appends an object, and a Q without a matching q does not fail the
    // parse.
    ASSERT_EQ(1, content.GetCount());
    auto* image = dynamic_cast<GOInlineImage*>(content.GetAt(0));
    ASSERT_NE(nullptr, image);
    // Two bytes would have been enough for the image, but the data runs up to the accepted EI, so
    // the third byte is kept as well.
    EXPECT_EQ("EIx", golexertest::Str(image->GetData()));
}

TEST_F(GOContentParserTest, DeepStateNestingIsRecordedThenRefused) {
    {
        // With 29 states open the nesting is noted but the parse still succeeds; the block below
        // shows that 28 leave no note. In both the states are still open when the stream ends,
        // which is no failure. Refusal comes far deeper and is tested with a million nested q
        // further down.
        std::string data;
        for (int i = 0; i < 29; ++i) data += "q ";
        ContentParserPage content;
        ASSERT_EQ(0, Parse(data, content));
        EXPECT_TRUE(content.HasProblemCode(GOContentParser::kProblemDeepNesting));
    }
    {
        std::string data;
        for (int i = 0; i < 28; ++i) data += "q ";
        ContentParserPage content;
        ASSERT_EQ(0, Parse(data, content));
        EXPECT_FALSE(content.HasProblemCode(GOContentParser::kProblemDeepNesting));
    }
}

// The hostile fixtures, Flate-compressed as they come in files.
GAStream ContentParserDeflated(const GADoc& doc, const std::string& data) {
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    // The size is cast to int32_t. The largest fixture, ten million times "1 ", is 20,000,000
    // bytes and stays far below that limit; much larger ones would have to be checked against it.
    return GAStream(doc, GADict(doc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())), filters, 0);
}

std::string ContentParserRepeat(const std::string& unit, size_t n) {
    std::string out;
    // The full length is known beforehand, so the string is allocated once and does not grow step
    // by step through up to ten million appends.
    out.reserve(unit.size() * n);
    for (size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// An id of 0 means that the parse must succeed, and a problem of 0 means that no code is looked
// for.
struct ContentParserHostileCase {
    const char* name;
    std::string data;
    int32_t id;
    int32_t problem;
};

TEST_F(GOContentParserTest, HostileStreamsEndCleanlyWithinFixedBounds) {
    // Too many numbers are dropped with a note, while nesting that is too deep stops the parse.
    // The declared RGB image would need 32768 * 32768 * 3 = 3,221,225,472 bytes, more than a
    // signed 32-bit number holds, and has three. The run-length data has no byte above 127, so it
    // copies and repeats nothing: its 700,000 bytes decode to fewer than that, far short of the
    // 16,000,000 samples, and none of the 100,000 ends can be accepted.
    const ContentParserHostileCase cases[] = {
        {"a million nested q", ContentParserRepeat("q ", 1000000), 1110006, GOContentParser::kProblemDeepNesting},
        {"a million nested BMC", ContentParserRepeat("/T BMC ", 1000000), 1110006, 0},
        {"ten million numbers", ContentParserRepeat("1 ", 10000000), 0, GOContentParser::kProblemOperandsDropped},
        {"an inline image of a declared gigabyte",
         "BI /W 32768 /H 32768 /BPC 8 /CS /RGB ID \x01\x02\x03 EI 0 g", 1110003, 0},
        {"an inline image whose data hold many candidate ends",
         "BI /W 4000 /H 4000 /BPC 8 /CS /G /F /RL ID " + ContentParserRepeat(std::string("\x01") + "ab EI ", 100000), 1110003, 0},
        {"inline arrays nested a million deep", "/T <</A " + ContentParserRepeat("[", 1000000) + " DP", 1110001,
         0},
        {"inline dictionaries nested a million deep", "/T " + ContentParserRepeat("<</A ", 1000000) + " DP",
         1110002, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of Parse are repeated here because that helper wraps its data in an unfiltered
        // stream, and these go through a Flate filter.
        GTable<GAStream> streams;
        streams.Append(ContentParserDeflated(fDoc, c.data));
        GOResourceManager manager(fResources);
        ContentParserPage content;
        GOContentParser parser;
        int32_t id = 0;
        try {
            parser.Parse(streams, &manager, content);
        } catch (const GOException& e) {
            id = e.GetID();
        }
        EXPECT_EQ(c.id, id);
        if (c.problem) {
            EXPECT_TRUE(content.HasProblemCode(c.problem));
        }
        // Loaded and failed exclude each other: a parse that threw must not leave a content that
        // looks complete, even when objects were appended before the failure.
        EXPECT_EQ(c.id == 0, content.IsLoaded());
    }
}

TEST_F(GOContentParserTest, GlyphContentsTakeWidthAndNormalisedBox) {
    omtest::Concrete<GOType3GlyphContent> glyph;
    // The operands are the advance in x and y and then two opposite corners of the box. The
    // corners come here as (100, 200) and (0, 0), upper right first, and must be stored as 0 0 100
    // 200.
    ASSERT_EQ(0, Parse("500 0 100 200 0 0 d1", glyph));
    EXPECT_EQ(500, glyph.GetGlyphWidth());
    ASSERT_TRUE(glyph.HasGlyphBox());
    const double* box = glyph.GetGlyphBox();
    EXPECT_EQ(0, box[0]);
    EXPECT_EQ(0, box[1]);
    EXPECT_EQ(100, box[2]);
    EXPECT_EQ(200, box[3]);
    omtest::Concrete<GOType3GlyphContent> other;
    // d0 gives an advance without a box, so the width is all there is to check.
    ASSERT_EQ(0, Parse("300 0 d0", other));
    EXPECT_EQ(300, other.GetGlyphWidth());
    ContentParserPage page;
    ASSERT_EQ(0, Parse("300 0 d0 1 0 0 1 0 0 cm", page)) << "a page pops the operands and changes nothing";
}

TEST_F(GOContentParserTest, TextStateOperatorsReachTheTexts) {
    ContentParserPage content;
    // Tr knows the modes 0 to 7 and J the caps 0 to 2. The 9 and the 5 lie outside and leave the
    // values set before them: mode 1, which strokes without filling, and the default cap 0. Tz is
    // a percentage, so 50 is kept as 0.5.
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 2 Tc 3 Tw 50 Tz 4 Ts 1 Tr 9 Tr 5 J (a) Tj ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(2, texts[0]->GetCharSpacing());
    EXPECT_EQ(3, texts[0]->GetWordSpacing());
    EXPECT_EQ(0.5, texts[0]->GetHorizontalScaling());
    EXPECT_EQ(4, texts[0]->GetRise());
    EXPECT_TRUE(texts[0]->IsStroked()) << "9 Tr leaves mode 1";
    EXPECT_EQ(0, texts[0]->GetFill());
    EXPECT_EQ(0, texts[0]->GetLineCap()) << "5 J is ignored";
}

}  // namespace

namespace {

// Records what a walk meets, one word per object.
class ContentParserRecorder : public GOVDefault {
public:
    // The container kinds are added to the strategy so that the walk reports sections and goes on
    // to the objects in them. The tests compare whole logs, so a container left out would hide
    // everything it holds.
    ContentParserRecorder() {
        fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
        fStrategy.AddTypes(GOTypeSet(GOMarkedContainer::kKind));
    }
    // The strategy and the handler below are members of the recorder. They stay its property, and
    // a walk may use them just as long as the recorder lives.
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        // The type of the fill's colour space goes into the log so that a replaced default space
        // shows in the comparison; a path without a space logs -1.
        GOColorSpaceResource* space = path->GetFillColor().GetColorSpace();
        log += "Path:" + std::to_string(space ? space->GetColorSpaceType() : -1) + " ";
    }
    void VisitText(GOText*) override { log += "Text "; }
    void VisitInlineImage(GOInlineImage*) override { log += "Inline "; }
    void VisitMark(GOMark* mark) override { log += "." + golexertest::Str(mark->GetTag()) + " "; }
    // The beginning and the end of a section are logged separately, so two logs are equal only if
    // the objects lie in the same sections and not merely in the same order.
    void BeginMarkedContainer(GOMarkedContainer* container) override {
        log += golexertest::Str(container->GetTag()) + "{ ";
    }
    void EndMarkedContainer(GOMarkedContainer*) override { log += "} "; }

    std::string log;

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

// The replacement itself is the default-space visitor's (its walk of paths
// and text comes with their colour visits); here: the parse runs it over
// the tree, and over each object before a one-pass visitor meets it, so
// that both modes show the same spaces.
TEST_F(GOContentParserTest, TheContentsDefaultSpacesAreAppliedAsATreeAndInOnePass) {
    // A CalRGB space is an array of its name and a dictionary, and the dictionary must give a
    // white point.
    GAArray cal(fDoc, kGADirect);
    cal.Append(Name("CalRGB"));
    GADict params(fDoc, kGADirect);
    GAArray white(fDoc, kGADirect);
    for (double v : {0.9505, 1.0, 1.089}) white.Append(Num(v));
    params.Put(GName("WhitePoint"), white);
    cal.Append(params);
    GADict spaces(fDoc, kGADirect);
    spaces.Put(GName("DefaultRGB"), cal);
    spaces.Put(GName("DefaultGray"), Name("DeviceGray"));  // itself: changes nothing
    // This replaces the whole category, so CS0 from SetUp is gone for this test; the data below
    // does not use it.
    fResources.Put(GName("ColorSpace"), spaces);
    // Three fills: one in RGB, one in gray, and one in RGB inside a section, so that the
    // replacement has to reach the contents of a container too.
    const char* data = "1 0 0 rg 0 0 1 1 re f 0.5 g 0 0 1 1 re f /A BMC 0 1 0 rg 0 0 1 1 re f EMC";
    ContentParserPage content;
    ASSERT_EQ(0, Parse(data, content));
    EXPECT_TRUE(content.IsLoaded());
    ContentParserRecorder walked;
    content.Accept(walked);
    GOPage page;
    ContentParserRecorder streamed;
    // The content reports each object to the visitor while the parse runs. It needs both the page
    // and the recorder during that time, so they are declared before it and are destroyed after
    // it.
    GOProcessOnceContent once(&page, streamed);
    ASSERT_EQ(0, Parse(data, once));
    EXPECT_EQ(walked.log, streamed.log);
    // Equal logs alone would also come out if both modes were wrong in the same way. The gray path
    // must still show DeviceGray, as its default space is DeviceGray itself.
    EXPECT_NE(std::string::npos, walked.log.find("Path:" + std::to_string(GOColorSpaceResource::kDeviceGray)));
}

TEST_F(GOContentParserTest, OnePassVisitsWhatTheTreeHolds) {
    // The data covers the points where one pass could differ from the tree: a section with a text
    // and a mark in it, an inline image between sections, two sections that must open in order
    // before their path, and a text in mode 7, which appears in neither log but clips the last
    // path.
    const char* data =
        "q 0 0 5 5 re f Q /A BMC BT /F1 10 Tf (ab) Tj ET /M MP EMC BI /W 1 /H 1 /BPC 8 /CS /G ID x EI "
        "/B BMC /C BMC 0 0 1 1 re S EMC EMC BT /F1 10 Tf 7 Tr (a) Tj ET 0 0 1 1 re f";
    ContentParserPage tree;
    ASSERT_EQ(0, Parse(data, tree));
    ContentParserRecorder walked;
    tree.Accept(walked);
    GOPage page;
    ContentParserRecorder streamed;
    GOProcessOnceContent once(&page, streamed);
    ASSERT_EQ(0, Parse(data, once));
    EXPECT_EQ(walked.log, streamed.log);
    EXPECT_EQ(0, once.GetCount()) << "nothing is kept";
    EXPECT_TRUE(once.IsLoaded());
}

// Object references inside inline objects, which content has no syntax
// for but files write, read as the objects they name: in a property list
// and its arrays the document's object itself, in an inline image's
// dictionary a name copied in (its colour space); a number that names no
// object leaves its key out.
TEST_F(GOContentParserTest, ReferencesInInlineObjectsReadAsTheObjectsTheyName) {
    // The objects are indirect because just such objects have a number, which the content string
    // needs in order to write "n 0 R".
    GADict target(fDoc, kGAIndirect);
    target.Put(GName("Foo"), Num(1));
    const GAName space(fDoc, GBuffer("DeviceRGB"), kGAIndirect);
    const std::string dict = std::to_string(target.GetObjectNumber());
    const std::string name = std::to_string(space.GetObjectNumber());
    ContentParserPage content;
    // The number 99999 is meant to name no object in this small document. The image is one pixel
    // of three 8-bit components and needs three bytes; two of them are zero, so the string is
    // built with an explicit length and would otherwise end after the first byte.
    ASSERT_EQ(0, Parse("/Tag << /X " + dict + " 0 R /A [" + dict + " 0 R 1 2] /Y 99999 0 R /N 7 >> BDC 0 0 1 1 re f "
                       "EMC BI /W 1 /H 1 /CS " + name + " 0 R /BPC 8 ID " + std::string("\xff\0\0", 3) + " EI",
                       content));
    ASSERT_EQ(2, content.GetCount());
    auto* section = dynamic_cast<GOMarkedContainer*>(content.GetAt(0));
    ASSERT_TRUE(section);
    GAObject properties;
    section->GetProperties(properties);
    ASSERT_EQ(kGADict, properties.GetType());
    const GADict read(properties);
    GAObject x, a, n;
    read.Get(x, GName("X"));
    ASSERT_EQ(kGADict, x.GetType());
    EXPECT_TRUE(GADict(x).Has(GName("Foo")));
    read.Get(a, GName("A"));
    ASSERT_EQ(kGAArray, a.GetType());
    // In the array, "n 0 R" is three tokens but one element. With the numbers 1 and 2 behind it
    // this makes three elements, and those numbers must not be taken for the start of another
    // reference.
    EXPECT_EQ(3, GAArray(a).GetCount()) << "the reference and the numbers after it";
    // The key goes away together with its value, and reading continues behind the reference: N,
    // which follows Y in the dictionary, is still there with its number.
    EXPECT_FALSE(read.Has(GName("Y")));
    read.Get(n, GName("N"));
    EXPECT_EQ(kGANumber, n.GetType());
    auto* image = dynamic_cast<GOInlineImage*>(content.GetAt(1));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->GetColorSpace());
    EXPECT_EQ(image->GetColorSpace()->GetColorSpaceType(), 513) << "DeviceRGB";
}
