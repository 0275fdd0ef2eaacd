#pragma once
// The preferences window: pages (one containing pane each) that the
// platform presents through the window's own imp (tabs on Windows), and an
// answer pane that closes the window like a yes/no window.
#include <cstdint>
#include <string>
#include <vector>

#include "KvelUIWindow.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIBorderLayout;
class KvelUIPaneTabs;
class KvelUIPaneYesNo;

// What the preferences window needs of its platform imp; the window's imp
// implements it beside KvelUIWindowImp.
class KvelUIPreferencesWindowImp {
public:
    virtual ~KvelUIPreferencesWindowImp() = default;
    // The page's containing pane at the position; label and string table
    // serve platforms that show more than a title.
    virtual KvelUIPane* AddPage(int32_t position, const KvelSys::Core::uni16string& title,
                                const KvelSys::Core::uni16string& label, const std::string& stringTable) = 0;
    virtual void RemovePage(int32_t index) = 0;
    virtual void SelectPage(int32_t index) = 0;
    // A new answer pane below the pages.
    virtual KvelUIPaneYesNo* CreateAnswerPane() = 0;
    // -1 without pages.
    virtual int32_t GetSelectedPage() = 0;
};

// The pages as tabs: on the first page or answer pane a border layout
// (margin 6, spacing 6) goes onto the window's content pane, a tab pane
// into its centre, one tab per page titled with the page's title, and the
// answer pane into its bottom. The Windows imp is made of it.
class KvelUIPreferencesPagesOnTabs : public KvelUIPreferencesWindowImp {
public:
    explicit KvelUIPreferencesPagesOnTabs(KvelUIWindow* window) : fOwner(window) {}
    KvelUIPane* AddPage(int32_t position, const KvelSys::Core::uni16string& title,
                        const KvelSys::Core::uni16string& label, const std::string& stringTable) override;
    void RemovePage(int32_t index) override;
    void SelectPage(int32_t index) override;
    KvelUIPaneYesNo* CreateAnswerPane() override;
    int32_t GetSelectedPage() override;
    KvelUIPaneTabs* GetTabs() const { return fTabs; }

private:
    bool InstallLayout();
    void Relayout();

    KvelUIWindow* fOwner;
    KvelUIBorderLayout* fLayout = nullptr;  // owned by the content pane
    KvelUIPaneTabs* fTabs = nullptr;
};

class KvelUIPreferencesWindow : public KvelUIWindow {
public:
    // The imp comes from the imp factory's preferences-window operation.
    KvelUIPreferencesWindow(uint32_t flags, uint32_t classTag, const char* collection);

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    virtual void OnYes();
    virtual void OnAlternateYes();
    virtual void OnNo();
    virtual void OnCancel();
    virtual void OnAction() {}

    // Null for an index below 0 or above the page count, or when the imp
    // makes no page; the first page is shown at once.
    KvelUIPane* InsertPage(int32_t index, const KvelSys::Core::uni16string& title,
                           const KvelSys::Core::uni16string& label, const std::string& stringTable);
    KvelUIPane* AddPage(const KvelSys::Core::uni16string& title, const KvelSys::Core::uni16string& label,
                        const std::string& stringTable);
    const std::vector<KvelUIPane*>& GetPages() const { return fPages; }
    KvelUIPreferencesWindowImp* GetPreferencesImp() const { return fPreferencesImp; }
    KvelUIPaneYesNo* GetAnswerPane() const { return fAnswerPane; }
    // 2 (cancel) until answered.
    int32_t GetResultCode() const { return fResultCode; }

private:
    void Build();
    void Answer(int32_t code);

    KvelUIPreferencesWindowImp* fPreferencesImp = nullptr;
    std::vector<KvelUIPane*> fPages;
    KvelUIPaneYesNo* fAnswerPane = nullptr;
    int32_t fResultCode = 2;
};

}  // namespace KvelUI
