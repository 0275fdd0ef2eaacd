#pragma once
// The splash screen: a picture shown while the application starts, which
// closes once it has been shown for 3 seconds and the application has said
// that start-up is over, whichever comes last.
#include <cstdint>

#include "KvelUIWindow.h"

namespace KvelUI {

class KvelUIBorderLayout;
class KvelUIDrawingBase;
class KvelUIDrawingImage;
class KvelUISplashScreenImage;
class KvelUISplashScreenTimer;

class KvelUISplashScreenWindow : public KvelUIWindow {
public:
    KvelUISplashScreenWindow(uint32_t classTag, const char* collection);
    ~KvelUISplashScreenWindow() override;

    // Drawn over the picture; nothing here.
    virtual void DrawOverlay(KvelUIDrawingBase& drawing) {}

    // Not owned.
    void SetImage(const KvelUIDrawingImage* image);
    // Starts the minimum time and shows the window on the main screen.
    void ShowSplash();
    void StartupFinished();
    // One of the two conditions is met: at the last the window closes, once.
    void CountDown();
    int32_t GetPendingCount() const { return fPendingCount; }

private:
    KvelUISplashScreenImage* fImagePane = nullptr;
    KvelUISplashScreenTimer* fTimer = nullptr;
    KvelUIBorderLayout* fLayout = nullptr;  // owned by the content pane
    int32_t fPendingCount = 0;
    bool fClosed = false;
};

}  // namespace KvelUI
