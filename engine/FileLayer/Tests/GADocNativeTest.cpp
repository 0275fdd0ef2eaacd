// Opening and creating documents and the file-backed document: refused
// opens that leave the factory's table alone, new documents byte for byte,
// the open count and its messages, the release of idle documents, the
// catalog, versions, identifiers and permissions, Info against pdfinfo,
// and the save dispatch with its messages, refusals and failures.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GADocFactory.h"
#include "GADocNativeFactory.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GADocWillSaveMessage.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAIncrementalTestSupport.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANativeOptiMergeStrategy.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GAPDFFile.h"
#include "GAString.h"
#include "GFileSystem.h"
#include "GInStream.h"
#include "GName.h"
#include "GOutStream.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"

namespace {

using doctest::PdfBuilder;
using doctest::ToBuffer;
using doctest::ToString;

class DocNativeTest : public doctest::FileLayerTest {
protected:
    void TearDown() override {
        GANativeObjectFactory::SetSaveWriter(nullptr);
        doctest::FileLayerTest::TearDown();
    }
    std::string NewPath(const std::string& name, const std::string& bytes) { return Write(name, bytes); }
    static GADocNativeFactory& Factory() { return *static_cast<GADocNativeFactory*>(GetDocFactory()); }
    static int32_t ErrorOf(const std::function<void()>& work) {
        return ovtest::ThrownId(work);
    }
};

// Records the document messages in the order they come.
class MessageLog : public GReceiver<GADoc>,
                   public GReceiver<GADocWillSaveMessage>,
                   public GReceiver<GADocDidSaveMessage> {
public:
    MessageLog() {
        for (int32_t id : {kGADocWillChangeFile, kGADocWillClose, kGADocDidReleaseFile}) GReceiver<GADoc>::Connect(id);
        GReceiver<GADocWillSaveMessage>::Connect(kGADocWillSave);
        GReceiver<GADocDidSaveMessage>::Connect(kGADocDidSave);
    }
    ~MessageLog() override {
        GReceiver<GADoc>::DisconnectAll();
        GReceiver<GADocWillSaveMessage>::DisconnectAll();
        GReceiver<GADocDidSaveMessage>::DisconnectAll();
    }
    void Receive(int32_t id, const GADoc&) override { ids.push_back(id); }
    void Receive(int32_t id, const GADocWillSaveMessage&) override { ids.push_back(id); }
    void Receive(int32_t id, const GADocDidSaveMessage&) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

std::string SimpleFile(const std::string& header = "%PDF-1.4\n", const std::string& catalogExtra = "",
                       const std::string& trailerExtra = "/Root 1 0 R") {
    PdfBuilder pdf(header);
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>");
    pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.Object(3, "<< /Title (A title) /Producer (the tests) >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 4 " + trailerExtra);
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(DocNativeTest, OpeningWhatIsNoDocumentLeavesTheTableAlone) {
    const std::string noHeader = NewPath("noheader.pdf", "just some text\nstartxref\n5\n%%EOF\n");
    PdfBuilder encrypted;
    encrypted.Object(1, "<< /Type /Catalog >>");
    encrypted.Object(2, "<< /Filter /Standard /V 1 /R 2 /O <00> /U <00> /P -4 >>");
    const int64_t xref = encrypted.Position();
    encrypted.XRefTable(encrypted.Entries(), "/Size 3 /Root 1 0 R /Encrypt 2 0 R /ID [<01><01>]");
    encrypted.StartXRef(xref);
    const std::string encryptedPath = NewPath("encrypted.pdf", encrypted.Bytes());
    struct Case {
        const char* what;
        std::string path;
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"no file there", fScratch.File("missing.pdf"), 1000127},
        {"an empty path", "", 1000127},
        {"a relative path", "relative/name.pdf", 1000127},
        {"a folder", fScratch.Path(), 1000127},
        {"no PDF header", noHeader, 1000120},
        {"an encryption dictionary with one-byte O and U", encryptedPath, 1000124},
    };
    const int32_t before = Factory().GetDocumentCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t mode : {0, 1}) {
            EXPECT_EQ(ErrorOf([&] { GADoc doc(doctest::Path(c.path), GBuffer(), mode); }), c.error);
            EXPECT_EQ(Factory().GetDocumentCount(), before);
        }
    }
    // The path is the context of the refusal.
    try {
        GADoc doc(doctest::Path(fScratch.File("missing.pdf")));
        FAIL();
    } catch (const GException& e) {
        const std::string text = e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance());
        EXPECT_NE(text.find("missing.pdf"), std::string::npos) << text;
        EXPECT_NE(text.find("Cannot open document"), std::string::npos) << text;
    }
}

// The file of a new document as it must be, byte for byte.
std::string ExpectedNewDocument() {
    std::string bytes = "%PDF-1.4\r%";
    for (int b = 0x80; b <= 0xFC; b += 4) bytes.push_back(static_cast<char>(b));
    bytes += "\rxref\r0 1\r0000000000 65535 f \rtrailer\r<< /Size 1 >>\rstartxref\r43\r%%EOF\r\n";
    return bytes;
}

TEST_F(DocNativeTest, NewDocumentsAreTemporaryFilesOfTheEmptyDocument) {
    const std::string expected = ExpectedNewDocument();
    ASSERT_EQ(expected.size(), 114u);
    ASSERT_EQ(expected.find("xref"), 43u);
    std::vector<std::string> paths;
    {
        GADoc first;
        first.Open();
        GADoc second;
        second.Open();
        for (const GADoc* doc : {&first, &second}) {
            const std::string path = doc->PathName().GetString().ToStdString(GUTF8Encoding::Instance());
            const std::string leaf = path.substr(path.rfind('/') + 1);
            EXPECT_EQ(leaf.size(), std::string("Plv_NewDoc_12345.tmp").size()) << leaf;
            EXPECT_EQ(leaf.compare(0, 11, "Plv_NewDoc_"), 0) << leaf;
            EXPECT_EQ(leaf.substr(leaf.size() - 4), ".tmp") << leaf;
            EXPECT_EQ(doctest::ReadFile(path), expected);
            paths.push_back(path);
        }
        EXPECT_NE(paths[0], paths[1]);
        // Version 1.4, no objects, a new number 1 for the first object made
        // after the Info dictionary of the creation date.
        int32_t major = 0;
        int32_t minor = 0;
        first.GetVersion(major, minor);
        EXPECT_EQ(major * 10 + minor, 14);
        EXPECT_TRUE(first.HasInfo());
        GAObject info;
        first.GetInfo(info);
        EXPECT_EQ(info.GetObjectNumber(), 1u);
        GADict catalog;
        first.GetCatalog(catalog);
        EXPECT_EQ(catalog.GetObjectNumber(), 2u);
        first.Close();
        second.Close();
    }
    // Released documents go at the factory's next operation, with their files.
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(doctest::Path(paths[0])));
    GADoc next;
    next.Open();
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(doctest::Path(paths[0])));
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(doctest::Path(paths[1])));
    next.Close();
}

TEST_F(DocNativeTest, TheLastCloseUnloadsAndAnnouncesItself) {
    const std::string path = NewPath("count.pdf", SimpleFile());
    MessageLog log;
    GADoc doc(doctest::Path(path));
    EXPECT_EQ(doctest::Native(doc)->GetOpenCount(), 1);
    doc.Open();
    EXPECT_EQ(doctest::Native(doc)->GetOpenCount(), 2);
    doc.Close();
    EXPECT_TRUE(log.ids.empty());
    doc.Close();
    EXPECT_EQ(log.ids, (std::vector<int32_t>{kGADocWillClose, kGADocWillChangeFile, kGADocDidReleaseFile}));
    EXPECT_FALSE(doctest::Native(doc)->IsFileLoaded());
    EXPECT_EQ(doc.GetPDFFile(), nullptr);
    GADict catalog;
    EXPECT_EQ(ErrorOf([&] { doc.GetCatalog(catalog); }), 1000102);
    doc.Close();
    EXPECT_EQ(log.ids.size(), 3u);
    // Opened again, it loads its file again.
    doc.Open();
    doc.GetCatalog(catalog);
    EXPECT_TRUE(catalog.Has(GName("Pages")));
    doc.Close();
}

TEST_F(DocNativeTest, IdleDocumentsAreReleasedAtTheNextOpen) {
    const std::string path = NewPath("idle.pdf", SimpleFile());
    const int32_t before = Factory().GetDocumentCount();
    {
        GADoc doc(doctest::Path(path));
        // An in-memory object of the document that nothing outside its
        // object factory holds keeps the document referenced.
        { GADict made(doc, kGAInline); }
        EXPECT_EQ(Factory().GetDocumentCount(), before + 1);
    }
    EXPECT_EQ(Factory().GetDocumentCount(), before + 1);
    GADoc held(doctest::Path(path), GBuffer(), 0);
    // The first document went; the one still held stays.
    EXPECT_EQ(Factory().GetDocumentCount(), before + 1);
    Factory().ReleaseIdleDocuments();
    EXPECT_EQ(Factory().GetDocumentCount(), before + 1);
    held.Close();
}

TEST_F(DocNativeTest, ACatalogIsMadeOnlyWhereTheDocumentMayChange) {
    // No "Root", and no object the repair could take for the catalog.
    const std::string path = NewPath("noroot.pdf", SimpleFile("%PDF-1.4\n", "/Type /Other", "/Info 3 0 R"));
    GADoc readOnly(doctest::Path(path), GBuffer(), 0);
    GADict catalog;
    EXPECT_EQ(ErrorOf([&] { readOnly.GetCatalog(catalog); }), 1000000);
    GADoc writable(doctest::Path(path), GBuffer(), 1);
    writable.GetCatalog(catalog);
    EXPECT_TRUE(catalog.IsIndirect());
    GADict again;
    writable.GetCatalog(again);
    EXPECT_TRUE(again.IsSameObject(catalog));
    readOnly.Close();
    writable.Close();
}

TEST_F(DocNativeTest, VersionsComeFromTheHeaderAndTheCatalog) {
    struct Case {
        const char* header;
        const char* catalog;
        int32_t expected;  // major * 10 + minor; 0: 1000115
    };
    const std::vector<Case> cases = {
        {"%PDF-1.3\n", "/Version /1.6", 16}, {"%PDF-1.3\n", "/Version 1.5", 15}, {"%PDF-1.3\n", "/Version /1.2", 13},
        {"%PDF-1.7\n", "", 17},             {"%PDF-1.4\n", "/Version /x", 14}, {"%PDF-x.y\n", "", 0},
        {"%PDF-x.y\n", "/Version /1.5", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + c.catalog);
        const std::string path = NewPath("version.pdf", SimpleFile(c.header, c.catalog));
        GADoc doc(doctest::Path(path), GBuffer(), 0);
        int32_t major = 0;
        int32_t minor = 0;
        const int32_t error = ErrorOf([&] { doc.GetVersion(major, minor); });
        if (c.expected == 0) {
            EXPECT_EQ(error, 1000115);
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(major * 10 + minor, c.expected);
        }
        doc.Close();
    }

    // Setting: above 1.3 the catalog names it, at 1.3 and below it does not.
    const std::string path = NewPath("setversion.pdf", SimpleFile("%PDF-1.6\n"));
    GADoc doc(doctest::Path(path));
    GADict catalog;
    doc.GetCatalog(catalog);
    doc.SetVersion(1, 7);
    EXPECT_TRUE(doc.IsModified());
    GAName name;
    catalog.GetName(name, GName("Version"));
    EXPECT_TRUE(name.Equals("1.7"));
    doc.SetVersion(1, 3);
    EXPECT_FALSE(catalog.Has(GName("Version")));
    int32_t major = 0;
    int32_t minor = 0;
    doc.GetVersion(major, minor);
    EXPECT_EQ(major * 10 + minor, 13);
    EXPECT_TRUE(doc.GetHeaderVersion(major, minor));
    EXPECT_EQ(major * 10 + minor, 16);
    doc.Close();
}

// Files carry IDs of one string or of other objects: what is there reads,
// what is not reads as empty, and nothing throws.
TEST_F(DocNativeTest, IdentifiersOfOneStringOrOtherObjects) {
    const std::string path = NewPath("oneid.pdf", SimpleFile());
    GADoc doc(doctest::Path(path));
    GADict trailer = doctest::Native(doc)->Factory().GetTrailer();
    struct Case {
        const char* name;
        std::function<GAObject()> make;
        const char *first, *second;
    };
    const std::vector<Case> cases = {
        {"one string",
         [&] {
             GAArray ids(doc, kGADirect);
             ids.Append(GAString(doc, ToBuffer("only"), kGADirect));
             return GAObject(ids);
         },
         "only", ""},
        {"a number first",
         [&] {
             GAArray ids(doc, kGADirect);
             ids.Append(GANumber(doc, 7, kGADirect));
             ids.Append(GAString(doc, ToBuffer("two"), kGADirect));
             return GAObject(ids);
         },
         "", "two"},
        {"an empty array", [&] { return GAObject(GAArray(doc, kGADirect)); }, "", ""},
        {"not an array", [&] { return GAObject(GAString(doc, ToBuffer("x"), kGADirect)); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trailer.Put(GName("ID"), c.make());
        GBuffer first, second;
        EXPECT_NO_THROW(doc.GetID(first, second));
        EXPECT_EQ(ToString(first), c.first);
        EXPECT_EQ(ToString(second), c.second);
    }
    doc.Close();
}

TEST_F(DocNativeTest, IdentifiersAndUntrackedChanges) {
    const std::string path = NewPath("ids.pdf", SimpleFile());
    GADoc doc(doctest::Path(path));
    GADocNativeImp* native = doctest::Native(doc);
    GBuffer first;
    GBuffer second;
    doc.GetID(first, second);
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
    // A file without identifiers gets two equal ones.
    native->UpdateFileID();
    doc.GetID(first, second);
    EXPECT_EQ(first.Length(), 16);
    EXPECT_EQ(ToString(first), ToString(second));
    // Later updates keep the first and change the second.
    const std::string original = ToString(first);
    native->UpdateFileID();
    doc.GetID(first, second);
    EXPECT_EQ(ToString(first), original);
    EXPECT_NE(ToString(second), original);

    doc.SetID(ToBuffer("one"), ToBuffer("two"));
    doc.GetID(first, second);
    EXPECT_EQ(ToString(first), "one");
    EXPECT_EQ(ToString(second), "two");
    GADict trailer = native->Factory().GetTrailer();
    GAArray ids;
    trailer.GetArray(ids, GName("ID"));
    GAString element;
    ids.GetString(element, 0);
    EXPECT_TRUE(element.IsHex());

    doc.SetModified(false);
    doc.BeginUntrackedChanges();
    doc.BeginUntrackedChanges();
    doc.SetID(ToBuffer("three"), ToBuffer("four"));
    doc.SetModified(true);
    doc.EndUntrackedChanges();
    EXPECT_TRUE(doc.IsModified());
    doc.EndUntrackedChanges();
    EXPECT_FALSE(doc.IsModified());
    doc.Close();
}

TEST_F(DocNativeTest, PermissionsFollowACertifyingSignature) {
    struct Case {
        const char* what;
        std::string catalog;
        int32_t expected;
    };
    const std::string reference = "/Perms << /DocMDP << /Reference [ 5 << /TransformMethod /DocMDP ";
    const std::vector<Case> cases = {
        {"no signature", "", -1},
        {"P 1", reference + "/TransformParams << /P 1 >> >> ] >> >>", -37},
        {"P 2", reference + "/TransformParams << /P 2 >> >> ] >> >>", -1},
        {"no parameters", reference + ">> ] >> >>", -1},
        {"another method", "/Perms << /DocMDP << /Reference [ << /TransformMethod /UR /TransformParams << /P 1 >> >> ] >> >>", -1},
        {"Perms of the wrong type", "/Perms [1]", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = NewPath("perms.pdf", SimpleFile("%PDF-1.4\n", c.catalog));
        GADoc doc(doctest::Path(path), GBuffer(), 0);
        EXPECT_EQ(doc.GetPermissionCode(), c.expected);
        EXPECT_FALSE(doc.IsEncrypted());
        EXPECT_EQ(doc.GetEncryptionKind(), 1);
        doc.Close();
    }
}

TEST_F(DocNativeTest, LinearizedMeansTheFirstObjectGivesTheFileLength) {
    for (bool rightLength : {true, false}) {
        SCOPED_TRACE(rightLength ? "L is the length" : "L is not the length");
        PdfBuilder pdf;
        pdf.Object(7, "<< /Linearized 1 /L LENGTHXXX /H [1 2] /O 1 /E 1 /N 1 /T 1 >>");
        pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 8 /Root 1 0 R");
        pdf.StartXRef(xref);
        std::string bytes = pdf.Bytes();
        std::string length = std::to_string(bytes.size() + (rightLength ? 0 : 1));
        length.resize(9, ' ');
        bytes.replace(bytes.find("LENGTHXXX"), 9, length);
        GADoc doc(doctest::Path(NewPath("linearized.pdf", bytes)), GBuffer(), 0);
        EXPECT_EQ(doc.IsLinearized(), rightLength);
        doc.Close();
    }
}

TEST_F(DocNativeTest, InfoAndVersionAgreeWithPdfinfo) {
    std::vector<std::string> files;
    for (const std::string& path : doctest::CorpusFiles()) {
        if (doctest::ReadFile(path).find("/Encrypt") == std::string::npos) files.push_back(path);
    }
    std::vector<std::map<std::string, std::string>> infos;
    if (files.empty() || !doctest::PdfInfo(files, fScratch.Path(), infos)) GTEST_SKIP() << "no pdfinfo or corpus";
    int32_t compared = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        std::map<std::string, std::string>& info = infos[i];
        if (info.empty()) continue;
        GADoc doc(doctest::Path(files[i]), GBuffer(), 0);
        int32_t major = 0;
        int32_t minor = 0;
        doc.GetVersion(major, minor);
        EXPECT_EQ(std::to_string(major) + "." + std::to_string(minor), info["PDF version"]);
        GAObject infoObject;
        doc.GetInfo(infoObject);
        EXPECT_EQ(doc.HasInfo(), infoObject.GetType() != kGANull);
        if (infoObject.GetType() != kGADict) continue;
        const GADict dict(infoObject);
        for (const char* key : {"Title", "Subject", "Keywords", "Author", "Creator", "Producer"}) {
            GAObject value;
            dict.Get(value, GName(key));
            if (value.GetType() != kGAString) continue;
            GString text;
            GAString(value).GetText(text);
            // pdfinfo prints one line per entry, without the spaces around it.
            std::string ours = text.ToStdString(GUTF8Encoding::Instance());
            ours = ours.substr(0, ours.find_first_of("\r\n"));
            while (!ours.empty() && (ours.back() == ' ' || ours.back() == '\0')) ours.pop_back();
            ours.erase(0, ours.find_first_not_of(' ') == std::string::npos ? ours.size() : ours.find_first_not_of(' '));
            std::string theirs = info[key];
            while (!theirs.empty() && theirs.back() == ' ') theirs.pop_back();
            if (ours.empty() && theirs.empty()) continue;
            EXPECT_EQ(ours, theirs) << key;
            ++compared;
        }
        doc.Close();
    }
    EXPECT_GT(compared, 50);
}

TEST_F(DocNativeTest, TheScratchDocumentLivesWithTheLayer) {
    const GADoc scratch = GetScratchDoc();
    ASSERT_TRUE(scratch.IsValid());
    const GPathName path = scratch.PathName();
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(path));
    EXPECT_EQ(GetFileLayerStartCount(), 1);
    EXPECT_NE(GetOptiMergeStrategy(), nullptr);
    TerminateObjectLayer();
    EXPECT_EQ(GetFileLayerStartCount(), 0);
    EXPECT_EQ(GetOptiMergeStrategy(), nullptr);
    // Held by this handle only now; its file goes with it.
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(path));
    ASSERT_TRUE(InitializeObjectLayer());
}

// ---------------------------------------------------------------------------
// Saving

// What the writer stands in for: the whole file as it is (a full save) or
// no update at all, optionally failing half-way.
struct FakeWriter {
    static bool sFail;
    static std::vector<bool> sIncremental;
    static void Write(GANativeObjectFactory& factory, GOutStream& out, int64_t, const GADocSaveParams&,
                      bool incremental) {
        sIncremental.push_back(incremental);
        if (incremental && !sFail) return;
        std::unique_ptr<GInStream> in(factory.GetDocument()->GetPDFFile()->OpenInputStream(0));
        const std::string bytes = nativetest::ReadAll(*in);
        const size_t length = sFail ? bytes.size() / 2 : bytes.size();
        out.Write(ToBuffer(bytes.substr(0, length)));
        if (sFail) {
            out.Flush();
            throw GAExLowLevelNative(1000110);
        }
    }
};
bool FakeWriter::sFail = false;
std::vector<bool> FakeWriter::sIncremental;

// Whether a file of the temporary folder has a name that starts so.
bool TemporaryFileLeft(const std::string& prefix) {
    GPathName folder;
    GetDocFactory()->GetTempFolder(folder);
    const std::string text = folder.GetString().ToStdString(GUTF8Encoding::Instance());
    DIR* dir = opendir(text.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0) found = true;
    }
    closedir(dir);
    return found;
}

TEST_F(DocNativeTest, WithoutTheWriterASaveFailsAndChangesNothing) {
    // The file layer installs its writer when it starts.
    GANativeObjectFactory::SetSaveWriter(nullptr);
    const std::string bytes = SimpleFile();
    const std::string path = NewPath("nowriter.pdf", bytes);
    MessageLog log;
    GADoc doc(doctest::Path(path));
    doc.GetUndoManager().AddCheckpoint();
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.Put(GName("Edited"), GANumber(doc, 1, kGADirect));
    const int32_t records = doc.GetUndoManager().GetRecordCount();
    for (uint32_t flags : {0u, GADocSaveParams::kIncremental}) {
        SCOPED_TRACE(flags);
        GADocSaveParams params(flags);
        EXPECT_EQ(ErrorOf([&] { doctest::Native(doc)->Save(params); }), 1000001);
        EXPECT_EQ(doctest::ReadFile(path), bytes);
        EXPECT_TRUE(log.ids.empty());
        EXPECT_EQ(doc.GetUndoManager().GetRecordCount(), records);
        GBuffer first;
        GBuffer second;
        doc.GetID(first, second);
        EXPECT_TRUE(first.IsEmpty());
        // Still open and usable, the edit still there.
        EXPECT_EQ(doctest::Native(doc)->GetOpenCount(), 1);
        EXPECT_TRUE(catalog.Has(GName("Edited")));
        GAObject three;
        doc.GetObject(three, 3);
        EXPECT_EQ(three.GetType(), kGADict);
    }
    doc.Close();
}

TEST_F(DocNativeTest, AFullSaveAnnouncesItselfAndReloads) {
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = false;
    FakeWriter::sIncremental.clear();
    const std::string bytes = SimpleFile("%PDF-1.6\n");
    const std::string path = NewPath("source.pdf", bytes);
    const std::string target = fScratch.File("target.pdf");
    MessageLog log;
    GADoc doc(doctest::Path(path));
    doc.SetVersion(1, 3);
    doc.Save(GADocSaveParams(0, doctest::Path(target), 0, 0));
    EXPECT_EQ(log.ids, (std::vector<int32_t>{kGADocWillSave, kGADocWillChangeFile, kGADocDidSave}));
    EXPECT_EQ(FakeWriter::sIncremental, std::vector<bool>{false});
    // The document now belongs to the target, loaded from it and not
    // modified; the header of the new file says the lower version.
    EXPECT_EQ(doc.PathName().GetString().ToStdString(GUTF8Encoding::Instance()), target);
    EXPECT_FALSE(doc.IsModified());
    const std::string saved = doctest::ReadFile(target);
    EXPECT_EQ(saved.substr(0, 8), "%PDF-1.3");
    EXPECT_EQ(saved.substr(8), bytes.substr(8));
    EXPECT_EQ(doctest::ReadFile(path), bytes);
    GADict catalog;
    doc.GetCatalog(catalog);
    EXPECT_TRUE(catalog.Has(GName("Pages")));
    EXPECT_FALSE(TemporaryFileLeft("target_pdf_SavingDoc_"));

    // Pending security forces a full save even when an update is asked for.
    FakeWriter::sIncremental.clear();
    doctest::Native(doc)->SetUserPassword(ToBuffer("secret"));
    doc.Save(GADocSaveParams(GADocSaveParams::kIncremental));
    EXPECT_EQ(FakeWriter::sIncremental, std::vector<bool>{false});
    EXPECT_EQ(doctest::Native(doc)->GetUserPassword(), nullptr);
    doc.Close();
}

TEST_F(DocNativeTest, ANewDocumentSavedIsNoLongerTemporary) {
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = false;
    GADoc doc;
    doc.Open();
    const GPathName temporary = doc.PathName();
    const std::string target = fScratch.File("saved-new.pdf");
    doc.Save(GADocSaveParams(0, doctest::Path(target), 0, 0));
    EXPECT_FALSE(doctest::Native(doc)->IsTemporary());
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(temporary));
    EXPECT_EQ(doctest::ReadFile(target), ExpectedNewDocument());
    doc.Close();
    doc.Reset();
    Factory().ReleaseIdleDocuments();
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(doctest::Path(target)));
}

TEST_F(DocNativeTest, AFailedSaveLeavesTheFileWholeAndTheDocumentUsable) {
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = true;
    const std::string bytes = SimpleFile();
    for (uint32_t flags : {0u, GADocSaveParams::kIncremental}) {
        SCOPED_TRACE(flags);
        const std::string path = NewPath("failing.pdf", bytes);
        MessageLog log;
        GADoc doc(doctest::Path(path));
        EXPECT_EQ(ErrorOf([&] { doc.Save(GADocSaveParams(flags)); }), 1000110);
        EXPECT_EQ(doctest::ReadFile(path), bytes);
        EXPECT_FALSE(TemporaryFileLeft("failing_pdf_SavingDoc_"));
        // No did-save message after a failure.
        EXPECT_EQ(log.ids, (std::vector<int32_t>{kGADocWillSave, kGADocWillChangeFile}));
        GAObject three;
        doc.GetObject(three, 3);
        EXPECT_EQ(three.GetType(), kGADict);
        doc.Close();
    }
}

TEST_F(DocNativeTest, AFailedSaveToAnotherPathLeavesWhatWasThere) {
    if (!incrtest::HaveTool("cmp")) GTEST_SKIP() << "cmp is not installed";
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = true;
    const std::string bytes = SimpleFile();
    const std::string kept = NewPath("kept.pdf", SimpleFile("%PDF-1.7\n", "/Kept true"));
    for (uint32_t flags : {0u, GADocSaveParams::kIncremental}) {
        SCOPED_TRACE(flags);
        const std::string path = NewPath("source.pdf", bytes);
        const std::string target = NewPath("existing.pdf", doctest::ReadFile(kept));
        GADoc doc(doctest::Path(path));
        EXPECT_EQ(ErrorOf([&] { doc.Save(GADocSaveParams(flags, doctest::Path(target), 0, 0)); }), 1000110);
        EXPECT_EQ(incrtest::RunTool({"cmp", kept, target}).status, 0);
        EXPECT_EQ(doctest::ReadFile(path), bytes);
        EXPECT_FALSE(TemporaryFileLeft("existing_pdf_SavingDoc_"));
        // Still the document of its own file.
        EXPECT_EQ(doc.PathName().GetString().ToStdString(GUTF8Encoding::Instance()), path);
        GAObject three;
        doc.GetObject(three, 3);
        EXPECT_EQ(three.GetType(), kGADict);
        doc.Close();
    }
}

// Runs `work` in `folder` as the current folder.
void InFolder(const std::string& folder, const std::function<void()>& work) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    struct Back {
        std::string folder;
        ~Back() { EXPECT_EQ(chdir(folder.c_str()), 0); }
    } back{previous};
    work();
}

std::string CurrentFolder() {
    char folder[4096];
    return getcwd(folder, sizeof folder) ? std::string(folder) : std::string();
}

TEST_F(DocNativeTest, RelativeNamesAreTakenFromTheCurrentFolder) {
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = false;
    const std::string bytes = SimpleFile();
    NewPath("doc.pdf", bytes);
    ASSERT_EQ(mkdir(fScratch.File("sub").c_str(), 0700), 0);
    std::string root;
    InFolder(fScratch.File(""), [&] { root = CurrentFolder(); });
    struct Case {
        const char* folder;
        const char* name;
    };
    for (const Case c : {Case{"", "doc.pdf"}, Case{"sub", "../doc.pdf"}, Case{"", "sub/../doc.pdf"}}) {
        SCOPED_TRACE(c.name);
        InFolder(fScratch.File(c.folder), [&] {
            const std::string here = CurrentFolder();
            GADoc doc(GPathName(c.name));
            EXPECT_EQ(doc.PathName().GetString().ToStdString(GUTF8Encoding::Instance()), root + "/doc.pdf");
            GAObject three;
            doc.GetObject(three, 3);
            EXPECT_EQ(three.GetType(), kGADict);
            // Saved under relative names too, in full and as an update.
            for (uint32_t flags : {0u, GADocSaveParams::kIncremental}) {
                const std::string saved = "saved" + std::to_string(flags) + ".pdf";
                doc.Save(GADocSaveParams(flags, GPathName(saved.c_str()), 0, 0));
                EXPECT_EQ(doc.PathName().GetString().ToStdString(GUTF8Encoding::Instance()), here + "/" + saved);
                EXPECT_EQ(doctest::ReadFile(here + "/" + saved), bytes);
            }
            doc.Close();
            // A name that names nothing is still a missing file.
            EXPECT_EQ(ErrorOf([&] { GADoc missing(GPathName("missing.pdf")); }), 1000127);
        });
    }
}

TEST_F(DocNativeTest, SavesThatAreRefusedBeforeAnythingIsWritten) {
    GANativeObjectFactory::SetSaveWriter(FakeWriter::Write);
    FakeWriter::sFail = false;
    const std::string bytes = SimpleFile();
    const std::string path = NewPath("refused.pdf", bytes);
    const std::string lockedTarget = NewPath("locked.pdf", "old");
    GFileSystem::SetAttributes(doctest::Path(lockedTarget), GFileSystem::kAttributeReadOnly, true, true);
    MessageLog log;
    GADoc readOnly(doctest::Path(path), GBuffer(), 0);
    // An update of a read-only document onto its own file.
    EXPECT_EQ(ErrorOf([&] { readOnly.Save(GADocSaveParams(GADocSaveParams::kIncremental)); }), 1000111);
    // Another file that is read-only.
    EXPECT_EQ(ErrorOf([&] { readOnly.Save(GADocSaveParams(0, doctest::Path(lockedTarget), 0, 0)); }), 1000112);
    EXPECT_TRUE(log.ids.empty());
    EXPECT_EQ(doctest::ReadFile(lockedTarget), "old");
    GFileSystem::SetAttributes(doctest::Path(lockedTarget), GFileSystem::kAttributeReadOnly, false, true);
    // An update of a read-only document onto another path is allowed.
    const std::string other = fScratch.File("other.pdf");
    FakeWriter::sIncremental.clear();
    readOnly.Save(GADocSaveParams(GADocSaveParams::kIncremental, doctest::Path(other), 0, 0));
    EXPECT_EQ(FakeWriter::sIncremental, std::vector<bool>{true});
    EXPECT_EQ(doctest::ReadFile(other), bytes);
    readOnly.Close();
}

}  // namespace
