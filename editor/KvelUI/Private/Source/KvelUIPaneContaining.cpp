/*
 * Couples a container pane to a native container made by the imp factory. The base is first built
 * with no imp, because the factory needs the pane's pointer; then the imp is adopted, asked to
 * create the native control, and the pane is finished. The imp's container interface is cached
 * beside it, and is null when there is no factory or the imp lacks that interface.
 */
#include "KvelUIPaneContaining.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

namespace {

KvelUIPaneImp* MakeContainingImp(KvelUIPane* pane) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? factory->CreateContainingImp(pane) : nullptr;
}

}  // namespace

KvelUIPaneContaining::KvelUIPaneContaining(KvelUIPane* parent, const KvelUIRect& frame)
    : KvelUIPane(parent, frame, nullptr) {
    AdoptImp(MakeContainingImp(this));
    if (fContainingImp) fContainingImp->Create(parent, frame);
    FinishCreate();
}

// Neither Create nor FinishCreate runs here, unlike in the other constructors.
KvelUIPaneContaining::KvelUIPaneContaining(const KvelUIRect& frame, KvelUIPaneImp* imp) : KvelUIPane(frame, imp) {
    fContainingImp = dynamic_cast<KvelUIPaneContainingImp*>(GetImp());
}

KvelUIPaneContaining::KvelUIPaneContaining(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description, &KvelUIImpFactory::CreateContainingImp) {}

KvelUIPaneContaining::KvelUIPaneContaining(KvelUIPane* parent, uint32_t id, KvelUIDescription description,
                                           KvelUIPaneImp* (KvelUIImpFactory::*operation)(KvelUIPane*))
    : KvelUIPane(parent, id, description, nullptr) {
    AdoptImp(MakePaneImp(operation, this));
    if (fContainingImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fContainingImp->Create(parent, native);
    }
    FinishCreate();
}

KvelUIPaneContaining::~KvelUIPaneContaining() = default;

// The imp base is virtual, so only dynamic_cast can get down to the container interface. Set a new
// imp through here, or fContainingImp goes on pointing at the old one.
void KvelUIPaneContaining::AdoptImp(KvelUIPaneImp* imp) {
    SetImp(imp);
    fContainingImp = dynamic_cast<KvelUIPaneContainingImp*>(GetImp());
}

uint32_t KvelUIPaneContaining::GetKind() { return KvelSys::Core::FourCharCode("cont"); }

// Containers draw nothing of their own until a theme paints their
// background.
void KvelUIPaneContaining::Draw(const KvelUIRect& update) {}

void KvelUIPaneContaining::SetBorderStyle(int32_t style) {
    if (style == fBorderStyle) return;
    fBorderStyle = style;
    if (fContainingImp) fContainingImp->SetBorderStyle(style);
    Layout();
}

}  // namespace KvelUI
