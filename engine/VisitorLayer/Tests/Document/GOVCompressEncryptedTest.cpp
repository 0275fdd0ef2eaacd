// The stream optimiser over encrypted files: files qpdf encrypted (RC4 and
// AES-128 of 128 bits, with a cross-reference table or with object and
// cross-reference streams) are optimised and saved incrementally and in
// full. qpdf checks every file written with the passwords, finds the same
// encryption and every stream but the metadata Flate-compressed; the
// appended update lists each object once and under a number no other object
// of the update has; the engine reads back the data it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAArray.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCompressStreams.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

// A namespace of its own: the test sources are compiled in batches, and
// anonymous names would meet those of other files.
namespace compressencrypted {

using govfixture::PdfOfObjects;
using govfixture::Stream;
using govfixture::WriteFile;

const char kUser[] = "us3r-pw";
const char kOwner[] = "0wner-pw";
const char kMetadata[] =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta><?xpacket end='w'?>";

std::string Text(const std::string& word, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "0 0 1 rg " + std::to_string(i % 90) + " 10 5 5 re f % " + word + "\n";
    return text;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out + ">";
}

// The plain file: an unfiltered page content, an ASCIIHex form, a form
// shared by two names, and an unfiltered metadata stream.
const std::string kContents = Text("contents", 120);
const std::string kHexForm = Text("hex form", 60);
const std::string kShared = Text("shared form", 60);

std::string PlainFile() {
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 200 200]";
    return PdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /XObject << /A 5 0 R /B 7 0 R /C 7 0 R >> >> >>",
        Stream("", kContents),
        Stream(form + " /Filter /ASCIIHexDecode", Hex(kHexForm)),
        Stream("/Type /Metadata /Subtype /XML", kMetadata),
        Stream(form, kShared),
    });
}

// One entry of a cross-reference section: 'n' at a byte offset, 'c' in an
// object stream, 'f' free.
struct Entry {
    char kind = 0;
    int64_t value = 0;
    uint32_t generation = 0;
};

// The numbers of a dictionary entry's array ("/W [1 2 2]"), or its one
// number.
std::vector<int64_t> Numbers(const std::string& dict, const std::string& key) {
    std::vector<int64_t> out;
    size_t at = dict.find(key);
    // Not a longer key that starts with this one.
    while (at != std::string::npos && std::isalnum(static_cast<unsigned char>(dict[at + key.size()])))
        at = dict.find(key, at + 1);
    if (at == std::string::npos) return out;
    const size_t value = dict.find_first_not_of(" \r\n", at + key.size());
    if (value == std::string::npos) return out;
    if (dict[value] == '[') {
        std::istringstream in(dict.substr(value + 1, dict.find(']', value) - value - 1));
        for (int64_t number = 0; in >> number;) out.push_back(number);
    } else {
        std::istringstream in(dict.substr(value));
        int64_t number = 0;
        if (in >> number) out.push_back(number);
    }
    return out;
}

std::string Inflate(const std::string& bytes) {
    std::unique_ptr<GInStream> in(GAFlateFilter(1, 1, 1, 8).MakeOwningDecodeStream(
        new GMemoryInStream(new GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())))));
    std::string out;
    GBuffer block;
    while (in->Read(block, 4096) > 0) out.append(block.CString(), static_cast<size_t>(block.Length()));
    return out;
}

// The newest cross-reference section of the file, a classic table or a
// cross-reference stream, by object number; a number listed twice is
// counted in `twice`. Offsets are positions in the bytes (the file's count
// from its header, plus the header's offset).
std::map<uint32_t, Entry> NewestSection(const std::string& bytes, std::vector<uint32_t>& twice) {
    std::map<uint32_t, Entry> out;
    const size_t keyword = bytes.rfind("startxref");
    const size_t header = bytes.find("%PDF-");
    if (keyword == std::string::npos || header == std::string::npos) return out;
    const size_t at = header + static_cast<size_t>(std::stoll(bytes.substr(keyword + 9, 24)));
    auto add = [&](uint32_t number, Entry entry) {
        if (entry.kind == 'n') entry.value += static_cast<int64_t>(header);
        if (!out.emplace(number, entry).second) twice.push_back(number);
    };
    if (bytes.compare(at, 4, "xref") == 0) {
        std::istringstream in(bytes.substr(at + 4, bytes.find("trailer", at) - at - 4));
        uint32_t first = 0, count = 0;
        while (in >> first >> count) {
            for (uint32_t i = 0; i < count; ++i) {
                Entry entry;
                std::string kind;
                in >> entry.value >> entry.generation >> kind;
                entry.kind = kind.empty() ? '?' : kind[0];
                add(first + i, entry);
            }
        }
        return out;
    }
    const size_t data = bytes.find("stream", at);
    if (data == std::string::npos) return out;
    const std::string dict = bytes.substr(at, data - at);
    const std::vector<int64_t> w = Numbers(dict, "/W");
    std::vector<int64_t> index = Numbers(dict, "/Index");
    const std::vector<int64_t> size = Numbers(dict, "/Size");
    const std::vector<int64_t> length = Numbers(dict, "/Length");
    if (w.size() != 3 || length.size() != 1) return out;
    if (index.empty() && !size.empty()) index = {0, size[0]};
    size_t start = data + 6;
    if (bytes.compare(start, 2, "\r\n") == 0) start += 2;
    else if (bytes[start] == '\n' || bytes[start] == '\r') start += 1;
    const std::string table = Inflate(bytes.substr(start, static_cast<size_t>(length[0])));
    size_t p = 0;
    auto field = [&](int64_t width) {
        int64_t value = 0;
        for (int64_t i = 0; i < width && p < table.size(); ++i) value = (value << 8) | static_cast<uint8_t>(table[p++]);
        return value;
    };
    for (size_t run = 0; run + 1 < index.size(); run += 2) {
        for (int64_t i = 0; i < index[run + 1]; ++i) {
            const int64_t type = w[0] == 0 ? 1 : field(w[0]);
            Entry entry;
            entry.value = field(w[1]);
            entry.generation = static_cast<uint32_t>(field(w[2]));
            entry.kind = type == 0 ? 'f' : type == 1 ? 'n' : 'c';
            add(static_cast<uint32_t>(index[run] + i), entry);
        }
    }
    return out;
}

size_t Occurrences(const std::string& bytes, const std::string& word) {
    size_t count = 0;
    for (size_t at = bytes.find(word); at != std::string::npos; at = bytes.find(word, at + 1)) ++count;
    return count;
}

// The update appended to `original`: "" when it lists every object it
// holds once, each at its own header, and none under a number of
// `replaced`; otherwise what is wrong.
std::string UpdateProblems(const std::string& original, const std::string& updated,
                           const std::set<uint32_t>& replaced) {
    const std::string before = ovtest::ReadFileBytes(original);
    const std::string after = ovtest::ReadFileBytes(updated);
    if (after.size() <= before.size() || after.compare(0, before.size(), before) != 0)
        return "the file's own bytes changed";
    std::vector<uint32_t> twice;
    const std::map<uint32_t, Entry> section = NewestSection(after, twice);
    if (section.empty()) return "no section found";
    std::ostringstream problems;
    for (uint32_t number : twice) problems << "object " << number << " is listed twice; ";
    size_t written = 0;
    std::set<int64_t> offsets;
    for (const auto& item : section) {
        const uint32_t number = item.first;
        const Entry& entry = item.second;
        if (entry.kind == 'f') continue;
        if (replaced.count(number)) problems << "object " << number << " of a replaced stream is claimed again; ";
        if (entry.kind == 'c') {
            const auto holder = section.find(static_cast<uint32_t>(entry.value));
            if (holder == section.end() || holder->second.kind != 'n')
                problems << "object " << number << " lies in an object stream the update does not hold; ";
            continue;
        }
        ++written;
        const std::string header = std::to_string(number) + " " + std::to_string(entry.generation) + " obj";
        if (entry.value < static_cast<int64_t>(before.size()) || !offsets.insert(entry.value).second ||
            after.compare(static_cast<size_t>(entry.value), header.size(), header) != 0)
            problems << "object " << number << " is not at its offset " << entry.value << "; ";
    }
    // Every object text the update holds is listed: no second object under
    // a listed number hides in it.
    const size_t texts = Occurrences(after.substr(before.size()), "endobj");
    if (texts != written) problems << texts << " objects in the update, " << written << " listed; ";
    return problems.str();
}

// The streams of the file after qpdf wrote it again decrypted with the data
// as stored (dropping what nothing refers to): their /Filter by their
// /Type, "" for none.
std::multimap<std::string, std::string> QpdfFilters(const std::string& file, const std::string& scratch,
                                                    const std::string& password = kUser) {
    std::multimap<std::string, std::string> out;
    const std::string normal = scratch + "/normal.pdf";
    std::remove(normal.c_str());
    const int rc = ovtest::RunTool({"qpdf", "--password=" + password, "--decrypt", "--stream-data=preserve",
                                    "--object-streams=disable", file, normal});
    EXPECT_EQ(rc, 0) << file;
    const ovtest::Json json = govfixture::QpdfJson(normal);
    for (const auto& member : json.At("qpdf").items.at(1).members) {
        const ovtest::Json* stream = member.second.Find("stream");
        if (!stream) continue;
        const ovtest::Json& dict = stream->At("dict");
        const ovtest::Json* type = dict.Find("/Subtype");
        if (!type) type = dict.Find("/Type");
        const ovtest::Json* filter = dict.Find("/Filter");
        out.emplace(type ? govfixture::JsonText(*type) : "", filter ? govfixture::JsonText(*filter) : "");
    }
    return out;
}

std::string ShowEncryption(const std::string& file, const std::string& password) {
    std::string out;
    ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + password, file}, out);
    return out;
}

GADict PageOf(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GADict pages;
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    GADict page;
    kids.GetDict(page, 0);
    return page;
}

std::string DataOf(const GAStream& stream, bool decode) {
    std::unique_ptr<GInStream> in(stream.GetInStream(decode));
    std::string out;
    GBuffer block;
    while (in && in->Read(block, 4096) > 0) out.append(block.CString(), static_cast<size_t>(block.Length()));
    return out;
}

std::string FilterOf(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (!filter.IsValid() || filter.GetType() == kGANull) return "";
    if (filter.GetType() != kGAName) return "(not one name)";
    GBuffer name;
    GAName(filter).GetString(name);
    return std::string(name.CString(), static_cast<size_t>(name.Length()));
}

struct PageStreams {
    GAStream contents, a, b, c, metadata;
};

PageStreams StreamsOf(const GADoc& doc) {
    PageStreams out;
    const GADict page = PageOf(doc);
    page.GetStream(out.contents, GName("Contents"));
    GADict resources;
    page.GetDict(resources, GName("Resources"));
    GADict forms;
    resources.GetDict(forms, GName("XObject"));
    forms.GetStream(out.a, GName("A"));
    forms.GetStream(out.b, GName("B"));
    forms.GetStream(out.c, GName("C"));
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.GetStream(out.metadata, GName("Metadata"));
    return out;
}

struct Case {
    const char* what;
    std::vector<std::string> encryption;
    bool objectStreams;
};

class GOVCompressEncryptedTest : public govfixture::FixtureTest {
protected:
    std::string File(const std::string& name) const { return fScratch.File(name); }

    // The saved file opens in qpdf with either password, has the
    // encryption of `encrypted`, and holds Flate streams only, but the
    // metadata, which stays unfiltered; the engine reads back each
    // stream's data with the user password.
    void ExpectSoundAndCompressed(const std::string& saved, const std::string& encrypted) {
        SCOPED_TRACE(saved);
        std::string check;
        for (const char* password : {kUser, kOwner}) {
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", std::string("--password=") + password, saved}, check),
                      0)
                << check;
        }
        EXPECT_EQ(ShowEncryption(saved, kUser), ShowEncryption(encrypted, kUser));
        const std::multimap<std::string, std::string> filters = QpdfFilters(saved, fScratch.Path());
        EXPECT_EQ(filters.size(), 4u);
        for (const auto& stream : filters) {
            if (stream.first == "/XML") {
                EXPECT_EQ(stream.second, "");
            } else if (stream.first != "/ObjStm" && stream.first != "/XRef") {
                EXPECT_EQ(stream.second, "/FlateDecode") << stream.first;
            }
        }

        GADoc doc(GPathName(saved.c_str()), GBuffer(kUser), 0);
        const PageStreams streams = StreamsOf(doc);
        EXPECT_EQ(DataOf(streams.contents, true), kContents);
        EXPECT_EQ(DataOf(streams.a, true), kHexForm);
        EXPECT_EQ(DataOf(streams.b, true), kShared);
        for (const GAStream* stream : {&streams.contents, &streams.a, &streams.b})
            EXPECT_EQ(FilterOf(*stream), "FlateDecode");
        EXPECT_EQ(streams.b.GetObjectNumber(), streams.c.GetObjectNumber());
        // The save writes the packet anew, and leaves it unfiltered.
        EXPECT_EQ(FilterOf(streams.metadata), "");
        EXPECT_NE(DataOf(streams.metadata, false).find("<x:xmpmeta"), std::string::npos);
        doc.Close();
    }

    // Opens the file for change with the owner password, optimises its
    // streams (3 of them) and saves it; the numbers the rewritten streams
    // had are added to `replaced`.
    void OptimiseAndSave(const std::string& file, const std::string& target, bool incremental,
                         std::set<uint32_t>* replaced = nullptr) {
        GADoc doc(GPathName(file.c_str()), GBuffer(kOwner), 1);
        {
            std::unique_ptr<GODocument> document(new GODocument(doc, true));
            if (replaced) {
                const PageStreams before = StreamsOf(doc);
                for (const GAStream* stream : {&before.contents, &before.a, &before.b})
                    replaced->insert(stream->GetObjectNumber());
            }
            GOVCompressStreams optimiser(false, false, false, false);
            govdoctest::RunVisitor(optimiser, *document);
            EXPECT_EQ(optimiser.GetCount(), 3);
            document->Save(GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0,
                                           GPathName(target.c_str()), 0, 0));
        }
        doc.Close();
    }
};

TEST_F(GOVCompressEncryptedTest, EncryptedFilesAreCompressedAndSavedIncrementallyAndInFull) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string plain = File("plain.pdf");
    WriteFile(plain, PlainFile());
    const std::vector<Case> cases = {
        {"RC4 128-bit", {"128", "--use-aes=n"}, false},
        {"AES-128", {"128", "--use-aes=y"}, false},
        {"RC4 128-bit, object streams", {"128", "--use-aes=n"}, true},
        {"AES-128, object streams", {"128", "--use-aes=y"}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string name = "case" + std::to_string(i);
        const std::string encrypted = File(name + ".pdf");
        std::vector<std::string> command = {"qpdf", "--allow-weak-crypto", "--stream-data=preserve",
                                            c.objectStreams ? "--object-streams=generate" : "--object-streams=disable",
                                            "--encrypt", kUser, kOwner};
        command.insert(command.end(), c.encryption.begin(), c.encryption.end());
        command.insert(command.end(), {"--", plain, encrypted});
        ASSERT_EQ(ovtest::RunTool(command), 0);
        // The fixture's streams are stored as they were.
        EXPECT_EQ(QpdfFilters(encrypted, fScratch.Path()).count("/Form"), 2u);

        const std::string update = File(name + "-update.pdf");
        std::set<uint32_t> replaced;
        OptimiseAndSave(encrypted, update, true, &replaced);
        EXPECT_EQ(replaced.size(), 3u);
        EXPECT_EQ(UpdateProblems(encrypted, update, replaced), "");
        ExpectSoundAndCompressed(update, encrypted);

        const std::string full = File(name + "-full.pdf");
        OptimiseAndSave(encrypted, full, false);
        ExpectSoundAndCompressed(full, encrypted);

        // The updated file saved again in full.
        const std::string again = File(name + "-again.pdf");
        {
            GADoc doc(GPathName(update.c_str()), GBuffer(kOwner), 1);
            doc.Save(GADocSaveParams(0, GPathName(again.c_str()), 0, 0));
            doc.Close();
        }
        ExpectSoundAndCompressed(again, encrypted);
    }
}

// The streams of the file, as it is, that hold data not Flate-compressed
// and are neither metadata nor images of their own codec: those the
// optimiser rewrites.
std::set<uint32_t> StreamsToRewrite(const std::string& file, const std::string& password) {
    std::set<uint32_t> out;
    std::string text;
    ovtest::RunToolCapture({"qpdf", "--json=2", "--password=" + password, file}, text);
    const ovtest::Json json = ovtest::ParseJson(text);
    for (const auto& member : json.At("qpdf").items.at(1).members) {
        const ovtest::Json* stream = member.second.Find("stream");
        if (!stream || member.first.compare(0, 4, "obj:") != 0) continue;
        const ovtest::Json& dict = stream->At("dict");
        const ovtest::Json* type = dict.Find("/Type");
        if (type && govfixture::JsonText(*type) == "/Metadata") continue;
        const ovtest::Json* filter = dict.Find("/Filter");
        const std::string filters = filter ? govfixture::JsonText(*filter) : "";
        if (filters == "/FlateDecode" || filters.find("DCTDecode") != std::string::npos ||
            filters.find("JPXDecode") != std::string::npos || filters.find("CCITTFaxDecode") != std::string::npos ||
            filters.find("JBIG2Decode") != std::string::npos)
            continue;
        out.insert(static_cast<uint32_t>(std::stoul(member.first.substr(4))));
    }
    return out;
}

// Every encrypted file of the corpus (opened without a password, as its
// user password is empty, or skipped) optimised and saved incrementally:
// qpdf finds it sound with the same encryption, its update lists each
// object once and none under the number of a stream it replaced, every
// stream qpdf keeps is Flate-compressed (or keeps its image codec, or is
// metadata), and the first page renders as before.
TEST_F(GOVCompressEncryptedTest, EncryptedCorpusFilesAreCompressedIncrementally) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    int32_t tried = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        // Cheap first: an encrypted file names its handler in its trailer
        // or cross-reference stream, which are never encrypted.
        if (ovtest::ReadFileBytes(file).find("/Encrypt") == std::string::npos) continue;
        if (ovtest::RunTool({"qpdf", "--is-encrypted", file}) != 0) continue;
        if (ovtest::RunTool({"qpdf", "--requires-password", file}) != 3) continue;
        SCOPED_TRACE(file);
        ++tried;
        const std::string update = File("update.pdf");
        const std::set<uint32_t> replaced = StreamsToRewrite(file, "");
        // The corpus is read-only: a copy is opened for change.
        const std::string copy = File("copy.pdf");
        WriteFile(copy, ovtest::ReadFileBytes(file));
        {
            GADoc writable(GPathName(copy.c_str()), GBuffer(), 1);
            {
                std::unique_ptr<GODocument> document(new GODocument(writable, true));
                GOVCompressStreams optimiser(false, false, false, false);
                govdoctest::RunVisitor(optimiser, *document);
                EXPECT_EQ(optimiser.GetCount() > 0, !replaced.empty());
                document->Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(update.c_str()), 0, 0));
            }
            writable.Close();
        }
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", update}, check), 0) << check;
        EXPECT_EQ(ShowEncryption(update, ""), ShowEncryption(file, ""));
        EXPECT_EQ(UpdateProblems(file, update, replaced), "");
        for (const auto& stream : QpdfFilters(update, fScratch.Path(), "")) {
            if (stream.first == "/XML") continue;
            const std::string& filter = stream.second;
            EXPECT_TRUE(filter == "/FlateDecode" || filter == "/DCTDecode" || filter == "/JPXDecode" ||
                        filter == "/CCITTFaxDecode" || filter == "/JBIG2Decode")
                << stream.first << " " << filter;
        }
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "30", "-f", "1", "-l", "1", "-singlefile", file, File("before")}),
                  0);
        ASSERT_EQ(
            ovtest::RunTool({"pdftoppm", "-r", "30", "-f", "1", "-l", "1", "-singlefile", update, File("after")}), 0);
        EXPECT_TRUE(ovtest::SameFileBytes(File("before.ppm"), File("after.ppm")));
    }
    if (tried == 0) GTEST_SKIP() << "no encrypted corpus file opens without a password";
}

}  // namespace compressencrypted
