// Tiling patterns over small files written here: their entries, resources
// and initial state, the walk into their cell with content built by hand,
// a changed cell written anew, and the pattern-base and uncoloured-pattern
// spaces that paint uncoloured patterns.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContentEntryGuard.h"
#include "GOFunctionTestSupport.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOMark.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOTilingBaseSpace.h"
#include "GOTilingColorSpace.h"
#include "GOPath.h"
#include "GOTilingPatternContent.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOVDefault.h"
#include "GSharedObject.h"
#include "ObjectModelTestSupport.h"

using gocolortest::ThrownId;

namespace {

// One stroked line, which parses into a single path object; tests below count on that number.
const char* const kTilingTestCell = "0 0 m 10 10 l S";

// `extra` follows the fixed entries, so a key given again there stands twice in the dictionary.
// With "/PaintType 2" the tests expect the later value to count.
std::string TilingTestPattern(const std::string& extra, const std::string& data = kTilingTestCell) {
    return gofntest::StreamBody("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 20] "
                                "/XStep 10 /YStep 20 " + extra,
                                data);
}

// What the writer installed by the tests writes for any content.
const char* const kTilingTestWritten = "1 0 0 RG 0 0 m 5 5 l S\n";
// Shared by the tests in this program, so a test that reads it sets it to zero first.
int gTilingTestWrites = 0;

// Ignores the content it is given. Its fixed output differs from the cell's own data, so a test
// can tell a written stream from the old one.
void TilingTestWriter(GOContent&, GOResourceManager&, GBuffer& out) {
    ++gTilingTestWrites;
    out = GBuffer(kTilingTestWritten);
}

// Walks pattern cells; with `change` it adds a mark to every cell it enters.
class TilingTestVisitor : public GOVDefault {
public:
    // Adds the type set of pattern cells to the strategy that the visitor hands to the walk.
    explicit TilingTestVisitor(bool change) : fChange(change) {
        strategy.AddTypes(GOTilingPatternContent::ClassTypeSet());
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    void BeginTilingPatternContent(GOTilingPatternContent* content) override {
        ++cells;
        // The added mark is what makes the cell count as changed; with a writer installed, the
        // walk then ends in a new stream.
        if (fChange) content->Append(new omtest::Concrete<GOMark>());
    }
    // Keeps the types in the order of the visits, so a test can check the sequence as well as the
    // number of spaces.
    void VisitColorSpaceResource(GOColorSpaceResource* space) override { spaces.push_back(space->GetColorSpaceType()); }

    // Also collects the replacements made during a walk, which the tests read from here
    // afterwards.
    GOProcessingStrategyDefault strategy;
    // Collects the message ids of failures met during a walk; an empty list means that none was
    // reported.
    omtest::IdRecorder handler;
    int cells = 0;
    std::vector<int32_t> spaces;

private:
    bool fChange;
};

// A cell object that paints with the pattern it sits in: walking it walks
// the pattern again.
class TilingTestSelfUse : public omtest::Concrete<GOMark> {
public:
    explicit TilingTestSelfUse(GOTilingColorSpace* pattern) : fPattern(pattern) {}
    void Accept(GOVisitor& visitor) override {
        // Counted before the pattern is entered again, so the object shows up as reached even when
        // the nested walk is refused.
        ++uses;
        fPattern->Accept(visitor);
    }
    // Static, since the object is handed over to a content and the test keeps no pointer to it.
    // Set it to zero before each walk that is to be counted.
    static int uses;

private:
    GOTilingColorSpace* fPattern;
};
int TilingTestSelfUse::uses = 0;

// Looks up numbered objects of the opened file as colour spaces and reads their entries back. The
// tests expect repeated lookups of one number to give the same resource, so a change made through
// one call is seen through the next.
class GOTilingPatternTest : public gofntest::FunctionTest {
protected:
    // These tests walk cells without a writer unless they install their
    // own; the installed writer comes back afterwards.
    void SetUp() override {
        gofntest::FunctionTest::SetUp();
        // Read after the base class has set up, so a writer installed there is the one saved;
        // TearDown puts it back before the base class takes things down.
        fSavedWriter = GOTilingColorSpace::GetContentWriter();
        GOTilingColorSpace::SetContentWriter(nullptr);
    }
    void TearDown() override {
        GOTilingColorSpace::SetContentWriter(fSavedWriter);
        gofntest::FunctionTest::TearDown();
    }
    GOTilingColorSpace::ContentWriter fSavedWriter = nullptr;
    GOColorSpaceResource* Space(int number) {
        return GOObjectFactory::GetInstance()->CreateColorSpace(Object(number), false);
    }
    GOTilingColorSpace* Tiling(int number) {
        GOColorSpaceResource* space = Space(number);
        // static_cast checks nothing at run time, so the type is tested first.
        EXPECT_TRUE(space && space->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern);
        return static_cast<GOTilingColorSpace*>(space);
    }
    static std::vector<double> Numbers(const GAObject& array) {
        std::vector<double> out;
        // A missing entry or one of another type gives an empty list, which then fails the
        // comparison in the test.
        if (array.GetType() != kGAArray) return out;
        for (int32_t i = 0; i < GAArray(array).GetCount(); ++i) {
            GANumber n;
            GAArray(array).GetNumber(n, i);
            out.push_back(n.GetValue());
        }
        return out;
    }
    // Reads the dictionary from the document's stream and not through the pattern, so tests see
    // what was really stored.
    GADict DictOf(int number) {
        GADict dict;
        GAStream(Object(number)).GetDict(dict);
        return dict;
    }
};

TEST_F(GOTilingPatternTest, EntriesAreReadAsWritten) {
    // Object 3 has a box of three numbers, a name as its YStep and neither XStep nor PaintType;
    // object 4 has a number where the matrix array belongs.
    Open({{1, TilingTestPattern("")},
          {2, TilingTestPattern("/Matrix [2 0 0 2 5 6] /PaintType 2")},
          {3, gofntest::StreamBody("/PatternType 1 /BBox [0 0 1] /YStep /Wide", "")},
          {4, TilingTestPattern("/Matrix 7")}});
    GOTilingColorSpace* plain = Tiling(1);
    GMatrixBase<double> m;
    plain->GetMatrix(m);
    // Without a Matrix entry the pattern has the identity matrix.
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.c, m.d, m.e, m.f}), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    GRectBase<double> box;
    plain->GetBBox(box);
    EXPECT_EQ((std::vector<double>{box.left, box.bottom, box.right, box.top}), (std::vector<double>{0, 0, 10, 20}));
    EXPECT_EQ(plain->GetXStep(), 10);
    EXPECT_EQ(plain->GetYStep(), 20);
    EXPECT_TRUE(plain->IsColored());
    GBuffer family;
    plain->GetFamilyName(family);
    EXPECT_EQ(family, GBuffer("TilingPattern"));
    EXPECT_FALSE(plain->IsUniform());
    // A coloured tiling pattern brings its own colours: it has no final space and no default
    // value, and asking for a base space raises a message.
    EXPECT_EQ(plain->GetFinalSpace(), nullptr);
    EXPECT_EQ(plain->CreateDefaultValue(), nullptr);
    EXPECT_EQ(plain->ConvertValue(new GORGBValue(1, 0, 0)), nullptr);  // deleted
    EXPECT_EQ(ThrownId([&] { plain->GetBaseSpace(); }), 1118000);
    // Each kind is tested by itself, since a set of all four would intersect as soon as one
    // matched.
    for (int32_t kind : {75, 73, 32, 31}) EXPECT_TRUE(plain->GetTypeSet().Intersects(GOTypeSet(kind))) << kind;

    GOTilingColorSpace* scaled = Tiling(2);
    scaled->GetMatrix(m);
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.c, m.d, m.e, m.f}), (std::vector<double>{2, 0, 0, 2, 5, 6}));
    EXPECT_FALSE(scaled->IsColored());
    // The content gives the same answer as its pattern, here for PaintType 2.
    EXPECT_FALSE(static_cast<GOTilingPatternContent*>(scaled->GetContent())->IsColored());
    // The matrix passed in is applied first and the pattern's after it, with the result stored in
    // place: a shift by 1 1, then scale 2 and shift 5 6, gives e = 1*2+5 = 7 and f = 1*2+6 = 8.
    // The other order would give 6 and 7.
    GMatrixBase<double> product(1, 0, 0, 1, 1, 1);
    scaled->GetPatternMatrix(product);
    EXPECT_EQ((std::vector<double>{product.a, product.e, product.f}), (std::vector<double>{2, 7, 8}));
    EXPECT_FALSE(plain->IsEqual(scaled));
    EXPECT_TRUE(plain->IsEqual(plain));

    // A missing or damaged entry raises the pattern's messages.
    GOTilingColorSpace* damaged = Tiling(3);
    EXPECT_EQ(ThrownId([&] { damaged->GetBBox(box); }), 1118002);
    EXPECT_EQ(ThrownId([&] { damaged->GetXStep(); }), 1118002);
    EXPECT_EQ(ThrownId([&] { damaged->GetYStep(); }), 1118002);
    EXPECT_EQ(ThrownId([&] { damaged->IsColored(); }), 1118000);
    // The matrix is optional, so a missing or wrongly typed one falls back to the identity instead
    // of raising. `m` still held a = 2 from the scaled pattern, so this also shows that it is
    // overwritten.
    damaged->GetMatrix(m);
    EXPECT_EQ(m.a, 1);
    Tiling(4)->GetMatrix(m);
    EXPECT_EQ(m.a, 1);
}

TEST_F(GOTilingPatternTest, SetMatrixWritesOrOverwritesTheArray) {
    // The first pattern has no Matrix, so the array must be created; the second has one whose
    // numbers must be replaced.
    Open({{1, TilingTestPattern("")}, {2, TilingTestPattern("/Matrix [1 0 0 1 3 3]")}});
    for (int number : {1, 2}) {
        Tiling(number)->SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 10, 10));
        GAObject matrix;
        DictOf(number).Get(matrix, GName("Matrix"));
        EXPECT_EQ(Numbers(matrix), (std::vector<double>{2, 0, 0, 2, 10, 10})) << number;
    }
}

TEST_F(GOTilingPatternTest, ResourcesComeFromThePatternOrStartEmpty) {
    Open({{1, TilingTestPattern("")},
          {2, TilingTestPattern("/Resources << /ColorSpace << /CS0 /DeviceRGB >> >>")},
          {3, TilingTestPattern("/Resources 4 0 R")},
          {4, "<< /ColorSpace << /CS0 [/Pattern /DeviceGray] >> >>"}});
    // A pattern without Resources still gets a manager, and the same one at each request, so
    // callers need no null check for this case.
    GOResourceManager* none = Tiling(1)->GetResourceManager();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Tiling(1)->GetResourceManager(), none);
    // The second argument decides how a missing name ends: false returns null, true raises the
    // message.
    EXPECT_EQ(none->GetColorSpace(GBuffer("CS0"), false, true), nullptr);
    EXPECT_EQ(ThrownId([&] { none->GetColorSpace(GBuffer("CS0"), true, true); }), 1111001);
    GOResourceManager* own = Tiling(2)->GetResourceManager();
    // Compares the underlying objects and not their entries: the manager must work on the
    // pattern's own dictionary, not on a copy.
    EXPECT_EQ(own->GetResourceDict().GetObjectImp(), [&] {
        GAObject r;
        DictOf(2).Get(r, GName("Resources"));
        return r.GetObjectImp();
    }());
    // Resources given as a reference lead to the dictionary of object 4 itself.
    EXPECT_EQ(Tiling(3)->GetResourceManager()->GetResourceDict().GetObjectImp(), Object(4).GetObjectImp());
}

TEST_F(GOTilingPatternTest, TheInitialStateChangesOnlyUntilTheContentIsParsed) {
    Open({{1, TilingTestPattern("")}});
    GOTilingColorSpace* pattern = Tiling(1);
    // Two selections before parsing, each with a scale of 4 that must not reach the pattern's
    // state.
    for (double width : {3.0, 5.0}) {
        GOGraphicsState state;
        state.SetMatrix(GMatrixBase<double>(4, 0, 0, 4, 0, 0));
        state.SetLineWidth(width);
        pattern->SetInitialGraphicsState(state);
    }
    GOGraphicsState out;
    pattern->GetInitialGraphicsState(out);
    EXPECT_EQ(out.GetLineWidth(), 5.0);  // the second selection wins
    EXPECT_EQ(out.GetMatrix().a, 1.0);  // the pattern's own space, not the user's
    // Setting and reading the state does not parse the cell; the first GetContent does.
    EXPECT_FALSE(pattern->IsContentParsed());
    GOContent* content = pattern->GetContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(pattern->GetContent(), content);
    EXPECT_EQ(content->GetOwner(), static_cast<GOContainer*>(pattern));
    EXPECT_TRUE(pattern->IsContentParsed());
    GOGraphicsState later;
    later.SetLineWidth(9);
    // From here on the state is fixed, because the cell's objects were already parsed with it:
    // width 9 is ignored and 5 stays.
    pattern->SetInitialGraphicsState(later);
    pattern->GetInitialGraphicsState(out);
    EXPECT_EQ(out.GetLineWidth(), 5.0);
}

TEST_F(GOTilingPatternTest, AWalkThatChangesNothingWritesNothing) {
    Open({{1, TilingTestPattern("")}});
    // With a writer in place, a count of zero can only mean that the unchanged cell was not
    // written.
    GOTilingColorSpace::SetContentWriter(&TilingTestWriter);
    gTilingTestWrites = 0;
    TilingTestVisitor visitor(false);
    Tiling(1)->Accept(visitor);
    EXPECT_EQ(visitor.cells, 1);
    // The pattern, then the stroke space of the cell's path, parsed from its stream.
    EXPECT_EQ(visitor.spaces,
              (std::vector<int32_t>{GOColorSpaceResource::kTilingPattern, GOColorSpaceResource::kDeviceGray}));
    EXPECT_EQ(gTilingTestWrites, 0);
    EXPECT_FALSE(visitor.strategy.HasReplacements());
    EXPECT_EQ(visitor.strategy.GetReplacements().Count(), 0);
}

TEST_F(GOTilingPatternTest, AChangedCellIsWrittenAsANewCompressedPattern) {
    // Matrix and Resources go beyond the fixed entries; the matrix is read back from the new
    // stream below.
    Open({{1, TilingTestPattern("/Matrix [1 0 0 1 7 7] /Resources << /Font << >> >>")}});
    GOTilingColorSpace::SetContentWriter(&TilingTestWriter);
    GOTilingColorSpace* pattern = Tiling(1);
    TilingTestVisitor visitor(true);
    pattern->Accept(visitor);
    EXPECT_EQ(visitor.cells, 1);
    EXPECT_EQ(visitor.handler.ids, std::vector<int32_t>());
    ASSERT_TRUE(visitor.strategy.HasReplacements());
    GAObject replacement;
    // Replacements are looked up by the old pattern object.
    ASSERT_TRUE(visitor.strategy.GetReplacements().Get(pattern->GetObject(), replacement));
    ASSERT_EQ(replacement.GetType(), kGAStream);
    EXPECT_FALSE(replacement.IsSameObject(pattern->GetObject()));
    const GAStream stream(replacement);
    GBuffer data;
    // The data comes back decoded: it equals the writer's plain text although the stream has one
    // filter.
    stream.GetData(data);
    EXPECT_EQ(data, GBuffer(kTilingTestWritten));
    GTable<GAFilter> filters;
    stream.GetFilters(filters);
    EXPECT_EQ(filters.Count(), 1);
    GADict dict;
    stream.GetDict(dict);
    GAObject matrix, filter;
    dict.Get(matrix, GName("Matrix"));
    dict.Get(filter, GName("Filter"));
    EXPECT_EQ(Numbers(matrix), (std::vector<double>{1, 0, 0, 1, 7, 7}));
    EXPECT_TRUE(filter.GetType() == kGAName && GAName(filter).Equals("FlateDecode"));
    // The new pattern is a space of its own; the old stream keeps its data.
    GOColorSpaceResource* made =
        static_cast<GOColorSpaceResource*>(GOObjectFactory::GetInstance()->FindCachedResource(replacement));
    // The resource of the new stream must already be in the factory's cache when the walk ends.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetColorSpaceType(), GOColorSpaceResource::kTilingPattern);
    GBuffer old;
    GAStream(pattern->GetObject()).GetData(old);
    EXPECT_EQ(old, GBuffer(kTilingTestCell));
    // The content was let go: a later request parses the stream again (its
    // one path, without the mark the walk added).
    EXPECT_TRUE(pattern->IsContentParsed());
    // The parsed flag stays set although the content was released, so it does not tell whether the
    // objects are in memory; GetContent brings them back when needed.
    ASSERT_EQ(pattern->GetContent()->GetCount(), 1);
    EXPECT_NE(dynamic_cast<GOPath*>(pattern->GetContent()->GetAt(0)), nullptr);
}

TEST_F(GOTilingPatternTest, WithoutAWriterAChangedCellStaysAsItIs) {
    Open({{1, TilingTestPattern("")}});
    // SetUp removed the writer, so the change can only stay in the content in memory.
    GOTilingColorSpace* pattern = Tiling(1);
    TilingTestVisitor visitor(true);
    pattern->Accept(visitor);
    EXPECT_FALSE(visitor.strategy.HasReplacements());
    EXPECT_EQ(pattern->GetContent()->GetCount(), 2) << "the parsed path and the mark";
    // A direct request for a new stream gives nothing either while no writer is installed.
    EXPECT_EQ(pattern->RegenerateStream(true), nullptr);
}

TEST_F(GOTilingPatternTest, ACellThatPaintsWithItsOwnPatternIsWalkedOnce) {
    Open({{1, TilingTestPattern("")}});
    GOTilingColorSpace* pattern = Tiling(1);
    // The walk enters the cell, passes the path and reaches this object, which asks for the same
    // pattern again. That second entry is refused, so both counts end at 1; without the refusal
    // the walk would not end.
    pattern->GetContent()->Append(new TilingTestSelfUse(pattern));
    TilingTestSelfUse::uses = 0;
    TilingTestVisitor visitor(false);
    pattern->Accept(visitor);
    EXPECT_EQ(visitor.cells, 1);
    EXPECT_EQ(TilingTestSelfUse::uses, 1);
}

TEST_F(GOTilingPatternTest, AChainOfCellsDeeperThanTheLimitEndsWithAFailure) {
    std::map<int, std::string> objects;
    // Ten patterns more than the limit, so the walk is stopped by the limit and not by the end of
    // the chain.
    const int count = GOContentEntryGuard::kMaxDepth + 10;
    for (int i = 1; i <= count; ++i) objects[i] = TilingTestPattern("");
    Open(objects);
    // Each cell paints with the next pattern.
    for (int i = 1; i < count; ++i) Tiling(i)->GetContent()->Append(new TilingTestSelfUse(Tiling(i + 1)));
    TilingTestVisitor visitor(false);
    Tiling(1)->Accept(visitor);
    // The cell at the limit is still entered and the next one is refused, which reports a single
    // message.
    EXPECT_EQ(visitor.cells, GOContentEntryGuard::kMaxDepth);
    EXPECT_EQ(visitor.handler.ids, std::vector<int32_t>{GOContentEntryGuard::kTooDeepMessage});
    // Each entry has been undone even though the walk failed; a depth left over would shorten the
    // walks that follow.
    EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
}

TEST_F(GOTilingPatternTest, APatternBaseSpaceAnswersThroughItsBase) {
    // Object 1 is a normal space, object 2 names itself as its base, and objects 3 and 4 name each
    // other.
    Open({{1, "[/Pattern /DeviceRGB]"}, {2, "[/Pattern 2 0 R]"}, {3, "[/Pattern 4 0 R]"}, {4, "[/Pattern 3 0 R]"}});
    GOColorSpaceResource* space = Space(1);
    ASSERT_NE(space, nullptr);
    GOTilingBaseSpace* base = static_cast<GOTilingBaseSpace*>(space);
    EXPECT_EQ(base->GetComponentCount(), 3);
    GTable<GORange> ranges;
    EXPECT_EQ(base->GetRanges(ranges), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(ranges[i].min == 0 && ranges[i].max == 1) << i;
    GBuffer family;
    base->GetFamilyName(family);
    EXPECT_EQ(family, GBuffer("TilingBaseSpace"));
    EXPECT_EQ(base->GetColorSpaceType(), GOColorSpaceResource::kPatternWithBase);
    EXPECT_EQ(base->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    // The space is its own final space; it does not pass this question on to its base.
    EXPECT_EQ(base->GetFinalSpace(), base);
    // The value is of the base's kind, RGB here, and belongs to the caller, who deletes it.
    GOColorValue* value = base->CreateDefaultValue();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetKind(), GOColorValue::kRGB);
    delete value;
    // A general value of three components becomes an RGB value. The argument is handed over, and
    // the caller deletes only the result.
    GOColorValue* converted = base->ConvertValue(new GOColorNValue(3));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetKind(), GOColorValue::kRGB);
    delete converted;
    // Bases that lead back to their space answer nothing instead of
    // forwarding for ever.
    for (int number : {2, 3}) {
        // Creating the space must also come to an end for such a base; only the answers that
        // depend on the base are zero or null.
        GOTilingBaseSpace* looping = static_cast<GOTilingBaseSpace*>(Space(number));
        EXPECT_EQ(looping->GetComponentCount(), 0) << number;
        EXPECT_EQ(looping->GetRanges(ranges), 0) << number;
        EXPECT_EQ(looping->CreateDefaultValue(), nullptr) << number;
        EXPECT_EQ(looping->ConvertValue(new GORGBValue()), nullptr) << number;
    }
}

TEST_F(GOTilingPatternTest, AnUncolouredPatternPaintsInItsUnderlyingSpace) {
    Open({{1, TilingTestPattern("/PaintType 2")},
          {2, "<< /Pattern << /P0 1 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >> >>"},
          {3, "[/UncoloredPattern 1 0 R 3 0 R]"}});
    GOResourceManager resources((GADict(Object(2))));
    // A pattern space with a base is not handed out as a colour space, and even with the raising
    // flag set the result is null. The manager gives it out through GetPatternSpace instead.
    EXPECT_EQ(resources.GetColorSpace(GBuffer("CS0"), true, true), nullptr);
    GOColorSpaceResource* patternSpace = resources.GetPatternSpace();
    ASSERT_NE(patternSpace, nullptr);
    // Made for reading the content: the document has nothing new to save.
    resources.GetDocument().SetModified(false);
    // Joins pattern P0 with the base of CS0, DeviceRGB; the pattern itself holds no colour.
    GOResource* made = resources.GetPatternColorSpace(GBuffer("P0"), patternSpace->GetBaseSpace());
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(resources.GetDocument().IsModified());
    GOColorSpaceResource* uncolored = static_cast<GOColorSpaceResource*>(made);
    ASSERT_EQ(uncolored->GetColorSpaceType(), GOColorSpaceResource::kUncoloredTilingPattern);
    EXPECT_FALSE(uncolored->IsUniform());
    EXPECT_EQ(uncolored->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    EXPECT_EQ(uncolored->GetFinalSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    // The combined space refers to the one cached pattern and not to a second copy of it.
    EXPECT_EQ(static_cast<GOUncoloredTilingColorSpace*>(uncolored)->GetPattern(), Tiling(1));
    for (int32_t kind : {76, 73, 32, 31}) EXPECT_TRUE(uncolored->GetTypeSet().Intersects(GOTypeSet(kind))) << kind;

    // The colour keeps its value in the underlying space and resolves there.
    GOColorSpec color(uncolored, new GORGBValue(1, 0.5, 0));
    ASSERT_NE(color.GetValue(), nullptr);
    // Resolve returns a new colour that the caller deletes. The value is already in DeviceRGB, so
    // 1, 0.5, 0 comes through unchanged.
    GOColorSpec* final = color.Resolve();
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    EXPECT_TRUE(final->GetValue()->Equals(GORGBValue(1, 0.5, 0)));
    delete final;

    // An underlying space that is the space itself gives no final space.
    GOColorSpaceResource* self = Space(3);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetFinalSpace(), nullptr);
    EXPECT_EQ(self->CreateDefaultValue(), nullptr);
}

}  // namespace
