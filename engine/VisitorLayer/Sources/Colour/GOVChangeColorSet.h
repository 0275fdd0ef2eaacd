#pragma once
// Fix that snaps colours to a colour set (identity 3192): every fill and
// stroke colour of paths and text, and every stencil mask's colour, that is
// not a tint of an allowed colour becomes the nearest tint of one (nearest
// in Lab); images and smooth shadings whose space is not the image target
// are converted into it: DeviceCMYK (-2), DeviceGray (-1) or the Separation
// of the spot entry with that index. With black allowed, gray colours, CMYK
// colours of black ink alone and plain black are allowed besides the set.
//
// The entries stay with the instance across runs; only their spaces made
// for a document and the run's caches go at the end of a run.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOColorSet.h"
#include "GOImageResource.h"
#include "GOColorSpaceResource.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpec;
class XAReportRecordCursor;

class GOVChangeColorSet : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3192;

    GOVChangeColorSet();
    GOVChangeColorSet(const GOVChangeColorSet& other);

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
    void PrepareRun() override;
    void FinishRun() override;

    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    void SetBlackAndGray(bool on) { fAllowBlack = on; }
    bool GetBlackAndGray() const { return fAllowBlack; }
    // The entry is copied.
    void AddEntry(const GOColorSetEntry& entry) { fColors.Append(entry); }
    const GOColorSetEntries& GetEntries() const { return fColors; }
    // -2 DeviceCMYK, -1 DeviceGray, 0 and up the spot entry of that index.
    void SetTarget(int32_t target) { fImages = target; }
    int32_t GetTarget() const { return fImages; }

    // "() blackAndGray=0 target=-1 entries=[(c m y k \"name\") ...]".
    std::string DescribeArguments() const;

    // Whether the colour is allowed as it is.
    bool ColorInSet(const GOColorSpec& color);
    // The nearest allowed tint of the colour; a colour without space when
    // there is none. `category` as the colour conversions take it, `stroke`
    // the side.
    GOColorSpec SnapColor(const GOColorSpec& color, int32_t category, bool stroke);
    // The space images and shadings go to; null for an index outside the
    // list.
    GOColorSpaceResource* ImageTargetSpace();
    bool SpaceIsImageTarget(GOColorSpaceResource* space);

private:
    template <class Element>
    int32_t ChangeColors(Element* element);
    bool SnapImage(GOImageInterface* image);
    GOColorSpaceResource* LabSpace();

    // An image XObject converted in this run, under the rendering intent of
    // its use, and the XObject that replaced it.
    struct ConvertedImage {
        GSharedObject<GOImageResource> original;
        GBuffer intent;
        GSharedObject<GOImageResource> converted;
    };

    bool fAllowBlack;
    GOColorSetEntries fColors;
    std::vector<ConvertedImage> fImageCache;
    int32_t fImages;
    GSharedObject<GOColorSpaceResource> fLab;
};
