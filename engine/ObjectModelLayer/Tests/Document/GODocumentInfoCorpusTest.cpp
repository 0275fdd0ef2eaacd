// The document information of every corpus file with metadata: the Info
// entries read as pdfinfo prints them, the XMP side as the exempi tool reads
// the packet, and after the two sides were brought into agreement and the
// file saved, the packet is well-formed XML that exempi reads and qpdf finds
// no new error.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GODocumentXMPMetadata.h"
#include "GOInitialize.h"
#include "GOXMPMetadata.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string DocInfoCorpusUTF8(const GString& text) {
    return GBufferToStdString(text.Converted(GUTF8Encoding::Instance()));
}

// The value of a "Key:   value" line of pdfinfo; false when there is none.
bool DocInfoCorpusLine(const std::string& output, const std::string& key, std::string& value) {
    const std::string head = key + ":";
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, head.size(), head) == 0) {
            const size_t start = line.find_first_not_of(' ', head.size());
            value = start == std::string::npos ? std::string() : line.substr(start);
            return true;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

// An XMP date of the full form ("YYYY-MM-DDThh:mm:ss" and "Z" or an offset)
// as PDF date text; empty for other forms.
std::string DocInfoCorpusPDFDate(const std::string& iso) {
    if (iso.size() < 20 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' || iso[16] != ':')
        return std::string();
    const std::string digits = iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + iso.substr(11, 2) +
                               iso.substr(14, 2) + iso.substr(17, 2);
    std::string zone = iso.substr(19);
    if (!zone.empty() && zone[0] == '.') {
        const size_t end = zone.find_first_not_of("0123456789", 1);
        zone = end == std::string::npos ? std::string() : zone.substr(end);
    }
    if (zone == "Z" || zone == "+00:00" || zone == "-00:00") return "D:" + digits + "Z";
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::string();
    return "D:" + digits + zone.substr(0, 3) + "'" + zone.substr(4, 2) + "'";
}

std::string DocInfoCorpusTrim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

class GODocumentInfoCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Calls `visit` (file, document, packet) for every corpus file that
    // opens without repair, is not encrypted and has a metadata stream.
    template <class Visit>
    int ForEachDocumentWithMetadata(Visit visit) {
        int documents = 0;
        for (const std::string& file : ovtest::CorpusPdfFiles()) {
            std::unique_ptr<GODocument> document;
            try {
                document.reset(new GODocument(GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))));
            } catch (const GException&) {
                continue;
            }
            if (document->GetGADoc().WasRepaired() || document->GetGADoc().IsEncrypted()) continue;
            GBuffer packet;
            if (!GOReadDocumentXMPMetadata(document->GetGADoc(), packet)) continue;
            SCOPED_TRACE(file);
            ++documents;
            visit(file, document, packet);
        }
        return documents;
    }
};

TEST_F(GODocumentInfoCorpusTest, EntriesAgreeWithPdfinfoAndExempi) {
    if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
    const std::string pdfinfo = ovtest::FindTool("pdfinfo");
    const std::string exempi = ovtest::FindTool("exempi");
    if (pdfinfo.empty() || exempi.empty()) GTEST_SKIP() << "no pdfinfo or exempi";
    ovtest::ScratchDir scratch;
    // Info keys pdfinfo prints as text.
    const std::vector<const char*> infoKeys = {"Title", "Subject", "Keywords", "Author", "Creator", "Producer"};
    // Info keys with the exempi path of their first XMP property.
    struct XMPKey {
        const char* key;
        const char* path;
        bool date;
    };
    const std::vector<XMPKey> xmpKeys = {
        {"Title", "dc:title[1]", false},          {"Creator", "xmp:CreatorTool", false},
        {"Producer", "pdf:Producer", false},      {"CreationDate", "xmp:CreateDate", true},
        {"ModDate", "xmp:ModifyDate", true},
    };
    int infoCompared = 0;
    int xmpCompared = 0;
    int count = 0;
    const int documents = ForEachDocumentWithMetadata([&](const std::string& file,
                                                          std::unique_ptr<GODocument>& document,
                                                          const GBuffer& packet) {
        std::string printed;
        ovtest::RunToolCapture({pdfinfo, "-enc", "UTF-8", file}, printed);
        for (const char* key : infoKeys) {
            GString ours;
            const bool have = document->GetInfoText(GName(key), ours);
            std::string theirs;
            const bool shown = DocInfoCorpusLine(printed, key, theirs);
            const std::string text = have ? DocInfoCorpusUTF8(ours) : std::string();
            // Lines pdfinfo breaks or pads cannot be compared.
            if (text.find_first_of("\r\n") != std::string::npos || (!text.empty() && text.back() == ' ')) continue;
            if (!have) {
                EXPECT_TRUE(!shown || theirs.empty()) << key << ": pdfinfo shows " << theirs;
                continue;
            }
            EXPECT_EQ(text, theirs) << key;
            ++infoCompared;
        }
        GOXMPMetadata probe(packet);
        if (!probe.IsParsed()) return;
        // The packet as the document holds it, for exempi.
        const std::string original = scratch.File("original" + std::to_string(count++) + ".xmp");
        std::ofstream(original, std::ios::binary)
            << std::string(reinterpret_cast<const char*>(packet.Data()), static_cast<size_t>(packet.Length()));
        for (const XMPKey& x : xmpKeys) {
            std::string expected;
            // exempi's file reader, which also reads a packet without the
            // optional x:xmpmeta element, as the raw reader (-X) does not.
            ovtest::RunToolCapture({exempi, "-g", x.path, original}, expected);
            expected = DocInfoCorpusTrim(expected);
            GString ours;
            const int32_t status = document->GetXMPInfoText(GName(x.key), ours);
            if (x.date) {
                const std::string date = DocInfoCorpusPDFDate(expected);
                if (date.empty()) continue;
                ASSERT_EQ(status, GOXMPMetadata::kFound) << x.key;
                EXPECT_EQ(DocInfoCorpusUTF8(ours), date) << x.key;
            } else {
                EXPECT_EQ(status == GOXMPMetadata::kFound ? DocInfoCorpusUTF8(ours) : std::string(), expected)
                    << x.key;
            }
            ++xmpCompared;
        }
        // Every author, in order.
        std::string authors;
        for (int32_t i = 1;; ++i) {
            // exempi prints an empty line for an item that is not there.
            std::string item;
            if (ovtest::RunToolCapture({exempi, "-g", "dc:creator[" + std::to_string(i) + "]", original},
                                       item) != 0 ||
                DocInfoCorpusTrim(item).empty())
                break;
            authors += (i > 1 ? "|" : "") + DocInfoCorpusTrim(item);
        }
        GTable<GString> list;
        document->GetXMPInfoList(GName("Author"), list);
        std::string ours;
        for (int32_t i = 0; i < list.Count(); ++i) ours += (i > 0 ? "|" : "") + DocInfoCorpusUTF8(list[i]);
        EXPECT_EQ(ours, authors) << "Author";
    });
    std::printf("%d documents with metadata, %d Info and %d XMP entries compared\n", documents, infoCompared,
                xmpCompared);
    EXPECT_GT(documents, 0);
}

TEST_F(GODocumentInfoCorpusTest, AgreedEntriesStoreCleanly) {
    if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
    const std::string pdfinfo = ovtest::FindTool("pdfinfo");
    const std::string exempi = ovtest::FindTool("exempi");
    if (pdfinfo.empty() || exempi.empty()) GTEST_SKIP() << "no pdfinfo or exempi";
    const std::string xmllint = ovtest::FindTool("xmllint");
    const std::string qpdf = ovtest::FindTool("qpdf");
    ovtest::ScratchDir scratch;
    int count = 0;
    const int documents = ForEachDocumentWithMetadata([&](const std::string& file,
                                                          std::unique_ptr<GODocument>& document, const GBuffer&) {
        // Both sides brought into agreement and stored, then saved.
        try {
            document->SyncAndStore(true);
        } catch (const GException& e) {
            ADD_FAILURE() << "agreement failed: " << e.GetID();
            return;
        }
        const std::string saved = scratch.File("saved" + std::to_string(count) + ".pdf");
        document->GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        document.reset();
        std::string savedMeta;
        ASSERT_EQ(ovtest::RunToolCapture({pdfinfo, "-meta", saved}, savedMeta), 0);
        const size_t start = savedMeta.find("<?xpacket");
        ASSERT_NE(start, std::string::npos);
        const std::string packet = scratch.File("saved" + std::to_string(count++) + ".xmp");
        std::ofstream(packet, std::ios::binary) << savedMeta.substr(start);
        std::string output;
        if (!xmllint.empty()) {
            EXPECT_EQ(ovtest::RunToolCapture({xmllint, "--noout", packet}, output), 0) << output;
        }
        EXPECT_EQ(ovtest::RunToolCapture({exempi, "-X", "-g", "xmp:MetadataDate", packet}, output), 0);
        EXPECT_FALSE(DocInfoCorpusTrim(output).empty());
        if (!qpdf.empty()) {
            // No error qpdf did not find in the original already.
            if (ovtest::RunToolCapture({qpdf, "--check", saved}, output) == 2) {
                std::string before;
                EXPECT_EQ(ovtest::RunToolCapture({qpdf, "--check", file}, before), 2) << output;
            }
        }
    });
    std::printf("%d documents stored\n", documents);
    EXPECT_GT(documents, 0);
}
