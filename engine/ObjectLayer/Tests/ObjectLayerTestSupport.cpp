/*
 * Runs the object layer on documents that live in memory. The fixture installs hooks, through
 * which the layer makes a TestDocFactory; that makes TestDocImp documents, and a document builds
 * its TestObjectFactory when it is opened. Objects created inline come from the factory's base
 * class, the others are the same inline classes wrapped in DocObject. Saving and closing a
 * document writes nothing but sends the document signals, which DocSignalLog can record. Objects
 * must be let go before their factory, and documents before the layer is terminated, and the
 * teardown code here follows that order.
 */
#include "ObjectLayerTestSupport.h"

#include "GAArrayIteratorInlineImp.h"
#include "GADictIteratorInlineImp.h"
#include "GADocDidSaveMessage.h"
#include "GADocSignals.h"
#include "GADocWillSaveMessage.h"
#include "GAException.h"
#include "GAUndoManager.h"
#include "GDate.h"
#include "GMemoryInStream.h"
#include "GPDFDocEncoding.h"
#include "GSignal.h"

namespace objtest {

// ---------------------------------------------------------------------------

TestStreamImp::TestStreamImp(GADocImp* doc, const GADict& dict, const GBuffer& data)
    : GAObjectInlineImp(GADoc()), fDoc(doc), fDict(dict), fData(data.Data(), data.Length()) {}

// The flag makes no difference because the stored bytes are already the data. Each call makes a
// new stream over its own copy of fData, so reading it leaves the object as it was.
GInStream* TestStreamImp::GetInStream(bool) const { return new GMemoryInStream(new GBuffer(fData)); }

GAObjectImp* TestStreamImp::CopyTo(int32_t, const GADoc&, GACopyTable&) const { throw GAExWrongObjectType(); }

// Answers with the object itself plus one reference, so releasing the clone leaves the original
// alive. The clone is thus the same stream, whatever the strategy or target document.
GAObjectImp* TestStreamImp::Clone(GACloneStrategy&, const GADoc&) const {
    GAObjectImp* self = const_cast<TestStreamImp*>(this);
    self->AddRef();
    return self;
}

bool TestStreamImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareStream(GAStream(AsStream()), other);
}

int32_t TestStreamImp::Hash(GAHashingStrategy& strategy) const { return GAStream(AsStream()).Hash(strategy); }

// Wraps the object in a handle and lets GAStream do the walk, so the order of events is decided
// there and not in this class.
void TestStreamImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAStream(AsStream()).Accept(visitor, strategy);
}

// ---------------------------------------------------------------------------

namespace {

// Counts up before use, so the first indirect object gets 1 and 0 is left for objects without a
// number. Creating indirect, direct, indirect gives 1, 0, 2.
uint32_t NumberFor(int32_t mode, uint32_t& next) { return mode == kGAIndirect ? ++next : 0; }

}  // namespace

GAObjectImp* TestObjectFactory::CreateArray(int32_t mode) {
    // Inline objects belong to no document and come from the base class. Other modes get a
    // DocObject that knows this document; the methods for the other value types follow the same
    // split.
    if (mode == kGAInline) return CreateInlineArray();
    return new DocObject<GAArrayInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber));
}

GAArrayIteratorImp* TestObjectFactory::CreateArrayIterator(const GAArray& array, bool backwards) {
    // The cast needs an array that is a GAArrayInlineImp, which DocObject keeps true by deriving
    // from it.
    return new GAArrayIteratorInlineImp(*static_cast<GAArrayInlineImp*>(array.GetObjectImp()->AsArray()), backwards);
}

GAObjectImp* TestObjectFactory::CreateBool(bool value, int32_t mode) {
    if (mode == kGAInline) return CreateInlineBool(value);
    return new DocObject<GABoolInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber), value);
}

GAObjectImp* TestObjectFactory::CreateDict(int32_t mode) {
    if (mode == kGAInline) return CreateInlineDict();
    return new DocObject<GADictInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber));
}

GADictIteratorImp* TestObjectFactory::CreateDictIterator(const GADict& dict) {
    return new GADictIteratorInlineImp(*static_cast<GADictInlineImp*>(dict.GetObjectImp()->AsDict()));
}

GAObjectImp* TestObjectFactory::CreateName(const GBuffer& bytes, int32_t mode) {
    if (mode == kGAInline) return CreateInlineName(bytes);
    return new DocObject<GANameInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber), bytes);
}

GAObjectImp* TestObjectFactory::CreateNumber(double value, int32_t mode) {
    if (mode == kGAInline) return CreateInlineNumber(value);
    return new DocObject<GANumberInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber), value);
}

GAObjectImp* TestObjectFactory::CreateTextString(const GString& text, int32_t mode) {
    GBuffer bytes;
    // One byte per character is used when the encoding can hold the whole text. If even one
    // character does not fit, all of it is written as two-byte units behind the mark FE FF.
    if (text.ConvertTo(bytes, GPDFDocEncoding::Instance()) != kEncodingExact) {
        GString unicode(text);
        unicode.ConvertToUnicode();
        bytes = GBuffer("\xFE\xFF", 2);
        const GBuffer& units = unicode.Bytes();
        // The units hold the low byte first, while the mark announces the high byte first, so each
        // pair is swapped: U+4E2D is held as 2D 4E and written as 4E 2D. The bound i + 1 keeps the
        // loop from reading past an odd last byte.
        for (int32_t i = 0; i + 1 < units.Length(); i += 2) {
            bytes.AppendByte(units[i + 1]);
            bytes.AppendByte(units[i]);
        }
    }
    return CreateString(bytes, mode);
}

GAObjectImp* TestObjectFactory::CreateString(const GBuffer& bytes, int32_t mode) {
    if (mode == kGAInline) return CreateInlineString(bytes);
    return new DocObject<GAStringInlineImp>(GetDocImp(), mode, NumberFor(mode, fNextNumber), bytes);
}

// Reads the source to its end in pieces of up to 4096 bytes and keeps the bytes as they come. The
// raw argument and the filters are ignored, which fits GetFilters reporting none.
GAObjectImp* TestObjectFactory::CreateStream(const GADict& dict, GInStream& source, int32_t,
                                             const GTable<GAFilter>&) {
    GBuffer data;
    GBuffer piece;
    while (source.Read(piece, 4096) > 0) data.Append(piece);
    return new TestStreamImp(GetDocImp(), dict, data);
}

// No reference is added for the caller: the object stays held by fEquivalent.
GAObjectImp* TestObjectFactory::FindEquivalent(const GAObject&) { return fEquivalent.GetObjectImp(); }

GAObjectImp* TestObjectFactory::ReloadObject(uint32_t number, uint16_t generation) {
    fReloads.emplace_back(number, generation);
    return fReloaded.GetObjectImp();
}

// ---------------------------------------------------------------------------

DocSignalLog::DocSignalLog() {
    for (int32_t id : {700, 701, 702, 703, 705, 707, 708}) GReceiver<GADoc>::Connect(id);
    // This signal carries a pair of document and checkpoint id, so it goes through the second
    // receiver base.
    GReceiver<GPair<GADoc, uint32_t>>::Connect(743);
}

DocSignalLog::~DocSignalLog() {
    GReceiver<GADoc>::DisconnectAll();
    GReceiver<GPair<GADoc, uint32_t>>::DisconnectAll();
}

void DocSignalLog::Receive(int32_t id, const GADoc& doc) {
    ids.push_back(id);
    // The state has to be taken while the signal is being delivered, since recording may have been
    // resumed by the time a test looks.
    if (id == 700 || id == 702) suspendedAt.push_back(doc.GetUndoManager().IsSuspended());
}

void DocSignalLog::Receive(int32_t id, const GPair<GADoc, uint32_t>& message) {
    ids.push_back(id);
    droppedCheckpoints.push_back(message.second);
}

// ---------------------------------------------------------------------------

namespace {

int32_t gLiveDocs = 0;
TestDocFactory* gCurrentFactory = nullptr;

void SendDoc(int32_t id, GADocImp* doc) { GSignal<GADoc>::Get(id)->Send(GADoc(doc->GetObjectImp(), 0)); }

}  // namespace

TestDocImp::TestDocImp() { ++gLiveDocs; }

// The handles and the undo records are dropped before the factory that made their objects. After
// an Unload the factory pointer is null and the delete does nothing.
TestDocImp::~TestDocImp() {
    fInfo.Reset();
    fCatalog.Reset();
    GetUndoManager().Reset();
    delete fFactory;
    --gLiveDocs;
}

int32_t TestDocImp::LiveCount() { return gLiveDocs; }

// The count goes up between the second and third signal, so a receiver of the first two still sees
// the old value of fSaves.
int64_t TestDocImp::Save(const GADocSaveParams& params) {
    const GADoc self(GetObjectImp(), 0);
    GSignal<GADocWillSaveMessage>::Get(kGADocWillSave)->Send(GADocWillSaveMessage(self, params));
    SendDoc(kGADocWillChangeFile, this);
    ++fSaves;
    GSignal<GADocDidSaveMessage>::Get(kGADocDidSave)->Send(GADocDidSaveMessage(self));
    return 0;
}

// Nested opens just raise the count. The factory is built on the first one, and again when the
// document is opened after its last Close.
void TestDocImp::Open() {
    if (!fFactory) fFactory = new TestObjectFactory(this);
    ++fOpenCount;
}

// A Close without an Open does nothing. After two opens the first Close lowers the count to 1 and
// the second unloads. Two signals go out while the content is still there, and the last one
// follows when it is gone.
void TestDocImp::Close() {
    if (fOpenCount == 0) return;
    if (--fOpenCount > 0) return;
    SendDoc(kGADocWillClose, this);
    SendDoc(kGADocWillChangeFile, this);
    Unload();
    SendDoc(kGADocDidReleaseFile, this);
}

void TestDocImp::Unload() {
    GetUndoManager().Reset();
    if (fFactory) fFactory->ReleaseIdleObjects();
    fInfo.Reset();
    fCatalog.Reset();
    // The member is cleared before the delete, so GetObjectFactory answers null while the factory
    // is being destroyed.
    TestObjectFactory* factory = fFactory;
    fFactory = nullptr;
    delete factory;
}

bool TestDocImp::GetHeaderVersion(int32_t& major, int32_t& minor) {
    major = 1;
    minor = 4;
    return true;
}

void TestDocImp::GetVersion(int32_t& major, int32_t& minor) {
    major = fMajor;
    minor = fMinor;
}

void TestDocImp::SetVersion(int32_t major, int32_t minor) {
    fMajor = major;
    fMinor = minor;
}

void TestDocImp::GetCatalog(GADict& out) {
    // The catalog is made on first request and kept, so later calls give the same dictionary until
    // Unload drops it.
    if (!fCatalog.IsValid()) fCatalog = GADict(GADoc(this), kGAIndirect);
    out = fCatalog;
}

// Asking does not create the dictionary, so HasInfo stays false until GetOrCreateInfo is called.
void TestDocImp::GetInfo(GAObject& out) {
    if (fInfo.IsValid())
        out = fInfo;
    else
        out = GAObject();
}

void TestDocImp::GetOrCreateInfo(GADict& out) {
    if (!fInfo.IsValid()) fInfo = GADict(GADoc(this), kGAIndirect);
    out = fInfo;
}

void TestDocImp::GetRevisionOffsets(GTable<int64_t>& out) {
    out.RemoveAll();
    for (int64_t offset : fRevisionOffsets) out.Append(offset);
    // The throw comes after the table is filled, so a caller that catches it is left with offsets
    // in hand.
    if (fFailRevisionOffsets) throw GAExLowLevelNative(1000114);
}

bool TestDocImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareDoc(GADoc(const_cast<TestDocImp*>(this)), other);
}

// ---------------------------------------------------------------------------

TestDocFactory::TestDocFactory() { gCurrentFactory = this; }

TestDocFactory::~TestDocFactory() {
    ReleaseIdleDocuments();
    // Documents still held elsewhere stay with their holders.
    for (TestDocImp* doc : fDocs) doc->Release();
    fDocs.clear();
    // A newer factory may have taken the place already, and it must stay registered.
    if (gCurrentFactory == this) gCurrentFactory = nullptr;
}

TestDocFactory* TestDocFactory::Current() { return gCurrentFactory; }

// There are no files behind this factory, so opening by path throws, with the path as context.
GADocImp* TestDocFactory::OpenDocument(const GPathName& path, const GBuffer&, int32_t) {
    GExceptionContextScope context(path);
    throw GAExLowLevelNative(1000127);
}

GADocImp* TestDocFactory::NewDocument() {
    ReleaseIdleDocuments();
    TestDocImp* doc = new TestDocImp();
    // This reference belongs to the table. The caller gets a document that is open once, but no
    // reference of its own, so it has to take one before idle documents are released again.
    doc->AddRef();
    fDocs.push_back(doc);
    doc->Open();
    return doc;
}

// The index moves on just for documents that stay, since erasing one shifts the next into its
// place. Each document is closed fully before its release, so the closing signals go out while it
// still exists.
void TestDocFactory::ReleaseIdleDocuments() {
    for (size_t i = 0; i < fDocs.size();) {
        TestDocImp* doc = fDocs[i];
        if (!doc->IsIdle()) {
            ++i;
            continue;
        }
        while (doc->OpenCount() > 0) doc->Close();
        fDocs.erase(fDocs.begin() + static_cast<std::ptrdiff_t>(i));
        doc->Release();
    }
}

void InstallTestHooks() {
    GAObjectLayerHooks hooks;
    hooks.makeDocFactory = []() -> GADocFactory* { return new TestDocFactory(); };
    SetObjectLayerHooks(hooks);
}

void ObjectLayerTest::SetUp() {
    // The hooks must be in place before the layer starts, because that is when it makes its
    // document factory.
    InstallTestHooks();
    ASSERT_TRUE(InitializeObjectLayer());
    fDoc.Open();
}

// A test may have opened the document more than once, so it is closed until the count is 0. The
// handle is dropped before the layer ends, and a test that has reset fDoc itself is allowed for.
void ObjectLayerTest::TearDown() {
    if (fDoc.IsValid()) {
        while (static_cast<TestDocImp*>(fDoc.GetDocImp())->OpenCount() > 0) fDoc.Close();
    }
    fDoc.Reset();
    TerminateObjectLayer();
}

// ---------------------------------------------------------------------------

void EventLog::VisitKey(const GName& key) {
    const GBuffer& text = key.GetText();
    Add("key " + Str(text));
}

std::vector<double> Numbers(const GAArray& array) {
    std::vector<double> out;
    GAObject element;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        array.Get(element, i);
        out.push_back(element.GetType() == kGANumber ? GANumber(element).GetValue() : -1);
    }
    return out;
}

}  // namespace objtest
