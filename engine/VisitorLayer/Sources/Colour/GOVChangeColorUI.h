#pragma once
// Fix that gives objects one chosen colour (identity 2009, "Change
// color"): the fill colour, the stroke colour or both of every path and
// text object, and the colour of image masks. "State" chooses: 1 nothing,
// 2 fill colours, 3 stroke colours, 4 both. Objects that already have the
// colour are left alone. The colour remapping builds instances of it for
// its replace rules, with one colour for one side.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVChange.h"

class GOVChangeColorUI : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2009;

    // The prototype: state 1, no colours.
    GOVChangeColorUI();
    // The colour for one side: fill (state 2) or stroke (state 3).
    GOVChangeColorUI(const GOColorSpec& color, bool fill);
    GOVChangeColorUI(const GOVChangeColorUI& other);
    ~GOVChangeColorUI() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Refused (494110) when a stored colour slot came back without a
    // colour, also when its object was missing from the action list: such
    // a side would paint black.
    bool IsReady(GString& message) override;
    void PrepareRun() override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetState() const { return fState; }
    void SetState(int32_t state);
    const GOColorSpec& GetFillColor() const { return fFill; }
    const GOColorSpec& GetStrokeColor() const { return fStroke; }
    void SetFillColor(const GOColorSpec& color);
    void SetStrokeColor(const GOColorSpec& color);
    bool GetFillStored() const { return fFillStored; }
    bool GetStrokeStored() const { return fStrokeStored; }

private:
    template <class Element>
    int32_t ChangeColors(Element* element);

    int32_t fState = 1;
    GOColorSpec fFill;
    GOColorSpec fStroke;
    int32_t fFillMode = 0;
    int32_t fStrokeMode = 0;
    bool fFillStored = false;
    bool fStrokeStored = false;
    // A stored slot whose colour object was missing when it was loaded.
    bool fFillMissing = false;
    bool fStrokeMissing = false;
    // The colours in the document of the run.
    GOColorSpec fRunFill;
    GOColorSpec fRunStroke;
};
