#pragma once
// Reports the objects that its embedded GOVSelectColorType selects: objects
// of the element type painted in the colour type ("%ColorSpace% is used for
// %ObjectType%"). The general identity (2078) with the spot colour type
// also records the spot colorant names. Every hit marks the shared
// compliance flag failed. Its parameters and stored values are those of the
// embedded selection; fetching them sets the identity again.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVSelectColorType.h"

class GOVCheckColorType : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    GOVCheckColorType(int32_t elementType, int32_t colorType, int32_t extraFlag, int32_t ignoreDeviceNProcessColors);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogPage(GOPage* object) override;
    void LogForm(GOForm* object) override;
    void LogDocument(GODocument*) override {}

    // ICC-based colours count through their alternate for the special
    // gray and black types.
    void SetSpecialColorRangeIncludesICC(bool on);
    void SetIncludeICCBased(bool on) { SetSpecialColorRangeIncludesICC(on); }
    bool GetIncludeICCBased() const;

    // Text and line art of types 0 to 4: 1135 to 1139; images: 1140 to 1144;
    // either with type 5: 1240; any other type, and any object or
    // transparency groups: 2078; -1 otherwise.
    static int32_t IdentityOf(int32_t elementType, int32_t colorType);
    // The spot colorant names of the colour, appended.
    void CollectSpotNames(const GOColorSpec& color, GTable<GString>& out) const;
    const GOVSelectColorType& GetColorTypeSelection() const;
    std::string DescribeArguments() const;

private:
    GOVSelectColorType& Select() const;
    void Hit(const GTable<GString>* spotNames);
    template <class Painted>
    void LogPainted(Painted* object);
    void LogColor(const GOColorSpec& color);
};
