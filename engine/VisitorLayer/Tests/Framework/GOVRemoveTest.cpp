// The remove family and "Remove selection": what is removed, what is kept,
// what is logged and reported. The removals delete objects from inside
// their own visits; these tests run under AddressSanitizer in CI.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GOAnnotation.h"
#include "GOClipText.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOForm.h"
#include "GOInlinePS.h"
#include "GOMarkedContainer.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOVDefaultRemove.h"
#include "GOVDefaultSelect.h"
#include "GOVFamilyTestSupport.h"
#include "GOVRemoveAnnot.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordContext.h"
#include "GrValueStringID.h"
#include "GrRecordObject.h"
#include "OvTestSupport.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// Selects the objects the predicate picks, of every kind.
class RemoveTestSelect : public GOVDefaultSelect {
public:
    explicit RemoveTestSelect(std::function<bool(GOObject*)> pick) : fPick(pick) {}
    GOVisitorBase* Clone() const override { return new RemoveTestSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject* object) override { return fPick(object); }

private:
    std::function<bool(GOObject*)> fPick;
};

// The left edge of an object's box, in its content's space.
double RemoveTestLeft(GOObject* object) {
    GRectBase<double> box;
    GOVRemove::RemovedBox(object, box);
    return box.left;
}

class GOVRemoveTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        SetChangeLogger(new govfamily::ChangeLog(changes));
        SetBBoxLogger(new govfamily::BoxLog(boxes));
    }
    void TearDown() override {
        SetBBoxLogger(nullptr);
        LayerFixture::TearDown();
    }
    // Runs the selection and then the remover over every page.
    void Run(GODocument* document, std::function<bool(GOObject*)> pick, GOVisitorBase* remover) {
        GOVTable chain;
        chain.Append(new RemoveTestSelect(pick));
        chain.Append(remover);
        GOVDefaultActor actor;
        actor.Run(document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // The kinds of the objects of a page's content (the content as written
    // back and read again), one letter each: p path (with its sub-path
    // count), f form, m marked container (with its content count).
    static std::string Shape(GODocument* document, int32_t index) {
        document->PurgePages();
        GSharedObject<GOPage> page = document->GetPage(index);
        return ShapeOf(page->GetContent());
    }
    static std::string ShapeOf(GOContent* content) {
        std::string out;
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            GOContentObject* object = content->GetAt(i);
            if (GOPath* path = dynamic_cast<GOPath*>(object))
                out += "p" + std::to_string(path->GetSubPathCount());
            else if (dynamic_cast<GOForm*>(object))
                out += "f";
            else if (GOMarkedContainer* container = dynamic_cast<GOMarkedContainer*>(object))
                out += "m(" + ShapeOf(container->GetContent()) + ")";
            else
                out += "?";
        }
        return out;
    }
    // Places a form of `content` named F0 on page 0 of the document.
    static void AddForm(GODocument* document, const char* content) {
        const GADoc doc = document->GetGADoc();
        const GADict page = document->GetPage(0)->GetDict();
        GADict formDict(doc, kGADirect);
        formDict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
        formDict.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
        GAArray bbox(doc, kGADirect);
        for (double v : {0.0, 0.0, 50.0, 50.0}) bbox.Append(GANumber(doc, v, kGADirect));
        formDict.Put(GName("BBox"), bbox);
        const GAStream form(doc, formDict, GBuffer(content), GTable<GAFilter>(), kGAIndirect);
        GADict xobjects(doc, kGADirect), resources(doc, kGADirect);
        xobjects.Put(GName("F0"), form);
        resources.Put(GName("XObject"), xobjects);
        page.Put(GName("Resources"), resources);
        document->PurgePages();
    }
    std::vector<std::string> BoxChanges() const {
        std::vector<std::string> out;
        for (const std::string& line : changes)
            if (line.rfind("LogBoxChange", 0) == 0) out.push_back(line.substr(13));
        return out;
    }
    std::vector<std::string> changes;
    std::vector<std::string> boxes;
};

}  // namespace

// The action's identity; the remove family's answers.
TEST_F(GOVRemoveTest, RemoveSelectionIdentity) {
    GOVDefaultRemove remove;
    EXPECT_EQ(remove.GetIdentityCode(), 1021);
    EXPECT_EQ(remove.GetFamily(), 5);
    EXPECT_EQ(remove.GetRequiredPermissions(), 4u);
    EXPECT_TRUE(remove.ChangesDocument());
    EXPECT_TRUE(remove.LogsSelectedObjectsOnly());
    EXPECT_EQ(remove.GetCategory(), 2);
    EXPECT_EQ(remove.GetCertifyCategory(), 0xC01FC80u);
    EXPECT_EQ(remove.GetGroupingClass(), GOVisitorBase::kGroupNever);
    EXPECT_FALSE(remove.RemovesNonEmptyForms());
    EXPECT_TRUE(GOVDefaultRemove(true).RemovesNonEmptyForms());
    GString name;
    remove.GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Remove selection");
    for (int32_t kind : {6, 7, 47, 51, 55, 17})
        EXPECT_TRUE(remove.GetProcessingStrategy()->WantsObject(GOTypeSet(kind))) << kind;
    GOVRemoveAnnot annotations;
    EXPECT_EQ(annotations.GetIdentityCode(), 2065);
    EXPECT_EQ(annotations.GetCertifyCategory(), 0xc00u);
    EXPECT_TRUE(annotations.GetProcessingStrategy()->WantsObject(GOTypeSet(51)));
    annotations.GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Remove annotation");
    // The serial comes from the engine's counter and travels with clones.
    EXPECT_FALSE(remove.HasRemoved());
    remove.NextRemoval();
    const int32_t serial = remove.GetRemovalSerial();
    remove.NextRemoval();
    EXPECT_GT(remove.GetRemovalSerial(), serial);
    std::unique_ptr<GOVisitorBase> clone(remove.Clone());
    EXPECT_EQ(static_cast<GOVDefaultRemove*>(clone.get())->GetRemovalSerial(), remove.GetRemovalSerial());
}

// Runs of consecutive selected paths are removed, the walk going on with
// the next object each time; each removal logs its box before and an empty
// box after; with logging at level 1 nothing is reported but everything is
// removed and logged as a change.
TEST_F(GOVRemoveTest, RunsOfSelectedPathsAreRemoved) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument(
        {"0 0 1 1 re f 2 0 1 1 re f 4 0 1 1 re f 6 0 1 1 re f 8 0 1 1 re f 10 0 1 1 re f"}));
    Run(document.get(), [](GOObject* object) {
        GOPath* path = dynamic_cast<GOPath*>(object);
        if (!path) return false;
        const double left = RemoveTestLeft(path);
        return left == 2 || left == 4 || left == 6 || left == 10;
    }, new GOVDefaultRemove());
    EXPECT_EQ(Shape(document.get(), 0), "p1p1");
    EXPECT_EQ(BoxChanges(), (std::vector<std::string>{"[2 0 3 1] [0 0 0 0]", "[4 0 5 1] [0 0 0 0]",
                                                      "[6 0 7 1] [0 0 0 0]", "[10 0 11 1] [0 0 0 0]"}));
    EXPECT_EQ(boxes.size(), 4u);
}

// A form with content stays unless the action removes such forms; a path
// inside a scaled form is reported with its box in page coordinates.
TEST_F(GOVRemoveTest, FormsAndTheirContent) {
    for (const bool flag : {false, true}) {
        changes.clear();
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({"q 2 0 0 2 100 100 cm /F0 Do Q 0 0 1 1 re f"}));
        AddForm(document.get(), "1 1 5 5 re f");
        Run(document.get(), [](GOObject* object) { return dynamic_cast<GOForm*>(object) != nullptr; },
            new GOVDefaultRemove(flag));
        EXPECT_EQ(Shape(document.get(), 0), flag ? "p1" : "fp1") << flag;
        EXPECT_EQ(BoxChanges().size(), flag ? 1u : 0u) << flag;
    }
    changes.clear();
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"q 2 0 0 2 100 100 cm /F0 Do Q"}));
    AddForm(document.get(), "1 1 5 5 re f");
    Run(document.get(), [](GOObject* object) { return dynamic_cast<GOPath*>(object) != nullptr; },
        new GOVDefaultRemove());
    EXPECT_EQ(BoxChanges(), std::vector<std::string>{"[102 102 112 112] [0 0 0 0]"});
}

// A selected marked container is kept while it has content: its selected
// children go one by one, and the container at its end once it is empty.
TEST_F(GOVRemoveTest, MarkedContainersGoWhenEmpty) {
    const struct {
        const char* content;
        const char* kept;
    } cases[] = {
        {"/P <<>> BDC 0 0 1 1 re f EMC 5 0 1 1 re f", "p1"},
        {"/P <<>> BDC 0 0 1 1 re f 3 0 1 1 re f EMC", "m(p1)"},
        {"/P <<>> BDC /Q <<>> BDC 0 0 1 1 re f EMC EMC", ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({c.content}));
        Run(document.get(), [](GOObject* object) {
            if (dynamic_cast<GOMarkedContainer*>(object)) return true;
            GOPath* path = dynamic_cast<GOPath*>(object);
            return path && RemoveTestLeft(path) == 0;
        }, new GOVDefaultRemove());
        EXPECT_EQ(Shape(document.get(), 0), c.kept) << c.content;
    }
}

// A selected sub-path of an unselected path is removed from the path
// alone; the sub-paths of a selected path go with the path.
TEST_F(GOVRemoveTest, SubPathsOfUnselectedPaths) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 1 1 re 5 0 1 1 re f 10 0 1 1 re 15 0 1 1 re f"}));
    Run(document.get(), [](GOObject* object) {
        if (GOSubPath* subPath = dynamic_cast<GOSubPath*>(object)) return RemoveTestLeft(subPath) >= 5;
        GOPath* path = dynamic_cast<GOPath*>(object);
        return path && RemoveTestLeft(path) == 10;
    }, new GOVDefaultRemove());
    EXPECT_EQ(Shape(document.get(), 0), "p1");
    EXPECT_EQ(BoxChanges(), (std::vector<std::string>{"[5 0 6 1] [0 0 0 0]", "[10 0 16 1] [0 0 0 0]"}));
}

// Each removal is reported as "Removed %ObjectType%", with "object" or
// "embedded PostScript fragments"; at level 1 nothing is reported.
TEST_F(GOVRemoveTest, RemovalsAreReportedWithTheirKind) {
    for (const int32_t level : {3, 1}) {
        changes.clear();
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 1 1 re f (x) PS 3 0 1 1 re f", "0 0 1 1 re f"}));
        GOVDefaultRemove* remove = new GOVDefaultRemove();
        remove->SetLevel(level);
        Run(document.get(), [](GOObject* object) { return dynamic_cast<GOContentObject*>(object) != nullptr; },
            remove);
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
        GrRDBSlicePage* page = slice->GetPageSlice(0);
        GTable<GrRecordConfiguration*> configurations;
        if (page) page->CollectConfigurations(configurations);
        std::vector<std::string> kinds;
        for (int32_t i = 0; i < configurations.Count(); ++i) {
            EXPECT_EQ(configurations[i]->GetContext()->GetStringID(), 4308145);
            GTable<GrRecord*> records;
            page->FindRecords(configurations[i], records);
            for (int32_t r = 0; r < records.Count(); ++r) {
                GTable<GrRecordObject*> objects;
                records[r]->GetObjects(objects);
                for (int32_t o = 0; o < objects.Count(); ++o) {
                    const GrValueStringID* kind =
                        dynamic_cast<const GrValueStringID*>(objects[o]->GetValue(GName("ObjectType")));
                    kinds.push_back(kind ? std::to_string(kind->GetID()) : "-");
                    EXPECT_EQ(objects[o]->GetID().GetKind(), GrObjectID::kRemovedContentObject);
                    delete objects[o];
                }
            }
        }
        std::sort(kinds.begin(), kinds.end());
        const std::vector<std::string> expected =
            level == 1 ? std::vector<std::string>() : std::vector<std::string>{"4309531", "4309532", "4309532"};
        EXPECT_EQ(kinds, expected) << level;
        EXPECT_EQ(changes.size(), 6u) << level;  // BeginRun, four removals, EndRun
        EXPECT_EQ(Shape(document.get(), 0), "") << level;
        EXPECT_EQ(Shape(document.get(), 1), "") << level;
    }
}

// Selected annotations are handed to "Remove annotation", which takes them
// off their page and reports them as "Removed annotation".
TEST_F(GOVRemoveTest, AnnotationsGoThroughTheAnnotationRemover) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 1 1 re f"}));
    {
        const GADoc doc = document->GetGADoc();
        GAArray annots(doc, kGADirect);
        for (const char* subtype : {"Square", "Circle"}) {
            GADict annot(doc, kGAIndirect);
            annot.Put(GName("Type"), GAName(doc, GBuffer("Annot"), kGADirect));
            annot.Put(GName("Subtype"), GAName(doc, GBuffer(subtype), kGADirect));
            GAArray rect(doc, kGADirect);
            for (double v : {10.0, 10.0, 20.0, 20.0}) rect.Append(GANumber(doc, v, kGADirect));
            annot.Put(GName("Rect"), rect);
            annots.Append(annot);
        }
        document->GetPage(0)->GetDict().Put(GName("Annots"), annots);
        document->PurgePages();
        ASSERT_EQ(document->GetPage(0)->GetAnnotations().Count(), 2);
    }
    GOVDefaultRemove* remove = new GOVDefaultRemove();
    remove->SetLevel(3);
    Run(document.get(), [](GOObject* object) { return dynamic_cast<GOAnnotation*>(object) != nullptr; }, remove);
    document->PurgePages();
    EXPECT_EQ(document->GetPage(0)->GetAnnotations().Count(), 0);
    EXPECT_EQ(Shape(document.get(), 0), "p1");
    GrRDBSlicePage* page = database.FindOrCreateDocSlice(document->GetGADoc())->GetPageSlice(0);
    ASSERT_NE(page, nullptr);
    GTable<GrRecordConfiguration*> configurations;
    page->CollectConfigurations(configurations);
    std::vector<int32_t> messages;
    for (int32_t i = 0; i < configurations.Count(); ++i)
        messages.push_back(configurations[i]->GetContext()->GetStringID());
    EXPECT_EQ(messages, std::vector<int32_t>{4308122});
}


namespace {

// The pages on which pdftotext finds text (0-based), or false when it
// cannot read the file.
bool RemoveTestTextPages(const std::string& file, std::vector<int32_t>& out) {
    out.clear();
    std::string text;
    if (ovtest::RunToolCapture({"pdftotext", "-q", file, "-"}, text) != 0) return false;
    int32_t page = 0;
    bool any = false;
    for (char c : text) {
        if (c == '\f') {
            if (any) out.push_back(page);
            ++page;
            any = false;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            any = true;
        }
    }
    if (any) out.push_back(page);
    return true;
}

}  // namespace

// Over corpus files with text: a chain that selects every text (texts and
// text clips) and runs "Remove selection", saved, leaves no text that
// pdftotext finds on those pages, and the saved file passes qpdf --check as
// well as the original.
TEST_F(GOVRemoveTest, RemovingEveryTextLeavesNoText) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no pdftotext or qpdf";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("saved.pdf");
    int32_t compared = 0;
    for (const std::string& file : files) {
        std::vector<int32_t> before;
        if (!RemoveTestTextPages(file, before) || before.empty()) continue;
        std::string check;
        const int original = ovtest::RunToolCapture({"qpdf", "--check", file}, check);
        if (original != 0 && original != 3) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            if (document->GetGrantedPermissions() != -1) continue;
            // pdftotext reads annotation appearances too, which the action
            // does not walk: files with annotations on a text page are left out.
            // A content the parser could not read completely is never
            // written back (it would lose what was passed over): such pages
            // keep their text and are left out too.
            bool leftOut = false;
            try {
                for (int32_t index : before) {
                    if (index >= document->GetPageCount()) continue;
                    GSharedObject<GOPage> page = document->GetPage(index);
                    GOContent* content = page->GetContent();
                    leftOut = leftOut || !page->GetAnnotations().IsEmpty() ||
                              (content && content->HasProblemCode(GOContentParser::kProblemElementSkipped));
                }
            } catch (GException&) {
                leftOut = true;  // a page or content that cannot be read
            }
            document->PurgePages();
            if (leftOut) continue;
            Run(document.get(),
                [](GOObject* object) { return dynamic_cast<GOText*>(object) || dynamic_cast<GOClipText*>(object); },
                new GOVDefaultRemove());
            document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        } catch (GException& e) {
            ADD_FAILURE() << file << ": " << e.GetID();
            continue;
        }
        document.reset();
        std::vector<int32_t> after;
        ASSERT_TRUE(RemoveTestTextPages(saved, after)) << file;
        std::vector<int32_t> left;
        std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(left));
        EXPECT_TRUE(left.empty()) << file << ": text left on " << left.size() << " of " << before.size() << " pages";
        const int result = ovtest::RunToolCapture({"qpdf", "--check", saved}, check);
        EXPECT_TRUE(result == 0 || result == original) << file << "\n" << check;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}
