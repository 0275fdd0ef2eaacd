#pragma once
// The base of the selections that pick elements painted under one
// device-dependent graphics-state parameter, by purpose: which elements are
// examined (purpose 0 every element, 1 text and paths, 2 images and inline
// images; any other purpose none, unless a class names more) and whether
// the element carries the parameter. The purpose is the one setting: named
// "Purpose", stored under key 1.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOElement;

class GOVPurposeSelect : public GOVDefaultSelect {
public:
    GOVPurposeSelect(int32_t identity, int32_t purpose, uint32_t category);

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;

    int32_t GetPurpose() const { return fPurpose; }

    // Whether the element is of the kinds: text, paths, images (XObjects
    // and inline images), shading operators.
    static bool IsText(const GOElement& element);
    static bool IsPath(const GOElement& element);
    static bool IsImage(const GOElement& element);
    static bool IsShading(const GOElement& element);

protected:
    // Whether the purpose examines the element.
    virtual bool Examines(const GOElement& element) const;
    virtual bool CarriesParameter(const GOElement& element) const = 0;

    int32_t fPurpose;
};
