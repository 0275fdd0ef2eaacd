// The document selections by data format, encryption, permissions, binding
// and file flags, on fixture files and on corpus files that qpdf encrypted
// or linearized (qpdf --show-encryption and --check-linearization as the
// oracles), and their stored forms.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

class GOVDocumentSelectionsTest : public govfixture::FixtureTest {
protected:
    // A corpus file run through qpdf with the options; empty on failure.
    std::string Qpdf(const std::string& name, const std::vector<std::string>& options) {
        // Unlike a pure encryption helper, this one adds no "--" of its own, because --linearize
        // needs none. Encryption options must bring their closing "--", or qpdf would read the
        // input path as one of them.
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(ovtest::CorpusDir() + "/160F-2019.pdf");
        const std::string out = fScratch.File(name);
        args.push_back(out);
        return ovtest::RunTool(args) == 0 ? out : std::string();
    }
    // A file the engine refuses leaves this function as a GException, which one test below
    // expects.
    std::unique_ptr<GODocument> OpenFile(const std::string& path) {
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // A one-page document whose catalog has the entries added.
    std::unique_ptr<GODocument> WithCatalog(const std::string& name, const std::string& entries,
                                            const std::vector<std::string>& more = {}) {
        // The position in the list is the object number: the catalog is 1, the pages object 2 and
        // the page 3. The first string in `more` thus becomes object 4, and `entries` can refer to
        // it as "4 0 R".
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>",
                                            govfixture::kPagesObject, govfixture::kPageObject};
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }
};

// The selection is asked directly, without a chain or a selection stack, so the answer is its own
// verdict on the document.
bool Selects(GOVDocumentSelect& selection, GODocument& document) { return selection.SelectDocument(&document); }

}  // namespace

TEST_F(GOVDocumentSelectionsTest, UnencryptedAgainstMustBeOption) {
    // Type 0 means "not encrypted". The last argument decides whether meeting the type selects the
    // document or rules it out, so the two answers must be opposite.
    GOVSelectByDocEncryption must(0, GString(), true);
    GOVSelectByDocEncryption mustNot(0, GString(), false);
    EXPECT_TRUE(Selects(must, *fDocument));
    EXPECT_FALSE(Selects(mustNot, *fDocument));
    // Every type that admits "not encrypted", and only those.
    for (int32_t type = -1; type <= 12; ++type) {
        // The loop runs one past each end of the types 0 to 11 on purpose: -1 and 12 must behave
        // like type 0.
        const bool admits = type <= 0 || type > 11 || type == 4 || type == 5 || type == 6 || type == 9 || type == 11;
        GOVSelectByDocEncryption select(type, GString(), true);
        EXPECT_EQ(Selects(select, *fDocument), admits) << type;
    }
}

TEST_F(GOVDocumentSelectionsTest, EncryptionOfQpdfFiles) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* shown;  // what qpdf --show-encryption states
        std::vector<int32_t> meeting;
    } const cases[] = {
        {"r2.pdf", {"--encrypt", "", "o", "40", "--"}, "R = 2", {1, 4, 6}},
        {"r3.pdf", {"--encrypt", "", "o", "128", "--use-aes=n", "--"}, "R = 3", {2, 5, 6}},
        {"r4.pdf", {"--encrypt", "", "o", "128", "--use-aes=n", "--force-V4", "--"}, "R = 4", {6, 8, 9}},
        {"aes.pdf", {"--encrypt", "", "o", "128", "--use-aes=y", "--"}, "AESv2", {6, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Qpdf(c.name, c.options);
        ASSERT_FALSE(file.empty());
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", file}, shown), 0);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        std::unique_ptr<GODocument> document = OpenFile(file);
        std::vector<int32_t> meeting;
        for (int32_t type = 0; type <= 11; ++type) {
            GOVSelectByDocEncryption select(type, GString(), true);
            if (Selects(select, *document)) meeting.push_back(type);
            // Turning the requirement round must flip the answer for each type, including those
            // the file does not meet.
            GOVSelectByDocEncryption negated(type, GString(), false);
            EXPECT_NE(Selects(negated, *document), Selects(select, *document)) << type;
        }
        EXPECT_EQ(meeting, c.meeting);
    }
}

TEST_F(GOVDocumentSelectionsTest, KindsOfTheTypes) {
    // Kind 4 (standard handler, unsupported parameters, such as V 2 with
    // R 4) meets type 7 only; kind 2 (another handler) type 3 only.
    for (int32_t type = 0; type <= 11; ++type) {
        // The masks are tested without a document. The answer must be true for the one type named
        // and false for the other eleven, so a bit added to a wrong type fails here.
        EXPECT_EQ((GOVSelectByDocEncryption::KindsOfType(type) & 4) != 0, type == 7) << type;
        EXPECT_EQ((GOVSelectByDocEncryption::KindsOfType(type) & 2) != 0, type == 3) << type;
    }
}

TEST_F(GOVDocumentSelectionsTest, AnotherSecurityHandlerDoesNotOpen) {
    // A file whose handler is not "Standard" (written by hand, since no tool
    // here makes one) is refused when it is opened, so kind 2 and type 3
    // meet only in the table above.
    std::string file = govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                                 govfixture::kPageObject, "<< /Filter /OtherSecurity /V 1 /R 2 >>"});
    // The 11 characters of "/Root 1 0 R" are written back with /Encrypt and /ID behind them.
    // /Encrypt points to object 4, the last string in the list above, so adding an object before
    // it would require a new number here.
    file.replace(file.find("/Root 1 0 R"), 11, "/Root 1 0 R /Encrypt 4 0 R /ID [<00> <00>]");
    const std::string path = fScratch.File("otherhandler.pdf");
    govfixture::WriteFile(path, file);
    // The exception has to come from opening the file, before any selection could be asked.
    EXPECT_THROW(OpenFile(path), GException);
}

TEST_F(GOVDocumentSelectionsTest, PermissionsOfQpdfFiles) {
    // Unencrypted: every permission granted, so flag 4 in state on selects
    // nothing.
    GOVSelectByDocPermissions modify(4, true);
    EXPECT_FALSE(Selects(modify, *fDocument));
    // 12 is outside the permission codes 1 to 9. Such a flag selects the document even though
    // nothing is denied in it.
    GOVSelectByDocPermissions outside(12, true);
    EXPECT_TRUE(Selects(outside, *fDocument));
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string locked = Qpdf("nomodify.pdf", {"--encrypt", "", "o", "128", "--modify=none", "--"});
    ASSERT_FALSE(locked.empty());
    std::string shown;
    ovtest::RunToolCapture({"qpdf", "--show-encryption", locked}, shown);
    EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
    std::unique_ptr<GODocument> document = OpenFile(locked);
    // State on selects a document that denies the permission, the opposite of what the flag's name
    // may suggest. --modify=none takes away code 4, so this file is selected while the unencrypted
    // one was not.
    GOVSelectByDocPermissions lockedModify(4, true);
    EXPECT_TRUE(Selects(lockedModify, *document));

    // Revision 2 with printing: both print bits, so flags 1, 2 and 3 read as
    // set; without printing none does.
    for (const bool print : {true, false}) {
        // A 40-bit key has one switch for printing. Each of the flags 1 to 3 must therefore give
        // the same answer: selected with --print=n, not selected with --print=y.
        const std::string r2 =
            Qpdf(print ? "r2print.pdf" : "r2noprint.pdf", {"--encrypt", "", "o", "40", print ? "--print=y" : "--print=n", "--"});
        ASSERT_FALSE(r2.empty());
        ovtest::RunToolCapture({"qpdf", "--show-encryption", r2}, shown);
        EXPECT_NE(shown.find(print ? "print high resolution: allowed" : "print high resolution: not allowed"),
                  std::string::npos)
            << shown;
        std::unique_ptr<GODocument> opened = OpenFile(r2);
        for (int32_t flag = 1; flag <= 3; ++flag) {
            GOVSelectByDocPermissions select(flag, true);
            EXPECT_EQ(Selects(select, *opened), !print) << flag;
        }
    }
}

TEST_F(GOVDocumentSelectionsTest, DataFormat) {
    // The hex stream stands for the bytes 41, 42 and 43 but is itself written in plain characters.
    // The format is judged by the bytes in the file, so the filter does not make the document
    // binary.
    const std::string hex = govfixture::Stream("/Filter /ASCIIHexDecode", "414243>");
    const std::string ascii = govfixture::Stream("", "0 0 m 10 10 l S");
    // One byte of value 128 is enough for a binary document. The closing parenthesis is no hex
    // digit, so the escape ends after 80.
    const std::string high = govfixture::Stream("", std::string("0 0 m (\x80) Tj"));
    struct Case {
        const char* name;
        std::string stream;
        bool binary;
    } const cases[] = {{"ascii filters and text", hex, false}, {"one byte of 128", high, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain stream becomes object 4 and the case's stream object 5, both reachable from
        // the catalog. With the plain one first, the binary answer has to come from looking beyond
        // the first stream.
        std::unique_ptr<GODocument> document = WithCatalog(
            std::string("format") + (c.binary ? "b" : "a") + ".pdf", "/X 4 0 R /Y 5 0 R", {ascii, c.stream});
        GOVSelectByDocDataFormat binary(1);
        GOVSelectByDocDataFormat text(2);
        // Format 7 is not a known one and must answer as format 2 does.
        GOVSelectByDocDataFormat other(7);
        EXPECT_EQ(Selects(binary, *document), c.binary);
        EXPECT_EQ(Selects(text, *document), !c.binary);
        EXPECT_EQ(Selects(other, *document), !c.binary);
        // Every object after the document gets the document's answer.
        GSharedObject<GOPage> page = document->GetPage(0);
        // The page is put to the same selection object that has already judged the document.
        // SelectDocument has to run first, because the answer given there is the one repeated
        // here.
        EXPECT_EQ(binary.SelectBeginPage(page.Get()), c.binary);
    }
}

TEST_F(GOVDocumentSelectionsTest, Binding) {
    struct Case {
        const char* entries;
        int32_t binding;
    } const cases[] = {
        {"/ViewerPreferences << /Direction /R2L >>", 2},
        {"/ViewerPreferences << /Direction /L2R >>", 1},
        {"", 1},
        {"/ViewerPreferences << /Direction (R2L) /PageDirection /R2L >>", 2},
        {"/ViewerPreferences << /Direction /L2R /PageDirection /R2L >>", 1},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The counter gives each document a file name of its own.
        std::unique_ptr<GODocument> document = WithCatalog("binding" + std::to_string(n++) + ".pdf", c.entries);
        EXPECT_EQ(document->GetBinding(), c.binding);
        GOVSelectByBinding left(1), right(2);
        EXPECT_EQ(Selects(left, *document), c.binding == 1);
        EXPECT_EQ(Selects(right, *document), c.binding == 2);
    }
    // Stored bindings other than 2 read back as left.
    for (const int32_t stored : {0, 1, 2, 3}) {
        govtest::GOVTStoredAction action;
        action.values.PutLong(1, stored);
        // The selection starts as right, so the stored values 0, 1 and 3 have to change it to left
        // and cannot pass by being ignored.
        GOVSelectByBinding select(2);
        select.LoadParameters(action.values);
        EXPECT_EQ(select.GetBinding(), stored == 2 ? 2 : 1) << stored;
    }
    GString description;
    GOVSelectByBinding(2).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select if binding is right");
}

TEST_F(GOVDocumentSelectionsTest, FastWebViewBeforeAndAfterAppendedBytes) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string linear = Qpdf("linear.pdf", {"--linearize"});
    ASSERT_FALSE(linear.empty());
    std::string checked;
    // qpdf must accept the file as linearized first; otherwise the engine's answer below would
    // prove nothing.
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check-linearization", linear}, checked), 0) << checked;
    {
        // The block ends the document's life before the file is changed underneath it.
        std::unique_ptr<GODocument> document = OpenFile(linear);
        EXPECT_TRUE(document->GetGADoc().IsFastWebView());
        // State on selects a document that lacks the property, so an intact linearized file is
        // picked by state off.
        GOVSelectDocumentFlags notFast(2, true);
        EXPECT_FALSE(Selects(notFast, *document));
        GOVSelectDocumentFlags fast(2, false);
        EXPECT_TRUE(Selects(fast, *document));
        // Flag 1 works with the opposite sense to flag 2: state on asks for a repaired document,
        // and this one opened without repair.
        GOVSelectDocumentFlags repaired(1, true), sound(1, false);
        EXPECT_FALSE(Selects(repaired, *document));
        EXPECT_TRUE(Selects(sound, *document));
    }
    {
        // A linearized file records its own length, which appended bytes make wrong. What is added
        // is a PDF comment, so only the length can change the answer. The stream closes at the end
        // of the block, which writes the bytes out before the file is opened again.
        std::ofstream append(linear, std::ios::binary | std::ios::app);
        append << "\n% appended\n";
    }
    std::unique_ptr<GODocument> document = OpenFile(linear);
    EXPECT_FALSE(document->GetGADoc().IsFastWebView());
    GOVSelectDocumentFlags notFast(2, true);
    EXPECT_TRUE(Selects(notFast, *document));
    // The unlinearized original is no Fast Web View file either.
    EXPECT_FALSE(fDocument->GetGADoc().IsFastWebView());
    // Flag 3 is not a known one and selects nothing, unlike an unknown permission flag, which
    // selects the document.
    GOVSelectDocumentFlags unknown(3, true);
    EXPECT_FALSE(Selects(unknown, *document));
    EXPECT_EQ(unknown.GetIdentityCode(), GOVSelectDocumentFlags(3, true).GetIdentityCode());
}

TEST_F(GOVDocumentSelectionsTest, StoredForms) {
    // The encryption selection stores version 1 unless the type needs 2.
    for (const int32_t type : {0, 3, 7, 8, 11}) {
        govtest::GOVTStoredAction stored;
        GOVSelectByDocEncryption select(type, GString("Handler"), false);
        select.SaveIdentity(stored.values);
        // Types 0, 3 and 7 are stored as version 1, types 8 and 11 as version 2. A new type above
        // 7 falls under the second rule here.
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{type >= 8 ? 2 : 1}) << type;
        // The target differs from the saved selection in handler name and requirement, so both
        // must really be loaded. The name is kept for each type in the list, not only for type 3.
        GOVSelectByDocEncryption back(0, GString(), true);
        back.LoadIdentity(stored.values);
        EXPECT_EQ(back.GetType(), type);
        EXPECT_EQ(govdoctest::UTF8(back.GetHandlerName()), "Handler");
        EXPECT_FALSE(back.GetMustBe());
    }
    govtest::GOVTStoredAction permissions;
    GOVSelectByDocPermissions select(9, true);
    select.SaveIdentity(permissions.values);
    GOVSelectByDocPermissions back(1, false);
    back.LoadIdentity(permissions.values);
    EXPECT_EQ(back.GetPermission(), 9);
    EXPECT_TRUE(back.GetState());

    // The data-format selection is registered with format 1.
    govdoctest::ExpectPrototype(GOVSelectByDocDataFormat::kIdentity, "Select by document encoding", 2);
    std::unique_ptr<GOVisitorBase> created(GOVRegistry::Create(GOVSelectByDocDataFormat::kIdentity));
    // A failed assertion inside ExpectPrototype leaves only that helper, so the pointer needs its
    // own check before it is used.
    ASSERT_NE(created, nullptr);
    GString description;
    created->GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select if document encoding is binary");
    govtest::GOVTStoredAction format;
    GOVSelectByDocDataFormat ascii(2);
    ascii.SaveIdentity(format.values);
    // The object from the registry starts with format 1, as its description has just shown, and
    // must take over the stored 2.
    created->LoadIdentity(format.values);
    EXPECT_EQ(static_cast<GOVSelectByDocDataFormat*>(created.get())->GetFormat(), 2);
    // The others are built by their checks only.
    EXPECT_EQ(GOVRegistry::Find(GOVSelectByDocEncryption::kIdentity), nullptr);
    EXPECT_EQ(GOVRegistry::Find(GOVSelectByDocPermissions::kIdentity), nullptr);
}
