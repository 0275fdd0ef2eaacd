#pragma once
// Drag and drop over OLE: the data object that offers a MIME map to other
// windows and programs, its format list, the drop source, the drop target
// of a pane, the drag source's and the drag manager's platform parts.
#include <windows.h>
#include <ole2.h>

#include <map>
#include <memory>
#include <vector>

#include "KvelUIDragAndDrop.h"

namespace KvelUI {

// The reference count (one at creation; the last release deletes) and the
// interface answer of every OLE object of ours.
template <class Interface>
class KvelUIOleObject : public Interface {
public:
    explicit KvelUIOleObject(const IID& own) : fOwn(own) {}
    virtual ~KvelUIOleObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, fOwn)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&fReferences)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&fReferences);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

private:
    LONG fReferences = 1;
    const IID& fOwn;
};

class KvelUIOleDataObject : public KvelUIOleObject<IDataObject> {
public:
    // Takes the map over (may be null).
    explicit KvelUIOleDataObject(KvelUIMimeDataMap* data);
    virtual ~KvelUIOleDataObject();

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

private:
    std::unique_ptr<KvelUIMimeDataMap> fData;
};

class KvelUIOleEnumFORMATETC : public KvelUIOleObject<IEnumFORMATETC> {
public:
    KvelUIOleEnumFORMATETC(std::vector<FORMATETC> records, ULONG position = 0)
        : KvelUIOleObject(IID_IEnumFORMATETC), fPosition(position), fRecords(std::move(records)) {}
    virtual ~KvelUIOleEnumFORMATETC() = default;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* records, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

private:
    ULONG fPosition;
    std::vector<FORMATETC> fRecords;
};

class KvelUIOleDropSource : public KvelUIOleObject<IDropSource> {
public:
    KvelUIOleDropSource() : KvelUIOleObject(IID_IDropSource) {}
    virtual ~KvelUIOleDropSource() = default;

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;
};

// The drop target of one pane's window.
class KvelUIOleDropTarget : public KvelUIOleObject<IDropTarget> {
public:
    explicit KvelUIOleDropTarget(KvelUIPane* pane, HWND window);
    virtual ~KvelUIOleDropTarget() = default;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // The pane is going; the target refuses from now on.
    void ForgetPane() { fTracker.ForgetPane(); }
    HWND GetWindow() const { return fWindow; }

private:
    KvelUIPointD PanePoint(POINTL point) const;

    HWND fWindow;
    KvelUIDropTargetTracker fTracker;
};

class KvelUIDragSourceImpWin : public KvelUIDragSourceImp {
public:
    using KvelUIDragSourceImp::KvelUIDragSourceImp;

    // Runs OLE's drag loop with the pending map; the operation dropped, 0
    // when cancelled or refused.
    uint32_t DoDrag(uint32_t allowedOperations) override;
    void SetData(KvelUIMimeDataMap* data) override { fPending.reset(data); }

private:
    std::unique_ptr<KvelUIMimeDataMap> fPending;
};

class KvelUIDragManagerImpWin : public KvelUIDragManagerImp {
public:
    KvelUIDragManagerImpWin();
    ~KvelUIDragManagerImpWin() override;

    // Once per pane that has a window of its own.
    void RegisterDropTarget(KvelUIPane* pane) override;
    void UnregisterDropTarget(KvelUIPane* pane) override;

private:
    std::map<KvelUIPane*, KvelUIOleDropTarget*> fTargets;
};

// Modifiers of the OLE key state (Control 0x1, Shift 0x2, Alt 0x8).
int32_t ModifiersOfKeyStateWin(DWORD keyState);

}  // namespace KvelUI
