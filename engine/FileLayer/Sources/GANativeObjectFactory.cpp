/*
 * Makes, loads, caches and drops the indirect objects of one document. A new object gets its
 * number in NewId and goes into the table through Enter; an object asked for comes from the table
 * or is parsed by Load or LoadObjectStream. The table holds one reference to each entry, so a
 * reference count of 1 marks an object as idle, and Purge may then drop it or write it to the
 * temporary store. The trailer, and with it the encryption state, must exist before anything is
 * read, and GetObject sees to that.
 */
#include "GANativeObjectFactory.h"

#include <memory>

#include "GAArray.h"
#include "GAArrayIteratorNativeImp.h"
#include "GAArrayNativeImp.h"
#include "GABoolNativeImp.h"
#include "GADeepEquivalenceStrategy.h"
#include "GADict.h"
#include "GADictIteratorNativeImp.h"
#include "GADictNativeImp.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GADocNativeImp.h"
#include "GAException.h"
#include "GAFilterChain.h"
#include "GANameNativeImp.h"
#include "GANativeComprObjStream.h"
#include "GANativeIndirectReference.h"
#include "GANativePDFFile.h"
#include "GANativeStructureScan.h"
#include "GANativeTempInStream.h"
#include "GANativeXRefParser.h"
#include "GANumberNativeImp.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GAStandardSecurityHandler.h"
#include "GAStreamNativeImp.h"
#include "GAStringNativeImp.h"
#include "GAUndoManager.h"
#include "GAUndoObjectCreate.h"
#include "GAXRef.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "GOutStream.h"
#include "GPDFDocEncoding.h"
#include "GPartialInStream.h"
#include "GStreamUtilities.h"
#include "GString.h"

namespace {

const int32_t kFactoryGeneralException = 1000001;
const int32_t kAlreadyInContainer = 1000103;
const int32_t kReadOnlyDocument = 1000104;
const int32_t kNewObjectHasNoOffset = 1000107;
const int32_t kFactoryParserError = 1000110;

// Goes with object number 0. CreateStream relies on this: a direct dictionary whose number is not
// 0 already belongs to a container.
const uint32_t kNewDirectWord = GAObjectId::kDirect | GAObjectId::kNew | GAObjectId::kChanged;

const GName kFactoryKeyRoot("Root");
const GName kFactoryKeyInfo("Info");
const GName kFactoryKeyEncrypt("Encrypt");
const GName kFactoryKeyID("ID");
// The placeholder a new stream's dictionary is written with until its data
// has been counted.
const GName kKeyLengthPlaceholder("ZQRN:PalvenneLength");
const double kPlaceholderLength = 999999999;
// The placeholder's text after its solidus: the name, a space, nine digits.
const int32_t kPlaceholderTextLength = 19 + 1 + 9;

// GetLinearizationDict accepts a dictionary only when all seven keys are present.
const char* const kLinearizationKeys[] = {"Linearized", "L", "H", "O", "E", "N", "T"};

// One pointer serves every factory in the process. While it is null, WriteDocument throws.
GANativeObjectFactory::SaveWriter gSaveWriter = nullptr;

GBuffer Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    return GBuffer(text.data(), static_cast<int32_t>(text.size()));
}

// Writes the bytes and adds their number to `count`.
void Put(GOutStream& out, const GBuffer& bytes, int64_t& count) {
    if (bytes.IsEmpty()) return;
    out.Write(bytes);
    count += bytes.Length();
}

}  // namespace

// The generation gate starts open at 1, and GetGeneration closes it for the length of one lookup.
// The next read-only number starts at 0, which NewId takes to mean that the highest number in use
// has not been asked for yet.
GANativeObjectFactory::GANativeObjectFactory(GADocNativeImp* doc)
    : GANativeFactoryBase(doc),
      fDocument(doc),
      fPurgeCount(0),
      fBusyDepth(1),
      fXRef(doc->GetXRef()),
      fGenerationGate(1),
      fParseCount(0),
      fNextReadOnlyNumber(0),
      fSecurity(nullptr),
      fSecurityPending(false),
      fPendingSecurity(nullptr),
      fXRefStreams(nullptr),
      fFindingCatalogMetadata(false),
      fSavingElsewhere(0),
      fSaving(0) {
    Connect(kLowMemorySignal);
}

GANativeObjectFactory::~GANativeObjectFactory() {
    // No low-memory purge may start while the tables go.
    DisconnectAll();
    delete fSecurity;
    fSecurity = nullptr;
    delete fPendingSecurity;
    fPendingSecurity = nullptr;
    fSecurityPending = false;
    delete fXRefStreams;
    fXRefStreams = nullptr;
    // The trailer handle goes before UnloadIdleObjects, so that objects held only through it
    // already count as idle there.
    fTrailer.Reset();
    UnloadIdleObjects();
    DeleteRevisions();
    // Objects still held elsewhere live on without the table's reference.
    GTable<GAObjectImp*> held;
    // The pointers are collected first and released last, when both tables are empty. Code that
    // runs during a Release then finds no entry for the object that is going away.
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) held.Append(fObjects.ValueAt(i));
    fObjects.RemoveAll();
    fReferenceCounts.RemoveAll();
    for (int32_t i = 0; i < held.Count(); ++i) held[i]->Release();
}

// Cuts the tie from each object in the table to the document, for objects that handles keep alive
// longer than the document. Direct parts have no table entry and are not visited here.
void GANativeObjectFactory::DetachObjects() {
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) {
        if (GAObjectNativeImp* native = GAObjectNativeImp::Native(fObjects.ValueAt(i))) native->SetDoc(nullptr);
    }
}

// Emptying the list also resets the cache: GetRevisionXRef compares its count with the number of
// earlier revisions and makes new empty slots when they differ. Pointers handed out before are
// invalid afterwards.
void GANativeObjectFactory::DeleteRevisions() {
    for (int32_t i = 0; i < fRevisions.Count(); ++i) delete fRevisions[i];
    fRevisions.RemoveAll();
}

bool GANativeObjectFactory::IsWritable() const { return fDocument->IsWritable(); }

// ---------------------------------------------------------------------------
// Creation

GAObjectId GANativeObjectFactory::NewId(int32_t mode) {
    // A direct object takes no number from the cross-reference data, so making one never triggers
    // a purge through this method either.
    if (mode == kGADirect) return GAObjectId(kNewDirectWord, 0);
    // The purge runs before the number is taken, while the coming object is not in the table yet.
    // It can delete an earlier object that has reference count 0 and no handle, so a caller must
    // hold each new object before making the next indirect one.
    PurgeIfDue();
    GAObjectId id = fXRef->NewObjectID();
    if (id.IsDirect() || id.GetNumber() == 0) {
        // The file's own data of a read-only document hands out its free
        // numbers only; after them the numbers above every number in use,
        // as the update layer of a writable document gives them.
        if (fNextReadOnlyNumber == 0) fNextReadOnlyNumber = static_cast<uint32_t>(fXRef->GetMaxObjectNumber());
        if (fNextReadOnlyNumber >= GAObjectId::kNumberMask) throw GAExLowLevelNative(kReadOnlyDocument);
        // Counts up from the highest number in use: if that is 57, the first object made here gets
        // 58 and the next 59, each with generation 0. Reaching the number mask is refused just
        // before, since a larger number would not fit the id.
        id = GAObjectId(++fNextReadOnlyNumber, 0);
    }
    id.SetFlags(GAObjectId::kNew | GAObjectId::kChanged);
    return id;
}

void GANativeObjectFactory::RecordCreation(GAObjectImp* object) {
    GAUndoManager& undo = fDocument->GetUndoManager();
    if (undo.IsSuspended()) return;
    undo.AddUndoInfo(new GAUndoObjectCreate(GAObject(object)));
}

// Finishes every creation. A direct object gets only its document; an indirect one also gets the
// table's reference, a reference count of 0 and an undo entry. Only objects entered here have a
// count. Loaded ones have none, which is why DeleteUnreferencedObjects leaves them alone.
GAObjectImp* GANativeObjectFactory::Enter(GAObjectNativeImp* object, int32_t mode) {
    object->SetDoc(fDocument);
    if (mode == kGADirect) return object;
    object->AddRef();
    fObjects.Set(object->GetId(), object);
    fReferenceCounts.Set(object, 0);
    RecordCreation(object);
    return object;
}

// The inline form is served first because it needs no id. Any mode other than inline or direct is
// treated as indirect, and the other Create methods with a mode follow the same pattern.
GAObjectImp* GANativeObjectFactory::CreateArray(int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineArray();
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GAArrayNativeImp(NewId(mode)), mode);
}

// The inline test must come before the cast: inline arrays have an implementation of their own,
// with their own iterator, and are not GAArrayNativeImp. Dictionaries are handled the same way
// below.
GAArrayIteratorImp* GANativeObjectFactory::CreateArrayIterator(const GAArray& array, bool backwards) {
    GAObjectImp* imp = array.GetObjectImp();
    if (imp->IsInline()) return NewInlineArrayIterator(array, backwards);
    return new GAArrayIteratorNativeImp(*static_cast<GAArrayNativeImp*>(imp->AsArray()), backwards);
}

GAObjectImp* GANativeObjectFactory::CreateBool(bool value, int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineBool(value);
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GABoolNativeImp(NewId(mode), value), mode);
}

GAObjectImp* GANativeObjectFactory::CreateDict(int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineDict();
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GADictNativeImp(NewId(mode)), mode);
}

GADictIteratorImp* GANativeObjectFactory::CreateDictIterator(const GADict& dict) {
    GAObjectImp* imp = dict.GetObjectImp();
    if (imp->IsInline()) return NewInlineDictIterator(dict);
    return new GADictIteratorNativeImp(*static_cast<GADictNativeImp*>(imp->AsDict()));
}

GAObjectImp* GANativeObjectFactory::CreateName(const GBuffer& bytes, int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineName(bytes);
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GANameNativeImp(NewId(mode), bytes), mode);
}

GAObjectImp* GANativeObjectFactory::GetNull() { return GetNullObject(); }

GAObjectImp* GANativeObjectFactory::CreateNumber(double value, int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineNumber(value);
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GANumberNativeImp(NewId(mode), value), mode);
}

// Text that PDFDocEncoding can express exactly is stored in it, one byte per character. Anything
// else becomes UTF-16 with the byte order mark FE FF in front.
GAObjectImp* GANativeObjectFactory::CreateTextString(const GString& text, int32_t mode) {
    GBuffer bytes;
    if (text.ConvertTo(bytes, GPDFDocEncoding::Instance()) != kEncodingExact) {
        GString unicode(text);
        unicode.ConvertToUnicode();
        const GBuffer& units = unicode.Bytes();
        bytes = GBuffer("\xFE\xFF", 2);
        // The units are in machine order; the file wants them big-endian.
        for (int32_t i = 0; i + 1 < units.Length(); i += 2) {
            // Each unit is read low byte first and written high byte first. For U+03A9 the bytes
            // A9 03 give the unit 0x03A9, which is appended as 03 A9.
            const char16_t unit = static_cast<char16_t>(units[i] | (units[i + 1] << 8));
            bytes.AppendByte(static_cast<uint8_t>(unit >> 8));
            bytes.AppendByte(static_cast<uint8_t>(unit & 0xFF));
        }
    }
    return CreateStringObject(bytes, mode);
}

GAObjectImp* GANativeObjectFactory::CreateString(const GBuffer& bytes, int32_t mode) {
    return CreateStringObject(bytes, mode);
}

GAObjectImp* GANativeObjectFactory::CreateStringObject(const GBuffer& bytes, int32_t mode) {
    BusyScope busy(*this);
    if (mode == kGAInline) return CreateInlineString(bytes);
    if (mode != kGADirect) mode = kGAIndirect;
    return Enter(new GAStringNativeImp(NewId(mode), bytes), mode);
}

// Writes the stream to the temporary store at once instead of keeping its data in memory. The
// length is known only after the data has been copied, so the dictionary goes out with a
// placeholder entry that is patched afterwards. The resulting object reads its data back through a
// window on the stored bytes. With `raw` set the data is taken as already encoded, and neither the
// data nor the filter entries are touched.
GAObjectImp* GANativeObjectFactory::CreateStream(const GADict& dictionary, GInStream& source, int32_t raw,
                                                 const GTable<GAFilter>& filters) {
    BusyScope busy(*this);
    // Written through to the temporary store, which a read-only document
    // does not have: refused before a number is taken. Only the writer's
    // own streams of a save into another file are kept in memory there.
    const bool inMemory = !IsWritable();
    if (inMemory && fSavingElsewhere == 0) throw GAExLowLevelNative(kReadOnlyDocument);
    PurgeIfDue();

    GADict dict(dictionary);
    if (dict.IsInline()) dict.ChangeMode(kGADirect, GADoc(fDocument));
    GADictNativeImp* dictImp = static_cast<GADictNativeImp*>(dict.GetObjectImp()->AsDict());
    // Only a direct dictionary of no container can become the stream's own;
    // refused before anything is written to the store.
    if (!dictImp || dict.IsIndirect()) throw GAExWrongObjectType();
    if (dictImp->GetId().GetNumber() != 0) throw GAExLowLevelNative(kAlreadyInContainer);

    std::unique_ptr<GInStream> encoded;
    GInStream* data = &source;
    if (!raw && !filters.IsEmpty()) {
        encoded.reset(EncodeChain(source, filters));
        if (!encoded) throw GAExWrongObjectType();
        data = encoded.get();
    }
    if (!raw) GetDocFactory()->SetFilters(dict, filters);

    // Remembers whether the caller's Length was a reference, so that the new length takes the same
    // form. The type is read before the Remove, after which the looked-up pointer must not be
    // used.
    bool indirectLength = false;
    GAObjectImp* const* stored = dictImp->GetEntries().Lookup(kGAKeyLength);
    if (stored && *stored && (*stored)->GetType() != kGANull) {
        indirectLength = (*stored)->GetType() == kGAIndirectReference;
        dictImp->Remove(kGAKeyLength);
    }
    if (!inMemory) dictImp->Put(kKeyLengthPlaceholder, GAObject(CreateNumber(kPlaceholderLength, kGADirect)));

    // The number is taken only after the checks and the encoding setup, so a refused call uses
    // none up.
    const GAObjectId id = NewId(kGAIndirect);
    int64_t header = 0;
    int64_t length = 0;
    std::unique_ptr<GBuffer> held;
    try {
        if (inMemory) {
            held.reset(new GBuffer());
            GMemoryOutStream out(*held);
            length = GCopyStream(*data, out);
        } else {
            length = StoreStream(id, *dictImp, *data, header);
        }
    } catch (...) {
        // No object will carry the number: it goes back with its bytes.
        fXRef->FreeObjectID(id);
        // The dictionary may still be held by the caller, so the placeholder must not stay in it
        // after a failure.
        dictImp->Remove(kKeyLengthPlaceholder);
        throw;
    }
    encoded.reset();

    // The handle matters for an indirect length: until a container refers to the number its count
    // is 0, and without a holder a purge would delete it.
    GAObject number(CreateNumber(static_cast<double>(length), indirectLength ? kGAIndirect : kGADirect));
    dictImp->Remove(kKeyLengthPlaceholder);
    // The in-memory dictionary gets the real entry here; the stored text is corrected separately
    // by PatchStoredLength.
    dictImp->Put(kGAKeyLength, number);

    GPartialInStream* streamSource = nullptr;
    if (inMemory) {
        streamSource = new GPartialInStream(new GMemoryInStream(held.release()), 0, length);
    } else {
        // Patched before the store is opened for reading, so that a later Load of this object
        // finds its true length in the stored text.
        PatchStoredLength(id, number, indirectLength, length);
        // `header` is the number of bytes in front of the data within the stored object, so the
        // window starts at the first data byte and ends before the closing keywords.
        streamSource = new GPartialInStream(fXRef->OpenObject(id), header, length);
    }
    GAStreamNativeImp* stream = new GAStreamNativeImp(id, dictImp, streamSource);
    // For a stored stream the complete object is already in the temporary store. Without the
    // changed flag DropIfIdle can simply drop it and have it read back later, rather than write
    // the data a second time.
    GAObjectId clean = id;
    clean.ClearFlags(GAObjectId::kChanged);
    stream->SetId(clean);
    return Enter(stream, kGAIndirect);
}

// Writes the whole object and returns the length of the data alone. `header` is added to, so it
// must come in as 0. For object 12 0 with a dictionary text of 60 bytes it ends at 78: 10 for the
// object line with its leading return, 60, and 8 for the stream keyword with its line ends.
int64_t GANativeObjectFactory::StoreStream(const GAObjectId& id, GADictNativeImp& dict, GInStream& data,
                                           int64_t& header) {
    std::unique_ptr<GOutStream> out(fXRef->CreateObjectOutput(id));
    GBuffer text("\r");
    text.Append(Decimal(id.GetNumber()));
    text.Append(" ");
    text.Append(Decimal(id.GetGeneration()));
    text.Append(" obj\n");
    Put(*out, text, header);
    header += dict.Write(*out, nullptr, nullptr);
    Put(*out, GBuffer("\rstream\n"), header);
    const int64_t length = GCopyStream(data, *out);
    int64_t tail = 0;
    // Counted into a separate variable, because the closing keywords belong neither to the header
    // nor to the data length.
    Put(*out, GBuffer("\rendstream\rendobj"), tail);
    out->Flush();
    return length;
}

void GANativeObjectFactory::PatchStoredLength(const GAObjectId& id, const GAObject& number, bool indirectLength,
                                              int64_t length) {
    // The stored dictionary still says the placeholder: overwrite it in
    // place with the real entry, padded to the same length.
    GBuffer entry("Length ");
    // The entry must never outgrow the 29 bytes of the placeholder text, or it would overwrite
    // what follows. The longest reference takes 7 + 10 + 1 + 5 + 3 = 26 bytes, the longest direct
    // length 7 + 19 + 1 = 27. A length of 1234 takes 12 bytes and is followed by 17 more spaces.
    if (indirectLength) {
        entry.Append(Decimal(number.GetObjectNumber()));
        entry.Append(" ");
        entry.Append(Decimal(number.GetGeneration()));
        entry.Append(" R ");
    } else {
        entry.Append(Decimal(length));
        entry.Append(" ");
    }
    while (entry.Length() < kPlaceholderTextLength) entry.AppendByte(' ');
    std::unique_ptr<GOutStream> patch(fXRef->PatchObject(id, kKeyLengthPlaceholder));
    if (patch) {
        patch->Write(entry);
        patch->Flush();
        patch.reset();
    }
}

// ---------------------------------------------------------------------------
// Loading

GAObjectImp* GANativeObjectFactory::GetObject(const GAObjectId& requested) {
    // Looks in the table first, then in an object stream or at the object's own offset. The
    // pointer returned carries no reference for the caller: the table holds the object, and a
    // later purge may drop it unless the caller has made a handle.
    BusyScope busy(*this);
    // The id is rebuilt from number and generation alone, so that flags in the caller's id play no
    // part in the lookup.
    const GAObjectId id(requested.GetNumber(), requested.GetGeneration());
    GAObjectImp* found = nullptr;
    if (fObjects.Get(id, found)) return found;
    if (!fTrailer.IsValid()) {
        // Nothing is read before the encryption state exists; building it
        // may load the object asked for (the "Encrypt" dictionary).
        GetTrailer();
        if (fObjects.Get(id, found)) return found;
    }
    // Runs before the load, since an object fresh from the file is held by the table only and
    // would itself be a candidate.
    PurgeIfDue();
    // Loading the object stream enters all its usable objects at once, so the one asked for is
    // looked up again afterwards. If the stream did not supply it, the answer is the null object,
    // not an error.
    if (fXRef->IsInObjectStream(id)) {
        LoadObjectStream(fXRef->GetObjectStream(id));
        if (fObjects.Get(id, found)) return found;
        return GetNullObject();
    }
    return Load(id);
}

// Parses one object, enters it in the table and then decrypts it if it came from the file. An
// object with nothing to open gives the null object; data that was found but does not yield the
// object asked for throws a parser error.
GAObjectImp* GANativeObjectFactory::Load(const GAObjectId& id) {
    GAObjectParser* parser = GAObjectParser::GetInstance();
    if (!parser) throw GASimpleException(kFactoryParserError);
    // The object is read at its offset; when it is not there, where the
    // scan of the whole file found its header.
    GAObject parsed(nullptr);
    bool fromFile = false;
    int64_t made = 0;
    // The first pass uses the cross-reference offset. The second runs only if that gave no
    // matching object and the bytes came from the file itself; it then reads at the place the
    // structure scan found.
    for (int32_t attempt = 0; attempt < 2 && !parsed.IsValid(); ++attempt) {
        std::unique_ptr<GInStream> input;
        if (attempt == 0) {
            input.reset(fXRef->OpenObject(id));
        } else if (!fromFile) {
            // A changed object kept in the temporary store is not looked for
            // in the file, where only its old state stands.
            break;
        } else if (GANativeStructureScan* scan = fDocument->GetStructureScan(true)) {
            input.reset(scan->OpenObjectAt(id));
        }
        if (!input) return GetNullObject();
        // The temporary store holds what this factory wrote there, always
        // plain: only what comes from the file itself is decrypted.
        fromFile = dynamic_cast<GANativeTempInStream*>(input.get()) == nullptr;
        // Both counters run on across parses, so only the difference tells about this one. A
        // change in the first marks the document as having a repaired object.
        const int64_t passedOver = parser->GetPassedOverCount();
        made = parser->GetMadeCount();
        try {
            parsed.Attach(parser->Parse(*input, fDocument));
        } catch (const GAException& e) {
            // Only a parser error leads on to the second attempt. Other failures, such as a read
            // error, would not be cured by another offset and are passed up.
            if (e.GetID() != kFactoryParserError) throw;
        }
        if (parser->GetPassedOverCount() != passedOver) fDocument->NoteRepairedObject();
        ++fParseCount;
        input.reset();
        if (!parsed.IsValid()) continue;
        if (parsed.GetType() == kGANull) return GetNullObject();
        const GAObjectNativeImp* found = GAObjectNativeImp::Native(parsed.GetObjectImp());
        // Another object, or a bare value: not the one asked for.
        if (!found || found->GetId().IsDirect() || found->GetId() != id) parsed.Reset();
    }
    if (!parsed.IsValid()) throw GASimpleException(kFactoryParserError);
    GAObjectImp* imp = parsed.GetObjectImp();
    // The parse made every part of it for the document.
    GAObjectNativeImp* native = GAObjectNativeImp::Native(imp);
    // This is the table's own reference. Once the local handle goes at the end of the method, it
    // is the only one left, and the object counts as idle until somebody holds it.
    imp->AddRef();
    fObjects.Set(id, imp);
    // Decrypted once it is in the table: its Length may name the object
    // itself, which must then be found rather than loaded again.
    if (fromFile) {
        try {
            // The stored bytes are bounded first: decryption reads exactly
            // the bytes the Length gives.
            if (GAStreamNativeImp* stream = dynamic_cast<GAStreamNativeImp*>(native)) stream->RecoverLength();
            if (GAStandardSecurityHandler* handler = GetDecryptor(imp)) native->Decrypt(handler);
        } catch (...) {
            // Half decrypted data must not be found by the next load.
            GAObjectImp* entered = nullptr;
            // Decryption may have loaded other objects or replaced this entry, so it is dropped
            // only if it is still the same object. The local handle keeps `imp` valid throughout.
            if (fObjects.Get(id, entered) && entered == imp) Drop(imp, false);
            throw;
        }
    }
    // PurgeIfDue does nothing during a save, so loads that made many parts are noted here for
    // ReleaseIdleSaveLoads to drop once they are idle.
    if (fSaving > 0 && parser->GetMadeCount() - made >= kSaveReleaseParts) fSaveLoads.Append(id);
    return imp;
}

// Parses an object stream and enters its objects, all in one go. The list of streams being loaded
// works as a stack: each call appends its number and removes the last entry on both ways out, so
// nested loads stay balanced.
void GANativeObjectFactory::LoadObjectStream(const GAObjectId& streamId) {
    const uint32_t number = streamId.GetNumber();
    // An object stream that the data places inside itself, or whose data
    // leads back into it (its Length kept in it), would be loaded for ever.
    if (fLoadingStreams.Find(number) >= 0 || fLoadingStreams.Count() >= kMaxObjectStreamNesting) {
        throw GASimpleException(kFactoryParserError);
    }
    fLoadingStreams.Append(number);
    try {
        const GAObject stream(GetObject(GAObjectId(number, 0)));
        if (stream.GetType() != kGAStream) throw GASimpleException(kFactoryParserError);
        GTable<uint32_t> numbers;
        GAArray objects;
        const GAObjectParser* parser = GAObjectParser::GetInstance();
        const int64_t passedOver = parser ? parser->GetPassedOverCount() : 0;
        GANativeComprObjStream::ReadObjectStream(stream, numbers, objects);
        if (parser && parser->GetPassedOverCount() != passedOver) fDocument->NoteRepairedObject();
        ++fParseCount;
        GTable<GAObject> taken;
        GANativeComprObjStream::TakeObjects(GAObjectId(number, 0), numbers, objects, *fXRef, *this, taken);
        for (int32_t i = 0; i < taken.Count(); ++i) {
            GAObjectImp* imp = taken[i].GetObjectImp();
            const GAObjectId& id = GAObjectNativeImp::Native(imp)->GetId();
            // An object already in the table wins over the copy just read, because it may have
            // been changed or be held by handles.
            if (fObjects.Contains(id)) continue;
            imp->AddRef();
            fObjects.Set(id, imp);
        }
    } catch (...) {
        fLoadingStreams.RemoveAt(fLoadingStreams.Count() - 1);
        throw;
    }
    fLoadingStreams.RemoveAt(fLoadingStreams.Count() - 1);
}

// Drops the loaded copy and loads the object again. Changes in that copy are not written first,
// and handles to it go on showing the old object. The compression override stays.
GAObjectImp* GANativeObjectFactory::ReloadObject(uint32_t number, uint16_t generation) {
    BusyScope busy(*this);
    GAObjectImp* found = nullptr;
    if (fObjects.Get(GAObjectId(number & GAObjectId::kNumberMask, generation), found)) Drop(found, false);
    return GetObject(GAObjectId(number & GAObjectId::kNumberMask, generation));
}

void GANativeObjectFactory::Drop(GAObjectImp* object, bool overridesToo) {
    // The id is copied because Release may destroy the object. The count is keyed by address, so
    // it has to be removed as well: a later object at the same address would otherwise inherit it.
    const GAObjectId id = GAObjectNativeImp::Native(object)->GetId();
    fObjects.Remove(id);
    fReferenceCounts.Remove(object);
    // Overrides outlive a mere unload, since the object can come back under the same id. They go
    // only when the object is deleted.
    if (overridesToo) fOverrides.Remove(id);
    object->Release();
}

// Answers from the table without loading anything. Number 0 stands for an object that is not
// indirect, which needs no loading.
bool GANativeObjectFactory::IsLoaded(const GAObjectId& id) {
    if (id.GetNumber() == 0) return true;
    GAObjectImp* found = nullptr;
    return fObjects.Get(GAObjectId(id.GetNumber(), id.GetGeneration()), found) && found;
}

// The gate stops recursion. The outer call lowers it from 1 to 0, so a call made from within the
// lookup sees 0 and answers generation 0 at once. It is raised again on both ways out; left
// closed, every later call would answer 0.
uint16_t GANativeObjectFactory::GetGeneration(uint32_t number) {
    if (fGenerationGate <= 0) return 0;
    --fGenerationGate;
    uint16_t generation = 0;
    try {
        generation = fXRef->GetGeneration(number & GAObjectId::kNumberMask);
    } catch (...) {
        ++fGenerationGate;
        throw;
    }
    ++fGenerationGate;
    return generation;
}

// ---------------------------------------------------------------------------
// Counts and compression

void GANativeObjectFactory::RegisterReference(const GAObjectId& id) {
    if (id.IsDirect()) return;
    GAObjectImp* found = nullptr;
    if (!fObjects.Get(GAObjectId(id.GetNumber(), id.GetGeneration()), found)) return;
    // An object without a count entry, such as one loaded from the file, is passed over and gains
    // none here.
    if (int32_t* count = fReferenceCounts.Lookup(found)) ++*count;
}

void GANativeObjectFactory::UnregisterReference(const GAObjectId& id) {
    if (id.IsDirect()) return;
    GAObjectImp* found = nullptr;
    if (!fObjects.Get(GAObjectId(id.GetNumber(), id.GetGeneration()), found)) return;
    if (int32_t* count = fReferenceCounts.Lookup(found)) --*count;
}

// Returns -1 for an object that is not counted, which differs from 0, an object counted and known
// to have no references.
int32_t GANativeObjectFactory::GetReferenceCount(const GAObjectImp* object) {
    const int32_t* count = fReferenceCounts.Lookup(object);
    return count ? *count : -1;
}

// An override set for the object decides before the cross-reference data is asked.
// IsFromXRefStream reads the same override, so one SetCompressed call settles both answers.
bool GANativeObjectFactory::IsCompressed(const GAObjectId& id) {
    const bool* value = fOverrides.Lookup(GAObjectId(id.GetNumber(), id.GetGeneration()));
    if (value) return *value;
    return fXRef->IsInObjectStream(id);
}

bool GANativeObjectFactory::IsFromXRefStream(const GAObjectId& id) {
    const bool* value = fOverrides.Lookup(GAObjectId(id.GetNumber(), id.GetGeneration()));
    if (value) return *value;
    return fXRef->IsFromXRefStream(id);
}

void GANativeObjectFactory::SetCompressed(const GAObjectId& id, bool compressed) {
    fOverrides.Set(GAObjectId(id.GetNumber(), id.GetGeneration()), compressed);
}

void GANativeObjectFactory::ClearCompressionOverrides() { fOverrides.RemoveAll(); }

// ---------------------------------------------------------------------------
// Offsets and revisions

int64_t GANativeObjectFactory::GetByteOffset(uint32_t number, uint16_t generation) {
    const GAObjectId id(number & GAObjectId::kNumberMask, generation);
    // An object made since the file was read is in use but has no place in
    // the file: its offset would read as 0.
    if (!fXRef->IsInUse(id) || !fXRef->HasInUseEntry(id)) throw GAExLowLevelNative(kNewObjectHasNoOffset);
    return fXRef->GetByteOffset(id);
}

// With three revision ends there are two earlier revisions: 0 and 1 are read from the file on
// first use and kept, 2 is the current cross-reference data, and -1 or 3 gives null. With one end
// or none, revision 0 is the current one. The factory owns the earlier ones.
GAXRef* GANativeObjectFactory::GetRevisionXRef(int32_t revision) {
    const GTable<int64_t>& ends = fXRef->GetRevisionEnds();
    const int32_t earlier = ends.Count() > 0 ? ends.Count() - 1 : 0;
    // A differing count means that revisions were added or the cache was emptied, so the old
    // entries are discarded and all slots start empty.
    if (fRevisions.Count() != earlier) {
        DeleteRevisions();
        for (int32_t i = 0; i < earlier; ++i) fRevisions.Append(nullptr);
    }
    if (revision == earlier) return fXRef;
    if (revision < 0 || revision > earlier) return nullptr;
    if (!fRevisions[revision]) {
        std::unique_ptr<GAXRefOriginal> xref(new GAXRefOriginal(fDocument->GetPDFFile(), ends[revision]));
        // Parsed before it is stored in the slot: if reading throws, the slot stays null and the
        // next call tries again.
        GANativeXRefParser(fDocument, *xref).ReadAll();
        fRevisions[revision] = xref.release();
    }
    return fRevisions[revision];
}

void GANativeObjectFactory::GetRevisionXRefs(GTable<GAXRef*>& out) {
    BusyScope busy(*this);
    out.RemoveAll();
    const int32_t count = fXRef->GetRevisionEnds().Count();
    // Earlier revisions come first, in ascending order. The last entry is the original data, not
    // the current cross-reference object that GetRevisionXRef would return for that revision.
    for (int32_t i = 0; i + 1 < count; ++i) out.Append(GetRevisionXRef(i));
    out.Append(fXRef->GetOriginal());
}

const std::vector<GAXRefSectionFacts>* GANativeObjectFactory::GetXRefSectionFacts() {
    GAXRefOriginal* original = fXRef ? fXRef->GetOriginal() : nullptr;
    if (!original || original->GetSectionFacts().empty()) return nullptr;
    return &original->GetSectionFacts();
}

int64_t GANativeObjectFactory::GetByteOffsetInRevision(const GAObjectId& requested, int32_t revision) {
    BusyScope busy(*this);
    const GAObjectId id(requested.GetNumber(), requested.GetGeneration());
    GAXRef* xref = GetRevisionXRef(revision);
    if (!xref || !xref->HasInUseEntry(id)) throw GAExLowLevelNative(kNewObjectHasNoOffset);
    return xref->GetByteOffset(id);
}

void GANativeObjectFactory::GetRevisionOffsets(GTable<int64_t>& out) { out = fXRef->GetRevisionEnds(); }

// ---------------------------------------------------------------------------
// Memory

void GANativeObjectFactory::CopyTable(GTable<GAObject>& out) const {
    // The copied handles raise each reference count, so nothing in the list can be idle or go away
    // while it is walked.
    out.RemoveAll();
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) out.Append(GAObject(fObjects.ValueAt(i)));
}

void GANativeObjectFactory::PurgeIfDue() {
    // Calls are counted during a save too, so a purge that came due meanwhile runs at the first
    // call after it.
    if (++fPurgeCount < kPurgeInterval || fSaving > 0) return;
    Purge();
}

// Deletes what nothing refers to first, so that such objects are not written to the store by the
// second step. The table is copied before that walk because each drop changes it.
void GANativeObjectFactory::Purge() {
    fPurgeCount = 0;
    DeleteUnreferencedObjects();
    GTable<GAObjectImp*> walk;
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) walk.Append(fObjects.ValueAt(i));
    // Only the table's own reference: no other holder can go away during
    // the walk, so the pointers stay good until each is looked at.
    const bool canFlush = IsWritable();
    for (int32_t i = 0; i < walk.Count(); ++i) DropIfIdle(walk[i], canFlush);
}

// Returns true when the object has left the table. A count of 1 means only the table holds it; an
// unchanged object is just dropped, since it can be read again, and a changed one must be written
// first.
bool GANativeObjectFactory::DropIfIdle(GAObjectImp* object, bool canFlush) {
    if (object->GetRefCount() != 1) return false;
    GAObjectNativeImp* native = GAObjectNativeImp::Native(object);
    // A direct part held by a handle keeps its container: dropped, the
    // container would come back as another copy and an edit through
    // the handle would be lost.
    if (!native->CanUnload()) return false;
    if (!native->GetId().IsChanged()) {
        Drop(object, false);
        return true;
    }
    // A read-only document has no store to write to: its changed objects
    // stay loaded.
    if (!canFlush) return false;
    FlushObject(native);
    return true;
}

void GANativeObjectFactory::ReleaseIdleSaveLoads() {
    if (fSaveLoads.IsEmpty()) return;
    BusyScope busy(*this);
    // Walks backwards so that removing an entry does not move those still to be visited. Objects
    // that are still held stay in the list for the next call.
    for (int32_t i = fSaveLoads.Count() - 1; i >= 0; --i) {
        GAObjectImp* found = nullptr;
        if (!fObjects.Get(fSaveLoads[i], found)) {
            fSaveLoads.RemoveAt(i);
            continue;
        }
        // Changed during the save (the save's own fixes): it stays, and
        // the store is left to the purge.
        if (GAObjectNativeImp::Native(found)->GetId().IsChanged()) {
            fSaveLoads.RemoveAt(i);
            continue;
        }
        if (DropIfIdle(found, false)) fSaveLoads.RemoveAt(i);
    }
}

// The object is dropped only after the write and flush have succeeded, so a failing write leaves
// it loaded with its changes. Load later recognises the temporary store and does not decrypt what
// it reads there.
void GANativeObjectFactory::FlushObject(GAObjectNativeImp* object) {
    std::unique_ptr<GOutStream> out(fXRef->CreateObjectOutput(object->GetId()));
    object->Write(*out, nullptr, nullptr);
    out->Flush();
    Drop(object, false);
}

// Takes objects whose count exists and is 0 and that only the table holds. The list is fixed
// before the first deletion, so objects that lose their last reference through these deletions
// wait for the next call.
bool GANativeObjectFactory::DeleteUnreferencedObjects() {
    GTable<GAObjectImp*> walk;
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) {
        GAObjectImp* object = fObjects.ValueAt(i);
        const int32_t* count = fReferenceCounts.Lookup(object);
        if (count && *count == 0 && object->GetRefCount() == 1) walk.Append(object);
    }
    for (int32_t i = 0; i < walk.Count(); ++i) DeleteObject(GAObjectNativeImp::Native(walk[i]));
    return !walk.IsEmpty();
}

// Empties a container first, so that its contents are let go in an orderly way while it is still
// in the table. The override goes along with the number; otherwise an object that reuses the
// number would take it over.
void GANativeObjectFactory::DeleteObject(GAObjectNativeImp* object) {
    if (GAArrayImp* array = object->AsArray()) {
        array->Clear();
    } else if (GADictImp* dict = object->AsDict()) {
        dict->Clear();
    }
    fXRef->FreeObjectID(object->GetId());
    Drop(object, true);
}

// Unlike Purge, this writes nothing to the store: idle objects go even when they are changed, and
// their changes with them.
void GANativeObjectFactory::UnloadIdleObjects() {
    GTable<GAObjectImp*> walk;
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) {
        if (fObjects.ValueAt(i)->GetRefCount() == 1) walk.Append(fObjects.ValueAt(i));
    }
    for (int32_t i = 0; i < walk.Count(); ++i) Drop(walk[i], false);
}

void GANativeObjectFactory::ReleaseIdleObjects() {
    BusyScope busy(*this);
    UnloadIdleObjects();
    DeleteRevisions();
}

void GANativeObjectFactory::Receive(int32_t, const GEmptyMessage&) {
    BusyScope busy(*this);
    // Only a factory that no operation is running in may drop objects.
    if (fBusyDepth < 0) return;
    Purge();
    ReleaseUnheldInlineObjects();
}

// Compares only with objects already in the table and loads none to widen the search. An object
// with more than one counted reference is refused at once; counts of 1, 0 and -1 go on to the deep
// comparison with each other indirect object, and the first match is returned.
GAObjectImp* GANativeObjectFactory::FindEquivalent(const GAObject& object) {
    BusyScope busy(*this);
    const int32_t count = GetReferenceCount(object.GetObjectImp());
    if (count > 1) return nullptr;
    GTable<GAObject> walk;
    CopyTable(walk);
    for (int32_t i = 0; i < walk.Count(); ++i) {
        const GAObject& candidate = walk[i];
        if (candidate.IsSameObject(object) || !candidate.IsIndirect()) continue;
        GADeepEquivalenceStrategy strategy;
        strategy.SetCompareModes(false);
        if (candidate.GetObjectImp()->IsEquivalent(object, strategy)) {
            // The table keeps the object alive.
            return candidate.GetObjectImp();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Trailer

GADict GANativeObjectFactory::GetTrailer() {
    if (fTrailer.IsValid()) return fTrailer;
    GADict trailer = fXRef->GetTrailer();
    if (!trailer.IsValid()) {
        // Data without any trailer (a file whose startxref reads nothing):
        // an empty one, so that the document's questions have an answer.
        trailer = GADict(GAObject(CreateDict(kGADirect)));
    }
    // Set before the security setup, which may load the Encrypt dictionary through GetObject. With
    // the trailer still empty, GetObject would call back into this method without end.
    fTrailer = trailer;
    try {
        InitSecurity(fDocument->GetPassword());
    } catch (...) {
        // Without its handler the file's objects would read as garbage:
        // the next call asks again.
        fTrailer.Reset();
        throw;
    }
    return fTrailer;
}

void GANativeObjectFactory::InitSecurityWithPassword(const GBuffer& password) {
    BusyScope busy(*this);
    if (!fTrailer.IsValid()) {
        GADict trailer = fXRef->GetTrailer();
        if (!trailer.IsValid()) trailer = GADict(GAObject(CreateDict(kGADirect)));
        fTrailer = trailer;
    }
    try {
        InitSecurity(password);
    } catch (...) {
        // After a failed password the trailer is kept if a handler exists, so the document stays
        // readable with it. Without one it is reset, and the next GetTrailer call sets up the
        // security again.
        if (!fSecurity) fTrailer.Reset();
        throw;
    }
}

// Gives a writable document a new indirect catalog when the trailer has no dictionary under Root.
// A read-only document gets whatever the trailer holds, so the caller must check the type.
GAObject GANativeObjectFactory::GetRoot() {
    BusyScope busy(*this);
    GADict trailer = GetTrailer();
    GAObject root;
    trailer.Get(root, kFactoryKeyRoot);
    if (root.GetType() != kGADict && IsWritable()) {
        root = GAObject(CreateDict(kGAIndirect));
        trailer.Put(kFactoryKeyRoot, root);
    }
    return root;
}

GAObject GANativeObjectFactory::GetInfo() {
    GAObject info;
    GetTrailer().Get(info, kFactoryKeyInfo);
    return info;
}

bool GANativeObjectFactory::HasEncrypt() { return GetTrailer().Has(kFactoryKeyEncrypt); }

GAObject GANativeObjectFactory::GetID() {
    GAObject id;
    GetTrailer().Get(id, kFactoryKeyID);
    return id;
}

GADict GANativeObjectFactory::GetEncryptDict() {
    GADict dict;
    GetTrailer().GetDict(dict, kFactoryKeyEncrypt);
    return dict;
}

// Looks only at the first object of the file and asks only whether the keys are there; their
// values are not checked. Returns an empty handle when the object is no such dictionary.
GAObject GANativeObjectFactory::GetLinearizationDict() {
    BusyScope busy(*this);
    const GAObjectId first = fXRef->GetFirstObject();
    if (first.GetNumber() == 0 || first.IsDirect()) return GAObject();
    const GAObject object(GetObject(first));
    if (object.GetType() != kGADict) return GAObject();
    const GADict dict(object);
    for (const char* key : kLinearizationKeys) {
        if (!dict.Has(GName(key))) return GAObject();
    }
    return object;
}

// ---------------------------------------------------------------------------
// Saving

void GANativeObjectFactory::SetSaveWriter(SaveWriter writer) { gSaveWriter = writer; }

GANativeObjectFactory::SaveWriter GANativeObjectFactory::GetSaveWriter() { return gSaveWriter; }

void GANativeObjectFactory::WriteDocument(GOutStream& out, int64_t baseOffset, const GADocSaveParams& params,
                                          bool incremental) {
    BusyScope busy(*this);
    if (!gSaveWriter) {
        // Adds the document's path to the context of the exception thrown next.
        GExceptionContextScope context(fDocument->PathName());
        throw GAExLowLevelNative(kFactoryGeneralException);
    }
    const SaveScope saving(*this);
    gSaveWriter(*this, out, baseOffset, params, incremental);
}
