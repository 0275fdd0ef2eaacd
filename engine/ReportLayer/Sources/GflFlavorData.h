#pragma once
// The identity of the product the engine runs in: its names, its version
// numbers, its release kind and its build number, and the version texts made
// of them that reports show, certified sessions record and the engine's
// string tables offer (texts 2000000 to 2000003 and 2000008 to 2000010). One
// instance is installed process-wide by the engine's start-up; until then
// there is none.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GflFlavorData {
public:
    // The names are 8-bit texts in the engine's default code page:
    // `applicationName`, `secondName`, `productNameWithVersion` (as "Ostrix
    // Vudurudiz12.0"), `identifierName` (the application's identifier in the
    // certified history) and `productFamily` (which also names the string
    // files the engine writes). `updateValue` is the update number times 100;
    // `releaseKind` is 1 alpha, 2 beta, 3 release candidate, anything else a
    // final release; `extraText` becomes engine text 2000008. Registers the
    // product's texts.
    GflFlavorData(const GBuffer& applicationName, const GBuffer& secondName, const GBuffer& productNameWithVersion,
                  const GBuffer& identifierName, const GBuffer& productFamily, int32_t major, int32_t updateValue,
                  int32_t releaseKind, int32_t preReleaseNumber, int32_t buildNumber, int32_t flavorNumber,
                  const GString& extraText);
    virtual int32_t GetMajorVersion() const { return fMajor; }
    virtual int32_t GetUpdateValue() const { return fUpdateValue; }
    virtual int32_t GetReleaseKind() const { return fReleaseKind; }
    virtual int32_t GetBuildNumber() const { return fBuild; }
    virtual int32_t GetPreReleaseNumber() const { return fPreRelease; }
    // The fixed date of this build.
    virtual void GetBuildDate(GString& out) const;
    virtual int32_t GetFlavorNumber() const { return fFlavorNumber; }
    virtual void GetApplicationName(GString& out) const;
    virtual void GetSecondName(GString& out) const;
    // The stored bytes of the product name with its version.
    virtual void GetProductNameString(GBuffer& out) const;
    virtual void GetProductName(GString& out) const;
    virtual void GetProductFamily(GString& out) const;
    // Replaces the product family and registers the product's texts again.
    virtual void SetProductFamily(const GString& family);
    virtual ~GflFlavorData() = default;

    // The update value divided by 100, truncated.
    int32_t GetUpdateNumber() const { return fUpdateValue / 100; }
    // The major version with at least two digits, the update and the
    // pre-release stage when there are such.
    GString GetVersionText() const;
    // The version text followed by " Build " and the build number.
    GString GetFullVersionText() const;
    // The texts people read: the product's name, a blank and its version
    // (with " Build " and the build number when `extended`), and the
    // application's name, a blank and the same version. The stored product
    // name carries its version with no blank ("Ostrix Vudurudiz12.0", the form
    // that names the instance mutex); that version is the one shown, so that
    // name and version read as one text. A stored name without a version is
    // shown with the version text.
    GString GetProductVersionText(bool extended) const;
    GString GetApplicationVersionText() const;
    const GBuffer& GetIdentifierName() const { return fIdentifierName; }

    // Null until one is installed.
    static GflFlavorData* GetFlavorData();
    // Takes `data` (may be null) and deletes the one installed before.
    static void SetFlavorData(GflFlavorData* data);

private:
    void RegisterTexts() const;
    // The stored product name split into the name and the version that ends
    // it; the version is the version text when the name ends in none.
    void SplitProductName(GString& name, GString& version) const;

    GBuffer fApplicationName;
    GBuffer fSecondName;
    GBuffer fProductNameWithVersion;
    GBuffer fIdentifierName;
    GBuffer fProductFamily;
    int32_t fMajor;
    int32_t fUpdateValue;
    int32_t fReleaseKind;
    int32_t fPreRelease;
    int32_t fBuild;
    GString fExtraText;
    int32_t fFlavorNumber;
};
