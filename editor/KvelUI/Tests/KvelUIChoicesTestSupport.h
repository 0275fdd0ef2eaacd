/*
 * Gives the popup, popup menu and combo box panes controls that live in memory. A pane's calls
 * change the stored items and selection, while Choose and Type play the user: they set the state
 * directly and then report it through the pane's ValueChanged. The two popup controls pass their
 * item work to a MemoryChoiceList, and the combo box stores its list itself. MakeMemoryChoiceImp
 * creates the control for an operation name.
 */
#pragma once
// In-memory drop-down controls: they keep items, enabled flags and the
// selection as the native controls do and record what they are told.
#include <string>
#include <vector>

#include "KvelUIControlsTestSupport.h"
#include "KvelUIPaneComboBox.h"
#include "KvelUIPanePopup.h"
#include "KvelUIPanePopupMenu.h"

namespace kveluitest {

// The list both popup imps share: texts, flags and the selection, with a
// log of the calls.
class MemoryChoiceList {
public:
    void RemoveAll();
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts);
    // Throws for an index outside the items, while IsItemEnabled answers false for one.
    void SetItemEnabled(int32_t index, bool enabled);
    bool IsItemEnabled(int32_t index) const;
    void SetSelectedIndex(int32_t index);

    // Runs parallel to fEnabled. An empty text marks a separator, which starts out disabled.
    std::vector<KvelSys::Core::uni16string> fTexts;
    std::vector<bool> fEnabled;
    int32_t fSelected = -1;
    std::vector<std::string> fCalls;
};

class MemoryPopupImp : public KvelUI::KvelUIPanePopupImp, public MemoryControlImp {
public:
    explicit MemoryPopupImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPanePopupImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetVariant(int32_t variant) override { fVariant = variant; }
    void RemoveAll() override {
        fList.RemoveAll();
        fImages.clear();
    }
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) override {
        // The pictures stay in step with the rows: new rows get a null picture, and later pictures
        // move along with their items.
        fImages.insert(fImages.begin() + index, texts.size(), nullptr);
        fList.InsertItems(index, texts);
    }
    std::vector<KvelSys::Core::uni16string> GetItems() override { return fList.fTexts; }
    void SetItemImage(int32_t index, KvelUI::KvelUIDrawingImage* image) override {
        // The pointer is stored but not owned; at throws for an index without a row.
        fImages.at(static_cast<size_t>(index)) = image;
    }
    void SetItemEnabled(int32_t index, bool enabled) override { fList.SetItemEnabled(index, enabled); }
    bool IsItemEnabled(int32_t index) override { return fList.IsItemEnabled(index); }
    void SetSelectedIndex(int32_t index) override { fList.SetSelectedIndex(index); }
    int32_t GetSelectedIndex() override { return fList.fSelected; }
    // The user commits another item in the control.
    void Choose(int32_t index) {
        // Writes the field and not SetSelectedIndex, so a user's choice leaves no "select" entry
        // in fCalls.
        fList.fSelected = index;
        GetPane()->ValueChanged();
    }

    MemoryChoiceList fList;
    std::vector<KvelUI::KvelUIDrawingImage*> fImages;
    // Starts at -1 so that a variant of 0 can be told from none set.
    int32_t fVariant = -1;
};

class MemoryPopupMenuImp : public KvelUI::KvelUIPanePopupMenuImp, public MemoryControlImp {
public:
    explicit MemoryPopupMenuImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPanePopupMenuImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void RemoveAll() override { fList.RemoveAll(); }
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) override {
        fList.InsertItems(index, texts);
    }
    std::vector<KvelSys::Core::uni16string> GetItems() override { return fList.fTexts; }
    void SetItemEnabled(int32_t index, bool enabled) override {
        // An index outside the items is ignored here, where MemoryPopupImp lets the list throw.
        if (index >= 0 && static_cast<size_t>(index) < fList.fTexts.size()) fList.SetItemEnabled(index, enabled);
    }
    bool IsItemEnabled(int32_t index) override { return fList.IsItemEnabled(index); }
    void SetSelectedIndex(int32_t index) override { fList.SetSelectedIndex(index); }
    int32_t GetSelectedIndex() override { return fList.fSelected; }
    void Choose(int32_t index) {
        fList.fSelected = index;
        GetPane()->ValueChanged();
    }

    MemoryChoiceList fList;
};

class MemoryComboBoxImp : public KvelUI::KvelUIPaneComboBoxImp, public MemoryControlImp {
public:
    explicit MemoryComboBoxImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneComboBoxImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetItems(const std::vector<KvelSys::Core::uni16string>& items) override {
        fItems = items;
        // Counts the refreshes, including those that set an equal list.
        ++fItemWrites;
    }
    void Type(const KvelSys::Core::uni16string& text) {
        fText = text;
        GetPane()->ValueChanged();
    }
    std::vector<KvelSys::Core::uni16string> fItems;
    int fItemWrites = 0;
};

// The drop-down imps by factory operation; null for the other kinds.
KvelUI::KvelUIPaneImp* MakeMemoryChoiceImp(const char* operation, KvelUI::KvelUIPane* pane);

}  // namespace kveluitest
