#include "KvelUIPaneStaticText.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneTitle.h"
#include "Localization.h"
#include "QuantityManager.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {
KvelUIClipboardTextWriter gClipboardTextWriter = nullptr;
}  // namespace

KvelSys::Core::uni16string StandardMenuText(const char* key) {
    return KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("menu"), FourCharCode("stdm"), key,
                                                             "KvelUIFramework");
}

void CreateStaticTextControl(KvelUIPaneStaticTextImp* imp, KvelUIPane* pane, int32_t alignment) {
    if (!imp) return;
    KvelUIRect native;
    pane->GetNativeFrame(native);
    imp->Create(pane->GetParent(), native);
    imp->SetWordWrap(false);
    imp->SetAlignment(alignment);
}

void SetClipboardTextWriter(KvelUIClipboardTextWriter writer) { gClipboardTextWriter = writer; }

bool WriteClipboardText(const KvelSys::Core::uni16string& text) {
    return gClipboardTextWriter && gClipboardTextWriter(text);
}

void KvelUIModelTextBinding::SetModel(KvelSys::Listener* owner, KvelUIModel* model) {
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(owner);
        fModel = model;
        if (fModel) fModel->AddListener(owner);
    }
    // Units changes re-format the shown value.
    if (fModel) KvelSys::QuantityManager::Instance().AddListener(owner);
}

bool KvelUIModelTextBinding::SetFormatter(KvelUIModelFormatter* formatter) {
    if (formatter == fFormatter) return false;
    delete fFormatter;
    fFormatter = formatter;
    return true;
}

KvelSys::Core::uni16string KvelUIModelTextBinding::Text() {
    return fModel && fFormatter ? fFormatter->Format(fModel) : KvelSys::Core::uni16string();
}

bool KvelUIModelTextBinding::Heard(KvelSys::Broadcaster* sender, uint32_t messageCode) {
    if (messageCode == KvelSys::QuantityManager::kQuantityChanged) return fModel != nullptr;
    if (!fModel || sender != fModel) return false;
    if (messageCode == kModelDestroyed) fModel = nullptr;
    return messageCode == kModelChanged;
}

void KvelUIModelTextBinding::Release(KvelSys::Listener* owner) {
    if (fModel) fModel->RemoveListener(owner);
    fModel = nullptr;
}

KvelUIPaneStaticText::KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text,
                                           int32_t alignment)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl(text, alignment, true);
}

KvelUIPaneStaticText::KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id)
    : KvelUIPaneStaticText(parent, id, KvelSys::Core::uni16string(), 0) {}

KvelUIPaneStaticText::KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    KvelSys::Core::uni16string title;
    const bool titled = ReadPaneTitle(description, GetID(), GetWindow(), title);
    MakeControl(title, 0, titled);
    intptr_t value = 0;
    if (FindDescriptionValue(description, GetID(), FourCharCode("trnc"), value)) SetTruncation(static_cast<int32_t>(value));
    if (FindDescriptionValue(description, GetID(), FourCharCode("mlti"), value)) SetWordWrap(value != 0);
}

KvelUIPaneStaticText::~KvelUIPaneStaticText() { fShown.Release(this); }

void KvelUIPaneStaticText::MakeControl(const KvelSys::Core::uni16string& text, int32_t alignment, bool withText) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateStaticTextImp, this));
    fStaticImp = dynamic_cast<KvelUIPaneStaticTextImp*>(GetImp());
    CreateStaticTextControl(fStaticImp, this, 0);
    FinishCreate();
    if (withText) SetText(text);
    if (fStaticImp) fStaticImp->SetAlignment(alignment);
}

uint32_t KvelUIPaneStaticText::GetKind() { return FourCharCode("text"); }

void KvelUIPaneStaticText::GetMinimumSize(int32_t& width, int32_t& height) {
    KvelUIRect natural;
    if (fWordWrap) {
        if (fWidthInCharacters > 0) {
            width = 7 * fWidthInCharacters;
        } else {
            if (GetImp()) GetImp()->GetNaturalFrame(natural);
            width = RectWidth(natural);
        }
        height = GetHeightForWidth(width);
        return;
    }
    if (!fSampleText.empty()) {
        if (GetImp()) GetImp()->GetNaturalFrame(natural);
        width = 7 * static_cast<int32_t>(fSampleText.size());
        height = RectHeight(natural);
        return;
    }
    KvelUIPane::GetMinimumSize(width, height);
}

int32_t KvelUIPaneStaticText::GetHeightForWidth(int32_t width) {
    return fStaticImp ? fStaticImp->GetHeightForWidth(width) : 0;
}

bool KvelUIPaneStaticText::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                          KvelSys::BroadcastParameter* payload) {
    if (fShown.Heard(sender, messageCode)) RefreshText();
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

void KvelUIPaneStaticText::SetupContextMenu(KvelUIMenu& menu) {
    if (!fSelectable) return;
    auto* item = new KvelUIMenuItem(StandardMenuText("COPY"), &menu);
    item->SetCommand(FourCharCode("copy"));
    item->Enable();
}

bool KvelUIPaneStaticText::ExecuteContextMenu(uint32_t command) {
    if (!fSelectable || command != FourCharCode("copy")) return false;
    KvelSys::Core::uni16string text;
    GetText(text);
    WriteClipboardText(text);
    return true;
}

void KvelUIPaneStaticText::SetAlignment(int32_t alignment) {
    if (fStaticImp) fStaticImp->SetAlignment(alignment);
}

void KvelUIPaneStaticText::SetTruncation(int32_t mode) {
    if (fStaticImp) fStaticImp->SetTruncation(mode);
}

void KvelUIPaneStaticText::SetWordWrap(bool on) {
    fWordWrap = on;
    if (fStaticImp) fStaticImp->SetWordWrap(on);
}

void KvelUIPaneStaticText::SetSelectable(bool on) {
    fSelectable = on;
    if (fStaticImp) fStaticImp->SetSelectable(on);
}

void KvelUIPaneStaticText::SetFontStyle(int32_t style) {
    if (style == fFontStyle) return;
    fFontStyle = style;
    if (fStaticImp) fStaticImp->SetFontStyle(style);
    Invalidate();
}

void KvelUIPaneStaticText::SetModel(KvelUIModel* model) {
    fShown.SetModel(this, model);
    RefreshText();
}

void KvelUIPaneStaticText::SetFormatter(KvelUIModelFormatter* formatter) {
    if (fShown.SetFormatter(formatter)) RefreshText();
}

void KvelUIPaneStaticText::RefreshText() { SetText(fShown.Text()); }

void KvelUIPaneStaticText::PrepareContextMenu(KvelUIContextualMenu& menu, const KvelUIPointD& point) { SetupContextMenu(menu); }

void KvelUIPaneStaticText::PerformContextMenuItem(KvelUIMenuItem* item) {
    if (item) ExecuteContextMenu(item->GetCommand());
}

}  // namespace KvelUI
