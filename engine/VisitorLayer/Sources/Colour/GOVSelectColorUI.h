#pragma once
// Selects the paths, texts and stencil masks painted with one given fill
// colour (state 2), one given stroke colour (3) or both (4); state 1
// selects nothing. The colours may be of any colour space. A colour matches
// when its space is the same or equivalent and the values are equal; with
// exact tint off, a Separation colour matches any tint of an equivalent
// Separation. The colours are stored as small content objects of the
// action list's container: a filled square for the fill, a stroked one for
// the stroke.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVDefaultSelect.h"

class GString;

class GOVSelectColorUI : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2011;
    // The container keys of the fill and the stroke colour.
    static constexpr int32_t kKeyFillColor = 0x7ffffff0;
    static constexpr int32_t kKeyStrokeColor = 0x7ffffff1;

    // No colours; the registered prototype has state 2.
    explicit GOVSelectColorUI(int32_t state);
    // Copies both colours; each counts as given when it has a colour space.
    GOVSelectColorUI(int32_t state, const GOColorSpec& fill, const GOColorSpec& stroke, bool exactTint);
    GOVSelectColorUI(const GOVSelectColorUI& other);
    static void Register();
    GOVisitorBase* Clone() const override;

    void GetName(GString& out) const override;
    // By state: "Select nothing", "Select fill color", "Select stroke
    // color", "Select fill and stroke color"; nothing for another state.
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // False (no message) when a colour counts as given but has no space.
    bool IsReady(GString& message) override;

    // Key 1 the state, 2 and 3 two kept values, 4 exact tint (written only
    // when off, version 2), and the two colour keys.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading*) override { return false; }

    // Whether the object's colour matches the wanted one.
    bool Matches(const GOColorSpec& wanted, bool wantedIsSeparation, const GOColorSpec& color) const;

    int32_t GetState() const { return fState; }
    const GOColorSpec& GetFillColor() const { return fFillColor; }
    const GOColorSpec& GetStrokeColor() const { return fStrokeColor; }
    bool HasFillColor() const { return fHasFillColor; }
    bool HasStrokeColor() const { return fHasStrokeColor; }
    bool GetExactTint() const { return fExactTint; }
    bool GetFillIsSeparation() const { return fFillIsSeparation; }
    bool GetStrokeIsSeparation() const { return fStrokeIsSeparation; }

private:
    void Init();
    // A colour that counts as given but has no space becomes DeviceGray 0.
    void FillPlaceholders();
    bool SelectPainted(bool filled, bool stroked, const GOColorSpec& fill, const GOColorSpec& stroke) const;

    GOColorSpec fFillColor;
    bool fHasFillColor = false;
    GOColorSpec fStrokeColor;
    bool fHasStrokeColor = false;
    int32_t fState;
    bool fFillIsSeparation = false;
    bool fStrokeIsSeparation = false;
    int32_t fExtraValue2 = 1;
    int32_t fExtraValue3 = 1;
    bool fExactTint = true;
};
