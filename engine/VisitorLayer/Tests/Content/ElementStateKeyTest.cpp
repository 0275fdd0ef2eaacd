// The small helpers of the adding actions and the certify logger: shifting
// a range of page numbers, comparing text-pair tables, and the state key
// of an element's graphics-state functions.
#include "ElementStateKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "ShiftRange.h"
#include "TextPairTableEqual.h"

namespace {

// Prints a range set in the notation its constructor reads, such as "1-3,6", so expected values
// can be written like the sources.
std::string GOShiftedText(const GRangeSet& range) {
    GString text;
    range.Format(text, 0, GString(","), GString("-"));
    return govdoctest::UTF8(text);
}

// Appends the pairs in the order written, without merging repeated keys.
GOTextPairTable GOPairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    GOTextPairTable table;
    for (const auto& pair : pairs) table.Append(GPair<GString, GString>(GString(pair.first), GString(pair.second)));
    return table;
}

// Adds nothing to the base fixture; only the state key test needs a document, so the other two are
// plain tests.
class ElementStateKeyTest : public govfixture::FixtureTest {};

}  // namespace

TEST(ShiftRangeTest, EveryRangeMovesAndAnEmptySourceEmptiesTheTarget) {
    const struct {
        const char* source;
        int32_t offset;
        const char* expected;
    } rows[] = {{"0-2,5", 1, "1-3,6"}, {"1-3,6", -1, "0-2,5"}, {"", 1, ""}, {"4", 0, "4"}};
    for (const auto& row : rows) {
        // Starts with pages of its own, so a result that still held 7-9 would show that the old
        // content was not replaced.
        GRangeSet target("7-9");
        ShiftRange(GRangeSet(row.source), row.offset, target);
        EXPECT_EQ(GOShiftedText(target), row.expected) << row.source;
    }
    GRangeSet self("0-2,5");
    // Source and target are the same object here. Emptying the target before reading the source
    // would lose the ranges and give "" instead of "1-3,6".
    ShiftRange(self, 1, self);
    EXPECT_EQ(GOShiftedText(self), "1-3,6");
}

TEST(TextPairTableEqualTest, LengthsAndPairsDecide) {
    const GOTextPairTable empty;
    const GOTextPairTable one = GOPairs({{"Action", "Add pages"}});
    const GOTextPairTable two = GOPairs({{"Action", "Add pages"}, {"Pages", "2"}});
    EXPECT_TRUE(TextPairTableEqual(empty, GOTextPairTable()));
    EXPECT_TRUE(TextPairTableEqual(one, one));
    // The shared first pair is equal, so only the length can tell these apart.
    EXPECT_FALSE(TextPairTableEqual(one, two));
    EXPECT_TRUE(TextPairTableEqual(two, GOPairs({{"Action", "Add pages"}, {"Pages", "2"}})));
    EXPECT_FALSE(TextPairTableEqual(two, GOPairs({{"Action", "Add pages"}, {"Pages", "3"}})));
    // Same length and same value; only the key differs.
    EXPECT_FALSE(TextPairTableEqual(one, GOPairs({{"Pages", "Add pages"}})));
}

// One transfer function: the function, three nulls, then the two further
// functions of the state.
TEST_F(ElementStateKeyTest, OneTransferFunctionGivesSixStateObjects) {
    std::unique_ptr<GODocument> document =
        Open("state.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"});
    // Borrowed from the document, which must outlive the objects built on it below.
    const GADoc& doc = document->GetGADoc();
    // Plays two parts: the dictionary the function is created from, and the object handed to the
    // key.
    GADict ramp(doc, kGAIndirect);
    ramp.Put(GName("FunctionType"), GANumber(doc, 2, kGADirect));
    GAArray domain(doc, kGADirect);
    domain.Append(GANumber(doc, 0, kGADirect));
    domain.Append(GANumber(doc, 1, kGADirect));
    ramp.Put(GName("Domain"), domain);
    ramp.Put(GName("N"), GANumber(doc, 1, kGADirect));
    GSharedObject<GOFunction> function(GOObjectFactory::GetInstance()->CreateFunction(ramp));
    // Stops the test here, because the function is dereferenced further down.
    ASSERT_TRUE(function.Get());

    GOPath path;
    path.SetTransfer(function.Get());
    path.SetBlendMode(GBuffer("Multiply"));
    const ElementStateKey key(path, ramp);
    // An assertion that ends the test, since the loop below indexes up to this count.
    ASSERT_EQ(key.GetStateObjects().Count(), ElementStateKey::kStateObjectCount);
    EXPECT_TRUE(key.GetStateObjects()[0].IsSameObject(function->GetObject()));
    // The path was given no other function, so each place after the first must hold a null object,
    // not be left out.
    for (int32_t i = 1; i < ElementStateKey::kStateObjectCount; ++i)
        EXPECT_EQ(key.GetStateObjects()[i].GetType(), kGANull) << i;
    EXPECT_TRUE(key.GetObject().IsSameObject(ramp));
    EXPECT_TRUE(key.GetBlendMode() == GString("Multiply"));

    // A path without any state, through the constructor without an object, still yields the full
    // number of places, so keys keep one layout.
    GOPath plain;
    const ElementStateKey none(plain);
    ASSERT_EQ(none.GetStateObjects().Count(), ElementStateKey::kStateObjectCount);
    EXPECT_EQ(none.GetStateObjects()[0].GetType(), kGANull);
}
