// The fallback-font list contract: the empty list, and the base's encoding
// of the current font.
#include <gtest/gtest.h>

#include <memory>

#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GString.h"
#include "GtxFontIterator.h"
#include "OvExceptionTestSupport.h"

namespace {

// One font, then the end.
class GtxFontIteratorTestOne : public GtxFontIterator {
public:
    explicit GtxFontIteratorTestOne(GOFontResource* font) : fFont(font) {}
    GtxFontIterator* Clone() const override { return new GtxFontIteratorTestOne(*this); }
    // The position goes from -1 to 0 on the first call, which succeeds, and to 1 on the second,
    // which fails.
    bool Next() override { return ++fPosition == 0; }
    // Already true before the first Next, at position -1, although Font gives null there.
    bool IsValid() const override { return fPosition <= 0; }
    GOFontResource* Font() override { return fPosition == 0 ? fFont : nullptr; }
    void Reset() override { fPosition = -1; }

private:
    // Not owned: clones share the pointer, and the font has to outlive them.
    GOFontResource* fFont;
    int fPosition = -1;
};


}  // namespace

TEST(GtxFontIteratorTest, TheEmptyListHasNoFonts) {
    GtxEmptyFontIterator empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Next());
    EXPECT_FALSE(empty.IsValid());
    empty.Reset();
    EXPECT_FALSE(empty.IsValid());
    // Asking the empty list for a font or an encoding is expected to throw error 2450, not to
    // return null.
    EXPECT_EQ(ovtest::ThrownId([&] { empty.Font(); }), 2450);
    EXPECT_EQ(ovtest::ThrownId([&] { empty.Encoding(); }), 2450);
    std::unique_ptr<GtxFontIterator> clone(empty.Clone());
    ASSERT_TRUE(dynamic_cast<GtxEmptyFontIterator*>(clone.get()));
    EXPECT_FALSE(clone->IsValid());
    EXPECT_FALSE(clone->Next());
}

TEST(GtxFontIteratorTest, TheEncodingIsTheCurrentFontsTextEncoding) {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        // The inner block destroys the document before the library is terminated below.
        GADoc doc;
        doc.Open();
        GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(
            GOFontResource::CreateStandardFontDict(GString("Helvetica"), nullptr, doc));
        ASSERT_TRUE(font);
        GtxFontIteratorTestOne one(font);
        EXPECT_TRUE(one.IsValid());
        ASSERT_TRUE(one.Next());
        // Without this check the comparison that follows would also pass if both encodings were
        // null.
        ASSERT_TRUE(font->GetTextEncoding());
        EXPECT_EQ(one.Encoding(), font->GetTextEncoding());
        // Moving past the last font is what makes the list invalid; standing on it does not.
        EXPECT_FALSE(one.Next());
        EXPECT_FALSE(one.IsValid());
        doc.Close();
    }
    GOTerminate();
    // Leaves default-constructed hooks behind, so that tests run later in the same process do not
    // start with the ones used here.
    SetObjectLayerHooks(GAObjectLayerHooks());
}
