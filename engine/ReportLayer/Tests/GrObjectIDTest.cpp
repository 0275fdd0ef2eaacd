/*
 * Exercises report object identifiers through their written form: an identifier is built, Write
 * turns it into an object of the fixture's document, and GrFactory reads that object back for
 * comparison by kind, equality and hash. Nothing here goes through a saved file. Two pieces of
 * state reach beyond a single identifier: the serial counter, which new area and removed-content
 * identifiers advance, and the static freeze signature, which has to be set before Freeze has an
 * effect. Malformed input ends in one of two ways: a type the factory does not read becomes
 * any-object 0, while a readable type with a wrong or absent required entry throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOAnnotText.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GrAnnotationID.h"
#include "GrAnyObjectID.h"
#include "GrAreaID.h"
#include "GrContentObjectID.h"
#include "GrDocumentID.h"
#include "GrFactory.h"
#include "GrFallbackID.h"
#include "GrPageID.h"
#include "GrRemovedContentObjectID.h"
#include "GrReportID.h"
#include "GrReportTestSupport.h"
#include "GrUniqueObjectID.h"

namespace {

using grtest::ExpectedHash;

// A document model document with two pages.
class GrObjectIDTest : public grtest::DocumentTest {
protected:
    // The base set-up runs first because fDocument is used right after it. Tests rely on the page
    // indices 0 and 1 made here.
    void SetUp() override {
        grtest::DocumentTest::SetUp();
        fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 200, 200));
        fDocument->InsertNewPage(1, GRectBase<double>(0, 0, 300, 300));
    }
    void TearDown() override {
        // The signature pointer is static and a test hands over the address of a local object.
        // Clearing it here keeps a test that ends early from leaving a dangling pointer to the
        // next one.
        GrContentObjectID::SetFreezeSignature(nullptr);
        grtest::DocumentTest::TearDown();
    }
    // Makes a direct dictionary that holds nothing but its Type. Callers add the entries they
    // need; used bare, it stands for an identifier whose other entries are absent.
    GADict TypedDict(const char* type) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer(type), kGADirect));
        return dict;
    }
    static GAutoPtr<GrObjectID> Read(const GAObject& object) { return GrFactory::GetInstance().ReadObjectID(object); }
    // Hands the written object straight to the reader, so a difference between the two shows up
    // without a file in between.
    GAutoPtr<GrObjectID> RoundTrip(const GrObjectID& id) const { return Read(id.Write(fDoc)); }

};

TEST_F(GrObjectIDTest, WhatNamesNoReadableIdentifierReadsAsAnyObjectZero) {
    // Here Type is present but holds a number, which differs from a name the factory does not
    // know.
    GADict notAName(fDoc, kGADirect);
    notAName.Put(GName("Type"), GANumber(fDoc, 1, kGADirect));
    // Names such as "ReportID" and "Fallback" resemble identifier classes, yet as a Type they are
    // treated just like "Whatever": the result is any-object 0, neither null nor an exception.
    const std::vector<std::pair<const char*, GAObject>> cases = {
        {"ReportID", TypedDict("ReportID")},
        {"ContentObject", TypedDict("ContentObject")},
        {"Fallback", TypedDict("Fallback")},
        {"Empty", TypedDict("Empty")},
        {"unknown", TypedDict("Whatever")},
        {"type no name", notAName},
        {"string", GAString(fDoc, GString("x"), kGADirect)},
        {"null", GAObject()},
        {"array", GAArray(fDoc, kGADirect)},
    };
    for (const auto& c : cases) {
        GAutoPtr<GrObjectID> id = Read(c.second);
        ASSERT_NE(id.Get(), nullptr) << c.first;
        ASSERT_EQ(id->GetKind(), GrObjectID::kAnyObject) << c.first;
        EXPECT_EQ(static_cast<GrAnyObjectID&>(*id).GetIndex(), 0) << c.first;
    }
    // A bare number is the written form of a content object's position: 5 reads as index 5, with
    // no object pointer behind it.
    GAutoPtr<GrObjectID> content = Read(GANumber(fDoc, 5, kGADirect));
    ASSERT_EQ(content->GetKind(), GrObjectID::kContentObject);
    EXPECT_EQ(static_cast<GrContentObjectID&>(*content).GetIndex(), 5);
    EXPECT_EQ(static_cast<GrContentObjectID&>(*content).GetObject(), nullptr);
    // The dictionary reader answers null for the same dictionary that ReadObjectID turned into
    // any-object 0 above, so its callers have to check for null.
    EXPECT_EQ(GrFactory::GetInstance().ReadObjectIDFromDict(TypedDict("ReportID")).Get(), nullptr);
}

TEST_F(GrObjectIDTest, EveryPersistentKindReadsBackEqual) {
    GTable<GRectBase<double>> rects;
    rects.Append(GRectBase<double>(1, 2, 3, 4));
    // PDF numbers have no notation for infinity, so this rectangle checks that open edges survive
    // being written and read.
    rects.Append(GRectBase<double>(-INFINITY, 0, 10, INFINITY));
    // Holds a factory instead of an identifier, so that each object is made inside the loop and
    // owned by the unique_ptr there.
    struct Case {
        const char* name;
        std::function<GrObjectID*()> make;
    };
    const std::vector<Case> cases = {
        {"any", [] { return new GrAnyObjectID(17); }},
        {"page", [this] { return new GrPageID(fDocument->GetPage(1).Get()); }},
        {"no page", [] { return new GrPageID(); }},
        {"document", [] { return new GrDocumentID(); }},
        {"removed", [] { return new GrRemovedContentObjectID(GRectBase<double>(5, 6, 7, 8), 99); }},
        {"area", [rects] { return new GrAreaID(rects, 12); }},
        {"content", [] { return new GrContentObjectID(3); }},
        {"unique", [] { return new GrUniqueObjectID(true, new GrPageID(), 4); }},
        {"annotation", [] { return new GrAnnotationID(); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GrObjectID> id(c.make());
        GAutoPtr<GrObjectID> back = RoundTrip(*id);
        ASSERT_EQ(back->GetKind(), id->GetKind()) << c.name;
        // Equality is asked from both sides, because each call runs the comparison of its own left
        // operand and one could accept what the other refuses.
        EXPECT_TRUE(back->IsEqual(*id)) << c.name;
        EXPECT_TRUE(id->IsEqual(*back)) << c.name;
        EXPECT_EQ(back->Hash(), id->Hash()) << c.name;
        // A copy has to carry the serial too: the hash of the removed-content case includes its
        // 99, so a freshly drawn serial would show here.
        GAutoPtr<GrObjectID> copy = id->Clone();
        EXPECT_TRUE(copy->IsEqual(*id)) << c.name;
        EXPECT_EQ(copy->Hash(), id->Hash()) << c.name;
    }
    EXPECT_EQ(GrPageID(fDocument->GetPage(1).Get()).GetPageIndex(), 1);
    // An identifier made without a page reports index -1, which keeps it apart from page 0.
    EXPECT_EQ(GrPageID().GetPageIndex(), -1);
}

TEST_F(GrObjectIDTest, HashesAndEquality) {
    EXPECT_TRUE(GrDocumentID().IsEqual(GrDocumentID()));
    EXPECT_EQ(GrDocumentID().Hash(), 0);
    // Document and report identifiers are compared in both orders, since neither may take the
    // other for its own kind.
    EXPECT_FALSE(GrDocumentID().IsEqual(GrReportID()));
    EXPECT_FALSE(GrReportID().IsEqual(GrDocumentID()));
    EXPECT_TRUE(GrReportID().IsEqual(GrReportID()));
    EXPECT_FALSE(GrAnyObjectID(4).IsEqual(GrPageID()));

    const GRectBase<double> box(10, 20, 30.5, 40);
    // The expected rectangle hash is the XOR of the hashes of its four edges; the serial is XORed
    // in on top, as the next check shows with 7.
    const int32_t boxHash = ExpectedHash(10) ^ ExpectedHash(20) ^ ExpectedHash(30.5) ^ ExpectedHash(40);
    EXPECT_EQ(GrRemovedContentObjectID(box, 7).Hash(), boxHash ^ 7);
    GTable<GRectBase<double>> two;
    two.Append(box);
    two.Append(GRectBase<double>());
    // The second, all-zero rectangle adds nothing: its four equal edge hashes cancel under XOR,
    // which leaves 9 ^ boxHash.
    EXPECT_EQ(GrAreaID(two, 9).Hash(), 9 ^ boxHash);
    // The inner any-object identifier hashes to its index 6, and the number 3 is XORed in, giving
    // 5.
    EXPECT_EQ(GrUniqueObjectID(true, new GrAnyObjectID(6), 3).Hash(), 6 ^ 3);
    EXPECT_EQ(GrUniqueObjectID().Hash(), 0);

    // Within the tolerance equal, though the hashes differ.
    const GRectBase<double> near(10.000001, 20, 30.5, 40);
    // The left edges differ by 0.000001, which the rectangle comparison accepts. The serial has no
    // such tolerance: 7 against 8 is unequal in the next check, as is a left edge that is off by
    // 1.
    EXPECT_TRUE(GrRemovedContentObjectID(box, 7).IsEqual(GrRemovedContentObjectID(near, 7)));
    EXPECT_FALSE(GrRemovedContentObjectID(box, 7).IsEqual(GrRemovedContentObjectID(near, 8)));
    EXPECT_FALSE(GrRemovedContentObjectID(box, 7).IsEqual(GrRemovedContentObjectID(GRectBase<double>(11, 20, 30.5, 40), 7)));
    GTable<GRectBase<double>> nearTwo;
    nearTwo.Append(near);
    nearTwo.Append(GRectBase<double>());
    EXPECT_TRUE(GrAreaID(two, 9).IsEqual(GrAreaID(nearTwo, 9)));
    GTable<GRectBase<double>> one;
    one.Append(box);
    // The first rectangles match, but the tables hold two and one, so the lengths have to be
    // compared as well.
    EXPECT_FALSE(GrAreaID(two, 9).IsEqual(GrAreaID(one, 9)));

    // Unique identifiers: the number, then the inner identifiers.
    EXPECT_TRUE(GrUniqueObjectID().IsEqual(GrUniqueObjectID()));
    // An inner identifier on one side only makes the two unequal, so the comparison has to cope
    // with an absent one.
    EXPECT_FALSE(GrUniqueObjectID(true, new GrPageID(), 0).IsEqual(GrUniqueObjectID()));
    EXPECT_FALSE(GrUniqueObjectID(true, new GrPageID(), 1).IsEqual(GrUniqueObjectID(true, new GrPageID(), 2)));
    // The inner identifiers are separate objects with the same index, so they are compared by
    // value and not by address.
    EXPECT_TRUE(GrUniqueObjectID(true, new GrAnyObjectID(1), 2).IsEqual(GrUniqueObjectID(true, new GrAnyObjectID(1), 2)));
}

TEST_F(GrObjectIDTest, NewIdentifiersTakeSerialsFromTheSharedCounter) {
    // Drawing a serial here fixes the base for the exact offsets below. The order of the
    // declarations matters: with a base of 10, area gets 11, removed 12, the instance number 13
    // and the temporary area 14. Another identifier created in between that draws a serial would
    // shift them.
    const int32_t before = GNextSerialNumber();
    GrAreaID area;
    GrRemovedContentObjectID removed;
    EXPECT_EQ(area.GetSerial(), before + 1);
    EXPECT_EQ(removed.GetSerial(), before + 2);
    // The counter is the one behind the instance numbers.
    GInstanceNumber instance;
    EXPECT_EQ(instance.GetNumber(), before + 3);
    // Reading replaces the serial with the persisted one.
    GAutoPtr<GrObjectID> back = Read(GrAreaID(GRectBase<double>(1, 1, 2, 2)).Write(fDoc));
    // The expected value is the serial of the area that was written. A serial drawn anew while
    // reading would be a later one.
    EXPECT_EQ(static_cast<GrAreaID&>(*back).GetSerial(), before + 4);
}

TEST_F(GrObjectIDTest, AFallbackOverAnUnfrozenContentObjectSavesAsItsArea) {
    GOAnnotText annotation(fDoc, GRectBase<double>(0, 0, 1, 1));
    GrAreaID* area = new GrAreaID(GRectBase<double>(1, 2, 3, 4));
    // The content object still points at a live annotation and so has no position to write; the
    // area is written in its place. The fallback stays in scope while `area` is used for the
    // comparison below.
    const GrFallbackID fallback(true, new GrContentObjectID(&annotation), true, area);
    GAutoPtr<GrObjectID> back = Read(fallback.Write(fDoc));
    ASSERT_EQ(back->GetKind(), GrObjectID::kArea);
    EXPECT_TRUE(back->IsEqual(*area));

    // A frozen one saves as its position.
    GrFallbackID frozen(true, new GrContentObjectID(6), true, new GrAreaID());
    GAutoPtr<GrObjectID> position = Read(frozen.Write(fDoc));
    // With a position available, the content identifier wins over the area, and the area is not
    // what comes back.
    ASSERT_EQ(position->GetKind(), GrObjectID::kContentObject);
    EXPECT_EQ(static_cast<GrContentObjectID&>(*position).GetIndex(), 6);
    GAutoPtr<GrObjectID> copy = frozen.Clone();
    EXPECT_TRUE(copy->IsEqual(frozen));
    EXPECT_EQ(copy->Hash(), frozen.Hash());
}

TEST_F(GrObjectIDTest, AUniqueIdentifierOverAnUnsavableOneSavesAsNull) {
    GOAnnotText annotation(fDoc, GRectBase<double>(0, 0, 1, 1));
    // The inner identifier is live and writes as null, and the unique identifier passes that on
    // instead of writing a dictionary without a usable inner entry. One without an inner
    // identifier writes as null too.
    const GrUniqueObjectID unique(true, new GrContentObjectID(&annotation), 5);
    EXPECT_EQ(unique.Write(fDoc).GetType(), kGANull);
    EXPECT_EQ(GrUniqueObjectID().Write(fDoc).GetType(), kGANull);
    EXPECT_EQ(GrContentObjectID(&annotation).Write(fDoc).GetType(), kGANull);
}

TEST_F(GrObjectIDTest, ContentIdentifiersFreezeToTheirSignaturePosition) {
    GOAnnotText first(fDoc, GRectBase<double>(0, 0, 1, 1));
    GOAnnotText second(fDoc, GRectBase<double>(0, 0, 1, 1));
    GOAnnotText absent(fDoc, GRectBase<double>(0, 0, 1, 1));
    GOPageSignature signature;
    // Positions count all entries, the page markers included: begin page is 0, `first` 1, `second`
    // 2 and end page 3.
    signature.AddEntry(GOPageSignature::kBeginPage, 0, nullptr);
    signature.AddEntry(GOPageSignature::kPath, 0, &first);
    signature.AddEntry(GOPageSignature::kPath, 0, &second);
    signature.AddEntry(GOPageSignature::kEndPage, 0, nullptr);

    GrContentObjectID live(&second);
    GrContentObjectID missing(&absent);
    GrUniqueObjectID unique(true, new GrContentObjectID(&first), 1);
    // Without a signature nothing changes.
    live.Freeze();
    EXPECT_EQ(live.GetObject(), &second);

    // The setter returns the signature it replaces, so a caller can put the former one back. Here
    // that is null at first and `&signature` on the way out.
    EXPECT_EQ(GrContentObjectID::SetFreezeSignature(&signature), nullptr);
    live.Freeze();
    missing.Freeze();
    unique.Freeze();
    EXPECT_EQ(GrContentObjectID::SetFreezeSignature(nullptr), &signature);
    // Freezing swaps the object pointer for the position, so a frozen identifier no longer refers
    // to the annotation.
    EXPECT_EQ(live.GetObject(), nullptr);
    EXPECT_EQ(live.GetIndex(), 2);
    // An object that the signature does not list freezes to -1.
    EXPECT_EQ(missing.GetIndex(), -1);
    // Freezing a unique identifier reaches its inner one, which is what makes it writable in the
    // next step.
    EXPECT_EQ(static_cast<const GrContentObjectID*>(unique.GetInner())->GetIndex(), 1);
    GAutoPtr<GrObjectID> back = Read(unique.Write(fDoc));
    EXPECT_TRUE(back->IsEqual(unique));

    // Live ones compare by pointer, frozen ones by position.
    EXPECT_TRUE(GrContentObjectID(&first).IsEqual(GrContentObjectID(&first)));
    EXPECT_FALSE(GrContentObjectID(&first).IsEqual(GrContentObjectID(&second)));
    EXPECT_TRUE(GrContentObjectID(2).IsEqual(live));
}

// An annotation identifier is the annotation: an indirect one by its object
// number, a direct one by its page and index, never by its box. It stays so
// when saved and read back, and equal ones share their hash and bucket.
TEST_F(GrObjectIDTest, AnnotationIdentifiers) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GSharedObject<GOPage> other = fDocument->GetPage(1);
    const GRectBase<double> box(20, 30, 40, 50);
    GOAnnotText* first = new GOAnnotText(fDoc, box);
    GOAnnotText* second = new GOAnnotText(fDoc, box);
    // Builds an annotation on a direct dictionary, which has no object number, so that its
    // identifier has to rely on page and index. The Rect entries follow the PDF order left,
    // bottom, right, top.
    const auto direct = [this, &box] {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer("Annot"), kGADirect));
        dict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Text"), kGADirect));
        GAArray rect(fDoc, kGADirect);
        for (double v : {box.left, box.bottom, box.right, box.top}) rect.Append(GANumber(fDoc, v, kGADirect));
        dict.Put(GName("Rect"), rect);
        return new GOAnnotText(dict);
    };
    GOAnnotText* third = direct();
    GOAnnotText* fourth = direct();
    GOAnnotText* elsewhere = direct();
    // The identifiers take page and index from the page, so the annotations are added before any
    // identifier is made. The order gives `first` to `fourth` the indices 0 to 3 on page 0;
    // `elsewhere` has index 0 on page 1.
    page->AddAnnotation(first);
    page->AddAnnotation(second);
    page->AddAnnotation(third);
    page->AddAnnotation(fourth);
    other->AddAnnotation(elsewhere);
    const GrAnnotationID live(second);
    EXPECT_EQ(live.GetIndex(), 1);
    EXPECT_EQ(live.GetPageIndex(), 0);
    EXPECT_EQ(live.GetObjectNumber(), second->GetDict().GetObjectNumber());
    EXPECT_EQ(live.GetAnnotType(), second->GetSubtypeCode());
    EXPECT_TRUE(live.GetRect().IsEqual(box));
    // Object number 0 marks an annotation without an indirect object.
    EXPECT_EQ(GrAnnotationID(third).GetObjectNumber(), 0u);
    EXPECT_EQ(GrAnnotationID().GetIndex(), -1);

    // Every annotation differs from the others (all have one box), equals
    // itself live, read back and copied, and equal ones share hash and bucket.
    std::vector<GOAnnotText*> annotations = {first, second, third, fourth, elsewhere};
    for (size_t i = 0; i < annotations.size(); ++i) {
        SCOPED_TRACE(i);
        const GrAnnotationID mine(annotations[i]);
        GAutoPtr<GrObjectID> back = RoundTrip(mine);
        GAutoPtr<GrObjectID> again = Read(mine.Write(fDoc));
        for (const GrObjectID* same : std::vector<const GrObjectID*>{back.Get(), again.Get()}) {
            EXPECT_TRUE(mine.IsEqual(*same));
            EXPECT_TRUE(same->IsEqual(mine));
            EXPECT_EQ(same->Hash(), mine.Hash());
            EXPECT_EQ(GrObjectIDBucket(*same), GrObjectIDBucket(mine));
        }
        EXPECT_TRUE(mine.Clone()->IsEqual(mine));
        // Both loops run over the whole list, so each pair is compared in both orders.
        for (size_t k = 0; k < annotations.size(); ++k) {
            if (k == i) continue;
            const GrAnnotationID theirs(annotations[k]);
            EXPECT_FALSE(mine.IsEqual(theirs)) << k;
            EXPECT_FALSE(back->IsEqual(*RoundTrip(theirs))) << k;
            // A hash table needs only equal identifiers to share a bucket. This asks for more:
            // these five have to fall into different ones.
            EXPECT_NE(GrObjectIDBucket(mine), GrObjectIDBucket(theirs)) << k;
        }
    }

    // Saved before annotations kept their object and page: compared by the
    // index they hold, not by their boxes.
    const auto saved = [this](int32_t index, double right) {
        // Builds the shorter form by hand, with neither object number nor page. Only `index` and
        // the right edge of the box vary between calls.
        GADict dict = TypedDict("AnnotID");
        GAArray rect(fDoc, kGADirect);
        for (double v : {0.0, 0.0, right, 5.0}) rect.Append(GANumber(fDoc, v, kGADirect));
        dict.Put(GName("Rect"), rect);
        dict.Put(GName("Index"), GANumber(fDoc, index, kGADirect));
        dict.Put(GName("AnnotType"), GANumber(fDoc, 1, kGADirect));
        return Read(dict);
    };
    // Index 2 on both sides is enough for equality, although one box ends at 10 and the other at
    // 20.
    EXPECT_TRUE(saved(2, 10)->IsEqual(*saved(2, 20)));
    EXPECT_EQ(saved(2, 10)->Hash(), saved(2, 20)->Hash());
    EXPECT_FALSE(saved(2, 10)->IsEqual(*saved(3, 10)));
    EXPECT_EQ(static_cast<GrAnnotationID&>(*saved(2, 10)).GetObjectNumber(), 0u);

    // Required entries.
    GADict broken = TypedDict("AnnotID");
    // AnnotID is a type the factory reads, so a Rect that is no array throws instead of falling
    // back to any-object 0.
    broken.Put(GName("Rect"), GANumber(fDoc, 1, kGADirect));
    EXPECT_THROW(Read(broken), GAExWrongObjectType);
}

// An annotation without a Rect, or with one that is no rectangle, is still
// identified (with an all-zero rectangle), apart from its neighbours.
TEST_F(GrObjectIDTest, AnnotationsWithoutARectangleAreIdentified) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GOAnnotText* missing = new GOAnnotText(fDoc, GRectBase<double>(0, 0, 10, 10));
    GOAnnotText* shortRect = new GOAnnotText(fDoc, GRectBase<double>(0, 0, 10, 10));
    // Rect is taken out after construction, because the constructor used here is given a
    // rectangle. The other annotation gets an array of two numbers, too short for one.
    missing->GetDict().Remove(GName("Rect"));
    GAArray two(fDoc, kGADirect);
    two.Append(GANumber(fDoc, 1, kGADirect));
    two.Append(GANumber(fDoc, 2, kGADirect));
    shortRect->GetDict().Put(GName("Rect"), two);
    page->AddAnnotation(missing);
    page->AddAnnotation(shortRect);
    const GrAnnotationID a(missing);
    const GrAnnotationID b(shortRect);
    EXPECT_TRUE(a.GetRect().IsEqual(GRectBase<double>()));
    EXPECT_TRUE(b.GetRect().IsEqual(GRectBase<double>()));
    EXPECT_EQ(b.GetIndex(), 1);
    // Both rectangles are all zero, so only the annotations themselves can tell these identifiers
    // apart.
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(RoundTrip(a)->IsEqual(a));
}

TEST_F(GrObjectIDTest, RequiredEntriesOfIdentifiers) {
    GADict any = TypedDict("AnyObjectID");
    GADict page = TypedDict("PageID");
    // The entry is there but is a string, which is not converted to the number 1.
    page.Put(GName("PageIndex"), GAString(fDoc, GString("1"), kGADirect));
    GADict area = TypedDict("Area");
    area.Put(GName("Area"), GANumber(fDoc, 1, kGADirect));
    GADict areaElement = TypedDict("Area");
    GAArray elements(fDoc, kGADirect);
    elements.Append(GANumber(fDoc, 1, kGADirect));
    areaElement.Put(GName("Area"), elements);
    // AreaID is valid here, so the only thing wrong is the number standing where a rectangle
    // belongs in the array.
    areaElement.Put(GName("AreaID"), GANumber(fDoc, 1, kGADirect));
    GADict removed = TypedDict("RemContObjID");
    GADict unique = TypedDict("UniqueID");
    for (const GADict& dict : {any, page, area, areaElement, removed, unique}) EXPECT_THROW(Read(dict), GAExWrongObjectType);
}

TEST_F(GrObjectIDTest, CyclicUniqueIdentifiersEndInTheWrongTypeException) {
    // The dictionary is indirect so that it can contain a reference to itself. Following ObjectID
    // leads back to the same dictionary, and reading has to stop with the exception instead of
    // recursing without end.
    GADict unique(fDoc, kGAIndirect);
    unique.Put(GName("Type"), GAName(fDoc, GBuffer("UniqueID"), kGADirect));
    unique.Put(GName("UniqueID"), GANumber(fDoc, 1, kGADirect));
    unique.Put(GName("ObjectID"), unique);
    EXPECT_THROW(Read(unique), GAExWrongObjectType);
    // And the guard is clean afterwards.
    EXPECT_EQ(Read(GrUniqueObjectID(true, new GrPageID(), 4).Write(fDoc))->GetKind(), GrObjectID::kUnique);
}

}  // namespace
