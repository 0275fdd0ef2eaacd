#pragma once
// Selects the pages whose boxes break a layout rule set ("Purpose"):
//   777 screen viewing: a media box alone (a crop box equal to it may stay);
//   778 press layout: a trim box inside a bleed box inside the media box, at
//       least "MinBleedOffset" and "MinMediaOffset" apart (one point less is
//       still enough), the crop box as "WhatWithCropBox" asks (7777 present
//       and equal to the trim box, 7778 absent or equal to the media box,
//       within a point), no art box;
//   779 PDF/X layout of "PDFXVersion" (0 to 5): a trim or an art box, not
//       both, inside the bleed and crop boxes; from PDF/X-1a:2003 on (2 to 5)
//       every box also inside the media box and the bleed box inside the crop
//       box.
// CheckLayout lists every broken rule as a problem code; the layout check
// reports the codes and the layout change repairs what they name. The
// objects of a selected page are selected with it.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOPage;
class GOValueDict;
class GOVisitorBase;
template <class T>
class GTable;

class GOVSelectByPageBoxLayout : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4210;

    enum Purpose : int32_t { kScreenViewing = 777, kPressLayout = 778, kPDFXLayout = 779 };
    enum CropBoxRule : int32_t { kCropIsTrim = 7777, kCropIsMedia = 7778 };
    // The problem codes; code n is reported with the text 4310505 + n.
    enum Problem : int32_t {
        kMediaBleedTooClose = 1,
        kBleedTrimTooClose = 2,
        kCropNotTrim = 3,
        kCropNotMedia = 4,
        kNoTrim = 5,
        kNoCrop = 6,
        kTrimPresent = 7,
        kArtPresent = 8,
        kBleedPresent = 9,
        kTrimBeyondBleed = 10,
        kTrimBeyondCrop = 11,
        kTrimBeyondMedia = 12,
        kArtBeyondBleed = 13,
        kArtBeyondCrop = 14,
        kArtBeyondMedia = 15,
        kBleedBeyondCrop = 16,
        kBleedBeyondMedia = 17,
        kCropBeyondMedia = 18,
        kTrimAndArt = 19,
        kNoTrimNorArt = 20
    };
    static constexpr int32_t kProblemTextBase = 4310505;

    // The settings of a rule set, shared by the selection, the layout check
    // and the layout change: named "Purpose", "MinMediaOffset",
    // "MinBleedOffset", "WhatWithCropBox" and "PDFXVersion", stored under
    // keys 1 to 4 and the PDF/X version's key.
    struct Settings {
        int32_t purpose;
        double minMediaOffset;
        double minBleedOffset;
        int32_t whatWithCropBox;
        int32_t pdfxVersion;

        // The version table ([3] from PDF/X-4 on, else [2]) and the keys.
        void Save(GOValueDict& stored, int32_t versionKey) const;
        // Reads keys 1 to 4 and, from version 2 on, the PDF/X version (0
        // before); answers the stored version, and reads nothing from a
        // stored form newer than `visitor`'s.
        int32_t Load(const GOValueDict& stored, int32_t versionKey, const GOVisitorBase& visitor);
        void Publish(GOVisitorBase& visitor) const;
        void Update(GOVisitorBase& visitor) const;
        void Apply(GOVisitorBase& visitor);
        // CheckLayout with these settings.
        int32_t Check(GOPage* page, GTable<int32_t>& codes) const;
    };

    GOVSelectByPageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset, int32_t whatWithCropBox,
                             int32_t pdfxVersion);
    GOVSelectByPageBoxLayout(const GOVSelectByPageBoxLayout& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageBoxLayout(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // PDF/X-4 and PDF/X-4p need version 3, every other setting version 2;
    // before version 2 there was no PDF/X version (it reads as 0).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;

    // Empties `codes`, then appends one code per rule of the purpose that
    // the page breaks, in the order of the rules. Answers 0 when none is
    // broken, else the first code (press layout) or the last (the others).
    // An unknown purpose breaks nothing.
    static int32_t CheckLayout(GOPage* page, int32_t purpose, double minMediaOffset, double minBleedOffset,
                               int32_t whatWithCropBox, int32_t pdfxVersion, GTable<int32_t>& codes);
    static void CheckScreenLayout(GOPage* page, GTable<int32_t>& codes);
    static void CheckPressLayout(GOPage* page, double minMediaOffset, double minBleedOffset, int32_t whatWithCropBox,
                                 GTable<int32_t>& codes);
    static void CheckPDFXLayout(GOPage* page, int32_t pdfxVersion, GTable<int32_t>& codes);
    // PDF/X-1a:2003 and the later versions nest every box in the media box.
    static bool IsStrictVersion(int32_t pdfxVersion) { return pdfxVersion >= 2 && pdfxVersion <= 5; }
    // The text that names the rule set: "screen viewing", "press layout" or
    // the PDF/X version's layout; 0 for an unknown purpose or version.
    static int32_t LayoutText(int32_t purpose, int32_t pdfxVersion);

    const Settings& GetSettings() const { return fSettings; }
    int32_t GetPurpose() const { return fSettings.purpose; }
    double GetMinMediaOffset() const { return fSettings.minMediaOffset; }
    double GetMinBleedOffset() const { return fSettings.minBleedOffset; }
    int32_t GetWhatWithCropBox() const { return fSettings.whatWithCropBox; }
    int32_t GetPDFXVersion() const { return fSettings.pdfxVersion; }

private:
    Settings fSettings;
    bool fLastResult = false;
};
