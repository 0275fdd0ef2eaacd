#include "KvelUISplashScreenWindow.h"

#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIOneShotTimer.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneWindowPane.h"

namespace KvelUI {

// Draws the picture at its own size, then the window's overlay.
class KvelUISplashScreenImage : public KvelUIPaneCustom {
public:
    KvelUISplashScreenImage(KvelUIPane* parent, KvelUISplashScreenWindow* window)
        : KvelUIPaneCustom(parent, KvelUIRect()), fWindow(window) {}

    void SetImage(const KvelUIDrawingImage* image) {
        fImage = image;
        int32_t width = 0, height = 0;
        GetMinimumSize(width, height);
        SetSize(width, height);
    }

    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = fImage ? static_cast<int32_t>(fImage->GetWidth()) : 0;
        height = fImage ? static_cast<int32_t>(fImage->GetHeight()) : 0;
    }

    void Draw(const KvelUIRect&) override {
        KvelUIDrawing drawing(this, 0);
        drawing.BeginDrawing();
        if (fImage) drawing.DrawImage(*fImage);
        fWindow->DrawOverlay(drawing);
        drawing.EndDrawing();
    }

private:
    KvelUISplashScreenWindow* fWindow;
    const KvelUIDrawingImage* fImage = nullptr;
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
