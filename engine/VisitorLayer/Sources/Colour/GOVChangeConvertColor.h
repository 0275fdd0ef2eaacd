#pragma once
// Fix that converts colours to one colour space (identity 2007, "Convert
// color"): the fill and stroke colours of paths and text, the colours of
// images and image masks, and smooth shadings. The target is a device or
// calibrated space of a kind (DeviceGray, DeviceRGB, DeviceCMYK, CalGray,
// CalRGB, Lab) or the space of a colour chosen from the user's repository,
// in practice a spot colour whose Separation then receives the tints.
// Conversions follow the colour-management settings of the current level.
//
// The colour remapping makes instances of it for its convert rules, with a
// target space and one side, and reads back whether one converted
// something (HasConverted) after each object it handed over.
#include <cstdint>
#include <map>
#include <string>

#include "GADoc.h"
#include "GOColorSpec.h"
#include "GOVChange.h"
#include "GSharedObject.h"
#include "ImageKey.h"

class GOColorSpaceResource;
class GOImageResource;
struct GOConversionSettings;

class GOVChangeConvertColor : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2007;
    // Which colours a constructor's side converts: 1 fill, 2 stroke, 3 both.
    enum Side : int32_t { kFillSide = 1, kStrokeSide = 2, kBothSides = 3 };

    // The prototype converts fill and stroke to DeviceCMYK.
    explicit GOVChangeConvertColor(int32_t targetKind = 0x202, int32_t side = kBothSides);
    // Converts to `space` (the colour remapping's form): the target is a
    // colour of that space without components.
    GOVChangeConvertColor(GOColorSpaceResource* space, int32_t side);
    // The parameters and the converted flag; target space and image cache
    // start empty.
    GOVChangeConvertColor(const GOVChangeConvertColor& other);
    ~GOVChangeConvertColor() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // Refused without a side (492797) and with the repository flag but no
    // colour space in "ColorSpec" (410253).
    bool IsReady(GString& message) override;
    void PrepareRun() override;
    void FinishRun() override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // "Fixed" with 308128, or "Error" with 308176 for the records of
    // objects that could not be converted.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeShadingResource(GOShadingResource* object) override;

    // One colour of a path or text element into `target`: the fill colour
    // (fill set, element filled) or the stroke colour (fill clear, element
    // stroked), under the settings of the element and the current
    // colour-management level. On a conversion the colour is set, the
    // element's transfer functions go (they are in the new values) and the
    // answer is true; a colour that does not convert is kept.
    static bool ConvertElementColor(GOPath* element, GOColorSpaceResource* target, bool fill);
    static bool ConvertElementColor(GOText* element, GOColorSpaceResource* target, bool fill);
    // The settings the element conversion uses: category 2 for text, 1
    // for paths; source flag 1 for fill, 0 for stroke.
    static GOConversionSettings ElementSettings(GOElement* element, bool text, bool fill);
    // The space a target kind gives in the current document: the shared
    // device spaces, the standard calibrated spaces; none for other kinds.
    static GSharedObject<GOColorSpaceResource> TargetSpaceOfKind(int32_t kind);

    // Whether something was converted since PrepareRun or ClearConverted.
    bool HasConverted() const { return fConverted; }
    void ClearConverted() { fConverted = false; }
    // The configuration of the objects that could not be converted (made
    // with the messages).
    GrRecordConfiguration* GetFailureConfiguration() const { return fFailed; }
    // The target space of the run (none before PrepareRun or without one).
    GOColorSpaceResource* GetTargetSpace() const { return fTarget.Get(); }

    int32_t GetTargetKind() const { return fTargetKind; }
    void SetTargetKind(int32_t kind);
    bool GetToRepositoryColor() const { return fToRepository; }
    const GOColorSpec& GetRepositoryColor() const { return fRepositoryColor; }
    // Sets the colour and the repository flag.
    void SetRepositoryColor(const GOColorSpec& color);
    bool GetChangeFill() const { return fFill; }
    bool GetChangeStroke() const { return fStroke; }
    void SetSides(bool fill, bool stroke);
    // 1 fill, 2 stroke, 3 both, 0 none.
    int32_t GetSide() const { return (fFill ? 1 : 0) | (fStroke ? 2 : 0); }
    // For run-table dumps: "(kind, side)".
    std::string DescribeArguments() const;

    // Stored type numbers of the target kinds, and back.
    static int32_t KindToStoredType(int32_t kind);
    static int32_t StoredTypeToKind(int32_t type);

private:
    template <class Element>
    int32_t ChangeColors(Element* element);
    // One hit under the conversion message, or under the failure one.
    void LogConverted();
    void LogFailed();
    void ApplySides();

    int32_t fTargetKind = 0x202;
    bool fToRepository = false;
    GOColorSpec fRepositoryColor;
    GSharedObject<GOColorSpaceResource> fTarget;
    bool fFill = true;
    bool fStroke = true;
    bool fConverted = false;
    // Converted image XObjects by what decided their conversion.
    std::map<ImageKey, GSharedObject<GOImageResource>> fImageCache;
    GrRecordConfiguration* fFailed = nullptr;
};
