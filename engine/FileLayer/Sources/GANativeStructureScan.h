#pragma once
// The recovery of a file whose cross-reference data cannot be read: one
// pass over the whole file, from its header to its end, notes where every
// object header, classic cross-reference table, trailer and
// cross-reference stream stands and which objects are catalogs. From that
// the cross-reference data are rebuilt: the sections found are read in
// the order their revisions were written, completed with the objects they
// do not give, and their offsets replaced by the positions where the
// objects actually stand; when that fails, one entry is made per object
// found.
//
// The scan also supplies the catalog of a trailer that names none, and a
// second place to read an object from when it is not found at its offset.
//
// A damaged file is read as far as it can be: an object or trailer whose
// body does not check (a broken dictionary, or an object header that only
// looks like one inside a string or stream data) is passed over and the
// rest of the file is still used. Its header is kept only as a last
// resort for an id that no sound copy gives.
//
// Objects kept in object streams have no header of their own: when the
// sections cannot be read, or a catalog is looked for and no object with a
// header is one, the object streams found are read for them (not in an
// encrypted file, whose streams cannot be read before its security is set
// up).
//
// Positions are counted from the file's header, as cross-reference
// offsets are; the header offset is added again whenever the file is
// read.
#include <cstdint>

#include "GADict.h"
#include "GAObjectId.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GADocNativeImp;
class GAPDFFile;
class GAObject;
class GAXRefOriginal;
class GInStream;

class GANativeStructureScan : private GNonCopyable {
public:
    // Scans the whole file at once; the scan's failures (those of the file
    // itself, a file without a header, a file built to make the checks
    // read without end) pass out. Neither argument is owned; both must
    // outlive the scan.
    GANativeStructureScan(GADocNativeImp* document, GAPDFFile* file);
    ~GANativeStructureScan();

    // New cross-reference data for the whole file, owned by the caller:
    // the sections found, their offsets corrected, or else one entry per
    // object found. Its trailer is GetTrailer's.
    GAXRefOriginal* BuildXRef();

    // The trailer found by the scan (the one of the newest section); when
    // none was found, a new empty dictionary of the document, kept from
    // then on.
    GADict GetTrailer();

    // The last object of the file whose "Type" is the name "Catalog"; when
    // no object with a header is one, the last one kept in an object
    // stream. False when there is none.
    bool GetLastCatalog(GAObjectId& out);

    // A new input stream (the caller owns it) over the file from the header
    // of the object; an id that was not found gives the file's header.
    GInStream* OpenObjectAt(const GAObjectId& id);

    // Parses the object at `position`: a dictionary, or the dictionary of
    // a cross-reference stream, becomes the trailer. False for anything
    // else, and when the parse fails.
    bool ReadTrailerAt(int64_t position);

    // Fills `xref` with one entry per object found (in use, stored at the
    // position of its header, or kept in an object stream found) and the
    // trailer, and completes it. Of two copies of an id the later in the
    // file wins.
    void AddFoundObjects(GAXRefOriginal& xref);

    // What the scan found: the sections to read, newest first; the objects
    // and where their headers stand; the catalogs in file order; the
    // positions of cross-reference streams by the position that refers to
    // them.
    const GTable<int64_t>& GetSections() const { return fSections; }
    const GDict<GAObjectId, int64_t>& GetObjects() const { return fObjects; }
    const GTable<GAObjectId>& GetCatalogs() const { return fCatalogs; }
    const GDict<int64_t, int64_t>& GetStreamMap() const { return fStreamMap; }
    bool IsLinearized() const { return fLinearized; }

private:
    // Where an object kept in an object stream is.
    struct Compressed {
        uint32_t stream;
        uint16_t index;
        // The position of the object stream's header.
        int64_t position;
    };

    void Scan();
    // Reads the object streams found, once.
    void ReadObjectStreams();
    // A "Length" kept in another object is read from where the scan found
    // that object and put into the (parsed, private) stream's dictionary:
    // the document may have no object factory yet to resolve it.
    void DirectLength(const GAObject& stream);
    // An entry for every object found whose id `xref` does not define yet,
    // but for the numbers in `skip` (when given).
    void AddObjects(GAXRefOriginal& xref, const GDict<uint32_t, bool>* skip);
    // The order in which the sections found are read.
    void OrderSections(GTable<int64_t>& tables, GTable<int64_t>& streams, GTable<int64_t>& referenced,
                       const GDict<int64_t, int64_t>& tableStreams);
    // The positions the sections' entries take: those found, and for an
    // object kept in an object stream the place it has there already.
    void FoundPositions(GAXRefOriginal& xref, GDict<GAObjectId, int64_t>& out) const;

    GAPDFFile* fFile;
    GADocNativeImp* fDocument;
    GADict fTrailer;
    GTable<int64_t> fSections;
    GDict<int64_t, int64_t> fStreamMap;
    GTable<GAObjectId> fCatalogs;
    GDict<GAObjectId, int64_t> fObjects;
    bool fLinearized;
    // Object streams found, in file order; what they hold, the newest copy
    // of each id; the catalogs among them, in file order.
    GTable<GAObjectId> fObjectStreams;
    bool fObjectStreamsRead;
    GDict<GAObjectId, Compressed> fCompressed;
    GTable<GAObjectId> fCompressedCatalogs;
};
