#pragma once
// The selection placed before the move of optional content into the page
// content (mode 1) and before the removal of objects from optional content
// (mode 2). An object qualifies when it or the level it lies in is selected
// by the steps before and it lies inside at least one marked-content
// sequence tagged "OC". Each page, form and marked-content sequence is a
// level whose state says what its content held: 0 nothing yet, 1 nothing
// qualifying, 2 both, 3 only qualifying content. A level with mixed content
// is selected (in mode 2 also one with only qualifying content, and every
// qualifying object); a page is selected when it holds qualifying content.
// In mode 2 a selected annotation is selected when it has an /OC entry.
// An operator step with code 7 pops the selection afterwards.
#include <cstdint>
#include <vector>

#include "GOVDefaultSelect.h"

class GOAnnotation;
class GOContentObject;
class GOForm;
class GOMarkedContainer;
class GOPage;
class GOSubPath;

class GOVSelectPrepareForOCMove : public GOVDefaultSelect {
public:
    enum LevelState : int32_t { kNothingSeen = 0, kNoneQualifies = 1, kMixed = 2, kAllQualify = 3 };

    explicit GOVSelectPrepareForOCMove(int32_t mode = 1);
    // Copies the mode, both stacks and the depth of "OC" sequences.
    GOVSelectPrepareForOCMove(const GOVSelectPrepareForOCMove& other);

    GOVisitorBase* Clone() const override { return new GOVSelectPrepareForOCMove(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPage(GOPage* page) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* container) override;
    bool SelectBeginForm(GOForm* form) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectSubPath(GOSubPath* subPath) override;
    // Mode 2: a selected annotation with an /OC entry.
    bool SelectAnnotation(GOAnnotation* annotation) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* container) override;
    bool SelectEndForm(GOForm* form) override;
    bool SelectEndPage(GOPage* page) override;

    // Opens a level whose own selection bit is `selected`.
    void BeginLevel(bool selected);
    // Closes the current level and answers whether it is selected; an end
    // without an open level closes nothing and answers false.
    bool EndLevel();
    // Merges what was seen into the current level's state.
    void MergeState(int32_t state);

    int32_t GetMode() const { return fMode; }
    int32_t GetOCDepth() const { return fOCDepth; }
    int32_t GetLevelCount() const { return static_cast<int32_t>(fLevelStates.size()); }
    // The current level's state; kNothingSeen when none is open.
    int32_t GetCurrentState() const { return fLevelStates.empty() ? kNothingSeen : fLevelStates.back(); }

private:
    // Whether content with this selection bit, at the current level, qualifies.
    bool Qualifies(bool selected) const;

    std::vector<int32_t> fLevelStates;
    int32_t fMode;
    std::vector<bool> fLevelSelected;
    int32_t fOCDepth = 0;
};
