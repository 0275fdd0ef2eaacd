#include "GotFontPicker.h"

#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GException.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOVFontFacts.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"

namespace {

std::unique_ptr<GotFontPickerToolFactory>& GotFPInstalledFactory() {
    static std::unique_ptr<GotFontPickerToolFactory> factory;
    return factory;
}

}  // namespace

GotFont::GotFont(const GFFileManager::Entry& entry, int32_t mode)
    : fName(GString(entry.name, GUTF8Encoding::Instance())), fMode(mode), fHasFile(true), fEntry(entry) {}

GotFont::GotFont(GOFontResource* resource) : fResource(resource) {
    if (!resource) return;
    resource->GetFontName(fName, 0);
    GAStream program;
    if (resource->GetFontFileStream(program)) fMode = GOVFontFacts::IsSubset(resource) ? 2 : 1;
}

GotFont::~GotFont() = default;

void GotFont::GetFilePath(GPathName& out) const { out = fHasFile ? GPathName(fEntry.path.c_str()) : GPathName(); }

bool GotFont::IsFileUsable() const { return fHasFile && fEntry.PassesTest(1); }

const int32_t& GotFont::GetFileFormat() const {
    static const int32_t kNoFormat = -1;
    return fHasFile ? fEntry.kind : kNoFormat;
}

int32_t GotFont::GetSource() const {
    if (fResource) return 1;
    if (fHasFile && fEntry.IsLoadableFormat()) return 2;
    return fName.IsEmpty() ? 0 : 3;
}

GOFontResource* GotFont::CreateResource(GODocument& document, GOResourceManager* resources) const {
    const GADoc& doc = document.GetGADoc();
    GOFontResource* made = nullptr;
    try {
        GOContextScope scope(&document);
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (fResource) {
            // The font dictionary with its descriptor and program, copied
            // into the document.
            GOCloneStrategyDeepRes deep(doc, 1);
            GAObject copy(fResource->GetObject());
            copy.Clone(*deep.GetPDFStrategy(), doc);
            if (copy.GetType() == kGADict) made = factory->CreateFontResource(GADict(copy));
        } else {
            const int32_t creation = GetCreationMode();
            if (fHasFile && fEntry.IsLoadableFormat()) {
                made = factory->CreateFontResourceFromFont(GetFont(), doc, creation, GString(), nullptr, 0, false);
            } else if (!fName.IsEmpty()) {
                made = factory->CreateFontResourceByName(fName, doc, creation, GString(), nullptr, 0, false);
            }
        }
        if (made && resources) resources->GetResourceName(made);
    } catch (const GException&) {
        return nullptr;
    }
    return made;
}

bool GotFont::LoadFontProgram(GFFont& out) const {
    try {
        if (fResource) {
            GAStream program;
            if (!fResource->GetFontFileStream(program)) return false;
            out = fResource->GetFont();
            return !out.IsEmpty();
        }
        if (fHasFile && fEntry.IsLoadableFormat()) {
            out = GetFont();
            return !out.IsEmpty();
        }
    } catch (const GException&) {
    }
    return false;
}

int32_t GotFont::GetResourceFontType() const { return fResource ? GOVFontFacts::GetTypeCode(fResource.Get()) : 0; }

int32_t GotFont::GetOutlineFontType() const {
    const int32_t type = GetResourceFontType();
    if (type != GOVFontFacts::kCodeComposite) return type;
    if (GOVFontFacts::IsOfType(fResource.Get(), GOVFontFacts::kCodeCompositeType1)) return GOVFontFacts::kCodeType1;
    if (GOVFontFacts::IsOfType(fResource.Get(), GOVFontFacts::kCodeCompositeTrueType))
        return GOVFontFacts::kCodeTrueType;
    return type;
}

bool GotFont::IsEmbeddedOpenType() const { return fResource && GOVFontFacts::IsOpenTypeEmbedded(fResource.Get()); }

const GFFont& GotFont::GetFont() const {
    if (fHasFile && fFont.IsEmpty()) fFont = fEntry.LoadFont();
    return fFont;
}

GotFontPickerClient::~GotFontPickerClient() = default;

GotFontPickerToolHolder& GotFontPickerToolHolder::operator=(GotFontPickerToolHolder&& other) noexcept {
    if (this != &other) {
        if (fOwned) delete fTool;
        fTool = other.fTool;
        fOwned = other.fOwned;
        other.fTool = nullptr;
        other.fOwned = false;
    }
    return *this;
}

GotFontPickerToolHolder::~GotFontPickerToolHolder() {
    if (fOwned) delete fTool;
}

GotFontPickerToolFactory::~GotFontPickerToolFactory() = default;

GotFontPickerToolFactory* GotFontPickerToolFactory::Get() { return GotFPInstalledFactory().get(); }

void GotFontPickerToolFactory::Set(GotFontPickerToolFactory* factory) {
    std::unique_ptr<GotFontPickerToolFactory>& installed = GotFPInstalledFactory();
    if (installed.get() != factory) installed.reset(factory);
}
