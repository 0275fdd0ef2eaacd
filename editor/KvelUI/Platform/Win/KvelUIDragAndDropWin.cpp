/*
 * Carries drag and drop between panes and OLE in both directions. For an outgoing drag, DoDrag
 * wraps the pending MIME map in a data object and runs OLE's modal loop, while the drop source
 * answers its questions and the target asks the data object for formats and renderings through the
 * registered convertors. For an incoming drag, the drag manager registers one reference-counted
 * drop target per windowed pane, and that target translates OLE points, keys and effects for its
 * tracker. Exceptions raised while tracking or rendering are caught and turned into results, since
 * they must not cross into OLE.
 */
#include "KvelUIDragAndDropWin.h"

#include "KvelUIClipboardImpWin.h"
#include "KvelUIMimeConvertorsWin.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

namespace {

// Null for a null pane, a pane without a platform part, or one without a native window, so
// RegisterDropTarget needs a single test.
HWND PaneWindowOf(KvelUIPane* pane) {
    KvelUIPaneImp* imp = pane ? pane->GetImp() : nullptr;
    return imp ? static_cast<HWND>(imp->GetNativeHandle()) : nullptr;
}

// The tick count is in milliseconds, so 1500 becomes 1.5. The tracker's start time and its
// DragOver times both come from here and so can be compared.
double SecondsNow() { return GetTickCount() / 1000.0; }

}  // namespace

// The flags are combined: Control and Shift held together give 0x1 | 0x2 = 0x3. Mouse button bits
// in the key state are dropped.
int32_t ModifiersOfKeyStateWin(DWORD keyState) {
    return (keyState & MK_CONTROL ? kDragModifierControl : 0) | (keyState & MK_SHIFT ? kDragModifierShift : 0) |
           (keyState & MK_ALT ? 0x8 : 0);
}

// ---- Data object ----

KvelUIOleDataObject::KvelUIOleDataObject(KvelUIMimeDataMap* data) : KvelUIOleObject(IID_IDataObject), fData(data) {}

KvelUIOleDataObject::~KvelUIOleDataObject() = default;

// The format goes through the same checks as QueryGetData, and the first convertor in manager
// order that can render it supplies the data.
HRESULT KvelUIOleDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    const HRESULT query = QueryGetData(format);
    if (query != S_OK) return query;
    if (!medium) return E_INVALIDARG;
    // The medium is emptied before rendering, so a caller that cleans up after a failure finds no
    // handle or owner to release.
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
    if (!fData) return E_UNEXPECTED;
    try {
        for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors())
            if (convertor->CanRender(*format, *fData)) return convertor->Render(*format, *fData, *medium);
    } catch (...) {
        ReportWin32Failure("rendering drag data");
        return E_UNEXPECTED;
    }
    return E_UNEXPECTED;
}

HRESULT KvelUIOleDataObject::GetDataHere(FORMATETC*, STGMEDIUM* medium) {
    if (medium) medium->pUnkForRelease = nullptr;
    return E_UNEXPECTED;
}

// Each mismatch has its own OLE code. tymed is a set of bits, so a request for HGLOBAL together
// with a stream passes. An object without a map offers no format.
HRESULT KvelUIOleDataObject::QueryGetData(FORMATETC* format) {
    if (!format) return E_INVALIDARG;
    if (format->lindex != -1) return DV_E_LINDEX;
    if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    if (!fData) return DV_E_FORMATETC;
    for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors())
        if (convertor->CanRender(*format, *fData)) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT KvelUIOleDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT KvelUIOleDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

// Formats are listed in the order of the map's types, then of the convertors, and duplicates are
// kept. The caller owns the enumerator through its creation reference.
HRESULT KvelUIOleDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** out) {
    if (!out) return E_INVALIDARG;
    std::vector<FORMATETC> records;
    if (fData) {
        for (size_t index = 0; index < fData->Count(); ++index) {
            const std::string type = fData->TypeAt(index);
            for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors()) {
                const std::vector<FORMATETC> own = convertor->GetFormatEtcs(type);
                records.insert(records.end(), own.begin(), own.end());
            }
        }
    }
    *out = new KvelUIOleEnumFORMATETC(std::move(records));
    return S_OK;
}

HRESULT KvelUIOleDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT KvelUIOleDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT KvelUIOleDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// ---- Format list ----

HRESULT KvelUIOleEnumFORMATETC::Next(ULONG count, FORMATETC* records, ULONG* fetched) {
    if (!records && count > 0) return E_INVALIDARG;
    // With three records, position 2 and count 2, one record is copied and the answer is S_FALSE,
    // which tells the caller that the list has ended.
    ULONG copied = 0;
    while (copied < count && fPosition < fRecords.size()) records[copied++] = fRecords[fPosition++];
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT KvelUIOleEnumFORMATETC::Skip(ULONG count) {
    // Comparing with what is left avoids overflow in position plus count; fPosition stays at or
    // below the size. A skip that is too long leaves the position where it was.
    if (count > fRecords.size() - fPosition) return S_FALSE;
    fPosition += count;
    return S_OK;
}

HRESULT KvelUIOleEnumFORMATETC::Reset() {
    fPosition = 0;
    return S_OK;
}

HRESULT KvelUIOleEnumFORMATETC::Clone(IEnumFORMATETC** out) {
    if (!out) return E_INVALIDARG;
    *out = new KvelUIOleEnumFORMATETC(fRecords, fPosition);
    return S_OK;
}

// ---- Drop source ----

HRESULT KvelUIOleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    // Escape wins over a released button. The drop happens once the left button is up; S_OK keeps
    // the loop going.
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT KvelUIOleDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ---- Drop target ----

KvelUIOleDropTarget::KvelUIOleDropTarget(KvelUIPane* pane, HWND window)
    : KvelUIOleObject(IID_IDropTarget), fWindow(window), fTracker(pane, SecondsNow()) {}

// OLE reports screen coordinates, the tracker gets client coordinates of the pane's window, with
// the vertical value passed first.
KvelUIPointD KvelUIOleDropTarget::PanePoint(POINTL point) const {
    POINT at{point.x, point.y};
    ScreenToClient(fWindow, &at);
    return KvelUIPointD{static_cast<double>(at.y), static_cast<double>(at.x)};
}

OV_CALLS_COM HRESULT KvelUIOleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                                    DWORD* effect) {
    try {
        auto* map = new KvelUIMimeDataMap;
        FillMimeDataMapWin(data, *map);
        // effect goes both ways: on entry it holds what the source allows, on return what the pane
        // chose. A failure reports DROPEFFECT_NONE with S_OK, so the drag goes on but is refused
        // here.
        const uint32_t allowed = OperationsOfPlatformEffects(effect ? *effect : 0);
        const uint32_t chosen = fTracker.DragEnter(map, PanePoint(point), allowed, ModifiersOfKeyStateWin(keyState));
        if (effect) *effect = PlatformEffectsOfOperations(chosen);
    } catch (...) {
        ReportWin32Failure("drag enter");
        if (effect) *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

HRESULT KvelUIOleDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    try {
        const uint32_t allowed = OperationsOfPlatformEffects(effect ? *effect : 0);
        const uint32_t chosen =
            fTracker.DragOver(PanePoint(point), allowed, ModifiersOfKeyStateWin(keyState), SecondsNow());
        if (effect) *effect = PlatformEffectsOfOperations(chosen);
    } catch (...) {
        ReportWin32Failure("drag over");
        if (effect) *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

HRESULT KvelUIOleDropTarget::DragLeave() {
    try {
        fTracker.DragLeave();
    } catch (...) {
        ReportWin32Failure("drag leave");
    }
    return S_OK;
}

HRESULT KvelUIOleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    try {
        const uint32_t allowed = OperationsOfPlatformEffects(effect ? *effect : 0);
        // The data object is not read again; the tracker was given its map in DragEnter.
        const uint32_t chosen = fTracker.Drop(PanePoint(point), allowed, ModifiersOfKeyStateWin(keyState));
        if (effect) *effect = PlatformEffectsOfOperations(chosen);
    } catch (...) {
        ReportWin32Failure("drop");
        if (effect) *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

// ---- Drag source ----

OV_CALLS_COM uint32_t KvelUIDragSourceImpWin::DoDrag(uint32_t allowedOperations) {
    EnsureOleInitializedWin();
    InstallStandardMimeConvertorsWin();
    auto* source = new KvelUIOleDropSource;
    // The pending map moves into the data object, so another DoDrag without a new SetData offers
    // no formats.
    auto* object = new KvelUIOleDataObject(fPending.release());
    DWORD performed = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(object, source, PlatformEffectsOfOperations(allowedOperations), &performed);
    uint32_t operation = kDragOperationNone;
    // An operation is reported for a completed drop with exactly one effect. A cancelled drag, no
    // effect or a combination of effects gives kDragOperationNone.
    if (result == DRAGDROP_S_DROP &&
        (performed == DROPEFFECT_COPY || performed == DROPEFFECT_MOVE || performed == DROPEFFECT_LINK))
        operation = OperationsOfPlatformEffects(performed);
    // This gives up the creation references; a receiver that still holds the data object keeps it
    // and its map alive.
    object->Release();
    source->Release();
    return operation;
}

// ---- Drag manager ----

KvelUIDragManagerImpWin::KvelUIDragManagerImpWin() { EnsureOleInitializedWin(); }

OV_CALLS_COM KvelUIDragManagerImpWin::~KvelUIDragManagerImpWin() {
    for (auto& [pane, target] : fTargets) {
        // The pane is forgotten before revoking, so a late OLE call cannot reach it. The window is
        // read from the target before the last release, which may delete it.
        target->ForgetPane();
        RevokeDragDrop(target->GetWindow());
        target->Release();
    }
}

OV_CALLS_COM void KvelUIDragManagerImpWin::RegisterDropTarget(KvelUIPane* pane) {
    if (!pane || fTargets.count(pane)) return;
    HWND window = PaneWindowOf(pane);
    if (!window) return;
    InstallStandardMimeConvertorsWin();
    auto* target = new KvelUIOleDropTarget(pane, window);
    // On success OLE takes a reference of its own and the creation reference belongs to fTargets.
    // On failure releasing that one reference deletes the target.
    if (RegisterDragDrop(window, target) != S_OK) {
        target->Release();
        return;
    }
    fTargets[pane] = target;
}

OV_CALLS_COM void KvelUIDragManagerImpWin::UnregisterDropTarget(KvelUIPane* pane) {
    const auto it = fTargets.find(pane);
    if (it == fTargets.end()) return;
    KvelUIOleDropTarget* target = it->second;
    // The entry goes first, so a nested call for the same pane finds nothing to revoke twice.
    fTargets.erase(it);
    target->ForgetPane();
    RevokeDragDrop(target->GetWindow());
    target->Release();
}

}  // namespace KvelUI
