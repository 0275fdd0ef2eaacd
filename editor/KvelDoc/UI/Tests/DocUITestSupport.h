#pragma once
// What the document UI's tests share: the framework's platform part
// without a window system, made before the application, and a document of
// the framework that broadcasts the end of its save-changes question as
// the editable document does.
#include <memory>

#include "Broadcaster.h"
#include "KvelUIDocument.h"
#include "KvelUITestSupport.h"

namespace docuitest {

// The application's imp comes from the test factory only when that is
// installed before the application is made.
struct FactoryFirst {
    FactoryFirst() { kveluitest::InstallTestFactory(); }
};

// Its close attempt asks (and refuses) while it is modified; the test
// gives the answer with Answer.
class AskingDocument : public KvelUI::KvelUIDocumentOnDisk, public KvelSys::Broadcaster {
public:
    using KvelUIDocumentOnDisk::KvelUIDocumentOnDisk;
    bool CanClose() override {
        ++*fAsked;
        return !IsModified();
    }
    // 'SaCl' after the changes were saved or dropped (the document then
    // closes), 'SaCa' when the user cancelled.
    void Answer(bool cancelled) {
        if (cancelled) {
            BroadcastMessage(0x53614361);
            return;
        }
        SetModified(false);
        BroadcastMessage(0x5361436c);
        CloseAllWindows();
    }
    // Shared, so that it can be read after the document went.
    std::shared_ptr<int> fAsked = std::make_shared<int>(0);
};

}  // namespace docuitest
