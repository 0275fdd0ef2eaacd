#pragma once
// The small PDF file that carries the record of one session of a certified
// document: a one-page document kept as a real file while the session is
// recorded, whose catalog holds the record under "VarnetWF", and which is
// embedded as the data of one stream of the certified document at each
// save. The object owns its file: the file goes with it.
#include "GADoc.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GPathName.h"

class GcwSessionDocument {
public:
    // Replaces a file at the path by a new one-page document of 500 by 500
    // points (kept open, not yet written there). A failure closes what was
    // made and leaves no file at the path.
    explicit GcwSessionDocument(const GPathName& path);
    // Closes the document and deletes the file.
    ~GcwSessionDocument();
    GcwSessionDocument(const GcwSessionDocument&) = delete;
    GcwSessionDocument& operator=(const GcwSessionDocument&) = delete;

    const GADoc& GetDocument() const { return fDocument; }
    const GPathName& GetPath() const { return fPath; }

    // Saves the document in full to the path and makes its bytes the data
    // of a new stream of the target, encoded through the filters the filter
    // object names (a name or an array of names; none for the null object);
    // then opens the file again, so that the record can be edited on for the
    // next save. A failure once the file is written leaves the record open
    // again from it.
    GAStream SaveAsStream(const GADoc& target, const GAObject& filter);

private:
    void Reopen();

    GADoc fDocument;
    GPathName fPath;
};
