#include "KvelUIClipboardImpWin.h"

#include "KvelUIMimeConvertorsWin.h"
#include "platform/PlatformClipboard.h"

namespace KvelUI {

void EnsureOleInitializedWin() {
    // Never undone: items read from the clipboard hold OLE objects until
    // the process ends.
    static const HRESULT result = OleInitialize(nullptr);
    (void)result;
}

KvelUIClipboardImpWin::KvelUIClipboardImpWin() {
    EnsureOleInitializedWin();
    InstallStandardMimeConvertorsWin();
}

KvelUIClipboardImpWin::~KvelUIClipboardImpWin() = default;

void KvelUIClipboardImpWin::SetData(KvelUIMimeDataMap* data) {
    std::unique_ptr<KvelUIMimeDataMap> owned(data);
    if (!owned || !OpenClipboard(nullptr)) return;
    EmptyClipboard();
    RenderMimeDataMapWin(*owned, [](CLIPFORMAT format, HGLOBAL block) {
        if (!SetClipboardData(format, block)) GlobalFree(block);
    });
    CloseClipboard();
}

OV_CALLS_COM KvelUIMimeDataMap* KvelUIClipboardImpWin::GetData() {
    // Wine takes in what X programs set only when the clipboard is asked
    // about its formats (at most every two seconds); the sequence number
    // alone would keep an old map for good.
    CountClipboardFormats();
    const DWORD sequence = GetClipboardSequenceNumber();
    if (fCache && sequence == fSequence) return fCache.get();
    fCache.reset();
    IDataObject* object = nullptr;
    if (OleGetClipboard(&object) != S_OK || !object) return nullptr;
    fCache = std::make_unique<KvelUIMimeDataMap>();
    FillMimeDataMapWin(object, *fCache);
    object->Release();
    fSequence = sequence;
    return fCache.get();
}

// ---- The engine's clipboard ----

namespace {

bool OpenEngineClipboard() { return ::OpenClipboard(nullptr) != FALSE; }
bool CloseEngineClipboard() { return ::CloseClipboard() != FALSE; }
bool EmptyEngineClipboard() { return ::EmptyClipboard() != FALSE; }

bool SetEngineClipboardData(uint32_t format, std::vector<uint8_t> data) {
    HGLOBAL block = GlobalBlockOf(data);
    if (!block) return false;
    if (::SetClipboardData(format, block)) return true;
    GlobalFree(block);
    return false;
}

bool GetEngineClipboardData(uint32_t format, std::vector<uint8_t>& data) {
    HANDLE block = ::GetClipboardData(format);
    data = BytesOfGlobalBlock(block);
    return block != nullptr;
}

bool EngineClipboardHas(uint32_t format) { return ::IsClipboardFormatAvailable(format) != FALSE; }

const ovplatform::ClipboardBackend kWin32Clipboard = {
    &OpenEngineClipboard,    &CloseEngineClipboard,   &EmptyEngineClipboard,
    &SetEngineClipboardData, &GetEngineClipboardData, &EngineClipboardHas,
};

}  // namespace

void RouteEngineClipboardToWin32() { ovplatform::SetClipboardBackend(&kWin32Clipboard); }

}  // namespace KvelUI
