#pragma once
// Fix that gives every Separation and DeviceN space painted by paths, text,
// images and smooth shadings a DeviceCMYK alternate (identity 3186): the
// colorants and the colour values stay, the new tint transform is a sampled
// function of what the old transform and alternate gave, converted to CMYK
// by the colour engine. Spaces with a CMYK alternate are left alone, and
// with "IgnoreGray" those with a gray alternate too. Indexed and pattern
// spaces over such a space are rebuilt over the converted one.
//
// Each space is converted once per run and side (images apart from the
// rest, as their colour management may differ); every later use takes the
// same new space.
#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <utility>

#include "GOVChange.h"
#include "GSharedObject.h"

class GADoc;
class GOColorSpaceResource;
class GOFunction;
class XAReportRecordCursor;

class GOVChangeConvertAltToCMYK : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3186;

    explicit GOVChangeConvertAltToCMYK(bool ignoreGray = false);
    // The setting and the spaces converted so far.
    GOVChangeConvertAltToCMYK(const GOVChangeConvertAltToCMYK& other);
    ~GOVChangeConvertAltToCMYK() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void FinishRun() override;

    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    bool GetIgnoreGray() const { return fIgnoreGray; }
    void SetIgnoreGray(bool ignore);
    // "(1)" with "IgnoreGray" on, "(0)" otherwise.
    std::string DescribeArguments() const;

    // The space with a CMYK alternate that replaces `space` (objectKind 1
    // paths, 2 text, 3 images, 6 shadings); null when it stays as it is.
    // 1121016 when the sampled transform would be too large.
    // A chain of bases longer than a space can validly have (a space that
    // is its own base) stays.
    GSharedObject<GOColorSpaceResource> ConvertAlternateToCMYK(GOColorSpaceResource* space, bool fill,
                                                               int32_t objectKind, int32_t depth = 0);
    // The sampled tint transform of `space` into DeviceCMYK, written into
    // `document`: 256, 16, 6, 4, 3 and 3 samples per input for one to six
    // colorants, 2 from seven on.
    static GSharedObject<GOFunction> MakeCMYKTintTransform(const GADoc& document, GOColorSpaceResource* space,
                                                           bool fill, int32_t objectKind);

private:
    GSharedObject<GOColorSpaceResource> NewSpaceWithCMYKAlternate(GOColorSpaceResource* space, bool fill,
                                                                  int32_t objectKind);
    template <class Element>
    int32_t ChangeColors(Element* element, int32_t objectKind);

    struct Converted {
        // Held so that the address is not reused while it keys the cache.
        GSharedObject<GOColorSpaceResource> original;
        GSharedObject<GOColorSpaceResource> converted;
    };

    bool fIgnoreGray;
    // By space, side and object kind: the sampled transform follows the
    // colour-management settings of both.
    std::map<std::tuple<GOColorSpaceResource*, bool, int32_t>, Converted> fCache;
};
