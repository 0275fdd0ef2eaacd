#include "KvelUIPaneColumnHeader.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

KvelUIPaneColumnHeader::KvelUIPaneColumnHeader(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    KvelUIImpFactory* factory = GetImpFactory();
    SetImp(factory ? factory->CreateColumnHeaderImp(this) : nullptr);
    if (auto* imp = dynamic_cast<KvelUIPaneColumnHeaderImp*>(GetImp())) {
        KvelUIRect native;
        GetNativeFrame(native);
        imp->Create(parent, native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneColumnHeader::GetKind() { return KvelSys::Core::FourCharCode("colh"); }

}  // namespace KvelUI
