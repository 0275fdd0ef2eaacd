/*
 * Switches between two cards, a static text and an edit entry, that show the same model. SetModel
 * hands the model to both panes, and SetConvertor gives both a way to turn it into text through
 * one shared convertor that this pane owns. Messages from the edit entry drive the switching: the
 * start of an edit brings up the edit card, and its end brings back the text card. The child panes
 * hold only thin wrappers around the convertor, so those wrappers must be replaced before the
 * convertor is deleted.
 */
#include "KvelUIPaneStringView.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIEvent.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneEditEntry.h"
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// Forwards both ways to a convertor it does not own.
class ConvertorProxy : public KvelUIStringConvertor {
public:
    // A null target is allowed: text then comes out empty and edits are dropped. The destructor
    // relies on this.
    explicit ConvertorProxy(KvelUIStringConvertor* target) : fTarget(target) {}
    KvelSys::Core::uni16string ToString(KvelUIModel* model) override {
        return fTarget ? fTarget->ToString(model) : KvelSys::Core::uni16string();
    }
    void FromString(KvelUIModel* model, const KvelSys::Core::uni16string& text) override {
        if (fTarget) fTarget->FromString(model, text);
    }

private:
    KvelUIStringConvertor* fTarget;
};

// Formats through a convertor's text side.
class ConvertorFormatter : public KvelUIModelFormatter {
public:
    // Unlike the proxy, this needs a convertor that is not null, since Format calls it unchecked;
    // SetConvertor passes a null formatter instead.
    explicit ConvertorFormatter(KvelUIStringConvertor* convertor) : fConvertor(convertor) {}
    KvelSys::Core::uni16string Format(KvelUIModel* model) override { return fConvertor->ToString(model); }

private:
    KvelUIStringConvertor* fConvertor;
};

// Return ends in the field; a little wider than a plain entry, within its
// container.
class StringViewEntry : public KvelUIPaneEditEntry {
public:
    StringViewEntry(KvelUIPane* parent) : KvelUIPaneEditEntry(parent, 0, false) {}
    void HandleEvent(KvelUIEvent& event) override {
        // The base entry sees the key first and can act on it; only then is the event marked
        // handled for key codes 13 and 43.
        KvelUIPaneEditEntry::HandleEvent(event);
        if (event.GetCode() != FourCharCode("keyd")) return;
        if (auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event))
            if (key->GetKeyCode() == 13 || key->GetKeyCode() == 43) event.SetHandled();
    }
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        KvelUIPaneEditEntry::GetMinimumSize(width, height);
        // An entry that asks for 100 gets 116, but only 110 inside a container 110 wide.
        width += 16;
        if (KvelUIPane* container = GetParent()) width = std::min(width, RectWidth(container->GetFrame()));
    }
};

}  // namespace

KvelUIPaneStringView::KvelUIPaneStringView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    const KvelUIRect inside = MakeRect(0, 0, RectHeight(GetFrame()), RectWidth(GetFrame()));
    auto* textCard = new KvelUIPaneContaining(this, inside);
    fTextPane = new KvelUIPaneStaticText(textCard, 0);
    fTextPane->SetTruncation(2);
    auto* textLayout = new KvelUIBorderLayout(2, 0);
    textLayout->SetCenterPane(fTextPane, kSizePolicyFill, kSizePolicyFill);
    textCard->SetLayout(textLayout);

    auto* editCard = new KvelUIPaneContaining(this, inside);
    fEditPane = new StringViewEntry(editCard);
    auto* editLayout = new KvelUIBorderLayout(2, 0);
    editLayout->SetLeftPane(fEditPane, kSizePolicyMinimum, kSizePolicyMinimum);
    editCard->SetLayout(editLayout);

    fCards = new KvelUICardLayout;
    fCards->AddCard(kEditCard, editCard);
    fCards->AddCard(kTextCard, textCard);
    SetLayout(fCards);
    // The edit card stays in front until the first SetModel switches to the text card.
    fCards->ShowCard(kEditCard);
    // Both child panes must exist by now, because SetConvertor uses them unchecked.
    SetConvertor(new KvelUIDefaultStringConvertor);
    fEditPane->AddListener(this);
}

KvelUIPaneStringView::~KvelUIPaneStringView() {
    // The children go with the pane base; they must not format through a
    // convertor that is gone.
    if (fTextPane) fTextPane->SetFormatter(nullptr);
    // The proxy without a target replaces the one that points to fConvertor, so the edit pane can
    // still ask for text while it is being destroyed.
    if (fEditPane) fEditPane->SetStringConvertor(new ConvertorProxy(nullptr));
    delete fConvertor;
    fConvertor = nullptr;
}

uint32_t KvelUIPaneStringView::GetKind() { return FourCharCode("strv"); }

int32_t KvelUIPaneStringView::GetCurrentCard() const { return fCards->GetCurrentCard(); }

void KvelUIPaneStringView::ShowCard(int32_t card) {
    fCards->ShowCard(card);
    Layout();
}

void KvelUIPaneStringView::SetModel(KvelUIModel* model) {
    fEditPane->SetModel(model);
    fTextPane->SetModel(model);
    // A new model abandons the editing state, so a later end-of-edit message does not switch cards
    // again.
    fEditing = false;
    ShowCard(kTextCard);
}

void KvelUIPaneStringView::SetConvertor(KvelUIStringConvertor* convertor) {
    // Without this check, passing the current convertor again would wrap it anew and then delete
    // it.
    if (convertor == fConvertor) return;
    // The panes let go of the old convertor before it is deleted.
    fTextPane->SetFormatter(convertor ? new ConvertorFormatter(convertor) : nullptr);
    // The formatter and the proxy both point to the same convertor, which stays owned by
    // fConvertor; the wrappers never delete it.
    fEditPane->SetStringConvertor(new ConvertorProxy(convertor));
    delete fConvertor;
    fConvertor = convertor;
}

void KvelUIPaneStringView::SetFontStyle(int32_t style) { fTextPane->SetFontStyle(style); }

bool KvelUIPaneStringView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                          KvelSys::BroadcastParameter* payload) {
    if (fEditPane && sender == static_cast<KvelSys::Broadcaster*>(fEditPane)) {
        if (messageCode == FourCharCode("vala") || messageCode == FourCharCode("valc")) {
            // An end of editing counts only after a "vale". Before that the card is left as it is,
            // even if the edit card is in front.
            if (fEditing) {
                fEditing = false;
                ShowCard(kTextCard);
            }
        } else if (messageCode == FourCharCode("vale")) {
            fEditing = true;
            ShowCard(kEditCard);
        }
    }
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI
