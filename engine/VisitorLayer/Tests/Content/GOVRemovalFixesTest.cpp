// The removals of object compression, marked content and PostScript, and the
// cosmetic group entry of action lists: what they take out, what they keep,
// what they record and what the loggers hear. The saved files are read back
// by qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocImp.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GOContent.h"
#include "GOContentGenerator.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GOInlinePS.h"
#include "GOMarkedContainer.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOVCosmeticGroup.h"
#include "GOVDefaultSelect.h"
#include "GOVFamilyTestSupport.h"
#include "GOVRemove.h"
#include "GANativeObjectFactory.h"
#include "GAPartialProcessingStrategy.h"
#include "GName.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVRemovePSX.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordContext.h"
#include "GotPageContentSaver.h"
#include "GrValueStringID.h"
#include "OvTestSupport.h"

namespace {

// Selects what the predicate picks, also inside marked sequences and
// annotation appearances.
class RemovalTestSelect : public GOVDefaultSelect {
public:
    // GOVRemoveMarkedContent's strategy wants kinds 12 and 85 and GOVRemovePSX's wants 83, as
    // IdentitiesAndTexts checks; a removal can act only on what this select also lets through, so
    // a removal of another kind needs that kind added here.
    explicit RemovalTestSelect(std::function<bool(GOObject*)> pick) : fPick(pick) {
        for (int32_t kind : {12, 51, 54, 83, 85}) GetStrategy().AddTypes(GOTypeSet(kind));
    }
    // The copy takes the predicate along, and any state a lambda captured by reference would be
    // shared between the copies.
    GOVisitorBase* Clone() const override { return new RemovalTestSelect(*this); }
    // A predicate has no form in a value dictionary, so nothing is stored, and loading leaves the
    // predicate as it was constructed.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // The predicate sees objects of all the kinds added above, not only page content, so it has to
    // tell them apart itself, by dynamic_cast or by type set.
    bool SelectObject(GOObject* object) override { return fPick(object); }

private:
    std::function<bool(GOObject*)> fPick;
};

bool RemovalTestAll(GOObject*) { return true; }

// The left edge serves as a path's identity in these tests: "3 0 1 1 re f" gives 3. Paths within
// one page therefore need different x values to be told apart.
double RemovalTestLeft(GOObject* object) {
    GRectBase<double> box;
    GOVRemove::RemovedBox(object, box);
    return box.left;
}

// Runs one removal behind a selecting visitor and looks at the result from three sides: Shape for
// the content, Records for the report database, and the two vectors for what the loggers heard.
// Each test gets a new fixture, so the vectors start empty.
class GOVRemovalFixesTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // The loggers write into the fixture's own vectors, which a test reads after its run.
        SetChangeLogger(new govfamily::ChangeLog(changes));
        SetBBoxLogger(new govfamily::BoxLog(boxes));
    }
    void TearDown() override {
        // The box logger is taken off here so that it does not stay set once the vector it writes
        // to is gone.
        SetBBoxLogger(nullptr);
        LayerFixture::TearDown();
    }
    // Takes a fix made with new; nothing here or in the tests deletes it, and no caller touches it
    // after the run. Settings such as the level must be made before the call.
    void Run(GODocument* document, std::function<bool(GOObject*)> pick, GOVisitorBase* fix) {
        GOVTable chain;
        // The select stands before the fix, so the fix gets what the predicate picked.
        chain.Append(new RemovalTestSelect(pick));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // The page's content as read back: p path (with its left edge), m marked
    // container (with what it holds), s inline PostScript, x PostScript XObject.
    static std::string Shape(GODocument* document, int32_t index) {
        // The purge makes GetPage build the page again from the document. Without it the shape
        // could describe the objects the run changed in memory and not what was written back.
        document->PurgePages();
        GSharedObject<GOPage> page = document->GetPage(index);
        return ShapeOf(page->GetContent());
    }
    // Walks the content in order and calls itself for each container, so "/Keep BMC 2 0 1 1 re f
    // EMC" gives "m(p2)". Null content gives an empty string. Other kinds show as "?", so a
    // leftover object breaks the comparison and does not pass unseen.
    static std::string ShapeOf(GOContent* content) {
        std::string out;
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            GOContentObject* object = content->GetAt(i);
            if (dynamic_cast<GOPath*>(object))
                out += "p" + govfamily::ChangeLog::Number(RemovalTestLeft(object));
            else if (GOMarkedContainer* container = dynamic_cast<GOMarkedContainer*>(object))
                out += "m(" + ShapeOf(container->GetContent()) + ")";
            else if (dynamic_cast<GOInlinePS*>(object))
                out += "s";
            else if (dynamic_cast<GOPSXObject*>(object))
                out += "x";
            else
                out += "?";
        }
        return out;
    }
    // The records of one message in the page's slice (or the document's for
    // page -1), with the value of "ObjectType" for each recorded object.
    static std::vector<std::string> Records(GrReportDatabase& database, GODocument* document, int32_t page,
                                            int32_t message) {
        // The result has one entry for each recorded object, not for each record: a record without
        // objects adds nothing, and one with two adds two. The tests compare its size with the
        // number of removals.
        GrRDBSliceDoc* doc = database.FindOrCreateDocSlice(document->GetGADoc());
        GTable<GrRecordConfiguration*> configurations;
        GTable<GrRecord*> records;
        if (page < 0) {
            doc->CollectConfigurations(configurations);
            // Several configurations may carry the same message, so the records of all that match
            // are gathered before any object is read.
            for (int32_t i = 0; i < configurations.Count(); ++i)
                if (configurations[i]->GetContext()->GetStringID() == message) doc->FindRecords(configurations[i], records);
        } else if (GrRDBSlicePage* slice = doc->GetPageSlice(page)) {
            slice->CollectConfigurations(configurations);
            for (int32_t i = 0; i < configurations.Count(); ++i)
                if (configurations[i]->GetContext()->GetStringID() == message) slice->FindRecords(configurations[i], records);
        }
        std::vector<std::string> out;
        for (int32_t r = 0; r < records.Count(); ++r) {
            GTable<GrRecordObject*> objects;
            records[r]->GetObjects(objects);
            for (int32_t o = 0; o < objects.Count(); ++o) {
                const GrValueStringID* kind =
                    dynamic_cast<const GrValueStringID*>(objects[o]->GetValue(GName("ObjectType")));
                // An object whose "ObjectType" is absent or of another value type still counts, as
                // "-", so that the size stays right.
                out.push_back(kind ? std::to_string(kind->GetID()) : "-");
                // GetObjects leaves the objects to the caller. The ID is turned into text first,
                // because the value was reached through the object deleted here.
                delete objects[o];
            }
        }
        return out;
    }
    static std::string Name(const GOVisitorBase& visitor) {
        GString text;
        visitor.GetName(text);
        return text.ToStdString(GUTF8Encoding::Instance());
    }
    std::vector<std::string> changes;
    std::vector<std::string> boxes;
};

}  // namespace

TEST_F(GOVRemovalFixesTest, IdentitiesAndTexts) {
    // These visitors never go into a chain, so they can live on the stack, unlike those handed to
    // Run.
    GOVRemoveComprObjStreams compression;
    GOVRemoveMarkedContent marked;
    GOVRemovePSX postScript;
    const struct {
        GOVisitorBase* visitor;
        int32_t identity;
        uint32_t certify;
        const char* name;
    } cases[] = {{&compression, 3243, 0x2, "Remove object compression"},
                 {&marked, 3160, 0x80, "Remove marked content"},
                 {&postScript, 1041, 0x1f000, "Remove PostScript"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.visitor->GetIdentityCode(), c.identity);
        EXPECT_EQ(c.visitor->GetActionID(), c.identity);
        EXPECT_EQ(c.visitor->GetFamily(), GOVisitorBase::kFamilyRemove);
        EXPECT_EQ(c.visitor->GetCertifyCategory(), c.certify);
        EXPECT_EQ(Name(*c.visitor), c.name);
        GString description;
        c.visitor->GetDescription(description);
        // The description is expected to be the same text as the name.
        EXPECT_EQ(description.ToStdString(GUTF8Encoding::Instance()), c.name);
        // Clone returns a new object that the caller owns. It is called through the base pointer,
        // so the identity code shows that the copy kept its derived type.
        std::unique_ptr<GOVisitorBase> copy(c.visitor->Clone());
        EXPECT_EQ(copy->GetIdentityCode(), c.identity);
    }
    for (int32_t kind : {12, 85}) EXPECT_TRUE(marked.GetProcessingStrategy()->WantsObject(GOTypeSet(kind)));
    EXPECT_TRUE(postScript.GetProcessingStrategy()->WantsObject(GOTypeSet(83)));
}

// The three paths of a sequence stand in its place, in their order, flagged
// as last added; the sequence gives one record, a mark one more; an empty
// sequence leaves nothing; unselected sequences stay.
TEST_F(GOVRemovalFixesTest, MarkedSequencesAreUnwrapped) {
    // The record counts add up sequences and marks that are taken out. The second case has one
    // empty sequence and two marks, MP and DP, which makes 3; the third has two nested sequences,
    // which makes 2; the last has two sequences, but only one is selected.
    const struct {
        const char* content;
        const char* shape;
        size_t records;
    } cases[] = {
        {"9 0 1 1 re f /P <</MCID 0>> BDC 1 0 1 1 re f 2 0 1 1 re f 3 0 1 1 re f EMC 8 0 1 1 re f", "p9p1p2p3p8", 1},
        {"/Q BMC EMC 5 0 1 1 re f /T MP /U <<>> DP", "p5", 3},
        {"/A BMC /B BMC 1 0 1 1 re f EMC 2 0 1 1 re f EMC", "p1p2", 2},
        // The second sequence is not selected: it stays with what it holds.
        {"/A BMC 1 0 1 1 re f EMC /Keep BMC 2 0 1 1 re f EMC", "p1m(p2)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // A new database for each case keeps the records of one from being counted in the next.
        // The scope makes it the current one while the fix runs.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({c.content}));
        GOVRemoveMarkedContent* fix = new GOVRemoveMarkedContent();
        fix->SetLevel(3);
        std::vector<GOContentObject*> moved;
        // Content objects that are not containers are all picked. A container is picked unless its
        // first object is a path with left edge 2, which is so only for the /Keep sequence. An
        // empty sequence has no first object and is picked; in the nested case the outer one
        // starts with a container and is picked as well.
        Run(document.get(), [](GOObject* object) {
            GOMarkedContainer* container = dynamic_cast<GOMarkedContainer*>(object);
            if (!container) return dynamic_cast<GOContentObject*>(object) != nullptr;
            GOContent* inner = container->GetContent();
            GOContentObject* first = inner && inner->GetCount() > 0 ? inner->GetAt(0) : nullptr;
            return !first || !dynamic_cast<GOPath*>(first) || RemovalTestLeft(first) != 2;
        }, fix);
        {
            // The flags belong to the page's objects as the run left them, so they are read before
            // Shape purges the pages.
            GSharedObject<GOPage> page = document->GetPage(0);
            GOContent* content = page->GetContent();
            for (int32_t i = 0; i < content->GetCount(); ++i)
                if (!dynamic_cast<GOMarkedContainer*>(content->GetAt(i)) && RemovalTestLeft(content->GetAt(i)) < 4) {
                    EXPECT_NE(content->GetAt(i)->GetFlags() & 2u, 0u) << i;
                }
        }
        EXPECT_EQ(Records(database, document.get(), 0, 4308457).size(), c.records);
        EXPECT_EQ(Shape(document.get(), 0), c.shape);
    }
}

// Removing every mark and sequence leaves the page's content as it would be
// written had they never been there: nested and empty sequences, sequences
// around text and an inline image, marks among them.
TEST_F(GOVRemovalFixesTest, EveryMarkedSequenceTakenOutLeavesTheRestAsItWas) {
    // Each plain text is the marked one without its BMC, BDC, EMC, MP and DP operators and their
    // operands, with all else in the same order. A new case must keep to this, since the two
    // results are compared byte for byte.
    const struct {
        const char* name;
        const char* marked;
        const char* plain;
    } cases[] = {
        {"nested", "/A BMC 1 0 0 rg /B <</MCID 1>> BDC 0 0 5 5 re f /C BMC EMC EMC 2 0 1 1 re f EMC 7 0 1 1 re f",
         "1 0 0 rg 0 0 5 5 re f 2 0 1 1 re f 7 0 1 1 re f"},
        {"around text", "/Span <</ActualText (x)>> BDC BT /F1 12 Tf 10 10 Td (Hi) Tj ET EMC /P BMC BT (Yo) Tj ET EMC",
         "BT /F1 12 Tf 10 10 Td (Hi) Tj ET BT (Yo) Tj ET"},
        {"around an inline image",
         "/Figure BMC q 10 0 0 10 0 0 cm BI /W 2 /H 1 /CS /G /BPC 8 ID a~ EI Q EMC 3 0 1 1 re f",
         "q 10 0 0 10 0 0 cm BI /W 2 /H 1 /CS /G /BPC 8 ID a~ EI Q 3 0 1 1 re f"},
        {"empty", "/E1 BMC EMC /E2 BMC /E3 <<>> BDC EMC EMC 4 0 1 1 re f /E4 BMC EMC", "4 0 1 1 re f"},
        {"marks", "/T MP 5 0 1 1 re f /U <<>> DP /L BMC /V MP 6 0 1 1 re f EMC", "5 0 1 1 re f 6 0 1 1 re f"},
        {"one after another", "/A BMC 1 0 1 1 re f EMC /B BMC 2 0 1 1 re f EMC /C BMC 3 0 1 1 re f EMC",
         "1 0 1 1 re f 2 0 1 1 re f 3 0 1 1 re f"},
    };
    // The text's font, in the page's resources.
    const auto withFont = [](GODocument& document) {
        const GADoc doc = document.GetGADoc();
        GADict font(doc, kGADirect);
        font.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        font.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
        font.Put(GName("BaseFont"), GAName(doc, GBuffer("Helvetica"), kGADirect));
        GADict fonts(doc, kGADirect);
        fonts.Put(GName("F1"), font);
        GADict resources(doc, kGADirect);
        resources.Put(GName("Font"), fonts);
        document.GetPage(0)->GetDict().Put(GName("Resources"), resources);
        // The page object was made before the resources were put into its dictionary; the purge
        // lets the next GetPage see them.
        document.PurgePages();
    };
    // Generates the content stream anew from the page as read back, so both sides pass through the
    // same generator and differences in spacing or number format between the two source texts do
    // not count.
    const auto written = [](GODocument* document) {
        document->PurgePages();
        GSharedObject<GOPage> page = document->GetPage(0);
        GBuffer out;
        GOContentGenerator::Generate(*page->GetContent(), *page->GetResourceManager(), out);
        return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> marked(govfamily::MakeDocument({c.marked}));
        GOVRemoveMarkedContent* fix = new GOVRemoveMarkedContent();
        fix->SetLevel(3);
        withFont(*marked);
        Run(marked.get(), RemovalTestAll, fix);
        std::unique_ptr<GODocument> plain(govfamily::MakeDocument({c.plain}));
        withFont(*plain);
        {
            // Written back once, as the fix's page is.
            GOContextScope scope(plain.get());
            GSharedObject<GOPage> page = plain->GetPage(0);
            GOContextScope pageScope(page.Get());
            // No fix has touched this page, so its content is marked as modified by hand before
            // the saver is called.
            page->GetContent()->MarkModified();
            GotPageContentSaver::Instance().SavePageContent(page.Get());
        }
        const std::string expected = written(plain.get());
        // Two empty strings would be equal too, so the comparison below proves something only if
        // the expected text is not empty.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(written(marked.get()), expected);
        // Since the two texts are equal, this holds for the page the fix worked on as well.
        EXPECT_EQ(expected.find("BMC"), std::string::npos);
    }
}

// Sequences nested deeper than a walk enters are all unwrapped: those out of
// the walk's reach go with the deepest one it entered.
TEST_F(GOVRemovalFixesTest, DeepNestingEndsCleanly) {
    // Gives 4000 times "/L BMC ", one path, and 4000 times "EMC ", so each sequence but the
    // innermost holds just one other.
    constexpr int32_t kLevels = 4000;
    std::string content;
    for (int32_t i = 0; i < kLevels; ++i) content += "/L BMC ";
    content += "1 0 1 1 re f ";
    for (int32_t i = 0; i < kLevels; ++i) content += "EMC ";
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({content}));
    GOVRemoveMarkedContent* fix = new GOVRemoveMarkedContent();
    fix->SetLevel(3);
    Run(document.get(), RemovalTestAll, fix);
    const size_t unwrapped = Records(database, document.get(), 0, 4308457).size();
    // One record for each level: sequences beyond the walk's reach must be recorded too, not only
    // taken out.
    EXPECT_EQ(unwrapped, static_cast<size_t>(kLevels));
    document->PurgePages();
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* at = page->GetContent();
    int32_t depth = 0;
    // Goes down as long as the content is a single container, in a loop and not by recursion. If
    // the unwrapping stops early, the depth shows how many levels are left.
    while (at && at->GetCount() == 1 && dynamic_cast<GOMarkedContainer*>(at->GetAt(0))) {
        at = static_cast<GOMarkedContainer*>(at->GetAt(0))->GetContent();
        ++depth;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(Shape(document.get(), 0), "p1");
}

// Inline PostScript and a PostScript XObject go, on the page and in an
// annotation's appearance, each with "embedded PostScript fragments"; the
// change logger hears of each removal, the box logger of none; what is not
// selected stays.
TEST_F(GOVRemovalFixesTest, PostScriptIsRemovedEverywhere) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    // Page 0 has inline PostScript, a path and an XObject call; page 1 has inline PostScript and a
    // path. /X0 has no resource yet and gets one below.
    std::unique_ptr<GODocument> document(
        govfamily::MakeDocument({"(a) PS 1 0 1 1 re f q 10 0 0 10 0 0 cm /X0 Do Q", "(b) PS 2 0 1 1 re f"}));
    const GADoc doc = document->GetGADoc();
    {
        GADict psDict(doc, kGADirect);
        psDict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
        psDict.Put(GName("Subtype"), GAName(doc, GBuffer("PS"), kGADirect));
        // A PDF stream has to be an indirect object, so the dictionary entry for X0 holds a
        // reference to it; the plain dictionaries around it can be direct.
        const GAStream ps(doc, psDict, GBuffer("0 0 moveto"), GTable<GAFilter>(), kGAIndirect);
        GADict xobjects(doc, kGADirect), resources(doc, kGADirect);
        xobjects.Put(GName("X0"), ps);
        resources.Put(GName("XObject"), xobjects);
        // The page's dictionary is a handle: what is put into it here changes the document itself,
        // although the variable is const.
        const GADict page = document->GetPage(0)->GetDict();
        page.Put(GName("Resources"), resources);
        // An annotation whose appearance holds inline PostScript.
        GADict form(doc, kGADirect);
        form.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
        GAArray bbox(doc, kGADirect);
        for (double v : {0.0, 0.0, 10.0, 10.0}) bbox.Append(GANumber(doc, v, kGADirect));
        form.Put(GName("BBox"), bbox);
        // One inline PostScript and one path, so the checks at the end can tell a removal from an
        // appearance that was emptied altogether.
        const GAStream appearance(doc, form, GBuffer("(c) PS 0 0 5 5 re f"), GTable<GAFilter>(), kGAIndirect);
        GADict ap(doc, kGADirect);
        ap.Put(GName("N"), appearance);
        GADict annot(doc, kGAIndirect);
        annot.Put(GName("Type"), GAName(doc, GBuffer("Annot"), kGADirect));
        annot.Put(GName("Subtype"), GAName(doc, GBuffer("Square"), kGADirect));
        GAArray rect(doc, kGADirect);
        for (double v : {20.0, 20.0, 30.0, 30.0}) rect.Append(GANumber(doc, v, kGADirect));
        annot.Put(GName("Rect"), rect);
        annot.Put(GName("AP"), ap);
        GAArray annots(doc, kGADirect);
        annots.Append(annot);
        page.Put(GName("Annots"), annots);
        // Pages built before these entries existed are dropped, so the run sees the XObject and
        // the annotation.
        document->PurgePages();
    }
    GOVRemovePSX* fix = new GOVRemovePSX();
    fix->SetLevel(3);
    // Page 1's PostScript is not selected.
    Run(document.get(), [](GOObject* object) {
        GOContentObject* content = dynamic_cast<GOContentObject*>(object);
        GOContent* parent = content ? content->GetParent() : nullptr;
        if (!parent) return object->GetTypeSet().Intersects(GOTypeSet(51)) || !content;
        GOPage* page = dynamic_cast<GOPage*>(parent->GetOwner());
        return !page || govfamily::PageTag(page) == 0;
    }, fix);
    // Two from the page's own content, the inline fragment and the XObject, and one from the
    // appearance, which is recorded under the page its annotation is on.
    EXPECT_EQ(Records(database, document.get(), 0, 4308145), (std::vector<std::string>{"4309531", "4309531", "4309531"}));
    EXPECT_TRUE(Records(database, document.get(), 1, 4308145).empty());
    EXPECT_EQ(Shape(document.get(), 0), "p1");
    // Page 1 keeps its PostScript in its old place before the path, and nothing was recorded for
    // it.
    EXPECT_EQ(Shape(document.get(), 1), "sp2");
    int32_t logged = 0;
    // rfind with position 0 matches only at the start of the line. Each line adds at most 1,
    // whichever of the two names it begins with.
    for (const std::string& line : changes) logged += line.rfind("LogChange", 0) == 0 || line.rfind("LogBoxChange", 0) == 0;
    EXPECT_EQ(logged, 3);
    EXPECT_TRUE(boxes.empty());
    // Of the three lines, one is a LogBoxChange, which leaves two that begin with LogChange.
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                            [](const std::string& line) { return line.rfind("LogBoxChange", 0) == 0; }),
              1);

    // The appearance as written back holds the path only.
    document->PurgePages();
    // Declared outside the block, so the annotation is still at hand when the array it was read
    // from has gone.
    GADict annot;
    {
        GAArray annots;
        document->GetPage(0)->GetDict().GetArray(annots, GName("Annots"));
        GAObject first;
        annots.Get(first, 0);
        annot = GADict(first);
    }
    GADict ap;
    annot.GetDict(ap, GName("AP"));
    GAStream normal;
    ap.GetStream(normal, GName("N"));
    GBuffer data;
    normal.GetData(data);
    const std::string text(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
    EXPECT_EQ(text.find("PS"), std::string::npos) << text;
    // An empty stream would pass the check above, so the path operator must still be there.
    EXPECT_NE(text.find("re"), std::string::npos) << text;
}

// Without object streams nothing is converted or recorded, and the
// document's flag is set all the same; with them the document is recorded
// once and a full save writes none, reached from the catalog, the Info
// dictionary or the trailer alone.
TEST_F(GOVRemovalFixesTest, ObjectCompressionIsRemovedForTheSave) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    ovtest::ScratchDir scratch;
    const std::string plain = scratch.File("plain.pdf");
    {
        // A PDF written by hand, with a classic cross-reference table. Objects are numbered from 1
        // in list order: 5 is reached from the catalog, 6 is the Info dictionary, and 7 is reached
        // only through the trailer's /Own. Adding or moving an object means changing these numbers
        // and /Size too.
        std::string body = "%PDF-1.5\n";
        std::vector<size_t> offsets;
        const std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R /X 5 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R >>",
            "<< /Length 10 >>\nstream\n0 0 1 1 re\nendstream", "<< /A 1 >>", "<< /Title (t) >>", "<< /Extra 1 >>"};
        for (size_t i = 0; i < objects.size(); ++i) {
            // The offset is taken before the object is appended, because a cross-reference entry
            // points at the first byte of "n 0 obj".
            offsets.push_back(body.size());
            body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = body.size();
        // The count is 8 for seven objects, since the table begins with the free entry for object
        // 0.
        body += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char line[32];
            // A cross-reference entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a
            // space, the letter n, a space and the line feed.
            std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
            body += line;
        }
        body += "trailer\n<< /Size 8 /Root 1 0 R /Info 6 0 R /Own 7 0 R >>\nstartxref\n" + std::to_string(xref) +
                "\n%%EOF\n";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before qpdf opens it.
        std::ofstream(plain, std::ios::binary) << body;
    }
    const std::string packed = scratch.File("packed.pdf");
    // The packed file is the same document with its objects moved into object streams; without it
    // the second half of the loop has no input, so a failure ends the test.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--object-streams=generate", plain, packed}), 0);
    for (const std::string& source : {plain, packed}) {
        SCOPED_TRACE(source);
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(source.c_str())));
        EXPECT_EQ(document->GetGADoc().GetDocImp()->GetDocOption(), 0);
        GOVRemoveComprObjStreams* fix = new GOVRemoveComprObjStreams();
        fix->SetLevel(3);
        Run(document.get(), RemovalTestAll, fix);
        EXPECT_EQ(document->GetGADoc().GetDocImp()->GetDocOption(), 1);
        // Page -1 asks for the document's own slice. The packed file gives one record however many
        // object streams it has, the plain one none.
        EXPECT_EQ(Records(database, document.get(), -1, 4309110).size(), source == packed ? 1u : 0u);
        const std::string saved = scratch.File("saved.pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        std::string xref;
        ovtest::RunToolCapture({"qpdf", "--show-xref", saved}, xref);
        // qpdf lists an object kept in an object stream as "compressed" in its cross-reference
        // output, so the absence of that word means that no object is stored that way.
        EXPECT_EQ(xref.find(": compressed"), std::string::npos) << xref;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

        // The walk of the rest of the trailer leaves out what the first walk
        // took, and metadata, and takes the trailer's own entries.
        GAPartialProcessingStrategy rest(true, false);
        GOVRemoveComprObjStreams::RestOfTrailerWalk(document->GetGADoc(), rest);
        auto* factory = dynamic_cast<GANativeObjectFactory*>(document->GetGADoc().GetObjectFactory());
        // The trailer is read through this pointer in the next statement, so the test has to stop
        // here if the cast fails.
        ASSERT_NE(factory, nullptr);
        const GADict trailer = factory->GetTrailer();
        for (const char* key : {"Root", "Info", "Own"}) {
            GAObject value;
            trailer.Get(value, GName(key));
            // An entry is taken only if both the key and its value are wanted. That must be so for
            // Own alone, as Root and Info belong to the first walk.
            EXPECT_EQ(rest.WantsEntry(GName(key), value) && rest.WantsElement(value), std::string(key) == "Own")
                << key;
        }
        EXPECT_FALSE(rest.WantsEntry(GName("Metadata"), GAObject()));
    }
}

// Corpus files with object streams: after the removal a full save has none
// and passes qpdf's check.
TEST_F(GOVRemovalFixesTest, CorpusFilesLoseTheirObjectStreams) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    ovtest::ScratchDir scratch;
    for (const char* name : {"issue17904", "issue11279", "bug1796741", "issue8702", "doc_actions"}) {
        SCOPED_TRACE(name);
        const std::string source = corpus + "/" + name + ".pdf";
        std::string before;
        ovtest::RunToolCapture({"qpdf", "--show-xref", source}, before);
        // A file without object streams would make the later checks pass or fail for the wrong
        // reason, so this ends the whole test, including the files still to come.
        ASSERT_NE(before.find(": compressed"), std::string::npos);
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(source.c_str())));
        GOVRemoveComprObjStreams* fix = new GOVRemoveComprObjStreams();
        fix->SetLevel(3);
        Run(document.get(), RemovalTestAll, fix);
        EXPECT_EQ(Records(database, document.get(), -1, 4309110).size(), 1u);
        // Each file gets its own output name, so one result does not overwrite another.
        const std::string saved = scratch.File(std::string(name) + "-plain.pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        std::string after;
        ovtest::RunToolCapture({"qpdf", "--show-xref", saved}, after);
        EXPECT_EQ(after.find(": compressed"), std::string::npos) << after;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

// The group does nothing in a run and records nothing; its settings.
TEST_F(GOVRemovalFixesTest, CosmeticGroup) {
    GOVCosmeticGroup group;
    EXPECT_EQ(group.GetIdentityCode(), 4724);
    EXPECT_EQ(group.GetFamily(), GOVisitorBase::kFamilyCosmeticGroup);
    EXPECT_FALSE(group.ChangesDocument());
    EXPECT_EQ(Name(group), "Group Actions");
    EXPECT_EQ(group.GetGroupName().ToStdString(GUTF8Encoding::Instance()), "Group Actions");
    EXPECT_TRUE(group.IsExpanded());
    EXPECT_EQ(group.GetMemberCount(), 0);
    EXPECT_EQ(group.GetPosition(), 0);
    // With none of these kinds wanted, a walk has no cause to hand such objects to the group.
    for (int32_t kind : {1, 3, 12, 85}) EXPECT_FALSE(group.GetProcessingStrategy()->WantsObject(GOTypeSet(kind)));

    // A name and a comment through the parameters; an empty name gives the default.
    group.SetParameter(GBuffer("Name"), GValue(GString("Colour steps")));
    group.SetParameter(GBuffer("Comment"), GValue(GString("first")));
    // The two parameters are set first and checked only after this call, which is what carries
    // them over into the group's name and comment.
    group.ApplyParameters();
    GString description;
    group.GetDescription(description);
    EXPECT_EQ(description.ToStdString(GUTF8Encoding::Instance()), "Colour steps");
    EXPECT_EQ(group.GetComment().ToStdString(GUTF8Encoding::Instance()), "first");
    // The earlier name "Colour steps" must not remain: an empty name gives the default again.
    group.SetParameter(GBuffer("Name"), GValue(GString("")));
    group.ApplyParameters();
    EXPECT_EQ(group.GetGroupName().ToStdString(GUTF8Encoding::Instance()), "Group Actions");

    // Count, position, flag, name and comment survive save and load.
    group.SetGroupName(GString("Fixes"));
    group.SetMemberCount(3);
    group.SetPosition(7);
    group.SetExpanded(false);
    // This document serves only to hold the dictionary the group is saved into. It is declared
    // before the dictionary and so outlives it.
    std::unique_ptr<GODocument> holder(govfamily::MakeDocument({""}));
    GOValueDict stored(GADict(holder->GetGADoc(), kGADirect));
    group.SaveParameters(stored);
    GOVCosmeticGroup loaded;
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetMemberCount(), 3);
    EXPECT_EQ(loaded.GetPosition(), 7);
    EXPECT_FALSE(loaded.IsExpanded());
    EXPECT_EQ(loaded.GetGroupName().ToStdString(GUTF8Encoding::Instance()), "Fixes");
    EXPECT_EQ(loaded.GetComment().ToStdString(GUTF8Encoding::Instance()), "first");
    std::unique_ptr<GOVisitorBase> copy(loaded.Clone());
    const GOVCosmeticGroup* same = dynamic_cast<GOVCosmeticGroup*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetMemberCount(), 3);
    EXPECT_FALSE(same->IsExpanded());

    // A run with a group changes and records nothing.
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 1 1 re f"}));
    // Made with new because it goes into Run's chain, unlike the groups on the stack above.
    GOVCosmeticGroup* member = new GOVCosmeticGroup();
    member->SetLevel(3);
    Run(document.get(), RemovalTestAll, member);
    EXPECT_EQ(Shape(document.get(), 0), "p0");
    GTable<GrRecordConfiguration*> configurations;
    database.FindOrCreateDocSlice(document->GetGADoc())->CollectConfigurations(configurations);
    GrRDBSlicePage* page = database.FindOrCreateDocSlice(document->GetGADoc())->GetPageSlice(0);
    // A page for which nothing was recorded may have no slice, so null is an expected result here.
    if (page) page->CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i)
        EXPECT_NE(configurations[i]->GetContext()->GetStringID(), 0) << "a record of the group";
    // Covers the document's slice and page 0's together: the run left no record at either level.
    EXPECT_EQ(configurations.Count(), 0);
}
