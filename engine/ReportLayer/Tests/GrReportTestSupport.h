#pragma once
// What the report layer's tests share: the object and file layers, an
// object factory and one in-memory document started around each test, the
// report layer's texts registered, a preference module that holds the
// display unit, and small builders of PDF objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GPrefMemoryModule.h"
#include "GString.h"
#include "OvJson.h"
#include "OvTestSupport.h"

class GODocument;
class GPathName;
class GrRecord;
class GrReportDatabase;

namespace grtest {

class ReportTest : public ::testing::Test {
public:
    // Gives `doc` an empty page tree: a whole PDF file for qpdf.
    static void AddEmptyPageTree(const GADoc& doc);
    // Saves `doc` under `path` and opens the saved file (the caller closes it).
    static GADoc SaveAndReopen(const GADoc& doc, const std::string& path);

protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the display unit ("pt", "mm", ...) in the user's preferences.
    void SetUnit(const char* name);

    GADoc fDoc;
    GPrefMemoryModule* fUser = nullptr;
};

// The file layer and the document model started around each test, with a
// new model document.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

// qpdf --check passes on the file (when qpdf is there).
void ExpectQpdfClean(const std::string& path);
// A value among the objects of qpdf's JSON (version 2): a reference
// "N G R" gives the value of that object, anything else itself.
const ovtest::Json& QpdfResolve(const ovtest::Json& objects, const ovtest::Json& value);

// The report layer started (and with it the object model) around each test,
// for tests of the slices and the database over live documents.
class LayerTest : public ::testing::Test {
public:
    // A new document of `pages` empty pages (the caller deletes it).
    static GODocument* MakeDocument(int32_t pages);
    // Logs the objects `first`..`first + count - 1` under "Instances", each
    // with its index as the value.
    static void LogHits(GrRecord* record, int32_t first, int32_t count);
    // "message@page:indices|" per pair of the database's iterator, in its
    // order.
    static std::string Walk(GrReportDatabase& database);
    // The pairs of Walk in text order: configurations are walked in the
    // order of their addresses, which a reload changes.
    static std::multiset<std::string> Pairs(const std::string& walk);
    static bool Exists(const GPathName& path);
    static std::string U8Path(const GPathName& path);
    // The "TempRDB2_" files of the engine's private temporary folder.
    static std::set<std::string> TemporaryFiles();

    // Points the engine's temporary folder at a fresh folder of this test
    // for as long as it lives, so that what TemporaryFiles() sees is this
    // test's own: other test programs running at the same time use the
    // shared one.
    class OwnTemporaryFolder {
    public:
        OwnTemporaryFolder();
        ~OwnTemporaryFolder();
        OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
        OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

    private:
        ovtest::ScratchDir fFolder;
    };

protected:
    void SetUp() override;
    void TearDown() override;
};

// The text as UTF-8.
std::string U8(const GString& text);

// The value hash of a double, computed here from its definition: 0 for 0,
// else the halves of the bit pattern of x * 2654435769.497231 exclusive-ored.
inline int32_t ExpectedHash(double x) {
    if (x == 0) return 0;
    const double product = x * 2654435769.497231;
    uint64_t bits;
    std::memcpy(&bits, &product, sizeof bits);
    return static_cast<int32_t>(static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits & 0xffffffffu));
}

}  // namespace grtest
