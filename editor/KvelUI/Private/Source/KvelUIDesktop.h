#pragma once
// The windows as a group: the window menu of palettes and floating
// windows, hiding and showing all palettes (F8), windows snapping to the
// screen's edges and to each other while dragged, and stacked tool windows
// moving with the one above them.
#include <cstdint>
#include <vector>

#include "KvelUICommander.h"
#include "KvelUIGeometry.h"
#include "Listener.h"

namespace KvelUI {

class KvelUIMenu;
class KvelUIWindow;

class KvelUIDesktop : public KvelUICommander, public KvelSys::Listener {
public:
    KvelUIDesktop();
    ~KvelUIDesktop() override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void HandleEvent(KvelUIEvent& event) override;

    bool ArePalettesHidden() const { return fPalettesHidden; }
    void SetWindowMenuFlags(uint32_t flags) { fWindowMenuFlags = flags; }
    void HidePalettes(bool byUser);
    void ShowPalettes(bool byUser);
    void RebuildWindowMenu();
    KvelUIMenu* GetWindowMenu() const { return fWindowMenu; }

    // The corrections (dh, dv) that make the moving frames meet a target
    // edge closer than the threshold.
    static void Snap(const std::vector<KvelUIRect>& moving, const std::vector<KvelUIRect>& targets, int32_t& dh,
                     int32_t& dv);
    static constexpr int32_t kSnapThreshold = 10;

private:
    void BeginTracking(KvelUIWindow* window, const KvelUIRect& frame);
    void EndTracking();
    void Moving(KvelUIWindow* window, KvelUIRect& frame);
    void Resizing(KvelUIWindow* window, KvelUIRect& frame);

    bool fPalettesHidden = false;
    bool fHiddenByUser = false;
    uint32_t fWindowMenuFlags = 0x301;
    KvelUIMenu* fWindowMenu = nullptr;
    KvelUIWindow* fTracked = nullptr;
    std::vector<KvelUIRect> fSnapTargets;
    std::vector<KvelUIWindow*> fAttached;
    KvelUIRect fTrackedFrame;
};

// Made on first use; deleted when the last holder releases it.
KvelUIDesktop* AcquireDesktop();
void ReleaseDesktop();
KvelUIDesktop* GetDesktop();

}  // namespace KvelUI
