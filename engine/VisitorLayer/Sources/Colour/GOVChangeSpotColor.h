#pragma once
// Fix that converts spot colours to their CMYK equivalents (identity 1042):
// the fill and stroke colours of paths and text, images and shadings whose
// space (or an Indexed space's base) is a Separation or DeviceN space with
// a spot colorant become DeviceCMYK. A spot whose alternate is DeviceCMYK
// converts with colour management off, so that its alternate values stand
// as they are; others under the colour-management settings in force. With
// the restriction, only spots whose alternate is DeviceCMYK or DeviceGray.
#include <cstdint>

#include "GOVChange.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOElement;

class GOVChangeSpotColor : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 1042;

    explicit GOVChangeSpotColor(bool ifAlternateIsCMYKOrGray = false);
    // The restriction; nothing of a run.
    GOVChangeSpotColor(const GOVChangeSpotColor& other);
    ~GOVChangeSpotColor() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 2; }
    // Key 1 and version 2 when restricted; version 1 alone otherwise.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // "Fixed" with the spot names, the count, the page and the place.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    bool GetIfAlternateIsCMYKOrGray() const { return fRestricted; }

    // Whether the space (an Indexed space by its base) is a Separation or
    // DeviceN space with a spot colorant the fix converts; its alternate
    // space and its spot names, in order.
    bool IsSpotToConvert(GOColorSpaceResource* space, GOColorSpaceResource*& alternate,
                         GTable<GString>& names) const;

private:
    template <class Element>
    int32_t ChangeColors(Element* element);
    // One hit naming the converted spots of the sides that changed.
    void ReportSpotConversion();

    bool fRestricted;
    bool fFillChanged = false;
    bool fStrokeChanged = false;
    GTable<GString> fFillNames;
    GTable<GString> fStrokeNames;
};
