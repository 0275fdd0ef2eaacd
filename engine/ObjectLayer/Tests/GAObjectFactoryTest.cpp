// The in-memory creators of the object factory, their batched release, and
// the release of documents that nobody holds.
#include <gtest/gtest.h>

#include "ObjectLayerTestSupport.h"

using namespace objtest;

class GAObjectFactoryTest : public ObjectLayerTest {};

TEST_F(GAObjectFactoryTest, InlineCreatorsMakeBoundObjectsHeldByTheFactory) {
    GAObjectFactory* factory = fDoc.GetObjectFactory();
    // The document comes from the fixture and may already have made objects, so the test checks
    // the growth of the count and not its absolute value.
    const int32_t before = factory->GetMadeObjectCount();
    GAObjectImp* made[] = {factory->CreateInlineArray(),         factory->CreateInlineBool(true),
                           factory->CreateInlineDict(),          factory->CreateInlineName(Bytes("N")),
                           factory->CreateInlineNumber(2),       factory->CreateInlineString(Bytes("s"))};
    EXPECT_EQ(factory->GetMadeObjectCount(), before + 6);
    for (GAObjectImp* imp : made) {
        EXPECT_EQ(imp->GetRefCount(), 1);  // the factory's reference; none for the caller
        EXPECT_TRUE(imp->IsInline());
        EXPECT_TRUE(imp->GetDoc().IsSameObject(fDoc));
        EXPECT_FALSE(imp->GetDoc().IsModDateSet());
    }
}

TEST_F(GAObjectFactoryTest, EveryFiveThousandthCreationFreesWhatNothingElseHolds) {
    GADoc doc;
    doc.Open();
    GAObjectFactory* factory = doc.GetObjectFactory();
    ASSERT_EQ(factory->GetMadeObjectCount(), 0);
    const GABool kept(doc, true, kGAInline);
    // Each temporary handle dies at once and leaves its object with the factory's reference alone.
    // The loop makes 4998 of them, and with kept the count is 4999.
    for (int i = 2; i <= 4999; ++i) GABool(doc, false, kGAInline);
    EXPECT_EQ(factory->GetMadeObjectCount(), 4999);  // nothing freed yet
    const GABool last(doc, false, kGAInline);         // the 5000th sweeps first
    // The sweep runs before the new object is added: the 4998 unheld objects go, kept survives
    // through its handle, and last brings the count to 2.
    EXPECT_EQ(factory->GetMadeObjectCount(), 2);
    EXPECT_TRUE(kept.GetValue());
    // One reference belongs to the factory and one to the handle.
    EXPECT_EQ(kept.GetObjectImp()->GetRefCount(), 2);
    // The counter starts again: the next 4999 creations free nothing.
    for (int i = 0; i < 4999; ++i) GABool(doc, false, kGAInline);
    EXPECT_EQ(factory->GetMadeObjectCount(), 2 + 4999);
    doc.Close();
}

TEST_F(GAObjectFactoryTest, DestroyingTheFactoryReleasesItsObjects) {
    GADoc doc;
    doc.Open();
    const GADict held(doc, kGAInline);
    EXPECT_EQ(held.GetObjectImp()->GetRefCount(), 2);
    doc.Close();  // unloads: the object factory goes
    // The factory gave up its reference, and the object lives on through the handle with its
    // document still reachable.
    EXPECT_EQ(held.GetObjectImp()->GetRefCount(), 1);
    EXPECT_TRUE(held.GetDoc().IsSameObject(doc));
}

TEST_F(GAObjectFactoryTest, ReleaseUnheldInlineObjectsRepeatsUntilNothingIsLeft) {
    GADoc doc;
    doc.Open();
    GAObjectFactory* factory = doc.GetObjectFactory();
    {
        // A chain of nested arrays: freeing an outer one leaves the next unheld.
        GAArray outer(doc, kGAInline);
        // A second handle on the outermost array, moved one level inward in each round. When the
        // block ends, just the outermost array has no holder besides the factory.
        GAArray current = outer;
        for (int i = 0; i < 9; ++i) {
            const GAArray inner(doc, kGAInline);
            current.Append(inner);
            current = inner;
        }
    }
    const GADict kept(doc, kGAInline);
    EXPECT_EQ(factory->GetMadeObjectCount(), 11);
    // Ten arrays are freed, the outer one and nine inner ones. A single pass that judged all
    // objects by their counts at its start would stop after the first. The dictionary stays
    // because its handle holds it.
    EXPECT_EQ(factory->ReleaseUnheldInlineObjects(), 10);
    EXPECT_EQ(factory->GetMadeObjectCount(), 1);
    doc.Close();
}

TEST_F(GAObjectFactoryTest, ReleasingIdleDocumentsFreesADocumentThatNoCallerHolds) {
    TestDocFactory* docs = TestDocFactory::Current();
    ASSERT_NE(docs, nullptr);
    // Other tests or the fixture may have documents alive, so the checks are relative to this
    // number.
    const int32_t live = TestDocImp::LiveCount();
    {
        GADoc doc;
        doc.Open();
        // In-memory objects that are not swept yet each hold the document.
        for (int i = 0; i < 10; ++i) {
            const GAArray array(doc, kGAInline);
            array.Append(GADict(doc, kGAInline));
        }
    }
    // The handle is gone but the document is not: its factory holds the objects and the objects
    // hold the document. Dropping handles alone cannot break that circle.
    EXPECT_EQ(TestDocImp::LiveCount(), live + 1);
    docs->ReleaseIdleDocuments();
    EXPECT_EQ(TestDocImp::LiveCount(), live);
}

TEST_F(GAObjectFactoryTest, DocumentsHeldByACallerStay) {
    TestDocFactory* docs = TestDocFactory::Current();
    const int32_t live = TestDocImp::LiveCount();
    GAObject heldObject;
    GADoc heldDoc;
    {
        GADoc a;
        a.Open();
        heldObject = GADict(a, kGAInline);  // holds its document
        GADoc b;
        b.Open();
        heldDoc = b;
    }
    docs->ReleaseIdleDocuments();
    // The first document is held just through one of its objects, the second directly through a
    // handle. Both kinds of hold must keep a document from being released.
    EXPECT_EQ(TestDocImp::LiveCount(), live + 2);
    EXPECT_TRUE(heldObject.GetDoc().IsValid());
    heldObject.Reset();
    heldDoc.Reset();
    // With both holds gone, the same call that spared the two documents now frees them.
    docs->ReleaseIdleDocuments();
    EXPECT_EQ(TestDocImp::LiveCount(), live);
}
