#pragma once
// Where the bytes of each indirect object of a file-backed document are: at
// an offset of the file or inside an object stream. The document, the object
// factory and the writers ask through this interface; the data read from the
// file's cross-reference sections answers it (GAXRefOriginal), or an update
// layer that lies over that data and holds the changes made since the
// document was opened.
//
// Lookups of ids without an entry give neutral answers (0, false, "no
// object", null); they never throw.
#include <cstdint>

#include "GADict.h"
#include "GAObjectId.h"
#include "GTable.h"

class GAXRefOriginal;
class GInStream;
class GName;
class GOutStream;

class GAXRef {
public:
    virtual ~GAXRef();

    // The largest generation met for the number; 0 when none.
    virtual uint16_t GetGeneration(uint32_t number) = 0;
    // The position of the object in the file (counting from the file's
    // first byte); 0 when there is no entry.
    virtual int64_t GetByteOffset(const GAObjectId& id) = 0;
    // The object in use, outside object streams, that stands first in the
    // file ("no object" when there is none): a linearized file starts with
    // its linearization dictionary.
    virtual GAObjectId GetFirstObject() = 0;
    // A stream at the object's bytes, running to the end of the file; null
    // when the object is not in use. The caller owns it.
    virtual GInStream* OpenObject(const GAObjectId& id) = 0;
    // A stream that takes the new bytes of the object; the caller owns it.
    virtual GOutStream* CreateObjectOutput(const GAObjectId& id) = 0;
    // A stream right after the "trailer" keyword; null when there is none.
    virtual GInStream* OpenTrailer() = 0;
    // A number for a new object with the generation it must carry; "no
    // object" when none is left.
    virtual GAObjectId NewObjectID() = 0;
    // Gives a number back for reuse; false when it was not taken.
    virtual bool FreeObjectID(const GAObjectId& id) = 0;
    virtual int32_t GetMaxObjectNumber() = 0;
    // The highest number of the file's own data.
    virtual int32_t GetOriginalMaxObjectNumber() = 0;
    virtual bool IsInUse(const GAObjectId& id) = 0;
    // A stream that overwrites the stored bytes of the object from just after
    // the "/" of the key; null when there is none. The caller owns it.
    virtual GOutStream* PatchObject(const GAObjectId& id, const GName& key) = 0;
    // Replaces the contents of `out` by the numbers free for reuse.
    virtual void GetFreeObjectIDs(GTable<GAObjectId>& out) = 0;
    // The entry's own in-use flag, whatever newer sections say of the number.
    virtual bool HasInUseEntry(const GAObjectId& id) = 0;
    // Whether the object's bytes were written anew since the file was read.
    virtual bool IsRewritten(const GAObjectId& id) = 0;
    virtual bool IsInObjectStream(const GAObjectId& id) = 0;
    virtual bool IsFromXRefStream(const GAObjectId& id) = 0;
    // The object stream that holds the object; "no object" without an entry.
    virtual GAObjectId GetObjectStream(const GAObjectId& id) = 0;
    // Replaces the contents of `out` by every object stream, each once.
    virtual void GetObjectStreams(GTable<GAObjectId>& out) = 0;
    // Replaces the contents of `out` by the cross-reference streams read.
    virtual void GetXRefStreams(GTable<GAObjectId>& out) = 0;
    // Whether any classic cross-reference table was read.
    virtual bool HasXRefTable() = 0;
    // Where the revisions of the file end, ascending.
    virtual const GTable<int64_t>& GetRevisionEnds() = 0;
    // The newest trailer dictionary; an empty handle when none was read.
    virtual GADict GetTrailer() = 0;
    // The data read from the file, under any layers.
    virtual GAXRefOriginal* GetOriginal() = 0;

protected:
    GAXRef() = default;
    GAXRef(const GAXRef&) = delete;
    GAXRef& operator=(const GAXRef&) = delete;
};
