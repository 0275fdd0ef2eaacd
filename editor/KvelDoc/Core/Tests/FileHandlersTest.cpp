// Opening and inserting files through the handlers registered for their
// MIME types: every corpus file reaches the document handler, folders and
// missing files reach none, content decides before the extension, later
// registrations replace earlier ones, and nothing opens in a window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "Document.h"
#include "DocumentOpenException.h"
#include "FileHandlers.h"
#include "EngineScratchFolder.h"
#include "OvTestSupport.h"

using namespace KvelDoc;

namespace file_handlers_test {

// Counts the files it is given and the handlers of its kind alive.
struct HandlerCounts {
    int opened = 0;
    int inserted = 0;
    int destroyed = 0;
};

class CountingOpenHandler : public OpenFileHandler {
public:
    explicit CountingOpenHandler(HandlerCounts& counts) : fCounts(counts) {}
    // Writes through the reference, so the counts must still exist when the registry destroys the
    // handler.
    ~CountingOpenHandler() override { ++fCounts.destroyed; }
    Document* Open(const KvelSys::FileSpec&, const OpenOptions&) override {
        ++fCounts.opened;
        // Null spares the tests a real document. It also means that the count, not the result of
        // OpenFile, tells whether the handler ran.
        return nullptr;
    }

private:
    HandlerCounts& fCounts;
};

class CountingInsertHandler : public InsertFileHandler {
public:
    explicit CountingInsertHandler(HandlerCounts& counts) : fCounts(counts) {}
    bool Insert(const KvelSys::FileSpec&, Document&) override {
        ++fCounts.inserted;
        // Unlike the open handler's null, this result lets InsertFile itself show that a handler
        // ran.
        return true;
    }

private:
    HandlerCounts& fCounts;
};

// The document layer's handler, counting what reaches it.
class CountingDocumentHandler : public OpenDocumentHandler {
public:
    explicit CountingDocumentHandler(int& count) : fCount(count) {}
    Document* Open(const KvelSys::FileSpec& file, const OpenOptions& options) override {
        // Counted before the real open, which may throw, so a refused file still counts as
        // reached.
        ++fCount;
        return OpenDocumentHandler::Open(file, options);
    }

private:
    int& fCount;
};

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it. Binary mode and the string's own length keep null bytes and line
    // ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a started engine and a private folder, and afterwards takes the handlers back
// out of the registry, which is shared by all tests of the process.
class FileHandlersTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without an engine.
    void SetUp() override { ASSERT_TRUE(fScratch.IsStarted()); }
    void TearDown() override {
        auto& registry = FileHandlerRegistry::Instance();
        // Erasing a type that has no handler does nothing, so every test can share this list. A
        // test that registers a further type must add it here, or its handler stays registered for
        // the tests after it.
        for (const char16_t* type : {u"application/pdf", u"image/png", u"image/tiff", u"text/plain"}) {
            registry.GetOpenHandlers().erase(type);
            registry.GetInsertHandlers().erase(type);
        }
    }
    KvelSys::FileSpec Spec(const std::string& name) { return KvelSys::FileSpec(fScratch.File(name)); }
    // Counts that outlive the handlers counting into them: the registry
    // keeps a test's last handlers until TearDown destroys them.
    HandlerCounts& Counts() { return fMoreCounts.emplace_back(); }

    kveldoc_core_test::EngineScratchFolder fScratch;
    HandlerCounts fCounts;
    // A deque, because adding at its end leaves references to earlier elements valid. A vector
    // could move the counts while handlers still refer to them.
    std::deque<HandlerCounts> fMoreCounts;
};

}  // namespace file_handlers_test

using namespace file_handlers_test;

TEST_F(FileHandlersTest, EveryCorpusFileReachesTheDocumentHandler) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    // The handler keeps a reference to this local until TearDown erases it. Only Open writes
    // through it, so nothing may be opened once the test body has ended.
    int reached = 0;
    RegisterOpenHandler(u"application/pdf", new CountingDocumentHandler(reached));
    int files = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        ++files;
        OpenOptions options;
        options.flags = Document::kApplySecurity | Document::kReadOnly;
        try {
            std::unique_ptr<Document> document(OpenFile(KvelSys::FileSpec(file), options));
            ASSERT_NE(document, nullptr) << file;
            EXPECT_GT(document->GetPageCount(), 0u) << file;
            // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is
            // taken as the name.
            const std::string name = file.substr(file.rfind('/') + 1);
            // The title is the file name without its folder. Copying byte by byte into 16-bit
            // units gives the right text for ASCII names only.
            EXPECT_EQ(document->GetTitle(), KvelSys::Core::uni16string(name.begin(), name.end())) << file;
        } catch (const DocumentOpenException&) {
            // The engine refuses the file: the handler was reached all the same.
        }
        // Placed after the try block so that refused files are checked too. Equality in every
        // round also shows that the handler ran exactly once per file.
        EXPECT_EQ(reached, files) << file;
        // If this call reached the handler, the count would be one too high in the next round's
        // comparison.
        EXPECT_EQ(OpenFileInWindow(KvelSys::FileSpec(file)), nullptr) << file;
    }
    EXPECT_GT(files, 0);
}

TEST_F(FileHandlersTest, FoldersAndMissingFilesReachNoHandler) {
    RegisterOpenHandler(u"application/pdf", new CountingOpenHandler(fCounts));
    RegisterInsertHandler(u"application/pdf", new CountingInsertHandler(fCounts));
    // The folder carries the extension on purpose: going by the name alone, it would be taken for
    // a PDF.
    ASSERT_EQ(mkdir(fScratch.File("folder.pdf").c_str(), 0700), 0);
    Document target;
    for (const std::string name : {"folder.pdf", "missing.pdf", "missing/inside.pdf", ""}) {
        SCOPED_TRACE(name);
        const KvelSys::FileSpec file = name.empty() ? KvelSys::FileSpec() : Spec(name);
        EXPECT_EQ(GetFileMimeType(file), u"");
        EXPECT_EQ(OpenFile(file, OpenOptions()), nullptr);
        EXPECT_FALSE(InsertFile(file, target));
        EXPECT_EQ(OpenFileInWindow(file), nullptr);
    }
    EXPECT_EQ(fCounts.opened, 0);
    EXPECT_EQ(fCounts.inserted, 0);
}

TEST_F(FileHandlersTest, ContentDecidesBeforeTheExtension) {
    HandlerCounts& pdf = Counts();
    HandlerCounts& png = Counts();
    HandlerCounts& tiff = Counts();
    RegisterOpenHandler(u"application/pdf", new CountingOpenHandler(pdf));
    RegisterOpenHandler(u"image/png", new CountingOpenHandler(png));
    RegisterOpenHandler(u"image/tiff", new CountingOpenHandler(tiff));
    // name, bytes, the type the dispatch finds.
    const struct {
        const char* name;
        // A string and not a character pointer, because the TIFF row contains a null byte, which
        // its explicit length of 4 preserves.
        std::string bytes;
        const char16_t* type;
    } kCases[] = {
        {"unknown.png", "no signature here", u"image/png"},
        {"pdf-named.png", "%PDF-1.4\n", u"application/pdf"},
        {"tiff-named.pdf", std::string("II\x2A\x00", 4) + "rest", u"image/tiff"},
        {"unknown.pdf", "plain bytes", u"application/pdf"},
        {"unknown.none", "plain bytes", u""},
        {"empty.png", "", u"image/png"},
        {"UPPER.PNG", "plain bytes", u"image/png"},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        WriteFile(fScratch.File(row.name), row.bytes);
        EXPECT_EQ(GetFileMimeType(Spec(row.name)), row.type);
        EXPECT_EQ(OpenFile(Spec(row.name), OpenOptions()), nullptr);
    }
    // Six of the seven rows reach a handler. PNG gets unknown.png, empty.png and UPPER.PNG by
    // extension, whatever its case. PDF gets pdf-named.png by content and unknown.pdf by
    // extension, and TIFF gets tiff-named.pdf by content. The file unknown.none has no type and
    // reaches nothing.
    EXPECT_EQ(png.opened, 3);
    EXPECT_EQ(pdf.opened, 2);
    EXPECT_EQ(tiff.opened, 1);
}

TEST_F(FileHandlersTest, ALaterHandlerOfATypeReplacesTheEarlierOne) {
    HandlerCounts& first = Counts();
    HandlerCounts& second = Counts();
    RegisterOpenHandler(u"image/png", new CountingOpenHandler(first));
    RegisterOpenHandler(u"image/png", new CountingOpenHandler(second));
    // The registry owns its handlers: registering the second one destroys the first at once,
    // before any file is opened.
    EXPECT_EQ(first.destroyed, 1);
    WriteFile(fScratch.File("picture.png"), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(OpenFile(Spec("picture.png"), OpenOptions()), nullptr);
    EXPECT_EQ(first.opened, 0);
    EXPECT_EQ(second.opened, 1);
    EXPECT_EQ(FileHandlerRegistry::Instance().GetOpenHandlers().count(u"image/png"), 1u);
}

TEST_F(FileHandlersTest, OneTypeNamesDifferentHandlersToOpenAndToInsert) {
    HandlerCounts& opening = Counts();
    HandlerCounts& inserting = Counts();
    RegisterOpenHandler(u"application/pdf", new CountingOpenHandler(opening));
    // Open and insert handlers are kept in separate maps, so the same type can be a key in both
    // without one replacing the other.
    RegisterInsertHandler(u"application/pdf", new CountingInsertHandler(inserting));
    WriteFile(fScratch.File("a.pdf"), "%PDF-1.7\n");
    Document target;
    EXPECT_TRUE(InsertFile(Spec("a.pdf"), target));
    EXPECT_EQ(OpenFile(Spec("a.pdf"), OpenOptions()), nullptr);
    EXPECT_EQ(opening.opened, 1);
    EXPECT_EQ(opening.inserted, 0);
    EXPECT_EQ(inserting.inserted, 1);
    EXPECT_EQ(inserting.opened, 0);
    // A type with an open handler only inserts nothing.
    RegisterOpenHandler(u"image/png", new CountingOpenHandler(opening));
    // These bytes carry no known signature, so the type comes from the extension.
    WriteFile(fScratch.File("b.png"), "bytes");
    EXPECT_FALSE(InsertFile(Spec("b.png"), target));
}
