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

// The control of a static-text pane: made at the pane's native frame, one
// line, aligned (nothing without an imp).
void CreateStaticTextControl(KvelUIPaneStaticTextImp* imp, KvelUIPane* pane, int32_t alignment);

// The text of the table "KvelUIFramework" under stdm/menu/<key>.
KvelSys::Core::uni16string StandardMenuText(const char* key);
// Hands the text to the clipboard of the platform; false without one.
using KvelUIClipboardTextWriter = bool (*)(const KvelSys::Core::uni16string& text);
void SetClipboardTextWriter(KvelUIClipboardTextWriter writer);
bool WriteClipboardText(const KvelSys::Core::uni16string& text);

// A model a text pane shows through its formatter (owned). The pane
// listens to the model and hands its messages here.
class KvelUIModelTextBinding {
public:
    KvelUIModelTextBinding() = default;
    ~KvelUIModelTextBinding() { delete fFormatter; }
    KvelUIModelTextBinding(const KvelUIModelTextBinding&) = delete;
    KvelUIModelTextBinding& operator=(const KvelUIModelTextBinding&) = delete;

    // The owner listens to the model, and to units changes while it has one.
    void SetModel(KvelSys::Listener* owner, KvelUIModel* model);
    KvelUIModel* GetModel() const { return fModel; }
    // False for the installed one (kept).
    bool SetFormatter(KvelUIModelFormatter* formatter);
    KvelUIModelFormatter* GetFormatter() const { return fFormatter; }
    // Empty without a model or a formatter.
    KvelSys::Core::uni16string Text();
    // True when the message asks for the text again; a deleted model is
    // forgotten.
    bool Heard(KvelSys::Broadcaster* sender, uint32_t messageCode);
    void Release(KvelSys::Listener* owner);

private:
    KvelUIModel* fModel = nullptr;
    KvelUIModelFormatter* fFormatter = nullptr;
};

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
    void PrepareContextMenu(KvelUIContextualMenu& menu, const KvelUIPointD& point) override;
    void PerformContextMenuItem(KvelUIMenuItem* item) override;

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
    KvelUIModelTextBinding fShown;
    KvelUIPaneStaticTextImp* fStaticImp = nullptr;
};

}  // namespace KvelUI
