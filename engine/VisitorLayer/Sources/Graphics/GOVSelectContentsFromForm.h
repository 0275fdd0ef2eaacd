#pragma once
// With 1, deselects every object inside a selected form (its content, the
// forms nested in it and theirs), so that a change applied to the form does
// not reach its content a second time; the form itself and every object
// outside selected forms keep their state. With 0 every object keeps its
// state. A form counts as selected by the state it had when this step
// reached it.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOVSelectContentsFromForm : public GOVDefaultSelect {
public:
    explicit GOVSelectContentsFromForm(int32_t mode = 1);
    // The copy starts outside any form.
    GOVSelectContentsFromForm(const GOVSelectContentsFromForm& other);
    GOVisitorBase* Clone() const override { return new GOVSelectContentsFromForm(*this); }
    // The mode under key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    bool SelectObject(GOObject* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectEndForm(GOForm* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectEndPage(GOPage* object) override;
    bool SelectEndDocument(GODocument* object) override;

    int32_t GetMode() const { return fMode; }

private:
    int32_t fMode;
    // One entry per open form: whether it deselects what lies inside it.
    GTable<bool> fOpenForms;
    int32_t fSelectedOpen = 0;
};
