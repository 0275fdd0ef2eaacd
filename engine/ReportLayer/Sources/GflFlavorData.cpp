/*
 * Holds a product's names and version numbers and makes the texts shown for them. There are two
 * sources for a version: GetVersionText builds one from the numbers, while SplitProductName takes
 * the one at the end of the stored product name and falls back on the first. The constructor and
 * SetProductFamily both end in RegisterTexts, which writes to the shared string table, so even an
 * instance that is never installed changes the engine's texts. The installed instance is owned
 * here and deleted when another replaces it.
 */
#include "GflFlavorData.h"

#include <cctype>
#include <string>

#include "GPlatformEncoding.h"
#include "GStringTable.h"

namespace {
GflFlavorData* gflFlavorInstance = nullptr;

// The product's names are texts of the engine's default code page.
GString GflText(const GBuffer& bytes) { return GString(bytes, GPlatformEncoding::Default()); }
}  // namespace

GflFlavorData::GflFlavorData(const GBuffer& applicationName, const GBuffer& secondName,
                             const GBuffer& productNameWithVersion, const GBuffer& identifierName,
                             const GBuffer& productFamily, int32_t major, int32_t updateValue, int32_t releaseKind,
                             int32_t preReleaseNumber, int32_t buildNumber, int32_t flavorNumber,
                             const GString& extraText)
    : fApplicationName(applicationName),
      fSecondName(secondName),
      fProductNameWithVersion(productNameWithVersion),
      fIdentifierName(identifierName),
      fProductFamily(productFamily),
      fMajor(major),
      fUpdateValue(updateValue),
      fReleaseKind(releaseKind),
      fPreRelease(preReleaseNumber),
      fBuild(buildNumber),
      fExtraText(extraText),
      fFlavorNumber(flavorNumber) {
    RegisterTexts();
}

void GflFlavorData::GetBuildDate(GString& out) const { out = GString("Oct 10 2012 21:11:34"); }

void GflFlavorData::GetApplicationName(GString& out) const { out = GflText(fApplicationName); }

void GflFlavorData::GetSecondName(GString& out) const { out = GflText(fSecondName); }

void GflFlavorData::GetProductNameString(GBuffer& out) const { out = fProductNameWithVersion; }

void GflFlavorData::GetProductName(GString& out) const { out = GflText(fProductNameWithVersion); }

void GflFlavorData::GetProductFamily(GString& out) const { out = GflText(fProductFamily); }

void GflFlavorData::SetProductFamily(const GString& family) {
    // Stored in the default code page because GflText decodes the bytes with it.
    fProductFamily = family.Converted(GPlatformEncoding::Default());
    RegisterTexts();
}

GString GflFlavorData::GetVersionText() const {
    GString text;
    // Major 9, update value 250, kind 2 and pre-release 3 give "09, update 2 Beta 3". An update
    // value below 100 divides to zero and adds nothing.
    if (fMajor < 10) text = GString("0");
    text += GString(fMajor);
    if (GetUpdateNumber() > 0) {
        text += GString(", update ");
        text += GString(GetUpdateNumber());
    }
    const char* stage = nullptr;
    switch (fReleaseKind) {
        case 1: stage = " Alpha "; break;
        case 2: stage = " Beta "; break;
        case 3: stage = " RC "; break;
        default: break;
    }
    if (stage) {
        text += GString(stage);
        text += GString(fPreRelease);
    }
    return text;
}

GString GflFlavorData::GetFullVersionText() const {
    GString text = GetVersionText();
    text += GString(" Build ");
    text += GString(fBuild);
    return text;
}

void GflFlavorData::SplitProductName(GString& name, GString& version) const {
    const std::string stored(reinterpret_cast<const char*>(fProductNameWithVersion.Data()),
                             static_cast<size_t>(fProductNameWithVersion.Length()));
    // Walks back over digits and dots: "Name12.0" stops at index 4, giving "Name" and "12.0". The
    // cast matters because isdigit is undefined for negative chars, which bytes above 127 can be.
    size_t start = stored.size();
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(stored[start - 1])) || stored[start - 1] == '.'))
        --start;
    while (start < stored.size() && stored[start] == '.') ++start;
    // Blanks before the version belong to neither part; the callers put in one of their own.
    size_t nameEnd = start;
    while (nameEnd > 0 && stored[nameEnd - 1] == ' ') --nameEnd;
    // Without a version at the end, or with nothing before it, the stored name stays whole and the
    // version comes from the numbers.
    if (start == stored.size() || nameEnd == 0) {
        name = GflText(fProductNameWithVersion);
        version = GetVersionText();
        return;
    }
    name = GflText(GBuffer(stored.substr(0, nameEnd).c_str()));
    version = GflText(GBuffer(stored.substr(start).c_str()));
}

GString GflFlavorData::GetProductVersionText(bool extended) const {
    GString name;
    GString version;
    SplitProductName(name, version);
    GString text = name;
    text += GString(" ");
    text += version;
    if (extended) {
        text += GString(" Build ");
        text += GString(fBuild);
    }
    return text;
}

GString GflFlavorData::GetApplicationVersionText() const {
    GString name;
    GString version;
    SplitProductName(name, version);
    // Only the version is taken from the split, so both product and application show the same one.
    GString text = GflText(fApplicationName);
    text += GString(" ");
    text += version;
    return text;
}

void GflFlavorData::RegisterTexts() const {
    // The table every lookup consults first, and replacing: a later flavour,
    // or a new product family, must show at once.
    GStringTableLanguage* table = GStringTable::GetOrCreateTable(GString("Neutral"));
    GEncoding* encoding = GPlatformEncoding::Default();
    const GString name = GflText(fApplicationName);
    const GString version = GetVersionText();
    const GString family = GflText(fProductFamily);
    table->Set(2000000, name, encoding);
    table->Set(2000009, name, encoding);
    table->Set(2000001, GflText(fProductNameWithVersion), encoding);
    table->Set(2000002, family, encoding);
    table->Set(2000003, version, encoding);
    table->Set(2000010, version, encoding);
    // The extra text keeps its own encoding; the others come from default code page bytes or are
    // built here.
    table->Set(2000008, fExtraText, fExtraText.Encoding());
    GStringTable::SetDumpFilePrefix(family);
}

GflFlavorData* GflFlavorData::GetFlavorData() { return gflFlavorInstance; }

void GflFlavorData::SetFlavorData(GflFlavorData* data) {
    // Installing the same instance again must do nothing, or the delete below would free the one
    // in use.
    if (data == gflFlavorInstance) return;
    GflFlavorData* old = gflFlavorInstance;
    // Switched before the delete, so GetFlavorData does not return the old instance while it is
    // being destroyed.
    gflFlavorInstance = data;
    delete old;
}
