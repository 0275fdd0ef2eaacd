// Incremental saves: the update goes after the file's last byte, the file's
// bytes stay as they were, the new section chains to the old one, and a
// failed write leaves no partial output. The objects, the section and the
// trailer are written by the test document's own small writer; qpdf reads
// the result.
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
#include "GANativeIncrementalSave.h"
#include "GANativePDFFile.h"
#include "GANativeXRefUpdate.h"
#include "GName.h"
#include "GOutStream.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"

using incrtest::Path;
using incrtest::ReadFile;
using incrtest::RunTool;
using incrtest::WriteFile;

namespace {

using doctest::Id;

// The number written after the last "startxref" of the bytes.
int64_t LastStartXRef(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    if (at == std::string::npos) return -1;
    return std::stoll(bytes.substr(at + 9, 30));
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back(name);
    }
    ::closedir(dir);
    return out;
}

class GANativeIncrementalSaveTest : public ::testing::Test {
protected:
    GANativeIncrementalSaveTest() : tmp("TMPDIR", scratch.Path()) {}

    void SetUp() override {
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        if (!incrtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
        if (!incrtest::HaveTool("cmp")) GTEST_SKIP() << "cmp is not installed";
    }

    // A copy of a corpus file with a classic table (Info 2 0 R, Root 1 0 R,
    // a content stream 5 0 R), with `junk` bytes before its header.
    std::string Fixture(const std::string& name, const std::string& junk = "") {
        const std::string path = scratch.File(name);
        WriteFile(path, junk + ReadFile(ovtest::CorpusDir() + "/issue11124.pdf"));
        return path;
    }

    std::string TempFolder() const { return scratch.File("Palvenne-" + std::to_string(::geteuid())); }

    // The edits of the update: the Info dictionary deleted and made anew
    // (it takes the freed number with the next generation), the content
    // stream rewritten with a length filled in afterwards, and a new object.
    void Edit(incrtest::TestDocument& doc) {
        GANativeXRefUpdate& update = doc.Update();
        EXPECT_TRUE(update.FreeObjectID(Id(2)));
        const GAObjectId info = update.NewObjectID();
        EXPECT_EQ(info.GetNumber(), 2u);
        EXPECT_EQ(info.GetGeneration(), 1);
        doc.Store(info, "\r<< /Producer (Ostrix Vudurudiz) /Title (Updated) >>");
        doc.SetInfo("2 1 R");
        doc.Store(Id(5), "\r<< /ZQRN:PalvenneLength 999999999 >>\rstream\n" + content + "\rendstream");
        std::unique_ptr<GOutStream> patch(update.PatchObject(Id(5), GName("ZQRN:PalvenneLength")));
        ASSERT_TRUE(patch);
        // Exactly as long as the placeholder's name, space and digits.
        const std::string length = "Length " + std::to_string(content.size());
        const std::string text = length + std::string(29 - length.size(), ' ');
        EXPECT_EQ(patch->Write(GBuffer(text.c_str())), 29);
        patch.reset();
        const GAObjectId added = update.NewObjectID();
        EXPECT_EQ(added.GetNumber(), 6u);
        EXPECT_EQ(added.GetGeneration(), 0);
        doc.Store(added, "\r<< /Type /Example /Count 3 >>");
    }

    // What qpdf reads from the saved file.
    void CheckSaved(const std::string& path, int32_t junk, const incrtest::TestDocument& doc,
                    int64_t oldStartXRef) {
        const ToolCheck check = Check(path);
        EXPECT_EQ(check.status, 0) << check.out;
        const std::string bytes = ReadFile(path);
        // One section and one trailer at the end.
        EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r%%EOF\r\n");
        EXPECT_EQ(doc.previousXRef, oldStartXRef);
        EXPECT_NE(bytes.find("/Prev " + std::to_string(oldStartXRef) + " >>"), std::string::npos);
        // "startxref" names the new "xref" keyword, counted from the header.
        const int64_t section = LastStartXRef(bytes);
        EXPECT_EQ(section, doc.sectionOffset);
        EXPECT_EQ(bytes.compare(static_cast<size_t>(section + junk), 4, "xref"), 0);
        // Every offset written is the byte position less the bytes before the header.
        for (const auto& [id, offset] : doc.written) {
            const std::string header = std::to_string(id.GetNumber()) + " " + std::to_string(id.GetGeneration()) + " obj";
            EXPECT_EQ(bytes.compare(static_cast<size_t>(offset + junk), header.size(), header), 0) << header;
        }
        // The new section as qpdf reads it.
        const std::string xref = RunTool({"qpdf", "--show-xref", path}).out;
        EXPECT_NE(xref.find("2/1: uncompressed; offset = " + std::to_string(doc.written[0].second)), std::string::npos)
            << xref;
        EXPECT_NE(xref.find("6/0: uncompressed"), std::string::npos) << xref;
        EXPECT_NE(xref.find("1/0: uncompressed; offset = 15"), std::string::npos) << xref;
        EXPECT_NE(RunTool({"qpdf", "--show-object=trailer", path}).out.find("/Info 2 1 R"), std::string::npos);
        EXPECT_NE(RunTool({"qpdf", "--show-object=2,1", path}).out.find("/Title (Updated)"), std::string::npos);
        EXPECT_EQ(RunTool({"qpdf", "--show-object=5", "--filtered-stream-data", path}).out, content);
        EXPECT_NE(RunTool({"qpdf", "--show-object=6", path}).out.find("/Type /Example"), std::string::npos);
    }

    struct ToolCheck {
        int status;
        std::string out;
    };
    static ToolCheck Check(const std::string& path) {
        // Warnings too: they go to stderr.
        const incrtest::ToolResult r = RunTool({"sh", "-c", "qpdf --check \"$0\" 2>&1", path});
        return {r.status, r.out};
    }

    ovtest::ScratchDir scratch;
    ovtest::ScopedEnv tmp;
    const std::string content = "q 1 0 0 rg 10 10 80 80 re f Q\n";
};

}  // namespace

TEST_F(GANativeIncrementalSaveTest, AppendsToTheDocumentsOwnFile) {
    for (const std::string& junk : {std::string(), std::string("0123456789")}) {
        SCOPED_TRACE("bytes before the header: " + std::to_string(junk.size()));
        const std::string path = Fixture("own" + std::to_string(junk.size()) + ".pdf", junk);
        const std::string original = scratch.File("original.pdf");
        WriteFile(original, ReadFile(path));
        const int64_t oldStartXRef = LastStartXRef(ReadFile(path));
        const int64_t length = static_cast<int64_t>(ReadFile(path).size());

        incrtest::TestDocument doc(path);
        Edit(doc);
        GANativeIncrementalSave::Save(doc, Path(path));
        EXPECT_EQ(doc.unloads, 1);

        // The first bytes are those of the file before the save.
        EXPECT_EQ(RunTool({"cmp", "-n", std::to_string(length), original, path}).status, 0);
        EXPECT_GT(ReadFile(path).size(), static_cast<size_t>(length));
        CheckSaved(path, static_cast<int32_t>(junk.size()), doc, oldStartXRef);
        // Neither the update's temporary file nor the store is left behind.
        EXPECT_TRUE(Entries(TempFolder()).empty());
    }
}

TEST_F(GANativeIncrementalSaveTest, ToAnotherPathCopiesTheFileFirst) {
    const std::string path = Fixture("source.pdf");
    const std::string before = ReadFile(path);
    const std::string target = scratch.File("out/target.pdf");
    ::mkdir(scratch.File("out").c_str(), 0700);
    // Something at the target is replaced, even a read-only file.
    WriteFile(target, "old contents");
    ::chmod(target.c_str(), 0400);
    ::chmod(path.c_str(), 0400);

    incrtest::TestDocument doc(path);
    Edit(doc);
    GANativeIncrementalSave::Save(doc, Path(target));

    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(RunTool({"cmp", "-n", std::to_string(before.size()), path, target}).status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    CheckSaved(target, 0, doc, LastStartXRef(before));
    EXPECT_TRUE(Entries(TempFolder()).empty());
}

TEST_F(GANativeIncrementalSaveTest, AFailedWriteLeavesNoPartialOutput) {
    struct Case {
        const char* name;
        bool ontoItself;
        bool targetExists;
    };
    const std::string kept = scratch.File("kept.pdf");
    WriteFile(kept, "%PDF-1.4\nwhat the target held\n%%EOF\n");
    for (const Case c : {Case{"onto the document's own file", true, true}, Case{"to another path", false, false},
                         Case{"over another file", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Fixture("failing.pdf");
        const std::string before = ReadFile(path);
        const std::string target = c.ontoItself ? path : scratch.File("copy.pdf");
        if (!c.ontoItself && c.targetExists) WriteFile(target, ReadFile(kept));
        {
            incrtest::TestDocument doc(path);
            Edit(doc);
            doc.failWrite = true;
            EXPECT_THROW(GANativeIncrementalSave::Save(doc, Path(target)), GAException);
            EXPECT_EQ(doc.unloads, 0);
        }
        EXPECT_EQ(ReadFile(path), before);
        if (!c.ontoItself && !c.targetExists) {
            EXPECT_NE(::access(target.c_str(), F_OK), 0);
        }
        // A file that was at the target is there byte for byte.
        if (!c.ontoItself && c.targetExists) {
            EXPECT_EQ(RunTool({"cmp", kept, target}).status, 0);
        }
        ::unlink(target.c_str());
        // The store is gone with the document; the partial update too.
        EXPECT_TRUE(Entries(TempFolder()).empty());
    }
}

TEST_F(GANativeIncrementalSaveTest, PreviousSectionPosition) {
    const std::string path = Fixture("prev.pdf", "junk");
    GANativePDFFile file(Path(path));
    EXPECT_EQ(GANativeIncrementalSave::GetPreviousXRefOffset(file, false), LastStartXRef(ReadFile(path)));
    // Cross-reference data rebuilt by a scan gives no previous section.
    EXPECT_EQ(GANativeIncrementalSave::GetPreviousXRefOffset(file, true), 0);
    // A file without "startxref" raises the engine's exception.
    WriteFile(scratch.File("none.pdf"), "%PDF-1.4\n1 0 obj null endobj\n");
    GANativePDFFile none(Path(scratch.File("none.pdf")));
    EXPECT_THROW(GANativeIncrementalSave::GetPreviousXRefOffset(none, false), GAException);
}
