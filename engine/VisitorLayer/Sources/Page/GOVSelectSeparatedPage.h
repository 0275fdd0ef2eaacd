#pragma once
// Selects the pages of a pre-separated job, those whose dictionary has a
// "SeparationInfo" entry of any type, and every object on them. Built by the
// checks that need it; not registered and stores nothing.
#include "GOVDefaultSelect.h"

class GOObject;
class GOPage;

class GOVSelectSeparatedPage : public GOVDefaultSelect {
public:
    GOVSelectSeparatedPage();
    GOVSelectSeparatedPage(const GOVSelectSeparatedPage& other);

    GOVisitorBase* Clone() const override { return new GOVSelectSeparatedPage(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;

    bool IsSeparated() const { return fSeparated; }

private:
    bool fSeparated = false;
};
