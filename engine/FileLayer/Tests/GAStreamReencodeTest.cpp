// Re-encoding the decoded data of real streams with other filter lists: an
// encoder over the stream's decoder chain (which hands out what each
// decoding step gives) writes what it writes over the whole decoded data,
// and decoding that gives the decoded data back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GAFlateFilter.h"
#include "GANativeObjectFactory.h"
#include "GARunLengthFilter.h"
#include "GAStream.h"
#include "GAXRef.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"

namespace {

// One filter list to re-encode with. The name only labels failures, through SCOPED_TRACE.
struct ReencodeList {
    const char* name;
    GTable<GAFilter> filters;  // in the order of encoding
};

std::vector<ReencodeList> ReencodeLists() {
    // The five entries are made first and filled by index, so a further list needs a larger size
    // here as well as its own lines below.
    std::vector<ReencodeList> lists(5);
    lists[0].name = "Flate";
    lists[0].filters.Append(GAFlateFilter(1, 1, 1, 8));
    lists[1].name = "ASCII85";
    lists[1].filters.Append(GAASCII85Filter());
    lists[2].name = "ASCIIHex";
    lists[2].filters.Append(GAASCIIHexFilter());
    lists[3].name = "RunLength";
    lists[3].filters.Append(GARunLengthFilter());
    lists[4].name = "Flate, then ASCII85";
    lists[4].filters.Append(GAFlateFilter(1, 1, 1, 8));
    lists[4].filters.Append(GAASCII85Filter());
    return lists;
}

// Decoding has to undo the last encoding step first: Flate, then ASCII85 becomes ASCII85, then
// Flate. The index is signed, so an empty list starts at -1 and gives an empty table.
GTable<GAFilter> ReencodeReversed(const GTable<GAFilter>& filters) {
    GTable<GAFilter> out;
    for (int32_t i = filters.Count() - 1; i >= 0; --i) out.Append(filters[i]);
    return out;
}

class StreamReencodeTest : public doctest::FileLayerTest {};

TEST_F(StreamReencodeTest, EveryStreamOfRealFilesSurvivesDecodeEncodeDecode) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    // Flate with and without predictors, images, fonts, object streams.
    const char* const samples[] = {"type4psfunc.pdf", "doc_actions.pdf", "bug1708041.pdf", "issue16176.pdf"};
    const std::vector<ReencodeList> lists = ReencodeLists();
    int streams = 0;
    for (const char* name : samples) {
        const std::string file = corpus + "/" + name;
        // A sample that is missing or empty is passed over; the count of streams tells at the end
        // whether any sample was there.
        if (ovtest::ReadFileBytes(file).empty()) continue;
        SCOPED_TRACE(name);
        GADoc doc(doctest::Path(file), GBuffer(), 0);
        const int32_t highest = doctest::Native(doc)->Factory().GetXRef()->GetMaxObjectNumber();
        for (int32_t number = 1; number <= highest; ++number) {
            GAObject object;
            doc.GetObject(object, number);
            if (object.GetType() != kGAStream) continue;
            const GAStream stream(object);
            std::string decoded;
            // The try covers making the decoder chain as well as reading it, since either may
            // throw.
            try {
                std::unique_ptr<GInStream> reader(stream.GetInStream(true));
                decoded = nativetest::ReadAll(*reader);
            } catch (const GException&) {
                continue;  // data this engine cannot decode
            }
            ++streams;
            SCOPED_TRACE(number);
            const GBuffer whole(decoded.data(), static_cast<int32_t>(decoded.size()));
            for (const ReencodeList& list : lists) {
                SCOPED_TRACE(list.name);
                std::string filled;
                {
                    // The encoder reads from source by reference, so source is declared first and
                    // destroyed last. The block ends both before the second encoder is made.
                    GMemoryInStream source(whole);
                    std::unique_ptr<GInStream> encoder(EncodeChain(source, list.filters));
                    filled = nativetest::ReadAll(*encoder);
                }
                // Each list needs a fresh decoder chain, because the encoder reads it to its end.
                // It is declared before the encoder that draws on it and so outlives it.
                std::unique_ptr<GInStream> chain(stream.GetInStream(true));
                std::unique_ptr<GInStream> encoder(EncodeChain(*chain, list.filters));
                EXPECT_EQ(nativetest::ReadAll(*encoder), filled);

                std::unique_ptr<GInStream> back(DecodeChain(
                    new GMemoryInStream(new GBuffer(filled.data(), static_cast<int32_t>(filled.size()))),
                    ReencodeReversed(list.filters)));
                // The comparison is with the decoded data, not the stream's stored bytes, which
                // may have been packed with other filters or settings.
                EXPECT_EQ(nativetest::ReadAll(*back), decoded);
            }
        }
        doc.Close();
    }
    // With no stream decoded, no comparison was made, so the test reports a skip instead of a
    // pass.
    if (streams == 0) GTEST_SKIP() << "none of the sample files is in the corpus";
}

}  // namespace
