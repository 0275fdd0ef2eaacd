#pragma once
// The file handling of an incremental save: the update (new and changed
// objects, one cross-reference section and a trailer, written by the
// document's object factory) goes after the last byte of the file, and
// every byte the file had stays as it was.
//
// Saving onto the document's own file writes the update into a temporary
// file first and appends it only once it is complete and the document has
// let go of its file, so a failed write leaves the file untouched. Saving
// to another path appends to a temporary copy of the document's file, and
// that copy replaces the target only once the whole update is in it.
#include <cstdint>

class GAPDFFile;
class GOutStream;
class GPathName;

class GANativeIncrementalSave {
public:
    // What the save needs of the document.
    class Document {
    public:
        virtual ~Document();
        // The path of the document's file.
        virtual const GPathName& GetPathName() = 0;
        // The document's file as it was loaded.
        virtual GAPDFFile& GetPDFFile() = 0;
        // An empty file in the temporary folder for the update of a save
        // onto `target`.
        virtual void MakeSavingTempName(const GPathName& target, GPathName& out) = 0;
        // Writes the update into `out`. Every offset written into the
        // update is `baseOffset` plus the position in `out`: the position
        // the bytes have in the saved file, counted from its header.
        virtual void WriteUpdate(GOutStream& out, int64_t baseOffset) = 0;
        // Lets go of the document's file and everything loaded from it.
        virtual void Unload() = 0;
    };

    // Saves the update of `document` to `target`. A failure while writing
    // deletes the partial output and passes on: the document's own file,
    // and a file that was at another target, are as they were.
    static void Save(Document& document, const GPathName& target);

    // Where the file's newest cross-reference section is, for "Prev" of the
    // next: the number after the last "startxref". A file whose
    // cross-reference data was rebuilt by a scan has no such position: 0.
    static int64_t GetPreviousXRefOffset(GAPDFFile& file, bool rebuilt);
};
