#pragma once
// The combo box on Win32: a drop-down "COMBOBOX" (an edit field with a
// list). The edit child is subclassed so that its keys reach the command
// chain as key events and Tab, Return and Escape never beep in it.
#include <windows.h>

#include <vector>

#include "KvelUIPaneComboBox.h"
#include "KvelUIPaneImpWin.h"

namespace KvelUI {

class KvelUIPaneComboBoxImpWin : public KvelUIPaneComboBoxImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneComboBoxImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneComboBoxImp(pane), KvelUIPaneImpWin(pane) {}
    // The edit child gets its own procedure back first.
    ~KvelUIPaneComboBoxImpWin() override;

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetItems(const std::vector<KvelSys::Core::uni16string>& items) override;
    // An entry of the list is selected, any other text typed in.
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void SetFrame(const KvelUIRect& frame) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keys marked handled by the chain still edit the text.
    bool NativeGetsHandledKeys() override { return true; }

    HWND GetEditHandle() const { return fEdit; }

private:
    static LRESULT CALLBACK EditChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DeleteEntries();
    void AddEntries();
    void GetEditSelection(DWORD& start, DWORD& end);
    void SetEditSelection(DWORD start, DWORD end);

    HWND fEdit = nullptr;
    WNDPROC fEditPrevious = nullptr;
    std::vector<KvelSys::Core::uni16string> fEntries;
};

}  // namespace KvelUI
