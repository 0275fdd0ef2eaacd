#pragma once
// The alternate fonts of reports: a Simplified Chinese and a Japanese font
// that report text falls back to for characters the main font lacks. They
// come from the alternate-fonts file (a container whose entries
// "SimplifiedChineseFont" and "JapaneseFont" each hold an object whose font
// is that language's font) or, without a usable entry, from the object
// factory by name. The fonts live in the engine's scratch document: when it
// closes, the holder lets them go and makes them again on next use.
//
// One holder serves the process while the report layer runs; it is used by
// the thread that makes reports.
#include <cstdint>
#include <memory>
#include <vector>

#include "GADoc.h"
#include "GDict.h"
#include "GOFontResource.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GtxFontIterator.h"

// The report font of a language: "jaJA" text 1004, "zhCN" "SimHei", any
// other "Helvetica".
GString ReportFontNameForLanguage(const GString& language);
// "Kai Regular", "SimHei" and texts 1004, 1005 and 1015, compared as bytes.
bool IsAlternateFontName(const GString& name);

// The font as a font of `target`: itself when it lies there; else the copy
// that a merging clone makes; and when that clone is still over the
// original's object (nothing equal lay in the target), a resource over a
// copy of the font's objects in the target, so that it outlives the
// document it came from. Null when the font cannot be copied.
GSharedObject<GOFontResource> GrPlaceFontInDocument(GOFontResource* font, const GADoc& target);

class GrPDFReportAltFontHolder : public GReceiver<GADoc> {
public:
    GrPDFReportAltFontHolder();
    ~GrPDFReportAltFontHolder() override;

    // The holder of the process (null while the report layer is stopped);
    // SetInstance deletes the one installed before.
    static GrPDFReportAltFontHolder* GetInstance();
    static void SetInstance(GrPDFReportAltFontHolder* holder);

    // The alternate-fonts file, set at engine start-up (empty: none).
    static void SetAlternateFontsPath(const GPathName& path);
    static const GPathName& GetAlternateFontsPath();

    // Loads the fonts unless they are loaded.
    void LoadAlternateFonts();
    bool IsLoaded() const { return fLoaded; }
    int32_t GetFontCount();
    // The font at `index` (in the scratch document), null outside the list.
    GOFontResource* GetFont(int32_t index);
    // The base font name recorded from the file for the language's entry;
    // false (name emptied) when none was recorded.
    bool AlternateFontNameForLanguage(const GString& language, GString& name);

    // 707 for the scratch document: the fonts go.
    void Receive(int32_t id, const GADoc& document) override;

private:
    void Unload();

    bool fLoaded = false;
    bool fConnected = false;
    // The scratch document the fonts were made in (compared, never used).
    const void* fScratch = nullptr;
    std::vector<GSharedObject<GOFontResource>> fFonts;
    GDict<GString, GString> fNames;
};

// The fallback-font list over the holder's fonts, each placed in the target
// document when first asked for. Clones share the placed fonts.
class GrAltFontIterator : public GtxFontIterator {
public:
    explicit GrAltFontIterator(const GADoc& target);
    ~GrAltFontIterator() override;

    GtxFontIterator* Clone() const override;
    bool Next() override;
    // Never valid while the holder has no fonts: the text block asks it
    // whether there is any fallback font at all.
    bool IsValid() const override;
    GOFontResource* Font() override;
    const GEncoding* Encoding() override;
    void Reset() override;

    // For an alternate font name: the first holder font of that base font
    // name, placed in the target document; else null.
    GOFontResource* FindAlternateFontByName(const GString& name);

private:
    struct Placed;
    GrAltFontIterator(const GrAltFontIterator& other);
    GOFontResource* PlacedFont(int32_t index);

    GADoc fTarget;
    int32_t fPosition = -1;
    std::shared_ptr<Placed> fPlaced;
};
