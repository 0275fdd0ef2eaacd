// Binding, viewer preferences, document flags, data format and alternate
// presentations: what the fixes change, what the checks report, and how
// they store their settings; Fast Web View agrees with qpdf and pdfinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GOPage.h"
#include "GOVChangeBinding.h"
#include "GOVChangeViewerPreferences.h"
#include "GOVCheckAltPresentations.h"
#include "GOVCheckBinding.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

namespace {

// The helpers look things up in the test's document on each call and keep nothing themselves, so a
// test sees what a fix has just changed.
class GOVDocumentFlagsTest : public DocumentTest {
protected:
    GADict Catalog() {
        GADict catalog;
        Doc().GetCatalog(catalog);
        return catalog;
    }
    // Without a ViewerPreferences dictionary, or with a value of another type, this gives an empty
    // GADict, so a caller that wants to write through it needs the dictionary to be there first.
    // The result is a handle: a Put through the returned temporary changes the document's own
    // dictionary, which the binding test relies on.
    GADict Preferences() {
        GAObject value;
        Catalog().Get(value, GName("ViewerPreferences"));
        return value.GetType() == kGADict ? GADict(value) : GADict();
    }
    // A missing key and a value that is no name both give "-", so a test cannot tell the two apart
    // through this helper.
    std::string Entry(const GADict& dict, const char* key) {
        GAObject value;
        dict.Get(value, GName(key));
        if (value.GetType() != kGAName) return "-";
        GBuffer text;
        GAName(value).GetString(text);
        return GBufferToStdString(text);
    }
    // The dictionary can be const because Put changes the object behind the handle, not the
    // handle. The name is created in the test's document, so the dictionary should belong to that
    // document too.
    void PutName(const GADict& dict, const char* key, const char* name) {
        dict.Put(GName(key), GAName(Doc(), GBuffer(name), kGADirect));
    }
};

}  // namespace

// The steps share one document and build on each other: the right binding set first is what the
// checks find, and its dictionary is what the PageDirection part edits. Their order matters.
TEST_F(GOVDocumentFlagsTest, BindingIsSetAndChecked) {
    // Right on a document without viewer preferences: made, with R2L.
    GOVChangeBinding right(2);
    RunVisitor(right, *fDocument);
    EXPECT_EQ(Entry(Preferences(), "Direction"), "R2L");
    EXPECT_EQ(Logged(right).size(), 1u);
    EXPECT_EQ(Pending(right.GetConfiguration(), "Binding"), "#4309410");
    EXPECT_EQ(fDocument->GetBinding(), 2);

    GOVCheckBinding checkRight(2);
    RunVisitor(checkRight, *fDocument);
    EXPECT_EQ(Logged(checkRight).size(), 1u);
    // This check logs a document that has the binding it names, not one that lacks it. With the
    // binding now 2, the check for 2 logs one entry and the check for 1 logs none.
    GOVCheckBinding checkLeft(1);
    RunVisitor(checkLeft, *fDocument);
    EXPECT_TRUE(Logged(checkLeft).empty());
    EXPECT_EQ(fDocument->GetSelectionBits(), 0);  // the check leaves the selection as it was

    // PageDirection counts when Direction is no name.
    Preferences().Remove(GName("Direction"));
    // With Direction gone, GetBinding has to find R2L under this key and still answer 2.
    PutName(Preferences(), "PageDirection", "R2L");
    EXPECT_EQ(fDocument->GetBinding(), 2);
    GOVChangeBinding left(1);
    RunVisitor(left, *fDocument);
    EXPECT_EQ(Entry(Preferences(), "Direction"), "L2R");
    // The fix writes Direction and also takes PageDirection away, so the old R2L is not left
    // beside the new L2R.
    EXPECT_EQ(Entry(Preferences(), "PageDirection"), "-");
    GOVChangeBinding again(1);
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());

    // Left on a document without viewer preferences still adds the dictionary.
    GODocument fresh(true);
    GOVChangeBinding freshLeft(1);
    RunVisitor(freshLeft, fresh);
    EXPECT_EQ(Logged(freshLeft).size(), 1u);
}

TEST_F(GOVDocumentFlagsTest, ChangeStoresZeroOneAndCheckOneTwo) {
    struct Case {
        // The two classes store the same setting differently: the fix writes the binding minus one
        // (1 becomes 0, 2 becomes 1), the check writes it as it is. Values stored by one must not
        // be loaded by the other.
        int32_t binding, changeStored, checkStored;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 2}}) {
        govtest::GOVTStoredAction changeHolder, checkHolder;
        GOValueDict& change = changeHolder.values;
        GOValueDict& check = checkHolder.values;
        GOVChangeBinding(c.binding).SaveIdentity(change);
        GOVCheckBinding(c.binding).SaveIdentity(check);
        int32_t value = -1;
        EXPECT_TRUE(change.GetLong(1, value));
        EXPECT_EQ(value, c.changeStored);
        EXPECT_TRUE(check.GetLong(1, value));
        EXPECT_EQ(value, c.checkStored);
        // Built with 3, which is neither of the bindings tried, so the right value afterwards must
        // come from loading.
        GOVChangeBinding loadedChange(3);
        loadedChange.LoadIdentity(change);
        EXPECT_EQ(loadedChange.GetBinding(), c.binding);
        GOVCheckBinding loadedCheck(3);
        loadedCheck.LoadIdentity(check);
        EXPECT_EQ(loadedCheck.GetBinding(), c.binding);
    }
    govtest::GOVTStoredAction oddHolder;
    GOValueDict& odd = oddHolder.values;
    // A value outside both ranges. The fix falls back to 2 and the check to 1. Each object starts
    // with the other value, so the result shows that loading replaced it.
    odd.PutLong(1, 7);
    GOVChangeBinding change(1);
    change.LoadParameters(odd);
    EXPECT_EQ(change.GetBinding(), 2);
    GOVCheckBinding check(2);
    check.LoadParameters(odd);
    EXPECT_EQ(check.GetBinding(), 1);
}

TEST_F(GOVDocumentFlagsTest, ViewerPreferencesNeedABleedBoxAndChangeOtherBoxNames) {
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 200, 200));
    // The test keeps this handle and reads the results through it; what a fix writes to the
    // catalog's ViewerPreferences is seen here without fetching the dictionary again.
    const GADict preferences(Doc(), kGADirect);
    Catalog().Put(GName("ViewerPreferences"), preferences);
    PutName(preferences, "ViewArea", "CropBox");
    PutName(preferences, "ViewClip", "BleedBox");
    PutName(preferences, "PrintArea", "TrimBox");
    GOVChangeViewerPreferences fix;  // ViewArea to the media box
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Entry(preferences, "ViewArea"), "CropBox");  // no page has a bleed box
    EXPECT_TRUE(Logged(fix).empty());

    GSharedObject<GOPage> page = fDocument->GetPage(0);
    ASSERT_TRUE(page.Get());
    GAArray box(Doc(), kGADirect);
    // The box equals the page's own 200 by 200 rectangle, so it is the presence of the BleedBox
    // key, not a smaller area, that lets the fix go ahead.
    for (double v : {0.0, 0.0, 200.0, 200.0}) box.Append(GANumber(Doc(), v, kGADirect));
    page->GetDict().Put(GName("BleedBox"), box);
    // The same fix object runs a second time, so its first, fruitless run must not keep it from
    // working now.
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Entry(preferences, "ViewArea"), "MediaBox");
    // ViewClip and PrintArea are not among the wishes of this fix and keep the boxes they had.
    EXPECT_EQ(Entry(preferences, "ViewClip"), "BleedBox");
    EXPECT_EQ(Entry(preferences, "PrintArea"), "TrimBox");
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0", "PageBox=#4308605", "Preference=#4309971"}));

    // Maps a preference to the box it shall name. Preference 2 is PrintArea and box 1 is the bleed
    // box, so TrimBox becomes BleedBox below; preference 0 is ViewArea and box 0 the media box.
    std::map<int32_t, int32_t> wishes{{2, 1}};
    GOVChangeViewerPreferences print(wishes);
    RunVisitor(print, *fDocument);
    EXPECT_EQ(Entry(preferences, "PrintArea"), "BleedBox");
}

// Stored without its keys the fix would set every entry to the media box:
// refused and harmless. A parameter table of another length is not taken.
TEST_F(GOVDocumentFlagsTest, ViewerPreferencesWithoutTheirKeysAreRefused) {
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    stored.PutLong(0, 1);
    // Starts with a complete setting, so the refusal below comes from loading values that lack the
    // keys.
    GOVChangeViewerPreferences fix(0, 0);
    fix.LoadParameters(stored);
    GString message;
    EXPECT_FALSE(fix.IsReady(message));
    govtest::GOVTStoredAction fullHolder;
    GOValueDict& full = fullHolder.values;
    GOVChangeViewerPreferences(2, 1).SaveIdentity(full);
    GOVChangeViewerPreferences loaded(0, 0);
    loaded.LoadIdentity(full);
    EXPECT_TRUE(loaded.IsReady(message));
    // The object was built with a wish for preference 0. Loading replaces the whole set instead of
    // adding to it, so that wish is now -1, which means no change is wanted.
    EXPECT_EQ(loaded.GetWish(0), -1);
    EXPECT_EQ(loaded.GetWish(2), 1);

    // The table needs four entries, one for each preference. With three it is ignored and wish 0
    // stays -1; once a fourth is appended, the table 1, 1, 1, 0 is taken and wishes 0 and 3 read 1
    // and 0.
    GTable<int32_t> three;
    for (int32_t v : {1, 1, 1}) three.Append(v);
    loaded.SetParameter(GBuffer("ViewerPreferences"), GValue(three));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetWish(0), -1);
    three.Append(0);
    loaded.SetParameter(GBuffer("ViewerPreferences"), GValue(three));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetWish(0), 1);
    EXPECT_EQ(loaded.GetWish(3), 0);
}

TEST_F(GOVDocumentFlagsTest, DocumentFlagsAndAlternatePresentations) {
    // The first argument picks the flag, 1 for repair and 2 for Fast Web View; the second is the
    // state. For flag 2, true logs a file that is not linearized. For flag 1, true logs a file
    // that needs repair. With false each logs the opposite, so this intact, unlinearized document
    // is logged by (2, true) and (1, false).
    GOVCheckDocumentFlags webView(2, true);
    webView.LinkNew();
    RunVisitor(webView, *fDocument);  // a new document is not linearized
    EXPECT_EQ(Logged(webView).size(), 1u);
    EXPECT_TRUE(webView.HasFailed());
    GOVCheckDocumentFlags repaired(1, true);
    RunVisitor(repaired, *fDocument);
    EXPECT_TRUE(Logged(repaired).empty());
    GOVCheckDocumentFlags notRepaired(1, false);
    RunVisitor(notRepaired, *fDocument);
    EXPECT_EQ(Logged(notRepaired).size(), 1u);

    // Stored without key 1: State false, so linearized files are reported.
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    stored.PutLong(GOVisitorBase::kKeyIdentity, GOVCheckDocumentFlags::kWebViewIdentity);
    // Built with true, so the false read below shows that the missing key overrides what the
    // constructor set.
    GOVCheckDocumentFlags loaded(2, true);
    loaded.LoadIdentity(stored);
    EXPECT_FALSE(loaded.GetState());
    RunVisitor(loaded, *fDocument);
    EXPECT_TRUE(Logged(loaded).empty());

    GOVCheckAltPresentations alternate;
    alternate.LinkNew();
    RunVisitor(alternate, *fDocument);
    EXPECT_TRUE(Logged(alternate).empty());
    // The document is tried in three states: without Names, with an empty Names dictionary, and
    // with AlternatePresentations in it. The key alone is enough for a report, even though its
    // dictionary is empty.
    const GADict names(Doc(), kGADirect);
    Catalog().Put(GName("Names"), names);
    RunVisitor(alternate, *fDocument);
    EXPECT_TRUE(Logged(alternate).empty());
    names.Put(GName("AlternatePresentations"), GADict(Doc(), kGADirect));
    RunVisitor(alternate, *fDocument);
    EXPECT_EQ(Logged(alternate).size(), 1u);
    EXPECT_TRUE(alternate.HasFailed());
}

TEST_F(GOVDocumentFlagsTest, FlagChecksAreRegisteredUnderTheirIdentities) {
    for (int32_t code : {GOVChangeBinding::kIdentity, GOVCheckBinding::kIdentity,
                         GOVChangeViewerPreferences::kIdentity, GOVCheckDocumentFlags::kRepairIdentity,
                         GOVCheckDocumentFlags::kWebViewIdentity, GOVCheckDocDataFormat::kIdentity,
                         GOVCheckAltPresentations::kIdentity, GOVChangeNothing::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        // This must be the fatal form, because the next line dereferences the pointer.
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetIdentityCode(), code);
    }
    std::unique_ptr<GOVisitorBase> webView(GOVRegistry::Create(GOVCheckDocumentFlags::kWebViewIdentity));
    // A web view check fresh from the registry starts with State true, that is, it reports files
    // that are not linearized.
    EXPECT_TRUE(dynamic_cast<GOVCheckDocumentFlags*>(webView.get())->GetState());
}

// Corpus files: the flag check agrees with qpdf's linearization check and
// pdfinfo's "Optimized".
TEST_F(GOVDocumentFlagsTest, CorpusFilesAgreeWithQpdfAndPdfinfo) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    // The comparison with pdfinfo needs no qpdf, so its absence does not skip the test; qpdf is
    // asked for later, before the second part.
    if (files.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    int32_t linearized = 0, checked = 0;
    for (const std::string& file : files) {
        // The limit counts files that were really compared. Those that pdfinfo or GODocument
        // cannot open are passed over and do not use it up.
        if (checked >= 40) break;
        std::string output;
        if (ovtest::RunToolCapture({"pdfinfo", file}, output) != 0) continue;
        const std::string optimized = govdoctest::ToolLine(output, "Optimized");
        if (optimized.empty()) continue;
        std::unique_ptr<GODocument> document;
        // A file that cannot be opened says nothing about the flag, so a GException only drops
        // that file. An exception of another type still fails the test.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;
        }
        SCOPED_TRACE(file);
        ++checked;
        GOVCheckDocumentFlags webView(2, true);
        RunVisitor(webView, *document);
        // With State true an entry means "not linearized", so an empty log has to go with
        // pdfinfo's "yes".
        EXPECT_EQ(Logged(webView).empty(), optimized == "yes");
        if (optimized == "yes") ++linearized;
    }
    // Without this the test would pass even if every file had been passed over.
    EXPECT_GT(checked, 0);
    // Made linearized by qpdf, a file is optimized for both tools.
    if (!ovtest::HaveTool("qpdf")) return;
    ovtest::ScratchDir scratch;
    const std::string made = scratch.File("linear.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--linearize", files[0], made}), 0);
    std::string output;
    // qpdf's own verdict is asserted first, so a failure further down points to the flag check and
    // not to the file. Taking files[0] is fine because an empty list was skipped at the start.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--check-linearization", made}, output), 0);
    GODocument document{GPathName(made.c_str())};
    GOVCheckDocumentFlags webView(2, true);
    RunVisitor(webView, document);
    EXPECT_TRUE(Logged(webView).empty());
    // The same file seen from the other side: State false must report it, which shows that the
    // empty log above is not just a check that stays silent.
    GOVCheckDocumentFlags notWebView(2, false);
    RunVisitor(notWebView, document);
    EXPECT_EQ(Logged(notWebView).size(), 1u);
}

// A file whose streams are all written in ASCII is ASCII; a compressed one
// is binary.
TEST_F(GOVDocumentFlagsTest, DataFormatOfASCIIAndBinaryFiles) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"asciihexdecode.pdf", "160F-2019.pdf"}) {
        SCOPED_TRACE(name);
        GODocument document{GPathName((corpus + "/" + name).c_str())};
        const bool ascii = std::string(name) == "asciihexdecode.pdf";
        // The argument is the required format, 1 for binary and 2 for ASCII, and the check logs a
        // file that does not have it. The ASCII file is thus logged by the first check and not by
        // the second, and the compressed file the other way round.
        GOVCheckDocDataFormat binary(1);
        RunVisitor(binary, document);
        EXPECT_EQ(Logged(binary).empty(), !ascii);
        EXPECT_EQ(Pending(binary.GetConfiguration(), "DocFormat"), "#4300502");
        GOVCheckDocDataFormat asciiRequired(2);
        RunVisitor(asciiRequired, document);
        EXPECT_EQ(Logged(asciiRequired).empty(), ascii);
    }
    ovtest::ScratchDir scratch;
    const std::string plain = scratch.File("plain.pdf");
    // Unpacking the streams and writing no object streams leaves the file without compression, so
    // any 8-bit bytes left come from the content itself.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--stream-data=uncompress", "--object-streams=disable",
                               corpus + "/annotation-tx.pdf", plain}),
              0);
    GODocument document{GPathName(plain.c_str())};
    // Uncompressed is not ASCII when a stream holds 8-bit bytes; either
    // way the two formats are each other's opposite.
    GOVCheckDocDataFormat binary(1), ascii(2);
    RunVisitor(binary, document);
    RunVisitor(ascii, document);
    // Compares the two outcomes with each other and not with a fixed answer: exactly one of the
    // checks must have logged the file.
    EXPECT_NE(Logged(binary).empty(), Logged(ascii).empty());
}

// The damaged-file flag agrees with qpdf's verdict: files whose
// cross-reference data had to be rebuilt from a scan of the file (a
// startxref past the end, every offset shifted) are reported as needing
// repair, the intact file is not.
TEST_F(GOVDocumentFlagsTest, RepairFlagAgreesWithQpdfOnDamagedCopies) {
    const std::string source = ovtest::CorpusDir() + "/160F-2019.pdf";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string intact = scratch.File("intact.pdf");
    // Without object streams the objects lie directly in the file and are found by byte offsets,
    // which is what the shifted copy below puts out of step.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", source, intact}), 0);
    const std::string bytes = ovtest::ReadFileBytes(intact);
    ASSERT_FALSE(bytes.empty());
    // The search runs from the end, since the last startxref is the one that counts and the word
    // could also occur earlier.
    const size_t startxref = bytes.rfind("startxref");
    const size_t firstLine = bytes.find('\n') + 1;
    ASSERT_NE(startxref, std::string::npos);
    // The second copy keeps its cross-reference table, but its startxref points far past the end.
    // The third gets a comment line of 202 bytes ("%", 200 times "x" and a line end) after the
    // header line, so every stored offset, startxref included, is 202 too small.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"intact.pdf", bytes},
        {"far-startxref.pdf", bytes.substr(0, startxref) + "startxref\n99999999\n%%EOF\n"},
        {"shifted.pdf", bytes.substr(0, firstLine) + "%" + std::string(200, 'x') + "\n" + bytes.substr(firstLine)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the first case this is the path of the intact file itself. It is written again with
        // the same bytes, which were read into memory before.
        const std::string file = scratch.File(c.name);
        {
            // Binary mode keeps line ends as they are; a translated line end would shift the
            // offsets in the intact copy as well. The file is closed at the end of this block,
            // before qpdf opens it.
            FILE* out = fopen(file.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            fwrite(c.bytes.data(), 1, c.bytes.size(), out);
            fclose(out);
        }
        const std::string report = scratch.File(std::string(c.name) + ".txt");
        ovtest::ToolStreams streams;
        streams.output = report;
        // qpdf writes its warnings to the error stream, so that has to go into the report too, or
        // the search for "reconstruct" would miss them.
        streams.errorsToOutput = true;
        // The exit code is not checked, because qpdf does not return 0 for a file it had to
        // repair; the text of the report decides.
        ovtest::RunTool({"qpdf", "--check", file}, streams);
        const bool qpdfRepaired = ovtest::ReadFileBytes(report).find("reconstruct") != std::string::npos;
        // The damage is real: qpdf rebuilds exactly the damaged copies.
        EXPECT_EQ(qpdfRepaired, std::string(c.name) != "intact.pdf");
        GODocument document{GPathName(file.c_str())};
        EXPECT_EQ(document.NeedsRepair(), qpdfRepaired);
        GOVCheckDocumentFlags repaired(1, true);
        RunVisitor(repaired, document);
        // State true logs the files that need repair and State false, below, the others, so each
        // copy is logged by exactly one of the two checks.
        EXPECT_EQ(Logged(repaired).size(), qpdfRepaired ? 1u : 0u);
        GOVCheckDocumentFlags intactCheck(1, false);
        RunVisitor(intactCheck, document);
        EXPECT_EQ(Logged(intactCheck).size(), qpdfRepaired ? 0u : 1u);
    }
}
