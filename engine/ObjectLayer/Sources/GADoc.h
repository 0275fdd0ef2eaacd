#pragma once
// The handle of a document: a counted pointer to the document's object part
// (a document is a PDF object of type Doc) and the handle's own ModDateSet
// flag. A default handle is empty; Open fills it with a new document.
#include <cstdint>

#include "GAObject.h"
#include "GDict.h"
#include "GTable.h"

class GADict;
class GADocImp;
class GADocSaveParams;
class GAObjectFactory;
class GAPDFFile;
class GAProcessingStrategy;
class GAUndoManager;
class GAVisitor;
class GBuffer;
class GDate;
class GFileType;
class GPathName;
class GString;

class GADoc : public GAObject {
public:
    // An empty handle.
    GADoc();
    // Opens the file through the document factory, writable; the document's
    // open count is then 1.
    explicit GADoc(const GPathName& path);
    // `options` are the open options (the password bytes); `mode` 1 opens
    // for change, 0 read-only.
    GADoc(const GPathName& path, const GBuffer& options, int32_t mode);
    // Throws GAExWrongObjectType when the object is not a document.
    explicit GADoc(const GAObject& object);
    // Takes a reference to the document (null gives an empty handle).
    explicit GADoc(GADocImp* doc);
    // The handle of a document object with the given flag.
    GADoc(GAObjectImp* docObject, uint8_t modDateSet);

    // The engine's scratch document (empty while the object layer is not started).
    static GADoc GetScratchDoc();

    GADocImp* GetDocImp() const;
    bool IsModDateSet() const { return fModDateSet != 0; }

    // An empty handle gets a new empty document (with a creation date);
    // otherwise the document gets one more user.
    void Open();
    void Close() const;
    // Stamps "ModDate" with the current time unless SetModDate was called
    // through this handle since the last save.
    int64_t Save(const GADocSaveParams& params);
    void SetCreationDate(const GDate& date) const;
    void SetModDate(const GDate& date);
    // The Info dictionary's "CreationDate"; false without Info or when the
    // value is not a string.
    bool GetCreationDate(GDate& out) const;

    GAUndoManager& GetUndoManager() const;
    GAObjectFactory* GetObjectFactory() const;
    // 0 for a direct object.
    int64_t GetObjectOffset(const GAObject& object) const;
    int64_t GetObjectOffset(int32_t number, int32_t generation) const;
    // Empty when the offsets cannot be read.
    GTable<int64_t>& GetRevisionOffsets(GTable<int64_t>& out) const;
    // The revision whose offset lies less than 7 bytes from `offset`, or -1.
    int32_t FindRevision(int64_t offset) const;
    void SetDocOption(int32_t option) const;

    const GPathName& PathName() const;
    GAPDFFile* GetPDFFile() const;
    bool GetHeaderVersion(int32_t& major, int32_t& minor) const;
    void GetVersion(int32_t& major, int32_t& minor) const;
    void SetVersion(int32_t major, int32_t minor) const;
    GADict& GetCatalog(GADict& out) const;
    GAObject& GetInfo(GAObject& out) const;
    bool HasInfo() const;
    GADict& GetOrCreateInfo(GADict& out) const;
    GAObject& GetObject(GAObject& out, int32_t number) const;
    bool IsModified() const;
    void SetModified(bool modified) const;
    void BeginUntrackedChanges() const;
    void EndUntrackedChanges() const;
    void GetID(GBuffer& first, GBuffer& second) const;
    void SetID(const GBuffer& first, const GBuffer& second) const;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    void GetFileType(GFileType*& out) const;
    bool SetFileType(const GFileType& type) const;
    bool WasRepaired() const;
    bool IsLinearized() const;
    // Optimized for Fast Web View: the linearization parameter dictionary's
    // "L" is a number equal to the file's length; false when reading it
    // fails.
    bool IsFastWebView() const;
    bool IsEncrypted() const;
    int32_t GetEncryptionKind() const;
    GString& GetSecurityFilter(GString& out) const;
    int32_t GetPermissionCode() const;
    void EncryptData(GBuffer& data, int32_t number, int32_t generation) const;
    void DecryptData(GBuffer& data, int32_t number, int32_t generation) const;
    int64_t GetObjectOffsetInRevision(int32_t number, int32_t generation, int32_t revision) const;

private:
    GADocImp* Imp() const;

    uint8_t fModDateSet;
};

// Documents key tables by the identity of their implementation.
template <>
struct GDictTraits<GADoc> {
    static size_t Hash(const GADoc& key) {
        return static_cast<size_t>(reinterpret_cast<uintptr_t>(key.GetObjectImp()));
    }
    static bool Equal(const GADoc& a, const GADoc& b) { return a.GetObjectImp() == b.GetObjectImp(); }
};
