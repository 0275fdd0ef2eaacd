#pragma once
// A native read-only text with alignment, word wrap, truncation, a font
// style and an optional selectable form; it may show a model through a
// formatter. The size estimates count 7 pixels per character.
#include "KvelUIModel.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIMenu;

// Alignment 0 left, 1 centre, 2 right; truncation 0 none, 1 path ellipsis,
// 2 end ellipsis; font style 0 plain, 1 bold, 2 italic, 3 bold italic.
class KvelUIPaneStaticTextImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneStaticTextImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void SetTruncation(int32_t mode) = 0;
    virtual void SetAlignment(int32_t alignment) = 0;
    virtual void SetWordWrap(bool on) = 0;
    virtual void SetSelectable(bool on) = 0;
    virtual void SetFontStyle(int32_t style) = 0;
    virtual int32_t GetHeightForWidth(int32_t width) = 0;
};

// The text of the table "KvelUIFramework" under stdm/menu/<key>.
KvelSys::Core::uni16string StandardMenuText(const char* key);
// Hands the text to the clipboard of the platform; false without one.
using KvelUIClipboardTextWriter = bool (*)(const KvelSys::Core::uni16string& text);
void SetClipboardTextWriter(KvelUIClipboardTextWriter writer);
bool WriteClipboardText(const KvelSys::Core::uni16string& text);

class KvelUIPaneStaticText : public KvelUIPane {
public:
    KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text, int32_t alignment);
    KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id);
    // Title records, "trnc" the truncation, "mlti" word wrap.
    KvelUIPaneStaticText(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override { return fWordWrap; }
    int32_t GetHeightForWidth(int32_t width) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // The selectable form offers Copy; the command "copy" puts the text on
    // the clipboard.
    void SetupContextMenu(KvelUIMenu& menu);
    bool ExecuteContextMenu(uint32_t command);

    void SetAlignment(int32_t alignment);
    void SetTruncation(int32_t mode);
    void SetWordWrap(bool on);
    bool IsWordWrap() const { return fWordWrap; }
    void SetSelectable(bool on);
    bool IsSelectable() const { return fSelectable; }
    void SetFontStyle(int32_t style);
    int32_t GetFontStyle() const { return fFontStyle; }
    void SetSampleText(const KvelSys::Core::uni16string& text) { fSampleText = text; }
    // Below 1: none.
    void SetWidthInCharacters(int32_t count) { fWidthInCharacters = count < 1 ? 0 : count; }
    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    // Owned.
    void SetFormatter(KvelUIModelFormatter* formatter);
    void RefreshText();

    ~KvelUIPaneStaticText() override;

private:
    void MakeControl(const KvelSys::Core::uni16string& text, int32_t alignment, bool withText);

    int32_t fFontStyle = 0;
    bool fSelectable = false;
    bool fWordWrap = false;
    KvelSys::Core::uni16string fSampleText;
    int32_t fWidthInCharacters = 0;
    KvelUIModel* fModel = nullptr;
    KvelUIModelFormatter* fFormatter = nullptr;
    KvelUIPaneStaticTextImp* fStaticImp = nullptr;
};

}  // namespace KvelUI
