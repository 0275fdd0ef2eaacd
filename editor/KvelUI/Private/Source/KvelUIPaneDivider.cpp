/*
 * Builds panes that do no more than host a platform line: each constructor settles its frame or
 * orientation first, then makes the imp and has it create the line, because the imp receives both
 * just once, in Create.
 */
#include "KvelUIPaneDivider.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneDivider::KvelUIPaneDivider(KvelUIPane* parent, uint32_t id, int32_t orientation)
    : KvelUIPane(parent, id, nullptr, nullptr), fOrientation(orientation) {
    CreateImp();
}

KvelUIPaneDivider::KvelUIPaneDivider(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    intptr_t value = 0;
    // The record numbers run opposite to the enum: "orie" 1 stores kVertical, which is 0, while a
    // missing record leaves the default kHorizontal, which is 1.
    if (FindDescriptionValue(description, id, FourCharCode("orie"), value) && value == 1) fOrientation = kVertical;
    CreateImp();
}

void KvelUIPaneDivider::CreateImp() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateDividerImp, this));
    if (auto* imp = dynamic_cast<KvelUIPaneDividerImp*>(GetImp())) {
        KvelUIRect native;
        GetNativeFrame(native);
        imp->Create(GetParent(), native, fOrientation);
    }
    FinishCreate();
}

uint32_t KvelUIPaneDivider::GetKind() { return FourCharCode("divi"); }

KvelUIPaneSeparator::KvelUIPaneSeparator(KvelUIPane* parent, uint32_t id, const KvelUIRect& frame)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    // The frame must be set before the imp is made, since Create below reads it back through
    // GetFrame.
    SetFrame(frame);
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateSeparatorImp, this));
    if (auto* imp = dynamic_cast<KvelUIPaneSeparatorImp*>(GetImp())) imp->Create(GetParent(), GetFrame(), 0);
    FinishCreate();
}

uint32_t KvelUIPaneSeparator::GetKind() { return FourCharCode("sepa"); }

}  // namespace KvelUI
