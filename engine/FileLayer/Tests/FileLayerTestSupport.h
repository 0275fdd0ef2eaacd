#pragma once
// Test doubles for the file-backed objects: a document and a native object
// factory standing in for the file layer's, with an object table, container
// reference counts, compression flags and a loader the test supplies, so
// that objects can be loaded "from the file" on demand.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GADocImp.h"
#include "GANativeFactoryBase.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GARenumbering.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GOutStream.h"
#include "GPathName.h"
#include "GString.h"
#include "OvTestSupport.h"

class GAObjectNativeImp;

namespace nativetest {

class TestNativeFactory : public GANativeFactoryBase {
public:
    explicit TestNativeFactory(GADocImp* doc);
    ~TestNativeFactory() override;

    // GAObjectFactory
    GAObjectImp* CreateArray(int32_t mode) override;
    GAArrayIteratorImp* CreateArrayIterator(const GAArray& array, bool backwards) override;
    GAObjectImp* CreateBool(bool value, int32_t mode) override;
    GAObjectImp* CreateDict(int32_t mode) override;
    GADictIteratorImp* CreateDictIterator(const GADict& dict) override;
    GAObjectImp* CreateName(const GBuffer& bytes, int32_t mode) override;
    GAObjectImp* GetNull() override { return GetNullObject(); }
    GAObjectImp* CreateNumber(double value, int32_t mode) override;
    GAObjectImp* CreateTextString(const GString& text, int32_t mode) override;
    GAObjectImp* CreateString(const GBuffer& bytes, int32_t mode) override;
    // Keeps the (already encoded) data in memory; Length is set to its size.
    GAObjectImp* CreateStream(const GADict& dict, GInStream& source, int32_t raw,
                              const GTable<GAFilter>& filters) override;
    GAObjectImp* FindEquivalent(const GAObject&) override { return nullptr; }
    // From `offsets`; 1000107 for an id that is not there.
    int64_t GetByteOffset(uint32_t number, uint16_t generation) override;
    void ReleaseIdleObjects() override {}
    GAObjectImp* ReloadObject(uint32_t number, uint16_t generation) override;
    void GetRevisionXRefs(GTable<GAXRef*>&) override {}

    // GANativeFactoryBase
    GAObjectImp* GetObject(const GAObjectId& id) override;
    bool IsLoaded(const GAObjectId& id) override;
    void RegisterReference(const GAObjectId& id) override;
    void UnregisterReference(const GAObjectId& id) override;
    int32_t GetReferenceCount(const GAObjectImp* object) override;
    bool IsCompressed(const GAObjectId& id) override;
    bool IsFromXRefStream(const GAObjectId& id) override;
    void SetCompressed(const GAObjectId& id, bool compressed) override;

    // Enters an object as if it had been loaded from the file: the table
    // holds it, it gets the document, it has no reference count.
    void EnterLoaded(GAObjectImp* object);
    // Drops the table's reference (as a purge would).
    void Unload(const GAObjectId& id);
    int32_t LoadedCount() const { return fTable.Count(); }

    // Makes the object of an id that is not loaded, or null when the "file"
    // has none; the result gets the id, the document and a table entry.
    std::function<GAObjectImp*(const GAObjectId&)> loader;
    int32_t loads = 0;
    // What the cross-reference entries say, by object number.
    std::set<uint32_t> inObjectStream;
    std::set<uint32_t> fromXRefStream;
    GDict<GAObjectId, int64_t> offsets;

private:
    GAObjectImp* Made(GAObjectImp* object, int32_t mode);
    GAObjectId NewId(int32_t mode);

    GDict<GAObjectId, GAObjectImp*> fTable;  // counted
    GDict<const GAObjectImp*, int32_t> fCounts;
    GDict<GAObjectId, bool> fOverrides;
    uint32_t fNextNumber = 0;
};

class TestNativeDoc : public GADocImp, public GAObjectImp {
public:
    TestNativeDoc();
    ~TestNativeDoc() override;

    TestNativeFactory* Factory() { return fFactory; }
    void SetPath(const GPathName& path) { fPath = path; }

    // GADocImp
    int64_t Save(const GADocSaveParams&) override { return 0; }
    const GPathName& PathName() const override { return fPath; }
    GAPDFFile* GetPDFFile() override { return nullptr; }
    void Open() override {}
    void Close() override {}
    void Unload() override {}
    bool GetHeaderVersion(int32_t& major, int32_t& minor) override;
    void GetVersion(int32_t& major, int32_t& minor) override;
    void SetVersion(int32_t, int32_t) override {}
    void UpdateHeaderVersion() override {}
    void GetCatalog(GADict& out) override;
    void GetInfo(GAObject& out) override { out = GAObject(); }
    bool HasInfo() override { return false; }
    void GetOrCreateInfo(GADict& out) override;
    void GetObject(GAObject& out, int32_t number) override;
    bool IsModified() override { return fModified; }
    void SetModified(bool modified) override { fModified = modified; }
    void BeginUntrackedChanges() override {}
    void EndUntrackedChanges() override {}
    void GetID(GBuffer&, GBuffer&) override {}
    void SetID(const GBuffer&, const GBuffer&) override {}
    GADocImp* GetDocImp() override { return this; }
    GAObjectImp* GetObjectImp() override { return this; }
    void Accept(GAVisitor&, GAProcessingStrategy&) override {}
    void GetFileType(GFileType*& out) override { out = nullptr; }
    bool SetFileType(const GFileType&) override { return true; }
    bool WasRepaired() override { return false; }
    bool IsLinearized() override { return false; }
    bool IsEncrypted() override { return false; }
    int32_t GetEncryptionKind() override { return 1; }
    void GetSecurityFilter(GString& out) override { out.Clear(); }
    int32_t GetPermissionCode() override { return -1; }
    void OpenSecurity(const GBuffer&) override {}
    void EncryptData(GBuffer&, int32_t, int32_t) override {}
    void DecryptData(GBuffer&, int32_t, int32_t) override {}
    int64_t GetObjectOffsetInRevision(int32_t, int32_t, int32_t) override { return 0; }
    int64_t GetObjectOffset(int32_t, int32_t) override { return 0; }
    void GetRevisionOffsets(GTable<int64_t>& out) override { out.RemoveAll(); }
    int32_t GetDocOption() override { return 0; }
    void SetDocOption(int32_t) override {}
    void SetOwnerPassword(const GBuffer&) override {}
    void SetUserPassword(const GBuffer&) override {}
    const GBuffer* GetUserPassword() override { return nullptr; }
    const GBuffer* GetOwnerPassword() override { return nullptr; }
    void SetSecuritySettings(const GADocSecuritySettings&) override {}
    const GADocSecuritySettings* GetSecuritySettings() override { return nullptr; }
    void SetNoSecurity(bool) override {}
    bool GetNoSecurity() override { return false; }
    GAObjectFactory* GetObjectFactory() override { return fFactory; }

    // GAObjectImp
    GAObjectImp* CopyTo(int32_t, const GADoc&, GACopyTable&) const override { return nullptr; }
    GAObjectImp* Clone(GACloneStrategy&, const GADoc&) const override { return nullptr; }
    bool IsLoaded() const override { return true; }
    int32_t GetType() const override { return kGADoc; }
    int32_t GetCreationMode() const override { return kGAIndirect; }
    bool IsIndirect() const override { return true; }
    bool IsDirect() const override { return false; }
    bool IsInline() const override { return false; }
    bool IsCompressed() const override { return false; }
    bool IsFromXRefStream() const override { return false; }
    void SetCompressed(bool) override {}
    uint32_t GetObjectNumber() const override { return 0; }
    uint16_t GetGeneration() const override { return 0; }
    GADoc GetDoc() const override { return GADoc(const_cast<TestNativeDoc*>(this)); }
    int32_t GetReferenceCount() const override { return -1; }
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy&) const override { return 0; }
    void Accept(GAVisitor&, GAProcessingStrategy&) const override {}
    GAArrayImp* AsArray() const override { return nullptr; }
    GABoolImp* AsBool() const override { return nullptr; }
    GADictImp* AsDict() const override { return nullptr; }
    GADocImp* AsDoc() const override { return const_cast<TestNativeDoc*>(this); }
    GANameImp* AsName() const override { return nullptr; }
    GANullImp* AsNull() const override { return nullptr; }
    GANumberImp* AsNumber() const override { return nullptr; }
    GAStreamImp* AsStream() const override { return nullptr; }
    GAStringImp* AsString() const override { return nullptr; }
    int64_t GetByteOffset() const override { return 0; }

private:
    GPathName fPath;
    bool fModified = false;
    TestNativeFactory* fFactory;
    GADict fCatalog;
};

// New documents are test documents.
class TestNativeDocFactory : public GADocFactory {
public:
    GADocImp* OpenDocument(const GPathName& path, const GBuffer& options, int32_t mode) override;
    GADocImp* NewDocument() override { return new TestNativeDoc(); }
    void GetTempFolder(GPathName& out) override { out = GPathName(); }
};

// Renumbering by a plain table.
class TestRenumbering : public GARenumbering {
public:
    bool Lookup(const GAObjectId& id, GAObjectId& saved) const override { return fTable.Get(id, saved); }
    void Add(uint32_t number, uint16_t generation, uint32_t savedNumber, uint16_t savedGeneration) {
        fTable.Set(GAObjectId(number, generation), GAObjectId(savedNumber, savedGeneration));
    }

private:
    GDict<GAObjectId, GAObjectId> fTable;
};

// Starts the object layer (with the test document factory and the parser)
// and makes two documents.
class NativeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestNativeDoc* Doc() const { return static_cast<TestNativeDoc*>(fDoc.GetDocImp()); }
    TestNativeFactory* Factory() const { return Doc()->Factory(); }

    GADoc fDoc;
    GADoc fOther;
};

// ---------------------------------------------------------------------------
// Helpers

inline GBuffer Bytes(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }
inline std::string Str(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}
std::string Utf8(const GString& s);

inline GAObjectId IdOf(const GAObject& object) { return GAObjectId(object.GetObjectNumber(), object.GetGeneration()); }

// The native part of a handle's object.
GAObjectNativeImp* NativeOf(const GAObject& object);
// What Write produces for the object, and the byte count it returned.
std::string Written(const GAObject& object, const GARenumbering* renumbering = nullptr, int64_t* count = nullptr);
// The whole data of a stream.
std::string ReadAll(GInStream& stream);

// Runs a program with arguments (no shell); its standard output, or an
// empty optional-like flag: `ok` is false when it could not run or failed.
std::string RunTool(const std::vector<std::string>& argv, bool& ok);
using ovtest::HaveTool;

// Compares objects read here with what an independent reader (qpdf's JSON
// of the same file, at `jsonPath`) holds for their object numbers, leaf by
// leaf; every difference is a test failure naming `what`. Returns the
// number of leaves compared.
int32_t CompareWithQpdfJson(const std::string& jsonPath, const std::vector<uint32_t>& numbers,
                            const std::vector<GAObject>& objects, const std::string& what);

}  // namespace nativetest
