#pragma once
// A model's text shown as a static text, with an edit field that takes its
// place while the user edits it.
#include "KvelUIConvertors.h"
#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUICardLayout;
class KvelUIPaneEditEntry;
class KvelUIPaneStaticText;

class KvelUIPaneStringView : public KvelUIPaneContaining {
public:
    static constexpr int32_t kTextCard = 0x73747874;  // 'stxt'
    static constexpr int32_t kEditCard = 0x65747874;  // 'etxt'

    KvelUIPaneStringView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneStringView() override;

    uint32_t GetKind() override;
    // Edits begin ("vale") on the edit card; a commit or a cancel goes back.
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Both panes show it; back to the text card.
    void SetModel(KvelUIModel* model);
    // Owned; the same one again changes nothing.
    void SetConvertor(KvelUIStringConvertor* convertor);
    void SetEditable(bool on) { fEditable = on; }
    bool IsEditable() const { return fEditable; }
    void SetFontStyle(int32_t style);

    bool IsEditing() const { return fEditing; }
    int32_t GetCurrentCard() const;
    KvelUIPaneStaticText* GetTextPane() const { return fTextPane; }
    KvelUIPaneEditEntry* GetEditPane() const { return fEditPane; }

private:
    void ShowCard(int32_t card);

    bool fEditing = false;
    bool fEditable = true;
    KvelUIPaneStaticText* fTextPane = nullptr;
    KvelUIPaneEditEntry* fEditPane = nullptr;
    KvelUICardLayout* fCards = nullptr;
    KvelUIStringConvertor* fConvertor = nullptr;
};

}  // namespace KvelUI
