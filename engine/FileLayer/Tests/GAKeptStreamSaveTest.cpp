// Readers of a stream whose data the document keeps in its temporary store,
// kept across a save: the save unloads the document and lets the store go,
// the readers still read the data they were made over, and the saved file
// holds it too.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAObjectLayerConstants.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GTable.h"
#include "NativeDocTestSupport.h"

namespace {

// Everything the reader still gives, in pieces smaller than a store block
// so that reads cross block ends.
std::string KeptStreamReadAll(GInStream& in) {
    std::string out;
    GBuffer piece;
    while (in.Read(piece, 100) > 0) out.append(reinterpret_cast<const char*>(piece.Data()), piece.Length());
    return out;
}

// Data over several blocks of the store, no two blocks alike.
std::string KeptStreamData() {
    std::string data;
    for (int i = 0; data.size() < 1000; ++i) data += "line " + std::to_string(i) + " of the kept stream\n";
    return data;
}

struct KeptStreamCase {
    const char* name;
    // A document of a file, or a new document that has none yet.
    bool fromFile;
    uint32_t saveFlags;
};

class KeptStreamSaveTest : public doctest::FileLayerTest, public ::testing::WithParamInterface<KeptStreamCase> {};

const GName kKeptStreamKey("OvKept");

TEST_P(KeptStreamSaveTest, AReaderKeptAcrossASaveStillReadsItsData) {
    const std::string data = KeptStreamData();
    const std::string target = fScratch.File("saved.pdf");
    GADoc doc;
    if (GetParam().fromFile) {
        doctest::PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Size 3"));
        doc = GADoc(doctest::Path(Write("source.pdf", b.Bytes())));
    } else {
        doc.Open();
    }
    std::unique_ptr<GInStream> stored;
    std::unique_ptr<GInStream> decoded;
    {
        const GAStream stream(doc, GADict(doc, kGADirect), doctest::ToBuffer(data), GTable<GAFilter>(), kGAIndirect);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(kKeptStreamKey, stream);
        stored.reset(stream.GetInStream(false));
        decoded.reset(stream.GetInStream(true));
    }
    ASSERT_TRUE(stored && decoded);
    // One reader stands inside the data when the save comes.
    GBuffer first;
    ASSERT_EQ(stored->Read(first, 300), 300);

    doctest::Native(doc)->Save(GADocSaveParams(GetParam().saveFlags, doctest::Path(target), 0, 0));

    // The rest from where it stood, then all of it again after a rewind, also
    // through a clone made after the save.
    EXPECT_EQ(KeptStreamReadAll(*stored), data.substr(300));
    stored->Rewind();
    EXPECT_EQ(KeptStreamReadAll(*stored), data);
    decoded->Rewind();
    EXPECT_EQ(KeptStreamReadAll(*decoded), data);
    std::unique_ptr<GInStream> clone(stored->Clone());
    clone->Rewind();
    EXPECT_EQ(KeptStreamReadAll(*clone), data);

    // The document, loaded again from the saved file, has the data.
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject saved;
    catalog.Get(saved, kKeptStreamKey);
    ASSERT_EQ(saved.GetType(), kGAStream);
    GBuffer savedData;
    GAStream(saved).GetData(savedData);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(savedData.Data()), savedData.Length()), data);
    doc.Close();

    // The readers outlive the document.
    stored->Rewind();
    EXPECT_EQ(KeptStreamReadAll(*stored), data);
}

INSTANTIATE_TEST_SUITE_P(Documents, KeptStreamSaveTest,
                         ::testing::Values(KeptStreamCase{"NewDocumentFull", false, 0},
                                           KeptStreamCase{"FileDocumentFull", true, 0},
                                           KeptStreamCase{"FileDocumentIncremental", true,
                                                          GADocSaveParams::kIncremental}),
                         [](const ::testing::TestParamInfo<KeptStreamCase>& info) { return info.param.name; });

}  // namespace
