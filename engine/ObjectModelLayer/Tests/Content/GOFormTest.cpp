// Form XObjects and their resources, PostScript XObjects, and the guard
// that keeps walks from entering content that paints itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GASaveStamp.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GExceptionHandler.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOClippingGroup.h"
#include "GOContentEntryGuard.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOProcessOnceContent.h"
#include "GOPSXObject.h"
#include "GOPSXObjectResource.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOSoftMaskContent.h"
#include "GOSoftMaskDict.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOVDefault.h"
#include "GOXObject.h"
#include "ObjectModelTestSupport.h"

namespace {

// Fixture for the form tests: it adds builders for form streams and fonts to the colour test base,
// and keeps the content loader and writer that GOForm holds statically, so that a test may swap
// them freely.
class GOFormTest : public gocolortest::ColorTest {
protected:
    // The base is set up first. The loader and writer are static to GOForm, so whatever a test
    // puts in their place would reach the tests after it unless saved here.
    void SetUp() override {
        gocolortest::ColorTest::SetUp();
        fLoader = GOForm::GetContentLoader();
        fWriter = GOForm::GetContentWriter();
    }
    // gtest calls this even after a failed ASSERT, so a test that stops half-way still gives the
    // real loader and writer back. The base is torn down last, in reverse of SetUp.
    void TearDown() override {
        GOForm::SetContentLoader(fLoader);
        GOForm::SetContentWriter(fWriter);
        gocolortest::ColorTest::TearDown();
    }
    GOForm::ContentLoader fLoader = nullptr;
    GOForm::ContentWriter fWriter = nullptr;
    // The length comes from the string, not from a terminator, so data with zero bytes arrives
    // whole; the one-byte image further down depends on that. The filter table is empty, so the
    // data is stored as given.
    GAStream Stream(const GADict& dict, const std::string& data) const {
        GTable<GAFilter> none;
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, 0);
    }
    // A Type 3 font of the glyphs "a" and "b" (codes 97 and 98), without procedures.
    GADict TwoGlyphType3Font() const {
        return Dict({{"Type", Name("Font")},
                     {"Subtype", Name("Type3")},
                     {"FontBBox", Numbers({0, 0, 1000, 1000})},
                     {"FontMatrix", Numbers({0.001, 0, 0, 0.001, 0, 0})},
                     {"Encoding", Dict({{"Differences", Arr({Num(97), Name("a"), Name("b")})}})},
                     {"FirstChar", Num(97)},
                     {"LastChar", Num(98)},
                     {"Widths", Numbers({1000, 1000})}},
                    kGAIndirect);
    }
    // The extra entries are put in after the defaults, so one with the same key wins: passing a
    // BBox of {10, 0, 0, 20} replaces {0, 0, 10, 20}, while Type and Subtype stay.
    GADict FormDict(std::initializer_list<std::pair<const char*, GAObject>> extra = {}) const {
        GADict dict = Dict({{"Type", Name("XObject")}, {"Subtype", Name("Form")}, {"BBox", Numbers({0, 0, 10, 20})}});
        for (const auto& entry : extra) dict.Put(GName(entry.first), entry.second);
        return dict;
    }
    // The kind is checked before the cast, so a stream that makes another kind of XObject gives
    // null instead of a wrongly typed pointer. Callers put the result in a GSharedObject and test
    // it where the result is in question.
    GOFormResource* FormOf(const GAStream& stream) const {
        GOXObjectResource* made = GOXObjectResource::FromStream(stream);
        return made && made->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind)) ? static_cast<GOFormResource*>(made)
                                                                                       : nullptr;
    }
    GAObject Bool(bool value) const { return GABool(fDoc, value, kGADirect); }
};

// Reads the dictionary from the resource's present stream at each call. A setter can give an
// element another resource, so ask again after a change instead of keeping an earlier dictionary.
GADict GOFormTestDict(GOXObjectResource* resource) {
    GADict dict;
    resource->GetStream().GetDict(dict);
    return dict;
}

// Records the ids of the failures a walk hands to it and goes on.
class GOFormTestHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException& e) override { ids.push_back(e.GetID()); }
    // Memory failures are recorded as -1, so they still make a list that should be empty
    // non-empty.
    void HandleMemoryException(GMemoryException&) override { ids.push_back(-1); }
    void HandleException(GException& e) override { ids.push_back(e.GetID()); }
    std::vector<int32_t> ids;
};

// Walks forms, their content and soft masks.
class GOFormTestVisitor : public omtest::TraceVisitor {
public:
    // These kinds let the walk go into form content and soft masks. Type 3 glyph content is not
    // among them; the glyph tests add that kind themselves.
    GOFormTestVisitor() : omtest::TraceVisitor(&handler) {
        strategy.AddTypes(GOTypeSet(GOFormContent::kKind));
        strategy.AddTypes(GOTypeSet(GOFormResource::kKind));
        strategy.AddTypes(GOTypeSet(GOSoftMaskContent::kKind));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    // The matrix belongs to the walk in progress, so it is copied here, at the moment the content
    // begins; the tests look at it only after the walk has returned.
    void BeginFormContent(GOFormContent* content) override {
        GOContext::Matrix m;
        GOContext::GetCurrentMatrix(m, 0, false);
        matrices.push_back(m);
        omtest::TraceVisitor::BeginFormContent(content);
    }
    // Compares whole entries, so a count of "BeginForm" is not raised by "BeginFormContent".
    int32_t Count(const char* visit) const { return static_cast<int32_t>(std::count(log.begin(), log.end(), visit)); }
    GOFormTestHandler handler;
    GOProcessingStrategyDefault strategy;
    std::vector<GOContext::Matrix> matrices;
};

// Counts placements only: a trace of every visit would dwarf a long walk.
class GOFormCountingVisitor : public GOVDefault {
public:
    // With `stream` true, unparsed forms are handed over object by object; with false, they are
    // loaded into a content tree first. The budget must hold either way.
    explicit GOFormCountingVisitor(bool stream) {
        strategy.SetStreamsContent(stream);
        strategy.AddTypes(GOTypeSet(GOFormContent::kKind));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    // Counts the placement before the base acts on it, so a form whose content the guard then
    // refuses to enter is still counted.
    void BeginForm(GOForm* form) override {
        ++forms;
        GOVDefault::BeginForm(form);
    }
    GOFormTestHandler handler;
    GOProcessingStrategyDefault strategy;
    int64_t forms = 0;
};

// The forms each loaded form paints, by the stream it is loaded from.
std::vector<std::pair<GAObject, GAObject>>& GOFormTestPaints() {
    // One list for the whole process, not per test, and the fixture does not empty it. Tests that
    // fill it clear it at their end, so no later test paints forms of an earlier document.
    static std::vector<std::pair<GAObject, GAObject>> paints;
    return paints;
}

// A stand-in for the content parser: a form paints the forms recorded for
// its stream, and every parse completes.
void GOFormTestLoader(GOForm& form, GOFormContent& content) {
    // Matches by identity, not by equal content: the forms of a long chain have the same
    // dictionary and data and must still be told apart. Several entries for one stream append
    // several forms, in list order.
    for (const auto& entry : GOFormTestPaints())
        if (entry.first.IsSameObject(form.GetResource()->GetObject()))
            content.Append(new GOForm(GOXObjectResource::FromStream(entry.second)));
    // Set even when nothing was appended: an empty content is then a finished parse, which is what
    // separates this loader from the half-way one.
    content.SetLoaded(true);
}

// Only the test that checks the number resets it; other users of the counting loader leave it
// running.
int gGOFormTestLoads = 0;

void GOFormTestCountingLoader(GOForm&, GOFormContent& content) {
    ++gGOFormTestLoads;
    content.SetLoaded(true);
}

// Returns without marking the content loaded, which is how a parse that broke off looks to the
// form.
void GOFormTestHalfLoader(GOForm&, GOFormContent&) {}

// A stand-in for the content generator.
void GOFormTestWriter(GOForm&, GOFormContent& content, GOResourceManager&, GBuffer& out) {
    // Puts the element count in decimal after a fixed line, so an empty content gives "% written"
    // and then "0". The result shows both that the writer ran and which content it was given.
    out = GBuffer("% written\n");
    out.Append(GBuffer(content.GetCount()));
}

}  // namespace

// --- Form resources -------------------------------------------------------

TEST_F(GOFormTest, AFormResourceReadsAndWritesItsDictionary) {
    // The BBox has its left and right swapped and StructParent is not a whole number, to show what
    // the getters do with odd but readable values.
    GSharedObject<GOFormResource> form(FormOf(Stream(FormDict({{"BBox", Numbers({10, 0, 0, 20})},
                                                               {"StructParent", Num(2.5)},
                                                               {"PieceInfo", Dict({{"Vudurudiz", Dict({})}})}}),
                                                     "")));
    ASSERT_NE(form.Get(), nullptr);
    // Filled with fives so that the identity read back must have been written by GetMatrix; the
    // dictionary has no Matrix yet.
    GMatrixBase<double> m(5, 5, 5, 5, 5, 5);
    form->GetMatrix(m);
    EXPECT_DOUBLE_EQ(m.a, 1);
    EXPECT_DOUBLE_EQ(m.e, 0);
    GRectBase<double> box;
    form->GetBBox(box);
    EXPECT_DOUBLE_EQ(box.left, 10);  // as stored
    form->SetMatrix(GMatrixBase<double>(0, 1, -1, 0, 0, 0));
    GAArray matrix;
    GOFormTestDict(form.Get()).GetArray(matrix, GName("Matrix"));
    EXPECT_EQ(matrix.GetCount(), 6);
    // The matrix sends (x, y) to (-y, x). The stored corners span x 0 to 10 and y 0 to 20, so the
    // new x runs from -20 to 0 and the new y from 0 to 10. Unlike GetBBox, this result is put in
    // order.
    form->GetBoundingBox(box);
    EXPECT_DOUBLE_EQ(box.left, -20);
    EXPECT_DOUBLE_EQ(box.bottom, 0);
    EXPECT_DOUBLE_EQ(box.right, 0);
    EXPECT_DOUBLE_EQ(box.top, 10);
    // 2.5 is not rounded or cut to 2: a value that is no integer reads as -1.
    EXPECT_EQ(form->GetStructParent(), -1);
    GDate modified;
    // The dictionary was built without LastModified, so the date read here has to come from the
    // SetMatrix call above.
    form->GetLastModified(modified);
    // The moment of the change, which a reproducible run fixes.
    const GDate now = GASaveStampNow();
    struct tm a {};
    struct tm b {};
    modified.ToTm(a);
    now.ToTm(b);
    // Only the year is compared, so a clock that moves on between the two readings does no harm.
    EXPECT_EQ(a.tm_year, b.tm_year);
    EXPECT_TRUE(form->HasPieceInfo());
    GTable<GString> names;
    form->GetPieceInfoNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0].Bytes(), GBuffer("Vudurudiz"));
    // A name or key that is absent gives a null object, not an exception, so callers can test the
    // type.
    EXPECT_EQ(form->GetPieceInfoEntry(GBuffer("Other")).GetType(), kGANull);
    EXPECT_EQ(form->GetOPI().GetType(), kGANull);
}

TEST_F(GOFormTest, GroupOperationsLeaveATransparencyGroup) {
    GSharedObject<GOFormResource> plain(FormOf(Stream(FormDict(), "")));
    // Clearing the colour space of a form without a group must not create an empty group on the
    // way.
    plain->SetGroupColorSpace(nullptr);
    EXPECT_FALSE(GOFormTestDict(plain.Get()).Has(GName("Group")));
    EXPECT_FALSE(plain->IsKnockout());
    // Knockout needs a group to live in, so setting it creates a transparency group; isolation
    // stays off because nobody asked for it.
    plain->SetKnockout(true);
    EXPECT_TRUE(plain->IsTransparencyGroup());
    EXPECT_TRUE(plain->IsKnockout());
    EXPECT_FALSE(plain->IsIsolated());
    GSharedObject<GOColorSpaceResource> rgb(GOObjectFactory::GetInstance()->CreateColorSpace(Name("DeviceRGB"), false));
    plain->SetGroupColorSpace(rgb.Get());
    // The very same resource comes back, not an equal one made anew from the dictionary.
    EXPECT_EQ(plain->GetGroupColorSpace(), rgb.Get());
    plain->RemoveTransparencyGroup();
    EXPECT_FALSE(GOFormTestDict(plain.Get()).Has(GName("Group")));

    // A group whose S is not Transparency is not a transparency group, so removal must leave it
    // where it is.
    GSharedObject<GOFormResource> other(FormOf(Stream(FormDict({{"Group", Dict({{"S", Name("Other")}})}}), "")));
    other->RemoveTransparencyGroup();
    EXPECT_TRUE(GOFormTestDict(other.Get()).Has(GName("Group")));
    EXPECT_FALSE(other->IsTransparencyGroup());
}

// --- Placements -------------------------------------------------------------

TEST_F(GOFormTest, ASetterChangesAPrivateCopyWithOnlyItsOwnKeys) {
    // These dictionaries are indirect so that identity can be checked: a copy that refers to the
    // same object passes IsSameObject, one that duplicated it does not.
    const GADict resources = Dict({{"Font", Dict({})}}, kGAIndirect);
    const GADict cs = Dict({{"N", Num(3)}}, kGAIndirect);
    const GADict group = Dict({{"S", Name("Transparency")}, {"CS", cs}}, kGAIndirect);
    const GAStream stream = Stream(FormDict({{"Resources", resources}, {"Group", group}}), "0 0 m");
    GOResourceManager manager(Dict({{"XObject", Dict({{"Fm1", stream}})}}));
    // Both elements come from one resource name, so they start on the same resource. That sharing
    // is what the setters below must break for one of them only.
    std::unique_ptr<GOXObject> first(manager.CreateXObjectElement(GBuffer("Fm1")));
    std::unique_ptr<GOXObject> second(manager.CreateXObjectElement(GBuffer("Fm1")));
    ASSERT_TRUE(first->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind)));
    GOForm* a = static_cast<GOForm*>(first.get());
    GOForm* b = static_cast<GOForm*>(second.get());
    EXPECT_EQ(a->GetResource(), b->GetResource());

    // The change moves `a` to a resource of its own and leaves `b` on the original stream. Were
    // the shared resource edited in place, every other placement of the form would change too.
    a->SetFormMatrix(GMatrixBase<double>(2, 0, 0, 2, 0, 0));
    EXPECT_NE(a->GetResource(), b->GetResource());
    EXPECT_TRUE(b->GetResource()->GetObject().IsSameObject(stream));
    GMatrixBase<double> m;
    a->GetFormMatrix(m);
    EXPECT_DOUBLE_EQ(m.a, 2);
    b->GetFormMatrix(m);
    // Without a Matrix key the form matrix reads as identity, and the check after it makes sure
    // that the original dictionary did not gain the key.
    EXPECT_DOUBLE_EQ(m.a, 1);
    EXPECT_FALSE(GOFormTestDict(b->GetResource()).Has(GName("Matrix")));
    GAObject value;
    GOFormTestDict(a->GetResource()).Get(value, GName("Resources"));
    EXPECT_TRUE(value.IsSameObject(resources));
    GOFormTestDict(a->GetResource()).Get(value, GName("Group"));
    EXPECT_TRUE(value.IsSameObject(group));
    GBuffer data;
    // The private copy carries the stream data along, not just the dictionary.
    a->GetResource()->GetStream().GetData(data);
    EXPECT_EQ(data, GBuffer("0 0 m"));

    // Knockout copies Group (and K) but shares the group's CS.
    a->SetKnockout(true);
    GOFormTestDict(a->GetResource()).Get(value, GName("Group"));
    EXPECT_FALSE(value.IsSameObject(group));
    GAObject innerCS;
    GADict(value).Get(innerCS, GName("CS"));
    EXPECT_TRUE(innerCS.IsSameObject(cs));
    EXPECT_TRUE(a->IsKnockout());
    EXPECT_FALSE(b->IsKnockout());
    // The original group must not have gained K, since `b` still uses it.
    GAObject k;
    group.Get(k, GName("K"));
    EXPECT_EQ(k.GetType(), kGANull);
}

TEST_F(GOFormTest, NotifyingAFormParsesNothing) {
    GOForm::SetContentLoader(GOFormTestCountingLoader);
    gGOFormTestLoads = 0;
    GSharedObject<GOFormResource> resource(FormOf(Stream(FormDict(), "")));
    GOForm form(resource.Get());
    // With no content parsed yet there is nothing to mark as changed, and parsing just to mark it
    // would be wasted work; so the loader count stays 0.
    form.NotifyChange();
    EXPECT_EQ(gGOFormTestLoads, 0);
    EXPECT_FALSE(form.HasContent());
    form.GetContent();
    EXPECT_EQ(gGOFormTestLoads, 1);
    // Now that a content exists, the same call marks it modified.
    form.NotifyChange();
    EXPECT_TRUE(form.IsContentModified());
}

TEST_F(GOFormTest, WritingBackHappensOnlyForAChangedCompleteContent) {
    GOForm::SetContentWriter(GOFormTestWriter);
    // Has the keys that a rewrite must carry over, and Name, which it must drop.
    const GAStream stream = Stream(FormDict({{"Name", Name("Fm0")},
                                             {"Matrix", Numbers({1, 0, 0, 1, 5, 5})},
                                             {"Group", Dict({{"S", Name("Transparency")}})},
                                             {"OPI", Dict({{"1.3", Dict({})}})},
                                             {"Resources", Dict({{"Font", Dict({{"F1", Dict({})}})}})}}),
                                   "old");
    struct Row {
        const char* name;
        GOForm::ContentLoader loader;
        bool parse;
        bool change;
        bool written;
    };
    // After the label come the loader, whether the content is parsed, whether a change is
    // notified, and whether WriteContent should write. Just one row writes: a complete parse and a
    // change are both needed, since writing a partial content would lose the rest of the form.
    const std::vector<Row> rows = {
        {"never parsed", GOFormTestCountingLoader, false, true, false},
        {"parsed, unchanged", GOFormTestCountingLoader, true, false, false},
        {"parsed half-way", GOFormTestHalfLoader, true, true, false},
        {"no parser", nullptr, true, true, false},
        {"parsed and changed", GOFormTestCountingLoader, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GOForm::SetContentLoader(row.loader);
        // Each row makes a new form on the same stream, so no row depends on the state left by
        // another.
        GOForm form(GOXObjectResource::FromStream(stream));
        // Parsing comes before the change because a notification without content does not count as
        // a modification, as the "never parsed" row shows.
        if (row.parse) form.GetContent();
        if (row.change) form.NotifyChange();
        EXPECT_EQ(form.WriteContent(true), row.written);
        // Writing gives the form a new stream object; in the other rows it keeps the one it had.
        EXPECT_EQ(form.GetResource()->GetObject().IsSameObject(stream), !row.written);
        if (!row.written) continue;
        const GADict dict = GOFormTestDict(form.GetResource());
        EXPECT_FALSE(dict.Has(GName("Name")));
        for (const char* key : {"Matrix", "BBox", "Group", "OPI", "Resources"}) EXPECT_TRUE(dict.Has(GName(key))) << key;
        GBuffer data;
        form.GetResource()->GetStream().GetData(data);
        // The counting loader appends nothing, so the count behind the fixed line is 0.
        EXPECT_EQ(data, GBuffer("% written\n0"));
        // A successful write clears the modified state, so the same change is not pending a second
        // time. This form has no PieceInfo, so it gets no LastModified either.
        EXPECT_FALSE(form.IsContentModified());
        EXPECT_FALSE(dict.Has(GName("LastModified")));
        // The old stream is untouched.
        GBuffer old;
        stream.GetData(old);
        EXPECT_EQ(old, GBuffer("old"));
        GADict oldDict;
        stream.GetDict(oldDict);
        EXPECT_TRUE(oldDict.Has(GName("Name")));
    }
    // With PieceInfo the written form records when it was changed.
    GOForm::SetContentLoader(GOFormTestCountingLoader);
    GOForm pieced(GOXObjectResource::FromStream(Stream(FormDict({{"PieceInfo", Dict({})}}), "x")));
    pieced.GetContent();
    pieced.NotifyChange();
    EXPECT_TRUE(pieced.WriteContent(false));
    EXPECT_TRUE(GOFormTestDict(pieced.GetResource()).Has(GName("LastModified")));
}

TEST_F(GOFormTest, TheContentIsWalkedInTheSpaceOfFormMatrixElementAndPage) {
    GOForm::SetContentLoader(GOFormTestLoader);
    GOGraphicsState state(GOGraphicsState::GetDefault());
    // The element moves by 10 and the form matrix scales by 2. The two give different results when
    // swapped: the offset would become 20, so the checks also settle the order.
    state.SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 10, 0));
    GOForm form(GOXObjectResource::FromStream(Stream(FormDict({{"Matrix", Numbers({2, 0, 0, 2, 0, 0})}}), "")), state);
    GOFormTestVisitor visitor;
    form.Accept(visitor);
    ASSERT_EQ(visitor.matrices.size(), 1u);
    // (1, 0) in the form: by the form matrix to (2, 0), by the element's to (12, 0).
    EXPECT_DOUBLE_EQ(visitor.matrices[0].a, 2);
    EXPECT_DOUBLE_EQ(visitor.matrices[0].e, 10);
    GRectBase<double> box;
    // The BBox of 10 by 20 is scaled to 20 by 40 and then moved right by 10, so x runs from 10 to
    // 30 and the top is 40.
    form.GetBoundingBox(box);
    EXPECT_DOUBLE_EQ(box.left, 10);
    EXPECT_DOUBLE_EQ(box.right, 30);
    EXPECT_DOUBLE_EQ(box.top, 40);
}

TEST_F(GOFormTest, FormsThatPaintThemselvesAreWalkedToTheEnd) {
    GOForm::SetContentLoader(GOFormTestLoader);
    const GAStream self = Stream(FormDict(), "/Self Do");
    const GAStream ping = Stream(FormDict(), "/Pong Do");
    const GAStream pong = Stream(FormDict(), "/Ping Do");
    // One form that paints itself, and two that paint each other, so the cycle is met after one
    // step and after two.
    GOFormTestPaints() = {{self, self}, {ping, pong}, {pong, ping}};
    for (const GAStream& start : {self, ping}) {
        GOForm form(GOXObjectResource::FromStream(start));
        GOFormTestVisitor visitor;
        form.Accept(visitor);
        // For the self-painting form: it is begun, its content entered, and the form inside begun;
        // entry is then refused, giving 2 and 1. For ping: ping, pong and ping again are begun,
        // but only the first two contents are entered, giving 3 and 2.
        EXPECT_EQ(visitor.Count("BeginForm"), start.IsSameObject(self) ? 2 : 3);
        EXPECT_EQ(visitor.Count("BeginFormContent"), start.IsSameObject(self) ? 1 : 2);
        // Meeting a form that is already open is no failure, so the handler hears nothing. Only
        // excess depth is reported.
        EXPECT_TRUE(visitor.handler.ids.empty());
        EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
    }
    // A chain of distinct forms nested deeper than the limit ends with a
    // failure handed to the visitor's handler.
    std::vector<GAStream> chain;
    // Ten more than the limit, each a separate stream object, so the check for content already
    // open does not cut the chain short.
    for (int i = 0; i < GOContentEntryGuard::kMaxDepth + 10; ++i) chain.push_back(Stream(FormDict(), "/Next Do"));
    GOFormTestPaints().clear();
    // The last form paints nothing; the condition is written as i + 1 < size so that no entry
    // points past the end.
    for (size_t i = 0; i + 1 < chain.size(); ++i) GOFormTestPaints().emplace_back(chain[i], chain[i + 1]);
    GOForm first(GOXObjectResource::FromStream(chain[0]));
    GOFormTestVisitor visitor;
    first.Accept(visitor);
    // Exactly the allowed number of contents is entered. The next one raises the single failure,
    // and the forms below it are not reached.
    EXPECT_EQ(visitor.Count("BeginFormContent"), GOContentEntryGuard::kMaxDepth);
    ASSERT_EQ(visitor.handler.ids.size(), 1u);
    EXPECT_EQ(visitor.handler.ids[0], GOContentEntryGuard::kTooDeepMessage);
    EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
    GOFormTestPaints().clear();
}

TEST_F(GOFormTest, FormsThatPaintTheNextOneTwiceEndWithinTheWalksBudget) {
    using Counting = GOFormCountingVisitor;
    // Forty forms, each painting the next one twice: 2^40 placements, parsed
    // by the real content parser.
    GAStream next = Stream(FormDict(), "0 0 m 1 1 l S");
    // Built from the inside out: each step wraps the form so far in a new one that places it
    // twice. Nesting has to stay under the guard's depth limit, or the failure would be about
    // depth instead of the budget.
    for (int i = 0; i < 40; ++i)
        next = Stream(FormDict({{"Resources", Dict({{"XObject", Dict({{"N", next}})}})}}), "/N Do /N Do");
    for (bool stream : {true, false}) {
        SCOPED_TRACE(stream ? "streamed" : "loaded");
        Counting visitor(stream);
        {
            // The form, with any content loaded into it, is gone before the checks run; the
            // visitor is declared outside the block because its results are still needed.
            GOForm first(GOXObjectResource::FromStream(next));
            first.Accept(visitor);
        }
        // One failure ends the walk, and the budget bounds what it did.
        EXPECT_EQ(visitor.handler.ids, std::vector<int32_t>{GOContentEntryGuard::kWalkBudgetMessage});
        // The number spent can still be read after the walk has ended.
        EXPECT_EQ(GOContentEntryGuard::EntriesSpent(), GOContentEntryGuard::kMaxWalkEntries);
        // Each entry begins with a placement, and an entered content places at most two forms. So
        // the count lies above the budget and near twice the budget at most; the depth term is
        // slack.
        EXPECT_GT(visitor.forms, GOContentEntryGuard::kMaxWalkEntries);
        EXPECT_LE(visitor.forms, 2 * GOContentEntryGuard::kMaxWalkEntries + 2 * GOContentEntryGuard::kMaxDepth);
        EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
    }
    // The next walk starts with a budget of its own.
    GOFormTestVisitor fresh;
    GOForm small(GOXObjectResource::FromStream(Stream(FormDict(), "0 0 m")));
    small.Accept(fresh);
    EXPECT_EQ(fresh.Count("BeginFormContent"), 1);
    EXPECT_TRUE(fresh.handler.ids.empty());
}

TEST_F(GOFormTest, WithinOnePageVisitTheBudgetFoundSpentIsReportedByTheFirstWalkOnly) {
    GAStream next = Stream(FormDict(), "0 0 m 1 1 l S");
    for (int i = 0; i < 40; ++i)
        next = Stream(FormDict({{"Resources", Dict({{"XObject", Dict({{"N", next}})}})}}), "/N Do /N Do");
    const GAStream small = Stream(FormDict(), "0 0 m");
    // Per walk: the failures its handler got and the forms it placed
    // inside the first one.
    const auto walk = [](const GAStream& stream) {
        // Visitor and form are new for each call, so whatever carries over from one walk to the
        // next lies in the guard alone.
        GOFormCountingVisitor visitor(false);
        GOForm form(GOXObjectResource::FromStream(stream));
        form.Accept(visitor);
        return std::make_pair(visitor.handler.ids, visitor.forms - 1);
    };
    const std::vector<int32_t> spent{GOContentEntryGuard::kWalkBudgetMessage};
    {
        // The scope makes all walks inside it draw on one budget, until the closing brace.
        GOContentEntryGuard::PageVisitScope page;
        EXPECT_EQ(walk(next).first, spent);
        // The checks after it on the same page enter nothing and add no failure.
        for (int check = 0; check < 3; ++check) {
            // The outermost form is still begun, so the visitor counts 1; less that one, nothing
            // was placed inside.
            const auto later = walk(next);
            EXPECT_TRUE(later.first.empty());
            EXPECT_EQ(later.second, 0);
        }
    }
    // The next page starts afresh: its own walks report and enter again.
    {
        GOContentEntryGuard::PageVisitScope page;
        // A small walk that stays within the budget must not use up the page's one report: the
        // large walk after it still delivers its failure.
        EXPECT_TRUE(walk(small).first.empty());
        EXPECT_EQ(walk(next).first, spent);
    }
    // Outside page visits every walk has its own budget, as before.
    EXPECT_EQ(walk(next).first, spent);
    EXPECT_EQ(walk(next).first, spent);
}

TEST_F(GOFormTest, ASoftMaskWhoseGroupPaintsUnderTheMaskIsWalkedToTheEnd) {
    GOForm::SetContentLoader(GOFormTestLoader);
    const GAStream group = Stream(FormDict(), "/Fm Do");
    const GAStream painted = Stream(FormDict(), "0 0 m");
    GOFormTestPaints() = {{group, painted}};
    // The mask is indirect and its G is the group form, so the mask's content holds that form as
    // its first element.
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(Dict({{"G", group}}, kGAIndirect)));
    // The group paints a form under the same mask.
    GOForm outer(GOXObjectResource::FromStream(painted));
    outer.SetSoftMask(mask.Get());
    GOForm* inGroup = static_cast<GOForm*>(mask->GetContent()->GetAt(0));
    // Asking for the content loads the group now, before the walk. The loaded content is kept, so
    // the mask set on the form inside it below is still there when the walk arrives.
    GOContent* groupContent = inGroup->GetContent();
    ASSERT_EQ(groupContent->GetCount(), 1);
    // This closes the loop: mask, group, painted form, and the same mask again. Entering the mask
    // a second time would raise the difference counted below to 2.
    static_cast<GOForm*>(groupContent->GetAt(0))->SetSoftMask(mask.Get());
    GOFormTestVisitor visitor;
    outer.Accept(visitor);
    // Form contents count as contents too: the mask's own content once.
    EXPECT_EQ(visitor.Count("BeginContent") - visitor.Count("BeginFormContent"), 1);
    EXPECT_TRUE(visitor.handler.ids.empty());
    GOFormTestPaints().clear();
}

TEST_F(GOFormTest, Type3GlyphsThatShowThemselvesAreWalkedToTheEnd) {
    // Meets every font each time a text uses it, so that only the guard
    // keeps a glyph that shows itself from nesting without end.
    class EveryTime : public GOProcessingStrategyDefault {
    public:
        void ProcessChild(GOResource* resource, GOVisitor& visitor) override {
            if (resource) resource->Accept(visitor);
        }
    };
    class Glyphs : public GOFormTestVisitor {
    public:
        // The walk uses `every` and not the strategy inherited from the base visitor, so the kinds
        // added there have no effect here and are named again.
        Glyphs() {
            every.AddTypes(GOTypeSet(GOType3GlyphContent::kKind));
            every.AddTypes(GOTypeSet(GOFormContent::kKind));
        }
        GOProcessingStrategy* GetProcessingStrategy() override { return &every; }
        EveryTime every;
    };
    // A Type 3 font whose glyph "a" shows "a" of the font named `next` in its resources.
    auto font = [&](const char* next) {
        const GADict dict = Dict({{"Type", Name("Font")},
                                  {"Subtype", Name("Type3")},
                                  {"FontBBox", Numbers({0, 0, 1000, 1000})},
                                  {"FontMatrix", Numbers({0.001, 0, 0, 0.001, 0, 0})},
                                  {"Encoding", Dict({{"Differences", Arr({Num(97), Name("a")})}})},
                                  {"FirstChar", Num(97)},
                                  {"LastChar", Num(97)},
                                  {"Widths", Numbers({1000})}},
                                 kGAIndirect);
        // Each glyph paints one path before it shows the next glyph, so the number of paths tells
        // how many glyph contents were really run.
        const std::string glyph = std::string("1000 0 d0 0 0 m 1 1 l S BT /") + next + " 1 Tf (a) Tj ET";
        dict.Put(GName("CharProcs"), Dict({{"a", Stream(Dict({}), glyph)}}));
        return dict;
    };
    auto shows = [&](const GADict& shown) {
        return GOXObjectResource::FromStream(
            Stream(FormDict({{"Resources", Dict({{"Font", Dict({{"T3", shown}})}})}}), "BT /T3 12 Tf (a) Tj ET"));
    };
    const GADict self = font("Self");
    // The font can only be put into its own resources once it exists, and it must be indirect for
    // the loop to be a reference.
    self.Put(GName("Resources"), Dict({{"Font", Dict({{"Self", self}})}}));
    {
        GOForm form(shows(self));
        Glyphs visitor;
        form.Accept(visitor);
        // The form's text meets the font (1) and enters glyph "a", which paints its path; the
        // glyph's own text meets the font again (2), and entering "a" once more is refused.
        EXPECT_EQ(visitor.Count("BeginType3FontResource"), 2);
        EXPECT_EQ(visitor.Count("BeginType3GlyphContent"), 1);
        EXPECT_EQ(visitor.Count("VisitPath"), 1);
        EXPECT_TRUE(visitor.handler.ids.empty());
        EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
    }
    // A chain of distinct fonts deeper than the limit ends with a failure
    // handed to the visitor's handler.
    std::vector<GADict> chain;
    for (int i = 0; i < GOContentEntryGuard::kMaxDepth + 10; ++i) chain.push_back(font("Next"));
    // Every font but the last gets the following one under the name "Next". The last has no
    // resources, which does not matter because the depth limit stops the walk earlier.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i].Put(GName("Resources"), Dict({{"Font", Dict({{"Next", chain[i + 1]}})}}));
    GOForm form(shows(chain[0]));
    Glyphs visitor;
    form.Accept(visitor);
    // The form takes one level of the guard.
    EXPECT_EQ(visitor.Count("BeginType3GlyphContent"), GOContentEntryGuard::kMaxDepth - 1);
    ASSERT_EQ(visitor.handler.ids.size(), 1u);
    EXPECT_EQ(visitor.handler.ids[0], GOContentEntryGuard::kTooDeepMessage);
    EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
}

TEST_F(GOFormTest, SelectionsInType3GlyphsLastFromOneWalkToTheNext) {
    // Glyph procedures are parsed anew for every walk; a selection made in
    // one walk must still be there for a visitor that acts on it in the next.
    class GlyphPaths : public GOFormTestVisitor {
    public:
        enum Action { kPush, kRecord, kPop };
        explicit GlyphPaths(Action action) : fAction(action) {
            strategy.AddTypes(GOTypeSet(GOType3GlyphContent::kKind));
        }
        void VisitPath(GOPath* path) override {
            if (fAction == kPush) path->PushSelection(true);
            if (fAction == kPop) path->Pop();
            // Read after the action, so a pushing walk records true and a popping walk false; a
            // recording walk shows only what earlier walks left behind.
            selected.push_back(path->IsSelected());
            GOFormTestVisitor::VisitPath(path);
        }
        std::vector<bool> selected;

    private:
        Action fAction;
    };
    const GADict font = TwoGlyphType3Font();
    // Glyph "a" paints two paths and "b" one, so a walk over the text "ab" meets three, in that
    // order.
    font.Put(GName("CharProcs"), Dict({{"a", Stream(Dict({}), "1000 0 d0 0 0 m 1 1 l S 2 2 m 3 3 l S")},
                                       {"b", Stream(Dict({}), "1000 0 d0 0 0 m 1 0 l S")}}));
    GOForm form(GOXObjectResource::FromStream(
        Stream(FormDict({{"Resources", Dict({{"Font", Dict({{"T3", font}})}})}}), "BT /T3 12 Tf (ab) Tj ET")));
    const std::vector<bool> all = {true, true, true};
    const std::vector<bool> none = {false, false, false};
    // The order of the walks matters: nothing is selected, push, still selected, pop, still
    // cleared. Each recording walk tests what the walk before it left, and the one pop takes back
    // the one push.
    GlyphPaths record(GlyphPaths::kRecord);
    form.Accept(record);
    EXPECT_EQ(record.selected, none);
    GlyphPaths push(GlyphPaths::kPush);
    form.Accept(push);
    EXPECT_EQ(push.selected, all);
    GlyphPaths again(GlyphPaths::kRecord);
    form.Accept(again);
    EXPECT_EQ(again.selected, all);
    GlyphPaths pop(GlyphPaths::kPop);
    form.Accept(pop);
    EXPECT_EQ(pop.selected, none);
    GlyphPaths last(GlyphPaths::kRecord);
    form.Accept(last);
    EXPECT_EQ(last.selected, none);
    EXPECT_TRUE(last.handler.ids.empty());
}

TEST_F(GOFormTest, Type3GlyphsKeptFromOneWalkToTheNextMeanWhatAFreshParseMeans) {
    // A glyph that names nothing may be kept parsed between walks; one that
    // names what the content showing the font holds is read in each place
    // with that place's resources, and a procedure replaced is read anew.
    class Glyphs : public GOFormTestVisitor {
    public:
        Glyphs() { strategy.AddTypes(GOTypeSet(GOType3GlyphContent::kKind)); }
        void VisitPath(GOPath* path) override {
            ++paths;
            GOFormTestVisitor::VisitPath(path);
        }
        void VisitImage(GOImage* image) override {
            // An image may have no resource, so only those with one are noted.
            if (image->GetResource()) placed.push_back(image->GetResource()->GetObject());
            GOFormTestVisitor::VisitImage(image);
        }
        int32_t paths = 0;
        std::vector<GAObject> placed;
    };
    const GADict font = TwoGlyphType3Font();
    // "a" uses no names and so means the same everywhere. "b" places X, which neither the glyph
    // nor the font defines, so X has to come from the form that shows the text.
    const GADict procs = Dict({{"a", Stream(Dict({}), "1000 0 d0 0 0 m 1 1 l S")},
                               {"b", Stream(Dict({}), "1000 0 d0 /X Do")}});
    font.Put(GName("CharProcs"), procs);
    // Two forms showing the font, each with an image "X" of its own.
    std::vector<GAStream> placed;
    auto shows = [&]() {
        // One pixel of 8-bit grey takes one byte, a zero here; the sized string constructor is
        // needed because a plain literal would end at the zero.
        const GAStream x = Stream(Dict({{"Type", Name("XObject")},
                                        {"Subtype", Name("Image")},
                                        {"Width", Num(1)},
                                        {"Height", Num(1)},
                                        {"BitsPerComponent", Num(8)},
                                        {"ColorSpace", Name("DeviceGray")}}),
                                  std::string(1, '\0'));
        placed.push_back(x);
        return GOXObjectResource::FromStream(Stream(
            FormDict({{"Resources", Dict({{"Font", Dict({{"T3", font}})}, {"XObject", Dict({{"X", x}})}})}}),
            "BT /T3 12 Tf (ab) Tj ET"));
    };
    // Declarators are initialised from left to right, so the image of `one` is at index 0 of
    // `placed` and that of `two` at index 1.
    GOForm one(shows()), two(shows());
    // Going back to `one` after `two` shows that what "b" meant in `two` is not carried over to
    // the next place.
    for (GOForm* form : {&one, &two, &one}) {
        Glyphs visitor;
        form->Accept(visitor);
        EXPECT_EQ(visitor.paths, 1);
        ASSERT_EQ(visitor.placed.size(), 1u);
        EXPECT_TRUE(visitor.placed[0].IsSameObject(placed[form == &one ? 0 : 1]));
        EXPECT_TRUE(visitor.handler.ids.empty());
    }
    // The procedure is swapped in the dictionary that the font already holds, after earlier walks
    // have read the old one. Two paths instead of one prove that no old parse is used.
    procs.Put(GName("a"), Stream(Dict({}), "1000 0 d0 0 0 m 1 1 l S 2 2 m 3 3 l S"));
    Glyphs replaced;
    one.Accept(replaced);
    EXPECT_EQ(replaced.paths, 2);
}

TEST_F(GOFormTest, TheContentParserReadsAFormByDefault) {
    // This test sets no loader, so it sees the default one; it relies on TearDown having undone
    // the swaps of earlier tests.
    ASSERT_NE(GOForm::GetContentLoader(), nullptr);
    GOForm form(GOXObjectResource::FromStream(Stream(FormDict(), "0 0 m 10 10 l S")));
    GOContent* content = form.GetContent();
    ASSERT_NE(content, nullptr);
    // A complete parse marks the content loaded; the parse itself is no change.
    EXPECT_TRUE(content->IsLoaded());
    EXPECT_FALSE(content->IsModified());
    EXPECT_FALSE(form.IsContentModified());
}

TEST_F(GOFormTest, AStreamingWalkGetsEachObjectOfAnUnparsedFormAndKeepsNone) {
    // Every path handed over is read into the one-pass content, not into a tree of the form.
    class Streamed : public GOFormTestVisitor {
    public:
        Streamed() { strategy.SetStreamsContent(true); }
        void VisitPath(GOPath* path) override {
            // The innermost content is the last on the stack. An empty stack records false, not a
            // crash.
            const GTable<GOContent*>& contents = GOContext::ContentStack();
            GOContent* inner = contents.Count() > 0 ? contents[contents.Count() - 1] : nullptr;
            inOnePass.push_back(inner && inner->GetTypeSet().Intersects(GOTypeSet(GOProcessOnceContent::kKind)));
            GOFormTestVisitor::VisitPath(path);
        }
        std::vector<bool> inOnePass;
    };
    // Three painting operators, S, f and B, so three paths are handed over.
    GOForm form(GOXObjectResource::FromStream(Stream(FormDict(), "0 0 m 1 1 l S 2 2 m 3 3 l f 4 4 5 5 re B")));
    Streamed streamed;
    form.Accept(streamed);
    EXPECT_EQ(streamed.inOnePass, std::vector<bool>(3, true));
    // A streamed form has no content of its own to begin, and the walk leaves none behind on the
    // form.
    EXPECT_EQ(streamed.Count("BeginFormContent"), 0);
    EXPECT_FALSE(form.HasContent());
    EXPECT_TRUE(streamed.handler.ids.empty());
    // A form parsed already is walked through its content, streaming or not.
    ASSERT_EQ(form.GetContent()->GetCount(), 3);
    Streamed again;
    form.Accept(again);
    EXPECT_EQ(again.inOnePass, std::vector<bool>(3, false));
    EXPECT_EQ(again.Count("BeginFormContent"), 1);
}

TEST_F(GOFormTest, AShellCopiesTheDictionaryDeeplyIntoTheTargetWithoutContent) {
    // The font is indirect, so a copy that only pointed back to it would show up in the identity
    // check below.
    const GADict font = Dict({{"Type", Name("Font")}, {"Subtype", Name("Type1")}, {"BaseFont", Name("Helvetica")}},
                             kGAIndirect);
    const GADict resources = Dict({{"Font", Dict({{"F1", font}})}});
    const GAStream source = Stream(FormDict({{"Matrix", Numbers({1, 0, 0, 1, 3, 4})}, {"Resources", resources}}),
                                   "BT /F1 9 Tf (x) Tj ET");
    GOGraphicsState state(GOGraphicsState::GetDefault());
    // A line width unlike the default, to tell later whether the shell took over the source's
    // state.
    state.SetLineWidth(7);
    state.SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 5, 5));
    GOForm form(GOXObjectResource::FromStream(source), state);
    GSharedObject<GOClippingGroup> clip(new GOClippingGroup());
    form.SetClip(clip.Get());
    form.SetFillAlpha(0.5);
    gocolortest::DeepResourceStrategy strategy(fOther);
    // The strategy names the other document as the target, so the new stream and all it refers to
    // must live there. The caller owns the shell.
    std::unique_ptr<GOForm> shell(form.CopyShellToDocument(strategy));
    ASSERT_NE(shell->GetFormResource(), nullptr);
    const GAStream copied = shell->GetResource()->GetStream();
    EXPECT_TRUE(copied.GetDoc().IsSameObject(fOther));
    GBuffer data;
    copied.GetData(data);
    // No data is copied, and the content is empty as well, ready for new elements.
    EXPECT_EQ(data.Length(), 0);
    EXPECT_EQ(shell->GetContent()->GetCount(), 0);
    // The dictionary's entries, the resources deeply, in the target document.
    GMatrixBase<double> m;
    shell->GetFormMatrix(m);
    EXPECT_DOUBLE_EQ(m.e, 3);
    GRectBase<double> box;
    shell->GetBBox(box);
    EXPECT_DOUBLE_EQ(box.top, 20);
    GADict copiedResources;
    GOFormTestDict(shell->GetResource()).GetDict(copiedResources, GName("Resources"));
    GADict copiedFonts;
    copiedResources.GetDict(copiedFonts, GName("Font"));
    GAObject copiedFont;
    copiedFonts.Get(copiedFont, GName("F1"));
    ASSERT_EQ(copiedFont.GetType(), kGADict);
    EXPECT_FALSE(copiedFont.IsSameObject(font));
    EXPECT_TRUE(copiedFont.GetDoc().IsSameObject(fOther));
    // The element as placed; the default line, colour and text states.
    shell->GetMatrix(m);
    EXPECT_DOUBLE_EQ(m.a, 2);
    EXPECT_DOUBLE_EQ(m.f, 5);
    // The clip is shared by pointer with the source element, not copied.
    EXPECT_EQ(shell->GetClip(), clip.Get());
    EXPECT_DOUBLE_EQ(shell->GetFillAlpha(), 0.5);
    GOGraphicsState initial(GOGraphicsState::GetDefault());
    // The shell's content starts from the default line width, while the source form keeps the 7 it
    // was placed with.
    shell->GetInitialGraphicsState(initial);
    EXPECT_DOUBLE_EQ(initial.GetLineWidth(), GOGraphicsState::GetDefault().GetLineWidth());
    form.GetInitialGraphicsState(initial);
    EXPECT_DOUBLE_EQ(initial.GetLineWidth(), 7);
    // The source keeps its stream.
    EXPECT_TRUE(form.GetResource()->GetStream().IsSameObject(source));
}

// --- PostScript XObjects ----------------------------------------------------

TEST_F(GOFormTest, PostScriptXObjectsHaveNoExtentAndShareTheirResource) {
    // Two spellings of the same thing: P says PS in Subtype, while Q is a form by Subtype and says
    // PS in Subtype2. Both must become PostScript elements.
    const GAStream ps = Stream(Dict({{"Type", Name("XObject")}, {"Subtype", Name("PS")}}), "showpage");
    const GAStream ps2 = Stream(FormDict({{"Subtype2", Name("PS")}}), "");
    GOResourceManager manager(Dict({{"XObject", Dict({{"P", ps}, {"Q", ps2}})}}));
    std::unique_ptr<GOXObject> first(manager.CreateXObjectElement(GBuffer("P")));
    std::unique_ptr<GOXObject> second(manager.CreateXObjectElement(GBuffer("P")));
    std::unique_ptr<GOXObject> third(manager.CreateXObjectElement(GBuffer("Q")));
    for (GOXObject* element : {first.get(), second.get(), third.get()})
        ASSERT_TRUE(element->GetTypeSet().Intersects(GOTypeSet(GOPSXObject::kKind)));
    EXPECT_TRUE(third->GetResource()->GetTypeSet().Intersects(GOTypeSet(GOPSXObjectResource::kKind)));
    first->SetMatrix(GMatrixBase<double>(3, 0, 0, 3, 50, 50));
    // Starts as a non-empty box, so an empty one afterwards shows that GetBoundingBox wrote it,
    // whatever matrix the element has.
    GRectBase<double> box(1, 2, 3, 4);
    first->GetBoundingBox(box);
    EXPECT_TRUE(box.IsEmpty());
    GOFormTestVisitor visitor;
    first->Accept(visitor);
    second->Accept(visitor);
    EXPECT_EQ(visitor.Count("VisitPSXObject"), 2);
    // Both elements are visited, but they share one resource, and the visitor's strategy meets it
    // only once.
    EXPECT_EQ(visitor.Count("VisitXObjectResource"), 1);
    gocolortest::DeepResourceStrategy deep(fOther);
    std::unique_ptr<GOObject> copy(first->Clone(deep));
    EXPECT_TRUE(copy->GetTypeSet().Intersects(GOTypeSet(GOPSXObject::kKind)));
}

// The clip a form's content leaves pending at its end: "W" or "W*" with no
// path left unpainted (what other readers carry to the next path painted
// after the form's use); none once a path ends it, while a path waits for
// painting, or when an inline image's data cannot be read as tokens.
TEST_F(GOFormTest, TheClipAFormLeavesPendingIsReadFromItsTokens) {
    // `rule` is 2 for a pending "W", 1 for a pending "W*" and 0 for none.
    const struct {
        const char* content;
        int32_t rule;
    } cases[] = {
        {"", 0},
        {"W", 2},
        {"W*", 1},
        {"q 0 0 1 1 re f Q W", 2},
        {"0 0 1 1 re W n", 0},
        {"W 0 0 1 1 re f", 0},
        {"0 0 1 1 re W", 0},
        {"W BI /W 1 /H 1 /CS /G /BPC 8 ID x EI", 0},
        {"(W) Tj W* /Fm Do", 1},
    };
    // In "q 0 0 1 1 re f Q W" the path is painted before W, so the clip stays pending: 2. In "W 0
    // 0 1 1 re f" a later path uses it up: 0. In "(W) Tj W* /Fm Do" the W inside the string is no
    // operator, and placing an XObject does not end the clip: 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        GSharedObject<GOFormResource> form(FormOf(Stream(FormDict({}), c.content)));
        ASSERT_NE(form.Get(), nullptr);
        EXPECT_EQ(form->GetTrailingClipRule(), c.rule);
        // Asked a second time on the same resource, because a repeated call must give the same
        // answer as the first.
        EXPECT_EQ(form->GetTrailingClipRule(), c.rule) << "kept";
    }
}
