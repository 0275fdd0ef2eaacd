#pragma once
// The object factory of a file-backed document. It makes the document's
// file-backed objects in the three creation modes, keeps the object table
// (object id to loaded object) and loads each object from the file the
// first time it is asked for: from its offset through the object parser,
// or, for an object kept in an object stream, by loading that whole object
// stream.
//
// It keeps memory bounded: every 50,000 loads and creations, and when the
// engine signals low memory, it drops the objects nobody but the table
// holds, writing changed ones to the document's temporary object store
// first. It counts the references that loaded containers hold to the
// objects it created and deletes those nothing points to any more, keeps
// per-object overrides of the compressed flag, and gives access to the
// trailer, the catalog, the Info dictionary, the linearization dictionary
// and the cross-reference data of earlier revisions.
//
// Every id-keyed table compares object number and generation only.
#include <cstdint>

#include "GADict.h"
#include "GANativeFactoryBase.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GDict.h"
#include "GEmptyMessage.h"
#include "GReceiver.h"
#include "GTable.h"

class GADictNativeImp;
class GADocNativeImp;
class GADocSaveParams;
class GAObjectNativeImp;
class GAStandardSecurityHandler;
class GAXRef;
class GAXRefOriginal;
class GOutStream;

class GANativeObjectFactory : public GANativeFactoryBase, public GReceiver<GEmptyMessage> {
public:
    // The engine's low-memory signal.
    static constexpr int32_t kLowMemorySignal = 102;
    // Loads and indirect creations between two purges.
    static constexpr int32_t kPurgeInterval = 50000;
    // How deep the loading of one object stream may lead into the loading
    // of another (its Length or its filter parameters kept in a further
    // object stream); real files never nest them at all.
    static constexpr int32_t kMaxObjectStreamNesting = 16;

    // The writer of saves: the whole document (`incremental` false) or the
    // update of an incremental save, every offset it writes being
    // `baseOffset` plus the position in `out`.
    typedef void (*SaveWriter)(GANativeObjectFactory& factory, GOutStream& out, int64_t baseOffset,
                               const GADocSaveParams& params, bool incremental);

    // Takes the document's cross-reference data and connects to the
    // low-memory signal.
    explicit GANativeObjectFactory(GADocNativeImp* doc);
    ~GANativeObjectFactory() override;

    bool IsWritable() const override;

    // Creation: mode 2 makes in-memory objects; mode 1 (or any mode but 0
    // and 2) an indirect object with a new number, entered in the object
    // table and recorded for undo; mode 0 a direct object of no indirect
    // object. A read-only document numbers new objects above its highest
    // number once its free numbers are used up.
    GAObjectImp* CreateArray(int32_t mode) override;
    GAArrayIteratorImp* CreateArrayIterator(const GAArray& array, bool backwards) override;
    GAObjectImp* CreateBool(bool value, int32_t mode) override;
    GAObjectImp* CreateDict(int32_t mode) override;
    GADictIteratorImp* CreateDictIterator(const GADict& dict) override;
    GAObjectImp* CreateName(const GBuffer& bytes, int32_t mode) override;
    GAObjectImp* GetNull() override;
    GAObjectImp* CreateNumber(double value, int32_t mode) override;
    GAObjectImp* CreateTextString(const GString& text, int32_t mode) override;
    GAObjectImp* CreateString(const GBuffer& bytes, int32_t mode) override;
    // Writes the stream to the temporary object store at once, so that its
    // data never stays in memory (1000104 in a read-only document, except
    // within a SaveElsewhereScope). The dictionary becomes the stream's own:
    // it must be a direct dictionary of this document that belongs to no
    // container (an in-memory one is copied into the document first).
    GAObjectImp* CreateStream(const GADict& dict, GInStream& source, int32_t raw,
                              const GTable<GAFilter>& filters) override;

    // Marks a full save into a file other than the document's own. The
    // streams the save writer makes for it (object streams, the hint
    // stream) are no changes of the document: a read-only document, which
    // has no temporary store, keeps their data in memory instead of
    // refusing them. A writable document stores them as before.
    // A scope made with `elsewhere` false marks nothing.
    class SaveElsewhereScope {
    public:
        SaveElsewhereScope(GANativeObjectFactory& factory, bool elsewhere) : fFactory(factory), fMarks(elsewhere) {
            if (fMarks) ++fFactory.fSavingElsewhere;
        }
        ~SaveElsewhereScope() {
            if (fMarks) --fFactory.fSavingElsewhere;
        }
        SaveElsewhereScope(const SaveElsewhereScope&) = delete;
        SaveElsewhereScope& operator=(const SaveElsewhereScope&) = delete;

    private:
        GANativeObjectFactory& fFactory;
        bool fMarks;
    };
    // Marks the writing of a save (WriteDocument makes one). The writer walks
    // every object several times (the fix-up of the catalog, the gathering,
    // the writing); dropping objects between those walks only makes the next
    // walk load them again, so the purge that falls due during a save waits
    // until it ends. The low-memory signal still purges at once.
    //
    // The large objects are the exception (see ReleaseIdleSaveLoads): they
    // hold most of a document's memory in few objects, so reading them again
    // costs little beside holding them all at once.
    class SaveScope {
    public:
        explicit SaveScope(GANativeObjectFactory& factory) : fFactory(factory) { ++fFactory.fSaving; }
        ~SaveScope() {
            if (--fFactory.fSaving == 0) fFactory.fSaveLoads.RemoveAll();
        }
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

    private:
        GANativeObjectFactory& fFactory;
    };
    GAObjectImp* FindEquivalent(const GAObject& object) override;
    // 1000107 for an object that has no place in the file.
    int64_t GetByteOffset(uint32_t number, uint16_t generation) override;
    void ReleaseIdleObjects() override;
    GAObjectImp* ReloadObject(uint32_t number, uint16_t generation) override;
    void GetRevisionXRefs(GTable<GAXRef*>& out) override;
    const std::vector<GAXRefSectionFacts>* GetXRefSectionFacts() override;

    GAObjectImp* GetObject(const GAObjectId& id) override;
    bool IsLoaded(const GAObjectId& id) override;
    void RegisterReference(const GAObjectId& id) override;
    void UnregisterReference(const GAObjectId& id) override;
    int32_t GetReferenceCount(const GAObjectImp* object) override;
    bool IsCompressed(const GAObjectId& id) override;
    bool IsFromXRefStream(const GAObjectId& id) override;
    void SetCompressed(const GAObjectId& id, bool compressed) override;
    // Forgets every override; the end of a save.
    void ClearCompressionOverrides();

    // The offset of the object in an earlier revision (0 is the oldest);
    // 1000107 when that revision has no such object in use.
    int64_t GetByteOffsetInRevision(const GAObjectId& id, int32_t revision);
    void GetRevisionOffsets(GTable<int64_t>& out);
    // The in-memory string of bytes, or a file-backed one.
    GAObjectImp* CreateStringObject(const GBuffer& bytes, int32_t mode);

    // The generation a new reference to `number` gets: that of the
    // cross-reference data while the generation gate is open, else 0.
    uint16_t GetGeneration(uint32_t number);
    // Lowered by a full save for its duration.
    void CloseGenerationGate() { --fGenerationGate; }
    void OpenGenerationGate() { ++fGenerationGate; }

    // The trailer of the cross-reference data, taken once (an empty
    // dictionary when the data has none), with the encryption state built
    // from it with the document's password. When that fails (a wrong
    // password, an unusable "Encrypt") the error passes on and the next
    // call tries again: no object of an encrypted file is ever read without
    // its handler.
    GADict GetTrailer();
    // The trailer's "Root"; a writable document without a catalog gets a
    // new indirect dictionary there.
    GAObject GetRoot();
    GAObject GetInfo();
    bool HasEncrypt();
    GAObject GetID();
    // GAExWrongObjectType when "Encrypt" is not a dictionary.
    GADict GetEncryptDict();
    // Builds the security state again with another password, taking the
    // trailer first when it was not taken yet.
    void InitSecurityWithPassword(const GBuffer& password);
    // The encryption state. The current handler decrypts what is loaded;
    // a save turns its parameters into a pending change
    // (PrepareSecurityForSave), writes that change into the trailer's
    // "Encrypt" entry (WriteEncryptDict) and encrypts every object with the
    // handler GetEncryptor gives; after a full save the pending handler
    // becomes the current one (CommitPendingSecurity).
    //
    // Builds the current handler from the trailer's "Encrypt" (nothing
    // without one): 1000124 for entries of the wrong type, the handler's
    // own errors (1000119 to 1000124) otherwise. A handler that cannot be
    // built leaves the current one as it was.
    void InitSecurity(const GBuffer& password);
    // Turns the save's passwords, settings and NoSecurity into a pending
    // change, dropping any change an earlier save left pending. An
    // incremental update keeps the file's encryption: the objects it does
    // not write stay under the file's key. 1000126 when the document was
    // not opened with both passwords and its passwords are to change.
    void PrepareSecurityForSave(const GADocSaveParams& params);
    // Takes ownership; null means the next save writes no encryption.
    void SetPendingSecurity(GAStandardSecurityHandler* handler);
    // Writes a pending change into the trailer: a new or updated "Encrypt"
    // dictionary, or none.
    void WriteEncryptDict();
    // After a full save: the pending handler becomes the current one and the
    // document is reloaded with its password (1000126 when that password is
    // not known). Nothing when no change is pending.
    void CommitPendingSecurity();
    // The handler that decrypts (encrypts) the object, null for none; a
    // null object asks for the handler itself.
    GAStandardSecurityHandler* GetDecryptor(const GAObjectImp* object);
    GAStandardSecurityHandler* GetEncryptor(const GAObjectImp* object);
    // False for the trailer's "Encrypt" value, the cross-reference streams
    // and, when the handler leaves metadata plain, the catalog's metadata.
    bool ShouldEncrypt(const GAObjectImp* object, const GAStandardSecurityHandler& handler);
    bool IsXRefStream(const GAObjectImp* object);
    bool IsCatalogMetadata(const GAObjectImp* object);
    // Whether a security change waits for the next save.
    bool IsSecurityPending() const { return fSecurityPending; }

    // The first object of the file when it is a linearization dictionary,
    // else the null object.
    GAObject GetLinearizationDict();
    // The cross-reference data of a revision, read on first use; the
    // current data for the newest; null for an index out of range.
    GAXRef* GetRevisionXRef(int32_t revision);

    // Writes the object to the temporary object store and drops it.
    void FlushObject(GAObjectNativeImp* object);
    // Empties a container, gives its number back and drops it.
    void DeleteObject(GAObjectNativeImp* object);
    // Deletes the created objects that nothing holds and nothing refers to.
    bool DeleteUnreferencedObjects();
    // Drops every object only the table holds, changed or not.
    void UnloadIdleObjects();
    // Counts one load or creation and purges every kPurgeInterval-th time
    // (outside a save, see SaveScope).
    void PurgeIfDue();
    // Objects of at least this many parts that a save reads from the file
    // are let go again once they are idle.
    static constexpr int64_t kSaveReleaseParts = 256;
    // Drops the large objects read since the save began that nothing but
    // the table holds and that are unchanged: the next use reads them again.
    // For the points of a save where no caller keeps a bare pointer to an
    // object (between two objects of a walk, after an object is written).
    void ReleaseIdleSaveLoads();

    // Writes the document (or its update) with the installed writer; a
    // GAExLowLevelNative 1000001 naming `target` when none is installed.
    void WriteDocument(GOutStream& out, int64_t baseOffset, const GADocSaveParams& params, bool incremental);
    // Installs the process-wide save writer (null for none).
    static void SetSaveWriter(SaveWriter writer);
    static SaveWriter GetSaveWriter();

    // Cuts every loaded object, and what it holds, off the document, just
    // before the factory goes: one still held afterwards raises 1000102
    // wherever it needs its document. A save that replaces or extends the
    // document's file leaves such objects standing for what the reloaded
    // document may have under other numbers.
    void DetachObjects();

    GAXRef* GetXRef() const { return fXRef; }
    GADocNativeImp* GetDocument() const { return fDocument; }
    int32_t GetLoadedCount() const { return fObjects.Count(); }
    // The objects parsed from the file or the store since the factory was
    // made (object streams count once, with every object they hold).
    int32_t GetParseCount() const { return fParseCount; }

    // The low-memory message: purges now when no factory operation runs.
    void Receive(int32_t id, const GEmptyMessage& message) override;

private:
    // Deletes unreferenced objects and drops or stores those only the
    // table holds.
    void Purge();
    // Drops the object when only the table holds it and it is unchanged, or
    // (with `canFlush`) writes a changed one to the store first; false when
    // it stays.
    bool DropIfIdle(GAObjectImp* object, bool canFlush);
    // Marks a factory operation for the low-memory handler.
    class BusyScope {
    public:
        explicit BusyScope(GANativeObjectFactory& factory) : fFactory(factory) { --fFactory.fBusyDepth; }
        ~BusyScope() { ++fFactory.fBusyDepth; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        GANativeObjectFactory& fFactory;
    };

    // The id of a new object of the mode (a new number for mode 1).
    GAObjectId NewId(int32_t mode);
    // Gives a new object its document and, when indirect, its table entry,
    // its count and its undo record.
    GAObjectImp* Enter(GAObjectNativeImp* object, int32_t mode);
    // Records the creation of an indirect object for undo.
    void RecordCreation(GAObjectImp* object);
    // Writes a new stream's object (its dictionary with the Length
    // placeholder, then the data) to the temporary store; returns the data's
    // length and adds the bytes before the data to header.
    int64_t StoreStream(const GAObjectId& id, GADictNativeImp& dict, GInStream& data, int64_t& header);
    // Overwrites the stored placeholder with the real Length entry.
    void PatchStoredLength(const GAObjectId& id, const GAObject& number, bool indirectLength, int64_t length);
    // Loads an object from the file or the store (not from an object
    // stream); the shared null object when there is none.
    GAObjectImp* Load(const GAObjectId& id);
    // Loads every object of the object stream that the data still places
    // there.
    void LoadObjectStream(const GAObjectId& streamId);
    // Takes the object out of the table, the counts and the overrides.
    void Drop(GAObjectImp* object, bool overridesToo);
    // The objects of the table, each held by a handle for the walk.
    void CopyTable(GTable<GAObject>& out) const;
    void DeleteRevisions();

    GADocNativeImp* fDocument;
    int32_t fPurgeCount;
    int32_t fBusyDepth;
    GDict<GAObjectId, GAObjectImp*> fObjects;          // counted
    GDict<const GAObjectImp*, int32_t> fReferenceCounts;
    GDict<GAObjectId, bool> fOverrides;
    GAXRef* fXRef;  // the document's
    int32_t fGenerationGate;
    GTable<GAXRefOriginal*> fRevisions;  // owned
    GADict fTrailer;
    // The object streams being loaded, innermost last.
    GTable<uint32_t> fLoadingStreams;
    int32_t fParseCount;
    // The last number given to a new object of a read-only document.
    uint32_t fNextReadOnlyNumber;
    // The encryption state: the handler of the file as read, and the change
    // the next save applies (a null pending handler removes the encryption).
    GAStandardSecurityHandler* fSecurity;         // owned
    bool fSecurityPending;
    GAStandardSecurityHandler* fPendingSecurity;  // owned
    // The file's cross-reference streams, listed on first use.
    GTable<GAObjectId>* fXRefStreams;  // owned
    // Set while the catalog is looked up for IsCatalogMetadata: the objects
    // that lookup loads are no metadata.
    bool fFindingCatalogMetadata;
    // Open SaveElsewhereScopes.
    int32_t fSavingElsewhere;
    int32_t fSaving;
    // The large objects read during the save, not yet let go.
    GTable<GAObjectId> fSaveLoads;
};
