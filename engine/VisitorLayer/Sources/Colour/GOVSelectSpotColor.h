#pragma once
// Selects the paths, texts, images and shadings whose colour space (Indexed
// and pattern spaces followed to their base) is a Separation or DeviceN
// space with a colorant of the given name, the names compared by
// GOSpotNamesMatch; or, selecting all, with a colorant "All" or a spot
// colorant.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVDefaultSelect.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVSelectSpotColor : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2006;

    // The registered form: no name, selecting all.
    GOVSelectSpotColor();
    // Selecting the name; publishes no parameters.
    explicit GOVSelectSpotColor(const GString& name);
    GOVSelectSpotColor(const GOVSelectSpotColor& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // Key 1 the name (as a string), key 2 select all; a dictionary without
    // key 2 selects by name.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool MatchesSpace(GOColorSpaceResource* space);
    // The name as UTF-8 bytes.
    const GBuffer& GetColorName() const { return fColorName; }
    GString GetColorNameText() const;
    bool GetSelectAll() const { return fSelectAll; }
    void SetColorName(const GString& name);
    void SetSelectAll(bool on) { fSelectAll = on; }

    // A name kept as UTF-8 bytes, as text, and back. Bytes that are no UTF-8
    // (written by other programs) read as PDF text.
    static GString TextOfName(const GBuffer& name);
    static GBuffer NameOfText(const GString& text);

private:
    bool MatchesColorant(const GBuffer& colorant);

    GBuffer fColorName;
    bool fSelectAll;
    // The name's readings, made once for every colorant it meets, and the
    // answers for the colorant names met so far.
    GTable<GString> fReadings;
    GDict<GBuffer, bool> fVerdicts;
};
