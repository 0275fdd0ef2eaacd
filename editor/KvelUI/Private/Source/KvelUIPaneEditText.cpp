/*
 * Puts a pane in front of a native multi-line text control that MakePaneImp supplies. Edits,
 * selection calls and clipboard commands are forwarded to that control, while the preferred size
 * and the read-only flag are kept here. Menu and context-menu choices both end in HandleCommand.
 * The control pointer can be null when the imp is of another type, so the forwarding methods test
 * it and otherwise do nothing.
 */
#include "KvelUIPaneEditText.h"

#include "ApplicationFolders.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneEditText::KvelUIPaneEditText(KvelUIPane* parent, uint32_t id, bool wordWrap)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateEditTextImp, this));
    fEditImp = dynamic_cast<KvelUIPaneEditTextImp*>(GetImp());
    if (fEditImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fEditImp->Create(GetParent(), native, wordWrap);
    }
    FinishCreate();
    SetTooltipEnabled(false);
}

uint32_t KvelUIPaneEditText::GetKind() { return FourCharCode("etxt"); }

// The defaults of 100 by 100 therefore give a minimum of 120 by 100.
void KvelUIPaneEditText::GetMinimumSize(int32_t& width, int32_t& height) {
    width = fPreferredWidth + 20;
    height = fPreferredHeight;
}

void KvelUIPaneEditText::ValueChanged() { BroadcastMessage(FourCharCode("vale")); }

void KvelUIPaneEditText::HandleEvent(KvelUIEvent& event) {
    if (event.GetCode() == FourCharCode("keyd")) {
        if (auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event)) {
            const uint32_t code = key->GetKeyCode();
            // Marks the key as handled before the base class sees the event, so that an ordinary
            // key counts as text input. The three excepted codes stay unmarked for the rest of the
            // chain.
            if (code != 27 && code != 43 && code != 119) event.SetHandled();
        }
    }
    KvelUIPane::HandleEvent(event);
}

bool KvelUIPaneEditText::HandleCommand(uint32_t command) {
    if (!fEditImp) return false;
    if (command == FourCharCode("cut ")) {
        fEditImp->Cut();
        return true;
    }
    if (command == FourCharCode("copy")) {
        fEditImp->Copy();
        return true;
    }
    if (command == FourCharCode("past")) {
        fEditImp->Paste();
        return true;
    }
    // The font choice also goes on along the chain.
    if (command == FourCharCode("shfp")) fEditImp->ChooseSelectionFont();
    // False even after the font dialog ran, unlike the clipboard commands, which end the search
    // for a handler.
    return false;
}

bool KvelUIPaneEditText::UpdateCommandStatus(KvelUIMenuItem& item) {
    if (item.GetCommand() != FourCharCode("shfp")) return KvelUIPane::UpdateCommandStatus(item);
    item.Enable();
    return true;
}

void KvelUIPaneEditText::SetupContextMenu(KvelUIMenu& menu) {
    int32_t start = 0, end = 0;
    GetSelection(start, end);
    // Without a control GetSelection gives 0 and 0, which counts as no selection. A range of 3 to
    // 7 enables Copy, and Cut too unless the text is read-only.
    const bool selection = start != end;
    struct Entry {
        const char* key;
        uint32_t command;
        bool enabled;
    };
    const Entry entries[] = {{"CUT", FourCharCode("cut "), selection && !fReadOnly},
                             {"COPY", FourCharCode("copy"), selection},
                             {"PASTE", FourCharCode("past"), !fReadOnly && fEditImp && fEditImp->CanPaste()}};
    for (const Entry& entry : entries) {
        auto* item = new KvelUIMenuItem(StandardMenuText(entry.key), &menu);
        item->SetCommand(entry.command);
        item->SetEnabled(entry.enabled);
    }
}

// Only stores the numbers; the caller has to start a layout for them to take effect.
void KvelUIPaneEditText::SetPreferredSize(int32_t width, int32_t height) {
    fPreferredWidth = width;
    fPreferredHeight = height;
}

void KvelUIPaneEditText::SetReadOnly(bool on) {
    if (on == fReadOnly) return;
    fReadOnly = on;
    if (fEditImp) fEditImp->SetReadOnly(on);
}

void KvelUIPaneEditText::ReplaceSelection(const KvelSys::Core::uni16string& text) {
    if (fEditImp) fEditImp->ReplaceSelection(text);
}

void KvelUIPaneEditText::LoadRichTextFile(const KvelSys::FileSpec& file) {
    if (fEditImp) fEditImp->LoadRichTextFile(file);
}

void KvelUIPaneEditText::GetSelection(int32_t& start, int32_t& end) {
    // Zeroed first so that callers get an empty range when there is no control.
    start = end = 0;
    if (fEditImp) fEditImp->GetSelection(start, end);
}

void KvelUIPaneEditText::SetSelection(int32_t start, int32_t end) {
    if (fEditImp) fEditImp->SetSelection(start, end);
}

void KvelUIPaneEditText::PrepareContextMenu(KvelUIContextualMenu& menu, const KvelUIPointD& point) { SetupContextMenu(menu); }

void KvelUIPaneEditText::PerformContextMenuItem(KvelUIMenuItem* item) {
    if (item) ExecuteContextMenu(item->GetCommand());
}

}  // namespace KvelUI
