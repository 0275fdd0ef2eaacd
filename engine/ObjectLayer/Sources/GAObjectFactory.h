#pragma once
// Makes the objects of one document. The file layer's factory makes the
// file-backed objects; this base makes the in-memory (inline) objects and
// keeps every one it made in its made-objects set, freeing in batches, every
// 5000 creations, those that nothing else holds.
#include <cstdint>
#include <vector>

#include "GDict.h"
#include "GTable.h"

class GAArray;
class GAArrayIteratorImp;
class GADict;
class GADictIteratorImp;
class GADocImp;
class GAFilter;
class GAObject;
class GAObjectImp;
class GAXRef;
class GAXRefSectionFacts;
class GBuffer;
class GInStream;
class GString;

class GAObjectFactory {
public:
    // The sweep runs when the creation counter passes this.
    static constexpr int32_t kCollectInterval = 5000;

    // The factory belongs to `doc`.
    explicit GAObjectFactory(GADocImp* doc);
    // Releases the factory's reference to every object it made.
    virtual ~GAObjectFactory();
    GAObjectFactory(const GAObjectFactory&) = delete;
    GAObjectFactory& operator=(const GAObjectFactory&) = delete;

    // Every creator returns the new implementation without a reference for
    // the caller; the caller's handle takes its own.
    virtual GAObjectImp* CreateArray(int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineArray();
    // Iterators belong to the caller.
    virtual GAArrayIteratorImp* CreateArrayIterator(const GAArray& array, bool backwards) = 0;
    virtual GAArrayIteratorImp* CreateInlineArrayIterator(const GAArray& array, bool backwards);
    virtual GAObjectImp* CreateBool(bool value, int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineBool(bool value);
    virtual GAObjectImp* CreateDict(int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineDict();
    virtual GADictIteratorImp* CreateDictIterator(const GADict& dict) = 0;
    virtual GADictIteratorImp* CreateInlineDictIterator(const GADict& dict);
    virtual GAObjectImp* CreateName(const GBuffer& bytes, int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineName(const GBuffer& bytes);
    // The shared null object.
    virtual GAObjectImp* GetNull() = 0;
    virtual GAObjectImp* CreateNumber(double value, int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineNumber(double value);
    // PDFDocEncoding when that holds the text exactly, else UTF-16BE behind
    // the byte-order mark FE FF.
    virtual GAObjectImp* CreateTextString(const GString& text, int32_t mode) = 0;
    virtual GAObjectImp* CreateString(const GBuffer& bytes, int32_t mode) = 0;
    virtual GAObjectImp* CreateInlineString(const GBuffer& bytes);
    // Unless `raw` is set or the list is empty, the data is encoded through
    // the filters, which the dictionary then names. The factory takes what
    // it needs from the source before it returns.
    virtual GAObjectImp* CreateStream(const GADict& dict, GInStream& source, int32_t raw,
                                      const GTable<GAFilter>& filters) = 0;
    // A loaded object of this document equal to `object`, or null.
    virtual GAObjectImp* FindEquivalent(const GAObject& object) = 0;
    // Fails with 1000107 for an object that has no place in the file yet.
    virtual int64_t GetByteOffset(uint32_t number, uint16_t generation) = 0;
    // Unloads the loaded objects nobody holds.
    virtual void ReleaseIdleObjects() = 0;
    // Drops the loaded copy of the object and loads it again.
    virtual GAObjectImp* ReloadObject(uint32_t number, uint16_t generation) = 0;
    // The cross-reference models of all revisions, the current one last.
    virtual void GetRevisionXRefs(GTable<GAXRef*>& out) = 0;
    // How the file's cross-reference sections looked, in file order (null
    // for a document without a file, or one whose data was rebuilt).
    virtual const std::vector<GAXRefSectionFacts>* GetXRefSectionFacts() { return nullptr; }
    // Whether the document takes new streams: false for a document opened
    // read-only, whose file data has no store for them.
    virtual bool IsWritable() const { return true; }

    // Counts one in-memory creation; every kCollectInterval-th frees the
    // made objects that nothing but this factory holds.
    void Collect();
    // Frees every made object that nothing but this factory holds, again
    // and again until none is left (freeing a container can leave its
    // members unheld); returns how many were freed.
    int32_t ReleaseUnheldInlineObjects();

    GADocImp* GetDocImp() const { return fDoc; }
    int32_t GetMadeObjectCount() const { return fMade.Count(); }

    // Iterators over an in-memory container; GAExLowLevelNative 1000102
    // for a container of the other family.
    static GAArrayIteratorImp* NewInlineArrayIterator(const GAArray& array, bool backwards);
    static GADictIteratorImp* NewInlineDictIterator(const GADict& dict);

protected:
    // Counts the creation and enters a new in-memory object in the
    // made-objects set, which holds one reference to it.
    GAObjectImp* Made(GAObjectImp* object);

private:
    // One pass over the made-objects set; the number of objects freed.
    int32_t Sweep();

    GADocImp* fDoc;
    int32_t fCreationCounter;
    GDict<GAObjectImp*, uint8_t> fMade;
};
