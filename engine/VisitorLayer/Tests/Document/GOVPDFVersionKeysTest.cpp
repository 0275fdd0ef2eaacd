// The PDF version fix, the PDF/A version-key fix and the failure flag that
// links the checks of a category to that fix: what they change, record and
// store, and what pdfinfo, qpdf and exiftool read from the files they write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAVChangePDFAXMPSchemas.h"
#include "GOPDFXSupport.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFAXMPSchemas.h"
#include "GOVChangePDFVersion.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

// The fixture adds no members, so fDocument, which the tests read and change, comes from
// DocumentTest. The steps inside one test share that document, and several tests build on what an
// earlier step left in it.
class GOVPDFVersionKeysTest : public DocumentTest {};

TEST_F(GOVPDFVersionKeysTest, TheFlagIsSharedByCopiesAndFreedWithTheLast) {
    using GOPDFXSupport::GOPartialPDFXCheck;
    // A check that was never linked has no flag to set: SetFailed reports false and the failure is
    // not remembered. A link must therefore exist before a failure is recorded.
    GOPartialPDFXCheck unlinked;
    EXPECT_FALSE(unlinked.IsLinked());
    EXPECT_FALSE(unlinked.SetFailed());
    EXPECT_FALSE(unlinked.HasFailed());

    // Held by pointer so that the check which created the flag can be destroyed halfway through,
    // while the others still use it.
    auto first = std::make_unique<GOPartialPDFXCheck>();
    first->LinkNew();
    GOPartialPDFXCheck copy(*first);
    GOPartialPDFXCheck linked;
    linked.Link(*first);
    linked.Link(copy);  // the flag already held: nothing changes
    // One holder each for first, copy and linked. Linking linked a second time, to a flag it
    // already holds, must not raise the count to 4.
    EXPECT_EQ(first->GetLinkCount(), 3);
    EXPECT_FALSE(linked.HasFailed());
    // The failure is set through the copy alone and read through the other two, which shows one
    // shared flag rather than copied values.
    EXPECT_TRUE(copy.SetFailed());
    EXPECT_TRUE(first->HasFailed());
    EXPECT_TRUE(linked.HasFailed());
    // Destroying the creator takes the count from 3 to 2 and leaves the flag and its failed state
    // to the remaining holders.
    first.reset();
    EXPECT_EQ(copy.GetLinkCount(), 2);
    EXPECT_TRUE(linked.HasFailed());
    // Linking to an unlinked check gives up the flag held so far: linked ends with none, the count
    // falls from 2 to 1, and copy still sees the failure.
    linked.Link(unlinked);
    EXPECT_FALSE(linked.IsLinked());
    EXPECT_EQ(copy.GetLinkCount(), 1);
    EXPECT_TRUE(copy.HasFailed());

    // A visitor clone shares its prototype's flag.
    GOVChangePDFAVersionKey fix(3);
    fix.LinkNew();
    std::unique_ptr<GOVisitorBase> clone(fix.Clone());
    // Clone returns the base class, so the cast also proves that the clone kept its concrete type.
    // The count of 2 stands for the prototype and its clone.
    auto* key = dynamic_cast<GOVChangePDFAVersionKey*>(clone.get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(fix.GetLinkCount(), 2);
    key->SetFailed();
    EXPECT_TRUE(fix.HasFailed());
}

TEST_F(GOVPDFVersionKeysTest, PDFVersionChangesTheVersionOnceAndRecordsItsNumbers) {
    int32_t major = 0, minor = 0;
    // The target is read from the document instead of being written down here, so the case without
    // a change holds whatever version the fixture's document has.
    fDocument->GetVersion(major, minor);
    GOVChangePDFVersion same(major, minor);
    RunVisitor(same, *fDocument);
    EXPECT_TRUE(Logged(same).empty());

    GOVChangePDFVersion fix(1, 6);
    RunVisitor(fix, *fDocument);
    fDocument->GetVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    // The single entry shows that a change took place, so the fixture's document must start with a
    // version other than 1.6.
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0"}));
    EXPECT_EQ(Pending(fix.GetConfiguration(), "PDFVersionMajor"), "1");
    EXPECT_EQ(Pending(fix.GetConfiguration(), "PDFVersionMinor"), "6");
    // PDF 1.6 belongs to Acrobat 7, so the recorded product number is one higher than the minor
    // number.
    EXPECT_EQ(Pending(fix.GetConfiguration(), "AcrobatVersion"), "7");
    // The log of a visitor adds up over its runs. One entry after the second run means that the
    // run found 1.6 already in place and recorded nothing.
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0"}));
}

TEST_F(GOVPDFVersionKeysTest, SettingsVersionFollowsTheMinorNumber) {
    struct Case {
        int32_t major, minor, stored;
    };
    // Minor numbers 3 to 5 store settings version 1, 6 stores 2 and 7 stores 3. Version 2.0 also
    // stores 3 although its minor number is 0, so the major number has to count as well.
    for (const Case& c : {Case{1, 3, 1}, Case{1, 4, 1}, Case{1, 5, 1}, Case{1, 6, 2}, Case{1, 7, 3}, Case{2, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        GOVChangePDFVersion fix(c.major, c.minor);
        fix.EnableLogging(true);
        govtest::GOVTStoredAction storedHolder;
        GOValueDict& stored = storedHolder.values;
        fix.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({c.stored}));
        // Starts as 1.3, so in the other cases the numbers compared below can only come from the
        // stored values.
        GOVChangePDFVersion loaded(1, 3);
        loaded.LoadIdentity(stored);
        EXPECT_EQ(loaded.GetIdentityCode(), GOVChangePDFVersion::kIdentity);
        EXPECT_EQ(loaded.GetMajor(), c.major);
        EXPECT_EQ(loaded.GetMinor(), c.minor);
        EXPECT_EQ(loaded.GetLevel(), fix.GetLevel());
        // The minor number must also be reachable as the parameter "Minor", apart from its getter,
        // and follow what was loaded.
        const GValue* minor = loaded.FindParameter(GBuffer("Minor"));
        ASSERT_NE(minor, nullptr);
        // No case has a minor number of -1, so a GetValue that leaves the variable untouched is
        // noticed, even for 2.0, where 0 would look right.
        int32_t published = -1;
        minor->GetValue(published);
        EXPECT_EQ(published, c.minor);
    }
}

// Stored without its keys the fix would write version 0.0: it is refused and
// leaves every document alone.
TEST_F(GOVPDFVersionKeysTest, PDFVersionWithoutItsKeysIsRefusedAndChangesNothing) {
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    // Only the identity is stored, neither of the two version numbers.
    stored.PutLong(GOVisitorBase::kKeyIdentity, GOVChangePDFVersion::kIdentity);
    GOVChangePDFVersion fix(1, 5);
    fix.LoadIdentity(stored);
    // The 1.5 given to the constructor does not survive loading: a missing number becomes 0 and
    // does not keep its earlier value.
    EXPECT_EQ(fix.GetMajor(), 0);
    EXPECT_EQ(fix.GetMinor(), 0);
    GString message;
    EXPECT_FALSE(fix.IsReady(message));
    EXPECT_FALSE(message.IsEmpty());
    int32_t before = 0, beforeMinor = 0, after = 0, afterMinor = 0;
    // The version is read on both sides of the run, so the comparison does not depend on the
    // version the fixture's document has.
    fDocument->GetVersion(before, beforeMinor);
    RunVisitor(fix, *fDocument);
    fDocument->GetVersion(after, afterMinor);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterMinor, beforeMinor);
    // A minor number of 0 is valid on its own. Version 1.0 is ready, so the refusal above must not
    // rest on the minor number alone.
    EXPECT_TRUE(GOVChangePDFVersion(1, 0).IsReady(message));
}

TEST_F(GOVPDFVersionKeysTest, PDFAVersionKeyWritesPartAndConformanceOnce) {
    struct Case {
        int32_t code;
        const char* part;
        const char* conformance;
        const char* word;
    };
    // The code picks part and conformance together: 0 and 1 give 1A and 1B, 2 to 4 give 2A, 2B and
    // 2U. The expected word rises by one with each code.
    const Case cases[] = {{0, "1", "A", "#4310785"}, {1, "1", "B", "#4310786"}, {2, "2", "A", "#4310787"},
                          {3, "2", "B", "#4310788"}, {4, "2", "U", "#4310789"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // All cases run on the same document, so from the second on the fix has to replace keys
        // that are already there: code 1 finds the 1A left by code 0 and must turn it into 1B.
        GOVChangePDFAVersionKey fix(c.code);
        RunVisitor(fix, *fDocument);
        EXPECT_EQ(Xmp("PDFAVersion"), c.part);
        EXPECT_EQ(Xmp("PDFAConformance"), c.conformance);
        EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
        // The changed and the removed configuration both carry the word of the required level,
        // although this run only changed the keys.
        EXPECT_EQ(Pending(fix.GetChangedConfiguration(), "RequiredPDFAVersionKey"), c.word);
        EXPECT_EQ(Pending(fix.GetRemovedConfiguration(), "RequiredPDFAVersionKey"), c.word);
        // A new visitor starts with an empty log, so an empty log after its run means that the
        // keys already matched and were not written again.
        GOVChangePDFAVersionKey again(c.code);
        RunVisitor(again, *fDocument);
        EXPECT_TRUE(Logged(again).empty());
    }
}

// A level outside 0 to 4 names no conformance: the fix is refused and
// neither writes nor, linked to a failed check, removes the keys.
TEST_F(GOVPDFVersionKeysTest, PDFAVersionKeyOfAnUnknownLevelChangesNothing) {
    // -1 and 5 are the nearest values on either side of the valid range 0 to 4.
    for (int32_t level : {-1, 5, 7, 9}) {
        SCOPED_TRACE(level);
        GOVChangePDFAVersionKey fix(level);
        GString reason;
        EXPECT_FALSE(fix.IsReady(reason));
        EXPECT_FALSE(reason.IsEmpty());
        RunVisitor(fix, *fDocument);
        // An empty value means that the packet has no such key, so nothing was written.
        EXPECT_EQ(Xmp("PDFAVersion"), "");
        EXPECT_TRUE(Logged(fix).empty());
    }
    // The packet now holds 2B, so that a removal would show. With a valid level, a linked and
    // failed flag makes the fix delete these keys.
    PutPacket("<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>");
    GOVChangePDFAVersionKey linked(7);
    linked.LinkNew();
    linked.SetFailed();
    RunVisitor(linked, *fDocument);
    EXPECT_EQ(Xmp("PDFAVersion"), "2");
    EXPECT_EQ(Xmp("PDFAConformance"), "B");
    EXPECT_TRUE(Logged(linked).empty());
}

TEST_F(GOVPDFVersionKeysTest, LinkedPDFAVersionKeyOnlyRemovesAfterAFailure) {
    PutPacket("<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>");
    // Code 4 would write 2U, which differs from the 1B in the packet, so a write by the linked fix
    // could not go unnoticed.
    GOVChangePDFAVersionKey fix(4);
    fix.LinkNew();
    // While the flag is linked but not failed, the fix neither writes its level nor removes the
    // one it finds.
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Xmp("PDFAVersion"), "1");
    EXPECT_TRUE(Logged(fix).empty());

    GOPDFXSupport::GOPartialPDFXCheck check;
    // The check has to join the fix's flag before it fails, since SetFailed on an unlinked check
    // has no effect.
    check.Link(fix);
    check.SetFailed();
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Xmp("PDFAVersion"), "");
    EXPECT_EQ(Xmp("PDFAConformance"), "");
    EXPECT_EQ(Logged(fix, fix.GetRemovedConfiguration()).size(), 1u);
    // Already absent: still removed and recorded.
    RunVisitor(fix, *fDocument);
    // The log of this fix grows from one entry to two, unlike the writing case, where keys that
    // already match are not recorded.
    EXPECT_EQ(Logged(fix, fix.GetRemovedConfiguration()).size(), 2u);
}

TEST_F(GOVPDFVersionKeysTest, VersionFixesAreRegisteredAndRoundTrip) {
    for (int32_t code : {GOVChangePDFVersion::kIdentity, GOVChangePDFAVersionKey::kIdentity,
                         GOVChangePDFAXMPSchemas::kIdentity}) {
        // The registry gets nothing but the code. Null means that the type is not registered, and
        // comparing the identity catches a type registered under another's code.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetIdentityCode(), code);
        GString name;
        made->GetName(name);
        EXPECT_FALSE(name.IsEmpty());
    }
    GOVChangePDFAVersionKey key(2);
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    key.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({1}));
    // Starts with level 1 while 2 was saved, so the 2 read back must come from the dictionary.
    GOVChangePDFAVersionKey loaded(1);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.GetVersionCode(), 2);
    govtest::GOVTStoredAction emptyHolder;
    GOValueDict& empty = emptyHolder.values;
    loaded.LoadIdentity(empty);
    // A missing key loads as 0 and does not keep the 2 from before. Here 0 is itself a valid
    // level, part 1 with conformance A.
    EXPECT_EQ(loaded.GetVersionCode(), 0);
}

// Corpus files: the version written is what pdfinfo reports and qpdf finds
// the file sound; the PDF/A identification is what exiftool reads.
TEST_F(GOVPDFVersionKeysTest, CorpusFilesTakeTheVersionAndKeysTheToolsRead) {
    const std::string corpus = ovtest::CorpusDir();
    // exiftool is left out of this condition: without it only the check of the PDF/A keys below is
    // passed over.
    if (corpus.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfinfo and qpdf";
    ovtest::ScratchDir scratch;
    struct Case {
        const char* file;
        int32_t major, minor, pdfa;
    };
    // The last number is the PDF/A code: 3 stands for 2B, 0 for 1A and 4 for 2U.
    const Case cases[] = {{"160F-2019.pdf", 1, 7, 3}, {"annotation-tx.pdf", 1, 4, 0}, {"dates_save.pdf", 1, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string copy = scratch.File(std::string("in-") + c.file);
        // Works on a copy, which leaves the corpus untouched. A file that cannot be copied, for
        // example because the corpus lacks it, is passed over without failing the test.
        if (ovtest::RunTool({"cp", corpus + "/" + c.file, copy}) != 0) continue;
        const std::string saved = scratch.File(std::string("out-") + c.file);
        {
            // The inner block ends the document's life before the tools open the saved file.
            GODocument document{GPathName(copy.c_str())};
            GOVChangePDFVersion version(c.major, c.minor);
            RunVisitor(version, document);
            GOVChangePDFAVersionKey key(c.pdfa);
            RunVisitor(key, document);
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        }
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", saved}, output), 0);
        EXPECT_EQ(govdoctest::ToolLine(output, "PDF version"), std::to_string(c.major) + "." + std::to_string(c.minor));
        // qpdf exits with 0 only if it has neither errors nor warnings, so a mere warning about
        // the file fails here too.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
        if (ovtest::HaveTool("exiftool")) {
            ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP-pdfaid:all", saved}, output), 0);
            EXPECT_EQ(govdoctest::ToolLine(output, "Part"), GOVChangePDFAVersionKey::GetPartText(c.pdfa));
            EXPECT_EQ(govdoctest::ToolLine(output, "Conformance"), GOVChangePDFAVersionKey::GetConformanceText(c.pdfa));
        }
    }
}

// A packet using a schema PDF/A does not predefine gets its description,
// once; the predefined schemas need none.
TEST_F(GOVPDFVersionKeysTest, XMPSchemasDescribeWhatThePacketsUse) {
    // Dublin Core is one of the predefined schemas, so there is nothing to describe and the repair
    // reports no change.
    GOXMPMetadata plain(GBuffer(govdoctest::Packet("<dc:format>application/pdf</dc:format>").c_str()));
    EXPECT_FALSE(GAVChangePDFAXMPSchemas::RepairMetadata(plain));

    // Two properties of one namespace that is not predefined: the expected result is one schema
    // description listing both.
    const std::string custom =
        "<pdfx:Job xmlns:pdfx=\"http://ns.adobe.com/pdfx/1.3/\">A1</pdfx:Job>"
        "<pdfx:Lot xmlns:pdfx=\"http://ns.adobe.com/pdfx/1.3/\">7</pdfx:Lot>";
    PutPacket(custom);
    // A page's own packet is repaired too.
    GOXMPMetadata pageXMP(GBuffer(govdoctest::Packet(custom).c_str()));
    ASSERT_TRUE(pageXMP.IsParsed());
    GBuffer pagePacket;
    pageXMP.Serialize(pagePacket);
    GADict holder(Doc(), kGAIndirect);
    GADict metadataDict(Doc(), kGADirect);
    metadataDict.Put(GName("Type"), GAName(Doc(), GBuffer("Metadata"), kGADirect));
    holder.Put(GName("Metadata"), GAStream(Doc(), metadataDict, pagePacket, GTable<GAFilter>(), kGAIndirect));
    GADict catalog;
    Doc().GetCatalog(catalog);
    // The holder is a plain dictionary under a key of its own in the catalog. The fix must
    // therefore find metadata streams beyond the catalog's own Metadata entry.
    catalog.Put(GName("ZZHolder"), holder);

    GOVChangePDFAXMPSchemas fix;
    RunVisitor(fix, *fDocument);
    // Two packets are repaired in this run, yet the document gets a single entry.
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0"}));
    // Side 0 is the catalog's packet and side 1 the holder's. Both must end up with the same
    // description.
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        GOXMPMetadata metadata;
        if (side == 0) {
            ASSERT_TRUE(metadata.Load(Doc()));
        } else {
            GAStream stream;
            // Fetched again through the holder, so the test reads whatever stream the fix left
            // there and not the one built above.
            holder.GetStream(stream, GName("Metadata"));
            GBuffer packet;
            stream.GetData(packet);
            metadata.SetPacket(packet);
        }
        const GBuffer extension("http://www.aiim.org/pdfa/ns/extension/");
        GBuffer value;
        ASSERT_EQ(metadata.GetValue(extension, GBuffer("schemas[1]/pdfaSchema:namespaceURI"), value),
                  GOXMPMetadata::kFound);
        EXPECT_EQ(GBufferToStdString(value), "http://ns.adobe.com/pdfx/1.3/");
        // XMP arrays count from 1, so property[2] exists only if Job and Lot were both described.
        ASSERT_EQ(metadata.GetValue(extension, GBuffer("schemas[1]/pdfaSchema:property[2]/pdfaProperty:name"), value),
                  GOXMPMetadata::kFound);
        // The two uses of the namespace share one description, so there is no second schema.
        EXPECT_FALSE(metadata.Exists(extension, GBuffer("schemas[2]")));
        // Repairing a packet that already has its description reports no change, which is what
        // keeps the second run below from recording anything.
        EXPECT_FALSE(GAVChangePDFAXMPSchemas::RepairMetadata(metadata));
    }
    GOVChangePDFAXMPSchemas again;
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());
}
