#pragma once
// Radio buttons: a button belongs to an explicit group, or, without one,
// to every radio button of the same kind under the same parent. Only the
// pane selects; the control never changes its own state.
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneCheckBox.h"

namespace KvelUI {

class KvelUIPaneRadioButton;

class KvelUIPaneRadioButtonImp : public KvelUIPaneCheckBoxImp {
public:
    explicit KvelUIPaneRadioButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane), KvelUIPaneCheckBoxImp(pane) {}
};

// The buttons (not owned) in the order they were added; a button is in at
// most one group.
class KvelUIRadioButtonGroup {
public:
    KvelUIRadioButtonGroup() = default;
    // Buttons still listed leave the group.
    ~KvelUIRadioButtonGroup();
    KvelUIRadioButtonGroup(const KvelUIRadioButtonGroup&) = delete;
    KvelUIRadioButtonGroup& operator=(const KvelUIRadioButtonGroup&) = delete;

    // A listed button changes nothing; one of another group leaves it.
    void Add(KvelUIPaneRadioButton* button);
    // A button not listed changes nothing.
    void Remove(KvelUIPaneRadioButton* button);
    const std::vector<KvelUIPaneRadioButton*>& GetButtons() const { return fButtons; }

private:
    std::vector<KvelUIPaneRadioButton*> fButtons;
};

void AddRadioButtonToGroup(KvelUIRadioButtonGroup* group, KvelUIPaneRadioButton* button);
void RemoveRadioButtonFromGroup(KvelUIRadioButtonGroup* group, KvelUIPaneRadioButton* button);

class KvelUIPaneRadioButton : public KvelUIPane {
public:
    KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);
    KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id);
    KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // Leaves its group.
    ~KvelUIPaneRadioButton() override;

    uint32_t GetKind() override;
    void HitAction(const KvelUIHitRecord& hit) override;

    bool IsSelected();
    // Only the group calls it.
    void SetGroup(KvelUIRadioButtonGroup* group) { fGroup = group; }
    KvelUIRadioButtonGroup* GetGroup() const { return fGroup; }
    std::vector<KvelUIPaneRadioButton*> GetGroupButtons();

    // The others of the group off, this one on, one 'pval' from this one.
    void Select();
    // Nothing past the group's end.
    void SelectIndex(size_t index);
    // One index selects it; any other count shows the listed buttons mixed
    // and the others off, with one 'pval'.
    void SetMixed(const std::vector<size_t>& indices);

private:
    void MakeControl();
    void ShowState(int32_t state);

    KvelUIRadioButtonGroup* fGroup = nullptr;
    KvelUIPaneRadioButtonImp* fRadioImp = nullptr;
};

}  // namespace KvelUI
