// The canonical byte form of PDF objects: its cases kept exactly (key
// order, no separators, integer parts of reals, decoded streams), and the
// walk ending on reference cycles, deep nesting and decompression bombs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GException.h"
#include "GName.h"
#include "GmCanonicalBytes.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::Text;

class GmCanonicalBytesTest : public gmtest::EngineTest {
protected:
    std::string Bytes(const GAObject& object) const {
        GBuffer out("x");  // appended to, not replaced
        AppendCanonicalBytes(object, out);
        return Text(out).substr(1);
    }
    GANumber Number(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Numbers(std::initializer_list<double> values) const {
        const GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Number(v));
        return array;
    }
    // A stream of `data`, Flate-compressed when asked (the filter named in
    // its dictionary, the bytes compressed here with zlib).
    GAStream Stream(const std::string& data, bool flate) const {
        const GADict dict(fDoc, kGADirect);
        std::string stored = data;
        if (flate) {
            uLongf size = compressBound(static_cast<uLong>(data.size()));
            std::vector<Bytef> packed(size);
            EXPECT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                                static_cast<uLong>(data.size()), 9),
                      Z_OK);
            stored.assign(reinterpret_cast<const char*>(packed.data()), size);
            dict.Put(GName("Filter"), GAName(fDoc, GBuffer("FlateDecode"), kGADirect));
        }
        return GAStream(fDoc, dict, GBuffer(stored.data(), static_cast<int32_t>(stored.size())), GTable<GAFilter>(),
                        kGAIndirect);
    }
};

TEST_F(GmCanonicalBytesTest, TheFormOfEachTypeIsKeptExactly) {
    const GADict ab(fDoc, kGADirect);
    ab.Put(GName("A"), GABool(fDoc, true, kGADirect));
    ab.Put(GName("B"), Number(1));
    const GADict ba(fDoc, kGADirect);
    ba.Put(GName("B"), Number(1));
    ba.Put(GName("A"), GABool(fDoc, true, kGADirect));
    EXPECT_EQ(Bytes(ab), "AtrueB1");
    EXPECT_EQ(Bytes(ba), "AtrueB1");
    // A key that begins a longer one comes first; bytes compare unsigned.
    const GADict keys(fDoc, kGADirect);
    keys.Put(GName("\xc3"), Number(3));
    keys.Put(GName("Ab"), Number(2));
    keys.Put(GName("A"), Number(1));
    EXPECT_EQ(Bytes(keys), "A1Ab2\xc3" "3");

    const struct {
        GAObject object;
        const char* bytes;
    } rows[] = {
        {GAObject(), "null"},
        {GABool(fDoc, false, kGADirect), "false"},
        {Number(-5), "-5"},
        {Number(2.9), "2"},
        {Number(-2.9), "-2"},
        {GAName(fDoc, GBuffer("DeviceCMYK"), kGADirect), "DeviceCMYK"},
        {GAString(fDoc, GBuffer("(a)\\"), kGADirect), "(a)\\"},
        {Numbers({1, 2.5, -3}), "12-3"},
    };
    for (const auto& row : rows) EXPECT_EQ(Bytes(row.object), row.bytes);
    // No separators: [1 23] and [12 3] give the same bytes.
    EXPECT_EQ(Bytes(Numbers({1, 23})), Bytes(Numbers({12, 3})));
    // A stream gives its decoded data, however it is stored.
    const std::string data = "0 0 100 100 re f\n";
    EXPECT_EQ(Bytes(Stream(data, true)), data);
    EXPECT_EQ(Bytes(Stream(data, false)), data);
    // Indirect or direct makes no difference.
    const GAArray indirect(fDoc, kGAIndirect);
    indirect.Append(Number(7));
    const GADict holder(fDoc, kGADirect);
    holder.Put(GName("K"), indirect);
    EXPECT_EQ(Bytes(holder), "K7");
}

TEST_F(GmCanonicalBytesTest, CyclesDeepNestingAndBombsEndInAnEngineException) {
    // A dictionary that holds itself through an array.
    const GADict loop(fDoc, kGAIndirect);
    const GAArray back(fDoc, kGAIndirect);
    back.Append(loop);
    loop.Put(GName("Kids"), back);
    GBuffer out;
    EXPECT_THROW(AppendDictBytes(loop, out), GException);

    // Shared below without a cycle is fine.
    const GAArray leaf = Numbers({4});
    const GAArray twice(fDoc, kGADirect);
    twice.Append(leaf);
    twice.Append(leaf);
    EXPECT_EQ(Bytes(twice), "44");

    // Nested deeper than the limit.
    GAArray deep(fDoc, kGADirect);
    for (int32_t i = 0; i < gmcanonical::kMaxDepth + 10; ++i) {
        const GAArray outer(fDoc, kGADirect);
        outer.Append(deep);
        deep = outer;
    }
    EXPECT_THROW(Bytes(deep), GException);

    // Each level naming the one below twice: 2^40 visits if walked.
    GAArray doubling(fDoc, kGAIndirect);
    for (int32_t i = 0; i < 40; ++i) {
        const GAArray outer(fDoc, kGAIndirect);
        outer.Append(doubling);
        outer.Append(doubling);
        doubling = outer;
    }
    EXPECT_THROW(Bytes(doubling), GException);

    // A small Flate stream that decodes to more than the limit.
    const GAStream bomb = gmtest::ZeroBomb(fDoc, gmcanonical::kMaxBytes + 4096);
    const GADict data(fDoc, kGADirect);
    data.Put(GName("36100"), bomb);
    GBuffer bounded;
    EXPECT_THROW(AppendDictBytes(data, bounded), GException);
    EXPECT_LE(bounded.Length(), gmcanonical::kMaxBytes);
}

}  // namespace
