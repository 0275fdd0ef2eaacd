#pragma once
// Drag and drop and the clipboard: what a drop-target pane is shown while a
// drag passes over it and when it is dropped, the source of a drag, the
// process-wide drag manager and clipboards. Their platform parts (imps)
// come from the imp factory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "KvelUIGeometry.h"
#include "KvelUIMimeData.h"

namespace KvelUI {

class KvelUIPane;

// While a drag is over a pane: the data (not owned), the point in the
// pane's coordinates, the pane the drag started from (null when it comes
// from another program) and the operations still allowed.
class KvelUIDragParameter {
public:
    KvelUIDragParameter(KvelUIMimeDataMap* data, const KvelUIPointD& point, KvelUIPane* sourcePane,
                        uint32_t allowedOperations)
        : fData(data), fPoint(point), fSourcePane(sourcePane), fAllowedOperations(allowedOperations) {}
    virtual ~KvelUIDragParameter() = default;

    // Keeps only the operations of the mask; true while any is left.
    bool RestrictOperations(uint32_t mask);

    KvelUIMimeDataMap* GetData() const { return fData; }
    const KvelUIPointD& GetPoint() const { return fPoint; }
    KvelUIPane* GetSourcePane() const { return fSourcePane; }
    uint32_t GetAllowedOperations() const { return fAllowedOperations; }

private:
    KvelUIMimeDataMap* fData;
    KvelUIPointD fPoint;
    KvelUIPane* fSourcePane;
    uint32_t fAllowedOperations;
};

// A drop: exactly one operation.
class KvelUIDropParameter {
public:
    KvelUIDropParameter(KvelUIMimeDataMap* data, const KvelUIPointD& point, uint32_t operation,
                        KvelUIPane* sourcePane)
        : fData(data), fPoint(point), fOperation(operation), fSourcePane(sourcePane) {}
    virtual ~KvelUIDropParameter() = default;

    KvelUIMimeDataMap* GetData() const { return fData; }
    const KvelUIPointD& GetPoint() const { return fPoint; }
    uint32_t GetOperation() const { return fOperation; }
    KvelUIPane* GetSourcePane() const { return fSourcePane; }

private:
    KvelUIMimeDataMap* fData;
    KvelUIPointD fPoint;
    uint32_t fOperation;
    KvelUIPane* fSourcePane;
};

// What a pane asked to be dragged puts in: the operations it allows (copy
// unless it says otherwise) and its data.
class KvelUIDragStartParameter {
public:
    explicit KvelUIDragStartParameter(const KvelUIPointD& point = {}) : fPoint(point) {}
    virtual ~KvelUIDragStartParameter() = default;

    uint32_t GetAllowedOperations() const { return fAllowedOperations; }
    void SetAllowedOperations(uint32_t operations) { fAllowedOperations = operations; }
    // Takes the map over; a previous one is deleted.
    void SetData(KvelUIMimeDataMap* data) { fData.reset(data); }
    KvelUIMimeDataMap* GetData() const { return fData.get(); }
    // Hands the map over to the caller.
    KvelUIMimeDataMap* ReleaseData() { return fData.release(); }
    const KvelUIPointD& GetPoint() const { return fPoint; }

private:
    uint32_t fAllowedOperations = kDragOperationCopy;
    std::unique_ptr<KvelUIMimeDataMap> fData;
    KvelUIPointD fPoint;
};

// Told to the source pane when its drag has ended: the operation (0 when
// nothing was dropped) and the pane that took the drop (null when another
// program or nobody took it).
struct KvelUIDragEndRecord {
    uint32_t operation = kDragOperationNone;
    KvelUIPane* targetPane = nullptr;
};

// Modifier bits the effect choice looks at.
constexpr int32_t kDragModifierControl = 0x1;
constexpr int32_t kDragModifierShift = 0x2;

// The operation a drop performs, from the operations left allowed and the
// modifiers held: Control and Shift with link allowed link; Control with
// copy allowed copies; else move, copy, link in that order; else none.
uint32_t ChooseDropOperation(uint32_t allowedOperations, int32_t modifiers);

// Makes the type travel through the platform clipboard and drag loop of
// this process as a format of its own (nothing without a platform).
void RegisterCustomMimeType(const std::string& type);
using KvelUICustomMimeTypeRegistrar = void (*)(const std::string& type);
void SetCustomMimeTypeRegistrar(KvelUICustomMimeTypeRegistrar registrar);

// The platform's drop effects number copy 1 and move 2 (link 4 alike):
// sets of flags translate bit by bit, other bits are dropped.
uint32_t PlatformEffectsOfOperations(uint32_t operations);
uint32_t OperationsOfPlatformEffects(uint32_t effects);

// What a registered drop-target pane is asked while a drag passes over it,
// for the platform's drop target: each call answers the operation the drop
// would perform (0 when the pane refuses). Points are the pane's.
class KvelUIDropTargetTracker {
public:
    // Auto-scroll is offered at most once in this many seconds.
    static constexpr double kAutoScrollInterval = 0.05;

    // Now: seconds on any steady clock.
    KvelUIDropTargetTracker(KvelUIPane* pane, double now) : fPane(pane), fLastAutoScroll(now) {}
    virtual ~KvelUIDropTargetTracker();
    KvelUIPane* GetPane() const { return fPane; }
    // The pane is going: every later call refuses.
    void ForgetPane() { fPane = nullptr; }
    // The data of the drag now over the pane, null outside a drag.
    KvelUIMimeDataMap* GetData() const { return fData.get(); }

    // Takes the map over until the drag leaves or drops.
    uint32_t DragEnter(KvelUIMimeDataMap* data, const KvelUIPointD& point, uint32_t allowed, int32_t modifiers);
    uint32_t DragOver(const KvelUIPointD& point, uint32_t allowed, int32_t modifiers, double now);
    void DragLeave();
    // The pane's drop runs when it accepts the point and an operation is
    // left; the drag manager then has it as the target pane.
    uint32_t Drop(const KvelUIPointD& point, uint32_t allowed, int32_t modifiers);

private:
    KvelUIMimeDataMap& Data();

    KvelUIPane* fPane;
    std::unique_ptr<KvelUIMimeDataMap> fData;
    double fLastAutoScroll;
};

// ---- Drag source ----

class KvelUIDragSourceImp {
public:
    explicit KvelUIDragSourceImp(KvelUIPane* pane) : fPane(pane) {}
    virtual ~KvelUIDragSourceImp() = default;
    KvelUIDragSourceImp(const KvelUIDragSourceImp&) = delete;
    KvelUIDragSourceImp& operator=(const KvelUIDragSourceImp&) = delete;

    // Runs the platform's drag loop; the operation performed, or 0.
    virtual uint32_t DoDrag(uint32_t allowedOperations) = 0;
    // Takes the map over, deleting a previous one.
    virtual void SetData(KvelUIMimeDataMap* data) = 0;
    KvelUIPane* GetPane() const { return fPane; }

private:
    KvelUIPane* fPane;
};

class KvelUIDragSource {
public:
    explicit KvelUIDragSource(KvelUIPane* pane);
    virtual ~KvelUIDragSource();
    KvelUIDragSource(const KvelUIDragSource&) = delete;
    KvelUIDragSource& operator=(const KvelUIDragSource&) = delete;

    // Takes the map over (deleted when there is no imp).
    void SetData(KvelUIMimeDataMap* data);
    // Blocks until the drop or the cancel; the operation performed, 0
    // without a platform part. The source pane is told the result.
    uint32_t DoDrag(uint32_t allowedOperations);
    // How many drags have run in this process: a press that a drag has
    // already come from (by whatever pane) starts no other.
    static uint64_t GetDragCount();
    KvelUIDragSourceImp* GetImp() const { return fImp.get(); }

private:
    std::unique_ptr<KvelUIDragSourceImp> fImp;
};

// Runs a drag of the pane from a point of its content: the pane's
// StartDrag says what travels; false when it gave nothing.
bool RunPaneDrag(KvelUIPane& pane, const KvelUIPointD& point);

// A press on a pane's native window becomes a drag once the pointer has
// gone more than 4 pixels from it in either direction.
constexpr double kPaneDragDistance = 4;
inline bool MovedFarEnoughToDrag(const KvelUIPointD& press, const KvelUIPointD& point) {
    return std::max(std::abs(point.v - press.v), std::abs(point.h - press.h)) > kPaneDragDistance;
}

// Offers a drag from a press point of the pane's content to the pane and
// then to each of its containers (the point taken into each one's content)
// until one gives data, and runs that one's drag; `starting` is called
// just before the drag runs. False when no pane gave anything.
bool RunDragFromPress(KvelUIPane& pane, const KvelUIPointD& press, const std::function<void()>& starting);

// Turns a press held and moved far enough into a drag of the pane (a press
// that stays put is a click; a move the platform repeats at the press
// point starts nothing).
class KvelUIPressDragStarter {
public:
    static constexpr double kDistance = 4;

    void Press(const KvelUIPointD& point) {
        fArmed = true;
        fPress = point;
    }
    void Release() { fArmed = false; }
    // True when a drag ran.
    bool Move(KvelUIPane& pane, const KvelUIPointD& point, bool buttonDown);

private:
    bool fArmed = false;
    KvelUIPointD fPress;
};

// ---- Drag manager ----

class KvelUIDragManagerImp {
public:
    virtual ~KvelUIDragManagerImp() = default;
    virtual void RegisterDropTarget(KvelUIPane* pane) = 0;
    virtual void UnregisterDropTarget(KvelUIPane* pane) = 0;
};

class KvelUIDragManager {
public:
    static KvelUIDragManager& Instance();

    void RegisterDropTarget(KvelUIPane* pane);
    void UnregisterDropTarget(KvelUIPane* pane);
    KvelUIPane* GetSourcePane() const { return fSourcePane; }
    void SetSourcePane(KvelUIPane* pane) { fSourcePane = pane; }
    KvelUIPane* GetTargetPane() const { return fTargetPane; }
    void SetTargetPane(KvelUIPane* pane) { fTargetPane = pane; }
    KvelUIDragManagerImp* GetImp() const { return fImp.get(); }
    // A pane going away is forgotten as source and target.
    static void PaneDestroyed(KvelUIPane* pane);

private:
    KvelUIDragManager();

    std::unique_ptr<KvelUIDragManagerImp> fImp;
    KvelUIPane* fSourcePane = nullptr;
    KvelUIPane* fTargetPane = nullptr;
};

// ---- Clipboard ----

class KvelUIClipboardImp {
public:
    virtual ~KvelUIClipboardImp() = default;
    // Takes the map over; the platform clipboard then offers its types.
    virtual void SetData(KvelUIMimeDataMap* data) = 0;
    // What the platform clipboard offers, kept by the imp: the same map
    // while the clipboard is unchanged; null when there is none.
    virtual KvelUIMimeDataMap* GetData() = 0;
};

class KvelUIClipboard {
public:
    // The general clipboard, with its platform part.
    static KvelUIClipboard& Instance();
    // The text last searched for; it has no platform part here.
    static KvelUIClipboard& FindInstance();

    // Takes the map over (deleted without a platform part).
    void SetData(KvelUIMimeDataMap* data);
    KvelUIMimeDataMap* GetData();
    KvelUIClipboardImp* GetImp() const { return fImp.get(); }

private:
    explicit KvelUIClipboard(KvelUIClipboardImp* imp) : fImp(imp) {}

    std::unique_ptr<KvelUIClipboardImp> fImp;
};

}  // namespace KvelUI
