// Duplicate removal: engine objects of editable objects that leave and come
// back around writes, the objects never listed, unlinking before a write,
// and removed engine objects inside one another deleted once.
#include <gtest/gtest.h>

#include <memory>

#include "ContentClasses.h"
#include "DuplicateRemover.h"
#include "GAFileLayer.h"
#include "GOContent.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOPath.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace duplicate_remover_test {

class DuplicateRemoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new Document);
        fContent.reset(new Content(fDocument.get()));
        fTop.reset(new GOMarkedContainer);
    }
    void TearDown() override {
        fContent.reset();
        fDocument.reset();
        fTop.reset();
        GOTerminate();
    }
    // An editable path in the content bound to the engine object.
    Path* Bound(GOObject* engine, bool auxiliary = false) {
        auto* path = new Path;
        auto twin = std::make_shared<PdfContentObject>();
        if (auxiliary)
            twin->SetAuxiliaryObject(engine);
        else
            twin->SetEngineObject(dynamic_cast<GOContentObject*>(engine));
        fDocument->GetObjectBindings()[path->GetID()] = twin;
        fContent->AddObject(path);
        return path;
    }
    DuplicateRemover& Remover() { return fDocument->GetDuplicateRemover(); }

    std::unique_ptr<Document> fDocument;
    std::unique_ptr<Content> fContent;
    std::unique_ptr<GOMarkedContainer> fTop;
};

}  // namespace duplicate_remover_test

using namespace duplicate_remover_test;

TEST_F(DuplicateRemoverTest, LeavingAndComingBackBeforeAWriteChangesNothing) {
    auto* engine = new GOPath;
    fTop->GetContent()->Append(engine);
    Path* path = Bound(engine);
    std::unique_ptr<ContentObject> taken(path->Remove());
    ASSERT_EQ(Remover().GetPending().size(), 1u);
    fContent->AddObject(taken.release());
    EXPECT_TRUE(Remover().GetPending().empty());
    Remover().DisposeRemoved();
    EXPECT_EQ(engine->GetParent(), fTop->GetContent());
}

TEST_F(DuplicateRemoverTest, AWriteTakesPendingObjectsOutAndAReturnRevivesThem) {
    auto* engine = new GOPath;
    fTop->GetContent()->Append(engine);
    Path* path = Bound(engine);
    // A second editable object still linked to the same engine object.
    Path* duplicate = Bound(engine);
    std::unique_ptr<ContentObject> taken(path->Remove());
    Remover().UnlinkDuplicates();
    // Pages hold no contents yet: the document's walk reaches nothing.
    Remover().DisposeRemoved();
    EXPECT_EQ(engine->GetParent(), nullptr);
    ASSERT_EQ(Remover().GetRemoved().size(), 1u);
    EXPECT_TRUE(Remover().GetPending().empty());
    fContent->AddObject(taken.release());
    EXPECT_TRUE(Remover().GetRemoved().empty());
    ASSERT_EQ(Remover().GetRevived().size(), 1u);
    // Revived: the remover no longer owns it.
    fTop->GetContent()->Append(engine);
    (void)duplicate;
}

TEST_F(DuplicateRemoverTest, TheUnlinkingVisitorDropsLinksToPendingObjects) {
    auto* engine = new GOPath;
    fTop->GetContent()->Append(engine);
    Path* path = Bound(engine);
    Path* duplicate = Bound(engine);
    std::unique_ptr<ContentObject> taken(path->Remove());
    RemoveDuplicateVisitor visitor(&Remover().GetPending());
    fDocument->Accept(visitor);
    // A content without a bound twin is not entered.
    fContent->Accept(visitor);
    EXPECT_EQ(fDocument->GetObjectBindings()[duplicate->GetID()]->GetEngineObject(), engine);
    static int token;
    std::static_pointer_cast<PdfPageContent>(fContent->GetSource())->Bind(reinterpret_cast<GOContent*>(&token));
    fContent->GetSource()->SetRead(true);
    fContent->Accept(visitor);
    EXPECT_EQ(fDocument->GetObjectBindings()[duplicate->GetID()]->GetEngineObject(), nullptr);
    EXPECT_EQ(fDocument->GetObjectBindings()[taken->GetID()]->GetEngineObject(), engine);
}

TEST_F(DuplicateRemoverTest, ClippingAndParsingObjectsAreNeverListed) {
    auto* engine = new GOPath;
    fTop->GetContent()->Append(engine);
    auto* clip = new Group;
    fContent->AddObject(clip);
    clip->SetClippingPath(true);
    auto* inside = new Path;
    fDocument->GetObjectBindings()[inside->GetID()] = std::make_shared<PdfContentObject>();
    fDocument->GetObjectBindings()[inside->GetID()]->SetEngineObject(engine);
    clip->AddObject(inside);
    delete inside->Remove();
    EXPECT_TRUE(Remover().GetPending().empty());
    fContent->SetBool(AnsiStringToUni16("Content::IsBeingParsed"), true);
    Path* parsed = Bound(engine);
    delete parsed->Remove();
    fContent->SetBool(AnsiStringToUni16("Content::IsBeingParsed"), false);
    EXPECT_TRUE(Remover().GetPending().empty());
}

TEST_F(DuplicateRemoverTest, ARemovedObjectInsideAnotherIsDeletedOnce) {
    auto* container = new GOMarkedContainer;
    fTop->GetContent()->Append(container);
    auto* inner = new GOPath;
    container->GetContent()->Append(inner);
    Path* outer = Bound(container);
    Path* child = Bound(inner);
    std::unique_ptr<ContentObject> outerTaken(outer->Remove());
    Remover().DisposeRemoved();  // the container leaves the engine tree
    fContent->AddObject(outerTaken.release());
    ASSERT_EQ(Remover().GetRevived().size(), 1u);
    std::unique_ptr<ContentObject> childTaken(child->Remove());
    ASSERT_EQ(Remover().GetPending().size(), 1u);
    outerTaken.reset(outer->Remove());
    // The container went back to removed and took its listed descendant.
    ASSERT_EQ(Remover().GetRemoved().size(), 2u);
    EXPECT_TRUE(Remover().GetPending().empty());
    EXPECT_EQ(inner->GetParent(), container->GetContent());
    // The document's end deletes the container, and the path with it.
}
