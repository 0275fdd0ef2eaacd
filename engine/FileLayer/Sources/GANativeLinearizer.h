#pragma once
// Writes a full save as a linearized file, everything after the header:
// the linearization dictionary, the cross-reference section of the first
// page, the hint stream, the document-level objects and the first page's
// objects, then the other pages, the objects they share, everything else,
// and the main cross-reference section.
//
// Every written object is placed in one part of the file:
//   4  the catalog and what a viewer needs at open ("ViewerPreferences",
//      "PageMode", "Threads", "OpenAction", "AcroForm", the encryption
//      dictionary),
//   6  the first page (and the outlines when the file opens with them),
//   7  each other page's own objects, page by page,
//   8  objects used by more than one page,
//   9  everything else.
// Parts 7, 8 and 9 are numbered from 1; then come the linearization
// dictionary, parts 4 and 6 and the hint stream. The objects are written
// once, into a temporary file, with the positions of the dictionary and the
// first-page section reserved in front of them; the file is then copied
// behind them.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GANativeHintTables.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GDict.h"
#include "GTable.h"

class GANativeSaveWriter;
class GASaveInfoTable;
class GOutStream;

class GANativeLinearizer {
public:
    // The entries of the linearization dictionary besides "Linearized".
    struct Values {
        int64_t length = 0;      // "L": the file's length
        int64_t hintOffset = 0;  // "H": where the hint stream is ...
        int64_t hintLength = 0;  //      ... and its length
        int64_t firstPage = 0;   // "O": the number of the first page's object
        int64_t endOfFirstPage = 0;  // "E"
        int64_t pageCount = 0;   // "N"
        int64_t mainXRef = 0;    // "T": the line end before the main table's first entry
    };

    GANativeLinearizer(GANativeSaveWriter& writer, const GADoc& doc);
    ~GANativeLinearizer();
    GANativeLinearizer(const GANativeLinearizer&) = delete;
    GANativeLinearizer& operator=(const GANativeLinearizer&) = delete;

    // Writes the objects of `table` after a header of `start` bytes;
    // returns the position after the last byte written. The table's
    // records are changed in place (part, number, offset), so it serves one
    // write only.
    int64_t Write(GOutStream& out, int64_t start, GASaveInfoTable& table);

    // The steps before writing, which Write runs first: places every
    // written object in its part, then gives the objects their new numbers
    // from the writer's counter (a full save's: generation gate closed,
    // nothing reserved, so the numbers run 1, 2, 3, ...). A document
    // without pages cannot be linearized: GAExWrongObjectType.
    void Place(GASaveInfoTable& table);
    void Number(GASaveInfoTable& table);

    const GANativeHintTables::Layout& GetLayout() const { return fLayout; }
    const GTable<GAObject>& GetPages() const { return fPages; }
    uint32_t GetLinearizationNumber() const { return fLinearizationNumber; }
    uint32_t GetHintNumber() const { return fHintNumber; }

    // Puts the values into the dictionary, after "Linearized" 1.
    static void Fill(const GADict& dict, const Values& values);
    // The room kept for the linearization dictionary: its text with every
    // value as wide as a number object can hold exactly, so that the real
    // values, known only once the rest is written, always fit.
    static int64_t DictionaryReserve(const GADict& dict, const GASaveInfoTable& firstPageTable);
    // The room kept for the first-page cross-reference section and its
    // trailer: 20 bytes per entry, the section's first line and the entries
    // of the dictionary and the hint stream, and the trailer with "Prev" as
    // wide as a number object can hold exactly. Needs Place and Number.
    int64_t FirstPageSectionReserve(GASaveInfoTable& table);
    // The widest whole number a number object holds exactly (2^53 - 1).
    static const int64_t kWidestValue;

private:
    // Gathers the indirect objects reachable from `root` (never entering a
    // page other than a root, nor an excluded object; with `pageKeys` not
    // following "Parent" or "Thumb"), each once, merged objects replaced by
    // the objects they were merged into.
    void Gather(const GAObject& root, bool pageKeys, GTable<GAObjectId>& out);
    // The object a record stands for: itself, or the one it was merged
    // into. Makes a record for an object that has none.
    GAObjectId Written(const GAObjectId& id);
    // Places the object unless it has a part; true when placed now.
    bool PlaceIn(const GAObjectId& id, uint8_t part);
    // Places the object even when it has a part, taking it out of that
    // part's list.
    void ForcePlace(const GAObjectId& id, uint8_t part);
    // The gathered objects (places those not yet placed, keeping them in
    // `placed`) and the shared references among them (objects of the first
    // page or of the shared part, each once).
    void PlaceGathered(const GTable<GAObjectId>& gathered, uint8_t part, GTable<GAObjectId>& placed);
    void SharedReferences(const GTable<GAObjectId>& gathered, GTable<GAObjectId>& out) const;
    void GenericEntry(const GAObject& root, const char* name, uint8_t part, bool extended);

    void PlaceEmbeddedFiles();
    void PlaceCatalogGroup(const GADict& catalog);
    void PlacePages();
    void PlaceStructures(const GADict& catalog);
    void PlaceThumbnails();

    // Adds `delta` to the offset of every written record and to the part
    // offsets.
    void Shift(GASaveInfoTable& table, int64_t delta);

    GANativeSaveWriter& fWriter;
    GADoc fDoc;
    GASaveInfoTable* fTable;  // the table of the running write, not owned
    GTable<GAObject> fPages;
    // Per page: the objects gathered from it (until the split).
    GTable<GTable<GAObjectId>> fPageObjects;
    GANativeHintTables::Layout fLayout;
    GTable<GAObject> fExcluded;
    // The page dictionaries by identity: no gathering enters them.
    GDict<GAObjectImp*, uint8_t> fPageSet;
    bool fOutlinesFirst;
    uint32_t fLinearizationNumber;
    uint32_t fHintNumber;
};
