#include "MessageCallBack.h"

#include "CallBackAware.h"
#include "Listener.h"

namespace KvelSys {

MessageCallBack::~MessageCallBack() {
    // An entry that was taken out earlier makes a removal that finds nothing,
    // which the owner ignores.
    if (fOwner)
        for (; fAttachments > 0; --fAttachments) fOwner->RemoveCallBack(this);
    if (fKeeper) fKeeper->ForgetCallBack(this);
}

void MessageCallBack::AttachTo(CallBackAware* owner) {
    if (owner != fOwner) fAttachments = 0;
    fOwner = owner;
    if (!owner) return;
    owner->AddCallBack(this);
    ++fAttachments;
}

}  // namespace KvelSys
