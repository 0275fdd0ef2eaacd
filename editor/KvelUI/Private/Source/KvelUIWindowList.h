#pragma once
// The one list of all windows, back (index 0) to front, its broadcaster and
// the window chain: which windows join the application's command chain.
#include <cstdint>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "KvelUIGeometry.h"

namespace KvelUI {

class KvelUIEvent;
class KvelUIWindow;

class BroadcastFrontDocumentWindowChangedParameter : public KvelSys::BroadcastParameter {
public:
    BroadcastFrontDocumentWindowChangedParameter(KvelUIWindow* previous, KvelUIWindow* current)
        : fPrevious(previous), fCurrent(current) {}
    KvelUIWindow* fPrevious;
    KvelUIWindow* fCurrent;
};

// 'awin', 'pwin', 'rwin' (the window), 'wlch', 'fdwc'.
KvelSys::Broadcaster& GetWindowListBroadcaster();
void AddWindowListListener(KvelSys::Listener* listener);
KvelUIWindow* GetWindowAt(int32_t index);
int32_t IndexOfWindow(const KvelUIWindow* window);
int32_t CountWindows();
std::vector<KvelUIWindow*> CopyWindowList();
int32_t CountWindowsWithContext(const KvelUIWindow* window);
// Front-most visible window of type 1 (of class 0x100); any class tag for 0.
KvelUIWindow* FindFrontDocumentWindow(uint32_t classTag);
KvelUIWindow* FindFrontFloatingWindow(uint32_t classTag);
bool IsInFrontOf(const KvelUIWindow* window, const KvelUIWindow* other);

void AddWindow(KvelUIWindow* window);
void RemoveWindow(KvelUIWindow* window);
// 'actw' and 'dacw' as the application saw them.
void WindowActivationChanged(KvelUIEvent& event);
void RebuildWindowChain();
void UpdateFrontDocumentWindow();
void MakeDocumentCurrent(KvelUIWindow* window);
// The platform answers which listed window lies under a screen point.
using KvelUIWindowAtPoint = KvelUIWindow* (*)(const KvelUIPoint& point);
void SetWindowAtScreenPointFinder(KvelUIWindowAtPoint finder);
KvelUIWindow* WindowAtScreenPoint(const KvelUIPoint& point);

}  // namespace KvelUI
