// File identifiers, XMP file identifiers, metadata agreement, meta
// information removal, deprecated XMP attributes and the trapped state:
// what the fixes change and the checks report, with qpdf and exiftool as
// oracles of the files written.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GOPage.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GAVCheckDeprecatedXMPAttr.h"
#include "GOVDocumentIdentity.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::RunVisitor;

// Runs document-level fixes and checks on the fixture's fDocument or on corpus files, and judges
// them by their log lines, by HasFailed and by the state read back from the Info dictionary, the
// XMP and the catalog. RunVisitor drives the visitors, except in the page part of the meta
// information test, which makes the calls by hand. A fix that finds its goal already met has to
// stay silent, so several tests run a second instance after the first. Settings travel through a
// GOValueDict from the saving object to a loading one whose starting values differ. Tests that
// need a tool or the corpus skip or stop early without it.
class GOVDocumentIdentityTest : public DocumentTest {};

TEST_F(GOVDocumentIdentityTest, DocumentIDIsRequestedOnceAndTheCheckThenPasses) {
    GOVCheckDocumentID check;
    // The check whose HasFailed is read is linked before it runs; the later one is judged by its
    // log alone.
    check.LinkNew();
    RunVisitor(check, *fDocument);  // a new document has no identifiers yet
    EXPECT_EQ(Logged(check).size(), 1u);
    EXPECT_TRUE(check.HasFailed());
    GOVChangeDocumentID fix;
    RunVisitor(fix, *fDocument);
    // The fix does not produce the identifier itself. It leaves a renewal request on the document,
    // and nothing in this test saves the file.
    EXPECT_TRUE(fDocument->IsIDRenewalRequested());
    EXPECT_EQ(Logged(fix).size(), 1u);
    // A separate instance has no memory of the first, so its silence must come from the request
    // already standing on the document.
    GOVChangeDocumentID again;
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());
    // This passes although no identifier has been written yet: the pending request is enough for
    // the check.
    GOVCheckDocumentID after;
    RunVisitor(after, *fDocument);
    EXPECT_TRUE(Logged(after).empty());
}

// Corpus files without "ID" (qpdf --json shows the trailer): reported, and
// once fixed and saved the file has one.
TEST_F(GOVDocumentIdentityTest, CorpusFilesWithoutIDsGetThem) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    // Counts the documents actually tested, which also numbers the output files and ends the loop
    // after three.
    int32_t found = 0;
    for (const std::string& file : files) {
        if (found >= 3) break;
        std::string trailer;
        if (ovtest::RunToolCapture({"qpdf", "--show-object=trailer", file}, trailer) != 0) continue;
        // Encrypted files are left out too, because the standard security handler's older
        // revisions mix the identifier into the key, which makes them a different case.
        if (trailer.find("/ID") != std::string::npos || trailer.find("/Encrypt") != std::string::npos) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            // A file the library cannot open is passed over before found is raised, so it does not
            // use up one of the three places.
            continue;
        }
        SCOPED_TRACE(file);
        ++found;
        GOVCheckDocumentID check;
        RunVisitor(check, *document);
        EXPECT_EQ(Logged(check).size(), 1u);
        GOVChangeDocumentID fix;
        RunVisitor(fix, *document);
        const std::string saved = scratch.File("id" + std::to_string(found) + ".pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        // The trailer string is reused for the saved file. The assertion stops the test if qpdf
        // cannot read it, so the search below never looks at text from a failed call.
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=trailer", saved}, trailer), 0);
        EXPECT_NE(trailer.find("/ID"), std::string::npos) << trailer;
    }
    // Without this, a corpus in which no file qualifies would let the test pass with nothing
    // tested.
    EXPECT_GT(found, 0);
}

TEST_F(GOVDocumentIdentityTest, XMPFileIdentifiersAreNewUUIDsEveryRun) {
    GOVChangeXMPFileIdentifiers fix;
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Logged(fix).size(), 1u);
    GOXMPMetadata* metadata = fDocument->GetXMP(false);
    ASSERT_NE(metadata, nullptr);
    // The XMP media management namespace; the three properties read below are looked up in it.
    const GBuffer ns("http://ns.adobe.com/xap/1.0/mm/");
    GBuffer first, second, version, rendition;
    metadata->GetValue(ns, GBuffer("DocumentID"), first);
    metadata->GetValue(ns, GBuffer("VersionID"), version);
    metadata->GetValue(ns, GBuffer("RenditionClass"), rendition);
    // regex_match has to cover the whole value, so a missing "uuid:" prefix, an upper-case digit
    // or trailing text fails.
    EXPECT_TRUE(std::regex_match(GBufferToStdString(first),
                                 std::regex("uuid:[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << GBufferToStdString(first);
    EXPECT_EQ(GBufferToStdString(version), "0");
    EXPECT_EQ(GBufferToStdString(rendition), "Default");
    // The same instance runs again on a document that already has an identifier; it must replace
    // the value, not keep it.
    RunVisitor(fix, *fDocument);
    // The metadata is fetched again, so the test does not depend on the earlier pointer outliving
    // the second run.
    fDocument->GetXMP(false)->GetValue(ns, GBuffer("DocumentID"), second);
    EXPECT_NE(GBufferToStdString(first), GBufferToStdString(second));

    // The checks in memory are complete at this point, so without exiftool the test ends as
    // passed, not as skipped.
    if (!ovtest::HaveTool("exiftool")) return;
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("xmpmm.pdf");
    // Gives the file about to be written at least one page.
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    fDocument->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP-xmpMM:DocumentID", saved}, output), 0);
    // The file must carry the identifier of the second run: saving may neither renew it nor fall
    // back to the first.
    EXPECT_EQ(govdoctest::ToolLine(output, "Document ID"), GBufferToStdString(second));
}

TEST_F(GOVDocumentIdentityTest, MetadataConsistentAndItsStoredVersions) {
    // The metadata date of 2000 is older than the ModDate of 2020 put below, which makes the Info
    // dictionary the more recent location. Its title therefore replaces "Old" in the XMP.
    PutPacket("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li></rdf:Alt></dc:title>"
              "<xmp:MetadataDate>2000-01-01T00:00:00Z</xmp:MetadataDate>");
    PutInfo("Title", "Info title");
    PutInfo("ModDate", "D:20200101000000Z");
    GOVChangeMetadataConsistent fix(true);
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Logged(fix).size(), 1u);
    EXPECT_EQ(Xmp("Title"), "Info title");
    GOVChangeMetadataConsistent again(true);
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());

    // The holders own the dictionaries that the two references below point into, so they must live
    // as long as these.
    govtest::GOVTStoredAction multipleHolder, singleHolder;
    GOValueDict& multiple = multipleHolder.values;
    GOValueDict& single = singleHolder.values;
    GOVChangeMetadataConsistent(true).SaveIdentity(multiple);
    GOVChangeMetadataConsistent(false).SaveIdentity(single);
    // The version written depends on the flag: allowing several authors is stored as version 1,
    // keeping a single one as version 2, the form that holds the flag.
    EXPECT_EQ(govdoctest::StoredVersions(multiple), std::vector<int32_t>({1}));
    EXPECT_EQ(govdoctest::StoredVersions(single), std::vector<int32_t>({2}));
    GOVChangeMetadataConsistent loaded(true);
    loaded.LoadIdentity(single);
    EXPECT_FALSE(loaded.GetAllowMultipleAuthors());
    // The object holds false from the load before, so a version 1 setting has to set the flag back
    // to true and not merely leave it alone.
    loaded.LoadIdentity(multiple);
    EXPECT_TRUE(loaded.GetAllowMultipleAuthors());
}

// A stored fix of the version that holds the authors flag, without it,
// would cut every document's authors to the first: it is refused and
// changes nothing; one that states the flag is taken.
TEST_F(GOVDocumentIdentityTest, MetadataConsistentWithoutItsAuthorsKeyIsRefused) {
    PutPacket("<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bob</rdf:li></rdf:Seq></dc:creator>");
    PutInfo("Title", "Title");
    // Kept as read instead of spelled out, so the later comparison does not depend on how the
    // names are joined.
    const std::string authors = Xmp("Author");
    // Bob has to be there at the start, or the last expectation of this test would hold without
    // any cut.
    ASSERT_NE(authors.find("Bob"), std::string::npos) << authors;

    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    GOVChangeMetadataConsistent(false).SaveIdentity(stored);
    // Takes out the authors flag but leaves the version mark, so the setting still claims the form
    // that should hold it.
    stored.Remove(1);
    GOVChangeMetadataConsistent lacking(true);
    lacking.LoadIdentity(stored);
    GString message;
    EXPECT_FALSE(lacking.IsReady(message));
    EXPECT_FALSE(message.IsEmpty());
    // Run although not ready: the fix may neither log nor touch the authors or the title.
    RunVisitor(lacking, *fDocument);
    EXPECT_TRUE(Logged(lacking).empty());
    EXPECT_EQ(Xmp("Author"), authors);
    EXPECT_EQ(Info("Title"), "Title");

    // Stating the flag through the parameters makes it whole again.
    lacking.SetParameter(GBuffer("AllowMultipleAuthors"), GValue(true));
    // IsReady is asked again only after this call has followed SetParameter.
    lacking.ApplyParameters();
    EXPECT_TRUE(lacking.IsReady(message));

    // What the refusal prevents: a fix told to keep one author cuts the list.
    GOVChangeMetadataConsistent single(false);
    EXPECT_TRUE(single.IsReady(message));
    RunVisitor(single, *fDocument);
    EXPECT_EQ(Xmp("Author").find("Bob"), std::string::npos) << Xmp("Author");
}

TEST_F(GOVDocumentIdentityTest, RemoveMetaInfoRemovesWhatItsFlagsName) {
    GADict catalog;
    Doc().GetCatalog(catalog);
    // This handle keeps referring to the dictionary stored under Names. URLS is put in through it
    // later, and its removal by the fix is read back through it.
    const GADict names(Doc(), kGADirect);
    catalog.Put(GName("Names"), names);
    catalog.Put(GName("Dests"), GADict(Doc(), kGADirect));
    GOVChangeRemoveMetaInfo destsOnly(0x100);
    RunVisitor(destsOnly, *fDocument);
    EXPECT_FALSE(catalog.Has(GName("Dests")));
    // Removing the destinations leaves no log line, unlike the kinds of information removed below.
    EXPECT_TRUE(Logged(destsOnly).empty());

    catalog.Put(GName("SpiderInfo"), GADict(Doc(), kGADirect));
    names.Put(GName("URLS"), GADict(Doc(), kGADirect));
    catalog.Put(GName("JT"), GADict(Doc(), kGADirect));
    catalog.Put(GName("PageLabels"), GADict(Doc(), kGADirect));
    // The flags are bits and combine: three are set here, and the log must name three kinds.
    GOVChangeRemoveMetaInfo fix(0x10 | 0x8 | 0x80);
    RunVisitor(fix, *fDocument);
    // One record lists the kinds together, and their order in the list is part of the expectation.
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0", "MetaInfoType=[#4308216,#4308215,#4308219]"}));
    EXPECT_FALSE(catalog.Has(GName("SpiderInfo")));
    EXPECT_FALSE(names.Has(GName("URLS")));
    EXPECT_FALSE(catalog.Has(GName("JT")));

    // A page's thumbnail and piece information.
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    ASSERT_TRUE(page.Get());
    const GADict piece(Doc(), kGADirect);
    piece.Put(GName("App"), GADict(Doc(), kGADirect));
    page->GetDict().Put(GName("PieceInfo"), piece);
    page->GetDict().Put(GName("Thumb"), GADict(Doc(), kGADirect));
    GOVChangeRemoveMetaInfo pages(0x42);
    // The page is visited by hand here. Logging and configuration have to be ready first, the
    // page's selection must be in place while BeginPage runs, and Pop then balances PushSelection.
    pages.EnableLogging(true);
    pages.PrepareConfiguration();
    page->PushSelection(true);
    pages.BeginPage(page.Get());
    page->Pop();
    EXPECT_FALSE(page->GetDict().Has(GName("PieceInfo")));
    EXPECT_FALSE(page->GetDict().Has(GName("Thumb")));
    EXPECT_EQ(Logged(pages), std::vector<std::string>({"Instances=0", "MetaInfoType=[#4308212,#4308218]"}));

    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    GOVChangeRemoveMetaInfo(0x41).SaveIdentity(stored);
    int32_t flags = 0;
    // The flags are stored under key 0 as one number, and key 1 stays unused.
    EXPECT_TRUE(stored.GetLong(0, flags));
    EXPECT_EQ(flags, 0x41);
    EXPECT_FALSE(stored.Has(1));
    // Starts without flags, so 0x41 can only come from the stored values.
    GOVChangeRemoveMetaInfo loaded(0);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.GetFlags(), 0x41);
}

TEST_F(GOVDocumentIdentityTest, DeprecatedXMPAttributesAreCounted) {
    // Blanks around the equals sign do not hide the attribute, while the same characters as
    // element text, in the next line, do not count.
    EXPECT_TRUE(GAVCheckDeprecatedXMPAttr::UsesDeprecatedAttributes(GBuffer("<rdf:Description rdf:bagID = \"x\">")));
    EXPECT_FALSE(GAVCheckDeprecatedXMPAttr::UsesDeprecatedAttributes(GBuffer("<x>rdf:bagID=</x>")));
    GOVCheckDeprecatedXMPAttr check;
    check.LinkNew();
    RunVisitor(check, *fDocument);
    EXPECT_TRUE(Logged(check).empty());

    GADict catalog;
    Doc().GetCatalog(catalog);
    // PDF does not look for metadata under these two keys, so the check has to reach the streams
    // by itself.
    for (const char* key : {"ZZOne", "ZZTwo"}) {
        const GADict dict(Doc(), kGADirect);
        dict.Put(GName("Type"), GAName(Doc(), GBuffer("Metadata"), kGADirect));
        const std::string packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description rdf:about=\"\" "
                                   "rdf:aboutEach=\"y\"/></rdf:RDF></x:xmpmeta>";
        // A PDF stream must be an indirect object. The empty filter table leaves the packet's
        // bytes unencoded.
        catalog.Put(GName(key), GAStream(Doc(), dict, GBuffer(packet.c_str()), GTable<GAFilter>(), kGAIndirect));
    }
    RunVisitor(check, *fDocument);
    // Two packets with one deprecated attribute each give a single record with a count of 2;
    // rdf:about is still valid and adds nothing.
    EXPECT_EQ(Logged(check), std::vector<std::string>({"Instances=0", "Occurrences=2"}));
    EXPECT_TRUE(check.HasFailed());
}

TEST_F(GOVDocumentIdentityTest, TrappedFlagFollowsOnlyIfUnknown) {
    PutPacket("<pdf:Trapped>True</pdf:Trapped>");
    // Codes 2 and 3 stand for trapped and not trapped, 1 for unknown. The XMP already says True,
    // so a fix limited to unknown states leaves it.
    GOVChangeTrappedFlag unknownOnly(true, 3);
    RunVisitor(unknownOnly, *fDocument);
    EXPECT_TRUE(Logged(unknownOnly).empty());
    GOVChangeTrappedFlag always(false, 3);
    RunVisitor(always, *fDocument);
    EXPECT_EQ(Logged(always).size(), 1u);
    // Without the limit the fix overrides True, and it writes the new state to both places, though
    // only the XMP had one.
    EXPECT_EQ(fDocument->GetTrappedFromXMP(), 3);
    EXPECT_EQ(fDocument->GetTrappedFromInfo(), 3);
    GOVChangeTrappedFlag same(false, 3);
    RunVisitor(same, *fDocument);
    EXPECT_TRUE(Logged(same).empty());

    // Stored without its keys: refused, and no document gets the empty state.
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    // Starts as (true, 2), so the false and 0 below show that missing keys clear the old values
    // instead of keeping them.
    GOVChangeTrappedFlag loaded(true, 2);
    loaded.LoadParameters(stored);
    EXPECT_FALSE(loaded.GetOnlyIfUnknown());
    EXPECT_EQ(loaded.GetTrapped(), 0);
    GString message;
    EXPECT_FALSE(loaded.IsReady(message));
    // With the limit off and state 0 loaded, a fix that did run would overwrite the 3 set above.
    RunVisitor(loaded, *fDocument);
    EXPECT_TRUE(Logged(loaded).empty());
    EXPECT_EQ(fDocument->GetTrappedFromInfo(), 3);

    GString description;
    GOVChangeTrappedFlag(true, 2).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Change trapped flag to true");
}

// Saved, the trapped state is what exiftool reads from both places.
TEST_F(GOVDocumentIdentityTest, TrappedFlagAgreesWithExiftool) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs the corpus and exiftool";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("trapped.pdf");
    {
        GODocument document{GPathName((corpus + "/160F-2019.pdf").c_str())};
        GOVChangeTrappedFlag fix(true, 2);
        RunVisitor(fix, document);
        // The fix acts on unknown states only, so one log line also shows that the corpus file
        // starts without a known state.
        EXPECT_EQ(Logged(fix).size(), 1u);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP-pdf:Trapped", "-PDF:Trapped", saved}, output), 0);
    EXPECT_EQ(output.find("Unknown"), std::string::npos) << output;
    size_t count = 0;
    // Counts "True" in the output of both tags. The label "Trapped" does not contain that word, so
    // two hits mean two matching values.
    for (size_t at = output.find("True"); at != std::string::npos; at = output.find("True", at + 1)) ++count;
    EXPECT_EQ(count, 2u) << output;
}

TEST_F(GOVDocumentIdentityTest, IdentityFixesAreRegistered) {
    for (int32_t code : {GOVChangeDocumentID::kIdentity, GOVCheckDocumentID::kIdentity,
                         GOVChangeXMPFileIdentifiers::kIdentity, GOVChangeMetadataConsistent::kIdentity,
                         GOVChangeRemoveMetaInfo::kIdentity, GOVCheckDeprecatedXMPAttr::kIdentity,
                         GOVChangeTrappedFlag::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        ASSERT_NE(made, nullptr) << code;
        // Catches a class registered under the code of another.
        EXPECT_EQ(made->GetIdentityCode(), code);
    }
}
