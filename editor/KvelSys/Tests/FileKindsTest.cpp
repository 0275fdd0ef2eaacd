// MIME types told from leading bytes, extensions and XML namespaces.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FileKinds.h"
#include "FileSpecFunctions.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::FileSpecFunctions;

namespace {

// Builds the FileSpec from a UTF-8 path by way of UTF-16, as these tests name their files in
// bytes.
FileSpec KindsSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// The stream closes when the function returns, so the bytes are in the file before a lookup reads
// its head. An existing file of that name is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// GetMimeType answers a null pointer when it knows no type. That can't be turned into a
// std::string, so it becomes a word the tables can hold.
std::string Text(const char* answer) { return answer ? answer : "(none)"; }

// The length of 16 is given because the bytes contain zeros: 8 for the signature, 4 for the chunk
// length and 4 for "IHDR". Without it the string would end after the first 8.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kJdfRoot = "<JDF xmlns=\"http://www.CIP4.org/JDFSchema_1_1\" Type=\"Product\">";

}  // namespace

TEST(FileKindsTest, ModesOrderSignatureAndExtension) {
    // The three answers belong to modes 0, 1 and 2. Mode 0 asks the extension first and then the
    // signature, mode 1 the other way round, and mode 2 leaves the signature out.
    struct Case {
        const char* name;
        std::string bytes;
        const char* mode0;
        const char* mode1;
        const char* mode2;
    };
    // The row "picture.gif" with PostScript content tells modes 0 and 1 apart, and "plain" tells
    // mode 2 from both. Other rows stand at the borders: "B" is one byte short of "BM", three
    // bytes of the JPEG start are one too few, and blanks before "%!" are skipped. Of several dots
    // the last one counts, and nothing after it means no extension.
    const std::vector<Case> cases = {
        {"Report.PDF", "%PDF-1.4\n", "application/pdf", "application/pdf", "application/pdf"},
        // PNG has no signature row: the name decides in every mode.
        {"photo.JPG", kPng, "image/jpeg", "image/jpeg", "image/jpeg"},
        // The order of the lookups shows where both answer.
        {"picture.gif", "%!PS-Adobe-3.0\n", "image/gif", "application/postscript", "image/gif"},
        {"plain", "GIF89a", "image/gif", "image/gif", "(none)"},
        {"B.bin", "B", "(none)", "(none)", "(none)"},
        {"BM.bin", "BM", "image/bitmap", "image/bitmap", "(none)"},
        {"tiff-be", std::string("MM\0*", 4), "image/tiff", "image/tiff", "(none)"},
        {"tiff-le", std::string("II*\0", 4), "image/tiff", "image/tiff", "(none)"},
        {"jfif", "\xFF\xD8\xFF\xE0", "image/jpeg", "image/jpeg", "(none)"},
        {"short-jfif", "\xFF\xD8\xFF", "(none)", "(none)", "(none)"},
        {"blanks", "  %!", "application/postscript", "application/postscript", "(none)"},
        {"contone", "ctde", "image/pelmora-ct", "image/pelmora-ct", "(none)"},
        {"older", "KVEL....", "image/pelmora", "image/pelmora", "(none)"},
        {"empty.txt", "", "text/plain", "text/plain", "text/plain"},
        {"archive.SITX", "", "application/x-stuffit", "application/x-stuffit", "application/x-stuffit"},
        {"model.zae", "", "application/vnd.collada+zip", "application/vnd.collada+zip", "application/vnd.collada+zip"},
        {"bag.bag", "", "application/vnd.NorvaneTelmar-bag+xml", "application/vnd.NorvaneTelmar-bag+xml",
         "application/vnd.NorvaneTelmar-bag+xml"},
        {"dotted.tar.pdf", "", "application/pdf", "application/pdf", "application/pdf"},
        {"trailing.", "", "(none)", "(none)", "(none)"},
    };
    ovtest::ScratchDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.File(c.name), c.bytes);
        FileSpec file = KindsSpec(dir.File(c.name));
        FileSpecFunctions functions;
        EXPECT_EQ(Text(functions.GetMimeType(file, 0)), c.mode0) << c.name;
        EXPECT_EQ(Text(functions.GetMimeType(file, 1)), c.mode1) << c.name;
        EXPECT_EQ(Text(functions.GetMimeType(file, 2)), c.mode2) << c.name;
    }
}

TEST(FileKindsTest, MissingFilesAndFoldersHaveNone) {
    ovtest::ScratchDir dir;
    // The folder has a name whose extension would give an answer, so the null shows that the kind
    // of item is checked before the name, also in mode 2, which doesn't need the content.
    ASSERT_EQ(::mkdir(dir.File("x.pdf").c_str(), 0700), 0);
    FileSpecFunctions functions;
    FileSpec folder = KindsSpec(dir.File("x.pdf"));
    FileSpec missing = KindsSpec(dir.File("missing.pdf"));
    FileSpec unset;
    for (int mode : {0, 1, 2}) {
        EXPECT_EQ(functions.GetMimeType(folder, mode), nullptr);
        EXPECT_EQ(functions.GetMimeType(missing, mode), nullptr);
        EXPECT_EQ(functions.GetMimeType(unset, mode), nullptr);
    }
    EXPECT_EQ(functions.GetMimeTypeFromSignature(missing), nullptr);
}

// Lowering by the full Unicode rules would turn U+212A into "k" and make the last argument read
// "kvel". An extension has to match as a whole as well, so "pdfx" gets nothing from "pdf".
TEST(FileKindsTest, ExtensionTableIgnoresAsciiCaseOnly) {
    EXPECT_STREQ(KvelSys::MimeTypeForExtension(u"JPEG"), "image/jpeg");
    EXPECT_STREQ(KvelSys::MimeTypeForExtension(u"Jdf"), "application/vnd.cip4-jdf+xml");
    EXPECT_STREQ(KvelSys::MimeTypeForExtension(u"nvz"), "application/vnd.norvane.visualizer");
    EXPECT_EQ(KvelSys::MimeTypeForExtension(u""), nullptr);
    // An empty extension and a null pointer are both answered with null, so a caller may pass on
    // what it got for a name without one. The cast gives the null a definite pointer type.
    EXPECT_EQ(KvelSys::MimeTypeForExtension(static_cast<const char16_t*>(nullptr)), nullptr);
    EXPECT_EQ(KvelSys::MimeTypeForExtension(u"pdfx"), nullptr);
    // Only A to Z are lowered: the Kelvin sign is no "k".
    EXPECT_EQ(KvelSys::MimeTypeForExtension(u"\u212Avel"), nullptr);
}

// The answer is never null here: whatever can't be refined stays "text/xml", also for a file that
// is missing or breaks off inside its declaration.
TEST(FileKindsTest, XmlIsRefinedByNamespaceAndDocumentType) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // Further instructions and blank lines before the root are passed over, and case and blanks
    // around the "=" don't matter in the namespace. In "prefixed.xml" the first "xmlns" belongs to
    // a prefix and leads to "urn:other", so the right one behind it no longer counts.
    const std::vector<Case> cases = {
        // Just the two lines, the root not closed by a line end.
        {"notes.xml", "<?xml version=\"1.0\"?>\n" + kJdfRoot, "application/vnd.cip4-jdf+xml"},
        {"crlf.xml", "<?xml version=\"1.0\"?>\r\n" + kJdfRoot + "\r\n</JDF>\r\n", "application/vnd.cip4-jdf+xml"},
        {"lower.xml", "<?xml version=\"1.0\"?>\n<JDF xmlns = \"HTTP://WWW.cip4.ORG/jdfschema_1_1\">",
         "application/vnd.cip4-jdf+xml"},
        {"jmf.xml", "<?xml version=\"1.0\"?>\n<JMF xmlns=\"http://www.CIP4.org/JMFSchema_1_1\">",
         "application/vnd.cip4-jmf+xml"},
        {"several.xml", "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"a.xsl\"?>\n  \n" + kJdfRoot,
         "application/vnd.cip4-jdf+xml"},
        {"scene.xml", "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\">",
         "application/vnd.collada+xml"},
        // Only the first "xmlns" is looked at.
        {"prefixed.xml",
         "<?xml version=\"1.0\"?>\n<JDF xmlns:x=\"urn:other\" xmlns=\"http://www.CIP4.org/JDFSchema_1_1\">",
         "text/xml"},
        // The declaration's own line holds a ">": the decision is made there.
        {"bom.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n" + kJdfRoot, "text/xml"},
        {"archive.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE PelmoraArchiveInfo SYSTEM \"a.dtd\">\n<a/>",
         "application/vnd.pelmora.archive-info+xml"},
        {"plain.xml", "<?xml version=\"1.0\"?>\n<root/>", "text/xml"},
        {"open.xml", "<?xml version=\"1.0\"", "text/xml"},
    };
    ovtest::ScratchDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.File(c.name), c.bytes);
        EXPECT_EQ(Text(KvelSys::GetXmlMimeType(KindsSpec(dir.File(c.name)))), c.expected) << c.name;
    }
    EXPECT_STREQ(KvelSys::GetXmlMimeType(KindsSpec(dir.File("missing.xml"))), "text/xml");

    // Through GetMimeType the refinement starts from the signature; a plain
    // XML file keeps its extension's answer.
    FileSpecFunctions functions;
    // The content says only XML and the refinement finds no namespace, so the more exact answer of
    // the extension is kept, even in mode 1 where the signature goes first.
    WriteFile(dir.File("job.dae"), "<?xml version=\"1.0\"?>\n<root/>");
    FileSpec dae = KindsSpec(dir.File("job.dae"));
    EXPECT_STREQ(functions.GetMimeType(dae, 1), "application/vnd.collada+xml");
    // This file was written in the loop above. Mode 2 gives the refined type as well, so an XML
    // answer from the extension also leads to a look into the content.
    FileSpec notes = KindsSpec(dir.File("notes.xml"));
    EXPECT_STREQ(functions.GetMimeType(notes, 1), "application/vnd.cip4-jdf+xml");
    EXPECT_STREQ(functions.GetMimeType(notes, 2), "application/vnd.cip4-jdf+xml");
}

TEST(FileKindsTest, SignatureReadsOnlyTheHead) {
    ovtest::ScratchDir dir;
    // A signature beyond the first bytes is not seen.
    WriteFile(dir.File("late"), std::string(100, 'x') + "%PDF");
    FileSpec late = KindsSpec(dir.File("late"));
    FileSpecFunctions functions;
    // The "%PDF" stands at byte 100, past the part that is read. A search through the whole file
    // would find it and give a type.
    EXPECT_EQ(functions.GetMimeTypeFromSignature(late), nullptr);
}

TEST(FileKindsTest, AnOpenInstructionIsNotHeldWhole) {
    // 8 MiB of an instruction that does not close: its text is dropped
    // piece by piece, so the root after it still decides.
    ovtest::ScratchDir dir;
    {
        // The inner block closes the stream before the file is looked at. 128 pieces of 65536
        // bytes make the 8 MiB, and the closing "?>" comes only after them.
        std::ofstream out(dir.File("long.xml"), std::ios::binary);
        out << "<?xml version=\"1.0\"";
        const std::string chunk(1 << 16, 'a');
        for (int i = 0; i < 128; ++i) out << chunk;
        out << "?>\n" << kJdfRoot;
    }
    EXPECT_STREQ(KvelSys::GetXmlMimeType(KindsSpec(dir.File("long.xml"))), "application/vnd.cip4-jdf+xml");
    {
        // The same 8 MiB without a "?>": the file ends inside the instruction, no root is ever
        // found, and the plain answer remains.
        std::ofstream out(dir.File("never.xml"), std::ios::binary);
        out << "<?xml version=\"1.0\"";
        const std::string chunk(1 << 16, 'a');
        for (int i = 0; i < 128; ++i) out << chunk;
    }
    EXPECT_STREQ(KvelSys::GetXmlMimeType(KindsSpec(dir.File("never.xml"))), "text/xml");

    // A root element whose start never ends: reading stops at the cap, so
    // the namespace far behind it is never reached.
    {
        // Here 4 * 65536 = 256 KiB of the letter b stand inside the root's start tag, with no ">"
        // among them. The namespace behind them would give the JDF type, so "text/xml" shows that
        // reading stopped before it.
        std::ofstream out(dir.File("wide.xml"), std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<JDF ";
        const std::string chunk(1 << 16, 'b');
        for (int i = 0; i < 4; ++i) out << chunk;
        out << " xmlns=\"http://www.CIP4.org/JDFSchema_1_1\">";
    }
    EXPECT_STREQ(KvelSys::GetXmlMimeType(KindsSpec(dir.File("wide.xml"))), "text/xml");
}

TEST(FileKindsTest, EveryCorpusFileIsPdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(ovtest::HaveTool("file"));
    // With these options the tool prints one type for each file and no name, in the order of its
    // arguments. Line i therefore belongs to files[i], which the check of the counts below
    // secures.
    std::vector<std::string> args = {"file", "--mime-type", "-b"};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::istringstream lines(output);
    std::vector<std::string> oracle;
    for (std::string line; std::getline(lines, line);) oracle.push_back(line);
    ASSERT_EQ(oracle.size(), files.size());
    FileSpecFunctions functions;
    for (size_t i = 0; i < files.size(); ++i) {
        FileSpec file = KindsSpec(files[i]);
        EXPECT_EQ(Text(functions.GetMimeType(file, 1)), "application/pdf") << files[i];
        // Mode 1 may have fallen back on the name, so the signature is asked for separately. That
        // is done only where the outside tool also sees a PDF, since a damaged file may have the
        // name without the content.
        if (oracle[i] == "application/pdf") {
            // By the content alone too, not only by the name.
            EXPECT_EQ(Text(functions.GetMimeTypeFromSignature(file)), "application/pdf") << files[i];
        }
    }
}
