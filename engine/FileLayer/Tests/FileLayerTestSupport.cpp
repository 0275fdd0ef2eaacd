#include "FileLayerTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "GAArray.h"
#include "GABoolImp.h"
#include "GANameImp.h"
#include "GANumberImp.h"
#include "GAStringImp.h"
#include "GAArrayIteratorNativeImp.h"
#include "GAArrayNativeImp.h"
#include "GABoolNativeImp.h"
#include "GADict.h"
#include "GADictIteratorNativeImp.h"
#include "GADictNativeImp.h"
#include "GAEquivalenceStrategy.h"
#include "GAException.h"
#include "GANameNativeImp.h"
#include "GANumberNativeImp.h"
#include "GAObjectLayer.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "NativeDocTestSupport.h"
#include "GAObjectParser.h"
#include "GANativeIndirectReference.h"
#include "GAStreamNativeImp.h"
#include "GAStringNativeImp.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GPDFDocEncoding.h"
#include "GPartialInStream.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"


namespace nativetest {

// ---------------------------------------------------------------------------
// Factory

TestNativeFactory::TestNativeFactory(GADocImp* doc) : GANativeFactoryBase(doc) {}

TestNativeFactory::~TestNativeFactory() {
    GTable<GAObjectImp*> held;
    for (int32_t i = fTable.FirstEntry(); i >= 0; i = fTable.NextEntry(i)) held.Append(fTable.ValueAt(i));
    fTable.RemoveAll();
    for (int32_t i = 0; i < held.Count(); ++i) held[i]->Release();
}

GAObjectImp* TestNativeFactory::Made(GAObjectImp* object, int32_t mode) {
    GAObjectNativeImp* native = static_cast<GAObjectNativeImp*>(object);
    if (mode != kGADirect) {
        object->AddRef();
        fTable.Set(native->GetId(), object);
        fCounts.Set(object, 0);
    }
    native->SetDoc(GetDocImp());
    return object;
}

namespace {

const uint32_t kNewDirect = GAObjectId::kDirect | GAObjectId::kNew | GAObjectId::kChanged;

}  // namespace

GAObjectId TestNativeFactory::NewId(int32_t mode) {
    if (mode == kGADirect) return GAObjectId(kNewDirect, 0);
    return GAObjectId((++fNextNumber) | GAObjectId::kNew | GAObjectId::kChanged, 0);
}

GAObjectImp* TestNativeFactory::CreateArray(int32_t mode) {
    if (mode == kGAInline) return CreateInlineArray();
    return Made(new GAArrayNativeImp(NewId(mode)), mode);
}

GAArrayIteratorImp* TestNativeFactory::CreateArrayIterator(const GAArray& array, bool backwards) {
    GAObjectImp* imp = array.GetObjectImp();
    if (imp->IsInline()) return NewInlineArrayIterator(array, backwards);
    return new GAArrayIteratorNativeImp(*static_cast<GAArrayNativeImp*>(imp->AsArray()), backwards);
}

GAObjectImp* TestNativeFactory::CreateBool(bool value, int32_t mode) {
    if (mode == kGAInline) return CreateInlineBool(value);
    return Made(new GABoolNativeImp(NewId(mode), value), mode);
}

GAObjectImp* TestNativeFactory::CreateDict(int32_t mode) {
    if (mode == kGAInline) return CreateInlineDict();
    return Made(new GADictNativeImp(NewId(mode)), mode);
}

GADictIteratorImp* TestNativeFactory::CreateDictIterator(const GADict& dict) {
    GAObjectImp* imp = dict.GetObjectImp();
    if (imp->IsInline()) return NewInlineDictIterator(dict);
    return new GADictIteratorNativeImp(*static_cast<GADictNativeImp*>(imp->AsDict()));
}

GAObjectImp* TestNativeFactory::CreateName(const GBuffer& bytes, int32_t mode) {
    if (mode == kGAInline) return CreateInlineName(bytes);
    return Made(new GANameNativeImp(NewId(mode), bytes), mode);
}

GAObjectImp* TestNativeFactory::CreateNumber(double value, int32_t mode) {
    if (mode == kGAInline) return CreateInlineNumber(value);
    return Made(new GANumberNativeImp(NewId(mode), value), mode);
}

GAObjectImp* TestNativeFactory::CreateTextString(const GString& text, int32_t mode) {
    GBuffer bytes;
    if (text.ConvertTo(bytes, GPDFDocEncoding::Instance()) != kEncodingExact) {
        GString unicode(text);
        unicode.ConvertToUnicode();
        bytes = GBuffer("\xFE\xFF", 2);
        const GBuffer& units = unicode.Bytes();
        for (int32_t i = 0; i + 1 < units.Length(); i += 2) {
            bytes.AppendByte(units[i + 1]);
            bytes.AppendByte(units[i]);
        }
    }
    return CreateString(bytes, mode);
}

GAObjectImp* TestNativeFactory::CreateString(const GBuffer& bytes, int32_t mode) {
    if (mode == kGAInline) return CreateInlineString(bytes);
    return Made(new GAStringNativeImp(NewId(mode), bytes), mode);
}

GAObjectImp* TestNativeFactory::CreateStream(const GADict& dict, GInStream& source, int32_t,
                                             const GTable<GAFilter>&) {
    GBuffer* data = new GBuffer();
    GBuffer piece;
    source.Rewind();
    while (source.Read(piece, 4096) > 0) data->Append(piece);
    const GAObjectId id((++fNextNumber) | GAObjectId::kNew | GAObjectId::kChanged, 0);
    // The dictionary passed in is a direct dictionary of this document; the
    // stream takes it over as its own. An indirect Length stays indirect.
    GADictNativeImp* streamDict = static_cast<GADictNativeImp*>(dict.GetObjectImp()->AsDict());
    GAObjectImp* const* stored = streamDict->GetEntries().Lookup(kGAKeyLength);
    const bool indirect = stored && (*stored)->GetType() == kGAIndirectReference;
    GAObject length(CreateNumber(data->Length(), indirect ? kGAIndirect : kGADirect));
    GAObjectImp* element = indirect ? new GANativeIndirectReference(NativeOf(length)->GetId(), GetDocImp())
                                    : length.GetObjectImp();
    streamDict->PutRaw(kGAKeyLength, element);
    GAStreamNativeImp* stream =
        new GAStreamNativeImp(id, streamDict, new GPartialInStream(new GMemoryInStream(data), 0, -1));
    return Made(stream, kGAIndirect);
}

int64_t TestNativeFactory::GetByteOffset(uint32_t number, uint16_t generation) {
    int64_t offset = 0;
    if (!offsets.Get(GAObjectId(number, generation), offset)) throw GAExLowLevelNative(1000107);
    return offset;
}

GAObjectImp* TestNativeFactory::ReloadObject(uint32_t number, uint16_t generation) {
    Unload(GAObjectId(number, generation));
    return GetObject(GAObjectId(number, generation));
}

GAObjectImp* TestNativeFactory::GetObject(const GAObjectId& id) {
    GAObjectImp* found = nullptr;
    if (fTable.Get(id, found)) return found;
    if (!loader) return GetNullObject();
    GAObjectImp* object = loader(id);
    if (!object) return GetNullObject();
    ++loads;
    EnterLoaded(object);
    return object;
}

void TestNativeFactory::EnterLoaded(GAObjectImp* object) {
    GAObjectNativeImp* native = static_cast<GAObjectNativeImp*>(object);
    object->AddRef();
    fTable.Set(native->GetId(), object);
    native->SetDoc(GetDocImp());
}

void TestNativeFactory::Unload(const GAObjectId& id) {
    GAObjectImp* found = nullptr;
    if (!fTable.Get(id, found)) return;
    fTable.Remove(id);
    fCounts.Remove(found);
    found->Release();
}

bool TestNativeFactory::IsLoaded(const GAObjectId& id) { return id.GetNumber() == 0 || fTable.Contains(id); }

void TestNativeFactory::RegisterReference(const GAObjectId& id) {
    GAObjectImp* found = nullptr;
    if (id.IsDirect() || !fTable.Get(id, found)) return;
    if (int32_t* count = fCounts.Lookup(found)) ++*count;
}

void TestNativeFactory::UnregisterReference(const GAObjectId& id) {
    GAObjectImp* found = nullptr;
    if (id.IsDirect() || !fTable.Get(id, found)) return;
    if (int32_t* count = fCounts.Lookup(found)) --*count;
}

int32_t TestNativeFactory::GetReferenceCount(const GAObjectImp* object) {
    int32_t count = -1;
    fCounts.Get(object, count);
    return count;
}

bool TestNativeFactory::IsCompressed(const GAObjectId& id) {
    bool value = false;
    if (fOverrides.Get(id, value)) return value;
    return inObjectStream.count(id.GetNumber()) != 0;
}

bool TestNativeFactory::IsFromXRefStream(const GAObjectId& id) {
    bool value = false;
    if (fOverrides.Get(id, value)) return value;
    return fromXRefStream.count(id.GetNumber()) != 0;
}

void TestNativeFactory::SetCompressed(const GAObjectId& id, bool compressed) { fOverrides.Set(id, compressed); }

// ---------------------------------------------------------------------------
// Document

TestNativeDoc::TestNativeDoc() : fFactory(new TestNativeFactory(this)) {}

TestNativeDoc::~TestNativeDoc() {
    fCatalog.Reset();
    GetUndoManager().Reset();
    delete fFactory;
}

bool TestNativeDoc::GetHeaderVersion(int32_t& major, int32_t& minor) {
    major = 1;
    minor = 7;
    return true;
}

void TestNativeDoc::GetVersion(int32_t& major, int32_t& minor) {
    major = 1;
    minor = 7;
}

void TestNativeDoc::GetCatalog(GADict& out) {
    if (!fCatalog.IsValid()) fCatalog = GADict(GADoc(this), kGAIndirect);
    out = fCatalog;
}

void TestNativeDoc::GetOrCreateInfo(GADict& out) { out = GADict(GADoc(this), kGAIndirect); }

void TestNativeDoc::GetObject(GAObject& out, int32_t number) {
    out = GAObject(fFactory->GetObject(GAObjectId(static_cast<uint32_t>(number), 0)));
}

bool TestNativeDoc::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareDoc(GADoc(const_cast<TestNativeDoc*>(this)), other);
}

GADocImp* TestNativeDocFactory::OpenDocument(const GPathName&, const GBuffer&, int32_t) {
    throw GAExLowLevelNative(1000127);
}

// ---------------------------------------------------------------------------
// Fixture

namespace {

GADocFactory* MakeDocFactory() { return new TestNativeDocFactory(); }
void InstallParser() { GAObjectParser::SetInstance(new GAObjectParser()); }
void RemoveParser() { GAObjectParser::SetInstance(nullptr); }

}  // namespace

void NativeTest::SetUp() {
    GAObjectLayerHooks hooks;
    hooks.makeDocFactory = MakeDocFactory;
    hooks.installParser = InstallParser;
    hooks.removeParser = RemoveParser;
    SetObjectLayerHooks(hooks);
    ASSERT_TRUE(InitializeObjectLayer());
    fDoc = GADoc(new TestNativeDoc());
    fOther = GADoc(new TestNativeDoc());
}

void NativeTest::TearDown() {
    fDoc.Reset();
    fOther.Reset();
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// ---------------------------------------------------------------------------
// Helpers

std::string Utf8(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

GAObjectNativeImp* NativeOf(const GAObject& object) { return GAObjectNativeImp::Native(object.GetObjectImp()); }

std::string Written(const GAObject& object, const GARenumbering* renumbering, int64_t* count) {
    GBuffer out;
    GMemoryOutStream stream(out);
    int64_t n = 0;
    GAObjectNativeImp* native = NativeOf(object);
    if (native)
        n = native->Write(stream, renumbering, nullptr);
    else
        n = GAObjectNativeImp::WriteElement(object.GetObjectImp(), stream, renumbering, nullptr);
    if (count) *count = n;
    return Str(out);
}

std::string ReadAll(GInStream& stream) {
    std::string all;
    GBuffer piece;
    int32_t n = 0;
    while ((n = stream.Read(piece, 4096)) > 0) all.append(reinterpret_cast<const char*>(piece.Data()), n);
    return all;
}

std::string RunTool(const std::vector<std::string>& args, bool& ok) {
    std::string output;
    ok = ovtest::RunToolCapture(args, output) == 0;
    return output;
}

namespace {

// Turns the qpdf JSON of some objects into one line per leaf value:
// "path<TAB>kind<TAB>value"; names and keys as the hexadecimal of their
// bytes (qpdf writes name bytes as they are), strings as their text ("u:")
// or bytes ("b:"), whichever qpdf chose.
const char* const kLeafScript = R"PY(
import json, sys
raw = open(sys.argv[1], "rb").read().decode("utf-8", "surrogateescape")
objects = json.loads(raw)["qpdf"][1]
def name_hex(text):
    return text[1:].encode("utf-8", "surrogateescape").hex()
def walk(path, v):
    if v is None: print(path + "\tnull\t")
    elif v is True or v is False: print(path + "\tbool\t" + ("true" if v else "false"))
    elif isinstance(v, (int, float)): print(path + "\tnum\t%.12g" % v)
    elif isinstance(v, str):
        if v.startswith("/"): print(path + "\tname\t" + name_hex(v))
        elif v.startswith("u:"): print(path + "\ttext\t" + v[2:].encode("utf-8", "surrogateescape").hex())
        elif v.startswith("b:"): print(path + "\tbytes\t" + v[2:].lower())
        elif v.endswith(" R"): print(path + "\tref\t" + v[:-2])
        else: print(path + "\tnum\t%.12g" % float(v))
    elif isinstance(v, list):
        print(path + "\tarray\t%d" % len(v))
        for i, e in enumerate(v): walk(path + "/" + str(i), e)
    else:
        print(path + "\tdict\t%d" % len(v))
        for k in sorted(v): walk(path + "/" + name_hex(k), v[k])
for n in sys.argv[2:]:
    entry = objects.get("obj:" + n + " 0 R")
    if entry is not None and "value" in entry: walk(n, entry["value"])
)PY";

}  // namespace

int32_t CompareWithQpdfJson(const std::string& jsonPath, const std::vector<uint32_t>& numbers,
                            const std::vector<GAObject>& objects, const std::string& what) {
    std::vector<std::string> args = {"python3", "-c", kLeafScript, jsonPath};
    std::map<std::string, std::string> mine;
    std::map<std::string, std::string> mineText;
    for (size_t i = 0; i < numbers.size() && i < objects.size(); ++i) {
        args.push_back(std::to_string(numbers[i]));
        doctest::QpdfLeaves(std::to_string(numbers[i]), objects[i].GetObjectImp(), mine, mineText);
    }
    bool ok = false;
    const std::string expected = RunTool(args, ok);
    EXPECT_TRUE(ok) << what << ": the JSON could not be read";
    std::istringstream theirs(expected);
    std::string line;
    int32_t compared = 0;
    while (std::getline(theirs, line)) {
        const size_t tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        const std::string value = line.substr(tab + 1);
        const bool text = value.compare(0, 5, "text\t") == 0;
        EXPECT_EQ(text ? mineText[path] : mine[path], value) << what << " at " << path;
        ++compared;
    }
    return compared;
}

}  // namespace nativetest
