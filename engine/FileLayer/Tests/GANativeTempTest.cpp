// The temporary store of object data: blocks, chains and the free list,
// the out, in and patch streams, and the store's private file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAIncrementalTestSupport.h"
#include "GANativeTempFile.h"
#include "GANativeTempInStream.h"
#include "GANativeTempIndex.h"
#include "GANativeTempOutStream.h"
#include "GANativeTempPatchStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileSystem.h"
#include "OvTestSupport.h"

using incrtest::Mode;
using incrtest::Path;

namespace {

constexpr int32_t kBlock = GANativeTempIndex::kBlockSize;

GAObjectId Key(uint32_t number, uint16_t generation = 0) { return GAObjectId(number, generation); }

// Deterministic bytes, different per seed.
std::string SeededBytes(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<char>(x >> 16);
    }
    return out;
}

GBuffer Buf(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

// Writes `data` as the key's data in pieces of `piece` bytes.
void Put(GANativeTempFile& store, const GAObjectId& key, const std::string& data, size_t piece = 1000) {
    GANativeTempOutStream out(key, &store);
    for (size_t i = 0; i < data.size(); i += piece) {
        const std::string part = data.substr(i, piece);
        EXPECT_EQ(out.Write(Buf(part)), static_cast<int32_t>(part.size()));
    }
}

std::string Get(GANativeTempFile& store, const GAObjectId& key, int32_t max = 777) {
    GANativeTempInStream in(key, &store);
    std::string out;
    GBuffer chunk;
    int32_t n;
    while ((n = in.Read(chunk, max)) > 0) {
        EXPECT_LE(n, max);
        EXPECT_EQ(n, chunk.Length());
        out.append(reinterpret_cast<const char*>(chunk.Data()), chunk.Length());
    }
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(chunk.IsEmpty());
    return out;
}

std::vector<uint32_t> Chain(GANativeTempFile& store, const GAObjectId& key) {
    std::vector<uint32_t> blocks;
    GANativeTempIndex& index = store.GetIndex();
    for (uint32_t b = index.GetFirstBlock(key); b != 0 && blocks.size() < 100000; b = index.GetNextBlock(b)) {
        blocks.push_back(b);
    }
    return blocks;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

class GANativeTempTest : public ::testing::Test {
protected:
    void SetUp() override { store.reset(new GANativeTempFile(Path(scratch.File("store.tmp")))); }

    ovtest::ScratchDir scratch;
    std::unique_ptr<GANativeTempFile> store;
};

}  // namespace

TEST(GANativeTempFileTest, PrivateFileInPrivateFoldersGoneAfterDestruction) {
    ovtest::ScratchDir scratch;
    const std::string folder = scratch.File("a/b");
    const std::string path = folder + "/Plv_xRefUpdate_00001.tmp";
    {
        GANativeTempFile file(Path(path));
        EXPECT_EQ(file.GetPathName(), Path(path));
        ASSERT_TRUE(Exists(path));
        EXPECT_EQ(Mode(path), 0600u);
        EXPECT_EQ(Mode(scratch.File("a")), 0700u);
        EXPECT_EQ(Mode(folder), 0700u);
        Put(file, Key(1), SeededBytes(600, 1));
        EXPECT_EQ(Get(file, Key(1)), SeededBytes(600, 1));
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(folder));
}

TEST(GANativeTempFileTest, ExistingFileIsEmptied) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("old.tmp");
    incrtest::WriteFile(path, std::string(5000, 'x'));
    ::chmod(path.c_str(), 0600);
    {
        GANativeTempFile file(Path(path));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(Get(file, Key(1)), "");
    }
    EXPECT_FALSE(Exists(path));
}

TEST(GANativeTempFileTest, RelativePathAndFolderInTheWayRaise) {
    ovtest::ScratchDir scratch;
    EXPECT_THROW(GANativeTempFile(Path("relative/store.tmp")), GException);
    // A folder where the file should be cannot be opened as the store.
    ::mkdir(scratch.File("folder.tmp").c_str(), 0700);
    EXPECT_THROW(GANativeTempFile(Path(scratch.File("folder.tmp"))), GException);
    EXPECT_TRUE(Exists(scratch.File("folder.tmp")));
}

TEST_F(GANativeTempTest, DataOfEverySizeRoundTrips) {
    // Sizes around block boundaries and many blocks; pieces of several sizes.
    const size_t sizes[] = {0, 1, 255, 256, 257, 511, 512, 513, 100 * 256 + 17};
    const size_t pieces[] = {1, 7, 256, 1000, 1u << 20};
    uint32_t number = 1;
    for (size_t size : sizes) {
        for (size_t piece : pieces) {
            if (piece == 1 && size > 1000) continue;
            SCOPED_TRACE("size " + std::to_string(size) + " piece " + std::to_string(piece));
            const GAObjectId key = Key(number++);
            const std::string data = SeededBytes(size, number);
            Put(*store, key, data, piece);
            EXPECT_EQ(store->GetIndex().GetLength(key), static_cast<int64_t>(size));
            // A block after the last full block, even for no data.
            EXPECT_EQ(Chain(*store, key).size(), size / kBlock + 1);
            for (int32_t max : {1, 100, 256, 300, 1 << 20}) {
                if (max == 1 && size > 1000) continue;
                EXPECT_EQ(Get(*store, key, max), data) << "max " << max;
            }
        }
    }
}

TEST_F(GANativeTempTest, ExactlyOneBlock) {
    const std::string data = SeededBytes(256, 9);
    Put(*store, Key(1), data, 256);
    EXPECT_EQ(Chain(*store, Key(1)), (std::vector<uint32_t>{1, 2}));
    GANativeTempInStream in(Key(1), store.get());
    GBuffer out;
    EXPECT_EQ(in.Read(out, 1000), 256);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()), data);
    EXPECT_EQ(in.Read(out, 1000), -1);
    EXPECT_EQ(in.Read(out, 0), -1);
}

TEST_F(GANativeTempTest, KeyWithoutDataIsEmpty) {
    GANativeTempInStream in(Key(42), store.get());
    GBuffer out("junk");
    EXPECT_EQ(in.Read(out, 100), -1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(in.Skip(10), 0);
    EXPECT_EQ(store->GetIndex().GetLength(Key(42)), 0);
    EXPECT_EQ(store->GetIndex().GetFirstBlock(Key(42)), 0u);
    EXPECT_EQ(store->GetIndex().GetNextBlock(123456), 0u);
}

TEST_F(GANativeTempTest, KeysCompareNumberAndGeneration) {
    Put(*store, Key(5, 0), "generation zero");
    Put(*store, Key(5, 1), "generation one");
    // Flags do not take part.
    EXPECT_EQ(Get(*store, GAObjectId(5 | GAObjectId::kNew | GAObjectId::kChanged, 0)), "generation zero");
    EXPECT_EQ(Get(*store, Key(5, 1)), "generation one");
}

TEST_F(GANativeTempTest, RewriteKeepsOldDataVisibleUntilCommitThenFreesItLowestFirst) {
    const std::string first = SeededBytes(700, 1);  // blocks 1, 2, 3
    Put(*store, Key(1), first);
    Put(*store, Key(2), SeededBytes(10, 2));  // block 4
    ASSERT_EQ(Chain(*store, Key(1)), (std::vector<uint32_t>{1, 2, 3}));
    ASSERT_EQ(Chain(*store, Key(2)), (std::vector<uint32_t>{4}));

    GANativeTempInStream before(Key(1), store.get());
    const std::string second = SeededBytes(300, 3);
    {
        GANativeTempOutStream out(Key(1), store.get());
        out.Write(Buf(second));
        // Pending: readers, old and new, see the old data.
        EXPECT_EQ(Get(*store, Key(1)), first);
        EXPECT_EQ(store->GetIndex().GetLength(Key(1)), 700);
        EXPECT_EQ(Chain(*store, Key(1)), (std::vector<uint32_t>{1, 2, 3}));
        GBuffer part;
        EXPECT_EQ(before.Read(part, 100), 100);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(part.Data()), 100), first.substr(0, 100));
    }
    EXPECT_EQ(Get(*store, Key(1)), second);
    EXPECT_EQ(Chain(*store, Key(1)), (std::vector<uint32_t>{5, 6}));
    // The old blocks come back in ascending order: the next chain takes them
    // lowest first before the block past the end.
    Put(*store, Key(3), SeededBytes(3 * 256, 4));
    EXPECT_EQ(Chain(*store, Key(3)), (std::vector<uint32_t>{1, 2, 3, 7}));
    // A rewound reader sees the committed data whole.
    before.Rewind();
    EXPECT_EQ(incrtest::ReadAll(before.Clone()), second);
}

TEST_F(GANativeTempTest, SkipRewindAndClone) {
    const std::string data = SeededBytes(1000, 7);
    Put(*store, Key(1), data);
    GANativeTempInStream in(Key(1), store.get());
    GBuffer out;
    EXPECT_EQ(in.Skip(0), 0);
    EXPECT_EQ(in.Skip(-5), 0);
    EXPECT_EQ(in.Skip(300), 300);
    ASSERT_EQ(in.Read(out, 10), 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), 10), data.substr(300, 10));
    std::unique_ptr<GInStream> clone(in.Clone());
    // Past the end: stops there and reports only what was skipped.
    EXPECT_EQ(in.Skip(5000), 690);
    EXPECT_EQ(in.Read(out, 10), -1);
    EXPECT_EQ(in.Skip(1), 0);
    // The clone stayed where the stream was when it was made.
    EXPECT_EQ(incrtest::ReadAll(clone.release()), data.substr(310));
    in.Rewind();
    EXPECT_EQ(incrtest::ReadAll(in.Clone()), data);
    // Skipping to a block boundary, then reading across the next.
    in.Rewind();
    EXPECT_EQ(in.Skip(512), 512);
    ASSERT_EQ(in.Read(out, 300), 300);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), 300), data.substr(512, 300));
    // A Read after a Skip that stopped short continues where it stopped.
    in.Rewind();
    EXPECT_EQ(in.Skip(995), 995);
    ASSERT_EQ(in.Read(out, 100), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), 5), data.substr(995));
}

TEST_F(GANativeTempTest, PatchesInsideAcrossAndOverWholeBlocks) {
    struct Case {
        const char* name;
        int64_t offset;
        size_t length;
    };
    const Case cases[] = {
        {"inside one block", 10, 20},
        {"ending just before a boundary", 200, 55},
        {"ending on a boundary", 200, 56},
        {"crossing one boundary", 250, 20},
        {"from a boundary", 512, 10},
        {"whole middle blocks", 100, 156 + 2 * 256 + 50},
        {"exactly whole blocks from a boundary", 256, 512},
        {"to the end of the data", 900, 100},
    };
    uint32_t number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GAObjectId key = Key(number++);
        std::string data = SeededBytes(1000, number);
        Put(*store, key, data);
        const std::string patch = SeededBytes(c.length, 1000 + number);
        {
            GANativeTempPatchStream p(key, c.offset, store.get());
            // Written in two pieces: the stream keeps its place between writes.
            const size_t half = c.length / 2;
            EXPECT_EQ(p.Write(Buf(patch.substr(0, half))), static_cast<int32_t>(half));
            EXPECT_EQ(p.Write(Buf(patch.substr(half))), static_cast<int32_t>(c.length - half));
            EXPECT_EQ(p.Write(GBuffer()), 0);
        }
        data.replace(static_cast<size_t>(c.offset), c.length, patch);
        EXPECT_EQ(Get(*store, key), data);
        EXPECT_EQ(store->GetIndex().GetLength(key), 1000);
    }
}

namespace {

// One of this process's input and output counters ("rchar:" the bytes
// read, "syscr:" and "syscw:" the read and write calls), as the kernel
// counts them; -1 without them.
long long IoCounter(const char* counter) {
    std::ifstream in("/proc/self/io");
    std::string name;
    long long value = 0;
    while (in >> name >> value) {
        if (name == counter) return value;
    }
    return -1;
}

long long BytesRead() { return IoCounter("rchar:"); }

}  // namespace

TEST_F(GANativeTempTest, WholeMiddleBlocksAreWrittenUnread) {
    if (BytesRead() < 0) GTEST_SKIP() << "no read counter in /proc/self/io";
    Put(*store, Key(1), SeededBytes(2000, 1));
    // What reading the counter itself costs.
    const long long a = BytesRead();
    const long long b = BytesRead();
    const long long overhead = b - a;
    {
        GANativeTempPatchStream p(Key(1), 100, store.get());
        const long long start = BytesRead();
        // 156 bytes to the boundary, 4 whole blocks, 10 bytes into the next.
        EXPECT_EQ(p.Write(Buf(SeededBytes(156 + 4 * 256 + 10, 2))), 156 + 4 * 256 + 10);
        const long long end = BytesRead();
        // Only the last block is read, to keep the bytes after the patch. The
        // counter's own text grows by a byte whenever one of its numbers gains
        // a digit, so reading it costs a few bytes more or less each time.
        EXPECT_NEAR(end - start - overhead, 256, 8);
    }
}

// A chain written in one go lies in blocks that follow each other in the
// file: its bytes go there in one call and come back in one, and a chain
// that a freed block breaks up still reads back whole.
TEST_F(GANativeTempTest, BlocksThatFollowEachOtherMoveInOneTransfer) {
    if (IoCounter("syscw:") < 0) GTEST_SKIP() << "no call counters in /proc/self/io";
    const std::string data = SeededBytes(64 * kBlock + 100, 7);
    // What reading the counters itself costs.
    const long long a = IoCounter("syscr:");
    const long long readOverhead = IoCounter("syscr:") - a;
    const long long writes = IoCounter("syscw:");
    {
        GANativeTempOutStream out(Key(1), store.get());
        EXPECT_EQ(out.Write(Buf(data)), static_cast<int32_t>(data.size()));
    }
    EXPECT_EQ(IoCounter("syscw:") - writes, 1);
    {
        GANativeTempInStream in(Key(1), store.get());
        GBuffer chunk;
        const long long reads = IoCounter("syscr:");
        EXPECT_EQ(in.Read(chunk, static_cast<int32_t>(data.size())), static_cast<int32_t>(data.size()));
        EXPECT_EQ(IoCounter("syscr:") - reads - readOverhead, 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.Data()), chunk.Length()), data);
    }

    // Freed blocks low in the file are taken first, then the end of the file.
    Put(*store, Key(2), SeededBytes(3 * kBlock, 8));
    Put(*store, Key(3), SeededBytes(kBlock, 9));
    store->GetIndex().FreeChain(Key(2));
    const std::string broken = SeededBytes(10 * kBlock + 5, 10);
    Put(*store, Key(4), broken, broken.size());
    const std::vector<uint32_t> chain = Chain(*store, Key(4));
    bool gap = false;
    for (size_t i = 1; i < chain.size(); ++i) gap = gap || chain[i] != chain[i - 1] + 1;
    EXPECT_TRUE(gap) << "the chain should start in the freed blocks and go on at the end";
    EXPECT_EQ(Get(*store, Key(4), static_cast<int32_t>(broken.size())), broken);
    EXPECT_EQ(Get(*store, Key(4), 300), broken);
    EXPECT_EQ(Get(*store, Key(1), 1000000), data);
}

TEST_F(GANativeTempTest, FailedPatchStreams) {
    // No data for the key.
    {
        GANativeTempPatchStream p(Key(9), 0, store.get());
        EXPECT_EQ(p.Write(Buf("abc")), 0);
    }
    const std::string data = SeededBytes(300, 5);  // blocks 1, 2
    Put(*store, Key(1), data);
    // Beyond the chain, or before the data.
    for (int64_t offset : {int64_t(512), int64_t(100000), int64_t(-1)}) {
        GANativeTempPatchStream p(Key(1), offset, store.get());
        EXPECT_EQ(p.Write(Buf("abc")), 0) << offset;
    }
    EXPECT_EQ(Get(*store, Key(1)), data);
    // Running past the end of the chain: the bytes that fit are placed and
    // counted, the stream takes no more.
    {
        GANativeTempPatchStream p(Key(1), 290, store.get());
        EXPECT_EQ(p.Write(Buf(std::string(400, 'Z'))), 512 - 290);
        EXPECT_EQ(p.Write(Buf("more")), 0);
    }
    std::string expected = data;
    expected.replace(290, 10, std::string(10, 'Z'));
    EXPECT_EQ(Get(*store, Key(1)), expected);
    // Ending exactly at the end of the chain places everything.
    {
        GANativeTempPatchStream p(Key(1), 500, store.get());
        EXPECT_EQ(p.Write(Buf("twelve bytes")), 12);
        EXPECT_EQ(p.Write(Buf("x")), 0);
    }
    EXPECT_EQ(Get(*store, Key(1)), expected);
}

namespace {

// What the store should hold after a sequence of operations, computed the
// plain way: the free blocks as a sorted set whose largest member is the
// block past the end, allocation from the smallest.
struct Model {
    std::set<uint32_t> free{1};
    std::map<uint32_t, std::vector<uint32_t>> chains;  // committed, by number
    std::map<uint32_t, std::string> data;
    struct Open {
        std::vector<uint32_t> blocks;
        std::string bytes;
        bool pending;
    };
    std::map<uint32_t, Open> open;

    uint32_t Allocate() {
        const uint32_t b = *free.begin();
        free.erase(free.begin());
        if (free.empty()) free.insert(b + 1);
        return b;
    }
    void Release(const std::vector<uint32_t>& blocks) { free.insert(blocks.begin(), blocks.end()); }
};

enum class Op { Write, Open, Append, Close, Free, Patch };

struct Step {
    Op op;
    uint32_t key;
    size_t size = 0;      // bytes to write or patch
    int64_t offset = 0;   // patch offset
};

}  // namespace

TEST_F(GANativeTempTest, SequencesMatchTheModel) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"fresh writes take ascending blocks",
         {{Op::Write, 1, 10}, {Op::Write, 2, 300}, {Op::Write, 3, 0}, {Op::Write, 4, 512}}},
        {"rewrites free the old chain at commit",
         {{Op::Write, 1, 600}, {Op::Write, 2, 10}, {Op::Write, 1, 10}, {Op::Write, 3, 700}, {Op::Write, 1, 1500}}},
        {"freed chains are reused lowest first",
         {{Op::Write, 1, 300},
          {Op::Write, 2, 300},
          {Op::Write, 3, 300},
          {Op::Free, 2},
          {Op::Free, 1},
          {Op::Write, 4, 1000},
          {Op::Free, 3},
          {Op::Write, 5, 2000}}},
        {"interleaved streams",
         {{Op::Open, 1},
          {Op::Open, 2},
          {Op::Append, 1, 300},
          {Op::Append, 2, 600},
          {Op::Append, 1, 300},
          {Op::Close, 2},
          {Op::Close, 1},
          {Op::Write, 1, 5},
          {Op::Free, 2},
          {Op::Write, 3, 2000}}},
        {"a chain that took a lower block late is freed in order",
         {{Op::Write, 1, 600},
          {Op::Open, 2},
          {Op::Append, 2, 256},
          {Op::Write, 1, 10},
          {Op::Append, 2, 600},
          {Op::Close, 2},
          {Op::Free, 2},
          {Op::Write, 3, 3000}}},
        {"rewrite while another stream is open",
         {{Op::Write, 1, 400},
          {Op::Open, 1},
          {Op::Open, 2},
          {Op::Append, 1, 900},
          {Op::Append, 2, 100},
          {Op::Close, 1},
          {Op::Append, 2, 700},
          {Op::Close, 2},
          {Op::Write, 3, 256}}},
        {"patches between writes",
         {{Op::Write, 1, 1000},
          {Op::Patch, 1, 5, 10},
          {Op::Patch, 1, 20, 250},
          {Op::Patch, 1, 700, 100},
          {Op::Write, 2, 300},
          {Op::Patch, 2, 299, 0},
          {Op::Write, 1, 40},
          {Op::Patch, 1, 39, 1},
          {Op::Free, 2},
          {Op::Write, 3, 100}}},
        {"free of a key without data and double free",
         {{Op::Free, 7}, {Op::Write, 1, 10}, {Op::Free, 1}, {Op::Free, 1}, {Op::Write, 2, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ovtest::ScratchDir dir;
        GANativeTempFile file(Path(dir.File("model.tmp")));
        GANativeTempIndex& index = file.GetIndex();
        Model model;
        std::map<uint32_t, std::unique_ptr<GANativeTempOutStream>> streams;
        uint32_t seed = 0;

        auto appendModel = [&](Model::Open& o, const std::string& bytes) {
            for (char ch : bytes) {
                o.bytes.push_back(ch);
                if (o.bytes.size() % kBlock == 0) o.blocks.push_back(model.Allocate());
            }
        };
        auto openModel = [&](uint32_t key) {
            Model::Open o;
            o.blocks.push_back(model.Allocate());
            o.pending = model.chains.count(key) != 0;
            if (!o.pending) {
                model.chains[key] = o.blocks;
                model.data[key] = "";
            }
            model.open[key] = o;
        };
        auto closeModel = [&](uint32_t key) {
            Model::Open o = model.open[key];
            model.open.erase(key);
            if (o.pending) model.Release(model.chains[key]);
            model.chains[key] = o.blocks;
            model.data[key] = o.bytes;
        };

        for (const Step& s : c.steps) {
            const GAObjectId key = Key(s.key);
            switch (s.op) {
                case Op::Write: {
                    const std::string bytes = SeededBytes(s.size, ++seed);
                    Put(file, key, bytes, 100);
                    openModel(s.key);
                    appendModel(model.open[s.key], bytes);
                    closeModel(s.key);
                    break;
                }
                case Op::Open:
                    streams[s.key].reset(new GANativeTempOutStream(key, &file));
                    openModel(s.key);
                    break;
                case Op::Append: {
                    const std::string bytes = SeededBytes(s.size, ++seed);
                    streams[s.key]->Write(Buf(bytes));
                    appendModel(model.open[s.key], bytes);
                    break;
                }
                case Op::Close:
                    streams.erase(s.key);
                    closeModel(s.key);
                    break;
                case Op::Free:
                    index.FreeChain(key);
                    if (model.chains.count(s.key)) model.Release(model.chains[s.key]);
                    model.chains.erase(s.key);
                    model.data.erase(s.key);
                    break;
                case Op::Patch: {
                    const std::string bytes = SeededBytes(s.size, ++seed);
                    GANativeTempPatchStream p(key, s.offset, &file);
                    EXPECT_EQ(p.Write(Buf(bytes)), static_cast<int32_t>(s.size));
                    model.data[s.key].replace(static_cast<size_t>(s.offset), s.size, bytes);
                    break;
                }
            }
            // After every step: the committed data and chains.
            for (const auto& [number, blocks] : model.chains) {
                // A key written for the first time grows its committed chain
                // while its stream is open.
                const auto o = model.open.find(number);
                const bool growing = o != model.open.end() && !o->second.pending;
                EXPECT_EQ(Chain(file, Key(number)), growing ? o->second.blocks : blocks) << "key " << number;
                EXPECT_EQ(Get(file, Key(number)), model.data[number]) << "key " << number;
                EXPECT_EQ(index.GetLength(Key(number)), static_cast<int64_t>(model.data[number].size()));
            }
        }
        ASSERT_TRUE(streams.empty());
        // The free list: the next allocations take the free blocks in
        // ascending order, the block past the end last.
        const std::vector<uint32_t> expected(model.free.begin(), model.free.end());
        std::vector<uint32_t> taken;
        uint32_t b = index.StartChain(Key(999));
        taken.push_back(b);
        while (taken.size() < expected.size()) taken.push_back(b = index.AllocateAfter(b));
        EXPECT_EQ(taken, expected);
        EXPECT_EQ(index.AllocateAfter(b), expected.back() + 1);
    }
}

TEST_F(GANativeTempTest, FailedWriteKeepsTheOldData) {
    const std::string old = SeededBytes(300, 1);
    Put(*store, Key(1), old);
    Put(*store, Key(2), SeededBytes(100, 2));
    const std::vector<uint32_t> oldChain = Chain(*store, Key(1));

    // Let the next writes run into the file size limit (EFBIG).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4 * kBlock;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool thrown = false;
    {
        GANativeTempOutStream out(Key(1), store.get());
        try {
            out.Write(Buf(SeededBytes(5000, 3)));
        } catch (const GException&) {
            thrown = true;
        }
        EXPECT_EQ(out.Write(Buf("x")), 0);
    }
    {
        // A key written for the first time loses the chain it started.
        GANativeTempOutStream out(Key(3), store.get());
        EXPECT_THROW(out.Write(Buf(SeededBytes(5000, 4))), GException);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_TRUE(thrown);
    EXPECT_EQ(Get(*store, Key(1)), old);
    EXPECT_EQ(Chain(*store, Key(1)), oldChain);
    EXPECT_EQ(Get(*store, Key(3)), "");
    EXPECT_EQ(store->GetIndex().GetFirstBlock(Key(3)), 0u);
    // The blocks of both failed chains are free again: a new chain starts at
    // the lowest block after the two committed ones.
    Put(*store, Key(4), SeededBytes(10, 5));
    EXPECT_EQ(Chain(*store, Key(4)), (std::vector<uint32_t>{4}));
}
