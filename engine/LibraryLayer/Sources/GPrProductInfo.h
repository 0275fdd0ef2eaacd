#pragma once
// The product's name, version and build code, handed from the start-up to
// the library's initialisation, which registers them as engine texts.
#include "GString.h"

class GPrProductInfo {
public:
    // Every text empty.
    GPrProductInfo();
    virtual ~GPrProductInfo();

    void SetProductName(const GString& name) { fProductName = name; }
    void SetProductNameWithVersion(const GString& name) { fProductNameWithVersion = name; }
    void SetVersion(const GString& version) { fVersion = version; }
    void SetBuildCode(const GString& code) { fBuildCode = code; }

    const GString& GetProductName() const { return fProductName; }
    const GString& GetProductNameWithVersion() const { return fProductNameWithVersion; }
    const GString& GetVersion() const { return fVersion; }
    const GString& GetBuildCode() const { return fBuildCode; }

private:
    GString fProductName;
    GString fProductNameWithVersion;
    GString fVersion;
    GString fBuildCode;
};
