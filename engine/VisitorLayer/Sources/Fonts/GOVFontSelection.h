#pragma once
// The base of the selections that judge a font: a font resource answers by
// itself, an object with a text part by the font it shows. A selection with
// a setting keeps it as one integer, stored under key 0 and published under
// its parameter name, as a boolean where the setting is a yes or no.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOFontResource;
class GOTextBase;

class GOVFontSelection : public GOVDefaultSelect {
public:
    bool SelectFontResource(GOFontResource* object) override;
    bool SelectTextBase(GOTextBase* object) override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    // Named after its identity (see GOVFontFacts::GetActionName).
    void GetName(GString& out) const override;

    int32_t GetValue() const { return fValue; }

protected:
    // `parameter` null: a selection without a setting.
    GOVFontSelection(int32_t identity, const char* parameter, int32_t value, bool isBoolean);
    GOVFontSelection(const GOVFontSelection& other) = default;
    virtual bool SelectFont(GOFontResource* font) = 0;

private:
    const char* fParameter;
    int32_t fValue;
    bool fIsBoolean;
};
