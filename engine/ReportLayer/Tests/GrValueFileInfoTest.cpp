// The file information value: gathered from documents made here (texts,
// dates, trapped, reading direction, job ticket, thumbnails and trapping
// marks over the pages, a page count that lies), persisted and read back,
// equality and hash; and gathered from every corpus file, as pdfinfo and
// qpdf read it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GAFileLayer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GrFactory.h"
#include "GrReportTestSupport.h"
#include "GrValueFileInfo.h"
#include "GrValueSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

std::string GrFileInfoTestU8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The length is passed along because the bytes may contain zeros, at which a plain C string would
// end.
std::string GrFileInfoTestBytes(const GBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// Changes the PDF objects beneath a model document so that a value can be gathered from known
// entries. The dictionaries returned here are handles: a Put on the result of Catalog() or
// PageDict() changes the document itself, even through a const handle or a temporary one.
class GrValueFileInfoTest : public grtest::DocumentTest {
protected:
    // Inserting at the current page count appends, so the pages already there keep their indices.
    void AddPages(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            fDocument->InsertNewPage(fDocument->GetPageCount(), GRectBase<double>(0, 0, 200, 200));
    }
    GADict PageDict(int32_t index) { return fDocument->GetPage(index)->GetDict(); }
    GADict Dict() const { return GADict(fDoc, kGADirect); }
    GAString Text(const char* text) const { return GAString(fDoc, GString(text), kGADirect); }
    GAName Name(const char* name) const { return GAName(fDoc, GBuffer(name), kGADirect); }
    GADict Info() const {
        GADict info;
        // Creates the dictionary if the document has none, so a call to Info() may itself change
        // the document.
        fDoc.GetOrCreateInfo(info);
        return info;
    }
    GADict Catalog() const {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        return catalog;
    }
    // Persisted into the document and read back.
    GAutoPtr<GrValue> RoundTrip(const GrValue& value) const {
        return GrFactory::GetInstance().ReadValue(value.Write(fDoc));
    }
};

TEST_F(GrValueFileInfoTest, TheDocumentInformationAndCatalogAreGathered) {
    AddPages(1);
    // Gathered before the first call of Info(), so this is the value of a document to which the
    // test has added nothing but a page.
    GrValueFileInfo bare(*fDocument);
    EXPECT_EQ(bare.GetTrapped(), GrValueFileInfo::kTrappedUnknown);
    EXPECT_TRUE(bare.GetText(3).IsEmpty());
    EXPECT_TRUE(bare.GetLeftToRight());
    EXPECT_FALSE(bare.GetJobTicket());
    EXPECT_EQ(bare.GetPageCount(), 1);
    // 1 is the code for a file without encryption, as in GrFileInfoTestKind below.
    EXPECT_EQ(bare.GetEncryption(), 1);
    GAName trappedName;
    // The unknown state is written out as a name and not left out of the dictionary.
    GADict(bare.Write(fDoc)).GetName(trappedName, GName("Trapped"));
    EXPECT_TRUE(trappedName.Equals("Unknown"));

    const GADict info = Info();
    info.Put(GName("Title"), Text("A title"));
    info.Put(GName("Author"), GANumber(fDoc, 3, kGADirect));  // not a string: cleared
    info.Put(GName("CreationDate"), Text("D:20240102030405Z"));
    info.Put(GName("Trapped"), GABool(fDoc, true, kGADirect));  // not a name
    const GADict preferences = Dict();
    preferences.Put(GName("Direction"), Name("R2L"));
    Catalog().Put(GName("ViewerPreferences"), preferences);
    Catalog().Put(GName("JT"), Dict());
    GrValueFileInfo value(*fDocument);
    // Text 3 is the title and text 2 the author. The author was stored as a number, which is not
    // turned into a text but read as empty.
    EXPECT_EQ(GrFileInfoTestU8(value.GetText(3)), "A title");
    EXPECT_TRUE(value.GetText(2).IsEmpty());
    EXPECT_EQ(GrFileInfoTestU8(value.GetCreationDate()), "D:20240102030405Z");
    // Without "ModDate" there is no modification date.
    EXPECT_TRUE(value.GetModDate().IsEmpty());
    // The boolean true is not taken for the name "True", so the state stays unknown.
    EXPECT_EQ(value.GetTrapped(), GrValueFileInfo::kTrappedUnknown);
    EXPECT_FALSE(value.GetLeftToRight());
    EXPECT_TRUE(value.GetJobTicket());

    // One setting of "Trapped" and "Direction" with the answers it must give. A null direction
    // means that the entry is removed, which reads as left to right.
    struct Case {
        const char* trapped;
        int32_t state;
        const char* direction;
        bool leftToRight;
    };
    // The name "True" gives 2 and "False" gives 3; "Maybe", a name that is neither, falls back to
    // 1.
    const std::vector<Case> cases = {{"True", 2, "L2R", true}, {"False", 3, nullptr, true}, {"Maybe", 1, "R2L", false}};
    for (const Case& c : cases) {
        // The dictionaries are the same in each round, so both entries have to be set again or
        // removed. A new value is then gathered, because an existing one keeps what it read.
        info.Put(GName("Trapped"), Name(c.trapped));
        if (c.direction) {
            preferences.Put(GName("Direction"), Name(c.direction));
        } else {
            preferences.Remove(GName("Direction"));
        }
        GrValueFileInfo again(*fDocument);
        EXPECT_EQ(again.GetTrapped(), c.state) << c.trapped;
        EXPECT_EQ(again.GetLeftToRight(), c.leftToRight) << c.trapped;
        // Equality after writing and reading shows that the trapped state and the reading
        // direction survive being persisted.
        const GAutoPtr<GrValue> back = RoundTrip(again);
        EXPECT_TRUE(back->IsEqual(again)) << c.trapped;
    }
}

// Thumbnails and trapping marks are classed over the pages.
TEST_F(GrValueFileInfoTest, ThumbnailsAndTrappingMarksAreClassedOverThePages) {
    AddPages(3);
    // The two results use different codes. For thumbnails 0 is none, 1 some pages and 2 every
    // page; for trapping marks 3 is none, 1 some and 2 every page.
    struct Case {
        const char* what;
        std::vector<bool> thumbs;
        std::vector<int32_t> marks;  // 0 none, 1 "DORO_Tools" without "TrapInfo", 2 with
        int32_t thumbnails;
        int32_t trappingMarks;
        // The word stored under "HasThumbnails": "false" for none, "true" for every page and
        // "latent" for some.
        const char* written;
    };
    // A page counts as marked when its "DORO_Tools" holds "TrapInfo". In "some" the marks 0, 2, 1
    // make one marked page of three, so the result is 1. In the last case all three pages have the
    // tools but none the entry, so the result is 3, the same as without tools.
    const std::vector<Case> cases = {
        {"none", {false, false, false}, {0, 0, 0}, 0, 3, "false"},
        {"all", {true, true, true}, {2, 2, 2}, 2, 2, "true"},
        {"some", {true, false, false}, {0, 2, 1}, 1, 1, "latent"},
        {"tools without trap info", {false, false, true}, {1, 1, 1}, 1, 3, "latent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same three pages, so what the case before left on them has to be
        // replaced or removed.
        for (int32_t i = 0; i < 3; ++i) {
            const GADict page = PageDict(i);
            if (c.thumbs[i]) {
                page.Put(GName("Thumb"), Dict());
            } else {
                page.Remove(GName("Thumb"));
            }
            page.Remove(GName("DORO_Tools"));
            if (c.marks[i] > 0) {
                const GADict tools = Dict();
                if (c.marks[i] == 2) tools.Put(GName("TrapInfo"), Dict());
                page.Put(GName("DORO_Tools"), tools);
            }
        }
        GrValueFileInfo value(*fDocument);
        EXPECT_EQ(value.GetThumbnails(), c.thumbnails);
        EXPECT_EQ(value.GetTrappingMarks(), c.trappingMarks);
        const GADict written(value.Write(fDoc));
        // The state has three values and is therefore read back as a string, not as a boolean.
        GAString thumbnails;
        written.GetString(thumbnails, GName("HasThumbnails"));
        GBuffer word;
        thumbnails.GetBytes(word);
        EXPECT_EQ(GrFileInfoTestBytes(word), c.written);
        const GAutoPtr<GrValue> back = RoundTrip(value);
        ASSERT_EQ(back->GetKind(), GrValue::kFileInfo);
        EXPECT_EQ(static_cast<const GrValueFileInfo*>(back.Get())->GetThumbnails(), c.thumbnails);
        EXPECT_TRUE(back->IsEqual(value));
        // Equal values must have equal hashes, so the hash has to survive the round trip as well.
        EXPECT_EQ(back->Hash(), value.Hash());
    }
}

// A page tree whose count names pages it does not have: the walk ends with
// the pages there are.
TEST_F(GrValueFileInfoTest, ACountThatLiesDoesNotTakeTheWalkPastThePages) {
    AddPages(2);
    PageDict(0).Put(GName("Thumb"), Dict());
    PageDict(1).Put(GName("Thumb"), Dict());
    const GADict catalog = Catalog();
    GADict pages;
    catalog.GetDict(pages, GName("Pages"));
    // The document has two pages but now claims a million, so a walk that trusted the count would
    // ask for pages that do not exist.
    pages.Put(GName("Count"), GANumber(fDoc, 1000000, kGADirect));
    // The model has to read the count again, since it was changed in the dictionary behind the
    // model's back.
    fDocument->ReadPageCountAfresh();
    GrValueFileInfo value(*fDocument);
    // Both real pages have a thumbnail. The claimed pages that were not found must not turn the
    // answer into "some pages".
    EXPECT_EQ(value.GetThumbnails(), GrValueFileInfo::kOnEveryPage);
    // The check sets an upper limit and leaves open whether the claimed or the real count is
    // reported.
    EXPECT_LE(value.GetPageCount(), 1000000);
}

// The three entries put below have the wrong types, and the others are missing altogether. Reading
// must not throw, and each getter has to give its fallback.
TEST_F(GrValueFileInfoTest, PersistedEntriesOfOtherTypesReadAsTheirFallbacks) {
    const GADict dict = Dict();
    dict.Put(GName("Type"), Name("FileInfo"));
    // The text "7" is not converted to a number: the page count reads as 0.
    dict.Put(GName("NumberOfPages"), Text("7"));
    dict.Put(GName("UniqueID"), GANumber(fDoc, 1, kGADirect));
    // The number 1 does not stand for true, so the value reads as not linearized.
    dict.Put(GName("IsLinearized"), GANumber(fDoc, 1, kGADirect));
    GrValueFileInfo value;
    value.Read(dict);
    EXPECT_EQ(value.GetPageCount(), 0);
    EXPECT_EQ(value.GetMajorVersion(), -1);
    EXPECT_EQ(value.GetMinorVersion(), -1);
    // Not the defaults of a value made empty (4 and 3).
    EXPECT_EQ(value.GetEncryption(), 0);
    EXPECT_EQ(value.GetTrappingMarks(), 0);
    // A missing entry reads as "on some pages", not as "none".
    EXPECT_EQ(value.GetThumbnails(), GrValueFileInfo::kOnSomePages);
    EXPECT_FALSE(value.GetLinearized());
    // This differs from gathering: a document without a direction gives true, a persisted
    // dictionary without the entry gives false.
    EXPECT_FALSE(value.GetLeftToRight());
    EXPECT_EQ(value.GetIDFirst().Length(), 0);
    EXPECT_EQ(value.GetTrapped(), GrValueFileInfo::kTrappedUnknown);
    EXPECT_EQ(GrValueFileInfo().GetEncryption(), 4);
    EXPECT_EQ(GrValueFileInfo().GetTrappingMarks(), 3);
}

TEST_F(GrValueFileInfoTest, TheRelativePathTakesNoPartInEqualityOrHash) {
    AddPages(1);
    GrValueFileInfo a(*fDocument);
    a.SetPath(GString("/jobs/flyer.pdf"));
    // Cloned after the path was set and before the relative path, so the two values share the
    // first and differ in the second.
    GAutoPtr<GrValue> b = a.Clone();
    a.SetRelativePath(GString("flyer.pdf"));
    static_cast<GrValueFileInfo*>(b.Get())->SetRelativePath(GString("elsewhere/flyer.pdf"));
    EXPECT_TRUE(a.IsEqual(*b));
    EXPECT_EQ(a.Hash(), b->Hash());
    // Unlike the relative path, the full path does take part: changing it makes the values
    // unequal.
    static_cast<GrValueFileInfo*>(b.Get())->SetPath(GString("/jobs/other.pdf"));
    EXPECT_FALSE(a.IsEqual(*b));
    GString text;
    GrValueSupport::ValueToText(a, text, -1);
    EXPECT_EQ(GrFileInfoTestU8(text), "flyer.pdf");
}

// --- The corpus, as pdfinfo and qpdf read it ---

std::string GrFileInfoTestLine(const std::string& output, const std::string& key) {
    // Finds the value after the key, where the key has to start a line. For "Pages" in "Title:
    // Pages: 3\nPages:  12\n" the hit inside the title is passed over and the result is "12". A
    // key that is not found gives an empty string.
    const std::string head = key + ":";
    size_t at = output.find(head);
    while (at != std::string::npos && at != 0 && output[at - 1] != '\n') at = output.find(head, at + 1);
    if (at == std::string::npos) return std::string();
    const size_t start = output.find_first_not_of(' ', at + head.size());
    // If nothing follows the key, start lands on the line break itself and the result is empty. A
    // last line without a break leaves end at npos, and the text runs to the end of the output.
    const size_t end = output.find('\n', at);
    if (start == std::string::npos || start > end) return std::string();
    return output.substr(start, end - start);
}

std::string GrFileInfoTestHex(const GBuffer& bytes) { return ovtest::HexText(GrFileInfoTestBytes(bytes)); }

// The encryption code of qpdf's "encrypt" parameters.
int32_t GrFileInfoTestKind(const ovtest::Json& encrypt) {
    // Follows the "V" of the encryption dictionary: up to 1 gives 8, 2 and 3 give 16, 4 gives 32
    // or 64, and anything above gives 4. The codes therefore do not grow with "V".
    if (!encrypt.At("encrypted").boolean) return 1;
    const ovtest::Json& parameters = encrypt.At("parameters");
    const int32_t v = static_cast<int32_t>(parameters.At("V").number);
    if (v <= 1) return 8;
    if (v < 4) return 16;
    if (v > 4) return 4;
    // One AESv2 method is enough: RC4 strings beside AESv2 streams give 64, and 32 is left for
    // files where neither method is AESv2.
    return parameters.At("stringmethod").text == "AESv2" || parameters.At("streammethod").text == "AESv2" ? 64 : 32;
}

// Stands outside the fixture, so it starts and ends the layers itself. The skip comes before
// anything is started and so has nothing to undo.
TEST(GrValueFileInfoCorpusTest, CorpusFilesAgreeWithPdfinfoAndQpdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfinfo and qpdf";
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    // The tools read all files first, a few at a time.
    struct ToolOutput {
        bool ok = false;
        std::string info;
        std::string json;
    };
    // Sized before the threads start, so that the vector never moves its elements. Each thread
    // writes to the elements whose index it drew, which needs no lock.
    std::vector<ToolOutput> outputs(files.size());
    std::atomic<size_t> next(0);
    std::vector<std::thread> workers;
    for (int32_t w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            // The atomic counter hands out every index once, so a thread that is done with a small
            // file takes the next one while others are still busy. A thread ends when it draws an
            // index past the last file.
            for (size_t i = next++; i < files.size(); i = next++) {
                ToolOutput& out = outputs[i];
                // A file that pdfinfo rejects keeps ok at false and is left out of the comparison.
                if (ovtest::RunToolCapture({"pdfinfo", files[i]}, out.info) != 0) continue;
                // qpdf: 0 clean, 3 warnings.
                const int status = ovtest::RunToolCapture(
                    {"qpdf", "--json", "--json-key=encrypt", "--json-key=qpdf", "--json-object=trailer", files[i]},
                    out.json);
                out.ok = (status == 0 || status == 3) && !out.json.empty();
            }
        });
    }
    // The outputs may be read only after all threads have ended. The engine itself is used by this
    // thread alone.
    for (std::thread& worker : workers) worker.join();
    int32_t compared = 0;
    int32_t linearized = 0;
    int32_t encrypted = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string& file = files[f];
        SCOPED_TRACE(file);
        if (!outputs[f].ok) continue;
        const std::string& info = outputs[f].info;
        const std::string& json = outputs[f].json;
        // Declared inside the loop, so each document is closed before the next is opened and
        // before GOTerminate.
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;  // what the engine cannot open gives no file information
        }
        const GrValueFileInfo value(*document);
        const ovtest::Json parsed = ovtest::ParseJson(json);
        EXPECT_EQ(std::to_string(value.GetPageCount()), GrFileInfoTestLine(info, "Pages"));
        EXPECT_EQ(std::to_string(value.GetMajorVersion()) + "." + std::to_string(value.GetMinorVersion()),
                  GrFileInfoTestLine(info, "PDF version"));
        const bool isLinearized = GrFileInfoTestLine(info, "Optimized") == "yes";
        EXPECT_EQ(value.GetLinearized(), isLinearized);
        if (isLinearized) {
            ++linearized;
            std::string check;
            // The exit status is not looked at. What counts is that the output does not say the
            // file is not linearized.
            ovtest::RunToolCapture({"qpdf", "--check-linearization", file}, check);
            EXPECT_EQ(check.find("is not linearized"), std::string::npos) << check;
        }
        const int32_t kind = GrFileInfoTestKind(parsed.At("encrypt"));
        EXPECT_EQ(value.GetEncryption(), kind);
        // A second opinion from pdfinfo, which may put details after its "yes", so the beginning
        // of the text is compared.
        EXPECT_EQ(value.GetEncryption() != 1, GrFileInfoTestLine(info, "Encrypted").rfind("yes", 0) == 0);
        if (kind != 1) ++encrypted;
        // The identifier as qpdf shows it: binary strings in hexadecimal.
        const ovtest::Json& objects = parsed.At("qpdf");
        const ovtest::Json* trailer = nullptr;
        // The objects are one of several items in this list, so the items are searched for the one
        // that holds "trailer". The pointer stays null if none does.
        for (const ovtest::Json& item : objects.items)
            if (const ovtest::Json* found = item.Find("trailer")) trailer = found->Find("value");
        const ovtest::Json* id = trailer ? trailer->Find("/ID") : nullptr;
        if (id && id->kind == ovtest::Json::kArray && id->items.size() == 2) {
            const std::string first = id->items[0].text;
            const std::string second = id->items[1].text;
            // qpdf marks binary strings with "b:" and writes them in hexadecimal. An identifier it
            // shows as text has another prefix and is not compared.
            if (first.rfind("b:", 0) == 0) {
                EXPECT_EQ("b:" + GrFileInfoTestHex(value.GetIDFirst()), first);
            }
            if (second.rfind("b:", 0) == 0) {
                EXPECT_EQ("b:" + GrFileInfoTestHex(value.GetIDSecond()), second);
            }
        } else if (!id) {
            EXPECT_EQ(value.GetIDFirst().Length(), 0);
        }
        ++compared;
    }
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
    // Files that a tool or the engine could not read were skipped silently, so more than half must
    // have been compared for the test to mean anything: of 11 files at least 6, since 11 / 2 gives
    // 5.
    EXPECT_GT(compared, static_cast<int32_t>(files.size()) / 2);
    // Without a linearized and an encrypted file among those compared, the checks for them would
    // have passed without testing the positive case.
    EXPECT_GT(linearized, 0);
    EXPECT_GT(encrypted, 0);
}

}  // namespace
