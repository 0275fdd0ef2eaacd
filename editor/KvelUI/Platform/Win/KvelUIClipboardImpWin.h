#pragma once
// The system clipboard (shared with X under Wine) for MIME maps, and the
// engine's clipboard calls routed to it in the Win32 program.
#include <windows.h>
#include <ole2.h>

#include <memory>

#include "KvelUIDragAndDrop.h"

namespace KvelUI {

class KvelUIClipboardImpWin : public KvelUIClipboardImp {
public:
    KvelUIClipboardImpWin();
    ~KvelUIClipboardImpWin() override;

    // Every format the convertors render the map in is put on the
    // clipboard at once, so other programs read it without our help.
    void SetData(KvelUIMimeDataMap* data) override;
    // Read again only when the clipboard's sequence number has moved.
    KvelUIMimeDataMap* GetData() override;

private:
    std::unique_ptr<KvelUIMimeDataMap> fCache;
    DWORD fSequence = 0;
};

// OLE on the UI thread, once per process.
void EnsureOleInitializedWin();

// The engine's six clipboard calls go to the system clipboard from now on.
void RouteEngineClipboardToWin32();

}  // namespace KvelUI
