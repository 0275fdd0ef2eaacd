#pragma once
// The engine started for one test, with a fresh in-memory document whose
// dictionaries hold stored values.
#include <gtest/gtest.h>

#include <dirent.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GName.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GFileSystem.h"
#include "GUTF8Encoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

namespace gmtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        delete fDocument;
        fDocument = nullptr;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // A value dictionary over a new direct dictionary of the document.
    GOValueDict NewValues(bool compact = false, bool text = false) const {
        return GOValueDict(GADict(fDoc, kGADirect), compact, text);
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

// The engine started with the temporary folder inside a scratch folder of
// the test, so that the test sees every temporary file the engine leaves.
class TempFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fTemp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.Path()));
    }
    void TearDown() override {
        fTemp.reset();
        EngineTest::TearDown();
    }

    // The names in the engine's temporary folder that begin with `prefix`.
    std::vector<std::string> TempFiles(const std::string& prefix) const {
        std::vector<std::string> names;
        GPathName folder;
        GFileSystem::GetTemporaryFolder(folder);
        DIR* dir = opendir(folder.GetString().ToStdString(GUTF8Encoding::Instance()).c_str());
        if (!dir) return names;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
        }
        closedir(dir);
        return names;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTemp;
};

// A Flate stream of `size` zero bytes, compressed piece by piece.
inline GAStream ZeroBomb(const GADoc& doc, int64_t size) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::vector<Bytef> packed(1 << 16);
    std::string stored;
    int64_t left = size;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(zeros.size()));
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = packed.data();
            z.avail_out = static_cast<uInt>(packed.size());
            deflate(&z, flush);
            stored.append(reinterpret_cast<const char*>(packed.data()), packed.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    const GADict dict(doc, kGADirect);
    dict.Put(GName("Filter"), GAName(doc, GBuffer("FlateDecode"), kGADirect));
    return GAStream(doc, dict, GBuffer(stored.data(), static_cast<int32_t>(stored.size())), GTable<GAFilter>(),
                    kGAIndirect);
}

// The file database's client for stored action lists, as the engine's own
// client opens them. It counts the files it opens and can claim one path for
// a folder entry of its own.
class ActionListClient : public GfmFileBaseFactoryClient {
public:
    GFileType* OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) override {
        ++opened;
        std::unique_ptr<GmActionListFile> file(new GmActionListFile(path, false));
        if (!file->IsValid()) return nullptr;
        holder.reset(file.release());
        return type;
    }
    GfmAcquiredHolder CreateNew(GFileType*) override { return GfmAcquiredHolder(new GmAcquiredActionList()); }
    GfmAcquiredHolder Acquire(const GPathName& path, GFileType*) override {
        std::unique_ptr<GmAcquiredActionList> acquired(new GmAcquiredActionList(path));
        if (!acquired->IsValid()) return GfmAcquiredHolder();
        return GfmAcquiredHolder(acquired.release());
    }
    GfmFileBase* CreateEntry(const GPathName& path, GFileType* type, int32_t kind) override {
        kinds.push_back(kind);
        if (claimed.GetString().IsEmpty() || path != claimed) return nullptr;
        return new GfmFileCollection(path, type);
    }
    GPathName claimed;
    std::vector<int32_t> kinds;
    int opened = 0;
};

inline GPathName PathOf(const std::string& path) { return GPathName(GString(path.c_str(), GUTF8Encoding::Instance())); }

inline std::string Text(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

inline std::string Text(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace gmtest
