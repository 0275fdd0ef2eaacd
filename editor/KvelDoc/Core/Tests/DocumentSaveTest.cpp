// Saving editable documents: optimised copies of the corpus that qpdf
// accepts and that render as their originals, incremental updates that keep
// the original as their first bytes, page selections, backups, security
// written and read back, and failures that end in one error with the old
// file untouched and the document whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentAction.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentOpenException.h"
#include "DocumentSave.h"
#include "DocumentTexts.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace document_save_test {

using document_files_test::EngineFiles;
using document_files_test::ErrorsOf;
using document_files_test::QpdfCheck;
using document_files_test::QpdfPageCount;

std::string ReadAll(const std::string& path) { return ovtest::ReadFileBytes(path); }

void WriteAll(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a caller may read or open the path on its next line.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The pages rendered at 72 dpi, one image file's bytes per page.
std::vector<std::string> Render(const std::string& path, const std::string& prefix) {
    // Returned empty when pdftoppm fails, so a failed rendering shows up as a wrong number of
    // pages in the callers.
    std::vector<std::string> pages;
    if (ovtest::RunTool({"pdftoppm", "-r", "72", path, prefix}) != 0) return pages;
    std::string listing;
    // The prefix reaches the script as $0 and is quoted there, so a path with spaces stays one
    // word. The version sort puts page 10 after page 9, which makes the index in the vector the
    // page index counted from 0.
    ovtest::RunToolCapture({"sh", "-c", "ls -1 \"$0\"-*.ppm 2>/dev/null | sort -V", prefix}, listing);
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Each image is deleted once it is read. Otherwise a later call with the same prefix and a
        // shorter file would also list the pages left by the longer one.
        pages.push_back(ReadAll(line));
        ::unlink(line.c_str());
    }
    return pages;
}

// Reports status texts; cancels when the text of a key is set.
class CancellingStatus : public KvelSys::StatusReporting {
public:
    // A key for LocalizeDocKey, not the shown text itself. While it is empty nothing is cancelled.
    std::string cancelAt;
    // The texts in the order they came, with immediate repeats folded into one.
    std::vector<KvelSys::Core::uni16string> texts;

protected:
    // Runs on the thread and in the call that changed the status, so an exception thrown here
    // unwinds through the operation that was reporting.
    void StatusChanged() override {
        const KvelSys::Core::uni16string text = Current().text;
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        if (cancelAt.empty()) return;
        KvelSys::Core::uni16string wanted;
        // The key is localised at the moment of comparison, so the match is made against the text
        // as LocalizeDocKey gives it and no wording is fixed in the test.
        LocalizeDocKey(wanted, cancelAt);
        if (text == wanted) throw Cancel();
    }
};
// Points to the status object of the running fixture, set in SetUp and cleared in TearDown. It
// does not own the object, and null means the base delegate's reporting is used.
CancellingStatus* gStatus = nullptr;

// Made by the factory that SetUp installs. It routes the reporting of a document to the fixture's
// CancellingStatus, which is how a test can interrupt a save from inside.
class StatusDelegate : public BaseDocumentUIDelegate {
public:
    using BaseDocumentUIDelegate::BaseDocumentUIDelegate;
    // The pointer is looked up on each call and not stored, so a delegate that outlives the
    // fixture's status object falls back to the base once TearDown has cleared it.
    KvelSys::StatusReporting& GetStatusReporting() override {
        return gStatus != nullptr ? *gStatus : BaseDocumentUIDelegate::GetStatusReporting();
    }
};

// Installs the status object and a counting content reader around each test, and checks afterwards
// that no page content was parsed. Opening and saving are expected to work on the file's objects
// alone.
class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the factory, the reader and the status pointer
        // are not installed and fStarted stays false.
        if (!fFiles.Start()) GTEST_SKIP() << "no corpus or no engine";
        Document::SetUIDelegateFactory([](Document& document) { return new StatusDelegate(document); });
        // The reader counts its calls and parses nothing. TearDown compares the count with 0.
        SetContentReader([this](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { ++fParsed; });
        gStatus = &fStatus;
        fStarted = true;
    }
    // Also runs after a skipped SetUp, in which case there is nothing to check or put back.
    void TearDown() override {
        if (!fStarted) return;
        // A save or open that reads page content fails the test here, whatever the test body
        // itself checked.
        EXPECT_EQ(fParsed, 0);
        // Cleared before fStatus is destroyed with the fixture, so no delegate can reach it
        // afterwards.
        gStatus = nullptr;
        Document::SetUIDelegateFactory([](Document& document) { return new BaseDocumentUIDelegate(document); });
    }
    std::string Corpus(const std::string& name) { return fFiles.Corpus(name); }
    // Tests that save over their own file work on such a copy, which keeps the shared corpus
    // unchanged. An earlier copy of the same name is replaced.
    std::string Copy(const std::string& from, const std::string& name) {
        const std::string to = fScratch.File(name);
        WriteAll(to, ReadAll(from));
        return to;
    }
    std::string Pages(int count, const std::string& name) { return fFiles.Pages(count, name); }
    std::unique_ptr<Document> Open(const std::string& path, uint32_t flags = Document::kApplySecurity) {
        return EngineFiles::Open(path, flags);
    }
    // A file of five pages saved with the pages [1, 3): two pages written,
    // five kept. The document, or null when the save failed.
    std::unique_ptr<Document> SaveSecondAndThirdOfFive() {
        std::unique_ptr<Document> document = Open(Pages(5, "five.pdf"));
        WriteOptions options;
        // Ranges count from 0 and leave out their end: {1, 3} takes indexes 1 and 2, the second
        // and third page.
        options.SetPageRanges({{1, 3}});
        const std::string out = fScratch.File("two.pdf");
        if (!document->SaveAs(KvelSys::FileSpec(out), options)) {
            // ADD_FAILURE records the failure and goes on, so null can be returned. An ASSERT
            // macro would not compile in a function that returns a value.
            ADD_FAILURE() << "the save failed: " << ErrorsOf(*document);
            return nullptr;
        }
        EXPECT_EQ(QpdfPageCount(out), 2);
        // The selection applies to the written file. The document in memory must not lose the
        // pages left out.
        EXPECT_EQ(document->GetPageCount(), 5u);
        return document;
    }

    // Must stay declared before fScratch, whose initialiser calls into it. Members are initialised
    // in the order of their declaration.
    EngineFiles fFiles;
    const ovtest::ScratchDir& fScratch = fFiles.Scratch();
    // Shared by all documents of a test through gStatus.
    CancellingStatus fStatus;
    int fParsed = 0;
    // Set as the last step of SetUp, so TearDown can tell a full start from a skipped one.
    bool fStarted = false;
};

// A page rendered differently by a saved copy is listed apart when the
// engine's own open and full save changes it too.
std::vector<size_t> PagesTheEngineChanges(const std::string& file, const std::string& scratch,
                                          const std::vector<std::string>& original) {
    // Saved by the engine alone, with no Document involved, so a page that changes here owes its
    // change to the engine and not to the editor's save.
    const std::string saved = scratch + "/engine-own.pdf";
    {
        // The inner block destroys the engine's document before the saved file is rendered.
        GODocument engine{GPathName(file.c_str())};
        engine.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    const std::vector<std::string> pages = Render(saved, scratch + "/engine-own");
    std::vector<size_t> changed;
    // A page missing from the engine's rendering counts as changed. With three original pages and
    // two rendered ones, index 2 is listed, and when the rendering fails every page is.
    for (size_t page = 0; page < original.size(); ++page)
        if (page >= pages.size() || pages[page] != original[page]) changed.push_back(page);
    return changed;
}

// Every corpus file the editor opens, saved unchanged to a new file
// (optimised) and incrementally: qpdf accepts both as it accepts the
// original, the page count stays, every page renders as before, and the
// incremental update keeps the original as its first bytes. The files are
// taken in eight groups (by their place in the sorted list), one test each.
class DocumentSaveCorpusTest : public DocumentSaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(DocumentSaveCorpusTest, SavedFilesPassQpdfKeepPagesAndRenderAlike) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    int saved = 0, taken = 0;
    // Group 3 takes the indexes 3, 11, 19 and so on. The step must equal the number of groups in
    // the instantiation below, or files would be taken twice or left out.
    for (size_t index = static_cast<size_t>(GetParam()); index < files.size(); index += 8) {
        const std::string& file = files[index];
        SCOPED_TRACE(file);
        ++taken;
        std::unique_ptr<Document> document;
        try {
            document = Open(file);
        } catch (const DocumentOpenException&) {
            continue;  // files the editor does not open are the open tests' concern
        }
        const int originalCheck = QpdfCheck(file);
        const int pages = QpdfPageCount(file);
        // Such files give no reference to compare with: qpdf rejects the original, cannot count
        // its pages, or counts them differently from the editor. They are passed over and not
        // counted as saved.
        if (originalCheck == 2 || pages <= 0 || pages != static_cast<int>(document->GetPageCount())) continue;
        const std::string optimised = fScratch.File("optimised.pdf");
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(optimised), WriteOptions()));
        EXPECT_EQ(document->GetErrorAggregator().GetCount(), 0u);
        // Clean originals give clean copies; warnings of the original may stay.
        EXPECT_EQ(QpdfCheck(optimised) == 0 || (originalCheck == 3 && QpdfCheck(optimised) == 3), true);
        EXPECT_EQ(QpdfPageCount(optimised), pages);
        const std::vector<std::string> before = Render(file, fScratch.File("before"));
        const std::vector<std::string> after = Render(optimised, fScratch.File("after"));
        // Fatal, because the loop below uses one page index for both lists.
        ASSERT_EQ(before.size(), after.size());
        std::vector<size_t> differing;
        for (size_t page = 0; page < before.size(); ++page)
            if (before[page] != after[page]) differing.push_back(page);
        if (!differing.empty()) {
            // The renderer does not draw some pages alike every time
            // (issue6127.pdf's first page comes out in two ways, about 4 in
            // 10 the rarer): a page is alike when some drawing of the copy
            // equals some drawing of the original, in eight of each. The
            // drawings are fresh ones, not the store's answer to a call seen
            // before.
            ovtest::ScopedEnv freshDrawings("OV_TOOL_CACHE", "off");
            // The drawings already made are the first of each list. Seven more rounds make eight,
            // so up to 64 pairs are compared for a page.
            std::vector<std::vector<std::string>> originals = {before}, copies = {after};
            for (int round = 0; round < 7; ++round) {
                originals.push_back(Render(file, fScratch.File("before")));
                copies.push_back(Render(optimised, fScratch.File("after")));
            }
            std::vector<size_t> engine;
            // A flag of its own is needed because an empty list is a valid answer, meaning that
            // the engine changed no page. The engine's save and rendering are thus made at most
            // once per file, and only when a page still differs.
            bool engineRendered = false;
            for (size_t page : differing) {
                bool alike = false;
                // The bounds are checked for every pair, since a repeated rendering may come back
                // with fewer pages or none.
                for (const auto& original : originals)
                    for (const auto& copy : copies)
                        alike = alike || (page < original.size() && page < copy.size() && original[page] == copy[page]);
                if (alike) continue;
                if (!engineRendered) engine = PagesTheEngineChanges(file, fScratch.Path(), before);
                engineRendered = true;
                // A page the engine also changes is printed and passes. One that differs only in
                // the editor's copy fails the test.
                const bool apart = std::find(engine.begin(), engine.end(), page) != engine.end();
                EXPECT_TRUE(apart) << "page " << page << " renders differently";
                if (apart) std::cout << "[ listed apart ] " << file << " page " << page + 1 << "\n";
            }
        }
        // Incremental, onto a new file: the original comes first, whole.
        std::unique_ptr<Document> again = Open(file);
        const std::string updated = fScratch.File("updated.pdf");
        WriteOptions incremental;
        // This save starts from a newly opened document, since the first one was already saved as
        // optimised.pdf and no longer stands for the original file.
        incremental.SetIncremental(true);
        ASSERT_TRUE(again->SaveAs(KvelSys::FileSpec(updated), incremental));
        const std::string original = ReadAll(file);
        const std::string written = ReadAll(updated);
        // Checked before the comparison, so that a shorter file is reported by its size and not as
        // a wrong prefix.
        ASSERT_GE(written.size(), original.size());
        EXPECT_TRUE(written.compare(0, original.size(), original) == 0) << "not a byte prefix";
        EXPECT_EQ(QpdfCheck(updated) == 0 || (originalCheck == 3 && QpdfCheck(updated) == 3), true);
        EXPECT_EQ(QpdfPageCount(updated), pages);
        ++saved;
    }
    std::cout << "[ saved ] " << saved << " of " << taken << " files\n";
    // Without this a group whose files were all passed over would succeed with nothing tested.
    EXPECT_GT(saved, 0);
}

// The values 0 to 7, which must match the step of 8 in the test's loop.
INSTANTIATE_TEST_SUITE_P(Groups, DocumentSaveCorpusTest, ::testing::Range(0, 8));

TEST_F(DocumentSaveTest, AnOptimisedSaveWritesNoPerms) {
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    const std::string out = fScratch.File("out.pdf");
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), WriteOptions()));
    std::string answer;
    // In the script p is the saved file and o the source. The first line, "True False", therefore
    // says that the source has /Perms and the copy has not, which also proves that this corpus
    // file can show the difference.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import pikepdf,sys\n"
                                      "p=pikepdf.open(sys.argv[1]);o=pikepdf.open(sys.argv[2])\n"
                                      "print('/Perms' in o.Root, '/Perms' in p.Root)\n"
                                      "print(sorted(set(o.Root.keys())-{'/Perms'})==sorted(set(p.Root.keys())-{'/Version'}))\n"
                                      "print(sorted(o.docinfo.keys())==sorted(p.docinfo.keys()))\n"
                                      "print(bytes(o.trailer.ID[0])==bytes(p.trailer.ID[0]), p.pdf_version==o.pdf_version)",
                                      out, Corpus("160F-2019.pdf")},
                                     answer),
              0);
    // The source's catalog and Info entries but "Perms" (the version the
    // engine may state in the catalog), its first file identifier and its
    // version.
    EXPECT_EQ(answer, "True False\nTrue\nTrue\nTrue True\n");
}

TEST_F(DocumentSaveTest, PageRangesWriteTheirPagesOnly) {
    std::unique_ptr<Document> document = SaveSecondAndThirdOfFive();
    ASSERT_NE(document, nullptr);
    WriteOptions options;
    // The name the helper has just written to, so the second save replaces the two-page file of
    // the first.
    const std::string out = fScratch.File("two.pdf");
    // The save read no page.
    for (auto page = document->PagesBegin(); page != document->PagesEnd(); ++page)
        EXPECT_FALSE((*page)->GetPdfPage()->IsRead());
    // Gaps at both ends and between ranges; ranges past the end count for nothing.
    options.SetPageRanges({{0, 1}, {3, 4}, {9, 12}});
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), options));
    // Indexes 0 and 3 lie within the five pages and 9 to 11 do not, which gives 1 + 1 + 0 = 2.
    // Index 3 can be chosen only because the document kept all its pages after the first
    // selection.
    EXPECT_EQ(QpdfPageCount(out), 2);
}

TEST_F(DocumentSaveTest, SavingOverTheFileKeepsABackupAndRebindsTheDocument) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "own.pdf");
    // Read before the save, since afterwards only the backup is expected to hold these bytes.
    const std::string original = ReadAll(file);
    std::unique_ptr<Document> document = Open(file);
    WriteOptions options;
    options.SetBackup(true);
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(file), options)) << ErrorsOf(*document);
    EXPECT_EQ(ReadAll(BackupPathOf(file)), original);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->HasFile());
    // Only the answer 2 is refused here; warnings are tolerated.
    EXPECT_EQ(QpdfCheck(file) == 2, false);
    // Saved as another file: no backup there.
    const std::string other = fScratch.File("other.pdf");
    // The same options still ask for a backup. It is left out because the target is not the
    // document's own file.
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(other), options));
    struct stat info;
    EXPECT_NE(::stat(BackupPathOf(other).c_str(), &info), 0);
    std::string path;
    document->GetFile().GetPath(path);
    // An ordinary save to another path moves the document to that path, so later saves and queries
    // refer to it.
    EXPECT_EQ(path, other);
    // A copy leaves the binding and the title.
    const KvelSys::Core::uni16string title = document->GetTitle();
    WriteOptions copy;
    copy.SetSaveACopy(true);
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(fScratch.File("copy.pdf")), copy));
    // The path is still that of the save before, not copy.pdf.
    document->GetFile().GetPath(path);
    EXPECT_EQ(path, other);
    EXPECT_EQ(document->GetTitle(), title);
}

TEST_F(DocumentSaveTest, IncrementalOntoTheOwnFileAppendsAndKeepsABackupCopy) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "own.pdf");
    const std::string original = ReadAll(file);
    std::unique_ptr<Document> document = Open(file);
    // Gives the incremental update a change to carry. The entry is read back from the reopened
    // file at the end of the test.
    document->SetInfo(3, u"A title of its own");
    WriteOptions options;
    options.SetIncremental(true);
    options.SetBackup(true);
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(file), options)) << ErrorsOf(*document);
    const std::string written = ReadAll(file);
    // The old file must be found unchanged at the start of the new one, and the size check that
    // follows shows that something was added behind it.
    EXPECT_EQ(written.compare(0, original.size(), original), 0);
    EXPECT_GT(written.size(), original.size());
    EXPECT_EQ(ReadAll(BackupPathOf(file)), original);
    EXPECT_NE(QpdfCheck(file), 2);
    // Opened anew, so the title is read from the disk and not from the document that set it.
    std::unique_ptr<Document> reopened = Open(file);
    EXPECT_EQ(reopened->GetInfo(3), u"A title of its own");
}

TEST_F(DocumentSaveTest, WorkingOnTheFileItselfSavesOverItAndRebuildsThePages) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "itself.pdf");
    std::unique_ptr<Document> document = Open(file, Document::kApplySecurity | Document::kWorkOnFile);
    // Kept for its address alone. The save rebuilds the pages, so the pointer must not be followed
    // afterwards.
    Page* before = *document->PagesBegin();
    document->SetInfo(0, u"Someone");
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(file), WriteOptions()));
    // A different first page shows that the page objects were made again after the file was
    // replaced.
    EXPECT_NE(*document->PagesBegin(), before);
    EXPECT_EQ(document->GetPageCount(), static_cast<size_t>(QpdfPageCount(file)));
    EXPECT_NE(QpdfCheck(file), 2);
    std::unique_ptr<Document> reopened = Open(file);
    EXPECT_EQ(reopened->GetInfo(0), u"Someone");
}

TEST_F(DocumentSaveTest, WorkingOnTheFileItselfAnIncrementalSaveAppends) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "itself.pdf");
    const std::string original = ReadAll(file);
    std::unique_ptr<Document> document = Open(file, Document::kApplySecurity | Document::kWorkOnFile);
    // The change the update has to append. It is checked at the end in the same document, which
    // must still hold it after its file has grown.
    document->SetInfo(2, u"Subject");
    WriteOptions options;
    options.SetIncremental(true);
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(file), options)) << ErrorsOf(*document);
    const std::string written = ReadAll(file);
    EXPECT_EQ(written.compare(0, original.size(), original), 0);
    EXPECT_GT(written.size(), original.size());
    EXPECT_NE(QpdfCheck(file), 2);
    EXPECT_EQ(document->GetInfo(2), u"Subject");
}

// A document without a file saves under its title in the documents folder:
// one file name, whatever the title holds.
TEST_F(DocumentSaveTest, AnUntitledDocumentSavesAsOneFileOfTheDocumentsFolder) {
    const std::string home = fScratch.File("home");
    mkdir(home.c_str(), 0700);
    mkdir((home + "/Documents").c_str(), 0700);
    // Both variables lead into the scratch directory, so the save cannot reach the real documents
    // folder of whoever runs the test.
    ovtest::ScopedEnv homeEnv("HOME", home);
    ovtest::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", home + "/Documents");
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    // Turns an opened document into one without a file, which makes Save choose a path from the
    // title.
    document->SetHasFile(false);
    // Taken as a path from home/Documents, this title would climb two levels and end in the
    // scratch directory's "escaped" folder, the place checked at the end.
    document->SetTitle(u"../../escaped/name.pdf");
    ASSERT_TRUE(document->Save()) << ErrorsOf(*document);
    std::string path;
    document->GetFile().GetPath(path);
    EXPECT_EQ(path.find("/escaped"), std::string::npos) << path;
    // Each slash has become an underscore and the dots stay. The extension already in the title is
    // not added a second time.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), ".._.._escaped_name.pdf");
    EXPECT_EQ(QpdfPageCount(path), 1);
    struct stat info;
    EXPECT_NE(::stat(fScratch.File("escaped").c_str(), &info), 0);
}

// The save hooks see the document and the save's own copy of the options
// (it knows the target is another file) before the write-back.
int* gHookCalls = nullptr;
// The document that the hook must be given; compared by address. Both globals are used because the
// hook captures nothing.
Document* gHookDocument = nullptr;

TEST_F(DocumentSaveTest, SaveHooksRunBeforeTheWriteBack) {
    // The static makes the registration happen once per process, even when the test is repeated.
    // The hook stays registered for the tests that follow.
    static const size_t registered = AddSaveHook([](Document& document, const WriteOptions& options) {
        // Null outside this test, so saves made by other tests pass through the hook without
        // effect.
        if (gHookCalls == nullptr) return;
        ++*gHookCalls;
        EXPECT_EQ(&document, gHookDocument);
        EXPECT_TRUE(options.IsSaveAs());
    });
    (void)registered;
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    int calls = 0;
    // Set after the document is opened and cleared right after the save, because it points to a
    // local variable.
    gHookCalls = &calls;
    gHookDocument = document.get();
    EXPECT_TRUE(document->SaveAs(KvelSys::FileSpec(fScratch.File("hooked.pdf")), WriteOptions()));
    gHookCalls = nullptr;
    EXPECT_EQ(calls, 1);
}

TEST_F(DocumentSaveTest, CertifiedAndPreflightSavesStopBeforeWriting) {
    std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
    for (int which = 0; which < 2; ++which) {
        WriteOptions options;
        if (which == 0)
            options.SetCertified(true);
        else
            options.SetVudurudiz(true);
        const std::string out = fScratch.File("never.pdf");
        // The document is shared by both rounds and its errors add up, so each round compares with
        // the count taken just before its save.
        const uint32_t errors = document->GetErrorAggregator().GetCount();
        EXPECT_FALSE(document->SaveAs(KvelSys::FileSpec(out), options));
        EXPECT_EQ(document->GetErrorAggregator().GetCount(), errors + 1);
        struct stat info;
        // No file may appear at the target, not even an empty one.
        EXPECT_NE(::stat(out.c_str(), &info), 0);
    }
}

// Each kind of encryption is written at least as strong as it was: RC4
// with 128-bit keys (never 40), AES and other kinds as AES-128.
TEST_F(DocumentSaveTest, EncryptionIsNeverWeakenedBySaving) {
    const struct {
        int32_t encryption;
        // Text that must occur in qpdf's description of the saved file's encryption.
        const char* shows;
    } cases[] = {{1, "stream encryption method: RC4"}, {2, "AESv2"}, {3, "AESv2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encryption);
        // A new document for each case, so no encryption setting carries over from the one before.
        std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
        document->SetPassword(Security::kOwnerPassword, u"owner");
        document->SetPassword(Security::kUserPassword, u"user");
        document->SetEncryption(c.encryption);
        const std::string out = fScratch.File("kind.pdf");
        WriteOptions copy;
        copy.SetSaveACopy(true);
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), copy)) << ErrorsOf(*document);
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=owner", out}, shown), 0);
        EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
        // Revision 2 is the 40-bit kind.
        EXPECT_EQ(shown.find("R = 2"), std::string::npos) << shown;
        // The listing above was opened with the owner password; this checks that the user password
        // opens the same file.
        EXPECT_EQ(QpdfPageCount(out, "user"), 1);
    }
}

// The permission bits of a saved copy (PDF's P, the bits that mean
// something) for each permission bit of the document taken away, with
// owner and user passwords and the engine's AES-128 algorithm.
TEST_F(DocumentSaveTest, SavedPermissionsFollowTheDocumentsBits) {
    // PDF numbers the permission bits from 1, so bit(3) is 4 and bit(12) is 0x800.
    auto bit = [](int n) { return 1u << (n - 1); };
    // Together 0xf3c. The other bits of P are masked out of the comparison.
    const uint32_t meaningful = bit(3) | bit(4) | bit(5) | bit(6) | bit(9) | bit(10) | bit(11) | bit(12);
    // The first round clears nothing and gives the base case; each later one clears a single bit.
    for (uint32_t cleared : {0u, 0x8u, 0x1000u, 0x10u, 0x40u, 0x200u, 0x800u, 0x400u, 0x100u, 0x2000u}) {
        SCOPED_TRACE(cleared);
        std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
        document->SetPassword(Security::kOwnerPassword, u"owner");
        document->SetPassword(Security::kUserPassword, u"user");
        document->SetEncryption(3);
        // All the bits cleared by the loop are set in 0x3f5e, so each round really takes one away.
        const uint32_t permissions = 0x3f5eu & ~cleared;
        document->SetPermissions(Security::Permissions(permissions));
        const std::string out = fScratch.File("secured.pdf");
        WriteOptions copy;
        copy.SetSaveACopy(true);
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), copy)) << ErrorsOf(*document);
        uint32_t expected = 0;
        // The first matching bit decides. With 0x1000 set, clearing 0x8 changes nothing; with
        // 0x1000 cleared, 0x8 still gives bit 3 alone.
        expected |= (permissions & 0x1000) ? bit(3) | bit(12) : (permissions & 0x8) ? bit(3) : 0;
        // Again the first match decides. With nothing cleared the result is bits 4, 6 and 9, or
        // 0x128. With 0x10 cleared, 0x40 takes over and leaves bits 6 and 9, or 0x120.
        expected |= (permissions & 0x10)    ? bit(4) | bit(6) | bit(9)
                    : (permissions & 0x40)  ? bit(6) | bit(9)
                    : (permissions & 0x800) ? bit(11)
                    : (permissions & 0x100) ? 0
                    : (permissions & 0x200) ? bit(9)
                                            : 0;
        // Bit 10 is expected in every case. With nothing cleared the three steps give 0x804 |
        // 0x128 | 0x210 = 0xb3c; with 0x400 cleared, bit 5 drops out and 0xb2c remains.
        expected |= (permissions & 0x400) ? bit(5) | bit(10) : bit(10);
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=owner", out}, shown), 0);
        const auto at = shown.find("P = ");
        ASSERT_NE(at, std::string::npos) << shown;
        // qpdf prints P as a signed number, usually negative. The cast brings back its 32 bits, so
        // -4 becomes 0xfffffffc. The offset of 4 skips "P = ", and the parsing stops at the first
        // character that is not a digit.
        const uint32_t p = static_cast<uint32_t>(std::stol(shown.substr(at + 4)));
        EXPECT_EQ(p & meaningful, expected) << shown;
        EXPECT_NE(shown.find("AESv2"), std::string::npos) << shown;
        // The user password opens it; another does not.
        EXPECT_EQ(QpdfPageCount(out, "user"), 1);
        // The helper's answer when the file cannot be opened.
        EXPECT_EQ(QpdfPageCount(out, "wrong"), -1);
    }
}

// A step of the history that changes nothing.
class SaveEdgeStep : public DocumentAction {
public:
    explicit SaveEdgeStep(Document& document) : DocumentAction(document, Security::Permissions()) {}
    KvelSys::Core::uni16string GetName() const override { return u"step"; }
    void Do() override {}
    void Redo() override {}
    void Undo() override {}
    void Finish() override {}
};

// The edge cases of saving, in one table (one row each; the stronger tests
// above check more of several).
TEST_F(DocumentSaveTest, EdgeCasesOfSaving) {
    struct Row {
        const char* name;
        // Each check captures the fixture. An ASSERT that fails in it returns from that lambda
        // only, so the remaining rows still run.
        std::function<void()> check;
    };
    const Row rows[] = {
        {"over the own file with a backup: the backup holds the old file; incremental, the file grows from it",
         [this] {
             for (bool incremental : {false, true}) {
                 SCOPED_TRACE(incremental);
                 // Both rounds use the same name. The file is copied afresh and the backup of the
                 // round before is removed, so the comparison can only be met by a backup this
                 // save has made.
                 const std::string file = Copy(Corpus("160F-2019.pdf"), "own.pdf");
                 ::unlink(BackupPathOf(file).c_str());
                 const std::string original = ReadAll(file);
                 std::unique_ptr<Document> document = Open(file);
                 WriteOptions options;
                 options.SetBackup(true);
                 options.SetIncremental(incremental);
                 ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(file), options)) << ErrorsOf(*document);
                 EXPECT_EQ(ReadAll(BackupPathOf(file)), original);
                 // One line for both modes: the incremental file must begin with the old bytes,
                 // and the rewritten one must not.
                 EXPECT_EQ(ReadAll(file).compare(0, original.size(), original) == 0, incremental);
             }
         }},
        {"saving as another file makes no backup",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             const std::string other = fScratch.File("another.pdf");
             WriteOptions options;
             options.SetBackup(true);
             ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(other), options));
             struct stat info;
             EXPECT_NE(::stat(BackupPathOf(other).c_str(), &info), 0);
         }},
        {"pages [1, 3) of five write two pages; the document keeps five",
         [this] { EXPECT_NE(SaveSecondAndThirdOfFive(), nullptr); }},
        {"a failed write leaves the document modified with one error more (and answers false)",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             // Makes the freshly opened document count as modified without any step in its
             // history, as the next line confirms.
             document->SetSavedUndoPosition(-1);
             ASSERT_TRUE(document->IsModified());
             // A folder at the target path makes the write fail.
             const std::string folder = fScratch.File("a-folder.pdf");
             mkdir(folder.c_str(), 0700);
             const uint32_t errors = document->GetErrorAggregator().GetCount();
             EXPECT_FALSE(document->SaveAs(KvelSys::FileSpec(folder), WriteOptions()));
             EXPECT_TRUE(document->IsModified());
             EXPECT_EQ(document->GetErrorAggregator().GetCount(), errors + 1);
         }},
        {"a copy leaves the title, the file, the modified flag and the saved position",
         [this] {
             const std::string file = Copy(Corpus("160F-2019.pdf"), "kept.pdf");
             std::unique_ptr<Document> document = Open(file);
             document->SetTitle(u"Kept title");
             document->SetSavedUndoPosition(-1);
             WriteOptions copy;
             copy.SetSaveACopy(true);
             ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(fScratch.File("the-copy.pdf")), copy));
             std::string path;
             document->GetFile().GetPath(path);
             EXPECT_EQ(path, file);
             EXPECT_EQ(document->GetTitle(), u"Kept title");
             EXPECT_TRUE(document->IsModified());
             // The position set above must survive, as a copy does not count as saving the
             // document itself.
             EXPECT_EQ(document->GetSavedUndoPosition(), -1);
         }},
        {"an optimising save never writes Perms",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             const std::string out = fScratch.File("no-perms.pdf");
             ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), WriteOptions()));
             std::string answer;
             // Here the saved file is asked first and the source second, so "False True" means
             // that Perms was in the source and is gone from the copy.
             ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                               "import pikepdf,sys\n"
                                               "print('/Perms' in pikepdf.open(sys.argv[1]).Root,"
                                               " '/Perms' in pikepdf.open(sys.argv[2]).Root)",
                                               out, Corpus("160F-2019.pdf")},
                                              answer),
                       0);
             EXPECT_EQ(answer, "False True\n");
         }},
        {"a write-back that drops the redo steps announces no step",
         [this] {
             std::unique_ptr<Document> document = Open(Corpus("160F-2019.pdf"));
             ASSERT_NE((new SaveEdgeStep(*document))->Execute(), nullptr);
             ASSERT_NE((new SaveEdgeStep(*document))->Execute(), nullptr);
             ActionList& history = document->GetActionList();
             history.Undo(true);
             // Two steps done and one undone leave the position at 1 of 2. Without a step left to
             // redo, the write-back would have nothing to drop and the test would prove nothing.
             ASSERT_LT(history.GetPosition(), static_cast<int32_t>(history.GetSize()));
             struct DoneCounter : KvelSys::Listener {
                 int done = 0;
                 bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
                     done += code == ActionList::kDone ? 1 : 0;
                     return true;
                 }
             } counter;
             // Added after the steps were executed, so their own messages are not counted, and
             // removed before the counter goes out of scope.
             history.AddListener(&counter);
             document->CommitToPdf(true);
             history.RemoveListener(&counter);
             EXPECT_EQ(counter.done, 0);
             // The position is at the end of the list again, so no step is left to redo.
             EXPECT_EQ(history.GetPosition(), static_cast<int32_t>(history.GetSize()));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// Failures: each ends with false and one error, the old target and the
// document's file as they were, and the document with its pages.
class DocumentSaveFailureTest : public DocumentSaveTest {
protected:
    // Nothing written beside a target is left behind.
    void ExpectNothingLeftBeside(const std::string& folder) {
        std::string listing;
        // Matches hidden names such as ".target.pdf.x1", in the folder and in those below it. An
        // empty listing means that no such file remains.
        ovtest::RunToolCapture({"find", folder, "-name", ".*.pdf.*"}, listing);
        EXPECT_EQ(listing, "");
    }
    // The save is passed as an argument, so it has finished before the body runs, while the page
    // count must be taken by the caller beforehand. The error count is absolute, which requires a
    // document with no earlier errors.
    void ExpectFailed(Document& document, bool saved, size_t pages) {
        ExpectNothingLeftBeside(fScratch.Path());
        EXPECT_FALSE(saved);
        EXPECT_EQ(document.GetErrorAggregator().GetCount(), 1u);
        EXPECT_EQ(document.GetPageCount(), pages);
        // The status must be ended on the failing path too, also when the save was left through an
        // exception.
        EXPECT_FALSE(fStatus.IsRunning());
    }
};

TEST_F(DocumentSaveFailureTest, ATargetThatIsAFolder) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "doc.pdf");
    const std::string original = ReadAll(file);
    std::unique_ptr<Document> document = Open(file);
    const std::string folder = fScratch.File("folder.pdf");
    mkdir(folder.c_str(), 0700);
    const size_t pages = document->GetPageCount();
    ExpectFailed(*document, document->SaveAs(KvelSys::FileSpec(folder), WriteOptions()), pages);
    EXPECT_EQ(ReadAll(file), original);
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The folder is still there as a folder, so the save has neither removed nor replaced it.
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(DocumentSaveFailureTest, ACancelThroughTheStatusObject) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "doc.pdf");
    const std::string original = ReadAll(file);
    // Both ways of opening are covered, as the file on disk must survive a cancel even when the
    // document works directly on it.
    for (uint32_t flags : {uint32_t(Document::kApplySecurity), uint32_t(Document::kApplySecurity | Document::kWorkOnFile)}) {
        std::unique_ptr<Document> document = Open(file, flags);
        const size_t pages = document->GetPageCount();
        // Set after the document is open and cleared after the save, so the cancel can strike
        // during the save alone. The exception must not leave SaveAs, which answers false instead.
        fStatus.cancelAt = "STATUS_WRITING_TO_DISK";
        ExpectFailed(*document, document->SaveAs(KvelSys::FileSpec(file), WriteOptions()), pages);
        fStatus.cancelAt.clear();
        EXPECT_EQ(ReadAll(file), original);
    }
}

// Runs the block in a child process and answers whether it exited with 0.
template <class Block>
bool InChild(const Block& block) {
    const pid_t child = fork();
    // _exit runs no destructors of the fixture and no exit handlers, so the child neither clears
    // the scratch directory nor reports test results of its own. Expectations failing in the child
    // would not reach the parent, hence the answer through the exit code.
    if (child == 0) _exit(block() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as a failure as well.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DocumentSaveFailureTest, AWriteCutShort) {
    const std::string file = Copy(Corpus("160F-2019.pdf"), "doc.pdf");
    const std::string target = Copy(Corpus("160F-2019.pdf"), "target.pdf");
    const std::string original = ReadAll(target);
    // A child is used because the size limit and the ignored signal hold for the whole process,
    // and a lowered hard limit cannot be raised again without privileges.
    const bool ok = InChild([&] {
        std::unique_ptr<Document> document = Open(file);
        const size_t pages = document->GetPageCount();
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the save has to handle.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        // Applied after the document is open, so that opening is not affected. From here no file
        // can grow beyond 4096 bytes.
        setrlimit(RLIMIT_FSIZE, &limit);
        // Optimised, then incremental.
        for (bool incremental : {false, true}) {
            WriteOptions options;
            options.SetIncremental(incremental);
            const uint32_t errors = document->GetErrorAggregator().GetCount();
            const bool saved = document->SaveAs(KvelSys::FileSpec(target), options);
            if (saved || document->GetErrorAggregator().GetCount() != errors + 1 || document->GetPageCount() != pages)
                return false;
        }
        return true;
    });
    EXPECT_TRUE(ok);
    // Read by the parent after the child has ended, so it is the state on disk that counts.
    EXPECT_EQ(ReadAll(target), original);
    EXPECT_EQ(ReadAll(file), ReadAll(Corpus("160F-2019.pdf")));
    ExpectNothingLeftBeside(fScratch.Path());
}

TEST_F(DocumentSaveFailureTest, AReadOnlyTargetFolder) {
    // As another user than root, for whom no folder is read-only.
    const std::string shared = fScratch.File("shared");
    mkdir(shared.c_str(), 0777);
    // mkdir's mode is reduced by the umask, for instance 0777 to 0755 with a umask of 022. chmod
    // sets the full mode, which the changed user needs to write here.
    chmod(shared.c_str(), 0777);
    // Lets the changed user pass through the scratch directory to reach the shared folder.
    chmod(fScratch.Path().c_str(), 0755);
    const std::string readOnly = shared + "/readonly";
    mkdir(readOnly.c_str(), 0777);
    const std::string file = shared + "/doc.pdf";
    WriteAll(file, ReadAll(Corpus("160F-2019.pdf")));
    chmod(file.c_str(), 0666);
    const std::string target = readOnly + "/target.pdf";
    WriteAll(target, ReadAll(Corpus("160F-2019.pdf")));
    // The target file itself may be written by anyone, so the expected failure comes from its
    // folder.
    chmod(target.c_str(), 0666);
    // Done last, after the target has been written into the folder.
    chmod(readOnly.c_str(), 0555);
    const std::string original = ReadAll(target);
    const bool ok = InChild([&] {
        // The group is changed first, because setgid would no longer be allowed once the process
        // has given up root. The child alone changes its identity; the parent keeps its rights for
        // the checks that follow.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
        // Points temporary files to a folder the changed user can write to, so the target's folder
        // is the one obstacle to the save.
        ovtest::ScopedEnv tmp("TMPDIR", shared);
        std::unique_ptr<Document> document = Open(file);
        const size_t pages = document->GetPageCount();
        const bool saved = document->SaveAs(KvelSys::FileSpec(target), WriteOptions());
        return !saved && document->GetErrorAggregator().GetCount() == 1 && document->GetPageCount() == pages;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAll(target), original);
    // Entries can be removed from a folder only with write permission on it, so this lets the
    // scratch directory be cleared.
    chmod(readOnly.c_str(), 0755);
}

}  // namespace document_save_test
