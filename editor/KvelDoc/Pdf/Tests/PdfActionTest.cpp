/*
 * Runs engine changes as PdfAction steps on documents opened from disk and checks that the engine
 * document, the action history and the page contents stay in step through execute, undo and redo.
 * The fixture opens a file, parses its first page when a test needs recorded objects, and then a
 * step is executed. Reading has to come before the step, because the step records the contents
 * that were read by then. Checks compare content pointers, object bindings, saved states and page
 * counts. The last two tests go further: one follows form contents by their streams, the other
 * alters a step's record so that one object cannot be matched on undo.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentWriterTestSupport.h"
#include "DocumentFilesTestSupport.h"
#include "GAUndoManager.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GSharedObject.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfAction.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "WriteOptions.h"

namespace pdf_action_test {

using namespace KvelDoc;

// The engine operations of the tests: what an action list does to the
// engine document, each in one step.
class EngineStep : public PdfAction {
public:
    // kFail changes the page before it throws, so a failing run leaves something to roll back.
    enum Kind { kRotate, kAddPage, kFail };
    // The angle matters to kRotate alone. Steps are made with new and handed over by Execute; the
    // tests never delete them.
    EngineStep(Document& document, Kind kind, int32_t degrees = 90)
        : PdfAction(document), fKind(kind), fDegrees(degrees) {}
    KvelSys::Core::uni16string GetName() const override { return u"engine step"; }
    void RunEngineAction(GODocument& engine) override {
        // Page 0 is fetched for every kind, even for kAddPage, so the document needs at least one
        // page.
        GSharedObject<GOPage> page = engine.GetPage(0);
        switch (fKind) {
            case kRotate:
                page->SetRotate(fDegrees);
                break;
            case kAddPage:
                // Inserting at the page count appends: with two pages the new one gets index 2 and
                // page 0 keeps its place.
                engine.InsertNewPage(engine.GetPageCount(), GRectBase<double>(0, 0, 100, 100));
                break;
            case kFail:
                // The rotation is set first, so that an unchanged rotation after the failed step
                // proves a rollback and not merely that nothing was done.
                page->SetRotate(270);
                throw std::runtime_error("the engine step failed");
        }
    }

private:
    Kind fKind;
    int32_t fDegrees;
};

class PdfActionTest : public ::testing::Test {
protected:
    // Without the engine the test is skipped before its body runs, so the bodies may rely on a
    // started engine and a registered content reader.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        RegisterPdfContentReader();
    }

    // The same file each time, so that saves compare.
    std::unique_ptr<Document> OpenTwoPages() {
        // The path is kept in the fixture, which is built anew for each test: documents opened
        // within one test share a file, different tests do not.
        if (fTwoPages.empty()) fTwoPages = fEngine.Pages(2, "two.pdf");
        return document_files_test::EngineFiles::Open(fTwoPages, 0);
    }

    // Asks the engine page and not the editable page, so it shows what the step really did to the
    // engine document.
    static int32_t Rotation(Document& document) {
        return document.GetPdfDocument()->GetDocument()->GetPage(0)->GetRotate();
    }

    // Parsing is forced here because a step records the pages read so far. Callers keep the shared
    // pointer, which holds the content alive, so a later equal address means the same object and
    // not a reused one.
    static std::shared_ptr<PageContent> ReadFirstPage(Document& document) {
        std::shared_ptr<PageContent> content = (*document.PagesBegin())->GetContent();
        content->EnsureParsed();
        return content;
    }

    // Every object of the page that is bound stands for an object of the
    // engine page as it is now.
    static void ExpectBoundToTheEnginePage(Document& document, Content& content) {
        GSharedObject<GOPage> page = document.GetPdfDocument()->GetDocument()->GetPage(0);
        GOPageSignature signature;
        // The signature is computed afresh from the current engine page, so a binding left over
        // from an earlier state of the page is not found in it and gives a negative index.
        page->ComputeSignature(signature);
        int bound = 0;
        std::vector<ContentObject*> work;
        for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
            work.push_back(*at);
        // A work list walks nested objects as well as those at the top; the order does not matter
        // for this check.
        while (!work.empty()) {
            ContentObject* object = work.back();
            work.pop_back();
            for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
                work.push_back(*at);
            const auto binding = GetPdfContentObject(*object);
            // Objects without an engine object are passed over, which is why the count below must
            // be above zero: otherwise a page with nothing bound would pass.
            if (!binding || binding->GetEngineObject() == nullptr) continue;
            EXPECT_GE(signature.IndexOfObject(binding->GetEngineObject()), 0);
            ++bound;
        }
        EXPECT_GT(bound, 0);
    }

    // Writes into the scratch folder and returns a state that can be compared between saves. Names
    // differ within a test so that no save overwrites another.
    std::string Save(Document& document, const std::string& name) {
        const std::string path = fEngine.Scratch().File(name);
        EXPECT_TRUE(document.SaveAs(KvelSys::FileSpec(path), WriteOptions()))
            << document_files_test::ErrorsOf(document);
        return document_files_test::SavedState(path, fEngine.Scratch().Path(), "");
    }

    document_files_test::EngineFiles fEngine;
    std::string fTwoPages;
};

TEST_F(PdfActionTest, UndoAndRedoMoveTheEngineDocumentAndRebindTheReadPages) {
    std::unique_ptr<Document> document = OpenTwoPages();
    std::shared_ptr<PageContent> before = ReadFirstPage(*document);
    const int32_t rotation = Rotation(*document);
    ActionList& history = document->GetActionList();

    Action* done = (new EngineStep(*document, EngineStep::kRotate))->Execute();
    ASSERT_NE(done, nullptr) << document_files_test::ErrorsOf(*document);
    EXPECT_EQ(Rotation(*document), 90);
    // The document was read afresh; the pages read before are the step's.
    auto* step = dynamic_cast<PdfAction*>(done);
    // Signatures are held by page index. A set pointer means the page was read in that state, so
    // index 0 is filled before the step and still empty after it.
    EXPECT_TRUE(step->GetBeforeSet().signatures.at(0));
    EXPECT_FALSE(step->GetBeforeSet().objects.empty());
    EXPECT_FALSE(step->GetAfterSet().signatures.at(0));
    // Reading a page after the step adds it to the set of the state after.
    std::shared_ptr<PageContent> after = ReadFirstPage(*document);
    EXPECT_NE(after.get(), before.get());
    EXPECT_TRUE(step->GetAfterSet().signatures.at(0));
    EXPECT_FALSE(step->GetAfterSet().objects.empty());

    history.Undo(false);
    EXPECT_EQ(Rotation(*document), rotation);
    // Undo must bring back the very content object read at first, not an equal one parsed again.
    EXPECT_EQ((*document->PagesBegin())->GetContent().get(), before.get());
    {
        SCOPED_TRACE("after undo");
        ExpectBoundToTheEnginePage(*document, *before);
    }

    history.Redo(false);
    EXPECT_EQ(Rotation(*document), 90);
    EXPECT_EQ((*document->PagesBegin())->GetContent().get(), after.get());
    {
        SCOPED_TRACE("after redo");
        ExpectBoundToTheEnginePage(*document, *after);
    }
}

// Saves of the engine document: after undo the file before the step,
// after redo the file the step made.
TEST_F(PdfActionTest, AfterUndoTheFileBeforeAfterRedoTheFileAfter) {
    std::unique_ptr<Document> once = OpenTwoPages();
    ReadFirstPage(*once);
    ASSERT_NE((new EngineStep(*once, EngineStep::kRotate))->Execute(), nullptr);
    // This save, with a step and no undo, is the reference for the redone document below.
    const std::string rotated = Save(*once, "rotated.pdf");
    once.reset();

    std::unique_ptr<Document> document = OpenTwoPages();
    ReadFirstPage(*document);
    const std::string first = Save(*document, "first.pdf");
    // If both states saved alike, the comparisons that follow would prove nothing.
    EXPECT_NE(rotated, first);
    ASSERT_NE((new EngineStep(*document, EngineStep::kRotate))->Execute(), nullptr);
    document->GetActionList().Undo(false);
    document->GetActionList().Redo(false);
    EXPECT_EQ(Save(*document, "redone.pdf"), rotated);

    // This document is not saved before its step, so a match with the first save rests on the undo
    // alone.
    std::unique_ptr<Document> again = OpenTwoPages();
    ReadFirstPage(*again);
    ASSERT_NE((new EngineStep(*again, EngineStep::kRotate))->Execute(), nullptr);
    again->GetActionList().Undo(false);
    EXPECT_EQ(Save(*again, "undone.pdf"), first);
}

TEST_F(PdfActionTest, FailingRunsAddedPagesAndUnreadPages) {
    // pagesAfter is the page count expected after the step and again after redo; after undo it is
    // two in each case.
    struct Case {
        const char* name;
        EngineStep::Kind kind;
        bool readFirst;
        size_t pagesAfter;
        bool added;  // to the history
    };
    const Case cases[] = {
        {"a failing run leaves the engine and the history as they were", EngineStep::kFail, true, 2, false},
        {"an added page is there after the step and gone after undo", EngineStep::kAddPage, true, 3, true},
        {"a document whose pages were never read records no page", EngineStep::kRotate, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Document> document = OpenTwoPages();
        std::shared_ptr<PageContent> content;
        if (c.readFirst) content = ReadFirstPage(*document);
        const int32_t rotation = Rotation(*document);
        Action* done = (new EngineStep(*document, c.kind))->Execute();
        EXPECT_EQ(done != nullptr, c.added);
        // Each case opens its own document, so the history holds either the one step or nothing.
        EXPECT_EQ(document->GetActionList().GetSize(), c.added ? 1u : 0u);
        EXPECT_EQ(document->GetPageCount(), c.pagesAfter);
        // A failed step returns null and has nothing to undo, so this branch checks the rollback
        // and moves on to the next case.
        if (!c.added) {
            EXPECT_EQ(Rotation(*document), rotation);
            EXPECT_GT(document->GetErrorAggregator().GetCount(), 0u);
            // The editable state was kept and bound again.
            EXPECT_EQ((*document->PagesBegin())->GetContent().get(), content.get());
            ExpectBoundToTheEnginePage(*document, *content);
            continue;
        }
        auto* step = dynamic_cast<PdfAction*>(done);
        if (!c.readFirst) { EXPECT_TRUE(step->GetBeforeSet().objects.empty()); }
        document->GetActionList().Undo(false);
        EXPECT_EQ(document->GetPageCount(), 2u);
        EXPECT_EQ(Rotation(*document), rotation);
        // The content is null where the page was never read, and then there are no bindings to
        // check.
        if (content) ExpectBoundToTheEnginePage(*document, *content);
        document->GetActionList().Redo(false);
        EXPECT_EQ(document->GetPageCount(), c.pagesAfter);
    }
}

// The engine keeps a bounded history: undoing a step whose mark it dropped
// fails with an error and changes nothing.
TEST_F(PdfActionTest, AStepPastTheEnginesHistoryIsNotUndone) {
    std::unique_ptr<Document> document = OpenTwoPages();
    ReadFirstPage(*document);
    ActionList& history = document->GetActionList();
    // Each step sets three marks.
    const int steps = GAUndoManager::kMaxCheckpoints / 3 + 1;
    // The angles run 90, 180, 270 and then 90 again, so neighbouring steps differ and an undo
    // shows in the rotation.
    for (int i = 0; i < steps; ++i)
        ASSERT_NE((new EngineStep(*document, EngineStep::kRotate, 90 * ((i % 3) + 1)))->Execute(), nullptr);
    // All steps but the oldest are undone, which leaves position 1 and the step whose mark has
    // been dropped.
    for (int i = 0; i < steps - 1; ++i) history.Undo(false);
    EXPECT_EQ(history.GetPosition(), 1);
    const int32_t rotation = Rotation(*document);
    const Content* shown = (*document->PagesBegin())->GetContent().get();
    // Position, rotation and content are compared with the values taken just before, so a
    // half-done undo would show in one of them.
    EXPECT_THROW(history.Undo(false), KvelSys::Core::Error);
    EXPECT_EQ(history.GetPosition(), 1);
    EXPECT_EQ(Rotation(*document), rotation);
    EXPECT_EQ((*document->PagesBegin())->GetContent().get(), shown);
    // The steps the engine still holds redo as before.
    history.Redo(false);
    EXPECT_EQ(history.GetPosition(), 2);
}

// Form contents bound to forms of a page are recorded by their form's
// stream and bound again to the forms of the engine page undo and redo
// restore; of two sharing a stream, the later made is the one rebound.
TEST_F(PdfActionTest, FormContentsFindTheirFormsAgainAfterUndoAndRedo) {
    // Builds a form object whose length is taken from the data: "0 0 5 5 re f" gives 12. The line
    // break before endstream is not part of that length.
    const auto stream = [](const std::string& data) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length " + std::to_string(data.size()) +
               " >>\nstream\n" + data + "\nendstream";
    };
    const std::string page = "/F0 Do /F1 Do";
    const std::string path = fEngine.Scratch().File("forms.pdf");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is opened as a document. The bodies are numbered from 1 in list order, which makes
    // the two forms objects 5 and 6 as the page resources expect.
    std::ofstream(path, std::ios::binary) << ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /F0 5 0 R /F1 6 0 R >> >> "
         "/Contents 4 0 R >>",
         "<< /Length " + std::to_string(page.size()) + " >>\nstream\n" + page + "\nendstream",
         stream("0 0 5 5 re f"), stream("1 1 5 5 re f")});
    std::unique_ptr<Document> document = document_files_test::EngineFiles::Open(path, 0);
    ASSERT_TRUE(document);
    std::shared_ptr<PageContent> content = ReadFirstPage(*document);
    std::vector<GOForm*> forms;
    std::vector<ContentObject*> work;
    for (ObjectIterator at = content->ContentBegin(), end = content->ContentEnd(); at != end; ++at)
        work.push_back(*at);
    while (!work.empty()) {
        // Taking from the front keeps the order of the page content, so the form painted by /F0
        // comes first in the list and that of /F1 second.
        ContentObject* object = work.front();
        work.erase(work.begin());
        for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
            work.push_back(*at);
        if (dynamic_cast<Form*>(object) == nullptr) continue;
        if (auto* form = dynamic_cast<GOForm*>(GetPdfContentObject(*object)->GetEngineObject())) forms.push_back(form);
    }
    ASSERT_EQ(forms.size(), 2u);
    // Object numbers identify the streams across undo and redo, where the engine's form pointers
    // may change.
    const uint32_t first = forms[0]->GetFormResource()->GetObject().GetObjectNumber();
    const uint32_t second = forms[1]->GetFormResource()->GetObject().GetObjectNumber();
    const auto earlier = std::make_shared<FormContent>(document.get(), false);
    const auto later = std::make_shared<FormContent>(document.get(), false);
    const auto other = std::make_shared<FormContent>(document.get(), false);
    // The choice between contents sharing a stream goes by the later made, so the test first makes
    // sure that IDs grow in order of creation.
    ASSERT_LT(earlier->GetID(), later->GetID());
    // Two contents share the first form and the third has the second form to itself.
    GetPdfFormContent(earlier->GetID(), *document)->Bind(forms[0], false);
    GetPdfFormContent(later->GetID(), *document)->Bind(forms[0], false);
    GetPdfFormContent(other->GetID(), *document)->Bind(forms[1], false);

    auto* step = dynamic_cast<PdfAction*>((new EngineStep(*document, EngineStep::kRotate))->Execute());
    ASSERT_NE(step, nullptr) << document_files_test::ErrorsOf(*document);
    for (const auto* set : {&step->GetBeforeSet(), &step->GetAfterSet()}) {
        // Three contents are bound but there are two streams, so one entry per stream remains and
        // the first stream names the later content.
        ASSERT_EQ(set->formStreams.size(), 2u);
        EXPECT_EQ(set->formStreams.at(first), later->GetID());
        EXPECT_EQ(set->formStreams.at(second), other->GetID());
    }
    // An ASSERT in here leaves just the lambda; the test goes on, and the trace tells which of the
    // two calls failed.
    const auto expectRebound = [&] {
        const std::shared_ptr<PdfFormContent> rebound = GetPdfFormContent(later->GetID(), *document);
        ASSERT_NE(rebound->GetForm(), nullptr);
        EXPECT_FALSE(rebound->OwnsForm());
        EXPECT_EQ(rebound->GetForm()->GetFormResource()->GetObject().GetObjectNumber(), first);
        ASSERT_NE(GetPdfFormContent(other->GetID(), *document)->GetForm(), nullptr);
        EXPECT_EQ(
            GetPdfFormContent(other->GetID(), *document)->GetForm()->GetFormResource()->GetObject().GetObjectNumber(),
            second);
        // The content that lost the shared stream must stay unbound, or two contents would stand
        // for one form.
        EXPECT_FALSE(GetPdfFormContent(earlier->GetID(), *document)->IsBound());
    };
    document->GetActionList().Undo(false);
    {
        SCOPED_TRACE("after undo");
        expectRebound();
    }
    document->GetActionList().Redo(false);
    {
        SCOPED_TRACE("after redo");
        expectRebound();
    }
}

}  // namespace pdf_action_test

namespace pdf_action_test {

// The counts of the kinds a reader makes on the file's first page, by
// pikepdf.
std::vector<int64_t> FirstPageKinds(const std::string& path) {
    std::string out;
    EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelDoc/Core/Tests/count_painted_paths.py"), "--kinds",
                                      path},
                                     out),
              0);
    std::istringstream line(out);
    std::string file;
    int64_t index = -1;
    // Counts start at -1, so one that the output line does not reach stays apart from a real count
    // of zero.
    std::vector<int64_t> kinds(7, -1);
    line >> file >> index;
    for (int64_t& kind : kinds) line >> kind;
    return kinds;
}

// A page whose objects do not all find their engine objects again after an
// undo (here the engine's text of one of them no longer matches the one
// recorded: a glyph more) is written with that object anew in place of its
// old element: each object once, not again beside its old element.
TEST_F(PdfActionTest, APageWhoseObjectsDidNotAllRebindIsWrittenWithoutTheirOldElements) {
    // python3 counts the objects of the saved files and pdftoppm is needed for the rendering.
    if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no python3 or pdftoppm";
    std::unique_ptr<Document> document = OpenTwoPages();
    std::shared_ptr<PageContent> content = ReadFirstPage(*document);
    const std::string before = fEngine.Scratch().File("before.pdf");
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(before), WriteOptions())) << document_files_test::ErrorsOf(*document);
    auto* step = dynamic_cast<PdfAction*>((new EngineStep(*document, EngineStep::kRotate))->Execute());
    ASSERT_NE(step, nullptr);
    // The record is altered in place, after the step and before the undo, so that the undo meets a
    // page that differs from what was recorded.
    auto& recorded = const_cast<PdfAction::SnapshotSet&>(step->GetBeforeSet());
    ASSERT_TRUE(recorded.signatures.at(0));
    const GOPageSignature stored(*recorded.signatures[0]);
    int32_t text = -1;
    // Each recorded object maps to a pair of page index and signature index; the loop takes the
    // first one that is a text entry on page 0.
    for (const auto& entry : recorded.objects)
        if (entry.second.first == 0 && stored.GetEntry(entry.second.second).code == GOPageSignature::kText) {
            text = entry.second.second;
            break;
        }
    ASSERT_GE(text, 0);
    GOPageSignature changed;
    // Every entry is copied and the chosen one gets a value one higher: were it entry 4 with value
    // 7, the copy would hold 8 there and the rest unchanged. One object then fails to match while
    // its neighbours still do.
    for (int32_t at = 0; at < stored.GetCount(); ++at)
        changed.AddEntry(stored.GetEntry(at).code, stored.GetEntry(at).value + (at == text ? 1 : 0), nullptr);
    GBuffer bytes;
    changed.Serialize(bytes);
    // The recorded buffer is shared and const, so it is replaced by a new one and not edited.
    recorded.signatures[0] = std::make_shared<const GBuffer>(bytes);
    document->GetActionList().Undo(false);
    EXPECT_EQ((*document->PagesBegin())->GetContent().get(), content.get());
    // The content object comes back although one of its objects found no match, and its source
    // counts as modified, so the save has to write the page anew.
    EXPECT_TRUE(content->GetSource()->IsModified());
    const std::string after = fEngine.Scratch().File("after.pdf");
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(after), WriteOptions())) << document_files_test::ErrorsOf(*document);
    document.reset();
    // An object written beside its old element would raise the count of its kind by one, so equal
    // counts show that each was written once.
    EXPECT_EQ(FirstPageKinds(after), FirstPageKinds(before));
    const content_writer_test::WriterRender a = content_writer_test::RenderFirstPage(before, fEngine.Scratch().File("a"));
    const content_writer_test::WriterRender b = content_writer_test::RenderFirstPage(after, fEngine.Scratch().File("b"));
    // A positive width shows that the first file did render, so the comparison below is not
    // between two empty results.
    ASSERT_GT(a.width, 0);
    EXPECT_EQ(b.width, a.width);
}

}  // namespace pdf_action_test
