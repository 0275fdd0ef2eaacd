#include "MessageCallBack.h"

#include "CallBackAware.h"
#include "Listener.h"

namespace KvelSys {

MessageCallBack::~MessageCallBack() {
    if (fOwner) fOwner->RemoveCallBack(this);
    if (fKeeper) fKeeper->ForgetCallBack(this);
}

void MessageCallBack::AttachTo(CallBackAware* owner) {
    fOwner = owner;
    if (owner) owner->AddCallBack(this);
}

}  // namespace KvelSys
