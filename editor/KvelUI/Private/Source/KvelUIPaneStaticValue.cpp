/*
 * Builds a native static text from a description and attaches the checker that formats its value.
 * The constructor goes from the imp to the title to the checker, so the checker is made for a pane
 * that can already take text.
 */
#include "KvelUIPaneStaticValue.h"

#include "ApplicationFolders.h"
#include "KvelUICheckDataRegistry.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneTitle.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneStaticValue::KvelUIPaneStaticValue(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateStaticTextImp, this));
    fStaticImp = dynamic_cast<KvelUIPaneStaticTextImp*>(GetImp());
    CreateStaticTextControl(fStaticImp, this, 0);
    KvelSys::Core::uni16string title;
    if (ReadPaneTitle(description, GetID(), GetWindow(), title) && GetImp()) GetImp()->SetText(title);
    FinishCreate();
    intptr_t value = 0;
    uint32_t kind = FourCharCode("basi");
    // The value replaces "basi" only when a "chck" record is found.
    if (FindDescriptionValue(description, GetID(), FourCharCode("chck"), value)) kind = static_cast<uint32_t>(value);
    const KvelUIPaneCheckDataDescription entries(description, GetID());
    fChecker = CreateDataCheck(kind, this, &entries);
}

// The checker was created with a pointer to this pane, so it is deleted before the pane's base is
// torn down.
KvelUIPaneStaticValue::~KvelUIPaneStaticValue() { delete fChecker; }

uint32_t KvelUIPaneStaticValue::GetKind() { return FourCharCode("valu"); }

KvelSys::Core::uni16string KvelUIPaneStaticValue::GetPaneText() { return TextOfPane(*this); }

}  // namespace KvelUI
