#pragma once
// Fix that makes overprinting objects overprint on every separation their
// colour leaves without ink (identity 4321): DeviceN colorants at zero are
// named "None" in a copy of the space, DeviceCMYK paths and text get
// overprint mode 1, DeviceCMYK images and shadings become DeviceN over the
// four process colorants with the idle ones "None", and gray (DeviceGray,
// or DeviceRGB with three equal components) goes to a "Black" Separation,
// converted with colour management off, so that it prints on the black
// plate alone. It works on the sides it is asked for, and only where the
// object overprints that side.
#include <cstdint>

#include "GADoc.h"
#include "GOColorSpaceResource.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpec;
class GrRecordConfiguration;

class GOVChangeOptOnAllSeps : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4321;

    GOVChangeOptOnAllSeps(bool changeFill = true, bool changeStroke = true);
    GOVChangeOptOnAllSeps(const GOVChangeOptOnAllSeps& other);
    ~GOVChangeOptOnAllSeps() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    // Runs on the selected objects (a path also when one of its sub-paths
    // is selected) that overprint their fill or their stroke; the selection
    // is as before afterwards.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void PrepareRun() override;

    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    // The element's fill (or stroke) colour converted into `space` with
    // colour management off; false when it could not be.
    static bool ConvertPathColorCMMOff(GOPath* path, bool stroke, GOColorSpaceResource* space);
    static bool ConvertTextColorCMMOff(GOText* text, bool stroke, GOColorSpaceResource* space);
    // The "Black" Separation (DeviceCMYK alternate, tint 1 = 0, 0, 0, 1) of
    // the current document, made once per document.
    GOColorSpaceResource* GetBlackSeparation();

    // The configurations of the colour-space changes and of the overprint
    // mode changes; null before the run's first record.
    GrRecordConfiguration* GetRemappedConfiguration() const { return fRemapped; }
    GrRecordConfiguration* GetModeConfiguration() const { return fModeChanged; }
    bool GetChangeFill() const { return fChangeFill; }
    bool GetChangeStroke() const { return fChangeStroke; }

private:
    template <class Element>
    bool ChangeSide(Element* element, bool stroke);
    void LogRemapped(GOColorSpaceResource* before, GOColorSpaceResource* after);
    void LogOverprintMode();
    void MakeConfigurations();

    bool fChangeFill;
    bool fChangeStroke;
    GADoc fBlackDocument;
    GSharedObject<GOColorSpaceResource> fBlack;
    GrRecordConfiguration* fRemapped = nullptr;
    GrRecordConfiguration* fModeChanged = nullptr;
};
