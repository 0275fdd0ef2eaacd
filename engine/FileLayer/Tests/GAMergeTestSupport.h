#pragma once
// Helpers of the merge tests: a fixture with the merge rule installed, and a
// "file" of object texts that the test factory loads on demand through the
// object parser, optionally dropping every idle object before each load as
// an eager purge would.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "FileLayerTestSupport.h"
#include "GAObjectId.h"

namespace mergetest {

class MergeTest : public nativetest::NativeTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

class TextFile {
public:
    explicit TextFile(nativetest::TestNativeFactory* factory);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Object `number` 0 reads as `body` ("<< ... >>", "[ ... ]", ...).
    void Add(uint32_t number, const std::string& body);
    // Drops the parser's reference of the object loaded last, so that only
    // the factory's table and real holders count.
    void Settle();
    // Unloads every loaded object that only the factory's table holds.
    void PurgeIdle();

    // Purge before every load.
    bool purge = false;
    // The most objects loaded at once, counted at each load.
    int32_t maxLoaded = 0;

private:
    GAObjectImp* Load(const GAObjectId& id);

    nativetest::TestNativeFactory* fFactory;
    std::map<uint32_t, std::string> fTexts;
    std::set<uint32_t> fLoaded;
    GAObjectImp* fPending = nullptr;  // the parse's own reference
};

}  // namespace mergetest
