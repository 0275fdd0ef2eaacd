#pragma once
// Fix that remaps one spot colour, or every Separation, wherever paths,
// text, images and shadings use it (identity 3191): to gray (a tint t gives
// gray 1 - t), to the colour's CMYK equivalent, to fixed CMYK values scaled
// by the tint, or to another spot colour, either named with CMYK values for
// its alternate or taken from the user's colour repository. Names match
// across text encodings (ColorantNamesMatch). A spot that is one colorant
// of a DeviceN space is renamed in a new DeviceN space when it goes to
// another spot, else the colour is converted. Fill and stroke colours are
// remapped as asked; uncoloured tiling patterns keep their pattern.
//
// Its named settings keep the names as text; stored, they are the UTF-8
// bytes. An action whose newer settings have their defaults is stored as a
// version-1 action.
#include <cstdint>
#include <map>
#include <string>

#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOElement;
class GrRecordConfiguration;
class XAReportRecordCursor;

class GOVChangeRemapSpot : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3191;

    enum RemapType : int32_t { kToGray = 0, kToCMYKEquivalent = 1, kToCMYKValues = 2, kToSpot = 3 };

    GOVChangeRemapSpot();
    // C, M, Y and K in percent; the names are kept as UTF-8.
    GOVChangeRemapSpot(const GString& spotName, int32_t type, double cyan, double magenta, double yellow,
                       double black, const GString& targetName);
    // The settings and report configurations; nothing of a run.
    GOVChangeRemapSpot(const GOVChangeRemapSpot& other);
    ~GOVChangeRemapSpot() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    bool IsReady(GString& message) override;
    void PrepareRun() override;
    void FinishRun() override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetType() const { return fType; }
    // Fractions of 1.
    double GetCyan() const { return fCyan; }
    double GetMagenta() const { return fMagenta; }
    double GetYellow() const { return fYellow; }
    double GetBlack() const { return fBlack; }
    const GBuffer& GetOrigName() const { return fOrigName; }
    const GBuffer& GetTargetName() const { return fTargetName; }
    bool GetFromAllSpotColors() const { return fFromAllSpotColors; }
    bool GetToRepositoryColor() const { return fToRepositoryColor; }
    const GOColorSpec& GetColorSpec() const { return fColorSpec; }
    bool GetChangeFillColor() const { return fChangeFillColor; }
    bool GetChangeStrokeColor() const { return fChangeStrokeColor; }
    void SetFromAllSpotColors(bool on);
    void SetToRepositoryColor(bool on, const GOColorSpec& color);
    void SetChangeColors(bool fill, bool stroke);

    // ("spot", type, c, m, y, k, "target") with the values in percent, as
    // the builders pass them.
    std::string DescribeArguments() const;

    // The space that renames the spot within the DeviceN space under
    // `space` to the target spot (Type 3 only); null when there is none.
    GSharedObject<GOColorSpaceResource> RemapColorSpace(GOColorSpaceResource* space);
    // What the colour becomes (category 1 paths, 2 text, 4 image masks);
    // a colour without space when it stays.
    GOColorSpec ReplacementColor(const GOColorSpec& color, GOElement* element, int32_t category, bool fill);
    // Whether a Separation is one this action remaps.
    bool SeparationQualifies(GOColorSpaceResource* separation);
    // The index of the first colorant of a DeviceN space that matches the
    // spot name, or -1.
    int32_t FindMatchingColorant(GOColorSpaceResource* deviceN) const;
    // The target spot of a Type 3 run in the current document, made on
    // first use; null for the other types.
    GOColorSpaceResource* GetTargetSeparation();
    GrRecordConfiguration* GetUnsupportedShadingConfiguration() const;

private:
    template <class Element>
    int32_t ChangeColors(Element* element, int32_t category);
    // The space of an image or shading painted in a qualifying spot under
    // Type 3: the target, or the Indexed space over it.
    GSharedObject<GOColorSpaceResource> TargetFor(GOColorSpaceResource* space);
    GSharedObject<GOColorSpaceResource> MakeRemappedColorSpace(GOColorSpaceResource* space);
    const GTable<GString>& OrigReadings() const;

    struct SpaceCopy {
        GSharedObject<GOColorSpaceResource> original;
        GSharedObject<GOColorSpaceResource> copy;
    };

    GSharedObject<GOColorSpaceResource> fTarget;
    bool fTargetMade = false;
    int32_t fType;
    double fCyan;
    double fMagenta;
    double fYellow;
    double fBlack;
    GBuffer fOrigName;
    // The readings of fOrigName in the colorant-name encodings.
    mutable GTable<GString> fOrigReadings;
    mutable GBuffer fReadingsOf;
    mutable bool fReadingsMade = false;
    GBuffer fTargetName;
    bool fFromAllSpotColors;
    bool fToRepositoryColor;
    GOColorSpec fColorSpec;
    bool fChangeFillColor;
    bool fChangeStrokeColor;
    std::map<GOColorSpaceResource*, SpaceCopy> fIndexed;
    // The remapped space of each source space met in the run (none for a
    // space that keeps its colours), so that every use of a space shares
    // one new space.
    std::map<GOColorSpaceResource*, SpaceCopy> fRemapped;
    GrRecordConfiguration* fUnsupported = nullptr;
    uint64_t fUnsupportedGeneration = 0;
};
