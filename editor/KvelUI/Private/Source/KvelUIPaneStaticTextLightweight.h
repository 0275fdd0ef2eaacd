#pragma once
// A static text without a native control, drawn by the pane on its
// parent, for lists of many small texts. Sizes count 7 pixels per
// character and 13 per line.
#include "KvelUIModel.h"
#include "KvelUIPaneLightweight.h"
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

class KvelUIPaneStaticTextLightweight : public KvelUIPaneLightweight {
public:
    KvelUIPaneStaticTextLightweight(KvelUIPane* parent, uint32_t id);
    KvelUIPaneStaticTextLightweight(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text,
                                    int32_t alignment);
    ~KvelUIPaneStaticTextLightweight() override;

    void GetMinimumSize(int32_t& width, int32_t& height) override;
    // A width of 0 or less counts as one character per line.
    int32_t GetHeightForWidth(int32_t width) override;
    // The colours follow the pane state: bit 0 selected, bit 7 a dark
    // background, bit 8 a dimmed text.
    void Draw(const KvelUIRect& update) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Stored for the next repaint.
    void SetAlignment(int32_t alignment) { fAlignment = alignment; }
    int32_t GetAlignment() const { return fAlignment; }
    void SetTruncation(int32_t mode) { fTruncation = mode; }
    int32_t GetTruncation() const { return fTruncation; }
    void SetStyleValue(int32_t style) { fStyleValue = style; }
    int32_t GetStyleValue() const { return fStyleValue; }
    void SetSampleText(const KvelSys::Core::uni16string& text) { fSampleText = text; }
    void SetFlag(bool on) { fFlag = on; }
    bool GetFlag() const { return fFlag; }
    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    // Owned.
    void SetFormatter(KvelUIModelFormatter* formatter);
    KvelUIModelFormatter* GetFormatter() const { return fShown.GetFormatter(); }
    void RefreshText();

private:
    KvelUIModelTextBinding fShown;
    int32_t fAlignment = 0;
    int32_t fTruncation = 0;
    int32_t fStyleValue = 0;
    KvelSys::Core::uni16string fSampleText;
    bool fFlag = false;
};

}  // namespace KvelUI
