#pragma once
// The process-wide font system: its current parsed-stream manager parses
// font programs, finds installed fonts and loads predefined CMaps, and the
// font-dictionary builders write PDF font dictionaries for fonts.
//
// What is built so far: parsing, the predefined CMaps (Identity-H and
// Identity-V, the others from the installed CMap resources), the installed fonts by PostScript name and format (over the
// font-file catalogue), and font dictionaries for simple encodings, for
// fonts (simple ones, and composite ones over TrueType and CFF programs) and
// for installed fonts by name and kind. Multiple-master lookups answer "not
// found".
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "GAObject.h"
#include "GFCMapCID.h"
#include "GFFont.h"
#include "GString.h"

class GADoc;
class GFEncoding;

class GFParsedStreamManager {
public:
    virtual ~GFParsedStreamManager();
    // Parses a font file at `path`; false when it is no font.
    virtual bool ParseFontFile(const std::string& path, int32_t option, GFParsedStream& out);
    // An installed font by PostScript name and format class ("FontOTFCFF",
    // "FontType1" (also bare CFF), "FontTrueType"; any other class takes any
    // outline kind); `flag` is the index's lookup flag, which the catalogue
    // does not need. False when no such file is installed or it no longer
    // parses.
    virtual bool FindFont(const std::string& name, const char* formatClass, bool flag, GFFont& out);
    // A multiple-master Type 1 font by name.
    virtual bool FindMMType1Font(const std::string& name, GFFont& out);
    virtual bool LoadPredefinedCMap(const std::string& name, GFCMapCID& out);
};

class GFFontSystem {
public:
    // The current manager (a default one until another is installed).
    static GFParsedStreamManager* GetManager();
    // Installs `manager` (owned; null puts the default back).
    static void SetManager(GFParsedStreamManager* manager);
    // Back to the default manager (start and stop of the font layer),
    // forgetting the predefined CMaps read.
    static void Reset();
    // The folders the default manager reads predefined CMaps beyond the
    // identity ones from, as name or collection/name (the installed CMap
    // resources by default); setting them forgets the CMaps read.
    static void SetCMapFolders(const std::vector<std::string>& folders);
    static std::vector<std::string> GetCMapFolders();
};

// The text of a ToUnicode CMap with one bfchar entry per (code, Unicode
// scalar) pair, codes of `codeBytes` bytes (1 or 2).
std::string GFToUnicodeCMap(const std::vector<std::pair<uint32_t, uint32_t>>& entries, int32_t codeBytes);

// Font-dictionary builders; each answers an invalid handle when it cannot
// write the font.
GAObject GFCreateFontDictFromDescription(const GString& name, int32_t kind, const GADoc& document);
GAObject GFCreateFontDictForEncoding(const GFEncoding& encoding, const GBuffer& data, int32_t selector,
                                     const GADoc& document);
GAObject GFCreateFontDict(const GFFont& font, const GADoc& document, bool composite, int32_t embeddingMode,
                          const GString& text, const std::map<std::string, double>* design, int32_t option,
                          bool forced);
