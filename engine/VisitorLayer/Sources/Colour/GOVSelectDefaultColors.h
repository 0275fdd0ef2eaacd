#pragma once
// Selects by the default colour spaces, in one of two modes. Made without a
// standard (default-colour mode) it selects the paths, text, images, inline
// images and shadings that paint in a device space which the resources in
// force replace by a DefaultGray, DefaultRGB or DefaultCMYK (never inside a
// soft mask, a tiling pattern or a Type 3 glyph). Made for a standard, or
// with "CheckPDFX3" on (output-intent mode), it selects the pages, forms,
// Type 3 fonts and coloured tiling patterns whose device colours conflict
// with the colour of the document's output intent for that standard
// (GOPDFXSupport codes: 6 and 7 are PDF/A).
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOObject;

class GOVSelectDefaultColors : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3201;

    // Device families, in the order conflicts are named.
    enum Family : int32_t { kFamilyCMYK = 0, kFamilyRGB = 1, kFamilyGray = 2 };

    GOVSelectDefaultColors();
    explicit GOVSelectDefaultColors(int32_t standard);
    GOVSelectDefaultColors(const GOVSelectDefaultColors& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }

    // Key 1 output-intent mode, 2 the standard (for PDF/A rules only);
    // version 2 when key 2 is written.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectBeginType3FontResource(GOType3FontResource* object) override;
    bool SelectColorSpaceResource(GOColorSpaceResource* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImage(GOImage* object) override;
    bool SelectInlineImage(GOInlineImage* object) override;
    bool SelectShading(GOShading* object) override;

    // The device families of the object (page, form, coloured tiling
    // pattern or Type 3 font) that conflict with an output intent of the
    // kind (1 not told, 2 none, 3 gray, 4 CMYK, 5 RGB), in family order.
    static GTable<int32_t> Conflicts(GOObject* owner, int32_t kind, int32_t standard);
    // Whether the walk is inside a soft mask, a tiling pattern or a glyph.
    static bool InPatternLikeContent();

    bool GetCheckPDFX() const { return fCheckPDFX; }
    int32_t GetStandard() const { return fStandard; }
    int32_t GetOutputIntentKind() const { return fKind; }
    // "(standard)" in output-intent mode, "()" otherwise.
    std::string DescribeArguments() const;

private:
    bool DefaultColorTestApplies(const void* object) const;
    bool ConflictTest(GOObject* owner) const;

    bool fCheckPDFX;
    int32_t fStandard;
    int32_t fKind = 2;
};
