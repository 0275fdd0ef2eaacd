/*
 * Checks how PDF colour spaces are turned into engine colour spaces and how the ICC profiles
 * embedded in them are loaded, classified and described. Spaces are built through the object
 * factory, from profile files, junk text or real PDF documents, and then handed to the functions
 * under test. A profile that cannot be used does not throw: the function returns null or falls
 * back to a device space and appends an entry to the list behind GetColorProblems. The tests
 * therefore note the length of that list before a call and compare it afterwards, so nothing else
 * that records problems may run in between.
 */
#include "GOEngineColorSpaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAStream.h"
#include "GCColorSpace.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GFileInStream.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOColorTestSupport.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "OvTestSupport.h"

using gocolortest::ColorTest;

namespace {

const char kGOECSGray[] = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char kGOECSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOECSCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOECSLab[] = "/usr/share/color/icc/ghostscript/lab.icc";

// The table tests use all four files, so one missing profile is enough to skip them.
bool GOECSHaveProfiles() {
    for (const char* path : {kGOECSGray, kGOECSRGB, kGOECSCMYK, kGOECSLab})
        if (!std::filesystem::exists(path)) return false;
    return true;
}

// Supplies the factory, a builder for ICCBased spaces with a free choice of profile and component
// count, and the length of the problem list.
class GOEngineColorSpacesTest : public ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        fFactory = GOObjectFactory::GetInstance();
    }

    // [/ICCBased s] over the bytes of a file (or the text itself when it
    // names no file) with N = n.
    GOICCSpace* ICC(const std::string& profile, int32_t n) {
        GBuffer bytes;
        // The same argument serves as path or as content: a string such as "not a profile at all"
        // names no file and so becomes the profile data itself.
        if (std::filesystem::exists(profile)) {
            const std::string data = ovtest::ReadFileBytes(profile);
            bytes.Assign(data.data(), static_cast<int32_t>(data.size()));
        } else {
            bytes = GBuffer(profile.c_str());
        }
        GMemoryInStream stream(bytes);
        GTable<GORange> ranges;
        // One range of 0 to 1 per component, so the ranges agree with n even where the profile
        // does not.
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
        // The cast gives null if the factory answers with another kind of space; the table test
        // below then leaves out its ICC-only checks for that row.
        return dynamic_cast<GOICCSpace*>(fFactory->CreateICCBasedSpace(fDoc, stream, n, ranges));
    }

    // The list is shared and grows, so the count means something only relative to an earlier one.
    int32_t Problems() const { return GetColorProblems().Count(); }

    GOObjectFactory* fFactory = nullptr;
};

// Compares two ways of making an engine space. MakeICCEngineColorSpace gives null for an unusable
// profile, while MakeEngineColorSpace falls back to the device space with the same count: a CMYK
// profile with N = 3 yields 0 from the first and 3, DeviceRGB, from the second. With N = 2 there
// is no device space to fall back on, so both yield nothing and no problem is recorded.
TEST_F(GOEngineColorSpacesTest, EveryFamilyGetsItsEngineSpace) {
    if (!GOECSHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    struct Row {
        const char* what;
        GOColorSpaceResource* space;
        // The model of MakeICCEngineColorSpace (ICCBased only; 0 none) and
        // of MakeEngineColorSpace (0 none).
        int32_t iccModel;
        int32_t model;
        // Whether the profile is recorded as invalid.
        bool problem;
    };
    // The spaces are all created here, before the loop, so a problem recorded during creation
    // would not be charged to a row.
    const Row rows[] = {
        {"DeviceRGB", fFactory->GetDeviceRGBSpace(), 0, 3, false},
        {"DeviceCMYK", fFactory->GetDeviceCMYKSpace(), 0, 4, false},
        {"DeviceGray", fFactory->GetDeviceGraySpace(), 0, 2, false},
        {"CalGray", fFactory->CreateDefaultCalGraySpace(fDoc), 0, 6, false},
        {"CalRGB", fFactory->CreateDefaultCalRGBSpace(fDoc), 0, 7, false},
        {"Lab", fFactory->CreateDefaultLabSpace(fDoc), 0, 8, false},
        {"ICC gray", ICC(kGOECSGray, 1), 10, 10, false},
        {"ICC RGB", ICC(kGOECSRGB, 3), 11, 11, false},
        {"ICC CMYK", ICC(kGOECSCMYK, 4), 12, 12, false},
        {"ICC Lab", ICC(kGOECSLab, 3), 13, 13, false},
        // A profile of another colour space than the count says: the device
        // space of the count.
        {"N 3, CMYK profile", ICC(kGOECSCMYK, 3), 0, 3, true},
        {"N 1, RGB profile", ICC(kGOECSRGB, 1), 0, 2, true},
        {"N 4, gray profile", ICC(kGOECSGray, 4), 0, 4, true},
        {"N 3, no profile", ICC("not a profile at all", 3), 0, 3, true},
        {"N 2", ICC(kGOECSRGB, 2), 0, 0, false},
        {"Separation", fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0, 1, 1, 0), 0, 0, false},
        {"Indexed", fFactory->CreateIndexedSpace(fDoc, fFactory->GetDeviceRGBSpace(), 0, GBuffer("abc")), 0, 0,
         false},
        {"none", nullptr, 0, 0, false},
    };
    for (const Row& row : rows) {
        const int32_t before = Problems();
        if (auto* icc = dynamic_cast<GOICCSpace*>(row.space)) {
            // The caller owns the space returned, hence the smart pointer; null stands for model 0
            // in the comparison.
            std::unique_ptr<GCColorSpace> made(MakeICCEngineColorSpace(icc));
            EXPECT_EQ(made ? made->GetModel() : 0, row.iccModel) << row.what;
            // The model can also be asked for without making a space, and the two answers have to
            // agree.
            EXPECT_EQ(GetICCEngineModel(icc), row.iccModel) << row.what;
        }
        std::unique_ptr<GCColorSpace> made(MakeEngineColorSpace(row.space));
        EXPECT_EQ(made ? made->GetModel() : 0, row.model) << row.what;
        // Tests for growth and not for exactly one new entry, because several calls on the same
        // bad profile lie between the two counts.
        EXPECT_EQ(Problems() > before, row.problem) << row.what;
        if (row.problem) {
            EXPECT_EQ(GetColorProblems()[Problems() - 1].message, 1200010);
            // Failures met while making an engine space carry flag 0; the description test below
            // expects 1.
            EXPECT_EQ(GetColorProblems()[Problems() - 1].flag, 0);
        }
    }
}

// Sends known profiles through an ICCBased space and compares what comes out with a reader opened
// directly on the same file. Junk data then shows the failing result of each function.
TEST_F(GOEngineColorSpacesTest, EmbeddedProfilesAreReadAndDescribed) {
    if (!GOECSHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    struct Row {
        const char* path;
        int32_t n;
        int32_t kind;
    };
    const Row rows[] = {{kGOECSGray, 1, 520}, {kGOECSRGB, 3, 513}, {kGOECSCMYK, 4, 514}, {kGOECSLab, 3, 1028}};
    for (const Row& row : rows) {
        GOICCSpace* space = ICC(row.path, row.n);
        EXPECT_EQ(GetICCProcessKind(space), row.kind) << row.path;
        // LoadICCProfile hands over a new reader, which the test must delete.
        std::unique_ptr<GICCProfileReader> loaded(LoadICCProfile(space));
        ASSERT_TRUE(loaded) << row.path;
        GICCProfileReader file{GPathName(row.path)};
        EXPECT_TRUE(loaded->IsSameProfile(file)) << row.path;
        GString description;
        GString expected;
        EXPECT_TRUE(GetICCProfileDescription(space, description));
        // The expected text comes from the file's own reader, so the test does not depend on the
        // wording in the installed profiles.
        file.GetDescription(expected);
        EXPECT_EQ(description, expected) << row.path;
    }
    // Three components with text for a profile: the space itself is created, and the failure shows
    // when the profile is read.
    GOICCSpace* junk = ICC("junk, no profile", 3);
    EXPECT_EQ(LoadICCProfile(junk), nullptr);
    // Counted after the LoadICCProfile call above, so the single new entry belongs to
    // GetICCProfileDescription.
    const int32_t before = Problems();
    GString description;
    EXPECT_FALSE(GetICCProfileDescription(junk, description));
    ASSERT_EQ(Problems(), before + 1);
    EXPECT_EQ(GetColorProblems()[before].message, 1200010);
    // Flag 1 sets a failed description apart from a failed engine space, which has the same
    // message id with flag 0.
    EXPECT_EQ(GetColorProblems()[before].flag, 1);
    EXPECT_EQ(GetICCProcessKind(junk), 0);
}

TEST_F(GOEngineColorSpacesTest, AProfileLargerThanTheReaderTakesIsNotLoaded) {
    // A profile header (its size, RGB data, "acsp" at byte 36) ahead of one
    // byte more than the reader takes.
    const uint32_t size = GICCProfileReader::kMaxProfileSize + 1;
    std::string bytes(size, '\0');
    // The size is written most significant byte first, with shifts of 24, 16, 8 and 0: 0x01020304
    // would become the bytes 01 02 03 04.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(size >> (24 - 8 * i));
    // The colour space agrees with the three components and the signature is in place, so neither
    // a mismatch nor a broken header offers another reason for the refusal.
    bytes.replace(16, 4, "RGB ");
    bytes.replace(36, 4, "acsp");
    GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Frees the large string early. The buffer made from it must hold its own copy, as it is read
    // after this.
    bytes.clear();
    bytes.shrink_to_fit();
    GMemoryInStream stream(data);
    GTable<GORange> ranges;
    for (int32_t i = 0; i < 3; ++i) ranges.Append(GORange{0, 1});
    auto* space = dynamic_cast<GOICCSpace*>(fFactory->CreateICCBasedSpace(fDoc, stream, 3, ranges));
    // Creating the space does not depend on the profile's size; the limit applies when the profile
    // is loaded.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(LoadICCProfile(space), nullptr);
}

TEST_F(GOEngineColorSpacesTest, MissingProfilesRaiseTheirMessages) {
    // Pairs of model and error id. Gray (2), RGB (3), CMYK (4) and Lab (8) have an id of their
    // own, and the other values tried, 0 included, share 1112023.
    const int32_t rows[][2] = {{2, 1121011}, {3, 1121012}, {4, 1121013}, {8, 1121014}, {15, 1112023}, {0, 1112023},
                               {10, 1112023}};
    for (const auto& row : rows)
        EXPECT_EQ(gocolortest::ThrownId([&] { RaiseMissingProfile(row[0]); }), row[1]) << row[0];
}

// The ICCBased arrays reachable from the catalog.
std::vector<GAArray> GOECSCollectICCBased(const GADoc& doc) {
    // The walk keeps its own stack in pending, so deeply nested documents do not use up the call
    // stack.
    std::vector<GAArray> found;
    // seen compares bare object addresses. Keeping a handle to each visited object prevents an
    // address from being released and used again by a different object, which would then be
    // skipped as already seen.
    std::vector<GAObject> held;
    std::set<GAObjectImp*> seen;
    std::vector<GAObject> pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    pending.push_back(catalog);
    while (!pending.empty()) {
        GAObject object = pending.back();
        pending.pop_back();
        // Objects in a PDF may refer back to one another, as a page does to its parent. An object
        // already in the set is dropped here, and that is what ends the loop.
        if (!object.IsValid() || !seen.insert(object.GetObjectImp()).second) continue;
        held.push_back(object);
        const int32_t type = object.GetType();
        if (type == kGAArray) {
            const GAArray array(object);
            GAObject first;
            // An ICCBased array has exactly two elements, the name and the stream. For other
            // lengths first stays invalid and the name test fails without reading further.
            if (array.GetCount() == 2) array.Get(first, 0);
            if (first.IsValid() && first.GetType() == kGAName && GAName(first).Equals("ICCBased"))
                found.push_back(array);
            // Elements are followed in arrays already recognised too, which leads on to the
            // dictionary of the profile stream.
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.push_back(element);
            }
        } else if (type == kGADict || type == kGAStream) {
            GADict dict;
            // A stream is followed through its dictionary; its data holds no references.
            if (type == kGAStream)
                GAStream(object).GetDict(dict);
            else
                dict = GADict(object);
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) pending.push_back(value);
        }
    }
    return found;
}

// Applies the rule of the table test to real files: an ICCBased space either gets an engine space
// with its own number of components, or its failure is recorded.
TEST_F(GOEngineColorSpacesTest, EveryICCBasedSpaceOfTheCorpusGetsAnEngineSpaceOrIsRecorded) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int spaces = 0;
    int recorded = 0;
    for (const std::string& file : files) {
        GADoc doc;
        std::vector<GAArray> found;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            found = GOECSCollectICCBased(doc);
        } catch (const GException&) {
            // The exception may come from opening the file or from the walk. In the second case
            // the document is already open and has to be closed before the next file.
            if (doc.IsValid()) doc.Close();
            continue;  // not a file whose spaces can be reached
        }
        for (const GAArray& array : found) {
            GOICCSpace* space = nullptr;
            try {
                space = dynamic_cast<GOICCSpace*>(fFactory->CreateColorSpace(array, false));
            } catch (const GException&) {
                continue;
            }
            // Counted are the spaces the factory could build; an array it rejects says nothing
            // about the engine space.
            if (!space) continue;
            ++spaces;
            const int32_t before = Problems();
            std::unique_ptr<GCColorSpace> made(MakeICCEngineColorSpace(space));
            if (!made) {
                ++recorded;
                // Null without a new entry would mean a profile was dropped silently. The fatal
                // check also keeps the next line from reading an entry that is not there.
                ASSERT_GT(Problems(), before) << file;
                EXPECT_EQ(GetColorProblems()[Problems() - 1].message, 1200010) << file;
            } else {
                EXPECT_EQ(made->GetComponentCount(), space->GetComponentCount()) << file;
            }
        }
        // One factory serves the whole run, so it has to let go of this document's objects while
        // the document is still open.
        fFactory->ForgetDocument(doc);
        doc.Close();
    }
    // Guards against a run that passes because no space was found in the corpus.
    EXPECT_GT(spaces, 0);
    std::printf("%d ICCBased spaces, %d recorded as invalid\n", spaces, recorded);
}

}  // namespace
