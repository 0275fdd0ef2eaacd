// File-backed streams: stored and decoded data read from a file, Length
// rules, external data, encryption on load and on save, the written form,
// clones; and the objects of real object streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GAArrayNativeImp.h"
#include "GABoolImp.h"
#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeComprObjStream.h"
#include "GANativeIndirectReference.h"
#include "GANumber.h"
#include "GANumberNativeImp.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GAStandardSecurityHandler.h"
#include "GAStream.h"
#include "GAStreamNativeImp.h"
#include "GAString.h"
#include "GAStringNativeImp.h"
#include "GAUndoSuspender.h"
#include "GAXRef.h"
#include "GBuffer.h"
#include "GFileInStream.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "GPartialInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

using namespace nativetest;

namespace {

using doctest::ThrownId;

using doctest::WriteFile;

GPathName PathOf(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }

// The data after the filters have been applied. GetData refuses damaged data with an exception,
// which the tests catch around this call.
std::string Data(const GAStream& stream) {
    GBuffer data;
    stream.GetData(data);
    return Str(data);
}

// The bytes before any filter, without encryption once the stream has been given its handler.
// GetInStream hands over a new reader that the caller has to delete, hence the unique_ptr.
std::string Stored(const GAStream& stream) {
    std::unique_ptr<GInStream> in(stream.GetInStream(false));
    return ReadAll(*in);
}

// Keeps the external-data setting for one test.
class ExternalAccess {
public:
    // The setting is static and so shared by all streams. The initializer saves the old value
    // before the body sets the new one; nested uses therefore unwind in the right order.
    explicit ExternalAccess(int32_t access) : fSaved(GAStreamNativeImp::GetExternalDataAccess()) {
        GAStreamNativeImp::SetExternalDataAccess(access);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the setting does not leak into the next test.
    ~ExternalAccess() { GAStreamNativeImp::SetExternalDataAccess(fSaved); }

private:
    int32_t fSaved;
};

// Answers every question with kGACloneChild and remembers each clone beside its source, at the
// same index of two vectors. FindClone searches these, so a second clone of the same source gives
// the first one back.
class ChildCloneStrategy : public GACloneStrategy {
public:
    int32_t Decide(const GName&, const GAObject&) override { return kGACloneChild; }
    int32_t DecideElement(const GAObject&) override { return kGACloneChild; }
    // Decide and DecideElement never choose a replacement, so an empty object is enough here and
    // in the next method.
    GAObject GetReplacement(const GName&, const GAObject&) override { return GAObject(); }
    GAObject GetElementReplacement(const GAObject&) override { return GAObject(); }
    void RecordClone(const GAObject& source, const GAObject& clone) override {
        sources.push_back(source);
        clones.push_back(clone);
    }
    void ForgetClone(const GAObject&) override {}
    bool FindClone(const GAObject& source, GAObject& clone) override {
        for (size_t i = 0; i < sources.size(); ++i) {
            // The comparison is by identity, not by value: two streams with equal contents are
            // still cloned separately.
            if (sources[i].IsSameObject(source)) {
                clone = clones[i];
                return true;
            }
        }
        return false;
    }
    std::vector<GAObject> sources;
    std::vector<GAObject> clones;
};

class GAStreamNativeTest : public NativeTest {
protected:
    // A stream of this document whose stored bytes lie in `source` from
    // `offset` on; entered as loaded under {number, 0}.
    GAStream Make(uint32_t number, GInStream* source, int64_t offset,
                  const std::vector<std::pair<const char*, GAObject>>& entries) {
        GADictNativeImp* dict = new GADictNativeImp();
        // This handle keeps the new dictionary alive while entries are added and until the stream
        // has taken it.
        GAObject holdDict(dict);
        for (const auto& entry : entries) {
            // An entry with a native object is turned into an element without a number of its own.
            // Where NativeOf gives null, the object is put in as it stands.
            GAObjectNativeImp* native = NativeOf(entry.second);
            GAObjectImp* element =
                native ? native->MakeElementOf(GAObjectId()) : entry.second.GetObjectImp();
            dict->PutRaw(GName(entry.first), element);
        }
        // The partial stream starts at `offset` and is given no end of its own, so it is the
        // Length entry that limits what a reader delivers. LengthRules depends on this.
        GAStreamNativeImp* stream =
            new GAStreamNativeImp(GAObjectId(number, 0), dict, new GPartialInStream(source, offset, -1));
        // The handle is made before the stream is entered, so the stream has an owner from then
        // on. Entering makes its number known to the factory, so a test has to give each stream a
        // number of its own.
        GAStream handle(static_cast<GAStreamImp*>(stream));
        Factory()->EnterLoaded(stream);
        return handle;
    }
    GAStream MakeInMemory(uint32_t number, const std::string& bytes,
                          const std::vector<std::pair<const char*, GAObject>>& entries) {
        return Make(number, new GMemoryInStream(new GBuffer(Bytes(bytes))), 0, entries);
    }
    GAObject Num(double value) { return GANumber(fDoc, value, kGADirect); }
    GAObject Nam(const char* text) { return GAName(fDoc, GBuffer(text), kGADirect); }
};

}  // namespace

// ---------------------------------------------------------------------------
// Reading

// The stored bytes of a real stream (raw and decoded by an independent
// reader), placed in a scratch file behind unrelated bytes.
TEST_F(GAStreamNativeTest, StoredAndDecodedDataOfAStreamAtAnOffsetOfAFile) {
    // The expected bytes come from qpdf, so without the program or the corpus there is nothing to
    // compare with and the test is skipped.
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    ovtest::ScratchDir scratch;
    const std::string generated = scratch.File("objstm.pdf");
    bool ok = false;
    RunTool({"qpdf", "--object-streams=generate", corpus + "/annotation-line.pdf", generated}, ok);
    ASSERT_TRUE(ok);
    const std::string raw = RunTool({"qpdf", "--show-object=1", "--raw-stream-data", generated}, ok);
    ASSERT_TRUE(ok);
    const std::string decoded = RunTool({"qpdf", "--show-object=1", "--filtered-stream-data", generated}, ok);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(raw.empty());
    // If object 1 were not compressed, the raw and the decoded bytes would be equal and the
    // decoding below would go untested.
    ASSERT_NE(raw, decoded);

    const std::string path = scratch.File("placed.bin");
    const std::string prefix(777, '%');
    // Neither the 777 bytes in front nor the endstream behind may show up in the data: the first
    // would reveal a wrong offset, the second a Length that is not respected.
    WriteFile(path, prefix + raw + "\rendstream\rendobj\r");
    GAStream stream = Make(1, new GFileInStream(PathOf(path)), 777,
                           {{"Length", Num(static_cast<double>(raw.size()))}, {"Filter", Nam("FlateDecode")}});
    EXPECT_EQ(Stored(stream), raw);
    EXPECT_EQ(Data(stream), decoded);
    // Every reader is independent of the others.
    std::unique_ptr<GInStream> first(stream.GetInStream(false));
    std::unique_ptr<GInStream> second(stream.GetInStream(false));
    GBuffer piece;
    // The first reader stops after at most 10 bytes, the second then reads everything, and the
    // first goes on. This works only if each reader keeps its own place in the shared file.
    first->Read(piece, 10);
    EXPECT_EQ(ReadAll(*second), raw);
    EXPECT_EQ(Str(piece) + ReadAll(*first), raw);
}

// Flate data cut in the middle decode as far as they go through a reader,
// which tells the loss by its data error; the whole data of the stream are
// refused with that error instead of reading as complete.
TEST_F(GAStreamNativeTest, DataCutShortAreRefusedWhole) {
    std::string content;
    for (int32_t i = 0; i < 3000; ++i) content += std::to_string(i) + " 0 m " + std::to_string(i % 97) + " 0 l S\n";
    GFlateEncode encoder(new GMemoryInStream(new GBuffer(Bytes(content))), 6);
    std::string flated;
    GBuffer piece;
    while (encoder.Read(piece, 65536) > 0) flated += Str(piece);
    // Half of the Flate data is missing, with its end mark and checksum, so the decoder has no way
    // to take the rest for a regular end.
    const std::string cut = flated.substr(0, flated.size() / 2);
    GAStream whole = MakeInMemory(1, flated, {{"Length", Num(static_cast<double>(flated.size()))},
                                              {"Filter", Nam("FlateDecode")}});
    EXPECT_EQ(Data(whole), content);
    // Length is set to the size of the cut bytes and so agrees with what is there. The loss can
    // show only in the Flate data themselves.
    GAStream damaged = MakeInMemory(2, cut, {{"Length", Num(static_cast<double>(cut.size()))},
                                             {"Filter", Nam("FlateDecode")}});
    std::unique_ptr<GInStream> reader(damaged.GetInStream(true));
    const std::string partial = ReadAll(*reader);
    EXPECT_GT(partial.size(), 0u);
    EXPECT_LT(partial.size(), content.size());
    // What was decoded before the cut has to be an exact beginning of the content, with no filler
    // or garbage behind it.
    EXPECT_EQ(content.compare(0, partial.size(), partial), 0);
    // The error is asked for after the reader has been read to its end. Reading alone does not
    // throw; GetData turns the same id into an exception, as the next line checks.
    EXPECT_EQ(reader->DataError(), 2453);
    EXPECT_EQ(ThrownId([&] { Data(damaged); }), 2453);
}

TEST_F(GAStreamNativeTest, LengthRules) {
    const std::string bytes = "0123456789";
    GAObject indirectLength = Num(4);
    // Object 70 is entered as loaded, so a reference to it resolves to 6. Object 71 is not entered
    // anywhere, and a reference to it finds nothing.
    GAObject loadedLength(new GANumberNativeImp(GAObjectId(70, 0), 6.0));
    Factory()->EnterLoaded(loadedLength.GetObjectImp());
    struct Case {
        const char* what;
        GAObject length;
        std::string stored;
    };
    // A usable Length cuts the ten bytes: 3 gives "012". A negative, missing or unusable one gives
    // no data at all rather than everything up to the end. 1e30 does not fit into 64 bits and must
    // still give exactly the ten bytes that exist.
    const std::vector<Case> cases = {
        {"number", Num(3), "012"},
        {"indirect", GAObject(new GANativeIndirectReference(GAObjectId(70, 0), Doc())), "012345"},
        {"minus one", Num(-1), ""},
        {"not a number", Nam("Ten"), ""},
        {"absent", GAObject(nullptr), ""},
        {"reference to nothing", GAObject(new GANativeIndirectReference(GAObjectId(71, 0), Doc())), ""},
        {"beyond the data", Num(1e30), bytes},
    };
    uint32_t number = 100;
    for (const Case& c : cases) {
        std::vector<std::pair<const char*, GAObject>> entries;
        // An invalid handle stands for "no Length entry", which is not the same case as an entry
        // with a wrong value.
        if (c.length.IsValid()) entries.push_back({"Length", c.length});
        GAStream stream = MakeInMemory(number++, bytes, entries);
        EXPECT_EQ(Stored(stream), c.stored) << c.what;
    }
    // The length is read once, at the first reader.
    GAStream stream = MakeInMemory(number++, bytes, {{"Length", Num(2)}});
    EXPECT_EQ(Stored(stream), "01");
    GADict dict;
    stream.GetDict(dict);
    // Without this rule the new value 5 would give "01234". The stream keeps the length it found
    // first, so changing the dictionary afterwards does not change what is read.
    dict.Put(kGAKeyLength, Num(5));
    EXPECT_EQ(Stored(stream), "01");
}

// Lengths of 2 GiB and more keep all their bits: a sparse file of just over
// 4 GiB whose last bytes are read through a stream starting at 0.
TEST_F(GAStreamNativeTest, LengthsBeyondThirtyTwoBits) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("large.bin");
    // The value is 4294967301, whose low 32 bits are just 5. A length or position squeezed into 32
    // bits would therefore land near the start of the file, in the hole, and not at the text.
    const int64_t tail = (int64_t{1} << 32) + 5;
    {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Writing far behind the end leaves a hole that takes next to no disk space and reads as
        // zeros.
        ASSERT_EQ(pwrite(fd, "TAIL!MORE", 9, tail), 9);
        close(fd);
    }
    // The length covers the hole and 5 of the 9 bytes written, so "TAIL!" is read and "MORE" is
    // not. A double holds whole numbers up to 2^53 exactly, so nothing is lost on the way.
    GAStream stream = Make(1, new GFileInStream(PathOf(path)), 0, {{"Length", Num(static_cast<double>(tail + 5))}});
    EXPECT_EQ(static_cast<GAStreamNativeImp*>(stream.GetObjectImp()->AsStream())->GetLength(), tail + 5);
    std::unique_ptr<GInStream> in(stream.GetInStream(false));
    ASSERT_EQ(in->Skip(tail), tail);
    EXPECT_EQ(ReadAll(*in), "TAIL!");
}

TEST_F(GAStreamNativeTest, ExternalDataNeedsPermissionAndStaysInsideTheDocumentFolder) {
    ovtest::ScratchDir scratch;
    mkdir(scratch.File("docs").c_str(), 0700);
    WriteFile(scratch.File("docs/data.bin"), "EXTERNAL");
    WriteFile(scratch.File("secret.bin"), "SECRET");
    // The document's path sets the folder that relative names start from. The file a.pdf itself is
    // never created; only its folder matters.
    Doc()->SetPath(PathOf(scratch.File("docs/a.pdf")));
    // The stream has three stored bytes of its own, "own", beside the F entry. That makes it plain
    // which of the two sources a read or a save has used.
    auto withF = [&](uint32_t number, const GAObject& fileSpec) {
        return MakeInMemory(number, "own", {{"Length", Num(3)}, {"F", fileSpec}});
    };
    GAStream relative = withF(1, GAString(fDoc, GBuffer("data.bin"), kGADirect));
    GAStream upward = withF(2, GAString(fDoc, GBuffer("../secret.bin"), kGADirect));
    GAStream absolute = withF(3, GAString(fDoc, Bytes(scratch.File("secret.bin")), kGADirect));

    // Off by default.
    EXPECT_EQ(ThrownId([&] { Stored(relative); }), 1000116);
    {
        ExternalAccess beside(kGAExternalDataBesideDocument);
        EXPECT_EQ(Stored(relative), "EXTERNAL");
        // The file exists and could be opened. It is refused because the name leads out of the
        // document's folder, and the absolute path below is refused for the same reason.
        EXPECT_EQ(ThrownId([&] { Stored(upward); }), 1000116);
        EXPECT_EQ(ThrownId([&] { Stored(absolute); }), 1000116);
    }
    {
        ExternalAccess anywhere(kGAExternalDataAnywhere);
        // The same stream that was refused a moment ago now reads. The setting is looked at when a
        // reader is opened, not when the stream is made.
        EXPECT_EQ(Stored(upward), "SECRET");
        EXPECT_EQ(Stored(relative), "EXTERNAL");
    }

    // File specification dictionaries.
    ExternalAccess beside(kGAExternalDataBesideDocument);
    GADict embedded(fDoc, kGADirect);
    embedded.Put(GName("F"), GAString(fDoc, GBuffer("data.bin"), kGADirect));
    // An EF entry marks an embedded file. It is refused with an id of its own, although F names a
    // file that exists beside the document.
    embedded.Put(GName("EF"), GADict(fDoc, kGADirect));
    EXPECT_EQ(ThrownId([&] { Stored(withF(4, embedded)); }), 1000118);
    GADict url(fDoc, kGADirect);
    url.Put(GName("FS"), Nam("URL"));
    url.Put(GName("F"), GAString(fDoc, GBuffer("http://example.invalid/x"), kGADirect));
    EXPECT_EQ(ThrownId([&] { Stored(withF(5, url)); }), 1000117);
    GADict unix(fDoc, kGADirect);
    // There is no F entry here, so the name has to be found under Unix.
    unix.Put(GName("Unix"), GAString(fDoc, GBuffer("data.bin"), kGADirect));
    EXPECT_EQ(Stored(withF(6, unix)), "EXTERNAL");
    GADict otherSystem(fDoc, kGADirect);
    otherSystem.Put(GName("FS"), Nam("Other"));
    otherSystem.Put(GName("F"), GAString(fDoc, GBuffer("data.bin"), kGADirect));
    EXPECT_EQ(ThrownId([&] { Stored(withF(7, otherSystem)); }), 1000116) << "no path for another file system";
    GADict missing(fDoc, kGADirect);
    missing.Put(GName("F"), GAString(fDoc, GBuffer("none.bin"), kGADirect));
    // Any exception will do, since the id for a file that cannot be opened is not laid down here;
    // -1 stands for no exception.
    EXPECT_NE(ThrownId([&] { Stored(withF(8, missing)); }), -1);

    // The external data are decoded with FFilter; Filter is for the stored bytes.
    WriteFile(scratch.File("docs/hex.bin"), "48656C6C6F>");
    // 48 65 6C 6C 6F are the codes of "Hello" and > ends the hex data. Applying the stream's
    // Filter to this text would fail, because it is not Flate data.
    GAStream hex = MakeInMemory(9, "own", {{"Length", Num(3)},
                                           {"F", GAString(fDoc, GBuffer("hex.bin"), kGADirect)},
                                           {"FFilter", Nam("ASCIIHexDecode")},
                                           {"Filter", Nam("FlateDecode")}});
    EXPECT_EQ(Data(hex), "Hello");

    // Saving writes the stream's own bytes, never the external file's.
    EXPECT_EQ(Written(relative), "\r1 0 obj\r<< /F (data.bin) /Length 3\r>>\rstream\nown\rendstream\rendobj");
}

// ---------------------------------------------------------------------------
// Encryption

namespace {

// Level 2 gives a handler that encrypts with RC4 and level 3 one with AES; the tests below rely on
// the different sizes these produce.
std::unique_ptr<GAStandardSecurityHandler> MakeHandler(int32_t level) {
    const GADocSecuritySettings settings(level, 0, 0, 0, 1);
    return std::unique_ptr<GAStandardSecurityHandler>(GAStandardSecurityHandler::Create(
        GBuffer(""), GBuffer("owner"), GString("Standard"), GBuffer("0123456789abcdef"), settings));
}

// The object number goes into the encryption. It has to be the number the stream is made with
// later, otherwise decrypting gives garbage.
std::string Encrypted(const GAStandardSecurityHandler& handler, const std::string& plain, uint32_t number) {
    std::unique_ptr<GInStream> in(handler.MakeEncryptStream(new GMemoryInStream(new GBuffer(Bytes(plain))), number, 0));
    return ReadAll(*in);
}

}  // namespace

TEST_F(GAStreamNativeTest, EncryptedStreamReadsDecryptedStoredBytesAndDecodedData) {
    const std::string plain = "48656C6C6F20776F726C64>";  // "Hello world" in ASCIIHex
    for (int32_t level : {2, 3}) {
        // The handler is declared before the stream and so outlives it. The stream is given only a
        // plain pointer.
        std::unique_ptr<GAStandardSecurityHandler> handler = MakeHandler(level);
        const std::string encrypted = Encrypted(*handler, plain, 12);
        ASSERT_NE(encrypted, plain);
        GBuffer note("note");
        // The string is encrypted for the same object, 12 0, as the data, because a string inside
        // a stream's dictionary belongs to the stream's object.
        handler->EncryptString(note, 12, 0);
        GAStream stream = MakeInMemory(12, encrypted, {{"Length", Num(static_cast<double>(encrypted.size()))},
                                                       {"Filter", Nam("ASCIIHexDecode")},
                                                       {"Note", GAString(fDoc, note, kGADirect)}});
        // The stream was built by hand and not loaded from an encrypted file, so the test has to
        // hand it the handler itself.
        static_cast<GAStreamNativeImp*>(stream.GetObjectImp()->AsStream())->Decrypt(handler.get());
        // Decryption comes before the filters: the stored bytes are the hex text again, and only
        // Data turns them into "Hello world".
        EXPECT_EQ(Stored(stream), plain) << level;
        EXPECT_EQ(Data(stream), "Hello world") << level;
        // The dictionary's strings are decrypted along with the data.
        GADict dict;
        stream.GetDict(dict);
        GAString decrypted;
        dict.GetString(decrypted, GName("Note"));
        GBuffer bytes;
        decrypted.GetBytes(bytes);
        EXPECT_EQ(Str(bytes), "note") << level;
    }
}

TEST_F(GAStreamNativeTest, SavedLengthFollowsTheBytesWrittenWheneverEncryptionChangesThem) {
    GAUndoSuspender quiet(fDoc);
    const std::string plain = "HELLO";
    std::unique_ptr<GAStandardSecurityHandler> rc4 = MakeHandler(2);
    std::unique_ptr<GAStandardSecurityHandler> aes = MakeHandler(3);

    // Plain stream, no handler: the exact form.
    GAStream unchanged = MakeInMemory(7, plain, {{"Length", Num(5)}});
    int64_t count = 0;
    const std::string text = Written(unchanged, nullptr, &count);
    EXPECT_EQ(text, "\r7 0 obj\r<< /Length 5\r>>\rstream\nHELLO\rendstream\rendobj");
    // The count Write returns has to match the bytes really put out, header and endobj included,
    // since offsets can be worked out from it.
    EXPECT_EQ(count, static_cast<int64_t>(text.size()));

    struct Case {
        const char* what;
        GAStandardSecurityHandler* loadedWith;
        GAStandardSecurityHandler* savedWith;
        int64_t length;
    };
    // RC4 keeps the size, so 5 bytes stay 5. AES puts 16 bytes in front and pads the 5 bytes to a
    // full block of 16, which makes 32. In "AES to RC4" the stored data have 32 bytes, but only
    // the 5 plain ones count for the result.
    const Case cases[] = {
        {"RC4 on save", nullptr, rc4.get(), 5},
        {"AES on save", nullptr, aes.get(), 32},
        {"AES removed", aes.get(), nullptr, 5},
        {"RC4 removed", rc4.get(), nullptr, 5},
        {"AES to RC4", aes.get(), rc4.get(), 5},
        {"RC4 to AES", rc4.get(), aes.get(), 32},
    };
    uint32_t number = 20;
    for (const Case& c : cases) {
        const std::string stored = c.loadedWith ? Encrypted(*c.loadedWith, plain, number) : plain;
        // Length states the size as stored, so it is 32 for a stream loaded with AES. Saving has
        // to replace this value, not copy it.
        GAStream stream = MakeInMemory(number, stored, {{"Length", Num(static_cast<double>(stored.size()))}});
        GAStreamNativeImp* imp = static_cast<GAStreamNativeImp*>(stream.GetObjectImp()->AsStream());
        if (c.loadedWith) imp->Decrypt(c.loadedWith);
        GBuffer out;
        GMemoryOutStream sink(out);
        const int64_t written = imp->Write(sink, nullptr, c.savedWith);
        EXPECT_EQ(written, out.Length()) << c.what;
        // After the save the stream itself reports the new length, not just the text that was
        // written.
        EXPECT_EQ(imp->GetLength(), c.length) << c.what;
        const std::string body = Str(out);
        // The 7 is the length of "stream\n". The body runs from there up to the line break before
        // endstream, so its size is counted independently of the Length entry.
        const size_t start = body.find("stream\n") + 7;
        const size_t end = body.find("\rendstream");
        EXPECT_EQ(static_cast<int64_t>(end - start), c.length) << c.what;
        // The line break and >> behind the number make the match exact; without them "/Length 3"
        // would also be found in "/Length 32".
        const std::string header = "/Length " + std::to_string(c.length) + "\r>>";
        EXPECT_NE(body.find(header), std::string::npos) << c.what << ": " << body.substr(0, 40);
        // A new number for each case gives every stream its own place in the factory and its own
        // input to the encryption.
        ++number;
    }
}

// ---------------------------------------------------------------------------
// Identity, copies and clones

TEST_F(GAStreamNativeTest, DictionaryBelongsToTheStreamAndCarriesItsNumber) {
    GAStream stream = MakeInMemory(33, "abc", {{"Length", Num(3)}});
    GADict dict;
    stream.GetDict(dict);
    EXPECT_TRUE(dict.IsDirect());
    // The dictionary is direct and has no number of its own, yet its id carries the stream's
    // number 33. This tells which indirect object a change to it belongs to.
    EXPECT_EQ(NativeOf(dict)->GetId().GetNumber(), 33u);
    EXPECT_EQ(NativeOf(dict)->GetDocImp(), Doc());
    stream.SetCompressed(true);
    // Setting the compressed mark must not make the stream count as changed.
    EXPECT_FALSE(NativeOf(stream)->GetId().IsChanged());

    // A dictionary that already has an owner cannot become a stream's.
    GAObject owner(new GADictNativeImp(GAObjectId(40, 0)));
    GADictNativeImp* taken = new GADictNativeImp();
    GAObject holdTaken(taken);
    static_cast<GADictNativeImp*>(owner.GetObjectImp()->AsDict())->PutRaw(GName("D"), taken);
    // The id says "direct, inside object 40", which is how an owned dictionary looks. Building
    // stream 41 on it would give it two owners, so the constructor refuses.
    taken->SetId(GAObjectId(40 | GAObjectId::kDirect, 0));
    EXPECT_EQ(ThrownId([&] {
                  GAObject s(new GAStreamNativeImp(GAObjectId(41, 0), taken,
                                                   new GPartialInStream(new GMemoryInStream(new GBuffer()), 0, -1)));
              }),
              1000103);
}

TEST_F(GAStreamNativeTest, CopyToMemoryRefusesStreams) {
    GAStream stream = MakeInMemory(33, "abc", {{"Length", Num(3)}});
    GADict holder(fDoc, kGADirect);
    holder.Put(GName("S"), stream);
    GACopyTable visited(7);
    // The stream is not copied directly but met inside a direct dictionary, and below inside an
    // array. The refusal has to come out through the copying of the container.
    EXPECT_EQ(ThrownId([&] { GAObject(holder.GetObjectImp()->CopyTo(kGADirect, fDoc, visited)); }),
              GAExWrongObjectType::kID);
    GAArray list(fDoc, kGADirect);
    list.Append(stream);
    GACopyTable again(7);
    EXPECT_EQ(ThrownId([&] { GAObject(list.GetObjectImp()->CopyTo(kGADirect, fDoc, again)); }),
              GAExWrongObjectType::kID);
}

TEST_F(GAStreamNativeTest, CloneCopiesStoredBytesAndEntriesIntoTheTarget) {
    GAObject length(new GANumberNativeImp(GAObjectId(80, 0), 4.0));
    Factory()->EnterLoaded(length.GetObjectImp());
    // Length is a reference to object 80 with the value 4, while six bytes are stored. The clone
    // may take over only "ABCD".
    GAStream stream = MakeInMemory(81, "ABCDEF",
                                   {{"Length", GAObject(new GANativeIndirectReference(GAObjectId(80, 0), Doc()))},
                                    {"Filter", Nam("ASCIIHexDecode")},
                                    {"Extra", GAString(fDoc, GBuffer("e"), kGADirect)}});
    ChildCloneStrategy strategy;
    GAObject clone(stream);
    // The handle first refers to the source; Clone turns it into one to the new stream in fOther,
    // while `stream` still refers to the original.
    clone.Clone(strategy, fOther);
    ASSERT_EQ(clone.GetType(), kGAStream);
    EXPECT_TRUE(clone.GetDoc().GetDocImp() == fOther.GetDocImp());
    EXPECT_EQ(Stored(GAStream(clone)), "ABCD");
    GADict dict;
    GAStream(clone).GetDict(dict);
    GAObject value;
    GADictNativeImp* imp = static_cast<GADictNativeImp*>(dict.GetObjectImp()->AsDict());
    // The raw entries are looked at because GADict::Get follows a reference and shows only the
    // number 4. A clone that had replaced the reference by a plain number would go unnoticed.
    ASSERT_NE(imp->GetEntries().Lookup(kGAKeyLength), nullptr);
    EXPECT_EQ((*imp->GetEntries().Lookup(kGAKeyLength))->GetType(), kGAIndirectReference) << "Length stays indirect";
    dict.Get(value, kGAKeyLength);
    EXPECT_EQ(GANumber(value).GetValue(), 4);
    GAName filter;
    dict.GetName(filter, GName("Filter"));
    EXPECT_TRUE(filter.Equals("ASCIIHexDecode"));
    GAString extra;
    dict.GetString(extra, GName("Extra"));
    // Only the stream went through RecordClone. The direct entries and the length object, although
    // it was cloned as well, were not recorded.
    EXPECT_EQ(strategy.sources.size(), 1u);
    EXPECT_TRUE(strategy.clones[0].IsSameObject(clone));
    GAObject again(stream);
    // The strategy still knows the first clone, so the second request gets the same object instead
    // of another copy in the target.
    again.Clone(strategy, fOther);
    EXPECT_TRUE(again.IsSameObject(clone));
}

// ---------------------------------------------------------------------------
// Object streams

TEST_F(GAStreamNativeTest, ObjectStreamReaderFramesTheObjectPart) {
    // Reads of every size frame the data the same way.
    for (int32_t chunk : {1, 2, 3, 7, 4096}) {
        // The reader puts "[ " before the data and " ]" with a zero byte behind them, so the
        // parser sees a single array. The 8 bytes become 2 + 8 + 3 = 13.
        GANativeComprObjStream reader(new GMemoryInStream(new GBuffer(Bytes("<<>> [1]"))));
        std::string all;
        GBuffer piece;
        int32_t n = 0;
        while ((n = reader.Read(piece, chunk)) > 0) {
            EXPECT_LE(n, chunk);
            all += Str(piece);
        }
        // The length is given explicitly because a string built from the literal alone would stop
        // at the zero byte. That byte is part of what the reader has to deliver.
        EXPECT_EQ(all, std::string("[ <<>> [1] ]\0", 13)) << chunk;
        reader.Rewind();
        EXPECT_EQ(ReadAll(reader), std::string("[ <<>> [1] ]\0", 13));
    }
    // A source that delivers one byte at a time is not cut short.
    class Trickle : public GInStream {
    public:
        explicit Trickle(std::string data, size_t at = 0) : fData(std::move(data)), fAt(at) {}
        GInStream* Clone() override { return new Trickle(fData, fAt); }
        // Ignores the requested maximum and delivers one byte per call, then -1 at the end. A
        // reader that takes a short read for the end of the data would lose all but the first
        // byte.
        int32_t Read(GBuffer& out, int32_t) override {
            out.Clear();
            if (fAt >= fData.size()) return -1;
            out.AppendByte(static_cast<uint8_t>(fData[fAt++]));
            return 1;
        }
        void Rewind() override { fAt = 0; }

    private:
        std::string fData;
        size_t fAt;
    };
    GANativeComprObjStream trickled(new Trickle("1 2 3"));
    EXPECT_EQ(ReadAll(trickled), std::string("[ 1 2 3 ]\0", 10));
    // The original has been read to its end, so its clone has nothing left, not even the closing
    // bracket.
    std::unique_ptr<GInStream> clone(trickled.Clone());
    EXPECT_EQ(ReadAll(*clone), "") << "a clone goes on where its original stands";
}

TEST_F(GAStreamNativeTest, ObjectStreamWithTwoObjects) {
    // The header "5 0 6 5 " is 8 bytes long, which is First. It names object 5 at offset 0 and
    // object 6 at offset 5 of the rest, where "<<>>" and "[1]" stand.
    GAStream stream = MakeInMemory(30, "5 0 6 5 <<>> [1]",
                                   {{"Length", Num(16)}, {"N", Num(2)}, {"First", Num(8)}, {"Type", Nam("ObjStm")}});
    GTable<uint32_t> numbers;
    GAArray objects;
    GANativeComprObjStream::ReadObjectStream(stream, numbers, objects);
    ASSERT_EQ(numbers.Count(), 2);
    EXPECT_EQ(numbers[0], 5u);
    EXPECT_EQ(numbers[1], 6u);
    ASSERT_EQ(objects.GetCount(), 2);
    GAObject first;
    objects.Get(first, 0);
    EXPECT_EQ(first.GetType(), kGADict);
    EXPECT_EQ(GADict(first).GetCount(), 0);
    GAObject second;
    objects.Get(second, 1);
    EXPECT_EQ(Written(second), "\r[ 1\r]");
    EXPECT_EQ(NativeOf(objects)->GetDocImp(), Doc());
}

namespace {

// A cross-reference model that knows only which object stream holds which
// object.
class ObjectStreamXRef : public GAXRef {
public:
    std::map<uint32_t, uint32_t> holder;  // object number -> object stream number

    uint16_t GetGeneration(uint32_t) override { return 0; }
    int64_t GetByteOffset(const GAObjectId&) override { return 0; }
    GAObjectId GetFirstObject() override { return GAObjectId(); }
    GInStream* OpenObject(const GAObjectId&) override { return nullptr; }
    GOutStream* CreateObjectOutput(const GAObjectId&) override { return nullptr; }
    GInStream* OpenTrailer() override { return nullptr; }
    GAObjectId NewObjectID() override { return GAObjectId(); }
    bool FreeObjectID(const GAObjectId&) override { return false; }
    int32_t GetMaxObjectNumber() override { return 0; }
    int32_t GetOriginalMaxObjectNumber() override { return 0; }
    bool IsInUse(const GAObjectId&) override { return true; }
    GOutStream* PatchObject(const GAObjectId&, const GName&) override { return nullptr; }
    void GetFreeObjectIDs(GTable<GAObjectId>& out) override { out.RemoveAll(); }
    bool HasInUseEntry(const GAObjectId&) override { return true; }
    bool IsRewritten(const GAObjectId&) override { return false; }
    bool IsInObjectStream(const GAObjectId& id) override {
        // Only generation 0 can match, because an object in an object stream has no other
        // generation.
        return id.GetGeneration() == 0 && holder.count(id.GetNumber()) != 0;
    }
    bool IsFromXRefStream(const GAObjectId&) override { return true; }
    GAObjectId GetObjectStream(const GAObjectId& id) override {
        auto it = holder.find(id.GetNumber());
        // The answer carries the kDirect flag, while the test passes the plain id {30, 0}. Since
        // object 9 is taken nevertheless, the two are matched by number and not by the whole word.
        return it == holder.end() ? GAObjectId() : GAObjectId(it->second | GAObjectId::kDirect, 0);
    }
    void GetObjectStreams(GTable<GAObjectId>& out) override { out.RemoveAll(); }
    void GetXRefStreams(GTable<GAObjectId>& out) override { out.RemoveAll(); }
    bool HasXRefTable() override { return false; }
    const GTable<int64_t>& GetRevisionEnds() override { return fEnds; }
    GADict GetTrailer() override { return GADict(); }
    GAXRefOriginal* GetOriginal() override { return nullptr; }

private:
    // GetRevisionEnds returns a reference, so the empty table has to live as long as the model.
    GTable<int64_t> fEnds;
};

}  // namespace

TEST_F(GAStreamNativeTest, OnlyObjectsTheModelPlacesInThisObjectStreamAreTaken) {
    // Objects 5 to 9: 5 is null, 6 is placed in another object stream, 7 is
    // loaded already, 8 is a reference, 9 is taken; the header names one
    // object more than the array holds.
    GAStream stream = MakeInMemory(30, "5 0 6 2 7 4 8 6 9 12 10 20 null 1 2 4 0 R (nine)",
                                   {{"Length", Num(48)}, {"N", Num(6)}, {"First", Num(27)}});
    GTable<uint32_t> numbers;
    GAArray objects;
    // Values are matched to numbers by their order. The offsets in this header do not fit: object
    // 9 claims offset 12 while "(nine)" starts at 15, and it is still the fifth number and the
    // fifth value.
    GANativeComprObjStream::ReadObjectStream(stream, numbers, objects);
    ASSERT_EQ(numbers.Count(), 6);
    ASSERT_EQ(objects.GetCount(), 5);
    ObjectStreamXRef xref;
    for (uint32_t n : {5u, 7u, 8u, 9u, 10u}) xref.holder[n] = 30;
    xref.holder[6] = 31;
    // Object 7 already exists with the value 77. The 2 from the object stream must not take its
    // place, since the loaded object may have been changed already.
    GAObject seven(new GANumberNativeImp(GAObjectId(7, 0), 77.0));
    Factory()->EnterLoaded(seven.GetObjectImp());
    GTable<GAObject> taken;
    GANativeComprObjStream::TakeObjects(GAObjectId(30, 0), numbers, objects, xref, *Factory(), taken);
    // Number by number: 5 is null, 6 belongs to stream 31, 7 is loaded, 8 is only a reference and
    // 10 has no value left. That leaves 9.
    ASSERT_EQ(taken.Count(), 1);
    EXPECT_EQ(taken[0].GetObjectNumber(), 9u);
    // In the array the string was a direct element; taking it makes it the indirect object 9 0.
    EXPECT_TRUE(taken[0].IsIndirect());
    GBuffer bytes;
    GAString(taken[0]).GetBytes(bytes);
    EXPECT_EQ(Str(bytes), "nine");
}

TEST_F(GAStreamNativeTest, HostileObjectStreamsEndInTheEnginesException) {
    struct Case {
        const char* what;
        std::string data;
        GAObject n;
        GAObject first;
        int32_t error;  // -1: read without error
        int32_t objects;
    };
    // Two integers are needed for each object, so N 2 with "5 0 6" fails, and so does the absurd
    // count, for lack of integers. A negative count reads as 0. In the header "x 5 y 0 " the words
    // are skipped. The data "] [" framed as "[ ] [ ]" end at the first bracket and give an empty
    // array.
    const std::vector<Case> cases = {
        {"too few header integers", "5 0 6", Num(2), Num(6), 1000110, 0},
        {"absurd count", "5 0 <<>>", Num(2147483647.0), Num(4), 1000110, 0},
        {"negative count", "<<>>", Num(-5), Num(0), -1, 1},
        {"negative First", "5 0 <<>>", Num(1), Num(-3), 1000110, 0},
        {"First past the data", "5 0 <<>>", Num(1), Num(1e12), -1, 0},
        {"words in the header", "x 5 y 0 <<>>", Num(1), Num(8), -1, 1},
        {"N missing", "5 0 <<>>", GAObject(nullptr), Num(4), GAExWrongObjectType::kID, 0},
        {"First not a number", "5 0 <<>>", Num(1), Nam("Four"), GAExWrongObjectType::kID, 0},
        {"broken object part", "5 0 << /A", Num(1), Num(4), 1000110, 0},
        {"object part that closes early", "5 0 ] [", Num(1), Num(4), -1, 0},
    };
    uint32_t number = 300;
    for (const Case& c : cases) {
        std::vector<std::pair<const char*, GAObject>> entries = {
            {"Length", Num(static_cast<double>(c.data.size()))}, {"First", c.first}};
        if (c.n.IsValid()) entries.push_back({"N", c.n});
        GAStream stream = MakeInMemory(number++, c.data, entries);
        GTable<uint32_t> numbers;
        GAArray objects;
        EXPECT_EQ(ThrownId([&] { GANativeComprObjStream::ReadObjectStream(stream, numbers, objects); }), c.error)
            << c.what;
        // The number of objects counts only for the rows read without error; the 0 in the other
        // rows is never looked at.
        if (c.error == -1) {
            EXPECT_EQ(objects.GetCount(), c.objects) << c.what;
        }
    }
    GTable<uint32_t> numbers;
    GAArray objects;
    // Something that is no stream at all gives the same id as damaged data, not the one for a
    // wrong object type.
    EXPECT_EQ(ThrownId([&] { GANativeComprObjStream::ReadObjectStream(Num(1), numbers, objects); }), 1000110);
}

// Objects read out of real object streams hold the values an independent
// reader finds in them.
TEST_F(GAStreamNativeTest, ObjectsOfRealObjectStreamsMatchAnIndependentReader) {
    if (!HaveTool("qpdf") || !HaveTool("python3")) GTEST_SKIP() << "qpdf or python3 is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    ovtest::ScratchDir scratch;
    int32_t compared = 0;
    for (const char* name : {"annotation-line.pdf", "160F-2019.pdf", "annotation-choice-widget.pdf"}) {
        const std::string generated = scratch.File(std::string("os-") + name);
        bool ok = false;
        RunTool({"qpdf", "--object-streams=generate", "--stream-data=preserve", corpus + "/" + name, generated}, ok);
        if (!ok) continue;
        // The object streams of the file and what they hold.
        const std::string xref = RunTool({"qpdf", "--show-xref", generated}, ok);
        ASSERT_TRUE(ok);
        // Maps the number of each object stream to the objects in it, in the order in which qpdf
        // lists them.
        std::map<uint32_t, std::vector<uint32_t>> held;
        std::istringstream lines(xref);
        std::string line;
        while (std::getline(lines, line)) {
            unsigned object = 0, generation = 0, container = 0, index = 0;
            // Only a line such as "12/0: compressed; stream = 1, index = 3" fills all four fields.
            // Lines for objects outside object streams stop matching earlier and are passed over.
            if (std::sscanf(line.c_str(), "%u/%u: compressed; stream = %u, index = %u", &object, &generation,
                            &container, &index) == 4)
                held[container].push_back(object);
        }
        ASSERT_FALSE(held.empty()) << name;
        const std::string jsonPath = scratch.File(std::string(name) + ".json");
        // The JSON is made from the generated file and not from the corpus file, because writing
        // the file anew can give the objects other numbers.
        WriteFile(jsonPath, RunTool({"qpdf", "--json=2", "--json-key=qpdf", generated}, ok));
        ASSERT_TRUE(ok);
        int32_t streams = 0;
        for (const auto& entry : held) {
            // A few object streams of each file are enough.
            if (++streams > 3) break;
            const std::string number = std::to_string(entry.first);
            const std::string raw = RunTool({"qpdf", "--show-object=" + number, "--raw-stream-data", generated}, ok);
            ASSERT_TRUE(ok);
            const std::string decoded =
                RunTool({"qpdf", "--show-object=" + number, "--filtered-stream-data", generated}, ok);
            ASSERT_TRUE(ok);
            // The header gives N and First: N pairs, First where the objects start.
            const std::string dictText = RunTool({"qpdf", "--show-object=" + number, generated}, ok);
            const size_t firstAt = dictText.find("/First ");
            const size_t nAt = dictText.find("/N ");
            ASSERT_NE(firstAt, std::string::npos);
            ASSERT_NE(nAt, std::string::npos);
            // The 7 and the 3 skip "/First " and "/N ". The conversion then stops by itself at the
            // first character that is not part of the number.
            const double first = std::atof(dictText.c_str() + firstAt + 7);
            const double n = std::atof(dictText.c_str() + nAt + 3);
            GAStream stream = MakeInMemory(entry.first, raw,
                                           {{"Length", Num(static_cast<double>(raw.size()))},
                                            {"Filter", Nam("FlateDecode")},
                                            {"N", Num(n)},
                                            {"First", Num(first)}});
            // Checking the decoded bytes first tells a fault in the filter from one in reading the
            // objects; without equal data the rest would be pointless.
            ASSERT_EQ(Data(stream), decoded) << name << " " << number;
            GTable<uint32_t> numbers;
            GAArray objects;
            GANativeComprObjStream::ReadObjectStream(stream, numbers, objects);
            ASSERT_EQ(numbers.Count(), static_cast<int32_t>(entry.second.size())) << name;
            std::vector<uint32_t> objectNumbers;
            std::vector<GAObject> values;
            GAArrayNativeImp* array = static_cast<GAArrayNativeImp*>(objects.GetObjectImp()->AsArray());
            for (int32_t i = 0; i < numbers.Count(); ++i) {
                // The numbers from the header have to come in the same order as in qpdf's listing,
                // since the values below are matched to them by position.
                EXPECT_EQ(numbers[i], entry.second[static_cast<size_t>(i)]) << "header order";
                objectNumbers.push_back(numbers[i]);
                values.push_back(GAObject(array->Elements()[i]));
            }
            compared += CompareWithQpdfJson(jsonPath, objectNumbers, values, name);
        }
    }
    // Files may be skipped when qpdf fails on them, so a minimum of compared values makes sure
    // that the test did not pass on nearly nothing.
    EXPECT_GT(compared, 100);
}
