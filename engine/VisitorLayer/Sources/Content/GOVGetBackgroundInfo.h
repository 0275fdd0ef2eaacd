#pragma once
// What "Add background" measures on a page: the union, in page space, of
// the boxes of the selected graphic elements, and the top-level object of
// the page content under which the first of them was met (the background
// goes right before it).
#include "GOVInform.h"
#include "GRectBase.h"

class GOContentObject;

class GOVGetBackgroundInfo : public GOVDefaultInform {
public:
    GOVGetBackgroundInfo();
    // The base state; the rectangle and the first object start empty.
    GOVGetBackgroundInfo(const GOVGetBackgroundInfo& other);
    ~GOVGetBackgroundInfo() override;

    GOVisitorBase* Clone() const override { return new GOVGetBackgroundInfo(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void InformElement(GOElement* object) override;

    // All zero while no selected element was met.
    const GRectBase<double>& GetUnion() const { return fUnion; }
    // Null while no selected element was met.
    GOContentObject* GetFirstObject() const { return fFirst; }
    bool MetElement() const { return fMet; }

private:
    GRectBase<double> fUnion;
    GOContentObject* fFirst = nullptr;
    bool fMet = false;
};
