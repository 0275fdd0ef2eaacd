/*
 * Creates the native side of three kinds of pane and fills the two group kinds from nested
 * descriptions. Each constructor sets the imp, creates it over the pane's native frame, finishes
 * the pane, and only then sets text or builds children. BuildGroupContent turns the group's own
 * guide attachments and insets into a request, so the children are placed relative to the same
 * window guides as the group.
 */
#include "KvelUIPaneGroups.h"

#include "ApplicationFolders.h"
#include "KvelUIGuideSet.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIWindow.h"
#include "Launcher.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// The pane's imp, when it is one of these, created over the pane's native
// frame; then the pane is finished.
template <class Imp>
void CreateOverNativeFrame(KvelUIPane* pane) {
    // An imp of another type is left uncreated, but the pane is finished either way.
    if (auto* imp = dynamic_cast<Imp*>(pane->GetImp())) {
        KvelUIRect native;
        pane->GetNativeFrame(native);
        imp->Create(pane->GetParent(), native);
    }
    pane->FinishCreate();
}

}  // namespace

// Does nothing for a null group or description, or when the description has no "pane" value for
// the group's ID or that value is 0. The value found is itself a pointer to the nested
// description.
void BuildGroupContent(KvelUIPane* group, KvelUIDescription description) {
    intptr_t value = 0;
    if (!group || !description || !FindDescriptionValue(description, group->GetID(), FourCharCode("pane"), value) ||
        value == 0)
        return;
    KvelUIBuildRequest request;
    request.description = reinterpret_cast<KvelUIDescription>(value);
    // Guides the group is not on are passed as 0, before the insets.
    if (KvelUIWindow* window = group->GetWindow()) {
        KvelUIGuideSet& guides = window->GetGuideTable();
        guides.FindTopAttachment(group, request.topGuide, request.topOffset);
        guides.FindBottomAttachment(group, request.bottomGuide, request.bottomOffset);
        guides.FindLeftAttachment(group, request.leftGuide, request.leftOffset);
        guides.FindRightAttachment(group, request.rightGuide, request.rightOffset);
    }
    KvelUIRect insets;
    group->GetInsets(insets);
    // Top and left insets are added and bottom and right ones subtracted, which moves each edge
    // inwards. With insets of 16 at the top and 4 at the bottom, offsets of 10 and -10 become 26
    // and -14.
    request.topOffset += insets.top;
    request.leftOffset += insets.left;
    request.bottomOffset -= insets.bottom;
    request.rightOffset -= insets.right;
    group->BuildFromDescription(request);
}

// Groups.

KvelUIPaneGroup::KvelUIPaneGroup(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateGroupImp, this));
    CreateOverNativeFrame<KvelUIPaneGroupImp>(this);
    BuildGroupContent(this, description);
}

uint32_t KvelUIPaneGroup::GetKind() { return FourCharCode("pgrp"); }

// Labelled groups.

KvelUIPaneLabelledGroup::KvelUIPaneLabelledGroup(KvelUIPane* parent, uint32_t id,
                                                 const KvelSys::Core::uni16string& title)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    CreateImp();
    SetText(title);
}

KvelUIPaneLabelledGroup::KvelUIPaneLabelledGroup(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    CreateImp();
    KvelSys::Core::uni16string title;
    // The title is set before the content is built, because the insets that place the children
    // depend on it.
    if (ReadPaneTitle(description, id, GetWindow(), title)) SetText(title);
    BuildGroupContent(this, description);
}

void KvelUIPaneLabelledGroup::CreateImp() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateLabelledGroupImp, this));
    CreateOverNativeFrame<KvelUIPaneLabelledGroupImp>(this);
}

uint32_t KvelUIPaneLabelledGroup::GetKind() { return FourCharCode("lgrp"); }

bool KvelUIPaneLabelledGroup::DoSetText(const KvelSys::Core::uni16string& text) {
    const bool done = KvelUIPane::DoSetText(text);
    // Runs whatever the base class returned; that result is still what the caller gets.
    Layout();
    return done;
}

// Hyperlinks.

KvelUIPaneHyperlink::KvelUIPaneHyperlink(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    CreateImp();
}

KvelUIPaneHyperlink::KvelUIPaneHyperlink(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    CreateImp();
    SetText(text);
}

void KvelUIPaneHyperlink::CreateImp() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateHyperlinkImp, this));
    CreateOverNativeFrame<KvelUIPaneHyperlinkImp>(this);
    // The pointing hand.
    SetCursorID(10);
}

uint32_t KvelUIPaneHyperlink::GetKind() { return FourCharCode("hype"); }

// Keeps its own copy of the colour, so the caller's object may go away afterwards. Null drops the
// copy.
void KvelUIPaneHyperlink::SetLinkColor(const KvelUIRGBColor* color) {
    fLinkColor.reset(color ? new KvelUIRGBColor(*color) : nullptr);
    if (auto* imp = dynamic_cast<KvelUIPaneHyperlinkImp*>(GetImp())) imp->Refresh();
}

void KvelUIPaneHyperlink::HitAction(const KvelUIHitRecord&) {
    // A link without a URL ignores the click and creates no launcher.
    if (fURL.empty()) return;
    KvelSys::Launcher launcher;
    launcher.OpenURL(fURL);
}

}  // namespace KvelUI
