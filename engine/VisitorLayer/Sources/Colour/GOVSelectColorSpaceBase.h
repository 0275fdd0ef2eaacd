#pragma once
// The base of the selections that judge colour spaces by one test of their
// own (SelectColorSpace): it offers the test the group colour space of
// pages and forms that are transparency groups, the fill colour space
// (with "SelectFill") and else the stroke colour space (with
// "SelectStroke") of paths and text, and the colour space of images and
// shading operators. The subclass gives the identity and the clone.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;

class GOVSelectColorSpaceBase : public GOVDefaultSelect {
public:
    GOVSelectColorSpaceBase(bool selectFill, bool selectStroke);
    GOVSelectColorSpaceBase(const GOVSelectColorSpaceBase& other) = default;

    virtual bool SelectColorSpace(GOColorSpaceResource* space) = 0;

    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    // Keys 1 and 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool GetSelectFill() const { return fSelectFill; }
    bool GetSelectStroke() const { return fSelectStroke; }

private:
    template <class Painted>
    bool SelectPainted(Painted* object);

    bool fSelectFill;
    bool fSelectStroke;
};
