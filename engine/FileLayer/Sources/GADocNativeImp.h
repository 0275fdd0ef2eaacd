#pragma once
// A document of the engine, backed by a PDF file. It is both the document
// interface and a PDF object (of type Doc). Loading makes the file access,
// reads the cross-reference data, lays the update layer over it when the
// document may be changed and makes the object factory; the open count
// keeps it loaded, and the last Close unloads it again (the document itself
// lives on while handles hold it).
//
// The catalog, Info, version, identifiers, permissions and saves are
// answered through the object factory's trailer. A closed (unloaded)
// document refuses them with GAExLowLevelNative 1000102. A save needs the
// save writer installed in the object factory; without one it is refused
// with GAExLowLevelNative 1000001 before anything changes.
#include <cstdint>

#include "GADocImp.h"
#include "GAObjectNativeImp.h"
#include "GBuffer.h"
#include "GPathName.h"

class GADocSecuritySettings;
class GANativeObjectFactory;
class GANativePDFFile;
class GANativeStructureScan;
class GAXRef;

class GADocNativeImp : public GADocImp, public GAObjectNativeImp {
public:
    // Unloaded; `password` is tried when the file is encrypted; a temporary
    // document's file is deleted with it.
    GADocNativeImp(const GPathName& path, const GBuffer& password, bool writable, bool temporary);
    ~GADocNativeImp() override;

    // The document interface.
    int64_t Save(const GADocSaveParams& params) override;
    const GPathName& PathName() const override { return fPath; }
    GAPDFFile* GetPDFFile() override;
    void Open() override;
    void Close() override;
    void Unload() override;
    bool GetHeaderVersion(int32_t& major, int32_t& minor) override;
    void GetVersion(int32_t& major, int32_t& minor) override;
    void SetVersion(int32_t major, int32_t minor) override;
    void UpdateHeaderVersion() override;
    void GetCatalog(GADict& out) override;
    void GetInfo(GAObject& out) override;
    bool HasInfo() override;
    void GetOrCreateInfo(GADict& out) override;
    void GetObject(GAObject& out, int32_t number) override;
    bool IsModified() override { return fModified != 0; }
    void SetModified(bool modified) override { fModified = modified ? 1 : 0; }
    void BeginUntrackedChanges() override;
    void EndUntrackedChanges() override;
    void GetID(GBuffer& first, GBuffer& second) override;
    void SetID(const GBuffer& first, const GBuffer& second) override;
    GADocImp* GetDocImp() override { return this; }
    GAObjectImp* GetObjectImp() override { return this; }
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) override;
    void GetFileType(GFileType*& out) override;
    bool SetFileType(const GFileType& type) override;
    bool WasRepaired() override;
    // An object was read with a fault passed over: the file counts as
    // repaired (until the objects are read afresh).
    void NoteRepairedObject() { fRepaired = 1; }
    bool IsLinearized() override;
    bool IsEncrypted() override;
    int32_t GetEncryptionKind() override;
    void GetSecurityFilter(GString& out) override;
    int32_t GetPermissionCode() override;
    // Whether every change is allowed: the file is not encrypted or was
    // opened with the owner password.
    bool HasFullAccess();
    void OpenSecurity(const GBuffer& password) override;
    void EncryptData(GBuffer& data, int32_t number, int32_t generation) override;
    void DecryptData(GBuffer& data, int32_t number, int32_t generation) override;
    int64_t GetObjectOffsetInRevision(int32_t number, int32_t generation, int32_t revision) override;
    int64_t GetObjectOffset(int32_t number, int32_t generation) override;
    void GetRevisionOffsets(GTable<int64_t>& out) override;
    int32_t GetDocOption() override { return fDocOption; }
    void SetDocOption(int32_t option) override { fDocOption = option; }
    void SetOwnerPassword(const GBuffer& password) override;
    void SetUserPassword(const GBuffer& password) override;
    const GBuffer* GetUserPassword() override { return fPendingUserPassword; }
    const GBuffer* GetOwnerPassword() override { return fPendingOwnerPassword; }
    void SetSecuritySettings(const GADocSecuritySettings& settings) override;
    const GADocSecuritySettings* GetSecuritySettings() override { return fPendingSettings; }
    void SetNoSecurity(bool noSecurity) override { fNoSecurity = noSecurity ? 1 : 0; }
    bool GetNoSecurity() override { return fNoSecurity != 0; }
    GAObjectFactory* GetObjectFactory() override;

    // The object part: a document is valid, equivalent and walked as a
    // document; it is its own document.
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    int32_t GetType() const override { return kGADoc; }
    GADocImp* AsDoc() const override { return const_cast<GADocNativeImp*>(this); }
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;
    bool IsCompressed() const override { return false; }
    bool IsFromXRefStream() const override { return false; }
    void SetCompressed(bool) override {}
    int32_t GetReferenceCount() const override { return -1; }
    int64_t GetByteOffset() const override { return 0; }
    // A change anywhere in the document marks it modified.
    void MarkChanged() override;
    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

    // The path a document is opened or saved under: a relative one is taken
    // from the current folder (the file functions accept absolute paths only).
    static GPathName AbsolutePath(const GPathName& path);

    // Closes until the open count is 0.
    void CloseAll();
    bool IsOpen() const { return fOpenCount != 0; }
    bool IsWritable() const { return fWritable != 0; }
    bool IsTemporary() const { return fTemporary != 0; }
    int32_t GetOpenCount() const { return fOpenCount; }
    // Loads the file: file access, cross-reference data (under the update
    // layer when writable) and the object factory.
    void Load();
    void LoadIfNeeded();
    // Unloads for a save that replaces or extends the document's file: the
    // objects still held from before are cut off from the document, so that
    // none of them passes for what the saved file has under its number.
    void UnloadForSave();
    bool IsFileLoaded() const { return fFactory != nullptr; }
    // The scan of the whole file that rebuilt or completes the loaded
    // cross-reference data, made now when `create` asks for it and the
    // document has a file; null otherwise. Kept until the document unloads.
    GANativeStructureScan* GetStructureScan(bool create);

    // The factory of the loaded document; 1000102 when it is not loaded.
    GANativeObjectFactory& Factory() const;
    GAXRef* GetXRef() const { return fXRef; }
    const GBuffer& GetPassword() const { return fPassword; }
    // The password the next load opens the file with.
    void SetPassword(const GBuffer& password) { fPassword = password; }

    // The restriction of a certifying (DocMDP) signature: 65535 for none,
    // else 0, 2 or 3.
    uint16_t GetDocMDPPermission();
    // The save parameters with the document's pending security filled in.
    void PrepareSaveParams(GADocSaveParams& params);
    // A new second identifier (or two equal ones for a file without "ID";
    // none for an encrypted file without one).
    void UpdateFileID();
    void SaveFull(const GPathName& target, const GADocSaveParams& params);
    void SaveIncremental(const GPathName& target, const GADocSaveParams& params);
    // The position of the newest cross-reference section, for "Prev".
    int64_t GetPreviousXRefOffset();
    // A new empty file in the temporary folder named after the target.
    void MakeSavingTempName(const GPathName& target, GPathName& out);
    void ClearPendingSecurity();

private:
    // The header's version: whether one was found, where its digits are
    // and how long they are.
    bool ReadHeaderVersion(int64_t& digitsOffset, int32_t& digitsLength, int32_t& major, int32_t& minor);
    void DeleteLoaded();
    // The handler the file was opened with; null when it is not encrypted.
    const GAStandardSecurityHandler* SecurityHandler();
    void SupplyMissingRoot();
    GADict Trailer();

    GPathName fPath;
    GBuffer fPassword;
    int32_t fOpenCount;
    uint8_t fModified;
    uint8_t fSavedModified;
    uint8_t fWritable;
    uint8_t fTemporary;
    int32_t fRepaired;
    int32_t fUntrackedNesting;
    int32_t fDocMajor;
    int32_t fDocMinor;
    int32_t fFileMajor;
    int32_t fFileMinor;
    int32_t fDocOption;
    GBuffer* fPendingUserPassword;
    GBuffer* fPendingOwnerPassword;
    GADocSecuritySettings* fPendingSettings;
    uint8_t fNoSecurity;
    GANativeObjectFactory* fFactory;
    GANativePDFFile* fFile;
    GAXRef* fXRef;
    GANativeStructureScan* fScan;
};
