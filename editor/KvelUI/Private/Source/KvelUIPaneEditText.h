#pragma once
// A multi-line text area over the platform's rich-text control: cut, copy
// and paste, an optional read-only state, loading of a rich-text file and a
// font dialog for the selection. Every change of its text is broadcast as
// "vale".
#include "FileSpec.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIMenu;

class KvelUIPaneEditTextImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneEditTextImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool wordWrap) = 0;
    virtual void SetReadOnly(bool on) = 0;
    // (0, -1) selects all.
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    virtual void ReplaceSelection(const KvelSys::Core::uni16string& text) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void GetSelection(int32_t& start, int32_t& end) = 0;
    virtual bool CanPaste() = 0;
    // A file that cannot be opened changes nothing; afterwards the control
    // reports no more edits.
    virtual void LoadRichTextFile(const KvelSys::FileSpec& file) = 0;
    // 0 when cancelled.
    virtual int32_t ChooseSelectionFont() = 0;
};

class KvelUIPaneEditText : public KvelUIPane {
public:
    KvelUIPaneEditText(KvelUIPane* parent, uint32_t id, bool wordWrap);

    uint32_t GetKind() override;
    // (preferred width + 20, preferred height).
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void ValueChanged() override;
    // Return and Tab stay in the text; Escape, keypad Enter and F8 go on.
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;

    // Cut, Copy and Paste, enabled by the selection, the read-only state and
    // what the clipboard holds.
    void SetupContextMenu(KvelUIMenu& menu);
    bool ExecuteContextMenu(uint32_t command) { return HandleCommand(command); }
    void PrepareContextMenu(KvelUIContextualMenu& menu, const KvelUIPointD& point) override;
    void PerformContextMenuItem(KvelUIMenuItem* item) override;

    void SetPreferredSize(int32_t width, int32_t height);
    bool IsReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool on);
    void ReplaceSelection(const KvelSys::Core::uni16string& text);
    void LoadRichTextFile(const KvelSys::FileSpec& file);
    void GetSelection(int32_t& start, int32_t& end);
    void SetSelection(int32_t start, int32_t end);

private:
    int32_t fPreferredWidth = 100;
    int32_t fPreferredHeight = 100;
    bool fReadOnly = false;
    KvelUIPaneEditTextImp* fEditImp = nullptr;
};

}  // namespace KvelUI
