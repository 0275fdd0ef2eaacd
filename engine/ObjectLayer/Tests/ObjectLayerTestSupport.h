/*
 * Lets a test drive the object layer without files and see what the layer asked for.
 * ObjectLayerTest is the way in: it gives an open document, whose TestObjectFactory makes the
 * objects a test creates through handles. The strategies and visitors are then passed to an
 * object's Accept, Hash, Clone or IsEquivalent and give fixed answers or keep a record in public
 * fields. The object factory exists from the first Open of a document to its last Close, so
 * non-inline objects must be created in that span and must not outlive the document they point to.
 */
#pragma once
// Test doubles of the object layer's tests: a document and its object
// factory standing in for the file-backed ones, a document factory that
// keeps its documents in a table, and small strategies and visitors.
//
// Document objects (creation modes 0 and 1) are the in-memory classes
// answering as file-backed objects do: not inline, direct or indirect, and
// holding their document without a reference. Their edits are recorded for
// undo like those of real document objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GAArrayInlineImp.h"
#include "GABool.h"
#include "GABoolInlineImp.h"
#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADictInlineImp.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GADocImp.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GAEquivalenceStrategy.h"
#include "GAHashingStrategy.h"
#include "GAName.h"
#include "GANameInlineImp.h"
#include "GANull.h"
#include "GANumber.h"
#include "GANumberInlineImp.h"
#include "GAObject.h"
#include "GAObjectFactory.h"
#include "GAObjectLayer.h"
#include "GAProcessingStrategy.h"
#include "GAStream.h"
#include "GAStreamImp.h"
#include "GAString.h"
#include "GAStringInlineImp.h"
#include "GAVisitor.h"
#include "GBuffer.h"
#include "GName.h"
#include "GPathName.h"
#include "GPair.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace objtest {

// ---------------------------------------------------------------------------
// Document objects

template <class Inline>
class DocObject : public Inline {
public:
    // The inline base gets an empty document, because the owner is kept here in fDoc instead. The
    // remaining arguments go on to the base, such as the value of a boolean or the bytes of a
    // name.
    template <class... Args>
    DocObject(GADocImp* doc, int32_t mode, uint32_t number, Args&&... args)
        : Inline(GADoc(), std::forward<Args>(args)...), fDoc(doc), fMode(mode), fNumber(number) {}

    bool IsInline() const override { return false; }
    int32_t GetCreationMode() const override { return fMode; }
    bool IsIndirect() const override { return fMode == kGAIndirect; }
    // Each mode other than kGAIndirect counts as direct. The factory does not build a DocObject
    // for kGAInline, so in practice that leaves kGADirect.
    bool IsDirect() const override { return fMode != kGAIndirect; }
    uint32_t GetObjectNumber() const override { return fNumber; }
    GADoc GetDoc() const override { return GADoc(fDoc); }

private:
    // The document must therefore outlive the object. A counted pointer would form a ring with the
    // catalog, which the document holds, and neither would be freed.
    GADocImp* fDoc;  // not counted, as file-backed objects hold their document
    int32_t fMode;
    // Zero for direct objects; indirect ones are numbered from 1 by the factory.
    uint32_t fNumber;
};

// A stream whose stored bytes are its data.
class TestStreamImp : public GAStreamImp, public GAObjectInlineImp {
public:
    TestStreamImp(GADocImp* doc, const GADict& dict, const GBuffer& data);

    // Hands out a handle to the stream's own dictionary, not a copy, so an edit through it shows
    // in the stream.
    void GetDict(GADict& out) const override { out = fDict; }
    void GetData(GBuffer& out) const override { out = fData; }
    // Leads from the stream side of the class to the object side, which are two separate bases of
    // one object.
    GAObjectImp* GetObjectImp() override { return this; }
    GInStream* GetInStream(bool decode) const override;
    // The table is left as it was given, so a caller should pass an empty one.
    void GetFilters(GTable<GAFilter>&) const override {}

    bool IsInline() const override { return false; }
    // A stream is indirect whatever mode the rest of a test uses, as PDF requires of streams.
    int32_t GetCreationMode() const override { return kGAIndirect; }
    bool IsIndirect() const override { return true; }
    bool IsDirect() const override { return false; }
    // The same number for each stream, so two streams in a test cannot be told apart by it.
    uint32_t GetObjectNumber() const override { return 900; }
    GADoc GetDoc() const override { return GADoc(fDoc); }
    int32_t GetType() const override { return kGAStream; }
    // The cast is needed because handles work on non-const objects while the accessors are const.
    GAStreamImp* AsStream() const override { return const_cast<TestStreamImp*>(this); }
    GAObjectImp* CopyTo(int32_t, const GADoc&, GACopyTable&) const override;
    GAObjectImp* Clone(GACloneStrategy&, const GADoc&) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

private:
    // Not counted, as in DocObject, so the document must outlive the stream.
    GADocImp* fDoc;
    GADict fDict;
    GBuffer fData;
};

// Belongs to one TestDocImp, which creates it in Open and deletes it when unloading. Tests set the
// public handles to steer the answers and read the other fields to see what was asked; both are
// gone once the document is closed, so read them before that.
class TestObjectFactory : public GAObjectFactory {
public:
    explicit TestObjectFactory(GADocImp* doc) : GAObjectFactory(doc) {}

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
    GAObjectImp* CreateStream(const GADict& dict, GInStream& source, int32_t raw,
                              const GTable<GAFilter>& filters) override;
    GAObjectImp* FindEquivalent(const GAObject& object) override;
    // Knows no offsets. TestDocImp::GetObjectOffset is the one that gives distinguishable values.
    int64_t GetByteOffset(uint32_t, uint16_t) override { return 0; }
    // Counts the calls and releases nothing. Unload makes one such call just before it deletes the
    // factory.
    void ReleaseIdleObjects() override { ++fIdleReleases; }
    GAObjectImp* ReloadObject(uint32_t number, uint16_t generation) override;
    void GetRevisionXRefs(GTable<GAXRef*>&) override {}

    // What FindEquivalent and ReloadObject answer.
    GAObject fEquivalent{nullptr};
    // Given as the answer for whatever number and generation are asked for, and not reset after
    // use.
    GAObject fReloaded{nullptr};
    // One pair of number and generation for each call, in order and with repeats.
    std::vector<std::pair<uint32_t, uint16_t>> fReloads;
    int32_t fIdleReleases = 0;

private:
    // The last number handed out. It starts over with a new factory, so a reopened document
    // numbers its objects from 1 again.
    uint32_t fNextNumber = 0;
};

// Logs the document signals it receives: their ids, and the checkpoint
// ids of 743.
class DocSignalLog : public GReceiver<GADoc>, public GReceiver<GPair<GADoc, uint32_t>> {
public:
    // Listens from construction to destruction, so create the log before the action whose signals
    // matter.
    DocSignalLog();
    ~DocSignalLog() override;

    // The type of the message picks the overload, and both add to ids, which therefore holds the
    // order across all the signals.
    void Receive(int32_t id, const GADoc& doc) override;
    void Receive(int32_t id, const GPair<GADoc, uint32_t>& message) override;

    std::vector<int32_t> ids;
    // One entry for each 743 in ids, in the same order.
    std::vector<uint32_t> droppedCheckpoints;
    // Whether recording was suspended when 700 and 702 arrived.
    std::vector<bool> suspendedAt;
};

// Document and object in one: GetDocImp, GetObjectImp and AsDoc all lead back to this, so one
// reference count covers both roles. Opening, versions, catalog, info and flags have working
// state; security, ids and repair give fixed answers.
class TestDocImp : public GADocImp, public GAObjectImp {
public:
    TestDocImp();
    ~TestDocImp() override;

    // Documents constructed and not yet destroyed, across all factories. Compare it before and
    // after an action to find a document that is still held.
    static int32_t LiveCount();

    int32_t OpenCount() const { return fOpenCount; }

    // What the next GetRevisionOffsets gives; `fail` makes it throw a
    // GAException instead.
    std::vector<int64_t> fRevisionOffsets;
    // Stays set after a throw, so each later call throws too until the test clears it.
    bool fFailRevisionOffsets = false;
    int32_t fSaves = 0;

    // GADocImp
    int64_t Save(const GADocSaveParams& params) override;
    // No method sets the path, so it stays empty, as for a document that was not saved.
    const GPathName& PathName() const override { return fPath; }
    GAPDFFile* GetPDFFile() override { return nullptr; }
    void Open() override;
    void Close() override;
    void Unload() override;
    bool GetHeaderVersion(int32_t& major, int32_t& minor) override;
    void GetVersion(int32_t& major, int32_t& minor) override;
    void SetVersion(int32_t major, int32_t minor) override;
    void UpdateHeaderVersion() override {}
    void GetCatalog(GADict& out) override;
    void GetInfo(GAObject& out) override;
    bool HasInfo() override { return fInfo.IsValid(); }
    void GetOrCreateInfo(GADict& out) override;
    // The number is ignored and a null object is the answer, so objects cannot be looked up by
    // number here.
    void GetObject(GAObject& out, int32_t) override { out = GAObject(); }
    bool IsModified() override { return fModified; }
    // Just stores the flag. Neither Save nor an edit changes it in this class.
    void SetModified(bool modified) override { fModified = modified; }
    void BeginUntrackedChanges() override {}
    void EndUntrackedChanges() override {}
    void GetID(GBuffer&, GBuffer&) override {}
    void SetID(const GBuffer&, const GBuffer&) override {}
    GADocImp* GetDocImp() override { return this; }
    GAObjectImp* GetObjectImp() override { return this; }
    // Does nothing, like the const version further down, so a walk started at the document gives
    // no events.
    void Accept(GAVisitor&, GAProcessingStrategy&) override {}
    void GetFileType(GFileType*& out) override { out = nullptr; }
    // Reports success but keeps nothing: GetFileType goes on answering null.
    bool SetFileType(const GFileType&) override { return true; }
    bool WasRepaired() override { return false; }
    bool IsLinearized() override { return false; }
    bool IsEncrypted() override { return false; }
    int32_t GetEncryptionKind() override { return 1; }
    void GetSecurityFilter(GString& out) override { out.Clear(); }
    // Minus one has every bit set, so any permission bit a caller tests reads as set.
    int32_t GetPermissionCode() override { return -1; }
    void OpenSecurity(const GBuffer&) override {}
    // The buffer stays as it is here and in DecryptData, in line with IsEncrypted answering false.
    void EncryptData(GBuffer&, int32_t, int32_t) override {}
    void DecryptData(GBuffer&, int32_t, int32_t) override {}
    int64_t GetObjectOffsetInRevision(int32_t, int32_t, int32_t) override { return 0; }
    // Made up from the id so that a test can tell which object was asked for: 7 and 2 give 7002.
    // Results stay distinct for generations below 1000.
    int64_t GetObjectOffset(int32_t number, int32_t generation) override { return number * 1000 + generation; }
    void GetRevisionOffsets(GTable<int64_t>& out) override;
    int32_t GetDocOption() override { return fDocOption; }
    void SetDocOption(int32_t option) override { fDocOption = option; }
    void SetOwnerPassword(const GBuffer&) override {}
    void SetUserPassword(const GBuffer&) override {}
    const GBuffer* GetUserPassword() override { return nullptr; }
    const GBuffer* GetOwnerPassword() override { return nullptr; }
    void SetSecuritySettings(const GADocSecuritySettings&) override {}
    const GADocSecuritySettings* GetSecuritySettings() override { return nullptr; }
    void SetNoSecurity(bool) override {}
    bool GetNoSecurity() override { return false; }
    // Null before the first Open and again after the last Close.
    GAObjectFactory* GetObjectFactory() override { return fFactory; }

    // GAObjectImp
    GAObjectImp* CopyTo(int32_t, const GADoc&, GACopyTable&) const override { return nullptr; }
    // Documents are not cloned or copied: both methods answer null, which a caller must be ready
    // for.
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
    GADoc GetDoc() const override { return GADoc(const_cast<TestDocImp*>(this)); }
    // A fixed answer, not the count kept by AddRef and Release.
    int32_t GetReferenceCount() const override { return -1; }
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    // The same value for all documents, which is allowed because equal objects must hash alike
    // while different ones may collide.
    int32_t Hash(GAHashingStrategy&) const override { return 0; }
    void Accept(GAVisitor&, GAProcessingStrategy&) const override {}
    GAArrayImp* AsArray() const override { return nullptr; }
    GABoolImp* AsBool() const override { return nullptr; }
    GADictImp* AsDict() const override { return nullptr; }
    GADocImp* AsDoc() const override { return const_cast<TestDocImp*>(this); }
    GANameImp* AsName() const override { return nullptr; }
    GANullImp* AsNull() const override { return nullptr; }
    GANumberImp* AsNumber() const override { return nullptr; }
    GAStreamImp* AsStream() const override { return nullptr; }
    GAStringImp* AsString() const override { return nullptr; }
    int64_t GetByteOffset() const override { return 0; }

private:
    GPathName fPath;
    // Opens not yet matched by a Close. The content is unloaded when it falls back to 0.
    int32_t fOpenCount = 0;
    bool fModified = false;
    int32_t fDocOption = 0;
    // Starts at 1.4 like the fixed header version. SetVersion changes these two fields and leaves
    // the answer of GetHeaderVersion alone.
    int32_t fMajor = 1;
    int32_t fMinor = 4;
    // Owned by the document and deleted in Unload or, at the latest, in the destructor.
    TestObjectFactory* fFactory = nullptr;
    GADict fInfo;
    // Invalid until first asked for and again after Unload. Its object points back at this
    // document without counting it.
    GADict fCatalog;
};

// Keeps one reference to every document it made, as the file layer's
// factory does, and lets documents go once they are idle.
class TestDocFactory : public GADocFactory {
public:
    TestDocFactory();
    ~TestDocFactory() override;

    // The factory installed by the object layer's start-up, or null.
    static TestDocFactory* Current();

    GADocImp* OpenDocument(const GPathName& path, const GBuffer& options, int32_t mode) override;
    GADocImp* NewDocument() override;
    void GetTempFolder(GPathName& out) override { out = GPathName(); }

    // Closes and releases every document that only the table still holds.
    void ReleaseIdleDocuments();
    // Includes idle documents that have not been released yet; call ReleaseIdleDocuments first to
    // count the ones still in use.
    int32_t DocumentCount() const { return static_cast<int32_t>(fDocs.size()); }

private:
    std::vector<TestDocImp*> fDocs;  // counted
};

// Installs the hooks that give the object layer a TestDocFactory.
void InstallTestHooks();

// Starts the object layer with the test hooks and opens a new document.
class ObjectLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opened once by SetUp. A test may open it again, close it or reset it, and TearDown copes
    // with each.
    GADoc fDoc;
};

// ---------------------------------------------------------------------------
// Strategies and visitors

class WalkAll : public GAProcessingStrategy {
public:
    // Refuses nothing, so an object that does not appear in the log was held back by its visited
    // mark and not by the strategy.
    bool WantsEntry(const GName&, const GAObject&) override { return true; }
    bool WantsElement(const GAObject&) override { return true; }
};

class PlainHashing : public GAHashingStrategy {
public:
    explicit PlainHashing(int32_t budget = 100) : GAHashingStrategy(budget) {}
    // Passes itself to the object's own Hash, so the object type decides what goes into the value.
    // The budget is left to the base class.
    int32_t Hash(const GAObject& object) override { return object.GetObjectImp()->Hash(*this); }
};

// Writes one line per visitor event.
class EventLog : public GAVisitor {
public:
    void VisitIndex(int32_t index) override { Add("index " + std::to_string(index)); }
    void VisitKey(const GName& key) override;
    // Logs the type number and no value, so two numbers in a walk look the same apart from their
    // index or key.
    void VisitObject(const GAObject& object) override { Add("object " + std::to_string(object.GetType())); }
    void EndStream(const GAStream&) override { Add("end stream"); }
    void EndDict(const GADict&) override { Add("end dict"); }
    void EndArray(const GAArray&) override { Add("end array"); }

    std::vector<std::string> events;

private:
    void Add(const std::string& event) { events.push_back(event); }
};

// Answers every child with one decision.
class FixedCloneStrategy : public GACloneStrategy {
public:
    explicit FixedCloneStrategy(int32_t decision) : fDecision(decision) {}

    // The key and the object are ignored, so a test chooses one decision for a whole clone run.
    int32_t Decide(const GName&, const GAObject&) override { return fDecision; }
    int32_t DecideElement(const GAObject&) override { return fDecision; }
    GAObject GetReplacement(const GName&, const GAObject&) override { return fReplacement; }
    GAObject GetElementReplacement(const GAObject&) override { return fReplacement; }
    // The pairs hold handles, so source and clone stay alive as long as the strategy does, which
    // matters to tests that count references.
    void RecordClone(const GAObject& source, const GAObject& clone) override { recorded.emplace_back(source, clone); }
    void ForgetClone(const GAObject&) override {}
    // Nothing is ever found, so an object reached twice is not recognised the second time. Avoid
    // cyclic structures with a decision that goes into the children.
    bool FindClone(const GAObject&, GAObject&) override { return false; }

    GAObject fReplacement;
    std::vector<std::pair<GAObject, GAObject>> recorded;

private:
    int32_t fDecision;
};

// Records which comparison an object asked for.
class ComparisonLog : public GAEquivalenceStrategy {
public:
    // Each type has its own callback and its own word, so kind shows which one the object picked.
    // The nine methods differ in that word alone.
    bool CompareString(const GAObject& a, const GAObject& b) override { return Log("string", a, b); }
    bool CompareStream(const GAObject& a, const GAObject& b) override { return Log("stream", a, b); }
    bool CompareNumber(const GAObject& a, const GAObject& b) override { return Log("number", a, b); }
    bool CompareNull(const GAObject& a, const GAObject& b) override { return Log("null", a, b); }
    bool CompareName(const GAObject& a, const GAObject& b) override { return Log("name", a, b); }
    bool CompareDoc(const GAObject& a, const GAObject& b) override { return Log("doc", a, b); }
    bool CompareDict(const GAObject& a, const GAObject& b) override { return Log("dict", a, b); }
    bool CompareBool(const GAObject& a, const GAObject& b) override { return Log("bool", a, b); }
    bool CompareArray(const GAObject& a, const GAObject& b) override { return Log("array", a, b); }

    std::string kind;
    GAObject first{nullptr};
    GAObject second{nullptr};

private:
    // Keeps just the latest comparison, overwriting the one before. It returns true whatever the
    // operands, so a test must look at kind, first and second and not at the result.
    bool Log(const char* k, const GAObject& a, const GAObject& b) {
        kind = k;
        first = a;
        second = b;
        return true;
    }
};

// ---------------------------------------------------------------------------
// Helpers

inline GBuffer Bytes(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }
// Takes the length from the buffer, so zero bytes inside the data are kept.
inline std::string Str(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

inline std::string Utf8(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// The numbers of an array of numbers (other elements give -1).
std::vector<double> Numbers(const GAArray& array);

}  // namespace objtest
