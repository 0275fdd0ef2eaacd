/*
 * Checks the step before saving that wraps a changed, soft-masked leaf in a new group and moves
 * the mask to that group. The fixture builds an empty document in memory, and its helper adds
 * paths with a soft mask at the top or inside a group. One test follows a leaf through the
 * replacement and its undo; the other shows which leaves must stay where they are.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Actions.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "GOPath.h"
#include "KvelColorTestResources.h"
#include "KvelDB.h"
#include "Listener.h"
#include "Page.h"
#include "PdfBindings.h"
#include "TransparencyWriter.h"

namespace {

using namespace KvelDoc;

class SoftMaskGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDocument.reset(new Document(KvelObj::Rectangle(0, 0, 612000, 792000)));
        fContent = (*fDocument->PagesBegin())->GetContent().get();
    }
    // Drops the document while fEngine still exists. fContent points into the document and must
    // not be used afterwards.
    void TearDown() override { fDocument.reset(); }

    // A path with a soft mask, inside `parent` or at the top.
    Path* MaskedPath(Group* parent) {
        // The container takes the path over; the tests keep only the plain pointer and never
        // delete it.
        auto* path = new Path;
        if (parent != nullptr)
            parent->AddObject(path);
        else
            fContent->AddObject(path);
        auto mask = std::make_shared<KvelBlend::SoftMask>(KvelBlend::Multiply, 0.5f, 0.5f, false, false, false,
                                                          std::make_shared<FormContent>(fDocument.get(), false),
                                                          KvelColor::TintList(), false, true);
        path->SetTransparency(mask);
        return path;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<Document> fDocument;
    Content* fContent = nullptr;
};

TEST_F(SoftMaskGroupsTest, AChangedLeafMovesIntoAGroupThatTakesItsMask) {
    Path* path = MaskedPath(nullptr);
    // Set so that the test can see the new group take over the lock of the leaf it replaces.
    path->flags |= KvelDB::kLocked;
    const auto mask = path->GetTransparency();
    GetPdfContentObject(*path)->SetChanges(0x8);
    const size_t before = fDocument->GetActionList().GetSize();
    // The save's step is kept for undo without a word to the history's
    // listeners.
    struct DoneCounter : KvelSys::Listener {
        int done = 0;
        bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
            // The comparison is evaluated first, so this adds 1 for a kDone message and 0 for any
            // other.
            done += code == ActionList::kDone;
            return true;
        }
    } heard;
    fDocument->GetActionList().AddListener(&heard);
    ReplaceSoftMaskedLeaves(*fDocument);
    // Removed before the undo below, so that only the replacement is counted, and before `heard`
    // goes out of scope.
    fDocument->GetActionList().RemoveListener(&heard);
    EXPECT_EQ(heard.done, 0);
    auto* group = dynamic_cast<Group*>(path->GetParent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTransparency(), mask);
    // The leaf must give its mask up, or the mask would apply twice, once on the group and once on
    // the path.
    EXPECT_EQ(path->GetTransparency()->GetKind(), KvelBlend::Transparency::Plain);
    EXPECT_NE(group->flags & KvelDB::kLocked, 0u);
    ASSERT_EQ(fDocument->GetActionList().GetSize(), before + 1);
    EXPECT_EQ((*fDocument->GetActionList().Begin(false))->GetName(), u"<SYSTEM> Create form for softmask");
    EXPECT_EQ((*fDocument->GetActionList().Begin(false))->GetKind(), 16);
    // One undo must restore everything: the path at the top of the content again, in first place,
    // with the very same mask object.
    fDocument->GetActionList().Undo(false);
    EXPECT_EQ(path->GetParent(), nullptr);
    EXPECT_EQ(path->GetTransparency(), mask);
    EXPECT_EQ(*fContent->ContentBegin(), path);
}

TEST_F(SoftMaskGroupsTest, UnchangedLeavesAndGroupsPickedAsOneStay) {
    Path* unchanged = MaskedPath(nullptr);
    GOPath element;
    // With an engine object bound and no changes marked, this leaf counts as already written.
    GetPdfContentObject(*unchanged)->SetEngineObject(&element);
    auto* paragraph = new Group;
    fContent->AddObject(paragraph);
    paragraph->SetAtomic(true);
    Path* inside = MaskedPath(paragraph);
    // The leaf is marked as changed, so only the atomic group around it can be the reason that it
    // stays.
    GetPdfContentObject(*inside)->SetChanges(0x1);
    ReplaceSoftMaskedLeaves(*fDocument);
    EXPECT_EQ(unchanged->GetParent(), nullptr);
    EXPECT_EQ(inside->GetParent(), paragraph);
    // `element` is a local and dies before TearDown destroys the document, so the binding must let
    // go of it first.
    GetPdfContentObject(*unchanged)->SetEngineObject(nullptr);
}

}  // namespace
