#pragma once
// The toolbar on Win32: one "ToolbarWindow32" per window that shows the
// toolbar, all kept in the one order of item codes; the control's own
// customise dialog rearranges it, clicks and drop-down arrows go down the
// command chain, and a search item adds a search field at the right end.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIToolbar.h"

namespace KvelUI {

class KvelUIToolbarImpWin : public KvelUIToolbarImp {
public:
    explicit KvelUIToolbarImpWin(KvelUIToolbar* toolbar);
    // Every host gets its procedure back and loses its control.
    ~KvelUIToolbarImpWin() override;

    void AttachToWindow(KvelUIWindow* window) override;
    void DetachFromWindow(KvelUIWindow* window) override;
    // The window's toolbar control; null when not attached.
    void* GetPlatformToolbar(KvelUIWindow* window) override;
    // The native toolbar keeps the look it was made with.
    void SetStyle(int32_t style) override {}
    void SetSize(int32_t size) override {}
    void AddItem(KvelUIToolbarItem* item) override;
    void SetDefaultItems(const std::vector<uint32_t>& identifiers) override;
    void SetItems(const std::vector<uint32_t>& identifiers) override;
    void Update(KvelUIWindow* window) override;
    int32_t GetStyle() override { return KvelUIToolbar::kIconAndLabel; }
    int32_t GetSize() override { return KvelUIToolbar::kNormalSize; }
    std::vector<uint32_t> GetItems() override { return fCurrent; }

    // The search field of a window's control; null without one.
    HWND GetSearchEdit(KvelUIWindow* window);
    HWND GetSearchFrame(KvelUIWindow* window);
    LRESULT SearchFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The button an item makes; false for an item that makes none.
    bool BuildButton(const KvelUIToolbarItem& item, HWND control, TBBUTTON& button);

private:
    struct Attached {
        KvelUIWindow* window;
        HWND control;
    };
    struct ControlResources {
        std::vector<HBITMAP> bitmaps;
        std::map<std::string, int> images;
        std::map<KvelSys::Core::uni16string, INT_PTR> strings;
    };

    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SearchEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallHostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Notify(HWND host, HWND control, NMHDR& notice);
    void FillControl(HWND control);
    void ReadOrder(HWND control);
    void UpdateAll();
    void LayOutSearchField(HWND host, HWND control);
    void MakeSearchField(HWND control, const KvelUIToolbarSearchField& item);
    void ForgetControl(HWND host, HWND control);
    int AddImage(HWND control, const std::string& name, const std::string& variant);
    INT_PTR AddString(HWND control, const KvelSys::Core::uni16string& text);
    KvelUIToolbarItem* CopyWithCode(uint32_t code) const;
    KvelUIToolbarItem* CopyWithIdentifier(int identifier) const;
    KvelUIToolbarSearchField* SearchItem() const;
    KvelSys::Core::uni16string ButtonText(HWND control, int identifier);
    HWND ControlOf(KvelUIWindow* window) const;
    KvelUIWindow* WindowOfControl(HWND control) const;

    std::vector<std::unique_ptr<KvelUIToolbarItem>> fItems;
    std::vector<std::unique_ptr<KvelUIToolbarItem>> fCopies;
    std::vector<uint32_t> fDefaults;
    std::vector<uint32_t> fCurrent;
    std::map<HWND, Attached> fAttached;
    // Previous procedures, as their window long values (the calling
    // convention's attribute does not survive as a template argument).
    std::map<HWND, LONG_PTR> fHostProcs;
    std::map<HWND, ControlResources> fResources;
    std::map<HWND, HWND> fSearchFrames;
    std::map<HWND, HWND> fSearchEdits;
    std::map<HWND, LONG_PTR> fSearchProcs;
    HFONT fPlaceholderFont = nullptr;
    const KvelUIToolbarItem* fLastClickItem = nullptr;
    DWORD fLastClickTime = 0;
};

}  // namespace KvelUI
