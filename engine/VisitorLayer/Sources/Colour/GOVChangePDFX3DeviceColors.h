#pragma once
// Fix that adds default colour spaces to resources whose content paints in
// a device colour space that does not match the colour of the document's
// output intent (identity 4325): with a gray output intent DeviceCMYK and
// DeviceRGB, with a CMYK one DeviceRGB, with an RGB one DeviceCMYK and
// DeviceGray are reinterpreted through the configured ICC-based spaces.
// Pages, forms, tiling patterns and Type 3 fonts are treated, each with its
// own resources. The configured spaces are copied into the document once
// per run.
#include <cstdint>

#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOContainerFile;
class GOResourceManager;
class GOVGatherColorInfo;

class GOVChangePDFX3DeviceColors : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4325;
    // The repository keys of the gray, CMYK and RGB spaces.
    static constexpr int32_t kKeyFirstSpace = 0x7ffffff0;

    GOVChangePDFX3DeviceColors(GOColorSpaceResource* gray = nullptr, GOColorSpaceResource* rgb = nullptr,
                               GOColorSpaceResource* cmyk = nullptr, int32_t code = 0);
    GOVChangePDFX3DeviceColors(const GOVChangePDFX3DeviceColors& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void PrepareRun() override;

    // The three spaces in the container's repository; the settings calls
    // above have no container, so its holder calls these.
    void SaveSpaces(GOValueDict& stored, GOContainerFile* container) const;
    void LoadSpaces(const GOValueDict& stored, GOContainerFile* container);

    void VisitDocument(GODocument* document) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeBeginFormContent(GOFormContent* content) override;
    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeBeginType3FontResource(GOType3FontResource* font) override;

    int32_t GetCode() const { return fCode; }
    GOColorSpaceResource* GetGray() const { return fGray.Get(); }
    GOColorSpaceResource* GetRGB() const { return fRGB.Get(); }
    GOColorSpaceResource* GetCMYK() const { return fCMYK.Get(); }
    int32_t GetOutputIntentKind() const { return fKind; }

private:
    // What the gathered colours need, written through a default-colour fix
    // into the resources (an owned page or form manager, or one made here).
    int32_t Treat(GOVGatherColorInfo& gathered, GOResourceManager& resources, GOPage* page);
    void CopySpaces(GODocument* document);

    GSharedObject<GOColorSpaceResource> fGray;
    GSharedObject<GOColorSpaceResource> fCMYK;
    GSharedObject<GOColorSpaceResource> fRGB;
    int32_t fCode;
    int32_t fKind = 1;
    bool fCopied = false;
    GODocument* fDocument = nullptr;
};
