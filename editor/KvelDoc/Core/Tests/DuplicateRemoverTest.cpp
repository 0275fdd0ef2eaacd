// Duplicate removal: engine objects of editable objects that leave and come
// back around writes, the objects never listed, unlinking before a write,
// and removed engine objects inside one another deleted once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "DocumentEdgeCases.h"
#include "DuplicateRemover.h"
#include "GOClipPath.h"
#include "GAFileLayer.h"
#include "GOContent.h"
#include "GOInitialize.h"
#include "GOInlinePS.h"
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
    // An editable path in the content (the fixture's by default) bound to
    // the engine object.
    Path* Bound(GOObject* engine, bool auxiliary = false, Content* into = nullptr) {
        auto* path = new Path;
        auto twin = std::make_shared<PdfContentObject>();
        if (auxiliary)
            twin->SetAuxiliaryObject(engine);
        else
            twin->SetEngineObject(dynamic_cast<GOContentObject*>(engine));
        fDocument->GetObjectBindings()[path->GetID()] = twin;
        (into != nullptr ? into : fContent.get())->AddObject(path);
        return path;
    }
    DuplicateRemover& Remover() { return fDocument->GetDuplicateRemover(); }
    // A new engine path in the engine tree.
    GOPath* EngineInTop() {
        auto* engine = new GOPath;
        fTop->GetContent()->Append(engine);
        return engine;
    }
    // An object inside a clipping path, and one added while the content is
    // parsed, leave without being listed.
    void CheckClippingAndParsingObjectsAreNeverListed() {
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

TEST_F(DuplicateRemoverTest, ClippingAndParsingObjectsAreNeverListed) { CheckClippingAndParsingObjectsAreNeverListed(); }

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

// Inline PostScript below an engine object stays where it is when the
// object moves between the lists: it is never found as a descendant.
TEST_F(DuplicateRemoverTest, InlinePostScriptBelowAnObjectIsNeverMovedWithIt) {
    auto* container = new GOMarkedContainer;
    fTop->GetContent()->Append(container);
    auto* postscript = new GOInlinePS(GBuffer("0 0 moveto"));
    container->GetContent()->Append(postscript);
    auto* path = new GOPath;
    container->GetContent()->Append(path);
    Path* outer = Bound(container);
    Path* code = Bound(postscript);
    Path* drawn = Bound(path);
    std::unique_ptr<ContentObject> outerTaken(outer->Remove());
    Remover().DisposeRemoved();
    fContent->AddObject(outerTaken.release());
    ASSERT_EQ(Remover().GetRevived().size(), 1u);
    std::unique_ptr<ContentObject> codeTaken(code->Remove());
    std::unique_ptr<ContentObject> drawnTaken(drawn->Remove());
    ASSERT_EQ(Remover().GetPending().size(), 2u);
    outerTaken.reset(outer->Remove());
    // The path went with its container; the inline PostScript did not.
    ASSERT_EQ(Remover().GetPending().size(), 1u);
    EXPECT_EQ(Remover().GetPending()[0], postscript);
    ASSERT_EQ(Remover().GetRemoved().size(), 2u);
    EXPECT_EQ(Remover().GetRemoved()[0], container);
    EXPECT_EQ(Remover().GetRemoved()[1], path);
    // The visitor alone, over the container: the path is found, the
    // inline PostScript never, whatever the list holds.
    std::vector<GOObject*> listed = {postscript, path, container};
    FindChildrenInListVisitor finder(container, &listed);
    container->Accept(finder);
    EXPECT_EQ(finder.GetFound(), std::vector<GOObject*>({path}));
    // The container is removed and deletes both at the document's end;
    // the pending inline PostScript is not the remover's to delete.
}

// The unlinking walk enters a content only when its twin is bound to an
// engine content that was read; in every other state the content's objects
// keep their links to pending engine objects.
TEST_F(DuplicateRemoverTest, ContentsWithoutAValidReadTwinKeepTheirLinks) {
    static int token;
    auto* fake = reinterpret_cast<GOContent*>(&token);
    struct TwinState {
        const char* name;
        bool bound;
        bool read;
        bool unbindAfter;
        bool unlinks;
    };
    const TwinState states[] = {
        {"never bound, not read", false, false, false, false},
        {"never bound, read", false, true, false, false},
        {"bound, not read", true, false, false, false},
        {"bound and read, then unbound", true, true, true, false},
        {"bound and read", true, true, false, true},
    };
    for (const TwinState& state : states) {
        SCOPED_TRACE(state.name);
        auto* engine = new GOPath;
        fTop->GetContent()->Append(engine);
        Content content(fDocument.get());
        Path* path = Bound(engine, false, &content);
        Path* duplicate = Bound(engine, false, &content);
        std::unique_ptr<ContentObject> taken(path->Remove());
        ASSERT_EQ(Remover().GetPending().size(), 1u);
        auto twin = std::static_pointer_cast<PdfPageContent>(content.GetSource());
        if (state.bound) twin->Bind(fake);
        twin->SetRead(state.read);
        if (state.unbindAfter) twin->Unbind();
        RemoveDuplicateVisitor visitor(&Remover().GetPending());
        fDocument->Accept(visitor);  // the document's visit; it has no pages
        content.Accept(visitor);
        EXPECT_EQ(fDocument->GetObjectBindings()[duplicate->GetID()]->GetEngineObject(),
                  state.unlinks ? nullptr : engine);
        // The object that left keeps its own link, to come back with it.
        EXPECT_EQ(fDocument->GetObjectBindings()[taken->GetID()]->GetEngineObject(), engine);
        // Unbound again first: a bound unread content would be read when
        // an object joins it.
        twin->Unbind();
        content.AddObject(taken.release());
        EXPECT_TRUE(Remover().GetPending().empty());
    }
}

// The edge cases of duplicate removal, in one table (the tests above check
// several of them further).
TEST_F(DuplicateRemoverTest, EdgeCasesOfDuplicateRemoval) {
    static int validToken;
    auto* validEngineContent = reinterpret_cast<GOContent*>(&validToken);
    const std::vector<document_edge_cases::DocumentEdgeCase> cases = {
        {"deleting and undoing before a save leaves the engine tree as it was and nothing pending",
         [this] {
             GOPath* engine = EngineInTop();
             Path* path = Bound(engine);
             std::unique_ptr<ContentObject> taken(path->Remove());
             fContent->AddObject(taken.release());
             EXPECT_TRUE(Remover().GetPending().empty());
             Remover().DisposeRemoved();
             EXPECT_EQ(engine->GetParent(), fTop->GetContent());
             EXPECT_TRUE(Remover().GetRemoved().empty());
         }},
        {"delete, save, undo: pending, then removed at the save, then revived, and not the remover's to delete",
         [this] {
             GOPath* engine = EngineInTop();
             Path* path = Bound(engine);
             std::unique_ptr<ContentObject> taken(path->Remove());
             ASSERT_EQ(Remover().GetPending(), std::vector<GOObject*>({engine}));
             Remover().DisposeRemoved();
             EXPECT_EQ(Remover().GetRemoved(), std::vector<GOObject*>({engine}));
             EXPECT_TRUE(Remover().GetPending().empty());
             fContent->AddObject(taken.release());
             EXPECT_TRUE(Remover().GetRemoved().empty());
             EXPECT_EQ(Remover().GetRevived(), std::vector<GOObject*>({engine}));
             // Back in the engine tree, which deletes it at the end; a
             // delete by the remover as well would be caught by the sanitizer.
             fTop->GetContent()->Append(engine);
             Remover().DisposeRemoved();
             EXPECT_TRUE(Remover().GetRevived().empty());
         }},
        {"an object still linked to a deleted object's engine object loses the link at the next save",
         [this, validEngineContent] {
             GOPath* engine = EngineInTop();
             Content content(fDocument.get());
             Path* path = Bound(engine, false, &content);
             Path* duplicate = Bound(engine, false, &content);
             std::unique_ptr<ContentObject> taken(path->Remove());
             std::static_pointer_cast<PdfPageContent>(content.GetSource())->Bind(validEngineContent);
             content.GetSource()->SetRead(true);
             RemoveDuplicateVisitor visitor(&Remover().GetPending());
             fDocument->Accept(visitor);
             content.Accept(visitor);
             // Without a link the writer makes new engine objects for it.
             EXPECT_EQ(fDocument->GetObjectBindings()[duplicate->GetID()]->GetEngineObject(), nullptr);
             Remover().DisposeRemoved();
             EXPECT_EQ(engine->GetParent(), nullptr);
             std::static_pointer_cast<PdfPageContent>(content.GetSource())->Unbind();
         }},
        {"objects in clipping paths and objects added while their content is parsed are never listed",
         [this] { CheckClippingAndParsingObjectsAreNeverListed(); }},
        {"engine clipping objects never enter the lists",
         [this] {
             auto* engine = new GOClipPath;
             fTop->GetContent()->Append(engine);
             const GOObject* parent = engine->GetParent();
             const size_t removed = Remover().GetRemoved().size();
             Path* path = Bound(engine);
             std::unique_ptr<ContentObject> taken(path->Remove());
             EXPECT_TRUE(Remover().GetPending().empty());
             Remover().DisposeRemoved();
             EXPECT_EQ(engine->GetParent(), parent);
             EXPECT_EQ(Remover().GetRemoved().size(), removed);
             fContent->AddObject(taken.release());
             EXPECT_TRUE(Remover().GetRevived().empty());
         }},
        {"inline PostScript below an engine object is never moved with it",
         [this] {
             auto* container = new GOMarkedContainer;
             fTop->GetContent()->Append(container);
             auto* postscript = new GOInlinePS(GBuffer("0 0 moveto"));
             container->GetContent()->Append(postscript);
             std::vector<GOObject*> listed = {postscript, container};
             FindChildrenInListVisitor finder(container, &listed);
             container->Accept(finder);
             EXPECT_TRUE(finder.GetFound().empty());
         }},
        {"a content whose twin is not valid is skipped by the unlinking, its objects keep their links",
         [this] {
             GOPath* engine = EngineInTop();
             Path* path = Bound(engine);
             Path* duplicate = Bound(engine);
             std::unique_ptr<ContentObject> taken(path->Remove());
             Remover().UnlinkDuplicates();
             RemoveDuplicateVisitor visitor(&Remover().GetPending());
             fContent->Accept(visitor);  // never bound: not valid
             EXPECT_EQ(fDocument->GetObjectBindings()[duplicate->GetID()]->GetEngineObject(), engine);
             fContent->AddObject(taken.release());
         }},
    };
    document_edge_cases::RunDocumentEdgeCases(cases);
}
