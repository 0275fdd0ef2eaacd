/*
 * Exercises the cache that keeps one profile reader per document, found through a process-wide
 * instance that starting the layer installs. Each test adds output intents to a document, asks the
 * cache for a reader, and judges hits and misses by how far the opened-profile count has moved
 * since a baseline. The same document is then sent through the close message, explicit removal or
 * a change of cache to see when its profile is read afresh.
 */
#include "GOVOutputIntentCache.h"

#include <gtest/gtest.h>

#include <string>

#include "GADocSignals.h"
#include "GAFileLayer.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOLexerTestSupport.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVLayer.h"
#include "GSignal.h"

namespace {

// A profile header: 128 bytes with the data colour space at byte 16.
std::string GOVOICProfile(const char* space) {
    std::string header(128, '\0');
    // The text must be exactly four characters, hence the padded "RGB " below: three would shorten
    // the header to 127 bytes.
    header.replace(16, 4, space);
    header.replace(36, 4, "acsp");
    return header;
}

class GOVOutputIntentCacheTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        GOVLayerStop();
        LexerTest::TearDown();
    }

    // Writes through a temporary document object over the same data. An empty profile leaves the
    // intent without a destination profile.
    void AddIntent(const GADoc& doc, const std::string& profile) {
        GODocument document(doc, false);
        GOOutputIntent* intent = document.AddOutputIntent();
        ASSERT_NE(intent, nullptr);
        if (!profile.empty()) intent->SetDestOutputProfile(Plain(profile));
    }
};

TEST_F(GOVOutputIntentCacheTest, TheLayerInstallsOneCacheThatReadsEachProfileOnce) {
    GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance();
    ASSERT_NE(cache, nullptr);
    // The first intent has no profile, so the reader has to come from the second.
    AddIntent(fDoc, "");
    AddIntent(fDoc, GOVOICProfile("CMYK"));
    const int64_t opened = GOPDFXSupport::GetOpenedProfileCount();
    GICCProfileReader* reader = cache->GetReader(fDoc);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->HasProfile());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader->GetColorSpaceSignature().Data()), 4), "CMYK");
    EXPECT_EQ(cache->GetReader(fDoc), reader);
    EXPECT_EQ(GOPDFXSupport::GetOpenedProfileCount(), opened + 1);

    // After the close message the profile is read again.
    GSignal<GADoc>::Get(kGADocWillClose)->Send(fDoc);
    // The count proves the second read; comparing pointers would not, since a new reader may reuse
    // the old address.
    GICCProfileReader* again = cache->GetReader(fDoc);
    EXPECT_EQ(GOPDFXSupport::GetOpenedProfileCount(), opened + 2);
    EXPECT_TRUE(again->HasProfile());

    // As after an explicit removal; a document never asked about is no matter.
    GADoc other;
    other.Open();
    cache->RemoveDocument(other);
    cache->RemoveDocument(fDoc);
    cache->RemoveDocument(fDoc);
    cache->GetReader(fDoc);
    EXPECT_EQ(GOPDFXSupport::GetOpenedProfileCount(), opened + 3);
    other.Close();
}

TEST_F(GOVOutputIntentCacheTest, ADocumentWithoutProfileGetsAnEmptyReaderThatIsKept) {
    GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance();
    AddIntent(fDoc, "");
    // The baseline must stay put: with no profile to open, even the first lookup adds nothing.
    const int64_t opened = GOPDFXSupport::GetOpenedProfileCount();
    GICCProfileReader* reader = cache->GetReader(fDoc);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->HasProfile());
    EXPECT_TRUE(reader->GetColorSpaceSignature().IsEmpty());
    EXPECT_EQ(cache->GetReader(fDoc), reader);
    EXPECT_EQ(GOPDFXSupport::GetOpenedProfileCount(), opened);
}

TEST_F(GOVOutputIntentCacheTest, ClosingADocumentDropsItsEntry) {
    GADoc doc;
    doc.Open();
    AddIntent(doc, GOVOICProfile("RGB "));
    GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance();
    ASSERT_TRUE(cache->GetReader(doc)->HasProfile());
    // The reader's stream reads the document's data: it must go with it.
    doc.Close();
    // The entry is already gone here, so removing it again must be harmless.
    cache->RemoveDocument(doc);
}

TEST_F(GOVOutputIntentCacheTest, InstallingANewCacheDeletesTheOldOne) {
    AddIntent(fDoc, GOVOICProfile("GRAY"));
    GOVOutputIntentCache::GetInstance()->GetReader(fDoc);
    // SetInstance takes ownership, so the test never deletes this cache.
    GOVOutputIntentCache* fresh = new GOVOutputIntentCache();
    GOVOutputIntentCache::SetInstance(fresh);
    EXPECT_EQ(GOVOutputIntentCache::GetInstance(), fresh);
    const int64_t opened = GOPDFXSupport::GetOpenedProfileCount();
    // The new cache starts empty and has to open the profile again, although the old one had
    // already read it.
    fresh->GetReader(fDoc);
    EXPECT_EQ(GOPDFXSupport::GetOpenedProfileCount(), opened + 1);
    GOVOutputIntentCache::SetInstance(nullptr);
    EXPECT_EQ(GOVOutputIntentCache::GetInstance(), nullptr);
}

}  // namespace
