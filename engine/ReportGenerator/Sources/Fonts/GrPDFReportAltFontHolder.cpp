/*
 * Loads two fallback fonts into the scratch document and places them in other documents on
 * request. The first query on the holder runs LoadAlternateFonts, which takes a language's font
 * from the container or else makes it by name; the closing of the scratch document runs Unload,
 * after which the next query loads again. GrAltFontIterator walks the holder's list by index and
 * keeps the placed fonts in a table shared with its clones. The holder is process-wide, and
 * without one the iterator has no fonts.
 */
#include "GrPDFReportAltFontHolder.h"

#include <memory>

#include "GADict.h"
#include "GADocSignals.h"
#include "GAName.h"
#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOObjectFactory.h"
#include "GOTextBase.h"
#include "GPtrTable.h"
#include "GStringTable.h"

namespace {

// Owns the installed holder: replacing it, or setting null, deletes the previous one. Callers get
// a plain pointer that they must not delete.
std::unique_ptr<GrPDFReportAltFontHolder>& GrAFHInstance() {
    static std::unique_ptr<GrPDFReportAltFontHolder> holder;
    return holder;
}

// Kept apart from the holder, so the path can be set before a holder is installed and outlasts its
// replacement.
GPathName& GrAFHPath() {
    static GPathName path;
    return path;
}

// Compares the underlying documents, since separate GADoc handles can stand for the same one.
bool GrAFHSameDocument(const GADoc& a, const GADoc& b) { return a.GetDocImp() == b.GetDocImp(); }

// The font of the entry's first object when that is a text with a font.
GOFontResource* GrAFHEntryFont(const GPtrTable<GOContentObject>& objects) {
    if (objects.Count() == 0) return nullptr;
    GOTextBase* text = dynamic_cast<GOTextBase*>(objects[0]);
    return text ? text->GetFont() : nullptr;
}

// What is needed to get one language's font: the entry's key in the container, the name for making
// it without the container, and the CMap for that second case.
struct GrAFHLanguage {
    const char* key;
    GString fontName;
    const char* cmap;
};

}  // namespace

GString ReportFontNameForLanguage(const GString& language) {
    if (language == GString("jaJA")) return GStringTable::GetString(1004);
    if (language == GString("zhCN")) return GString("SimHei");
    return GString("Helvetica");
}

bool IsAlternateFontName(const GString& name) {
    const GBuffer bytes = name.Converted(GASCIIEncoding::Instance());
    const GString candidates[] = {GString("Kai Regular"), GString("SimHei"), GStringTable::GetString(1004),
                                  GStringTable::GetString(1005), GStringTable::GetString(1015)};
    for (const GString& candidate : candidates) {
        // An empty string-table text is no candidate; without this test an empty name would match
        // it.
        if (!candidate.IsEmpty() && candidate.Converted(GASCIIEncoding::Instance()) == bytes) return true;
    }
    return false;
}

GSharedObject<GOFontResource> GrPlaceFontInDocument(GOFontResource* font, const GADoc& target) {
    if (!font) return nullptr;
    if (GrAFHSameDocument(font->GetDocument(), target)) return font;
    GOCloneStrategyMergeRes strategy(target);
    GSharedObject<GOResource> merged(strategy.CloneResource(font));
    GOFontResource* mergedFont = dynamic_cast<GOFontResource*>(merged.Get());
    // The clone is accepted only when it lies in the target. Otherwise the objects are copied
    // below, as a font still tied to its source would not outlast that document.
    if (mergedFont && GrAFHSameDocument(mergedFont->GetDocument(), target)) return mergedFont;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Starts as a handle on the source's object; Clone then turns it into the target's copy, and
    // the new resource is made over that.
    GAObject copy(font->GetObject());
    copy.Clone(*strategy.GetPDFStrategy(), target);
    if (!factory || !copy.IsValid() || copy.GetType() != kGADict) return nullptr;
    return factory->CreateFontResource(GADict(copy));
}

GrPDFReportAltFontHolder::GrPDFReportAltFontHolder() = default;

GrPDFReportAltFontHolder::~GrPDFReportAltFontHolder() { DisconnectAll(); }

GrPDFReportAltFontHolder* GrPDFReportAltFontHolder::GetInstance() { return GrAFHInstance().get(); }

// The holder passed in becomes owned here and must come from new.
void GrPDFReportAltFontHolder::SetInstance(GrPDFReportAltFontHolder* holder) { GrAFHInstance().reset(holder); }

void GrPDFReportAltFontHolder::SetAlternateFontsPath(const GPathName& path) { GrAFHPath() = path; }

const GPathName& GrPDFReportAltFontHolder::GetAlternateFontsPath() { return GrAFHPath(); }

void GrPDFReportAltFontHolder::LoadAlternateFonts() {
    if (fLoaded) return;
    const GADoc scratch = GADoc::GetScratchDoc();
    std::unique_ptr<GOContainerFile> container;
    const GPathName& path = GetAlternateFontsPath();
    // A missing or unreadable file is no error: the fonts are then made by name.
    if (!path.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(path)) {
        try {
            container.reset(new GOContainerFile(path, false, false));
        } catch (const GException&) {
            container.reset();
        }
    }
    const GrAFHLanguage languages[] = {{"SimplifiedChineseFont", GString("SimHei"), "UniGB-UCS2-H"},
                                       {"JapaneseFont", GStringTable::GetString(1004), "UniJIS-UCS2-H"}};
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // A language that yields no font adds nothing to fFonts, so an index does not identify a
    // language: if the Chinese font fails, the Japanese one is at index 0.
    for (const GrAFHLanguage& language : languages) {
        GSharedObject<GOFontResource> font;
        if (container) {
            try {
                const GBuffer key(language.key);
                if (container->HasObjects(key)) {
                    GPtrTable<GOContentObject> objects(true);
                    container->FetchObjectsToScratch(key, objects);
                    // The fonts must outlive the container's document.
                    font = GrPlaceFontInDocument(GrAFHEntryFont(objects), scratch);
                    if (font) {
                        // Recorded just for a font from the container.
                        // AlternateFontNameForLanguage therefore answers false for a font made by
                        // name.
                        GString base;
                        font->GetFontName(base, 0);
                        fNames.Set(GString(language.key), base);
                    }
                }
            } catch (const GException&) {
                // An entry that fails counts as missing: the font is made by name below, and the
                // other language is not affected.
                font = nullptr;
            }
        }
        if (!font && factory && !language.fontName.IsEmpty()) {
            font = factory->CreateFontResourceByName(language.fontName, scratch, 0, GString(), nullptr, 0, false);
            // A composite font made by name gets the horizontal UCS-2 CMap of its language, so its
            // text codes are two-byte Unicode values. Simple fonts keep their own encoding.
            if (font && font->GetFontType() == GOFontResource::kType0 && language.cmap[0]) {
                GADict(font->GetObject()).Put(GName("Encoding"), GAName(scratch, GBuffer(language.cmap), kGADirect));
            }
        }
        if (font) fFonts.push_back(font);
    }
    // Can be closed now because the fonts taken from it were placed in the scratch document.
    container.reset();
    fScratch = scratch.GetDocImp();
    // Set even when no font was found, so a failed search is not repeated at each query.
    fLoaded = true;
    if (!fFonts.empty() && !fConnected) {
        Connect(kGADocWillClose);
        fConnected = true;
    }
}

int32_t GrPDFReportAltFontHolder::GetFontCount() {
    LoadAlternateFonts();
    return static_cast<int32_t>(fFonts.size());
}

GOFontResource* GrPDFReportAltFontHolder::GetFont(int32_t index) {
    LoadAlternateFonts();
    if (index < 0 || index >= static_cast<int32_t>(fFonts.size())) return nullptr;
    return fFonts[static_cast<size_t>(index)].Get();
}

bool GrPDFReportAltFontHolder::AlternateFontNameForLanguage(const GString& language, GString& name) {
    LoadAlternateFonts();
    name = GString();
    const char* key = language == GString("jaJA") ? "JapaneseFont" : language == GString("zhCN") ? "SimplifiedChineseFont" : nullptr;
    if (!key) return false;
    const GString* recorded = fNames.Lookup(GString(key));
    if (!recorded) return false;
    name = *recorded;
    return true;
}

void GrPDFReportAltFontHolder::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillClose && fScratch && document.GetDocImp() == fScratch) Unload();
}

// Puts the holder back into its state before loading, connection included, so that the next query
// starts LoadAlternateFonts afresh.
void GrPDFReportAltFontHolder::Unload() {
    fLoaded = false;
    fScratch = nullptr;
    fFonts.clear();
    fNames.RemoveAll();
    if (fConnected) {
        Disconnect(kGADocWillClose);
        fConnected = false;
    }
}

// --- iterator

struct GrAltFontIterator::Placed {
    std::vector<GSharedObject<GOFontResource>> fonts;
};

GrAltFontIterator::GrAltFontIterator(const GADoc& target) : fTarget(target), fPlaced(std::make_shared<Placed>()) {}

// The position is copied and then moves independently. The table of placed fonts is shared, so a
// font placed through one clone is not copied into the target again by another.
GrAltFontIterator::GrAltFontIterator(const GrAltFontIterator& other)
    : GtxFontIterator(other), fTarget(other.fTarget), fPosition(other.fPosition), fPlaced(other.fPlaced) {}

GrAltFontIterator::~GrAltFontIterator() = default;

GtxFontIterator* GrAltFontIterator::Clone() const { return new GrAltFontIterator(*this); }

namespace {

// Asking for the count also loads the fonts, so it can be costly the first time.
int32_t GrAFHCount() {
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    return holder ? holder->GetFontCount() : 0;
}

}  // namespace

// Starts before the first font, at -1. With two fonts the calls give 0 and true, 1 and true, 2 and
// false; further calls stay at 2.
bool GrAltFontIterator::Next() {
    const int32_t count = GrAFHCount();
    if (fPosition < count) ++fPosition;
    return fPosition < count;
}

// Also true at -1, before the first Next, provided that the holder has fonts. It does not promise
// that Font will succeed.
bool GrAltFontIterator::IsValid() const {
    const int32_t count = GrAFHCount();
    return count > 0 && fPosition < count;
}

GOFontResource* GrAltFontIterator::PlacedFont(int32_t index) {
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    GOFontResource* font = holder ? holder->GetFont(index) : nullptr;
    if (!font) return nullptr;
    std::vector<GSharedObject<GOFontResource>>& placed = fPlaced->fonts;
    if (placed.size() <= static_cast<size_t>(index)) placed.resize(static_cast<size_t>(index) + 1);
    // A font that could not be placed leaves its slot empty and is tried again on the next
    // request.
    if (!placed[static_cast<size_t>(index)]) placed[static_cast<size_t>(index)] = GrPlaceFontInDocument(font, fTarget);
    return placed[static_cast<size_t>(index)].Get();
}

GOFontResource* GrAltFontIterator::Font() {
    GOFontResource* font = fPosition >= 0 ? PlacedFont(fPosition) : nullptr;
    if (!font) throw GException(2450);
    return font;
}

// Uses the holder's own font, not the placed one, so testing whether a font can encode some text
// copies nothing into the target.
const GEncoding* GrAltFontIterator::Encoding() {
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    GOFontResource* font = holder && fPosition >= 0 ? holder->GetFont(fPosition) : nullptr;
    if (!font) throw GException(2450);
    return font->GetTextEncoding();
}

void GrAltFontIterator::Reset() { fPosition = -1; }

GOFontResource* GrAltFontIterator::FindAlternateFontByName(const GString& name) {
    // Checked first, so an ordinary font name does not cause the fonts to be loaded.
    if (!IsAlternateFontName(name)) return nullptr;
    const int32_t count = GrAFHCount();
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    // Without a holder the count is 0, so the loop body does not run and the null holder is not
    // used.
    for (int32_t i = 0; i < count; ++i) {
        GString base;
        holder->GetFont(i)->GetFontName(base, 0);
        if (base == name) return PlacedFont(i);
    }
    return nullptr;
}
