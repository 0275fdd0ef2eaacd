// Opening PDF files as editable documents: working copies that leave the
// file untouched, password questions, permissions from the file's security,
// pages as the engine gives them (none parsed), reverting, the list of open
// documents, and hostile files that end in open errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "CertifyReport.h"
#include "DocumentEdgeCases.h"
#include "DocumentOpenException.h"
#include "EngineTypes.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "History.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace document_opening_test {

std::string ReadAll(const std::string& path) { return ovtest::ReadFileBytes(path); }

// Truncation matters where a path is written again and again, as with the mutants: a shorter file
// must not keep the tail of a longer one. The temporary stream closes the file before the function
// returns, so it can be opened at once.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Walks the list of open documents from end to end. The fixture compares the count before and
// after each test, which shows a document that failed to open but stayed in the list.
size_t ListedDocuments() { return static_cast<size_t>(std::distance(Document::DocumentsBegin(), Document::DocumentsEnd())); }

// Answers password prompts from a list, counting the questions.
struct PasswordAnswers {
    std::vector<KvelSys::Core::uni16string> answers;
    int asked = 0;
};
// The delegates are made by a factory that gets nothing but the document, so the answers reach
// them through this pointer. It is set in SetUp and cleared in TearDown, and points to a member of
// the running fixture.
PasswordAnswers* gAnswers = nullptr;

class AnsweringDelegate : public BaseDocumentUIDelegate {
public:
    using BaseDocumentUIDelegate::BaseDocumentUIDelegate;
    // Counts the question before looking for an answer, so a prompt beyond the end of the list is
    // counted too and gets an empty password. With the answers "wrong" and "user", the first call
    // returns "wrong" and leaves asked at 1.
    KvelSys::Core::uni16string AskPassword(const KvelSys::Core::uni16string&) override {
        if (gAnswers == nullptr) return {};
        const int index = gAnswers->asked++;
        return index < static_cast<int>(gAnswers->answers.size()) ? gAnswers->answers[index] : KvelSys::Core::uni16string();
    }
};

// Opens the file and closes it again at once. The result is -1 when it opened, otherwise the
// reason of the open error; an exception of another type passes through and fails the test that
// called.
int32_t ReasonOfOpening(const std::string& path, const OpenOptions& options = OpenOptions()) {
    try {
        Document document{KvelSys::FileSpec(path), options};
        return -1;
    } catch (const DocumentOpenException& error) {
        return error.GetReason();
    }
}

class DocumentOpeningTest : public ::testing::Test {
protected:
    // Prepares a private temporary folder, the engine, the password answers and a counting content
    // reader. Without a corpus it returns before any of this is set up, and the body of the test
    // is skipped.
    void SetUp() override {
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        // The folder has to exist before TMPDIR names it. Working copies then land where
        // TemporaryFiles can list them, apart from the files of other programs.
        mkdir(fScratch.File("tmp").c_str(), 0700);
        fTmp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
        Document::SetUIDelegateFactory([](Document& document) { return new AnsweringDelegate(document); });
        // Stands in for the parser and only counts its calls. TearDown expects the count to be 0,
        // so every test of this fixture also checks that its steps parse no page content.
        SetContentReader([this](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { ++fParsed; });
        gAnswers = &fAnswers;
        fListedBefore = ListedDocuments();
    }
    // Runs after a skipped SetUp as well, so it asks for the corpus again and undoes nothing that
    // was not set up. The documents of the test are locals of its body and are gone by now, which
    // is why the list must be back at its old length.
    void TearDown() override {
        if (ovtest::CorpusDir().empty()) return;
        EXPECT_EQ(fParsed, 0);
        EXPECT_EQ(ListedDocuments(), fListedBefore);
        // The reader holds a pointer to this fixture, and gAnswers points into it. Both are taken
        // back here, since the next test has another fixture object.
        SetContentReader(ContentReader());
        Document::SetUIDelegateFactory([](Document& document) { return new BaseDocumentUIDelegate(document); });
        gAnswers = nullptr;
        GOTerminate();
    }
    std::string Corpus(const std::string& name) { return ovtest::CorpusDir() + "/" + name; }
    // Tests that open a file for editing work on such a copy, so even a failure that writes to the
    // opened file leaves the corpus as it is.
    std::string Copy(const std::string& from, const std::string& name) {
        const std::string to = fScratch.File(name);
        WriteAll(to, ReadAll(from));
        return to;
    }
    // A small corpus file the engine opens.
    std::string Sample() { return Corpus("160F-2019.pdf"); }
    // Lists the regular files below the test's TMPDIR, one path to a line, and keeps those that
    // end in ".pdf". The length is tested first because the position size() - 4 would wrap around
    // on a shorter line. Files with other endings are not counted as working copies.
    std::vector<std::string> TemporaryFiles() {
        std::vector<std::string> out;
        std::string listing;
        ovtest::RunToolCapture({"find", fScratch.File("tmp"), "-type", "f"}, listing);
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);)
            if (line.size() > 4 && line.compare(line.size() - 4, 4, ".pdf") == 0) out.push_back(line);
        return out;
    }

    // The exit status of a child that becomes nobody and opens the file
    // (readable by anybody, writable by root only): 0 when it opened
    // read-only on the file itself with its pages. Needs root.
    int ExitOfOpeningAsNobody(const std::string& file) {
        // The other user must be able to pass through the scratch folder, read the file and write
        // to the temporary folder. Otherwise the open could fail for one of those reasons, and not
        // show what a missing write permission does.
        if (chmod(fScratch.Path().c_str(), 0755) != 0 || chmod(file.c_str(), 0644) != 0 ||
            chmod(fScratch.File("tmp").c_str(), 0777) != 0)
            return -1;
        const pid_t child = fork();
        if (child < 0) return -1;
        if (child == 0) {
            // The exit status tells where the child stopped: 10 when it could not become the other
            // user, 11 when the document opened in another state than expected, 20 plus the reason
            // for an open error, 30 for any other exception.
            int status = 10;
            // The group goes first: once the process has given up root as its user, it may no
            // longer change its group.
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                try {
                    Document document{KvelSys::FileSpec(file), OpenOptions()};
                    status = (document.GetOpenFlags() & Document::kReadOnly) != 0 && !document.IsWorkingOnCopy() &&
                                     document.GetPageCount() > 0
                                 ? 0
                                 : 11;
                } catch (const DocumentOpenException& error) {
                    status = 20 + error.GetReason();
                } catch (...) {
                    status = 30;
                }
            }
            // Ends the child here. Returning would carry on with the test in a second process,
            // whose fixture would tear down the scratch folder the parent still uses; a plain exit
            // would run handlers inherited from the parent.
            _exit(status);
        }
        int status = -1;
        // A child that was killed by a signal has no exit status and also gives -1, so a crash
        // cannot pass for the 0 of success.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // Declared before fTmp and so destroyed after it: the guard of TMPDIR goes while the folder it
    // names still exists.
    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTmp;
    PasswordAnswers fAnswers;
    int fParsed = 0;
    size_t fListedBefore = 0;
};

// The pages qpdf lists (not the count the page tree claims).
int QpdfPages(const std::string& path) {
    std::string out;
    const int status = ovtest::RunToolCapture({"qpdf", "--json", "--json-key=pages", path}, out);
    // qpdf exits with 3 when it had warnings but still produced its output, so that status counts
    // as an answer here.
    if (status != 0 && status != 3) return -1;
    int count = 0;
    for (size_t at = out.find("\"pageposfrom1\""); at != std::string::npos; at = out.find("\"pageposfrom1\"", at + 1))
        ++count;
    return count;
}

// What qpdf says of a file's security when it is opened with the password.
struct QpdfSecurity {
    bool encrypted = false;
    bool ownerPassword = false;  // the password given is the owner's
    int revision = 0;
    std::string method;  // of the streams, shown from revision 4 on
    std::map<std::string, bool> allowed;
    // A right that qpdf did not list counts as withheld. That is the case for all rights of an
    // unencrypted file, so callers look at encrypted first.
    bool Allows(const std::string& what) const {
        const auto found = allowed.find(what);
        return found != allowed.end() && found->second;
    }
};

// Runs qpdf and reads its report line by line. On failure it returns false and leaves the caller's
// value as it was; on success the old value is replaced as a whole, so no right from an earlier
// file stays in the map.
bool QpdfShowEncryption(const std::string& path, const std::string& password, QpdfSecurity& security) {
    std::string out;
    std::vector<std::string> args = {"qpdf", "--show-encryption"};
    // An empty password is left out of the command, which makes qpdf open the file the way a
    // reader without a password would.
    if (!password.empty()) args.push_back("--password=" + password);
    args.push_back(path);
    const int status = ovtest::RunToolCapture(args, out);
    if (status != 0 && status != 3) return false;
    security = QpdfSecurity();
    // Only the sentence about a missing encryption is looked for, so any other report counts as
    // that of an encrypted file.
    security.encrypted = out.find("File is not encrypted") == std::string::npos;
    security.ownerPassword = out.find("Supplied password is owner password") != std::string::npos;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The number starts after the four characters of "R = ", so "R = 4" gives 4. Such a line
        // has no colon and is passed over by the test that follows.
        if (line.compare(0, 4, "R = ") == 0) security.revision = std::atoi(line.c_str() + 4);
        const auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
        if (key == "stream encryption method") security.method = value;
        // Takes only lines whose value is exactly one of the two words: "print high resolution:
        // not allowed" is stored as false under "print high resolution", while the line with the
        // encryption method adds nothing to the map.
        if (value == "allowed" || value == "not allowed") security.allowed[key] = value == "allowed";
    }
    return true;
}

// The permission word a document opened with the file's security should
// have, in qpdf's terms: full access keeps the default word; otherwise
// each right the file withholds clears its bit, and owner rights go.
uint32_t PermissionsOfQpdf(const QpdfSecurity& security, uint32_t defaults) {
    if (!security.encrypted || security.ownerPassword) return defaults;
    // From here on bits are only cleared, so a right that the default word lacks cannot appear. A
    // file that withholds just high resolution printing ends with the default word less 0x2000 and
    // 0x1000. Bit 0x200 goes only when annotations and forms are both withheld.
    uint32_t bits = defaults & ~0x2000u;
    const struct {
        uint32_t bit;
        bool allowed;
    } rights[] = {
        {0x8, security.Allows("print low resolution")},
        {0x1000, security.Allows("print high resolution")},
        {0x10, security.Allows("modify other")},
        {0x40, security.Allows("modify annotations")},
        {0x200, security.Allows("modify annotations") || security.Allows("modify forms")},
        {0x800, security.Allows("modify document assembly")},
        {0x400, security.Allows("extract for any purpose")},
    };
    for (const auto& right : rights)
        if (!right.allowed) bits &= ~right.bit;
    return bits;
}

// The encryption a document records: none unless a password opened it.
int32_t EncryptionOfQpdf(const QpdfSecurity& security, const std::string& password) {
    if (!security.encrypted || password.empty()) return 0;
    if (security.revision <= 3 || security.method == "RC4") return 1;
    return security.method == "AESv2" ? 2 : 3;
}

// The engine's five security values of a full save, in qpdf's terms.
std::vector<int32_t> SaveSecurityOfQpdf(const QpdfSecurity& security, int32_t encryption) {
    const bool full = !security.encrypted || security.ownerPassword;
    // With full access the map is not consulted: for an unencrypted file it is empty, and for the
    // owner the listed restrictions do not count.
    auto allows = [&](const char* what) { return full || security.Allows(what); };
    // RC4 is saved with 128-bit keys, everything else as AES-128.
    return {encryption == 1 ? 2 : 3,
            allows("print high resolution") ? 3 : allows("print low resolution") ? 2 : 1,
            allows("modify other")               ? 6
            : allows("modify annotations")       ? 5
            : allows("modify document assembly") ? 2
                                                 : 4,
            allows("extract for any purpose") ? 2 : 3, 2};
}

// Puts the five values into a vector, so that a test compares them in one step and a failure
// prints them all.
std::vector<int32_t> SaveSecurityOf(const Document& document) {
    int32_t values[5];
    document.GetEngineSecuritySettings(values);
    return std::vector<int32_t>(values, values + 5);
}

}  // namespace document_opening_test

using namespace document_opening_test;

TEST_F(DocumentOpeningTest, AWorkingCopyLeavesTheFileAsItIsAndGoesWithTheDocument) {
    const std::string file = Copy(Sample(), "sample.pdf");

    // Compared twice, while two documents of the file are open and after both have gone, so
    // neither opening nor closing may write to the file.
    const std::string before = ReadAll(file);
    {
        Document document{KvelSys::FileSpec(file), OpenOptions()};
        EXPECT_TRUE(document.IsWorkingOnCopy());
        EXPECT_FALSE(document.IsCertified());
        // The expected number comes from qpdf and not from a constant, so the test does not depend
        // on which sample it uses.
        EXPECT_EQ(document.GetPageCount(), static_cast<size_t>(QpdfPages(file)));
        EXPECT_TRUE(document.HasFile());
        EXPECT_EQ(document.GetTitle(), u"sample.pdf");
        EXPECT_EQ(*Document::DocumentsBegin(), &document);
        const auto temporaries = TemporaryFiles();
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_NE(temporaries[0].find("sample.pdf"), std::string::npos);
        struct stat info;
        ASSERT_EQ(stat(temporaries[0].c_str(), &info), 0);
        // The working copy may be read by its owner only, whatever the mode of the file it was
        // made from.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        {
            // A second document of the file gets the next name.
            Document second{KvelSys::FileSpec(file), OpenOptions()};
            std::string path;
            second.GetWorkingFile().GetPath(path);
            EXPECT_NE(path.find("sample1.pdf"), std::string::npos) << path;
        }
        EXPECT_EQ(ReadAll(file), before);
    }
    // The document's block has ended, and its destructor is what must have deleted the working
    // copy.
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(DocumentOpeningTest, TheOpenHandlerTitlesAndAnnouncesTheDocument) {
    const std::string file = Copy(Sample(), "handled.pdf");
    struct Opened : DocumentListener {
        // Counts only entries that are exactly 0x8 with -1 as their first index, so another change
        // that comes in the same post does not add to the result.
        void DocumentChanged(Document*, const DocumentChanges& changes) override {
            for (const auto& entry : changes.GetChanges()) count += entry.what == 0x8 && entry.first == -1 ? 1 : 0;
        }
        int count = 0;
    } opened;
    // Registered before the file is opened, because the announcement is made while Open runs.
    ChangesNotifier::Instance().RegisterDocumentListener(&opened, 0x8, [](Document*) { return true; }, 0);
    OpenDocumentHandler handler;
    std::unique_ptr<Document> document(handler.Open(KvelSys::FileSpec(file), OpenOptions()));
    EXPECT_EQ(document->GetTitle(), u"handled.pdf");
    EXPECT_EQ(opened.count, 1);
}

TEST_F(DocumentOpeningTest, AFileTheProcessMayNotWriteOpensReadOnlyWithoutACopy) {
    // Root may write to a file whatever its mode says, so the check needs a process that has given
    // root up, and only root can start as itself and become somebody else.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string file = Copy(Sample(), "locked.pdf");
    const std::string before = ReadAll(file);
    EXPECT_EQ(ExitOfOpeningAsNobody(file), 0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentOpeningTest, TheHistoryOfAFileWithoutCertifiedDataIsThisEditingAlone) {
    const std::string file = Copy(Sample(), "history.pdf");
    Document document{KvelSys::FileSpec(file), OpenOptions()};
    struct Changed : DocumentListener {
        void DocumentChanged(Document*, const DocumentChanges& changes) override {
            for (const auto& entry : changes.GetChanges()) count += entry.what == 0x8000 ? 1 : 0;
        }
        int count = 0;
    } changed;
    ChangesNotifier::Instance().RegisterDocumentListener(&changed, 0x8000, [](Document*) { return true; }, 0);
    // The history is made by this first call, which posts 0x8000 once. The second call below
    // returns the same object without a post, as the later count of 3 leaves no room for one.
    KvelCertify::History& history = document.GetHistory();
    ASSERT_EQ(history.GetSessionCount(), 1u);
    EXPECT_EQ(history.GetSession(0).GetIndex(), -1);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(&document.GetHistory(), &history);
    // Reverting empties the history and starts it again in place, so the reference taken above
    // stays in use afterwards. The two steps account for the counts 2 and 3.
    document.RevertToSaved();
    EXPECT_EQ(history.GetSessionCount(), 1u);
    EXPECT_EQ(changed.count, 3);  // cleared, then this editing again
}

TEST_F(DocumentOpeningTest, FlagEightWorksOnTheFileItself) {
    const std::string file = Copy(Sample(), "itself.pdf");
    OpenOptions options;
    // The assignment replaces the flags that OpenOptions starts with, so the flag for the file's
    // security is named again beside the one under test.
    options.flags = Document::kApplySecurity | Document::kWorkOnFile;
    Document document{KvelSys::FileSpec(file), options};
    EXPECT_FALSE(document.IsWorkingOnCopy());
    std::string path;
    document.GetWorkingFile().GetPath(path);
    EXPECT_EQ(path, file);
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentOpeningTest, PagesAreTheEnginesAndLoadingAgainMakesNewOnes) {
    const std::string file = Copy(Sample(), "pages.pdf");
    Document document{KvelSys::FileSpec(file), OpenOptions()};
    ASSERT_GT(document.GetPageCount(), 0u);
    // Kept to compare addresses: a second load that rebuilt the pages would put another object
    // first. The pointer is not used after the Unload below.
    const Page* first = *document.PagesBegin();
    EXPECT_EQ(first->GetDocument(), &document);
    EXPECT_TRUE(first->GetPdfPage()->IsBound());
    document.LoadFromPdf();  // built already: nothing
    EXPECT_EQ(*document.PagesBegin(), first);
    document.Unload();
    EXPECT_EQ(document.GetPageCount(), 0u);
    document.LoadFromPdf();
    EXPECT_EQ(document.GetPageCount(), static_cast<size_t>(QpdfPages(file)));
    // Reverting follows a reload here, so it is checked on pages that did not come from the
    // constructor.
    document.RevertToSaved();
    EXPECT_EQ(document.GetActionList().GetSize(), 0u);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentOpeningTest, APreOpenHookThatChangedTheFileOpensItModified) {
    const std::string file = Copy(Sample(), "hooked.pdf");
    int calls = 0;
    // Hooks are registered for the whole program and these refer to the local counter. The guard
    // is declared after the counter and so removes them before it goes, also when opening throws.
    struct Clear {
        ~Clear() { ClearPreOpenHooks(); }
    } clear;
    // The first hook makes calls 1 and returns true; the second makes it 2 and returns false. The
    // count of 2 shows that the second still runs after a true, and the modified document shows
    // that one true among the answers is enough.
    RegisterPreOpenHook([&](const KvelSys::FileSpec&, const OpenOptions&) { return ++calls == 1; });
    RegisterPreOpenHook([&](const KvelSys::FileSpec&, const OpenOptions&) { return ++calls < 0; });
    Document document{KvelSys::FileSpec(file), OpenOptions()};
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(document.IsModified());
    // Position 0 is where a document without undo steps stands, so moving the saved mark there
    // takes back what the hook reported.
    document.SetSavedUndoPosition(0);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentOpeningTest, EncryptedCopiesAskOnceAndTakeTheirPermissions) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // Each row has the name of the copy, the options qpdf gets after the two passwords, and the
    // encryption the document should record. The first two rows use RC4, which is why the command
    // below carries --allow-weak-crypto.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int32_t encryption;
    } kinds[] = {
        {"rc4-40.pdf", {"40"}, 1},
        {"rc4-128.pdf", {"128", "--use-aes=n"}, 1},
        {"aes-128.pdf", {"128", "--use-aes=y"}, 2},
        {"no-modify.pdf", {"128", "--use-aes=y", "--modify=none"}, 2},
    };
    for (const auto& kind : kinds) {
        const std::string target = fScratch.File(kind.name);
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner"};
        args.insert(args.end(), kind.args.begin(), kind.args.end());
        // The two dashes end the encryption options; what follows is the input and the output.
        args.insert(args.end(), {"--", Sample(), target});
        ASSERT_EQ(ovtest::RunTool(args), 0) << kind.name;
        const bool modifiable = std::string(kind.name) != "no-modify.pdf";
        {
            // The right answer opens it and becomes the user password.
            fAnswers = {{u"user"}, 0};
            Document document{KvelSys::FileSpec(target), OpenOptions()};
            EXPECT_EQ(fAnswers.asked, 1) << kind.name;
            EXPECT_EQ(document.GetPassword(Security::kUserPassword), u"user");
            EXPECT_EQ(document.GetEncryption(), kind.encryption) << kind.name;
            EXPECT_FALSE(document.HasPermission(Security::kOwnerRights)) << kind.name;
            EXPECT_EQ((document.GetOpenFlags() & Document::kReadOnly) != 0, !modifiable) << kind.name;
            // A refused password must leave the document able to try again. Once "owner" has been
            // accepted it is accepted again, while "user" is refused although it is a valid
            // password of the file, because it is not the owner's.
            EXPECT_FALSE(document.UnlockWithOwnerPassword(u"wrong"));
            EXPECT_FALSE(document.HasOwnerPassword());
            EXPECT_TRUE(document.UnlockWithOwnerPassword(u"owner")) << kind.name;
            EXPECT_TRUE(document.HasPermission(Security::kOwnerRights));
            EXPECT_TRUE(document.UnlockWithOwnerPassword(u"owner"));
            EXPECT_FALSE(document.UnlockWithOwnerPassword(u"user"));
        }
        {
            // A wrong answer is final.
            fAnswers = {{u"wrong", u"user"}, 0};
            EXPECT_EQ(ReasonOfOpening(target), DocumentOpenException::kWrongPassword) << kind.name;
            // The right password waits as the second answer, so a count of 1 shows that no second
            // question was put.
            EXPECT_EQ(fAnswers.asked, 1);
        }
        {
            // The owner password grants owner rights.
            fAnswers = {{}, 0};
            OpenOptions options;
            options.password = u"owner";
            Document document{KvelSys::FileSpec(target), options};
            // The password came with the options, so the delegate has nothing to ask.
            EXPECT_EQ(fAnswers.asked, 0);
            EXPECT_TRUE(document.GetPermissions().Contains(Security::kOwnerRights)) << kind.name;
            EXPECT_EQ(document.GetPassword(Security::kOwnerPassword), u"owner");
        }
    }
    // Covers the opens that failed with a wrong password too: they must not leave a working copy
    // behind.
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentOpeningTest, SecurityEdges) {
    const std::string file = Copy(Sample(), "plain.pdf");
    Document document{KvelSys::FileSpec(file), OpenOptions()};
    EXPECT_EQ(document.GetPermissions(), Security::GetDefaultPermissions());
    EXPECT_EQ(document.GetPassword(2), u"");
    // An unencrypted file has no owner password to find.
    EXPECT_FALSE(document.UnlockWithOwnerPassword(u"anything"));
    struct Counter : DocumentListener {
        void DocumentChanged(Document*, const DocumentChanges& changes) override {
            for (const auto& entry : changes.GetChanges()) count += entry.what == 0x200 ? 1 : 0;
        }
        int count = 0;
    } counter;
    ChangesNotifier::Instance().RegisterDocumentListener(&counter, 0x200, [](Document*) { return true; }, 0);
    // Setting the word it already has is no change and posts nothing. The password set next posts
    // even though it stays empty, so the two setters follow different rules.
    document.SetPermissions(document.GetPermissions());
    EXPECT_EQ(counter.count, 0);
    document.SetPassword(Security::kUserPassword, u"");  // owner rights from an open file: posts
    EXPECT_EQ(counter.count, 1);
    // Replaces the whole word, which leaves the document with 0x10 and takes its owner rights
    // away. That is why the next SetPassword is refused: the count stays at 2 and the password
    // stays empty.
    document.SetPermissions(Security::Permissions(0x10u));
    EXPECT_EQ(counter.count, 2);
    document.SetPassword(Security::kUserPassword, u"new");  // no owner rights now
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(document.GetPassword(Security::kUserPassword), u"");
    int32_t values[5];
    // Follows from the word 0x10: no encryption is recorded, so the first value is 3; neither
    // printing bit is set, which gives 1; 0x10 itself gives 6 for changes; 0x400 is missing, which
    // gives 3 for extraction; the last value is 2.
    document.GetEngineSecuritySettings(values);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], 6);
    EXPECT_EQ(values[3], 3);
    EXPECT_EQ(values[4], 2);
    // Without change tracking nothing is modified.
    document.SetSavedUndoPosition(-1);
    // A saved position of -1 would make the document modified if its word held 0x4, but 0x10 does
    // not include that bit.
    EXPECT_FALSE(document.IsModified());
    // The counter goes with this test: later posts must not reach it.
    ChangesNotifier::Instance().UnregisterDocumentListener(&counter, 0x200);
}

// Hears the document-level and page changes of every document, by flag.
struct DocumentChangeCounter : DocumentListener {
    // Registers for the documents of the whole program, not for one. The mask is kept because the
    // destructor has to unregister with the same value.
    explicit DocumentChangeCounter(uint32_t mask) : fMask(mask) {
        ChangesNotifier::Instance().RegisterDocumentListener(this, mask, [](Document*) { return true; }, 0);
    }
    ~DocumentChangeCounter() override { ChangesNotifier::Instance().UnregisterDocumentListener(this, fMask); }
    void DocumentChanged(Document*, const DocumentChanges& changes) override {
        for (const auto& entry : changes.GetChanges()) ++counts[entry.what];
    }
    uint32_t fMask;
    // Counts by the flag of each entry. Asking for a flag that was not heard adds it with 0, so a
    // test can compare with 0 directly.
    std::map<uint32_t, int> counts;
};

TEST_F(DocumentOpeningTest, ModalCountsAndClosingPostOnlyAtTheirEdges) {
    // Made before the documents and in the outer scope, so that it still listens when their
    // destructors run.
    DocumentChangeCounter counter(0x80 | 0x20);
    {
        // A document that never had a history or an engine document.
        Document document;
        EXPECT_EQ(document.GetEngineDocument(), nullptr);
        // Only the steps from 0 to 1 and from 1 to 0 post 0x80. Of the four calls here the first
        // and the last do so, which ends at 2.
        document.ChangeModalDisableCount(true);
        EXPECT_TRUE(document.IsDisabledByModal());
        EXPECT_EQ(counter.counts[0x80], 1);
        document.ChangeModalDisableCount(true);  // nested: 1 to 2
        document.ChangeModalDisableCount(false);  // 2 to 1
        EXPECT_EQ(counter.counts[0x80], 1);
        document.ChangeModalDisableCount(false);
        EXPECT_FALSE(document.IsDisabledByModal());
        EXPECT_EQ(counter.counts[0x80], 2);
        EXPECT_EQ(counter.counts[0x20], 0);
    }
    // The document was not told to close, so this one post came from its destructor.
    EXPECT_EQ(counter.counts[0x20], 1);
    {
        // Closing told once, also when the document goes afterwards.
        Document document{KvelSys::FileSpec(Copy(Sample(), "closing.pdf")), OpenOptions()};
        // Closing posts 0x20 and the destructor must see that it was told already: the count is 2
        // inside the block and still 2 after it.
        document.Closing();
        EXPECT_EQ(counter.counts[0x20], 2);
    }
    EXPECT_EQ(counter.counts[0x20], 2);
    // A new document has no label table.
    Document untitled;
    EXPECT_EQ(untitled.GetPageLabels(), nullptr);
    // PagesEnd names no page, and this document has none. The label must come back empty without
    // the iterator being read.
    EXPECT_EQ(untitled.GetPageLabel(untitled.PagesEnd()), u"");
}

TEST_F(DocumentOpeningTest, HostileFilesEndInOpenErrors) {
    const std::string sample = ReadAll(Sample());
    // Three ways to have no page: a file cut off after 100 bytes, one without any PDF structure,
    // and one that is well formed but whose page tree has no kids. All three must give the same
    // reason.
    const struct {
        const char* name;
        std::string bytes;
        int32_t reason;
    } cases[] = {
        {"cut.pdf", sample.substr(0, 100), DocumentOpenException::kFileInvalid},
        {"zeros.pdf", std::string(4096, '\0'), DocumentOpenException::kFileInvalid},
        {"empty-tree.pdf",
         "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
         "trailer<</Root 1 0 R>>\n%%EOF\n",
         DocumentOpenException::kFileInvalid},
    };
    for (const auto& c : cases) {
        const std::string path = fScratch.File(c.name);
        WriteAll(path, c.bytes);
        EXPECT_EQ(ReasonOfOpening(path), c.reason) << c.name;
    }
    const std::string missing = fScratch.File("missing.pdf");
    EXPECT_EQ(ReasonOfOpening(missing), DocumentOpenException::kFileNotFound);
    // Trying to open a missing file must not create it.
    EXPECT_NE(access(missing.c_str(), F_OK), 0);
    EXPECT_TRUE(TemporaryFiles().empty());
    // A page tree claiming ten billion pages with one kid: the one page.
    Document claimed{KvelSys::FileSpec(Copy(Corpus("poppler-67295-0.pdf"), "claimed.pdf")), OpenOptions()};
    EXPECT_EQ(claimed.GetPageCount(), 1u);
}

TEST_F(DocumentOpeningTest, SeededTruncationsAndFlipsOfCorpusFiles) {
    // The small files of the corpus, read once.
    std::vector<std::string> files;
    // Holding the small files in memory saves reading them again in each round, and the limit of
    // 12000 bytes keeps the cost of a round low.
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::string bytes = ReadAll(file);
        if (bytes.size() <= 12000) files.push_back(std::move(bytes));
    }
    ASSERT_FALSE(files.empty());
    // The seed is fixed, so with the same corpus each run makes the same mutants, and a round that
    // fails can be repeated.
    std::mt19937 random(290);
    const std::string path = fScratch.File("mutant.pdf");
    // Each open costs the engine's file work: two thousand keep the program
    // within seconds.
    for (int round = 0; round < 2000; ++round) {
        // A copy, so the changes of one round do not pile up in the files later rounds start from.
        std::string bytes = files[random() % files.size()];
        // Half of the rounds cut the file to a length from 0 to one less than it had. The others
        // change 1 to 8 bytes; the mask is between 1 and 255, so a flip does change its byte. The
        // loop draws its limit anew before each step, which makes small numbers of flips more
        // frequent.
        if (random() % 2 == 0 && !bytes.empty())
            bytes.resize(random() % bytes.size());
        else
            for (int flip = 0; flip < 1 + static_cast<int>(random() % 8) && !bytes.empty(); ++flip)
                bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        WriteAll(path, bytes);
        OpenOptions options;
        // Works on the mutant itself, so that two thousand rounds do not each add a working copy.
        options.flags = Document::kApplySecurity | Document::kWorkOnFile;
        // Both ends are accepted: a document with at least one page, or an open error. An
        // exception of another type leaves the loop and fails the test, and so does a crash or a
        // document without pages.
        try {
            Document document{KvelSys::FileSpec(path), options};
            EXPECT_GT(document.GetPageCount(), 0u);
        } catch (const DocumentOpenException&) {
        }
    }
}

TEST_F(DocumentOpeningTest, EveryCorpusFileOpensWithQpdfsPageCount) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    int encrypted = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        // This is -1 when qpdf cannot read the file. A document that opens all the same then fails
        // the comparison of page counts, since the two programs must agree on which files have
        // pages.
        const int expected = QpdfPages(file);
        OpenOptions options;
        // These are the corpus files themselves and not copies, so they are opened read-only.
        options.flags = Document::kApplySecurity | Document::kReadOnly;
        QpdfSecurity security;
        // Asked without a password, as the document is opened below. When qpdf gives no answer,
        // the page count is still compared and only the security checks are left out.
        const bool known = QpdfShowEncryption(file, "", security);
        try {
            Document document{KvelSys::FileSpec(file), options};
            EXPECT_EQ(static_cast<int>(document.GetPageCount()), expected) << file;
            if (!known) continue;
            encrypted += security.encrypted ? 1 : 0;
            EXPECT_EQ(document.GetPermissions().GetBits(),
                      PermissionsOfQpdf(security, Security::GetDefaultPermissions().GetBits()))
                << file;
            // No password was given, so the expected record is 0 for encrypted files too.
            EXPECT_EQ(document.GetEncryption(), EncryptionOfQpdf(security, "")) << file;
            EXPECT_EQ(SaveSecurityOf(document), SaveSecurityOfQpdf(security, document.GetEncryption())) << file;
        } catch (const DocumentOpenException& error) {
            // An open error is right only where qpdf found no page or could not read the file;
            // otherwise the message names the file and the reason.
            EXPECT_LE(expected, 0) << file << " reason " << error.GetReason();
        }
    }
    // The corpus holds an encrypted file that opens without a password.
    EXPECT_GT(encrypted, 0);
}

// Every right of the file's security, withheld one at a time from copies
// made by qpdf, opened with the user and with the owner password: the
// permission word, the encryption, the five save values and the read-only
// flag agree with what qpdf shows of the same file and password.
TEST_F(DocumentOpeningTest, PermissionsOfEncryptedCopiesAgreeWithQpdf) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // The first entry of a row is the key length and the rest are restrictions. Most rows withhold
    // one thing, two withhold several at once, and the last withholds nothing, so that the user
    // differs from the owner only by the owner rights.
    const std::vector<std::vector<std::string>> rows = {
        {"40", "--print=n"},
        {"40", "--modify=n"},
        {"40", "--extract=n"},
        {"40", "--annotate=n"},
        {"40", "--print=n", "--modify=n", "--extract=n", "--annotate=n"},
        {"128", "--use-aes=n", "--print=none"},
        {"128", "--use-aes=n", "--print=low"},
        {"128", "--use-aes=n", "--modify-other=n"},
        {"128", "--use-aes=y", "--annotate=n"},
        {"128", "--use-aes=y", "--annotate=n", "--form=n"},
        {"128", "--use-aes=y", "--form=n"},
        {"128", "--use-aes=y", "--assemble=n"},
        {"128", "--use-aes=y", "--extract=n"},
        {"128", "--use-aes=y", "--modify=annotate"},
        {"128", "--use-aes=y", "--modify=form"},
        {"128", "--use-aes=y", "--modify=assembly"},
        {"128", "--use-aes=y", "--modify=none", "--print=none", "--extract=n"},
        {"128", "--use-aes=y"},
    };
    const uint32_t defaults = Security::GetDefaultPermissions().GetBits();
    int index = 0;
    for (const auto& row : rows) {
        std::string name;
        // Joins the options into a label for the messages, such as "40 --print=n ", since the
        // target's name holds only a number.
        for (const auto& arg : row) name += arg + " ";
        const std::string target = fScratch.File("restricted" + std::to_string(index++) + ".pdf");
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner"};
        args.insert(args.end(), row.begin(), row.end());
        args.insert(args.end(), {"--", Sample(), target});
        ASSERT_EQ(ovtest::RunTool(args), 0) << name;
        // The same file is opened as its user and as its owner. The restrictions must show for the
        // first and vanish for the second, where the expected word is the default one.
        for (const std::string password : {"user", "owner"}) {
            QpdfSecurity security;
            ASSERT_TRUE(QpdfShowEncryption(target, password, security)) << name;
            ASSERT_TRUE(security.encrypted) << name;
            // Makes sure that qpdf took the password in the role the test means, because the
            // expected values below depend on it.
            EXPECT_EQ(security.ownerPassword, password == "owner") << name;
            OpenOptions options;
            options.password = AnsiStringToUni16(password);
            Document document{KvelSys::FileSpec(target), options};
            const uint32_t expected = PermissionsOfQpdf(security, defaults);
            EXPECT_EQ(document.GetPermissions().GetBits(), expected) << name << password;
            EXPECT_EQ(document.GetEncryption(), EncryptionOfQpdf(security, password)) << name << password;
            EXPECT_EQ(SaveSecurityOf(document), SaveSecurityOfQpdf(security, document.GetEncryption()))
                << name << password;
            // The read-only flag follows bit 0x10 alone. A copy made with --modify=annotate still
            // allows annotations but withholds other changes, so it opens read-only; one with
            // --print=none stays writable.
            EXPECT_EQ((document.GetOpenFlags() & Document::kReadOnly) != 0, (expected & 0x10) == 0)
                << name << password;
            EXPECT_EQ(document.HasOwnerPassword(), password == "owner") << name;
            if (password == "user") {
                // A wrong owner password leaves the security as it was.
                EXPECT_FALSE(document.UnlockWithOwnerPassword(u"wrong"));
                EXPECT_EQ(document.GetPermissions().GetBits(), expected) << name;
                EXPECT_EQ(document.GetPassword(Security::kOwnerPassword), u"");
                // Owner rights come from the password, not from the word.
                EXPECT_FALSE(document.HasPermission(Security::kOwnerRights));
                EXPECT_TRUE(document.UnlockWithOwnerPassword(u"owner")) << name;
                EXPECT_TRUE(document.HasPermission(Security::kOwnerRights));
            }
        }
        {
            // Without the flag to apply it, the file's security changes
            // nothing of the default word.
            OpenOptions options;
            // Zero leaves out kApplySecurity, while the password is still needed to open the file
            // at all. The restrictions of the row must then leave no trace in the word or in the
            // read-only flag.
            options.flags = 0;
            options.password = u"user";
            Document document{KvelSys::FileSpec(target), options};
            EXPECT_EQ(document.GetPermissions().GetBits(), defaults) << name;
            EXPECT_EQ(document.GetOpenFlags() & Document::kReadOnly, 0u) << name;
        }
    }
    {
        // An empty user password opens without a question and records no
        // encryption.
        const std::string target = fScratch.File("open-aes.pdf");
        // Only the user password is empty; the owner password keeps the restriction in force for
        // whoever opens the file without one.
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--print=low", "--",
                                   Sample(), target}),
                  0);
        QpdfSecurity security;
        ASSERT_TRUE(QpdfShowEncryption(target, "", security));
        fAnswers = {{}, 0};
        Document document{KvelSys::FileSpec(target), OpenOptions()};
        EXPECT_EQ(fAnswers.asked, 0);
        // Only high resolution printing is withheld, so the expected word is the default one less
        // 0x2000 and 0x1000. Permissions are taken from the file even though the encryption is
        // recorded as 0.
        EXPECT_EQ(document.GetPermissions().GetBits(), PermissionsOfQpdf(security, defaults));
        EXPECT_EQ(document.GetEncryption(), 0);
        EXPECT_EQ(SaveSecurityOf(document), SaveSecurityOfQpdf(security, 0));
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentOpeningTest, FindPageAnswersThePageOfAContentIdentity) {
    const std::string file = fScratch.File("three.pdf");
    // Takes the first page of the sample three times. The pages look the same, so a lookup that
    // went by anything but the identity could not tell them apart.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--empty", "--pages", Sample(), "1", Sample(), "1", Sample(), "1", "--",
                               file}),
              0);
    Document document{KvelSys::FileSpec(file), OpenOptions()};
    ASSERT_EQ(document.GetPageCount(), 3u);
    // Each identity must lead back to the very position it came from, not just to some page with
    // equal content.
    for (auto it = document.PagesBegin(); it != document.PagesEnd(); ++it) {
        const std::shared_ptr<PageContent> content = (*it)->GetContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(document.FindPage(content->GetID()), it);
    }
    // No page has the identity of a content of another document, nor 0.
    Document other(KvelObj::Rectangle(0, 0, 1000, 1000));
    // Taken from a document that stays open, so the identity is in use while the first document is
    // asked for it. It must be unknown there, which also shows that the two documents do not
    // number their contents alike.
    const uint64_t foreign = (*other.PagesBegin())->GetContent()->GetID();
    EXPECT_EQ(other.FindPage(foreign), other.PagesBegin());
    EXPECT_EQ(document.FindPage(foreign), document.PagesEnd());
    EXPECT_EQ(document.FindPage(0), document.PagesEnd());
    EXPECT_EQ(document.FindPage(UINT64_MAX), document.PagesEnd());
    // Pages are read for it; no content is parsed (the fixture counts).
}

// A copy of a corpus file with a CMYK output intent (written by pikepdf),
// opened from the file and over its engine document: the intent is known
// when the load announces the pages.
TEST_F(DocumentOpeningTest, TheOutputIntentIsReadBeforeThePagesAreAnnounced) {
    std::string icc;
    ovtest::RunToolCapture({"sh", "-c", "ls -d /usr/share/ghostscript/*/iccprofiles | head -1"}, icc);
    if (icc.empty()) GTEST_SKIP() << "no ICC profiles of Ghostscript";
    // Drops the line break at the end of the output, which would otherwise become part of the
    // folder's name in the script's argument.
    icc.pop_back();
    const std::string file = fScratch.File("intent.pdf");
    // The arguments are the source file, the target and the folder of the profiles. N is 4 for the
    // four colour components of CMYK, and the condition identifier "Cond" is what the checks below
    // look for.
    const char* script =
        "import pikepdf,sys\n"
        "p=pikepdf.open(sys.argv[1])\n"
        "s=pikepdf.Stream(p, open(sys.argv[3]+'/default_cmyk.icc','rb').read()); s.N=4\n"
        "p.Root.OutputIntents=pikepdf.Array([pikepdf.Dictionary(Type=pikepdf.Name.OutputIntent,\n"
        "  S=pikepdf.Name.GTS_PDFX, OutputConditionIdentifier=pikepdf.String('Cond'), Info=pikepdf.String('Info'),\n"
        "  DestOutputProfile=s)])\n"
        "p.save(sys.argv[2])\n";
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", script, Sample(), file, icc}), 0);
    // Notes at the moment of each announcement whether the intent was there. Asking after the
    // constructor has returned would not show in which order the load did its work.
    struct Loads : DocumentListener {
        void DocumentChanged(Document* document, const DocumentChanges& changes) override {
            for (const auto& entry : changes.GetChanges())
                if ((entry.what & 0x1000) != 0) seen.push_back(document->GetOutputIntent() != nullptr);
        }
        std::vector<bool> seen;
    } loads;
    ChangesNotifier::Instance().RegisterDocumentListener(&loads, 0x1000, [](Document*) { return true; }, 0);
    {
        Document document{KvelSys::FileSpec(file), OpenOptions()};
        ASSERT_NE(document.GetOutputIntent(), nullptr);
        EXPECT_EQ(document.GetOutputIntent()->fOutputConditionIdentifier, u"Cond");
    }
    {
        // The second way in: the binding is made over an engine document by hand and handed to the
        // document, which takes it over through the moved pointer.
        std::unique_ptr<PdfDocument> binding(new PdfDocument);
        binding->Bind(new GODocument(KvelColor::ToEnginePath(KvelSys::FileSpec(file)), GBuffer("")), false, true);
        Document document(std::move(binding));
        ASSERT_NE(document.GetOutputIntent(), nullptr);
        EXPECT_EQ(document.GetOutputIntent()->fOutputConditionIdentifier, u"Cond");
        // Reverting keeps it: the file's intent has not changed.
        document.RevertToSaved();
        EXPECT_NE(document.GetOutputIntent(), nullptr);
    }
    ChangesNotifier::Instance().UnregisterDocumentListener(&loads, 0x1000);
    // One entry for each load in order: the document opened from the file, the one made over the
    // binding, and its revert. A false would mean that the pages were announced before the intent
    // was read.
    EXPECT_EQ(loads.seen, std::vector<bool>({true, true, true}));
}

namespace document_opening_test {

using document_edge_cases::DocumentEdgeCase;
using document_edge_cases::RunDocumentEdgeCases;

// Well formed as far as the catalog and the page tree go, but Kids is empty and Count is 0, so
// there is no page to build a document from. Several rows of the tables below use it.
const char kEmptyPageTree[] =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

}  // namespace document_opening_test

// The edge cases of the editable document, in one table (the tests above
// check several of them further).
TEST_F(DocumentOpeningTest, EdgeCasesOfTheEditableDocument) {
    const std::vector<DocumentEdgeCase> cases = {
        {"a constructor that fails leaves no document in the list",
         [this] {
             // Taken inside the row, so the comparison covers this failed opening alone and not
             // the whole test.
             const size_t before = ListedDocuments();
             const std::string file = fScratch.File("no-pages.pdf");
             WriteAll(file, kEmptyPageTree);
             EXPECT_EQ(ReasonOfOpening(file), DocumentOpenException::kFileInvalid);
             EXPECT_EQ(ListedDocuments(), before);
         }},
        {"without permission 0x4 nothing is modified, whatever the history",
         [] {
             Document document(KvelObj::Rectangle(0, 0, 1000, 1000));
             // A saved position of -1 is one the undo history does not stand at, so the document
             // counts as modified. That gives the permission something to suppress.
             document.SetSavedUndoPosition(-1);
             EXPECT_TRUE(document.IsModified());
             // Clears 0x4 and keeps the other bits, so the change in the answer comes from this
             // bit alone; the saved position is still -1.
             document.SetPermissions(Security::Permissions(document.GetPermissions().GetBits() & ~0x4u));
             EXPECT_FALSE(document.IsModified());
         }},
        {"FindPage of an identity no page has is PagesEnd",
         [] {
             Document document(KvelObj::Rectangle(0, 0, 1000, 1000));
             const uint64_t own = (*document.PagesBegin())->GetContent()->GetID();
             EXPECT_EQ(document.FindPage(own), document.PagesBegin());
             // The document has a single page, so an identity 1000 away from its own belongs to
             // none of its contents.
             EXPECT_EQ(document.FindPage(own + 1000), document.PagesEnd());
         }},
        {"a new document's page label is empty",
         [] {
             Document document(KvelObj::Rectangle(0, 0, 1000, 1000));
             EXPECT_EQ(document.GetPageLabels(), nullptr);
             EXPECT_EQ(document.GetPageLabel(document.PagesBegin()), u"");
         }},
        {"SetReport (-3) leaves the certified-document report unchanged",
         [this] {
             Document document{KvelSys::FileSpec(Copy(Sample(), "report.pdf")), OpenOptions()};
             // Holding the pointer keeps the loaded report alive, so an equal address below means
             // the same object and not a new one at the same place.
             const std::shared_ptr<KvelCertify::Report> loaded = document.GetCertifyReport();
             ASSERT_NE(loaded, nullptr);
             document.SetReport(Document::kCertifyReportID, std::make_shared<KvelCertify::Report>());
             EXPECT_EQ(document.GetCertifyReport(), loaded);
             Document fresh;
             // The refusal does not depend on a report being there: a new document has none, and
             // it still has none afterwards.
             fresh.SetReport(Document::kCertifyReportID, std::make_shared<KvelCertify::Report>());
             EXPECT_EQ(fresh.GetCertifyReport(), nullptr);
         }},
        {"a disable and an enable post 0x80 at 0 to 1 and 1 to 0; nested ones post nothing",
         [] {
             DocumentChangeCounter counter(0x80);
             Document document;
             // The count runs 1, 2, 1, 0. The first step and the last cross between 0 and 1 and
             // post; the two in the middle do not.
             for (bool step : {true, true, false, false}) document.ChangeModalDisableCount(step);
             EXPECT_EQ(counter.counts[0x80], 2);
         }},
        {"a document that never had a history or an engine document posts 0x20 once at its end",
         [] {
             // Outside the inner block on purpose: the post comes when the document ends, and the
             // counter must still be registered then.
             DocumentChangeCounter counter(0x20);
             {
                 Document document;
                 EXPECT_EQ(document.GetEngineDocument(), nullptr);
             }
             EXPECT_EQ(counter.counts[0x20], 1);
         }},
    };
    RunDocumentEdgeCases(cases);
}

// The edge cases of opening and loading, in one table.
TEST_F(DocumentOpeningTest, EdgeCasesOfOpeningAndLoading) {
    const std::vector<DocumentEdgeCase> cases = {
        {"a write-protected file opens read-only on itself; no temporary file is made or deleted",
         [this] {
             const std::string file = Copy(Sample(), "protected.pdf");
             // Mode 0444 does not stop root from writing, so as root the check moves to a child
             // that has become another user. Any other user can protect the file from itself.
             if (geteuid() == 0) {
                 EXPECT_EQ(ExitOfOpeningAsNobody(file), 0);
             } else {
                 ASSERT_EQ(chmod(file.c_str(), 0444), 0);
                 Document document{KvelSys::FileSpec(file), OpenOptions()};
                 EXPECT_NE(document.GetOpenFlags() & Document::kReadOnly, 0u);
                 EXPECT_FALSE(document.IsWorkingOnCopy());
             }
             EXPECT_TRUE(TemporaryFiles().empty());
         }},
        {"flags 0x8 work on the file itself even when it is writable",
         [this] {
             const std::string file = Copy(Sample(), "own.pdf");
             OpenOptions options;
             options.flags = Document::kApplySecurity | Document::kWorkOnFile;
             Document document{KvelSys::FileSpec(file), options};
             EXPECT_FALSE(document.IsWorkingOnCopy());
             // Working on the file itself is not the same as read-only: this file is writable, so
             // changes would go straight into it.
             EXPECT_EQ(document.GetOpenFlags() & Document::kReadOnly, 0u);
             std::string path;
             document.GetWorkingFile().GetPath(path);
             EXPECT_EQ(path, file);
             EXPECT_TRUE(TemporaryFiles().empty());
         }},
        {"documents of one file get the base name, then 1, then 2 before the extension",
         [this] {
             const std::string file = Copy(Sample(), "same.pdf");
             // Keeps the three documents open at the same time. If each went before the next was
             // opened, its working copy would be gone and the plain name free again.
             std::vector<std::unique_ptr<Document>> documents;
             std::vector<std::string> names;
             for (int i = 0; i < 3; ++i) {
                 documents.emplace_back(new Document(KvelSys::FileSpec(file), OpenOptions()));
                 std::string name;
                 documents.back()->GetWorkingFile().GetName(name);
                 names.push_back(name);
             }
             EXPECT_EQ(names, std::vector<std::string>({"same.pdf", "same1.pdf", "same2.pdf"}));
         }},
        {"an empty password asks once: the right answer opens and is the user password, a wrong one is final",
         [this] {
             // Leaves only this row; the others do not need qpdf and still run.
             if (!ovtest::HaveTool("qpdf")) return;
             const std::string file = fScratch.File("locked-aes.pdf");
             ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--", Sample(),
                                        file}),
                       0);
             fAnswers = {{u"user"}, 0};
             {
                 Document document{KvelSys::FileSpec(file), OpenOptions()};
                 EXPECT_EQ(fAnswers.asked, 1);
                 EXPECT_EQ(document.GetPassword(Security::kUserPassword), u"user");
             }
             fAnswers = {{u"wrong", u"user"}, 0};
             EXPECT_EQ(ReasonOfOpening(file), DocumentOpenException::kWrongPassword);
             EXPECT_EQ(fAnswers.asked, 1);
             // Removes the answers that were not used, so a question in a later row gets an empty
             // password and not "user".
             fAnswers = {{}, 0};
         }},
        {"a page tree that yields no page fails with ERROR_FILE_INVALID",
         [this] {
             const std::string file = fScratch.File("empty-tree.pdf");
             WriteAll(file, kEmptyPageTree);
             EXPECT_EQ(ReasonOfOpening(file), DocumentOpenException::kFileInvalid);
             // The open failed in the constructor, so the working copy had to be removed without
             // the destructor of a finished document.
             EXPECT_TRUE(TemporaryFiles().empty());
         }},
        {"a pre-open hook that returned true: modified with nothing to undo, until a save",
         [this] {
             // Here the hook must go before the next row opens a file, or that document would
             // start out modified as well.
             struct ClearHooks {
                 ~ClearHooks() { ClearPreOpenHooks(); }
             } clear;
             RegisterPreOpenHook([](const KvelSys::FileSpec&, const OpenOptions&) { return true; });
             Document document{KvelSys::FileSpec(Copy(Sample(), "hook.pdf")), OpenOptions()};
             EXPECT_TRUE(document.IsModified());
             // There is no step to undo, so the modified state comes from the hook's answer alone,
             // and undoing could not clear it. Saving does.
             EXPECT_EQ(document.GetActionList().GetSize(), 0u);
             EXPECT_TRUE(document.Save());
             EXPECT_FALSE(document.IsModified());
         }},
        {"LoadFromPdf on a built document does nothing; Unload and LoadFromPdf give new pages of the same engine pages",
         [this] {
             Document document{KvelSys::FileSpec(Copy(Sample(), "reload.pdf")), OpenOptions()};
             // The page objects do not outlast the Unload below, so the engine pages and the
             // identities are noted beforehand; after it only these notes and the number of pages
             // are used.
             std::vector<Page*> pages(document.PagesBegin(), document.PagesEnd());
             std::vector<GOPage*> enginePages;
             std::vector<uint64_t> contents;
             for (Page* page : pages) {
                 enginePages.push_back(page->GetPdfPage()->GetPage());
                 contents.push_back(page->GetContent()->GetID());
             }
             document.LoadFromPdf();
             // Compares the addresses in order, so pages that were rebuilt or moved would both
             // show.
             EXPECT_EQ(std::vector<Page*>(document.PagesBegin(), document.PagesEnd()), pages);
             document.Unload();
             EXPECT_EQ(document.GetPageCount(), 0u);
             EXPECT_FALSE(document.IsLoaded());
             document.LoadFromPdf();
             ASSERT_EQ(document.GetPageCount(), pages.size());
             for (size_t index = 0; index < pages.size(); ++index) {
                 // The new page is bound to the same engine page, but its content has a new
                 // identity. An identity noted before an Unload therefore no longer finds its
                 // page.
                 Page* page = *(document.PagesBegin() + static_cast<std::ptrdiff_t>(index));
                 EXPECT_EQ(page->GetPdfPage()->GetPage(), enginePages[index]);
                 EXPECT_NE(page->GetContent()->GetID(), contents[index]);
             }
         }},
        {"RevertToSaved leaves an empty undo history and the document unmodified",
         [this] {
             Document document{KvelSys::FileSpec(Copy(Sample(), "revert.pdf")), OpenOptions()};
             // Makes the document modified without any undo step. The assertion makes sure of it,
             // since a revert of an unmodified document would prove nothing.
             document.SetSavedUndoPosition(-1);
             ASSERT_TRUE(document.IsModified());
             document.RevertToSaved();
             EXPECT_EQ(document.GetActionList().GetSize(), 0u);
             EXPECT_FALSE(document.IsModified());
             EXPECT_FALSE(document.GetModifiedFlag());
         }},
    };
    RunDocumentEdgeCases(cases);
}

// The edge cases of security and permissions, in one table.
TEST_F(DocumentOpeningTest, EdgeCasesOfSecurity) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // Needs a password; and one that opens without any but forbids changes.
    const std::string locked = fScratch.File("security-locked.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--", Sample(), locked}),
              0);
    const std::string frozen = fScratch.File("security-frozen.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--", Sample(),
                               frozen}),
              0);
    // Builds options with exactly the flags given. The default applies the file's security, and a
    // row passes 0 to leave that out.
    auto withPassword = [](const KvelSys::Core::uni16string& password, uint32_t flags = Document::kApplySecurity) {
        OpenOptions options;
        options.flags = flags;
        options.password = password;
        return options;
    };
    const std::vector<DocumentEdgeCase> cases = {
        {"owner rights with the owner password; with the user password only after the unlock",
         [&] {
             // Both documents stay open on the same file, so the rights must belong to each
             // document and not to the file.
             Document owner{KvelSys::FileSpec(locked), withPassword(u"owner")};
             EXPECT_TRUE(owner.HasPermission(Security::kOwnerRights));
             Document user{KvelSys::FileSpec(locked), withPassword(u"user")};
             EXPECT_FALSE(user.HasPermission(Security::kOwnerRights));
             EXPECT_TRUE(user.UnlockWithOwnerPassword(u"owner"));
             EXPECT_TRUE(user.HasPermission(Security::kOwnerRights));
         }},
        {"after an unlock the stored owner password answers; the file is not opened again",
         [&] {
             Document user{KvelSys::FileSpec(locked), withPassword(u"user")};
             ASSERT_TRUE(user.UnlockWithOwnerPassword(u"owner"));
             std::string working;
             user.GetWorkingFile().GetPath(working);
             // Deletes the working copy under the open document. The unlock that follows can then
             // succeed only by comparing with the stored password, and the wrong one must be
             // refused in the same way.
             ASSERT_EQ(::unlink(working.c_str()), 0);
             EXPECT_TRUE(user.UnlockWithOwnerPassword(u"owner"));
             EXPECT_FALSE(user.UnlockWithOwnerPassword(u"user"));
         }},
        {"SetPassword without owner rights changes nothing and posts nothing",
         [&] {
             Document user{KvelSys::FileSpec(locked), withPassword(u"user")};
             // Registered after the file was opened, so posts made while opening do not count.
             DocumentChangeCounter counter(0x200);
             user.SetPassword(Security::kUserPassword, u"other");
             user.SetPassword(Security::kOwnerPassword, u"other");
             EXPECT_EQ(user.GetPassword(Security::kUserPassword), u"user");
             EXPECT_EQ(user.GetPassword(Security::kOwnerPassword), u"");
             EXPECT_EQ(counter.counts[0x200], 0);
         }},
        {"SetPermissions with the current word posts nothing; SetPassword with the current value posts 0x200",
         [&] {
             Document owner{KvelSys::FileSpec(locked), withPassword(u"owner")};
             DocumentChangeCounter counter(0x200);
             owner.SetPermissions(owner.GetPermissions());
             EXPECT_EQ(counter.counts[0x200], 0);
             // Unlike the permission word, a password is not compared with the stored value first,
             // so setting the same one again still posts.
             owner.SetPassword(Security::kOwnerPassword, owner.GetPassword(Security::kOwnerPassword));
             EXPECT_EQ(counter.counts[0x200], 1);
         }},
        {"a file that forbids changes opens read-only though the file is writable",
         [&] {
             Document document{KvelSys::FileSpec(frozen), withPassword(u"")};
             // Read-only comes from the file's security here and not from its mode, so there is a
             // working copy. A file the process may not write to is opened on itself.
             EXPECT_TRUE(document.IsWorkingOnCopy());
             EXPECT_FALSE(document.GetPermissions().Contains(Security::kWrite));
             EXPECT_NE(document.GetOpenFlags() & Document::kReadOnly, 0u);
         }},
        {"open flags without 0x4 keep the default permission word",
         [&] {
             // The file forbids changes, but with flags of 0 that is not applied, so the same file
             // as in the row above is not read-only.
             Document document{KvelSys::FileSpec(frozen), withPassword(u"", 0)};
             EXPECT_EQ(document.GetPermissions(), Security::GetDefaultPermissions());
             EXPECT_EQ(document.GetOpenFlags() & Document::kReadOnly, 0u);
         }},
        {"GetPassword (2) is empty",
         [&] {
             Document owner{KvelSys::FileSpec(locked), withPassword(u"owner")};
             EXPECT_EQ(owner.GetPassword(2), u"");
         }},
        {"a wrong password to unlock a file that needs one is refused and changes nothing",
         [&] {
             Document user{KvelSys::FileSpec(locked), withPassword(u"user")};
             // A copy of the word, so the comparison after the refused unlock is with the state
             // before it.
             const Security::Permissions before = user.GetPermissions();
             EXPECT_FALSE(user.UnlockWithOwnerPassword(u"wrong"));
             EXPECT_EQ(user.GetPermissions(), before);
             EXPECT_FALSE(user.HasOwnerPassword());
             EXPECT_EQ(user.GetPassword(Security::kUserPassword), u"user");
         }},
    };
    RunDocumentEdgeCases(cases);
    // By now the documents of all rows have gone, including the one whose working copy was deleted
    // early; ending without its file must not leave anything behind either.
    EXPECT_TRUE(TemporaryFiles().empty());
}
