// Document actions and their change records, document information, the
// page holders and swapped states, the separation order and the merge
// strategy of incremental saves; and seeded sequences of document actions,
// saved after every step, that undo and redo to the files saved before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentEdgeCases.h"
#include "ChangeReports.h"
#include "ICCProfile.h"
#include "Separation.h"
#include "ContentClasses.h"
#include "DocumentAction.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "DocumentStrategies.h"
#include "GAFileLayer.h"
#include "EngineTypes.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "GName.h"
#include "Page.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace document_actions_test {

// Records the document changes delivered.
class DocumentChangeLog : public DocumentListener {
public:
    // The filter compares document pointers, so changes posted for other documents that are open
    // in the same test don't reach the log.
    explicit DocumentChangeLog(Document* document) {
        ChangesNotifier::Instance().RegisterDocumentListener(
            this, 0xFFFFFFFF, [document](Document* changed) { return changed == document; }, 1);
    }
    void DocumentChanged(Document*, const DocumentChanges& changes) override {
        // Copies the entries, so they stay readable after the delivery ends, and several
        // deliveries add up in the order they came.
        for (const auto& entry : changes.GetChanges()) entries.push_back(entry);
    }
    std::vector<DocumentChanges::Entry> entries;
};

class DocumentActionsTest : public ::testing::Test {
protected:
    // Runs before each test. The reader installed here does nothing, so pages can be opened and
    // saved without their contents being parsed. It also replaces a counting reader that an
    // earlier test put in place.
    void SetUp() override {
        if (!fFiles.Start()) GTEST_SKIP() << "no corpus or no engine";
        SetContentReader([](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) {});
    }
    std::string Corpus(const std::string& name) { return fFiles.Corpus(name); }
    std::string Pages(int count, const std::string& name, const std::string& from = "160F-2019.pdf") {
        return fFiles.Pages(count, name, from);
    }
    std::unique_ptr<Document> Open(const std::string& path) { return document_files_test::EngineFiles::Open(path); }
    // Copies of a corpus file with an RGB intent, or a broken profile,
    // before a CMYK one.
    void ExpectOutputIntentsInTheirOrder() {
        std::string icc;
        // Asks the shell for the first matching directory. The output ends in a newline, which is
        // cut off below; the check for an empty result has to come first, since pop_back on an
        // empty string is undefined.
        ovtest::RunToolCapture({"sh", "-c", "ls -d /usr/share/ghostscript/*/iccprofiles | head -1"}, icc);
        if (icc.empty()) GTEST_SKIP() << "no ICC profiles of Ghostscript";
        icc.pop_back();
        // The script gets the source file, the output file, the profile directory and the name of
        // the first profile as arguments 1 to 4. Both intents carry the same condition and info
        // strings, with N set to 3 for the first and 4 for the second.
        const char* script =
            "import pikepdf,sys\n"
            "p=pikepdf.open(sys.argv[1])\n"
            "def intent(data, n):\n"
            "  s=pikepdf.Stream(p, data); s.N=n\n"
            "  return pikepdf.Dictionary(Type=pikepdf.Name.OutputIntent, S=pikepdf.Name.GTS_PDFX,\n"
            "    OutputConditionIdentifier=pikepdf.String('Cond'), Info=pikepdf.String('Info'), DestOutputProfile=s)\n"
            "rgb=open(sys.argv[3]+'/default_rgb.icc','rb').read(); cmyk=open(sys.argv[3]+'/default_cmyk.icc','rb').read()\n"
            "first=rgb if sys.argv[4]=='rgb' else b'not a profile'\n"
            "p.Root.OutputIntents=pikepdf.Array([intent(first, 3), intent(cmyk, 4)])\n"
            "p.save(sys.argv[2])\n";
        for (const char* first : {"rgb", "broken"}) {
            SCOPED_TRACE(first);
            const std::string out = fScratch.File(std::string(first) + ".pdf");
            ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", script, Corpus("160F-2019.pdf"), out, icc, first}), 0);
            std::unique_ptr<Document> document = Open(out);
            // Wrapped in a string to compare the text; comparing the two literals directly would
            // compare pointers.
            if (std::string(first) == "rgb") {
                ASSERT_NE(document->GetOutputIntent(), nullptr);
                EXPECT_EQ(document->GetOutputIntent()->fOutputConditionIdentifier, u"Cond");
                EXPECT_EQ(document->GetOutputIntent()->fInfo, u"Info");
                // The identifier and info are the same in both intents, so the colour space is
                // what shows that the second one was taken.
                EXPECT_EQ(document->GetOutputIntent()->fDestinationProfile->GetColorSpace(), KvelColor::Cmyk);
            } else {
                EXPECT_EQ(document->GetOutputIntent(), nullptr);
            }
        }
    }

    // Declared before fScratch, which is a reference obtained from it. Members are initialised in
    // the order of declaration, so swapping the two would call Scratch() on an object not yet
    // built.
    document_files_test::EngineFiles fFiles;
    const ovtest::ScratchDir& fScratch = fFiles.Scratch();
};

// A document action without effect on the document. It lets the tests examine permissions and the
// action list apart from any real edit.
class RecordingAction : public DocumentAction {
public:
    RecordingAction(Document& document, Permissions required) : DocumentAction(document, required) {}
    KvelSys::Core::uni16string GetName() const override { return u"test"; }
    void Do() override { ++done; }
    void Redo() override {}
    void Undo() override {}
    void Finish() override {}
    int done = 0;
};

TEST_F(DocumentActionsTest, PermissionsDecideWhetherAnActionRuns) {
    Document document;
    // Clears the single bit 0x40 and keeps the others, so a refusal can come from that bit alone.
    Security::Permissions without(document.GetPermissions().GetBits() & ~0x40u);
    document.SetPermissions(without);
    RecordingAction refused(document, Security::Permissions(0x40));
    EXPECT_FALSE(refused.CanDo());
    RecordingAction anything(document, Security::Permissions());
    EXPECT_TRUE(anything.CanDo());
    // The owner password grants every bit.
    document.SetPassword(Security::kOwnerPassword, u"owner");
    // The same action object that was refused is asked again. CanDo must therefore look at the
    // document's present state rather than at an answer worked out in the constructor.
    EXPECT_TRUE(refused.CanDo());
}

TEST_F(DocumentActionsTest, ChangeRecordEntries) {
    Document empty;
    DocumentChanges none(&empty);
    // With true the entry spans the pages from 0 to count - 1, which for no pages is 0 to -1. With
    // false the entry names no page and both ends are -1.
    AddAllPages(none, 0x200, true);
    AddAllPages(none, 0x40, false);
    ASSERT_EQ(none.GetChanges().size(), 2u);
    EXPECT_EQ(none.GetChanges()[0].first, 0);
    EXPECT_EQ(none.GetChanges()[0].last, -1);
    EXPECT_EQ(none.GetChanges()[1].first, -1);
    EXPECT_EQ(none.GetChanges()[1].last, -1);
    // The flags are joined bit by bit: 0x200 with 0x40 gives 0x240. An empty range, as on the next
    // line, gives 0.
    EXPECT_EQ(CombinedFlags(none.GetChanges().begin(), none.GetChanges().end()), 0x240u);
    EXPECT_EQ(CombinedFlags(none.GetChanges().begin(), none.GetChanges().begin()), 0u);
    std::unique_ptr<Document> one = Open(Corpus("160F-2019.pdf"));
    DocumentChanges all(one.get());
    AddAllPages(all, 0x200, true);
    AddPageRange(all, 0x40, 0, 0);
    EXPECT_EQ(all.GetChanges()[0].first, 0);
    // The count is made signed before 1 is taken away, so the arithmetic can go down to -1 instead
    // of wrapping around.
    EXPECT_EQ(all.GetChanges()[0].last, static_cast<int32_t>(one->GetPageCount()) - 1);
    EXPECT_EQ(all.GetChanges()[1].what, 0x40u);
}

TEST_F(DocumentActionsTest, CommitDropsTheRedoStepsWithoutANewStep) {
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    // The action is made with a bare new and handed over through Execute; the test keeps no
    // pointer and deletes nothing.
    ASSERT_NE((new RecordingAction(*document, Security::Permissions()))->Execute(), nullptr);
    ASSERT_NE((new RecordingAction(*document, Security::Permissions()))->Execute(), nullptr);
    // Leaves one of the two steps done and one waiting to be redone. That waiting step is what the
    // commit below has to drop.
    document->GetActionList().Undo(true);
    const int32_t serial = document->GetActionList().GetCurrentStepSerial();
    int announced = 0;
    // Counts the kDone messages and lets other codes pass. A commit that made a step of its own
    // would announce itself this way.
    struct Counter : KvelSys::Listener {
        int* count;
        bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
            if (code == ActionList::kDone) ++*count;
            return true;
        }
    } counter;
    counter.count = &announced;
    document->GetActionList().AddListener(&counter);
    document->CommitToPdf(true);
    // The counter is a local object, so it is taken off the list before later messages could reach
    // it after its lifetime.
    document->GetActionList().RemoveListener(&counter);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(document->GetActionList().GetCurrentStepSerial(), serial);
    // Position equal to size means that nothing is left to redo. Together with the unchanged
    // serial, this shows that the commit removed the undone step without adding a new one.
    EXPECT_EQ(document->GetActionList().GetPosition(), static_cast<int32_t>(document->GetActionList().GetSize()));
    // Undoing the step undoes the step the system action joined.
    document->GetActionList().Undo(true);
    // The only remaining step is now undone, so no step is current and the serial reads 0.
    EXPECT_EQ(document->GetActionList().GetCurrentStepSerial(), 0);
}

TEST_F(DocumentActionsTest, InformationValues) {
    Document fresh;
    EXPECT_EQ(fresh.GetInfo(4), u"Palvenne PDF");
    EXPECT_EQ(fresh.GetInfo(3), u"");
    EXPECT_EQ(fresh.GetPdfVersionMajor(), 1);
    EXPECT_EQ(fresh.GetPdfVersionMinor(), 4);
    EXPECT_FALSE(fresh.GetPdfProperty(1));
    EXPECT_EQ(std::string(GetInfoKey(6)), "");
    EXPECT_EQ(std::string(GetInfoKey(0)), "Author");
    EXPECT_EQ(std::string(GetDateKey(1)), "CreationDate");
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    DocumentChangeLog log(document.get());
    const KvelSys::Core::uni16string title = document->GetInfo(3);
    // Writes back the value just read. An unchanged value must not be announced, so the log has to
    // stay empty here for the count of one below to mean anything.
    document->SetInfo(3, title);
    EXPECT_TRUE(log.entries.empty());
    document->SetInfo(3, u"New title");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].what, 0x100u);
    // Document information belongs to no page, which the entry shows with -1 as its first page.
    EXPECT_EQ(log.entries[0].first, -1);
    EXPECT_EQ(document->GetInfo(3), u"New title");
    EXPECT_EQ(document->GetInfo(6), u"");
    // A date that is missing reads as the time of the call.
    const time_t before = time(nullptr);
    GDate missing = document->GetDate(7);
    GBuffer text;
    missing.ToPDFString(text);
    // Checks just that some date text comes out. The table of edge cases further down compares
    // such dates with the clock.
    EXPECT_GT(text.Length(), 0);
    (void)before;
    // The cached values go with the next load.
    document->Unload();
    document->LoadFromPdf();
    // The new title was set but never saved, so after the reload the file's own title is back.
    EXPECT_EQ(document->GetInfo(3), title);
}

TEST_F(DocumentActionsTest, OutputIntentsTakeTheFirstCmykProfile) {
    Document document;
    EXPECT_EQ(document.GetOutputIntent(), nullptr);
    // Asked twice without an output intent: both calls must give the same profile pointer, which
    // may also be null.
    const auto first = GetOutputProfile(document);
    EXPECT_EQ(first, GetOutputProfile(document));
    // The first corpus file whose first output intent with a profile has
    // a four-component one (pikepdf reads the catalog): its profile is the
    // document's output profile.
    std::vector<std::string> args = {"/usr/bin/python3", "-c",
                                     "import pikepdf,sys\n"
                                     "for f in sys.argv[1:]:\n"
                                     "  try:\n"
                                     "    p=pikepdf.open(f)\n"
                                     "    oi=[o for o in p.Root.get('/OutputIntents',[]) if '/DestOutputProfile' in o]\n"
                                     "    if oi and int(oi[0].DestOutputProfile.get('/N',0))==4: print(f); break\n"
                                     "  except Exception: pass\n"};
    // The corpus paths follow the script as its arguments. It prints the first match and stops,
    // and files that pikepdf can't open are passed over.
    for (const std::string& file : ovtest::CorpusPdfFiles()) args.push_back(file);
    std::string found;
    ASSERT_EQ(ovtest::RunToolCapture(args, found), 0);
    // No match is a skip and not a failure, as it depends on the corpus. Otherwise the printed
    // path ends in a newline, which is removed before the file is opened.
    if (found.empty()) GTEST_SKIP() << "no corpus file with a CMYK output intent";
    found.pop_back();
    SCOPED_TRACE(found);
    std::unique_ptr<Document> opened = Open(found);
    ASSERT_NE(opened->GetOutputIntent(), nullptr);
    // Compares pointers: the output profile is the very object held by the intent, not an equal
    // one loaded again.
    EXPECT_EQ(GetOutputProfile(*opened), opened->GetOutputIntent()->fDestinationProfile);
}

// Copies of a corpus file with output intents written by pikepdf: an RGB
// profile then a CMYK one gives the second; a profile that is no ICC
// profile ends the search with none, although a CMYK one follows.
TEST_F(DocumentActionsTest, OutputIntentsInTheirOrder) { ExpectOutputIntentsInTheirOrder(); }

// Follows a page out of its document and back, then into another document, and last swaps the
// whole page list out and in. Page pointers are compared throughout, since identity is what tells
// a returned page from a rebuilt one.
TEST_F(DocumentActionsTest, ExtractedPagesAndSwappedStates) {
    std::unique_ptr<Document> document = Open(Pages(3, "three.pdf"));
    Page* second = *(document->PagesBegin() + 1);
    std::shared_ptr<ExtractedPage> held = document->ExtractPage(document->PagesBegin() + 1);
    EXPECT_EQ(document->GetPageCount(), 2u);
    EXPECT_EQ(document->GetRemovedPages().GetRemoved().size(), 1u);
    // Back in its own document, the same Page object is used again and the holder is left empty.
    // The removal and the insertion cancel out, so neither list of the record keeps an entry.
    auto at = document->InsertPage(held, document->PagesEnd());
    EXPECT_EQ(*at, second);
    EXPECT_EQ(held->GetPage(), nullptr);
    EXPECT_TRUE(document->GetRemovedPages().GetRemoved().empty());
    EXPECT_TRUE(document->GetRemovedPages().GetInserted().empty());
    // Into another document: a new page there; the holder keeps its own.
    std::unique_ptr<Document> other = Open(Corpus("160F-2019.pdf"));
    std::shared_ptr<ExtractedPage> taken = document->ExtractPage(document->PagesBegin());
    Page* kept = taken->GetPage();
    // For a foreign document the page can't be handed over. A new one is made there, and the
    // holder still owns the extracted page until it is reset.
    auto made = other->InsertPage(taken, other->PagesEnd());
    EXPECT_NE(*made, kept);
    EXPECT_EQ(taken->GetPage(), kept);
    taken.reset();
    // Swapped out and back in.
    const std::vector<Page*> pages(document->PagesBegin(), document->PagesEnd());
    // Passing null moves the current pages into a new holder and rebuilds the document's list. Two
    // pages are in the list at this point, since one of the three was extracted, yet three are
    // rebuilt: the edits were never written to the PDF.
    std::shared_ptr<SwapDocument> state = document->SwapContent(nullptr);
    EXPECT_EQ(state->GetPages(), pages);
    const std::vector<Page*> rebuilt(document->PagesBegin(), document->PagesEnd());
    EXPECT_EQ(rebuilt.size(), 3u);
    // Passing an existing holder exchanges its contents with the document's and returns the same
    // holder. The old pages are back, and the holder now has the three rebuilt ones.
    EXPECT_EQ(document->SwapContent(state), state);
    EXPECT_EQ(std::vector<Page*>(document->PagesBegin(), document->PagesEnd()), pages);
    EXPECT_EQ(state->GetPages(), rebuilt);
}

TEST_F(DocumentActionsTest, SeparationOrderLeavesUnreadContentsAlone) {
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    int parsed = 0;
    // Replaces the silent reader with one that counts, so any parsing caused by a new order would
    // show in the number.
    SetContentReader([&parsed](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { ++parsed; });
    DocumentChangeLog log(document.get());
    document->SetSeparationInfo(document->GetSeparationInfo());
    SeparationInfo order;
    // Two spellings that differ just in case. The document must end up with an order equal to the
    // one given, also when it is applied a second time.
    order.Append(SeparationInfo::Entry(u"Spot"));
    order.Append(SeparationInfo::Entry(u"SPOT"));
    document->SetSeparationInfo(order);
    EXPECT_TRUE(document->GetSeparationInfo() == order);
    EXPECT_EQ(parsed, 0);
    document->SetSeparationInfo(order);
    EXPECT_TRUE(document->GetSeparationInfo() == order);
}

// The inks are part of the editable state: the file gives none this build
// can read, so a document opens without them and a revert drops those set
// since.
TEST_F(DocumentActionsTest, SeparationsStartEmptyAndARevertDropsThem) {
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    EXPECT_EQ(document->GetSeparationInfo().GetCount(), 0u);
    SeparationInfo order;
    order.Append(SeparationInfo::Entry(u"Spot"));
    document->SetSeparationInfo(order);
    ASSERT_EQ(document->GetSeparationInfo().GetCount(), 1u);
    document->RevertToSaved();
    EXPECT_EQ(document->GetSeparationInfo().GetCount(), 0u);
    // Shows that the revert brought the pages back from the file and didn't merely empty the
    // document.
    EXPECT_GT(document->GetPageCount(), 0u);
}

// Goes through the one manager instance and gives the same text for both name arguments. The
// result refers to an object that the manager keeps, so a caller may hold the reference but must
// not delete it.
const KvelColor::Separation& RegisteredInk(const char16_t* name) {
    KvelColor::Representation representation;
    representation.SetCmykPercent(10, 20, 30, 0);
    return *KvelColor::SeparationManager::Instance().GetOrAdd(name, name, -1, 0, representation);
}

// A content's separation changes join the document's order; applying an
// order that names an ink in other case ends, though the contents' answers
// would keep adding the other spelling.
TEST_F(DocumentActionsTest, ContentSeparationsJoinTheOrderAndCaseVariantsEnd) {
    Document document;
    // The new page passes through a holder because InsertPage takes holders. It was made for this
    // same document, so the insertion can use it as it is.
    std::shared_ptr<ExtractedPage> made = std::make_shared<ExtractedPage>(new Page(&document, KvelObj::Rectangle(0, 0, 100000, 100000)));
    Page* page = *document.InsertPage(made, document.PagesEnd());
    Content& content = *page->GetContent();
    // Spot goes in first and Cyan second. The order applied later is the other way round, so the
    // sorting becomes visible.
    content.GetColorList().FindOrAdd(RegisteredInk(u"Spot"));
    content.GetColorList().FindOrAdd(RegisteredInk(u"Cyan"));
    ContentChanges changes(&content);
    changes.Add(KvelObj::Rectangle(), WhatFlags(0x2000u));
    // Filling the colour list alone tells the document nothing. Posting the change with flag
    // 0x2000 is what makes it take up the two inks.
    ChangesNotifier::Instance().PostContentChanges(changes);
    ASSERT_EQ(document.GetSeparationInfo().GetCount(), 2u);
    SeparationInfo order;
    order.Append(SeparationInfo::Entry(u"Cyan"));
    // The content still calls this ink Spot. The order must be kept as written here, without the
    // content's spelling being added as a third entry.
    order.Append(SeparationInfo::Entry(u"SPOT"));
    document.SetSeparationInfo(order);
    EXPECT_TRUE(document.GetSeparationInfo() == order);
    // The read content is sorted into the order.
    EXPECT_EQ(content.GetColorList().begin()->GetSeparation().GetName(), u"Cyan");
}

TEST_F(DocumentActionsTest, TheMergeStrategyReusesOnlyIndirectObjectsOfTheTarget) {
    // Opened directly through the engine, without a Document around it. The strategies below refer
    // to this target, so it is closed after their last use.
    GADoc target(GPathName(Corpus("160F-2019.pdf").c_str()), GBuffer(), 0);
    GADeepCloneStrategyMerge merge(target, true);
    // An inline value has no identity of its own in the file that could be referred to, so it is
    // copied even though reuse is on.
    GANumber number(target, 3.0, kGAInline);
    EXPECT_EQ(merge.DecideElement(number), kGACloneChild);
    GADict catalog;
    target.GetCatalog(catalog);
    // The catalog is an indirect object of the target itself. With reuse on it is replaced, and
    // the replacement is the same object, so nothing is duplicated.
    EXPECT_EQ(merge.Decide(GName("Root"), catalog), kGAReplaceChild);
    EXPECT_TRUE(merge.GetElementReplacement(catalog).IsSameObject(catalog));
    // With reuse off, even an object that already belongs to the target is cloned.
    GADeepCloneStrategyMerge copying(target, false);
    EXPECT_EQ(copying.Decide(GName("Root"), catalog), kGACloneChild);
    target.Close();
}

using document_edge_cases::DocumentEdgeCase;
using document_edge_cases::RunDocumentEdgeCases;

// Whether the date lies between the two instants.
bool DateBetween(const GDate& before, const GDate& date, const GDate& after) {
    return before.Compare(date) <= 0 && date.Compare(after) <= 0;
}

// The edge cases of document information, in one table.
TEST_F(DocumentActionsTest, EdgeCasesOfDocumentInformation) {
    // Each case is a description and a function that runs on its own. Cases build their own
    // documents, so none depends on what another has left behind.
    const std::vector<DocumentEdgeCase> cases = {
        {"a new document's producer is the application's, its title empty and not cached",
         [] {
             Document fresh;
             EXPECT_EQ(fresh.GetInfo(4), u"Palvenne PDF");
             EXPECT_EQ(fresh.GetInfo(3), u"");
             // The engine document made later is asked: nothing was cached.
             fresh.GetPdfDocument();
             fresh.GetEngineDocument()->SetInfoEntry(GName("Title"), KvelColor::ToEngineString(u"Later"));
             EXPECT_EQ(fresh.GetInfo(3), u"Later");
         }},
        {"setting the cached value posts nothing",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             DocumentChangeLog log(document.get());
             document->SetInfo(5, document->GetInfo(5));
             EXPECT_TRUE(log.entries.empty());
         }},
        {"index 6 reads the empty key: an empty value",
         [this] {
             EXPECT_EQ(std::string(GetInfoKey(6)), "");
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             // Read twice, so that the answer is the same whether it is looked up or comes from a
             // value stored by the first call.
             EXPECT_EQ(document->GetInfo(6), u"");
             EXPECT_EQ(document->GetInfo(6), u"");
         }},
        {"a missing or malformed modification date reads as the time of the call",
         [this] {
             Document fresh;
             fresh.GetPdfDocument();
             std::vector<GODocument*> engines = {fresh.GetEngineDocument()};
             // Copies with no ModDate and with one that is no date, without
             // the metadata packet that would give its own (pikepdf).
             const std::string out = fScratch.File("dates.pdf");
             std::vector<std::unique_ptr<Document>> opened;
             for (const char* stored : {"", "not a date"}) {
                 ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c",
                                            "import pikepdf,sys\n"
                                            "p=pikepdf.open(sys.argv[1])\n"
                                            "if '/Metadata' in p.Root: del p.Root['/Metadata']\n"
                                            "if '/ModDate' in p.docinfo: del p.docinfo['/ModDate']\n"
                                            "if sys.argv[3]: p.docinfo['/ModDate']=pikepdf.String(sys.argv[3])\n"
                                            "p.save(sys.argv[2])\n",
                                            Corpus("160F-2019.pdf"), out, stored}),
                           0);
                 opened.push_back(Open(out));
             }
             // The dates are read between this instant and the one taken after the loop. A date
             // that falls between them must come from the clock during the call, as a stored one
             // would be older.
             const GDate before(true);
             std::vector<GDate> dates = {fresh.GetDate(0)};
             for (const auto& document : opened) dates.push_back(document->GetDate(0));
             const GDate after(true);
             for (size_t index = 0; index < dates.size(); ++index)
                 EXPECT_TRUE(DateBetween(before, dates[index], after)) << "date " << index;
         }},
        {"without an engine document the version is 1.4",
         [] {
             Document fresh;
             EXPECT_EQ(fresh.GetPdfVersionMajor(), 1);
             EXPECT_EQ(fresh.GetPdfVersionMinor(), 4);
         }},
        {"properties are cached until the next load; none without an engine document",
         [this] {
             Document fresh;
             EXPECT_FALSE(fresh.GetPdfProperty(1));
             fresh.GetPdfDocument();
             fresh.GetEngineDocument()->SetTrapped(2);
             // The earlier false, given without an engine document, was not kept. If it had been
             // cached, this would still read false.
             EXPECT_TRUE(fresh.GetPdfProperty(1));
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             const bool trapped = document->GetPdfProperty(1);
             // Sets the opposite of what was just read: 2 reads as true and 1 as false. The change
             // goes to the engine document directly, so the cached answer doesn't notice it.
             document->GetEngineDocument()->SetTrapped(trapped ? 1 : 2);
             EXPECT_EQ(document->GetPdfProperty(1), trapped);
             document->Unload();
             document->LoadFromPdf();
             // The reload drops the cached answer, and the changed value is found in the engine
             // document, which has kept it through the unload.
             EXPECT_EQ(document->GetPdfProperty(1), !trapped);
         }},
        {"an RGB intent then a CMYK one gives the CMYK one; an unreadable profile ends the search",
         [this] { ExpectOutputIntentsInTheirOrder(); }},
        {"without an output intent the default CMYK profile, one object for every call",
         [] {
             Document fresh;
             EXPECT_EQ(fresh.GetOutputIntent(), nullptr);
             // This program loads no colour settings: the default may be none.
             const auto profile = GetOutputProfile(fresh);
             EXPECT_EQ(profile, KvelColor::DefaultProfiles::Instance().GetCmykProfile(KvelColor::kDestinationSide));
             EXPECT_EQ(GetOutputProfile(fresh), profile);
             // The pointer comparisons above also hold for null, so the colour space is looked at
             // only when there is a profile.
             if (profile) {
                 EXPECT_EQ(profile->GetColorSpace(), KvelColor::Cmyk);
             }
         }},
    };
    RunDocumentEdgeCases(cases);
}

// The edge cases of page holders, swapped states, the separation order and
// the merge strategy, in one table.
TEST_F(DocumentActionsTest, EdgeCasesOfMergingAndCloning) {
    const std::vector<DocumentEdgeCase> cases = {
        {"page 2 of 3 extracted and put back at the end is the same page, the record as before",
         [this] {
             std::unique_ptr<Document> document = Open(Pages(3, "three.pdf"));
             Page* second = *(document->PagesBegin() + 1);
             std::shared_ptr<ExtractedPage> held = document->ExtractPage(document->PagesBegin() + 1);
             // The end is asked for after the extraction, when the list has two pages. The page
             // therefore lands at index 2, the last of three.
             auto at = document->InsertPage(held, document->PagesEnd());
             EXPECT_EQ(*at, second);
             EXPECT_EQ(at - document->PagesBegin(), 2);
             EXPECT_TRUE(document->GetRemovedPages().GetRemoved().empty());
             EXPECT_TRUE(document->GetRemovedPages().GetInserted().empty());
         }},
        {"an extracted page put into a second document is a new page there; the holder deletes its own",
         [this] {
             std::unique_ptr<Document> document = Open(Pages(3, "three.pdf"));
             std::unique_ptr<Document> other = Open(Corpus("160F-2019.pdf"));
             std::shared_ptr<ExtractedPage> taken = document->ExtractPage(document->PagesBegin());
             Page* kept = taken->GetPage();
             auto made = other->InsertPage(taken, other->PagesEnd());
             EXPECT_NE(*made, kept);
             EXPECT_EQ((*made)->GetDocument(), other.get());
             // The second document had one page and gains one.
             EXPECT_EQ(other->GetPageCount(), 2u);
             taken.reset();  // deletes the kept page (checked under the address sanitizer)
         }},
        {"an order equal to the current one visits nothing and posts nothing",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             DocumentChangeLog log(document.get());
             // Passes a separate copy, so the order has to be recognised as equal by its value and
             // not by its address.
             document->SetSeparationInfo(SeparationInfo(document->GetSeparationInfo()));
             EXPECT_TRUE(log.entries.empty());
             EXPECT_FALSE((*document->PagesBegin())->GetPdfPage()->IsRead());
         }},
        {"contents never read are neither read nor sorted for a new order",
         [this] {
             std::unique_ptr<Document> document = Open(Pages(3, "three.pdf"));
             int parsed = 0;
             SetContentReader([&parsed](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { ++parsed; });
             SeparationInfo order;
             order.Append(SeparationInfo::Entry(u"Black"));
             document->SetSeparationInfo(order);
             EXPECT_EQ(parsed, 0);
             for (auto page = document->PagesBegin(); page != document->PagesEnd(); ++page)
                 EXPECT_FALSE((*page)->GetPdfPage()->IsRead());
             // The counting reader refers to the local variable parsed, which ends with this case.
             // The silent reader is put back before a later case can read any content.
             SetContentReader([](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) {});
         }},
        {"swapped out and back gives the pages back; the holder then holds the rebuilt ones",
         [this] {
             std::unique_ptr<Document> document = Open(Pages(2, "two.pdf"));
             const std::vector<Page*> pages(document->PagesBegin(), document->PagesEnd());
             std::shared_ptr<SwapDocument> state = document->SwapContent(nullptr);
             const std::vector<Page*> rebuilt(document->PagesBegin(), document->PagesEnd());
             EXPECT_EQ(rebuilt.size(), 2u);
             EXPECT_EQ(document->SwapContent(state), state);
             EXPECT_EQ(std::vector<Page*>(document->PagesBegin(), document->PagesEnd()), pages);
             // Two pages came back as the original objects, while the holder took the rebuilt ones
             // in exchange. Another swap with it would bring those in again.
             EXPECT_EQ(state->GetPages(), rebuilt);
         }},
        {"the merge strategy copies every direct object",
         [this] {
             GADoc target(GPathName(Corpus("160F-2019.pdf").c_str()), GBuffer(), 0);
             // The reuse flag must make no difference here, as it matters for indirect objects.
             for (bool reuse : {true, false}) {
                 GADeepCloneStrategyMerge merge(target, reuse);
                 // The values are stored as plain GAObject, so the strategy gets no help from the
                 // static type and has to ask the object what it is.
                 const GAObject direct[] = {GANumber(target, 3.0, kGAInline),
                                            GAName(target, GBuffer("Direct"), kGAInline), GADict(target, kGAInline)};
                 for (const GAObject& value : direct) {
                     // The value 0 is the decision to clone: the inline number gives kGACloneChild
                     // in the earlier test. Both entry points, with and without a key, have to
                     // agree.
                     EXPECT_EQ(merge.DecideElement(value), 0);
                     EXPECT_EQ(merge.Decide(GName("Key"), value), 0);
                 }
             }
             target.Close();
         }},
    };
    RunDocumentEdgeCases(cases);
}

// The edge cases of document actions and change records, in one table.
TEST_F(DocumentActionsTest, EdgeCasesOfDocumentActions) {
    const std::vector<DocumentEdgeCase> cases = {
        {"a missing bit refuses the action unless the owner password is known; mask 0 always runs",
         [] {
             for (uint32_t bit : {0x8u, 0x10u, 0x40u, 0x200u, 0x1000u}) {
                 SCOPED_TRACE(bit);
                 Document document;
                 document.SetPermissions(Security::Permissions(document.GetPermissions().GetBits() & ~bit));
                 // The action asks for two bits, and the document lacks at least the cleared one.
                 // Having part of the mask isn't enough to run.
                 RecordingAction refused(document, Security::Permissions(bit | 0x4));
                 EXPECT_FALSE(refused.CanDo());
                 RecordingAction anything(document, Security::Permissions());
                 EXPECT_TRUE(anything.CanDo());
                 document.SetPassword(Security::kOwnerPassword, u"owner");
                 // Stops the case if the password didn't take effect, since the last check would
                 // then be about something else.
                 ASSERT_TRUE(document.HasOwnerPassword());
                 EXPECT_TRUE(refused.CanDo());
             }
         }},
        {"all pages of a one-page document are (0, 0); of a document without pages (0, -1)",
         [] {
             // Built from a rectangle, a document starts with one page; built without arguments,
             // as below, it has none.
             Document one(KvelObj::Rectangle(0, 0, 1000, 1000));
             DocumentChanges ofOne(&one);
             AddAllPages(ofOne, 0x40, true);
             ASSERT_EQ(ofOne.GetChanges().size(), 1u);
             EXPECT_EQ(ofOne.GetChanges()[0].first, 0);
             EXPECT_EQ(ofOne.GetChanges()[0].last, 0);
             EXPECT_EQ(ofOne.GetChanges()[0].what, 0x40u);
             Document none;
             DocumentChanges ofNone(&none);
             AddAllPages(ofNone, 0x40, true);
             ASSERT_EQ(ofNone.GetChanges().size(), 1u);
             EXPECT_EQ(ofNone.GetChanges()[0].first, 0);
             EXPECT_EQ(ofNone.GetChanges()[0].last, -1);
         }},
        {"the flags of 0x40 and 0x200 combine to 0x240; of no entries to 0",
         [] {
             Document document;
             DocumentChanges changes(&document);
             AddPageRange(changes, 0x40, 0, 0);
             // This entry names no page. Its flag still counts, since the combination looks at the
             // flags and not at the page ranges.
             AddPageRange(changes, 0x200, -1, -1);
             const auto& entries = changes.GetChanges();
             EXPECT_EQ(CombinedFlags(entries.begin(), entries.end()), 0x240u);
             EXPECT_EQ(CombinedFlags(entries.begin(), entries.begin()), 0u);
         }},
    };
    RunDocumentEdgeCases(cases);
}

// The document actions of the sequences.
class InfoAction : public DocumentAction {
public:
    InfoAction(Document& document, int32_t index, const KvelSys::Core::uni16string& value)
        : DocumentAction(document, Security::Permissions()), fIndex(index), fNew(value) {}
    KvelSys::Core::uni16string GetName() const override { return u"info"; }
    void Do() override {
        // Must come before the new value is set, or an undo would put the new value back. Redo
        // leaves fOld alone, because the list returns to the same state before it redoes the step.
        fOld = fDocument.GetInfo(fIndex);
        fDocument.SetInfo(fIndex, fNew);
    }
    void Redo() override { fDocument.SetInfo(fIndex, fNew); }
    void Undo() override { fDocument.SetInfo(fIndex, fOld); }
    void Finish() override {}

private:
    int32_t fIndex;
    KvelSys::Core::uni16string fNew, fOld;
};

// Changes the permissions, encryption and both passwords as one step. Undo has to restore the four
// together, or the next save would be locked differently from the one it is compared with.
class SecurityAction : public DocumentAction {
public:
    SecurityAction(Document& document, uint32_t permissions, int32_t encryption, const KvelSys::Core::uni16string& user,
                   const KvelSys::Core::uni16string& owner)
        : DocumentAction(document, Security::Permissions(Security::kOwnerRights)),
          fNew{permissions, encryption, user, owner} {}
    KvelSys::Core::uni16string GetName() const override { return u"security"; }
    void Do() override {
        // The order follows the fields of Values: permissions, encryption, user, owner. Password 1
        // is the user's and password 0 the owner's, so the two calls run against the numbering.
        fOld = {fDocument.GetPermissions().GetBits(), fDocument.GetEncryption(), fDocument.GetPassword(1),
                fDocument.GetPassword(0)};
        Apply(fNew);
    }
    void Redo() override { Apply(fNew); }
    void Undo() override { Apply(fOld); }
    void Finish() override {}

private:
    struct Values {
        uint32_t permissions;
        int32_t encryption;
        KvelSys::Core::uni16string user, owner;
    };
    // Do, Redo and Undo all come through here, so the values are set in the same order in each
    // direction, with the owner password last.
    void Apply(const Values& values) {
        fDocument.SetPassword(1, values.user);
        fDocument.SetEncryption(values.encryption);
        fDocument.SetPermissions(Security::Permissions(values.permissions));
        fDocument.SetPassword(0, values.owner);
    }
    Values fNew, fOld;
};

class MovePageAction : public DocumentAction {
public:
    MovePageAction(Document& document, size_t from, size_t to)
        : DocumentAction(document, Security::Permissions()), fFrom(from), fTo(to) {}
    KvelSys::Core::uni16string GetName() const override { return u"move page"; }
    void Do() override { Move(fFrom, fTo); }
    void Redo() override { Move(fFrom, fTo); }
    void Undo() override { Move(fTo, fFrom); }
    void Finish() override {}

private:
    // The target index counts in the list without the page. Moving 0 to 2 in A B C D leaves B C D
    // and gives B C A D; moving 2 to 0 then restores A B C D, so undo just swaps the arguments.
    // PagesBegin is asked again after the extraction because the list has changed.
    void Move(size_t from, size_t to) {
        std::shared_ptr<ExtractedPage> held = fDocument.ExtractPage(fDocument.PagesBegin() + from);
        fDocument.InsertPage(held, fDocument.PagesBegin() + to);
    }
    size_t fFrom, fTo;
};

// A page of another document inserted as a copy; undone by taking the copy
// out again.
class InsertCopyAction : public DocumentAction {
public:
    InsertCopyAction(Document& document, std::shared_ptr<ExtractedPage> source, size_t at)
        : DocumentAction(document, Security::Permissions()), fSource(std::move(source)), fAt(at) {}
    KvelSys::Core::uni16string GetName() const override { return u"insert copy"; }
    // The source belongs to another document, so the insertion makes a copy and fSource keeps its
    // own page.
    void Do() override { fDocument.InsertPage(fSource, fDocument.PagesBegin() + fAt); }
    void Redo() override {
        // Puts back the copy that Undo took out instead of making a second one, so the page object
        // stays the same across undo and redo. The holder is empty after the insertion and is
        // dropped.
        if (fTaken) fDocument.InsertPage(fTaken, fDocument.PagesBegin() + fAt);
        fTaken.reset();
    }
    // Later steps are undone before this one, so the copy is again at the index where it was
    // inserted.
    void Undo() override { fTaken = fDocument.ExtractPage(fDocument.PagesBegin() + fAt); }
    void Finish() override {}

private:
    // fTaken is null while the copy is in the document and holds the copy while the step is
    // undone.
    std::shared_ptr<ExtractedPage> fSource, fTaken;
    size_t fAt;
};

class SwapAction : public DocumentAction {
public:
    explicit SwapAction(Document& document) : DocumentAction(document, Security::Permissions()) {}
    KvelSys::Core::uni16string GetName() const override { return u"swap"; }
    void Do() override { fHeld = fDocument.SwapContent(nullptr); }
    void Redo() override { fDocument.SwapContent(fHeld); }
    // The same call as in Redo: each swap exchanges the document's content with the holder's, so a
    // second swap cancels the first. Do must have run before, as it creates the holder.
    void Undo() override { fDocument.SwapContent(fHeld); }
    void Finish() override {}

private:
    std::shared_ptr<SwapDocument> fHeld;
};

// Appends one ink to the document's current order. Both whole orders are stored, so undo and redo
// set a complete list and don't search for the ink.
class SeparationAction : public DocumentAction {
public:
    SeparationAction(Document& document, const KvelSys::Core::uni16string& ink)
        : DocumentAction(document, Security::Permissions()), fInk(ink) {}
    KvelSys::Core::uni16string GetName() const override { return u"separations"; }
    void Do() override {
        fOld = fDocument.GetSeparationInfo();
        // Works on a copy, since fOld has to stay as it was for the undo.
        SeparationInfo changed = fOld;
        changed.Append(SeparationInfo::Entry(fInk));
        fNew = changed;
        fDocument.SetSeparationInfo(fNew);
    }
    void Redo() override { fDocument.SetSeparationInfo(fNew); }
    void Undo() override { fDocument.SetSeparationInfo(fOld); }
    void Finish() override {}

private:
    KvelSys::Core::uni16string fInk;
    SeparationInfo fOld, fNew;
};

using document_files_test::SavedState;

// Each sequence applies eight random steps and saves after each. It then undoes and redoes
// everything without saving, and last undoes step by step with a save each time, comparing the
// states of the saved files.
TEST_F(DocumentActionsTest, SeededSequencesUndoAndRedoToTheirSaves) {
    const int kSequences = 6, kSteps = 8;
    std::vector<int> kinds(6, 0);
    for (int seed = 1; seed <= kSequences; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded with the loop number, so the generator starts from a known state and a failing
        // sequence can be run again by its seed.
        std::mt19937 random(seed);
        std::unique_ptr<Document> document = Open(Pages(4, "four.pdf", "bitmap-stripe-single.pdf"));
        // Supplies the pages for the insert steps. It has three, and each such step takes one away
        // for good.
        std::unique_ptr<Document> other = Open(Pages(3, "three.pdf", "issue11555.pdf"));
        // The owner password that opens every state (the sequences' security
        // steps use it).
        const KvelSys::Core::uni16string owner = u"owner";
        // Entry n is the state after step n, and entry 0 is the document as first saved. This
        // index is what the comparison at the end relies on.
        std::vector<std::string> states;
        std::vector<std::string> passwords;
        // Saves, checks that no error was reported and that the document counts as unmodified, and
        // returns a comparable state of the file. The file name must differ per call, or an
        // earlier save would be overwritten.
        auto save = [&](const std::string& name) {
            const std::string path = fScratch.File(name);
            EXPECT_TRUE(document->SaveAs(KvelSys::FileSpec(path), WriteOptions())) << document_files_test::ErrorsOf(*document);
            EXPECT_EQ(document->GetErrorAggregator().GetCount(), 0u);
            EXPECT_FALSE(document->IsModified());
            // The saved file needs a password only after a security step. Undoing that step takes
            // the password away again, so the document is asked at every save.
            const std::string password = document->GetPassword(0).empty() ? "" : "owner";
            return SavedState(path, fScratch.Path(), password);
        };
        states.push_back(save("step0.pdf"));
        for (int step = 1; step <= kSteps; ++step) {
            Action* action = nullptr;
            const int kind = static_cast<int>(random() % 6);
            // Counted by the number drawn, so a swap that stands in for an insert below still
            // counts as kind 5.
            ++kinds[static_cast<size_t>(kind)];
            switch (kind) {
            case 5:
                // After three inserts the other document has no page left to extract, so a swap is
                // done instead.
                if (other->GetPageCount() == 0) {
                    action = new SwapAction(*document);
                    break;
                }
                // The index is drawn below the page count, so the copy goes before an existing
                // page and never at the very end.
                action = new InsertCopyAction(*document, other->ExtractPage(other->PagesBegin()),
                                              random() % document->GetPageCount());
                break;
            case 0:
                // Draws an index from 0 to 5. Index 6 has an empty key and would store nothing to
                // compare.
                action = new InfoAction(*document, static_cast<int32_t>(random() % 6),
                                        AnsiStringToUni16("value " + std::to_string(random() % 100)));
                break;
            case 1: {
                // The first mask is the base and the others each lack one bit, for example 0x3f5e
                // without 0x8 is 0x3f56. The owner password is set with them, so later actions can
                // still run under the narrower permissions.
                static const uint32_t kPermissions[] = {0x3f5e, 0x3f5e & ~0x8u, 0x3f5e & ~0x1000u, 0x3f5e & ~0x400u};
                action = new SecurityAction(*document, kPermissions[random() % 4], 1, AnsiStringToUni16("user" + std::to_string(step)),
                                            owner);
                break;
            }
            case 2:
                // The document opens with four pages. The source is one of the first four, and the
                // target is one of the first three places once the page is out. Equal indices are
                // allowed and leave the order unchanged.
                action = new MovePageAction(*document, random() % 4, random() % 3);
                break;
            case 3:
                action = new SwapAction(*document);
                break;
            default:
                // The step number makes the ink name unique within a sequence, so each of these
                // steps really adds an entry.
                action = new SeparationAction(*document, AnsiStringToUni16("Ink " + std::to_string(step)));
                break;
            }
            // A null result would mean that the step did not run, and the states would no longer
            // match the step numbers.
            ASSERT_NE(action->Execute(), nullptr);
            states.push_back(save("step" + std::to_string(step) + ".pdf"));
        }
        // Undone without saving, then redone: the last save again.
        for (int step = kSteps; step >= 1; --step) {
            document->GetActionList().Undo(true);
            // The last save was made after step 8, so the document differs from its file at each
            // point on the way down.
            EXPECT_TRUE(document->IsModified());
        }
        for (int step = 1; step <= kSteps; ++step) document->GetActionList().Redo(true);
        // Back at the position of the last save, the document counts as unmodified again, although
        // nothing was saved in between.
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(save("redone.pdf") == states.back());
        // Undone step by step, each saved: the saves before.
        for (int step = kSteps; step >= 1; --step) {
            document->GetActionList().Undo(true);
            EXPECT_TRUE(document->IsModified());
            // Saving in the middle of the undo steps must not disturb the steps that are still to
            // be undone.
            const std::string state = save("undone" + std::to_string(step) + ".pdf");
            // Undoing step 8 must give states[7] again, and undoing step 1 gives states[0], the
            // save made before any step.
            EXPECT_TRUE(state == states[static_cast<size_t>(step - 1)]) << "after undoing step " << step;
        }
    }
    // Every kind of step was taken.
    for (int count : kinds) EXPECT_GT(count, 0);
}

}  // namespace document_actions_test
