#pragma once
// A header row (disclosure triangle, optional icon, title, optional busy
// indicator) above a content pane that the triangle shows or hides; the
// content has room only while it is shown. The open or closed state lives
// in the window's saved state.
#include <cstdint>
#include <memory>

#include "KvelUILayout.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUIBoxLayout;
class KvelUIDrawingImage;
class KvelUIPaneBusyIndicator;
class KvelUIPaneDisclosureButton;
class KvelUIPaneImage;
class KvelUIPaneLayout;

class KvelUIDisclosablePaneLayout : public KvelUILayout {
public:
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    // No height while closed; the width still counts.
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void GetPreferredSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    void SetContent(KvelUIPane* content) { fContent = content; }
    KvelUIPane* GetContent() const { return fContent; }
    void SetDisclosed(bool on) { fDisclosed = on; }
    bool IsDisclosed() const { return fDisclosed; }

private:
    KvelUIPane* fContent = nullptr;
    bool fDisclosed = false;
};

class KvelUIPaneDisclosablePane : public KvelUIPaneContaining {
public:
    // The wide variant puts the content under the triangle too; the compact
    // one indents it under the header.
    KvelUIPaneDisclosablePane(KvelUIPane* parent, uint32_t id, KvelUIDescription description, bool wide);

    uint32_t GetKind() override;
    bool IsDisclosed();
    void SetDisclosed(bool on);
    // The previous content is neither hidden nor deleted.
    void SetContent(KvelUIPane* content);
    void SetIcon(KvelUIDrawingImage* image, bool owned);
    void SetTitle(const KvelSys::Core::uni16string& text);
    // The old title pane is deleted.
    void SetTitlePane(KvelUIPane* pane);
    KvelUIPane* GetTitlePane() const { return fTitle; }
    void ShowBusy(bool on);
    KvelUIPaneDisclosureButton* GetDisclosureButton() const { return fButton; }

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void SaveSettings() override;
    void RestoreSettings() override;

private:
    void ApplyDisclosed(bool on);

    KvelUIPaneDisclosureButton* fButton = nullptr;
    KvelUIPaneImage* fIcon = nullptr;
    KvelUIPane* fTitle = nullptr;
    KvelUIPaneBusyIndicator* fBusy = nullptr;
    KvelUIDisclosablePaneLayout* fContentLayout = nullptr;  // owned by the grid
    KvelUIPaneLayout* fIconLayout = nullptr;                // owned by the header
    KvelUIPaneLayout* fTitleLayout = nullptr;
    KvelUIPaneLayout* fBusyLayout = nullptr;
};

// One disclosable pane filled from a model: a renderer makes and updates
// the content, formatters make the title, an imager the icon.
class KvelUIPaneDisclosableView : public KvelUIPaneContaining {
public:
    KvelUIPaneDisclosableView(KvelUIPane* parent, uint32_t id, bool wide);
    ~KvelUIPaneDisclosableView() override;

    bool IsDisclosed() { return fPane->IsDisclosed(); }
    void ShowBusy(bool on) { fPane->ShowBusy(on); }
    KvelUIPaneDisclosablePane* GetDisclosablePane() const { return fPane; }
    KvelUIPane* GetContent() const { return fContent; }

    void SetModel(KvelUIModel* model);
    // Each takes ownership.
    void SetRenderer(KvelUIModelRenderer* renderer);
    void SetOpenTitleFormatter(KvelUIModelFormatter* formatter);
    void SetClosedTitleFormatter(KvelUIModelFormatter* formatter);
    void SetIconProvider(KvelUIModelImager* imager);
    void SetDefaultTitle(const KvelSys::Core::uni16string& title);

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void RefreshHeader();
    void UpdateContent();

    KvelUIPaneDisclosablePane* fPane = nullptr;
    KvelUIPane* fContent = nullptr;
    KvelUIModel* fModel = nullptr;
    std::unique_ptr<KvelUIModelImager> fImager;
    KvelSys::Core::uni16string fDefaultTitle;
    std::unique_ptr<KvelUIModelFormatter> fOpenTitle;
    std::unique_ptr<KvelUIModelFormatter> fClosedTitle;
    std::unique_ptr<KvelUIModelRenderer> fRenderer;
};

}  // namespace KvelUI
