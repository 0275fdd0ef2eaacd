/*
 * Ends a listener's ties to its broadcasters and owned callbacks, on demand or on destruction, and
 * moves callbacks between listeners.
 */
#include "Listener.h"

#include <algorithm>

#include "Broadcaster.h"
#include "MessageCallBack.h"

namespace KvelSys {

Listener::~Listener() { StopListening(); }

void Listener::StopListening() {
    while (!fBroadcasters.empty()) {
        Broadcaster* broadcaster = *fBroadcasters.begin();
        // Erased before the call, so the set shrinks each round and no iterator is held while the
        // broadcaster runs.
        fBroadcasters.erase(fBroadcasters.begin());
        broadcaster->EraseListener(this);
    }
    while (!fOwnedCallBacks.empty()) {
        // Its destructor takes it out of the list.
        delete fOwnedCallBacks.front();
    }
}

void Listener::OwnCallBack(MessageCallBack* callBack) {
    if (!callBack || callBack->fKeeper == this) return;
    // One keeper at a time; otherwise both listeners would delete the callback.
    if (callBack->fKeeper) callBack->fKeeper->ForgetCallBack(callBack);
    callBack->fKeeper = this;
    fOwnedCallBacks.push_back(callBack);
}

void Listener::ForgetCallBack(const MessageCallBack* callBack) {
    auto found = std::find(fOwnedCallBacks.begin(), fOwnedCallBacks.end(), callBack);
    if (found != fOwnedCallBacks.end()) fOwnedCallBacks.erase(found);
}

}  // namespace KvelSys
