#include "KvelUISplashScreenWindow.h"

#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIImagePane.h"
#include "KvelUIOneShotTimer.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneWindowPane.h"

namespace KvelUI {

// The picture with the window's overlay drawn over it.
class KvelUISplashScreenImage : public KvelUIImagePane {
public:
    KvelUISplashScreenImage(KvelUIPane* parent, KvelUISplashScreenWindow* window)
        : KvelUIImagePane(parent), fWindow(window) {}

protected:
    void DrawOver(KvelUIDrawingBase& drawing) override { fWindow->DrawOverlay(drawing); }

private:
    KvelUISplashScreenWindow* fWindow;
};

class KvelUISplashScreenTimer : public KvelUIOneShotTimer {
public:
    explicit KvelUISplashScreenTimer(KvelUISplashScreenWindow* window) : KvelUIOneShotTimer(3.0), fWindow(window) {}
    void Fire() override { fWindow->CountDown(); }

private:
    KvelUISplashScreenWindow* fWindow;
};

KvelUISplashScreenWindow::KvelUISplashScreenWindow(uint32_t classTag, const char* collection)
    : KvelUIWindow(0x309, classTag, collection) {
    SetThemeKind(3);
    fTimer = new KvelUISplashScreenTimer(this);
    KvelUIPaneWindowPane* content = GetContentPane();
    if (!content) return;
    fImagePane = new KvelUISplashScreenImage(content, this);
    fImagePane->SetImage(nullptr);
    fLayout = new KvelUIBorderLayout(0, 0);
    fLayout->SetTopPane(fImagePane, 0, 1);
    content->SetLayout(fLayout);
}

KvelUISplashScreenWindow::~KvelUISplashScreenWindow() {
    fTimer->Stop();
    delete fTimer;
}

void KvelUISplashScreenWindow::SetImage(const KvelUIDrawingImage* image) {
    if (fImagePane) fImagePane->SetImage(image);
}

void KvelUISplashScreenWindow::ShowSplash() {
    ++fPendingCount;
    fTimer->Start();
    ++fPendingCount;
    SizeToContent();
    PositionOnParent(nullptr);
    Show();
}

void KvelUISplashScreenWindow::StartupFinished() { CountDown(); }

void KvelUISplashScreenWindow::CountDown() {
    // A second StartupFinished (or a count after closing) must not close
    // the window again.
    if (fClosed) return;
    --fPendingCount;
    if (fPendingCount > 0) return;
    fClosed = true;
    fTimer->Stop();
    AttemptClose();
    Close();
}

}  // namespace KvelUI
