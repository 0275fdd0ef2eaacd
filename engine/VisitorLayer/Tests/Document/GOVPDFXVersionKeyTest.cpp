// The PDF/X version key fix: the keys each code writes (exiftool reads them
// back from the saved file), a file Ghostscript wrote as PDF/X-3 left as it
// is, the refusal of codes outside the table and of stored settings
// without a code, and the removal by a linked fix after a failed check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glob.h>
#include <unistd.h>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVChangePDFX4XMPPrefixes.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

namespace {

// The "[group] tag : value" lines of exiftool -s -G1 -a for the PDF/X tags.
std::vector<std::string> GOVPDFXExifTool(const std::string& file) {
    std::string output;
    std::vector<std::string> lines;
    // A tool that fails yields an empty list. The caller expects at least two lines, so the
    // failure shows up there as a mismatch.
    if (ovtest::RunToolCapture({"exiftool", "-s", "-G1", "-a", file}, output) != 0) return lines;
    for (const std::string& line : govdoctest::Lines(output)) {
        if (line.find("GTS_PDFX") == std::string::npos) continue;
        std::string compact;
        // exiftool pads the group and tag columns with spaces, so they are dropped to make the
        // lines comparable. "[PDF] GTS_PDFXVersion : PDF/X-4" becomes
        // "[PDF]GTS_PDFXVersion:PDF/X-4". Spaces within a value would go too.
        for (char c : line)
            if (c != ' ') compact += c;
        lines.push_back(compact);
    }
    return lines;
}

}  // namespace

class GOVPDFXVersionKeyTest : public DocumentTest {};

TEST_F(GOVPDFXVersionKeyTest, PDFXVersionKeyWritesEachCodesKeys) {
    // The word is what the logged change carries as its RequiredPDFXVersionKey parameter. Code 0
    // alone expects a conformance key, and its two strings differ: X-1 in the version, X-1a in the
    // conformance.
    const struct {
        int32_t code;
        const char* version;
        const char* conformance;
        const char* word;
    } cases[] = {
        {0, "PDF/X-1:2001", "PDF/X-1a:2001", "#4309556"}, {1, "PDF/X-3:2002", "", "#4309557"},
        {2, "PDF/X-1a:2003", "", "#4309558"},             {3, "PDF/X-3:2003", "", "#4309559"},
        {4, "PDF/X-4", "", "#4309560"},                   {5, "PDF/X-4p", "", "#4309561"},
    };
    // The cases share one document, so from the second code on the fix has to replace the version
    // key its predecessor wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A conformance key is planted before each run. Codes 1 to 5 must clear it; code 0 starts
        // from "other" instead, so finding the right value afterwards proves that the fix wrote
        // it.
        PutInfo("GTS_PDFXConformance", "PDF/X-1a:2001");
        if (c.code == 0) PutInfo("GTS_PDFXConformance", "other");
        GOVChangePDFXVersionKey fix(c.code);
        GString message;
        EXPECT_TRUE(fix.IsReady(message));
        RunVisitor(fix, *fDocument);
        // The Info entries and the XMP property change together but are logged as a single change.
        EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
        EXPECT_EQ(Pending(fix.GetChangedConfiguration(), "RequiredPDFXVersionKey"), c.word);
        EXPECT_EQ(Pending(fix.GetRemovedConfiguration(), "RequiredPDFXVersionKey"), c.word);
        EXPECT_EQ(Info("GTS_PDFXVersion"), c.version);
        EXPECT_EQ(Xmp("GTS_PDFXVersion"), c.version);
        EXPECT_EQ(Info("GTS_PDFXConformance"), c.conformance);
        EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, c.code), 0);
        // A second fix with the same code finds the keys already in place and must log nothing, so
        // running the fix repeatedly is harmless to the log.
        GOVChangePDFXVersionKey again(c.code);
        RunVisitor(again, *fDocument);
        EXPECT_TRUE(Logged(again, again.GetChangedConfiguration()).empty());
    }
}

// What the saved file says, as exiftool reads Info and XMP.
TEST_F(GOVPDFXVersionKeyTest, PDFXVersionKeysAsExiftoolReadsThem) {
    if (!ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs exiftool";
    ovtest::ScratchDir scratch;
    const struct {
        int32_t code;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"[PDF]GTS_PDFXVersion:PDF/X-1:2001", "[PDF]GTS_PDFXConformance:PDF/X-1a:2001",
             "[XMP-pdfxid]GTS_PDFXVersion:PDF/X-1:2001"}},
        {4, {"[PDF]GTS_PDFXVersion:PDF/X-4", "[XMP-pdfxid]GTS_PDFXVersion:PDF/X-4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each code gets its own new document, so the X-1a conformance key of code 0 cannot turn
        // up among the lines of code 4.
        GODocument document(true);
        document.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
        GOVChangePDFXVersionKey fix(c.code);
        RunVisitor(fix, document);
        const std::string saved = scratch.File("x" + std::to_string(c.code) + ".pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        std::vector<std::string> lines = GOVPDFXExifTool(saved);
        // Both lists are sorted because the order in which exiftool prints the groups does not
        // matter here. Comparing whole lists also catches surplus lines: a conformance key written
        // for code 4, or a key present twice, which -a would show.
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> expected = c.lines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected);
    }
}

// A file Ghostscript wrote as PDF/X-3 already carries its key.
TEST_F(GOVPDFXVersionKeyTest, PDFXVersionKeyLeavesAGhostscriptPDFX3FileAlone) {
    const std::string source = ovtest::CorpusDir() + "/160F-2019.pdf";
    // Ghostscript's own PDF/X definitions, in the folder of its version.
    std::string definitions;
    glob_t found{};
    // The path is copied into a string because gl_pathv belongs to glob and is gone after
    // globfree.
    if (glob("/usr/share/ghostscript/*/lib/PDFX_def.ps", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        definitions = found.gl_pathv[0];
    // The result is released before any of the skips and assertions below can leave the test.
    globfree(&found);
    const std::string profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    // The source path was built before this check; with an empty corpus folder it points nowhere
    // useful, but the test is skipped before it is used.
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("gs") || definitions.empty() ||
        access(profile.c_str(), R_OK) != 0)
        GTEST_SKIP() << "needs the corpus, gs and its PDF/X definitions";
    ovtest::ScratchDir scratch;
    // Ghostscript's definitions with a profile that is installed.
    std::string text = ovtest::ReadFileBytes(definitions);
    // The parentheses are part of the search text: they delimit a PostScript string, so the
    // replacement below has to put them back around the profile path.
    const std::string named = "(ISO Coated sb.icc)";
    // The name stands in a comment too: every occurrence is replaced.
    ASSERT_NE(text.find(named), std::string::npos);
    // The search resumes one character into the inserted text. That ends safely because the
    // replacement does not contain the name being searched for.
    for (size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + 1))
        text.replace(at, named.size(), "(" + profile + ")");
    // The edited definitions go to the scratch folder, leaving the installed ones untouched.
    const std::string ownDefinitions = scratch.File("pdfx.ps");
    FILE* out = fopen(ownDefinitions.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    const std::string written = scratch.File("gs-x3.pdf");
    // Ghostscript restricts file access by default, so the profile that the definitions open must
    // be permitted explicitly. The definitions come before the source so that they are run first.
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dPDFX", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                               "-sColorConversionStrategy=CMYK", "--permit-file-read=" + profile,
                               "-sOutputFile=" + written, ownDefinitions, source}),
              0);
    GODocument document{GPathName(written.c_str())};
    // Code 1 stands for PDF/X-3:2002. This establishes that the keys agree before the fix runs, so
    // the empty log below means there was nothing to do.
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(document, 1), 0);
    GOVChangePDFXVersionKey fix(1);
    RunVisitor(fix, document);
    EXPECT_TRUE(Logged(fix, fix.GetChangedConfiguration()).empty());
    // Asked for PDF/X-3:2003 it changes the key.
    GOVChangePDFXVersionKey newer(3);
    RunVisitor(newer, document);
    EXPECT_EQ(Logged(newer, newer.GetChangedConfiguration()).size(), 1u);
}

// A code outside the table and stored settings without the code are
// refused and change nothing; the stored version follows the code.
TEST_F(GOVPDFXVersionKeyTest, PDFXVersionKeyRefusesWhatItCannotWrite) {
    // The table ends at 5, so 9 has no key to write.
    GOVChangePDFXVersionKey outside(9);
    GString message;
    EXPECT_FALSE(outside.IsReady(message));
    EXPECT_FALSE(message.IsEmpty());
    RunVisitor(outside, *fDocument);
    EXPECT_TRUE(Logged(outside, outside.GetChangedConfiguration()).empty());
    EXPECT_EQ(Info("GTS_PDFXVersion"), "");
    // Linked to a failed check it removes nothing either.
    fDocument->SetInfoEntry(GName("GTS_PDFXVersion"), GString("PDF/X-3:2002"));
    // Linked and marked as failed is the state in which a fix with a valid code removes the keys.
    // The code is still checked first, so the entry planted above survives.
    GOVChangePDFXVersionKey linkedOutside(9);
    linkedOutside.LinkNew();
    linkedOutside.SetFailed();
    RunVisitor(linkedOutside, *fDocument);
    EXPECT_EQ(Info("GTS_PDFXVersion"), "PDF/X-3:2002");
    EXPECT_TRUE(Logged(linkedOutside).empty());
    // The planted key is taken out again, because the refused run further down is judged by the
    // entry being absent.
    fDocument->RemoveInfoEntry(GName("GTS_PDFXVersion"));

    govtest::GOVTStoredAction storedHolder, newerHolder;
    GOValueDict& stored = storedHolder.values;
    GOValueDict& newer = newerHolder.values;
    GOVChangePDFXVersionKey(2).SaveIdentity(stored);
    GOVChangePDFXVersionKey(4).SaveIdentity(newer);
    // The stored version depends on the code: code 2 is saved as version 1, code 4 as version 2.
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({1}));
    EXPECT_EQ(govdoctest::StoredVersions(newer), std::vector<int32_t>({2}));
    // Constructed with 0 and loaded with 4, so the result can only come from the stored values.
    GOVChangePDFXVersionKey loaded(0);
    loaded.LoadIdentity(newer);
    EXPECT_EQ(loaded.GetVersionCode(), 4);
    EXPECT_TRUE(loaded.IsReady(message));
    // Dropping entry 1 leaves settings without a code. The fix below is constructed with the valid
    // code 3, which must not survive the load and make it look ready.
    stored.Remove(1);
    GOVChangePDFXVersionKey lacking(3);
    lacking.LoadIdentity(stored);
    EXPECT_FALSE(lacking.IsReady(message));
    RunVisitor(lacking, *fDocument);
    EXPECT_EQ(Info("GTS_PDFXVersion"), "");
    EXPECT_EQ(Info("GTS_PDFXConformance"), "");

    // The registry hands back a base pointer that the caller owns; the cast confirms that the
    // identity leads to this class.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangePDFXVersionKey::kIdentity));
    ASSERT_NE(dynamic_cast<GOVChangePDFXVersionKey*>(made.get()), nullptr);
}

// Linked, the fix writes nothing and removes both keys at the end of a
// document a linked check failed.
TEST_F(GOVPDFXVersionKeyTest, LinkedPDFXVersionKeyRemovesAfterAFailure) {
    PutInfo("GTS_PDFXVersion", "PDF/X-1:2001");
    PutInfo("GTS_PDFXConformance", "PDF/X-1a:2001");
    // Code 3 differs from the keys in the document, so an unlinked fix would rewrite them here.
    // Linked and without a failure, it must leave them and log no removal.
    GOVChangePDFXVersionKey fix(3);
    fix.LinkNew();
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Info("GTS_PDFXVersion"), "PDF/X-1:2001");
    EXPECT_TRUE(Logged(fix, fix.GetRemovedConfiguration()).empty());
    GOPDFXSupport::GOPartialPDFXCheck check;
    // The failure is set on the check and reaches the fix through the link. The same fix object
    // then runs a second time and now removes the keys.
    check.Link(fix);
    check.SetFailed();
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Info("GTS_PDFXVersion"), "");
    EXPECT_EQ(Info("GTS_PDFXConformance"), "");
    // Two keys are gone, but the removal is logged once.
    EXPECT_EQ(Logged(fix, fix.GetRemovedConfiguration()).size(), 1u);
}

// A packet written with other prefixes comes back with the standard ones;
// a document without XMP is left alone.
TEST_F(GOVPDFXVersionKeyTest, PDFX4PrefixesAreTheStandardOnes) {
    GOVChangePDFX4XMPPrefixes none;
    RunVisitor(none, *fDocument);
    EXPECT_TRUE(Logged(none).empty());

    // The packet binds dublin, xid and basic to the namespaces usually written as dc, pdfxid and
    // xmp. In XML the namespace address identifies a property and the prefix is only a local
    // label, so the packet is valid as it stands.
    const std::string packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dublin=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xid=\"http://www.npes.org/pdfx/ns/id/\" xmlns:basic=\"http://ns.adobe.com/xap/1.0/\">"
        "<dublin:format>application/pdf</dublin:format><xid:GTS_PDFXVersion>PDF/X-4</xid:GTS_PDFXVersion>"
        "<basic:CreatorTool>Tool</basic:CreatorTool>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
    GADict dict(Doc(), kGADirect);
    dict.Put(GName("Type"), GAName(Doc(), GBuffer("Metadata"), kGADirect));
    dict.Put(GName("Subtype"), GAName(Doc(), GBuffer("XML"), kGADirect));
    const GTable<GAFilter> noFilters;
    GADict catalog;
    Doc().GetCatalog(catalog);
    // The stream is created as an indirect object, as PDF requires of streams, while its
    // dictionary and names are direct.
    catalog.Put(GName("Metadata"), GAStream(Doc(), dict, GBuffer(packet.c_str()), noFilters, kGAIndirect));

    GOVChangePDFX4XMPPrefixes fix;
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Logged(fix).size(), 1u);
    GAObject stored;
    // The entry is fetched from the catalog again after the run, so the test sees what the
    // document now refers to, even if the stream was replaced.
    catalog.Get(stored, GName("Metadata"));
    GBuffer bytes;
    GAStream(stored).GetData(bytes);
    const std::string text = GBufferToStdString(bytes);
    for (const char* standard : {"dc:format", "pdfxid:GTS_PDFXVersion", "xmp:CreatorTool"})
        EXPECT_NE(text.find(standard), std::string::npos) << standard << "\n" << text;
    // The old prefixes must be gone from the elements, and for xid from the namespace declaration
    // as well.
    for (const char* other : {"<dublin:", "<xid:", "<basic:", "xmlns:xid"})
        EXPECT_EQ(text.find(other), std::string::npos) << other << "\n" << text;
    // The value itself must come through the renaming unchanged and still be found by the XMP
    // lookup.
    EXPECT_EQ(Xmp("GTS_PDFXVersion"), "PDF/X-4");
}
