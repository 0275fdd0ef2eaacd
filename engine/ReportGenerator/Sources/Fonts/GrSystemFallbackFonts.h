#pragma once
// The last fallback fonts of reports: installed TrueType fonts, for
// characters that neither the report's font nor the alternate fonts draw
// (file names and document titles in any script). fontconfig gives them, in
// its order for sans-serif text trimmed to the fonts that add characters.
// Each one a report uses becomes a composite font of the report document: a
// CIDFontType2 with Identity-H codes, whose CIDs are the program's glyph ids,
// widths of the glyphs drawn, a ToUnicode map so that the text reads back,
// and at the end a subset of the program that HarfBuzz makes of those glyphs
// (glyph ids kept, so that the codes stay valid).
//
// The fonts of a document are kept from their first use until Finish writes
// their programs or Forget drops them; reports are made on one thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "GADoc.h"
#include "GOFontResource.h"
#include "GSharedObject.h"
#include "GtxFontIterator.h"

class GEncoding;

class GrSystemFallbackFonts {
public:
    // The fonts of the document.
    static GrSystemFallbackFonts& Of(const GADoc& document);
    // Writes the subset program, the widths and the ToUnicode map of every
    // font the document used, then forgets its fonts.
    static void Finish(const GADoc& document);
    // Forgets the document's fonts, written or not.
    static void Forget(const GADoc& document);

    ~GrSystemFallbackFonts();

    // The installed fonts offered, the same for every document.
    int32_t GetCount() const;
    static int32_t InstalledCount();
    // The font's encoding: Unicode to two-byte glyph ids; a character the
    // font lacks is substituted. Null when the font cannot be read.
    const GEncoding* GetEncoding(int32_t index);
    // The font in the document, made on first use; null when it cannot be read.
    GOFontResource* GetFont(int32_t index);

    struct Face;

private:
    explicit GrSystemFallbackFonts(const GADoc& document);
    Face* FaceAt(int32_t index);
    void WritePrograms();

    GADoc fDocument;
    std::vector<std::shared_ptr<Face>> fFaces;
    // Each face's encoding (a counted reference), null while it is not read
    // or when it cannot be.
    std::vector<GEncoding*> fEncodings;
    std::vector<GSharedObject<GOFontResource>> fFonts;
};

// The fallback list of report text: the alternate fonts (the list of the
// alternate-font holder), then the installed fonts of the document.
class GrReportFallbackFontIterator : public GtxFontIterator {
public:
    explicit GrReportFallbackFontIterator(const GADoc& target);
    ~GrReportFallbackFontIterator() override;

    GtxFontIterator* Clone() const override;
    bool Next() override;
    bool IsValid() const override;
    GOFontResource* Font() override;
    const GEncoding* Encoding() override;
    void Reset() override;

private:
    GrReportFallbackFontIterator(const GrReportFallbackFontIterator& other);

    GADoc fTarget;
    std::unique_ptr<GtxFontIterator> fAlternates;
    // The position among the installed fonts; -1 while the alternates are walked.
    int32_t fInstalled = -1;
    bool fPastAlternates = false;
};
