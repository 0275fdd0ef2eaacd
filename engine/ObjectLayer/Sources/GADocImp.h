#pragma once
// The interface of a document implementation. The document is also a PDF
// object: the implementation derives from GADocImp and from an object
// implementation, whose GAObjectImp part handles point at. Every document
// keeps its undo history here.
#include <cstdint>

#include "GAUndoManager.h"
#include "GTable.h"

class GADict;
class GADocSaveParams;
class GADocSecuritySettings;
class GAObject;
class GAObjectFactory;
class GAObjectImp;
class GAPDFFile;
class GAProcessingStrategy;
class GAVisitor;
class GBuffer;
class GFileType;
class GPathName;
class GString;

class GADocImp {
public:
    GADocImp();
    virtual ~GADocImp();
    GADocImp(const GADocImp&) = delete;
    GADocImp& operator=(const GADocImp&) = delete;

    // Writes the document and sends the save messages (704, 705, 706).
    virtual int64_t Save(const GADocSaveParams& params) = 0;
    virtual const GPathName& PathName() const = 0;
    // Null for a document without a file.
    virtual GAPDFFile* GetPDFFile() = 0;
    // Loads what is not loaded and adds one user.
    virtual void Open() = 0;
    // One user fewer; at 0 sends 707 and 705, unloads and sends 708.
    virtual void Close() = 0;
    virtual void Unload() = 0;
    virtual bool GetHeaderVersion(int32_t& major, int32_t& minor) = 0;
    virtual void GetVersion(int32_t& major, int32_t& minor) = 0;
    virtual void SetVersion(int32_t major, int32_t minor) = 0;
    virtual void UpdateHeaderVersion() = 0;
    // The trailer's "Root", made when absent.
    virtual void GetCatalog(GADict& out) = 0;
    // The trailer's "Info" (the null object when absent).
    virtual void GetInfo(GAObject& out) = 0;
    virtual bool HasInfo() = 0;
    virtual void GetOrCreateInfo(GADict& out) = 0;
    virtual void GetObject(GAObject& out, int32_t number) = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;
    // Changes between the outermost pair do not mark the document modified.
    virtual void BeginUntrackedChanges() = 0;
    virtual void EndUntrackedChanges() = 0;
    virtual void GetID(GBuffer& first, GBuffer& second) = 0;
    virtual void SetID(const GBuffer& first, const GBuffer& second) = 0;
    virtual GADocImp* GetDocImp() = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
    // Walks the Info dictionary, then the catalog.
    virtual void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) = 0;
    virtual void GetFileType(GFileType*& out) = 0;
    virtual bool SetFileType(const GFileType& type) = 0;
    virtual bool WasRepaired() = 0;
    virtual bool IsLinearized() = 0;
    virtual bool IsEncrypted() = 0;
    virtual int32_t GetEncryptionKind() = 0;
    virtual void GetSecurityFilter(GString& out) = 0;
    virtual int32_t GetPermissionCode() = 0;
    virtual void OpenSecurity(const GBuffer& password) = 0;
    virtual void EncryptData(GBuffer& data, int32_t number, int32_t generation) = 0;
    virtual void DecryptData(GBuffer& data, int32_t number, int32_t generation) = 0;
    virtual int64_t GetObjectOffsetInRevision(int32_t number, int32_t generation, int32_t revision) = 0;
    virtual int64_t GetObjectOffset(int32_t number, int32_t generation) = 0;
    // One offset per revision of the file, ascending.
    virtual void GetRevisionOffsets(GTable<int64_t>& out) = 0;
    virtual int32_t GetDocOption() = 0;
    virtual void SetDocOption(int32_t option) = 0;
    virtual void SetOwnerPassword(const GBuffer& password) = 0;
    virtual void SetUserPassword(const GBuffer& password) = 0;
    // Null when not set.
    virtual const GBuffer* GetUserPassword() = 0;
    virtual const GBuffer* GetOwnerPassword() = 0;
    virtual void SetSecuritySettings(const GADocSecuritySettings& settings) = 0;
    virtual const GADocSecuritySettings* GetSecuritySettings() = 0;
    virtual void SetNoSecurity(bool noSecurity) = 0;
    virtual bool GetNoSecurity() = 0;
    virtual GAObjectFactory* GetObjectFactory() = 0;

    GAUndoManager& GetUndoManager() { return fUndoManager; }

    // Whether nothing but one holder (the document factory's table) keeps
    // the document. In-memory objects that only the object factory still
    // holds are dropped first: each of them holds the document, and left
    // alone until the factory's next sweep they would keep it forever.
    bool IsIdle();

    // The permission summary of a document: from the standard security
    // handler's revision (0 when not encrypted), the Encrypt dictionary's
    // "P", the DocMDP permission level (-1 without a DocMDP signature) and
    // whether the handler encrypts metadata.
    static int32_t SummarizePermissions(int32_t revision, int32_t permissions, int32_t docMDP,
                                        bool encryptMetadata);

private:
    GAUndoManager fUndoManager;
};
