// The update layer over a file's cross-reference data: numbers for new
// objects, freed numbers and their generations, rewritten and new objects
// kept in the temporary store, patching stored bytes, and what it forwards.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GAException.h"
#include "GAIncrementalTestSupport.h"
#include "GANativePDFFile.h"
#include "GANativeXRefUpdate.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GOutStream.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"

using incrtest::Mode;
using incrtest::Path;
using incrtest::ReadAll;
using incrtest::WriteText;

namespace {

using doctest::Id;

using Pair = std::pair<uint32_t, uint16_t>;
// Drops the flags of an id, so ids compare by number and generation alone: a fresh id 1 0 equals
// Pair(1, 0) although it also carries kNew and kChanged.
Pair P(const GAObjectId& id) { return {id.GetNumber(), id.GetGeneration()}; }

// Keeps the order of the table, so comparing the result also checks the order in which the ids are
// listed.
std::vector<Pair> Pairs(const GTable<GAObjectId>& ids) {
    std::vector<Pair> out;
    for (int32_t i = 0; i < ids.Count(); ++i) out.push_back(P(ids[i]));
    return out;
}

// The output is destroyed on return, which closes it; only then does OpenObject deliver the new
// bytes. A failed ASSERT leaves just this helper, and the calling test goes on.
void Store(GAXRef& xref, const GAObjectId& id, const std::string& bytes) {
    std::unique_ptr<GOutStream> out(xref.CreateObjectOutput(id));
    ASSERT_TRUE(out);
    WriteText(*out, bytes);
}

// The files in a folder whose names match.
std::vector<std::string> Matching(const std::string& folder, const std::regex& pattern) {
    std::vector<std::string> out;
    // A folder that cannot be opened counts as one without matches, so a check for no files left
    // passes whether or not the folder itself is still there.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        if (std::regex_match(e->d_name, pattern)) out.push_back(folder + "/" + e->d_name);
    }
    ::closedir(dir);
    return out;
}

// The update layer keeps its store in a temporary folder of the test's own.
class GANativeXRefUpdateTest : public ::testing::Test {
protected:
    // TMPDIR has to be set before a test creates a layer, because a layer makes its store file as
    // soon as it is constructed.
    GANativeXRefUpdateTest() : tmp("TMPDIR", scratch.Path()) {}

    std::string TempFolder() const { return scratch.File("Palvenne-" + std::to_string(::geteuid())); }

    // A new document: no file, no entries.
    GANativeXRefUpdate* NewDocument() { return new GANativeXRefUpdate(new GAXRefOriginal()); }

    // A document over a file of `size` bytes with the entries given (in use
    // unless `free`), newest first.
    struct Entry {
        int32_t number;
        uint16_t generation;
        // For an entry with inObjectStream this holds the number of the containing object stream,
        // not a position: entry 5 below has 9 here, and GetObjectStream answers 9 0 for it.
        int64_t offset;
        bool inUse;
        bool inObjectStream;
        bool fromXRefStream;
    };
    // The layer reads through `file`, which the fixture owns, so it must be gone before the next
    // call replaces that file. Tests that call this in a loop keep the layer in a unique_ptr
    // inside the loop body.
    GANativeXRefUpdate* FileDocument(const std::vector<Entry>& entries) {
        std::string bytes = "%PDF-1.4\n";
        // Each filler line spells its own offset, beginning with "byte 9" right after the nine
        // bytes of the header. Text read from a wrong offset therefore differs from the expected
        // text. The filler also reaches well past 900, the largest offset a test reads from.
        for (int i = 0; bytes.size() < 2000; ++i) bytes += "byte " + std::to_string(bytes.size()) + "\n";
        incrtest::WriteFile(scratch.File("doc.pdf"), bytes);
        file.reset(new GANativePDFFile(Path(scratch.File("doc.pdf"))));
        GAXRefOriginal* base = new GAXRefOriginal(file.get(), -1);
        for (const Entry& e : entries) {
            base->AddEntry(e.number, e.generation, e.offset, e.inUse, e.inObjectStream, e.fromXRefStream);
        }
        base->SetHasXRefTable(true);
        // Finish comes after the last AddEntry and before the layer is built, so the layer starts
        // from a complete table.
        base->Finish();
        return new GANativeXRefUpdate(base);
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before `tmp`
    // takes its path, and it must outlast both `tmp` and `file`.
    ovtest::ScratchDir scratch;
    ovtest::ScopedEnv tmp;
    std::unique_ptr<GANativePDFFile> file;
};

}  // namespace

TEST_F(GANativeXRefUpdateTest, StoreIsAPrivateTemporaryFileGoneWithTheLayer) {
    const std::regex name(R"(Plv_xRefUpdate_\d{5}\.tmp)");
    std::vector<std::string> files;
    {
        std::unique_ptr<GANativeXRefUpdate> a(NewDocument());
        std::unique_ptr<GANativeXRefUpdate> b(NewDocument());
        // Nothing has been stored yet: constructing the two layers is enough to create two files
        // with different names.
        files = Matching(TempFolder(), name);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(Mode(TempFolder()), 0700u);
        for (const std::string& f : files) EXPECT_EQ(Mode(f), 0600u) << f;
        // Each layer has a store of its own.
        Store(*a, a->NewObjectID(), "first layer");
        Store(*b, b->NewObjectID(), "second layer");
        // Both documents number from 1, so the same id is asked of both layers. A shared store
        // would give the same text twice.
        EXPECT_EQ(ReadAll(a->OpenObject(Id(1))), "first layer");
        EXPECT_EQ(ReadAll(b->OpenObject(Id(1))), "second layer");
    }
    EXPECT_TRUE(Matching(TempFolder(), name).empty());
}

TEST_F(GANativeXRefUpdateTest, NumbersOfANewDocument) {
    std::unique_ptr<GANativeXRefUpdate> x(NewDocument());
    const GAObjectId one = x->NewObjectID();
    const GAObjectId two = x->NewObjectID();
    EXPECT_EQ(P(one), Pair(1, 0));
    EXPECT_EQ(P(two), Pair(2, 0));
    // Checked apart from the numbers because P leaves the flags out.
    EXPECT_EQ(one.GetFlags(), GAObjectId::kNew | GAObjectId::kChanged);
    EXPECT_EQ(x->GetMaxObjectNumber(), 2);
    EXPECT_EQ(x->GetOriginalMaxObjectNumber(), 0);
    // 2 was never in a file: it comes back with generation 0.
    EXPECT_TRUE(x->FreeObjectID(two));
    EXPECT_EQ(x->GetMaxObjectNumber(), 1);
    // Freeing 2, the highest number, lowered the maximum to 1, so this is simply the next number
    // again and not a reuse from the deleted set.
    EXPECT_EQ(P(x->NewObjectID()), Pair(2, 0));
    // A freed number below the highest waits in the deleted set.
    const GAObjectId three = x->NewObjectID();
    EXPECT_EQ(P(three), Pair(3, 0));
    // 3 is still in use above it, so the maximum stays 3 and 2 is kept for reuse. The next two ids
    // are then 2, from the deleted set, and 4, one past the maximum.
    EXPECT_TRUE(x->FreeObjectID(Id(2)));
    EXPECT_FALSE(x->IsInUse(Id(2)));
    GTable<GAObjectId> freeIds;
    x->GetFreeObjectIDs(freeIds);
    EXPECT_EQ(Pairs(freeIds), (std::vector<Pair>{{2, 0}}));
    EXPECT_EQ(P(x->NewObjectID()), Pair(2, 0));
    EXPECT_EQ(P(x->NewObjectID()), Pair(4, 0));
    // Freeing the top numbers lowers the highest past every deleted one.
    EXPECT_TRUE(x->FreeObjectID(Id(2)));
    EXPECT_TRUE(x->FreeObjectID(Id(3)));
    EXPECT_EQ(x->GetMaxObjectNumber(), 4);
    // With 2 and 3 already deleted, freeing 4 steps the maximum down over 3 and 2 and stops at 1,
    // which is in use. The numbers passed leave the deleted set.
    EXPECT_TRUE(x->FreeObjectID(Id(4)));
    EXPECT_EQ(x->GetMaxObjectNumber(), 1);
    x->GetFreeObjectIDs(freeIds);
    // The table still held 2 0 from the earlier call, so being empty now also shows that
    // GetFreeObjectIDs clears it before filling it.
    EXPECT_TRUE(freeIds.IsEmpty());
    EXPECT_TRUE(x->FreeObjectID(Id(1)));
    EXPECT_EQ(x->GetMaxObjectNumber(), 0);
    EXPECT_EQ(P(x->NewObjectID()), Pair(1, 0));
}

TEST_F(GANativeXRefUpdateTest, ReuseOfNumbers) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        // The generation has to be that of the object's entry, hence Id(3, 2) in the case where
        // object 3 has generation 2.
        std::vector<GAObjectId> freed;  // in this order, before any new number
        std::vector<Pair> newIds;       // what NewObjectID then hands out
        int32_t maxAfterFreeing;
        // Freeing the top number of the file lowers the highest number
        // past it and forgets the deletion: the file's object answers again
        // until the number is handed out anew.
        bool forgotten = false;
    };
    // Entry 0 is free with generation 65535, the usual head of the free list. It must not be
    // handed out like other free numbers: no case expects number 0.
    const std::vector<Entry> fiveInUse = {{0, 65535, 0, false, false, false}, {1, 0, 10, true, false, false},
                                          {2, 0, 20, true, false, false},     {3, 0, 30, true, false, false},
                                          {4, 0, 40, true, false, false},     {5, 0, 50, true, false, false}};
    std::vector<Entry> withFreeSeven = fiveInUse;
    withFreeSeven.push_back({6, 0, 60, true, false, false});
    // Free in the file and below 8, which is in use, so it lies inside the range of numbers. It is
    // handed out with the generation of its entry, 1, without a further raise.
    withFreeSeven.push_back({7, 1, 0, false, false, false});
    withFreeSeven.push_back({8, 0, 80, true, false, false});
    std::vector<Entry> generationTwo = fiveInUse;
    generationTwo[3] = {3, 2, 30, true, false, false};
    // Two traces: freeing 2 and 4 of five objects leaves the maximum at 5, so they return as 2 1
    // and 4 1 before 6 0. Freeing 5 drops the maximum to 4 and the deletion with it, so 5 returns
    // as the next number, with generation 0.
    const Case cases[] = {
        {"an object of the file comes back with its generation raised", fiveInUse, {Id(3)}, {{3, 1}, {6, 0}}, 5},
        {"a generation above 0 is raised too", generationTwo, {Id(3, 2)}, {{3, 3}, {6, 0}}, 5},
        {"the highest object of generation 0 comes back with generation 0", fiveInUse, {Id(5)}, {{5, 0}, {6, 0}},
         4, true},
        {"several deleted numbers are reused in table order, then new ones", fiveInUse, {Id(2), Id(4)},
         {{2, 1}, {4, 1}, {6, 0}}, 5},
        {"the file's free numbers come first", withFreeSeven, {Id(3)}, {{7, 1}, {3, 1}, {9, 0}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GANativeXRefUpdate> x(FileDocument(c.entries));
        for (const GAObjectId& id : c.freed) {
            EXPECT_TRUE(x->IsInUse(id));
            EXPECT_TRUE(x->FreeObjectID(id));
            EXPECT_EQ(x->IsInUse(id), c.forgotten);
            std::unique_ptr<GInStream> in(x->OpenObject(id));
            EXPECT_EQ(in != nullptr, c.forgotten);
        }
        // Has to be read before NewObjectID is called, since handing out a number can raise the
        // maximum again: in the case that frees 5 it goes from 4 back to 5.
        EXPECT_EQ(x->GetMaxObjectNumber(), c.maxAfterFreeing);
        std::vector<Pair> got;
        for (size_t i = 0; i < c.newIds.size(); ++i) {
            const GAObjectId id = x->NewObjectID();
            // A reused number is flagged just like one that never existed before.
            EXPECT_TRUE(id.IsNew() && id.IsChanged());
            EXPECT_TRUE(x->IsInUse(id));
            got.push_back(P(id));
        }
        EXPECT_EQ(got, c.newIds);
    }
}

TEST_F(GANativeXRefUpdateTest, AFreeNumberOfTheFileGivenBackReturnsToTheFile) {
    // Object 2 is free with generation 3 and lies below 3, which is in use. Giving it back
    // therefore cannot lower the maximum and make the deletion vanish.
    std::unique_ptr<GANativeXRefUpdate> x(FileDocument(
        {{1, 0, 10, true, false, false}, {2, 3, 0, false, false, false}, {3, 0, 30, true, false, false}}));
    const GAObjectId id = x->NewObjectID();
    ASSERT_EQ(P(id), Pair(2, 3));
    Store(*x, id, "reused");
    // A new object that took a number of the file is new, not rewritten.
    EXPECT_FALSE(x->IsRewritten(id));
    EXPECT_EQ(x->GetByteOffset(id), 0);
    EXPECT_EQ(ReadAll(x->OpenObject(id)), "reused");
    EXPECT_TRUE(x->FreeObjectID(id));
    GTable<GAObjectId> freeIds;
    x->GetFreeObjectIDs(freeIds);
    // The generation stays 3. Only an object that was in use in the file gets a higher generation
    // when its number is freed and reused; this one was already free there.
    EXPECT_EQ(Pairs(freeIds), (std::vector<Pair>{{2, 3}}));
    const GAObjectId again = x->NewObjectID();
    EXPECT_EQ(P(again), Pair(2, 3));
    // Its old bytes went with the freeing.
    EXPECT_EQ(ReadAll(x->OpenObject(again)), "");
}

TEST_F(GANativeXRefUpdateTest, AnswersForRewrittenNewDeletedAndUntouchedObjects) {
    // Numbers 6 to 8 have no entry at all. They are not treated as free: the next new object gets
    // 10, one past the highest entry.
    std::unique_ptr<GANativeXRefUpdate> x(FileDocument({{0, 65535, 0, false, false, false},
                                                        {1, 3, 100, true, false, false},
                                                        {2, 0, 200, true, false, false},
                                                        {3, 0, 300, true, false, false},
                                                        {4, 0, 400, true, false, false},
                                                        {5, 0, 9, true, true, true},
                                                        {9, 0, 900, true, false, true}}));
    GAXRefOriginal* base = x->GetOriginal();
    Store(*x, Id(2), "\r2 0 obj (two)\rendobj");
    // Object 5 lives in object stream 9. Once rewritten it no longer counts as being in an object
    // stream or as coming from a cross-reference stream, while its offset and its containing
    // stream are still answered from the file's entry.
    Store(*x, Id(5), "\r5 0 obj (five)\rendobj");
    const GAObjectId added = x->NewObjectID();
    ASSERT_EQ(P(added), Pair(10, 0));
    Store(*x, added, "\r10 0 obj (ten)\rendobj");
    EXPECT_TRUE(x->FreeObjectID(Id(3)));

    struct Row {
        GAObjectId id;
        bool inUse;
        bool rewritten;
        // Rewriting or freeing an object does not change this: 2 still answers 200 and 3 still
        // answers 300. An object without an entry in the file, such as 10 or 11, answers 0.
        int64_t offset;
        bool inObjectStream;
        bool fromXRefStream;
        const char* bytes;  // what OpenObject delivers; null for no stream
    };
    const std::string fileBytes = incrtest::ReadFile(scratch.File("doc.pdf"));
    const Row rows[] = {
        {Id(1, 3), true, false, 100, false, false, nullptr},
        {Id(2), true, true, 200, false, false, "\r2 0 obj (two)\rendobj"},
        {Id(3), false, false, 300, false, false, nullptr},
        {Id(4), true, false, 400, false, false, nullptr},
        {Id(5), true, true, 9, false, false, "\r5 0 obj (five)\rendobj"},
        {Id(9), true, false, 900, false, true, nullptr},
        {added, true, false, 0, false, false, "\r10 0 obj (ten)\rendobj"},
        {Id(11), false, false, 0, false, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("object " + std::to_string(r.id.GetNumber()));
        EXPECT_EQ(x->IsInUse(r.id), r.inUse);
        EXPECT_EQ(x->IsRewritten(r.id), r.rewritten);
        EXPECT_EQ(x->GetByteOffset(r.id), r.offset);
        EXPECT_EQ(x->IsInObjectStream(r.id), r.inObjectStream);
        EXPECT_EQ(x->IsFromXRefStream(r.id), r.fromXRefStream);
        // Compared with the base itself: this question is about the file's entry, so neither a
        // rewrite nor a deletion in the layer may alter the answer.
        EXPECT_EQ(x->HasInUseEntry(r.id), base->HasInUseEntry(r.id));
        std::unique_ptr<GInStream> in(x->OpenObject(r.id));
        // A row without bytes splits on inUse: an untouched object is read from the file, while a
        // deleted or unknown one gives no stream.
        if (r.bytes) {
            EXPECT_EQ(ReadAll(in.release()), r.bytes);
        } else if (r.inUse) {
            // Forwarded: the file from the object's offset on.
            ASSERT_TRUE(in);
            EXPECT_EQ(ReadAll(in.release()), fileBytes.substr(static_cast<size_t>(r.offset)));
        } else {
            EXPECT_FALSE(in);
        }
    }
    EXPECT_EQ(x->GetGeneration(1), 3);
    EXPECT_EQ(x->GetGeneration(10), 0);
    EXPECT_EQ(x->GetMaxObjectNumber(), 10);
    EXPECT_EQ(x->GetOriginalMaxObjectNumber(), 9);
    EXPECT_EQ(P(x->GetObjectStream(Id(5))), Pair(9, 0));
    EXPECT_EQ(P(x->GetFirstObject()), Pair(1, 3));
    EXPECT_TRUE(x->HasXRefTable());
    // Comparing addresses shows that the layer returns the base's own list and not a copy.
    EXPECT_EQ(&x->GetRevisionEnds(), &base->GetRevisionEnds());
    GTable<GAObjectId> ids;
    x->GetObjectStreams(ids);
    // Stream 9 stays listed although object 5, the one entry naming it, has been rewritten outside
    // it.
    EXPECT_EQ(Pairs(ids), (std::vector<Pair>{{9, 0}}));
    x->GetFreeObjectIDs(ids);
    // The list shows the generation the object was freed with, 0. The raise to 1 appears only in
    // the id that NewObjectID hands out.
    EXPECT_EQ(Pairs(ids), (std::vector<Pair>{{3, 0}}));
    // The trailer questions go to the file's data: none was read here, and
    // the file has no "startxref" to find one by.
    EXPECT_FALSE(x->GetTrailer().IsValid());
    // GetTrailer answers with an invalid value when there is no trailer, but opening one throws,
    // so a caller has to be ready for both.
    EXPECT_THROW(x->OpenTrailer(), GAException);
}

TEST_F(GANativeXRefUpdateTest, RewrittenBytesReplaceTheOldOnesWhenTheOutputCloses) {
    std::unique_ptr<GANativeXRefUpdate> x(FileDocument({{1, 0, 100, true, false, false}}));
    Store(*x, Id(1), "first version");
    std::unique_ptr<GInStream> before(x->OpenObject(Id(1)));
    {
        std::unique_ptr<GOutStream> out(x->CreateObjectOutput(Id(1)));
        WriteText(*out, std::string(1000, 'n'));
        // Even flushed bytes stay unseen while the output is open. A reader gets the last complete
        // version, so a half-written object is not delivered.
        out->Flush();
        EXPECT_EQ(ReadAll(x->OpenObject(Id(1))), "first version");
    }
    EXPECT_EQ(ReadAll(x->OpenObject(Id(1))), std::string(1000, 'n'));
    // Written once more, below the buffer's size: it still arrives whole.
    Store(*x, Id(1), "x");
    EXPECT_EQ(ReadAll(x->OpenObject(Id(1))), "x");
}

TEST_F(GANativeXRefUpdateTest, PatchObjectFindsTheKey) {
    const std::string placeholder = "Length 999999999";
    struct Case {
        const char* name;
        std::string bytes;
        const char* at;  // the text whose "/" the patch follows; null for none
    };
    // Ends in the slash of the wanted key. The names before it, /Type and /XObject, make the
    // search go on past slashes that do not match.
    const std::string head = "\r7 0 obj\r<< /Type /XObject /";
    // With 4093 spaces the slash sits at offset 4093 and only "Le" still fits into the first 4096
    // bytes; with 4095 the slash itself is the last of them. In both cases the match has to be
    // carried into the next chunk. The key is compared as a prefix, so /LengthX is taken before
    // the real /Length behind it.
    const Case cases[] = {
        {"in a stream dictionary", head + placeholder + " >>\rstream\nabc\rendstream\rendobj", "/Length"},
        {"a longer name that begins with the key matches first", "\r7 0 obj\r<< /LengthX 1 /Length 2 >>",
         "/LengthX"},
        {"the key runs over the end of the first chunk", std::string(4093, ' ') + "/" + placeholder, "/Length"},
        {"the slash is the last byte of the first chunk", std::string(4095, ' ') + "/" + placeholder, "/Length"},
        {"only in the second chunk", std::string(5000, 'a') + "/" + placeholder, "/Length"},
        {"the key is cut off by the end of the data", "<< /Type /Len", nullptr},
        {"a shorter name is no match", "<< /Type /Filter /Len >>", nullptr},
        {"no slash at all", "(no names here)", nullptr},
        {"nothing stored", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GANativeXRefUpdate> x(NewDocument());
        const GAObjectId id = x->NewObjectID();
        Store(*x, id, c.bytes);
        // The key is given without its slash, and the returned output starts right after the
        // slash. What is written must therefore repeat the key.
        std::unique_ptr<GOutStream> patch(x->PatchObject(id, GName("Length")));
        if (!c.at) {
            EXPECT_FALSE(patch);
            continue;
        }
        ASSERT_TRUE(patch);
        EXPECT_EQ(patch->Write(GBuffer("Length 42")), 9);
        // Closes the patch before the object is read back.
        patch.reset();
        std::string expected = c.bytes;
        // Patching overwrites in place and moves nothing: nine bytes replace nine. "Length
        // 999999999" becomes "Length 429999999", so a writer has to cover the whole placeholder to
        // leave no old digits.
        expected.replace(c.bytes.find(c.at) + 1, 9, "Length 42");
        EXPECT_EQ(ReadAll(x->OpenObject(id)), expected);
    }
}

TEST_F(GANativeXRefUpdateTest, PatchObjectOfDeletedOrUnstoredObjects) {
    std::unique_ptr<GANativeXRefUpdate> x(FileDocument({{1, 0, 100, true, false, false},
                                                        {2, 0, 200, true, false, false}}));
    // An object of the file that was not rewritten has no stored bytes.
    EXPECT_EQ(x->PatchObject(Id(1), GName("Length")), nullptr);
    // These bytes do contain the key, so the null after the freeing comes from the deletion and
    // not from a failed search. Object 2 above keeps the deletion of 1 from being forgotten.
    Store(*x, Id(1), "<< /Length 0 >>");
    EXPECT_TRUE(x->FreeObjectID(Id(1)));
    EXPECT_EQ(x->PatchObject(Id(1), GName("Length")), nullptr);
    EXPECT_FALSE(x->IsRewritten(Id(1)));
}
