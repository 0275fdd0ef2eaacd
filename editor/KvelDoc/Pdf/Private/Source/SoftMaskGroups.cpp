/*
 * Moves the soft mask of a leaf object onto a new group around it, as a step run before a save. A
 * visitor walks the document and gathers the leaves concerned; then one undoable action per leaf
 * puts a group in the leaf's place, the leaf inside it and the transparency on the group. A
 * treated leaf is left with a default transparency and groups are not gathered, so a later save
 * does not wrap it again.
 */
#include <mutex>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "Document.h"
#include "Page.h"
#include "KvelDB.h"
#include "PdfBindings.h"
#include "TransparencyWriter.h"
#include "WriteOptions.h"

namespace KvelDoc {

namespace {

// The state bits a group takes over from the object it wraps.
constexpr uint32_t kTakenOverFlags = kClippingPath | KvelDB::kSelected | KvelDB::kLocked | KvelDB::kHidden;
constexpr uint32_t kMovedChange = 0x1002 | 0x204 | 0x104 | 8;

// Collects first: the wrapping changes the tree being walked.
// Contents that were never read hold nothing edited and are not read for
// it.
class ReplaceBlendableLeafsWithAGroup : public VisitorBase {
public:
    bool VisitPage(Page& page) override {
        const auto& binding = page.GetPdfPage();
        return !(binding->IsBound() && !binding->IsRead());
    }
    bool VisitContent(Content& content) override {
        const auto binding = content.GetSource();
        return !(binding && binding->IsBound() && !binding->IsRead());
    }
    bool VisitGroup(Group& group) override { return !group.IsAtomic(); }
    bool VisitBlendable(Blendable& leaf) override {
        // A group is a blendable too and may carry a mask itself; it is sent on to VisitGroup and
        // so never lands in the list.
        if (dynamic_cast<Group*>(&leaf) != nullptr) return VisitGroup(static_cast<Group&>(leaf));
        const auto mask = KvelBlend::AsSoftMask(leaf.GetTransparency());
        if (!mask) return false;
        if (const auto binding = GetPdfContentObject(leaf))
            if (binding->HasChanges(0) && binding->GetEngineObject() != nullptr) return false;
        fLeaves.push_back(&leaf);
        return false;
    }

    std::vector<Blendable*> fLeaves;
};

}  // namespace

MoveTransparencyToGroupAction::MoveTransparencyToGroupAction(Blendable& leaf)
    : ContentAction(leaf.GetContent(), Security::Permissions(Security::kWrite)), fLeaf(&leaf), fGroup(new Group) {}

MoveTransparencyToGroupAction::~MoveTransparencyToGroupAction() {
    // The action owns the group while the tree does not hold it: before Do, after Undo, or when Do
    // found no place for it.
    if (!fOwnedByDocument) delete fGroup;
}

KvelSys::Core::uni16string MoveTransparencyToGroupAction::GetName() const { return u"<SYSTEM> Create form for softmask"; }

void MoveTransparencyToGroupAction::Do() {
    ChangesBracket bracket;
    const std::shared_ptr<KvelBlend::Transparency> transparency = fLeaf->GetTransparency();
    // The group goes in while the leaf still marks the place; once removed, the leaf could not
    // show where the group belongs.
    if (fLeaf->GetContent() == nullptr || !fGroup->InsertBefore(*fLeaf))
        throw std::logic_error("the object has no place for a group");
    fOwnedByDocument = true;
    fLeaf->Remove();
    fGroup->AddObject(fLeaf);
    fGroup->SetTransparency(transparency);
    fLeaf->SetTransparency(std::make_shared<KvelBlend::Transparency>());
    // The bits are copied and the leaf's own are not written, so Undo has no flags to put back.
    fGroup->flags = (fGroup->flags & ~kTakenOverFlags) | (fLeaf->flags & kTakenOverFlags);
    AddChange(*fGroup, WhatFlags(kMovedChange));
}

void MoveTransparencyToGroupAction::Undo() {
    if (!fOwnedByDocument) return;
    ChangesBracket bracket;
    // Taken from the group rather than remembered from Do, so a transparency set on the group
    // since then goes back to the leaf.
    const std::shared_ptr<KvelBlend::Transparency> transparency = fGroup->GetTransparency();
    fLeaf->Remove();
    // Now the group marks the place, so it may leave the tree only after the leaf is in.
    if (!fLeaf->InsertBefore(*fGroup)) throw std::logic_error("the group has no place to give back");
    fLeaf->SetTransparency(transparency);
    fGroup->Remove();
    // The group belongs to the action again, and Redo inserts this same object once more.
    fOwnedByDocument = false;
    AddChange(*fLeaf, WhatFlags(kMovedChange));
}

void ReplaceSoftMaskedLeaves(Document& document) {
    ChangesBracket bracket;
    ReplaceBlendableLeafsWithAGroup visitor;
    document.Accept(visitor);
    for (Blendable* leaf : visitor.fLeaves) (new MoveTransparencyToGroupAction(*leaf))->Execute();
}

void RegisterSoftMaskSaveStep() {
    static std::once_flag once;
    // However often this is called, the hook is added once; if adding it throws, call_once lets
    // the next call try again.
    std::call_once(once, [] { AddSaveHook([](Document& document, const WriteOptions&) { ReplaceSoftMaskedLeaves(document); }); });
}

}  // namespace KvelDoc
