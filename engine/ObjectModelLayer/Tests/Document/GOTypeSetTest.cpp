// Kind sets: the unions, the listing of codes, and the set of every class
// against the composition table of the kinds (own kind, bases and parts).
#include <gtest/gtest.h>

#include <vector>

#include "GOObject.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOPageContent.h"
#include "GOFormContent.h"
#include "GOType3GlyphContent.h"
#include "GOTilingPatternContent.h"
#include "GOSoftMaskContent.h"
#include "GOContentObject.h"
#include "GOBeginCompatibility.h"
#include "GOEndCompatibility.h"
#include "GOInlinePS.h"
#include "GOMark.h"
#include "GOSubPath.h"
#include "GOElement.h"
#include "GOInlineImage.h"
#include "GOPathBase.h"
#include "GOPath.h"
#include "GOClipPath.h"
#include "GOShading.h"
#include "GOTextBase.h"
#include "GOText.h"
#include "GOClipText.h"
#include "GOXObject.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPSXObject.h"
#include "GOResource.h"
#include "GOColorSpaceResource.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOSimpleFontResource.h"
#include "GOMMFontResource.h"
#include "GOType1FontResource.h"
#include "GOTrueTypeFontResource.h"
#include "GOType3FontResource.h"
#include "GOPropertiesResource.h"
#include "GOShadingResource.h"
#include "GOXObjectResource.h"
#include "GOFormResource.h"
#include "GOImageResource.h"
#include "GOPSXObjectResource.h"
#include "GOClippingObject.h"
#include "GOClippingGroup.h"
#include "GOTextClippingGroup.h"
#include "GOMarkedClipSequence.h"
#include "GOAnnotation.h"
#include "GOBookmark.h"
#include "GOImageInterface.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOColorRetouchLayer.h"
#include "GOUnknownObject.h"
#include "GOUniformColorSpace.h"
#include "GOIndexedSpace.h"
#include "GOTilingBaseSpace.h"
#include "GOCalibratedColorSpace.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOICCSpace.h"
#include "GOLabSpace.h"
#include "GODeviceColorSpace.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOSpecialColorSpace.h"
#include "GODeviceNSpace.h"
#include "GOSeparationSpace.h"
#include "GOPatternResource.h"
#include "GOShadingColorSpace.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOSubPathEditable.h"
#include "GOInteractiveFormField.h"
#include "GOTextField.h"
#include "GOSignatureField.h"
#include "GOAppearanceContent.h"
#include "GOTypeSet.h"

namespace {

// Copies the listing into a vector, which gtest can compare and print. The comparison is by
// position, so the expected lists, all written in ascending order, also pin the order in which
// ToCodes gives the codes.
std::vector<int32_t> TypeSetCodes(const GOTypeSet& set) {
    GTable<int32_t> codes;
    GOTypeSet::ToCodes(set, codes);
    return std::vector<int32_t>(codes.Data(), codes.Data() + codes.Count());
}

// Both ends are included, so 74 to 76 gives three codes. A first code above the last gives an
// empty list.
std::vector<int32_t> TypeSetRange(int32_t first, int32_t last) {
    std::vector<int32_t> codes;
    for (int32_t k = first; k <= last; ++k) codes.push_back(k);
    return codes;
}

// Joins the parts in the order given, without sorting or dropping duplicates. Callers must pass
// them ascending and not overlapping, or the result will not equal a listing from ToCodes.
std::vector<int32_t> TypeSetJoin(std::vector<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A row refers to the set that ClassTypeSet returns by reference and does not copy it, so the test
// reads the class's own set. The name serves only to identify the row when it fails.
struct TypeSetClassRow {
    const char* name;
    const GOTypeSet* set;
    std::vector<int32_t> codes;
};

}  // namespace

// One constructor takes both sorts of code: 1 to 82 give a set that lists just that kind, while 84
// to 93 give unions of several kinds. The rows spell each union out, so a kind added to or dropped
// from a union has to be changed here too.
TEST(GOTypeSetTest, UnionsHoldTheirKinds) {
    struct Row {
        int32_t code;
        std::vector<int32_t> codes;
    };
    // The joined parts follow ascending code order: for 90 that is 12 to 30, then 47, 54 and 57.
    // Rows 91 and 92 differ only by the 56 at the end. The last rows cover the borders: 82 is the
    // highest code that is listed, 83 gives an empty listing, and 0 gives the empty set.
    const std::vector<Row> rows = {
        {85, {5, 6, 7, 8, 9, 10, 55}},  // 83 is set but never listed
        {86, {6, 7, 55}},
        {87, {8, 9, 10}},
        {88, TypeSetJoin({TypeSetRange(31, 46), TypeSetRange(58, 72), TypeSetRange(74, 76)})},
        {89, TypeSetJoin({{32}, TypeSetRange(58, 72), TypeSetRange(74, 76)})},
        {90, TypeSetJoin({TypeSetRange(12, 30), {47, 54, 57}})},
        {91, {15, 17, 18, 19, 21, 23, 25, 27, 28, 29, 30}},
        {92, {15, 17, 18, 19, 21, 23, 25, 27, 28, 29, 30, 56}},
        {93, {22, 26, 47, 48, 49, 50}},
        {84, TypeSetRange(1, 82)},
        {1, {1}},
        {82, {82}},
        {83, {}},
        {0, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(TypeSetCodes(GOTypeSet(row.code)), row.codes) << row.code;
    // An empty listing does not mean an empty set. 83 is missing from the listing of 85, so only
    // an intersection can show that 85 holds it.
    EXPECT_TRUE(GOTypeSet(85).Intersects(GOTypeSet(83)));
    // The set 84 reaches further than its listing, which stops at 82: it also shares a member with
    // 96.
    EXPECT_TRUE(GOTypeSet(84).Intersects(GOTypeSet(96)));
}

TEST(GOTypeSetTest, AllKindsListsTheFirst82Codes) {
    // Counts the listing on its own, so the number of listed kinds is pinned apart from the range
    // written in the table of unions. A new listed kind changes both.
    EXPECT_EQ(TypeSetCodes(GOTypeSet(84)).size(), 82u);
}

TEST(GOTypeSetTest, PaintingOrRetouchIsPaintingPlusRetouchLayers) {
    GOTypeSet expected;
    // Union writes its result to the third argument. The sets themselves are then compared rather
    // than their listings, since a listing leaves out codes such as 83.
    GOTypeSet::Union(GOTypeSet(91), GOTypeSet(56), expected);
    EXPECT_EQ(GOTypeSet(92), expected);
}

TEST(GOTypeSetTest, TheEmptySetIntersectsNothing) {
    // Intersecting asks for a shared kind, not for equality, so the empty set does not even
    // intersect itself. Code that tests an object against an empty set therefore gets false for
    // every object.
    EXPECT_FALSE(GOTypeSet(0).Intersects(GOTypeSet(0)));
    EXPECT_FALSE(GOTypeSet(0).Intersects(GOTypeSet(84)));
    EXPECT_TRUE(GOTypeSet(0).IsEmpty());
    // Codes that name no kind give the empty set.
    EXPECT_TRUE(GOTypeSet(-1).IsEmpty());
    // 97 lies just past 96, which still gives a set with a member, and -1 lies below the range.
    // Such codes must give an empty set and not set a bit somewhere else.
    EXPECT_TRUE(GOTypeSet(97).IsEmpty());
}

// The codes are picked around multiples of 32. The first three checks find a shared member in
// different parts of the set, so a loop that stopped before the last word would miss 96.
TEST(GOTypeSetTest, IntersectionLooksAtEveryWord) {
    EXPECT_TRUE(GOTypeSet(32).Intersects(GOTypeSet(32)));
    EXPECT_TRUE(GOTypeSet(33).Intersects(GOTypeSet(33)));
    EXPECT_TRUE(GOTypeSet(96).Intersects(GOTypeSet(96)));
    // 32 and 64, like 1 and 33 below, are 32 apart, so in 32-bit words they fall on the same bit
    // of different words. An intersection that mixed up its words would wrongly report a match
    // here.
    EXPECT_FALSE(GOTypeSet(32).Intersects(GOTypeSet(64)));
    EXPECT_FALSE(GOTypeSet(1).Intersects(GOTypeSet(33)));
}

// A class set holds the class's own kind together with the kinds of what it is built from, so
// asking for a base kind also finds objects of derived classes. Changing the bases of a class
// changes its row and the rows of the classes derived from it.
TEST(GOTypeSetTest, EveryClassHasItsKindAndThoseOfItsBasesAndParts) {
    // GOForm shows how a row is made up: 28 is its own kind, 27 comes from GOXObject, 18 from
    // GOElement, 12 from GOContentObject, 1 from GOObject and 4 from GOContainer. Four rows lack
    // kind 1, those of GOContainer, GOPathBase, GOTextBase and GOImageInterface; they list only
    // their own kind, and classes that combine them with an object class get 1 from the other
    // side. Codes must be ascending within a row.
    const std::vector<TypeSetClassRow> rows = {
    {"GOObject", &GOObject::ClassTypeSet(), {1}},
    {"GODocument", &GODocument::ClassTypeSet(), {1, 2}},
    {"GOPage", &GOPage::ClassTypeSet(), {1, 3, 4}},
    {"GOContainer", &GOContainer::ClassTypeSet(), {4}},
    {"GOContent", &GOContent::ClassTypeSet(), {1, 5}},
    {"GOPageContent", &GOPageContent::ClassTypeSet(), {1, 5, 6}},
    {"GOFormContent", &GOFormContent::ClassTypeSet(), {1, 5, 7}},
    {"GOType3GlyphContent", &GOType3GlyphContent::ClassTypeSet(), {1, 5, 8}},
    {"GOTilingPatternContent", &GOTilingPatternContent::ClassTypeSet(), {1, 5, 9}},
    {"GOSoftMaskContent", &GOSoftMaskContent::ClassTypeSet(), {1, 5, 10}},
    {"GOContentObject", &GOContentObject::ClassTypeSet(), {1, 12}},
    {"GOBeginCompatibility", &GOBeginCompatibility::ClassTypeSet(), {1, 12, 13}},
    {"GOEndCompatibility", &GOEndCompatibility::ClassTypeSet(), {1, 12, 14}},
    {"GOInlinePS", &GOInlinePS::ClassTypeSet(), {1, 12, 15}},
    {"GOMark", &GOMark::ClassTypeSet(), {1, 12, 16}},
    {"GOSubPath", &GOSubPath::ClassTypeSet(), {1, 12, 17}},
    {"GOElement", &GOElement::ClassTypeSet(), {1, 12, 18}},
    {"GOInlineImage", &GOInlineImage::ClassTypeSet(), {1, 12, 18, 19, 53}},
    {"GOPathBase", &GOPathBase::ClassTypeSet(), {20}},
    {"GOPath", &GOPath::ClassTypeSet(), {1, 12, 18, 20, 21}},
    {"GOClipPath", &GOClipPath::ClassTypeSet(), {1, 12, 20, 22, 47}},
    {"GOShading", &GOShading::ClassTypeSet(), {1, 12, 18, 23}},
    {"GOTextBase", &GOTextBase::ClassTypeSet(), {24}},
    {"GOText", &GOText::ClassTypeSet(), {1, 12, 18, 24, 25}},
    {"GOClipText", &GOClipText::ClassTypeSet(), {1, 12, 24, 26, 47}},
    {"GOXObject", &GOXObject::ClassTypeSet(), {1, 12, 18, 27}},
    {"GOForm", &GOForm::ClassTypeSet(), {1, 4, 12, 18, 27, 28}},
    {"GOImage", &GOImage::ClassTypeSet(), {1, 12, 18, 27, 29, 53}},
    {"GOPSXObject", &GOPSXObject::ClassTypeSet(), {1, 12, 18, 27, 30}},
    {"GOResource", &GOResource::ClassTypeSet(), {1, 31}},
    {"GOColorSpaceResource", &GOColorSpaceResource::ClassTypeSet(), {1, 31, 32}},
    {"GOExtGStateResource", &GOExtGStateResource::ClassTypeSet(), {1, 31, 33}},
    {"GOFontResource", &GOFontResource::ClassTypeSet(), {1, 31, 34}},
    {"GOType0FontResource", &GOType0FontResource::ClassTypeSet(), {1, 31, 34, 35}},
    {"GOSimpleFontResource", &GOSimpleFontResource::ClassTypeSet(), {1, 31, 34, 36}},
    {"GOMMFontResource", &GOMMFontResource::ClassTypeSet(), {1, 31, 34, 36, 37}},
    {"GOType1FontResource", &GOType1FontResource::ClassTypeSet(), {1, 31, 34, 36, 38}},
    {"GOTrueTypeFontResource", &GOTrueTypeFontResource::ClassTypeSet(), {1, 31, 34, 36, 39}},
    {"GOType3FontResource", &GOType3FontResource::ClassTypeSet(), {1, 31, 34, 36, 40}},
    {"GOPropertiesResource", &GOPropertiesResource::ClassTypeSet(), {1, 31, 41}},
    {"GOShadingResource", &GOShadingResource::ClassTypeSet(), {1, 31, 42}},
    {"GOXObjectResource", &GOXObjectResource::ClassTypeSet(), {1, 31, 43}},
    {"GOFormResource", &GOFormResource::ClassTypeSet(), {1, 31, 43, 44}},
    {"GOImageResource", &GOImageResource::ClassTypeSet(), {1, 31, 43, 45}},
    {"GOPSXObjectResource", &GOPSXObjectResource::ClassTypeSet(), {1, 31, 43, 46}},
    {"GOClippingObject", &GOClippingObject::ClassTypeSet(), {1, 12, 47}},
    {"GOClippingGroup", &GOClippingGroup::ClassTypeSet(), {1, 12, 47, 48}},
    {"GOTextClippingGroup", &GOTextClippingGroup::ClassTypeSet(), {1, 12, 47, 48, 49}},
    {"GOMarkedClipSequence", &GOMarkedClipSequence::ClassTypeSet(), {1, 12, 47, 48, 50}},
    {"GOAnnotation", &GOAnnotation::ClassTypeSet(), {1, 51}},
    {"GOBookmark", &GOBookmark::ClassTypeSet(), {1, 52}},
    {"GOImageInterface", &GOImageInterface::ClassTypeSet(), {53}},
    {"GOMarkedContainer", &GOMarkedContainer::ClassTypeSet(), {1, 4, 12, 16, 54}},
    {"GOMarkedContainerContent", &GOMarkedContainerContent::ClassTypeSet(), {1, 5, 55}},
    {"GOColorRetouchLayer", &GOColorRetouchLayer::ClassTypeSet(), {1, 4, 12, 16, 54, 56}},
    {"GOUnknownObject", &GOUnknownObject::ClassTypeSet(), {1, 12, 57}},
    {"GOUniformColorSpace", &GOUniformColorSpace::ClassTypeSet(), {1, 31, 32, 58}},
    {"GOIndexedSpace", &GOIndexedSpace::ClassTypeSet(), {1, 31, 32, 58, 59}},
    {"GOTilingBaseSpace", &GOTilingBaseSpace::ClassTypeSet(), {1, 31, 32, 58, 60}},
    {"GOCalibratedColorSpace", &GOCalibratedColorSpace::ClassTypeSet(), {1, 31, 32, 58, 61}},
    {"GOCalibratedGraySpace", &GOCalibratedGraySpace::ClassTypeSet(), {1, 31, 32, 58, 61, 62}},
    {"GOCalibratedRGBSpace", &GOCalibratedRGBSpace::ClassTypeSet(), {1, 31, 32, 58, 61, 63}},
    {"GOICCSpace", &GOICCSpace::ClassTypeSet(), {1, 31, 32, 58, 61, 64}},
    {"GOLabSpace", &GOLabSpace::ClassTypeSet(), {1, 31, 32, 58, 61, 65}},
    {"GODeviceColorSpace", &GODeviceColorSpace::ClassTypeSet(), {1, 31, 32, 58, 66}},
    {"GODeviceCMYKSpace", &GODeviceCMYKSpace::ClassTypeSet(), {1, 31, 32, 58, 66, 67}},
    {"GODeviceGraySpace", &GODeviceGraySpace::ClassTypeSet(), {1, 31, 32, 58, 66, 68}},
    {"GODeviceRGBSpace", &GODeviceRGBSpace::ClassTypeSet(), {1, 31, 32, 58, 66, 69}},
    {"GOSpecialColorSpace", &GOSpecialColorSpace::ClassTypeSet(), {1, 31, 32, 58, 70}},
    {"GODeviceNSpace", &GODeviceNSpace::ClassTypeSet(), {1, 31, 32, 58, 70, 71}},
    {"GOSeparationSpace", &GOSeparationSpace::ClassTypeSet(), {1, 31, 32, 58, 70, 72}},
    {"GOPatternResource", &GOPatternResource::ClassTypeSet(), {1, 31, 32, 73}},
    {"GOShadingColorSpace", &GOShadingColorSpace::ClassTypeSet(), {1, 31, 32, 73, 74}},
    {"GOTilingColorSpace", &GOTilingColorSpace::ClassTypeSet(), {1, 31, 32, 73, 75}},
    {"GOUncoloredTilingColorSpace", &GOUncoloredTilingColorSpace::ClassTypeSet(), {1, 31, 32, 73, 76}},
    {"GOSubPathEditable", &GOSubPathEditable::ClassTypeSet(), {1, 12, 17, 77}},
    {"GOInteractiveFormField", &GOInteractiveFormField::ClassTypeSet(), {1, 78}},
    {"GOTextField", &GOTextField::ClassTypeSet(), {1, 78, 80}},
    {"GOSignatureField", &GOSignatureField::ClassTypeSet(), {1, 78, 82}},
    {"GOAppearanceContent", &GOAppearanceContent::ClassTypeSet(), {1, 5}},  // 83 is never listed
    };
    // The class name is printed on failure because the two lists of codes alone would not say
    // which class is wrong.
    for (const TypeSetClassRow& row : rows) EXPECT_EQ(TypeSetCodes(*row.set), row.codes) << row.name;
}

TEST(GOTypeSetTest, TilingColorSpaceAndImageKinds) {
    const GOTypeSet& tiling = GOTilingColorSpace::ClassTypeSet();
    // One shared kind is enough for a match. 75 is the class's own kind, 73, 32, 31 and 1 come
    // with its bases, and the unions 84, 88 and 89 match because each of them contains 75.
    for (int32_t code : {75, 73, 32, 31, 1, 84, 88, 89}) EXPECT_TRUE(tiling.Intersects(GOTypeSet(code))) << code;
    // Pattern spaces carry 73 where uniform color spaces carry 58. Both branches share 32, so a
    // test for 32 finds either, while a test for 58 must leave tiling spaces out.
    EXPECT_FALSE(tiling.Intersects(GOTypeSet(58)));
    // 53 is the kind that both image classes share, so it finds placed and inline images alike. 29
    // belongs to GOImage alone, and 27 comes with GOXObject, which is no part of an inline image;
    // code that needs an XObject must not ask for 53.
    EXPECT_TRUE(GOImage::ClassTypeSet().Intersects(GOTypeSet(29)));
    EXPECT_TRUE(GOImage::ClassTypeSet().Intersects(GOTypeSet(53)));
    EXPECT_TRUE(GOInlineImage::ClassTypeSet().Intersects(GOTypeSet(53)));
    EXPECT_FALSE(GOInlineImage::ClassTypeSet().Intersects(GOTypeSet(29)));
    EXPECT_FALSE(GOInlineImage::ClassTypeSet().Intersects(GOTypeSet(27)));
    // The appearance content is a content kind, though never listed.
    EXPECT_TRUE(GOAppearanceContent::ClassTypeSet().Intersects(GOTypeSet(85)));
    // This is the check that reaches 83 itself. The union 85 would match already through kind 5,
    // and the listing of this class shows only 1 and 5.
    EXPECT_TRUE(GOAppearanceContent::ClassTypeSet().Intersects(GOTypeSet(83)));
}
