// The metadata of every corpus file: the packet the document model reads
// is the one pdfinfo prints, its simple properties read as the exempi tool
// reads them, and written back it stays well-formed XML that exempi reads;
// read as written it holds the properties the toolkit holds.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOFunctionTestSupport.h"
#include "GOObjectFactory.h"
#include "GOXMPMetadata.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string XMPCorpusText(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

std::string XMPCorpusTrim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

class GOXMPMetadataCorpusTest : public gofntest::FunctionTest {
protected:
    void SetUp() override {
        gofntest::FunctionTest::SetUp();
        GOXMPMetadata::InitializeToolkit();
    }
    void TearDown() override {
        GOXMPMetadata::TerminateToolkit();
        gofntest::FunctionTest::TearDown();
    }
};

TEST_F(GOXMPMetadataCorpusTest, PacketsAndPropertiesAgreeWithPdfinfoAndExempi) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    const std::string pdfinfo = ovtest::FindTool("pdfinfo");
    const std::string exempi = ovtest::FindTool("exempi");
    const std::string xmllint = ovtest::FindTool("xmllint");
    if (pdfinfo.empty() || exempi.empty()) GTEST_SKIP() << "no pdfinfo or exempi";
    ovtest::ScratchDir scratch;
    struct Property {
        const char* ns;
        const char* prefixed;
    };
    const std::vector<Property> properties = {
        {"http://ns.adobe.com/pdf/1.3/", "pdf:Producer"},     {"http://ns.adobe.com/pdf/1.3/", "pdf:Keywords"},
        {"http://ns.adobe.com/xap/1.0/", "xmp:CreatorTool"},  {"http://ns.adobe.com/xap/1.0/", "xmp:CreateDate"},
        {"http://ns.adobe.com/xap/1.0/", "xmp:ModifyDate"},   {"http://purl.org/dc/elements/1.1/", "dc:format"},
    };
    int packets = 0;
    int compared = 0;
    int unparsed = 0;
    int asWritten = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& file = files[k];
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            fDocs.push_back(doc);
        } catch (const GException&) {
            continue;
        }
        if (doc.WasRepaired()) continue;
        GOXMPMetadata* xmp = GOObjectFactory::GetInstance()->GetXMPMetadata(doc, false, true);
        std::string printed;
        ovtest::RunToolCapture({pdfinfo, "-meta", file}, printed);
        if (!xmp) {
            EXPECT_EQ(printed.find("<x:xmpmeta"), std::string::npos) << file << ": pdfinfo finds metadata";
            continue;
        }
        ++packets;
        // Our packet, through a write and a read of our own.
        GBuffer ours;
        xmp->Serialize(ours);
        const std::string path = scratch.File("packet" + std::to_string(k) + ".xmp");
        {
            std::ofstream out(path, std::ios::binary);
            out << XMPCorpusText(ours);
        }
        if (!xmp->IsParsed()) {
            // The toolkit refused it; exempi, over the same toolkit, too.
            ++unparsed;
            continue;
        }
        // The packet as the document holds it, for exempi's own reading.
        const std::string original = scratch.File("original" + std::to_string(k) + ".xmp");
        {
            std::ofstream out(original, std::ios::binary);
            out << printed;
        }
        for (const Property& p : properties) {
            std::string expected;
            // exempi's file reader, which also reads a packet without the
            // optional x:xmpmeta element, as the raw reader (-X) does not.
            ovtest::RunToolCapture({exempi, "-g", p.prefixed, original}, expected);
            GBuffer value;
            const std::string name = std::string(p.prefixed).substr(std::string(p.prefixed).find(':') + 1);
            const int32_t status = xmp->GetValue(GBuffer(p.ns), GBuffer(name.c_str()), value);
            EXPECT_EQ(status == GOXMPMetadata::kFound ? XMPCorpusText(value) : std::string(), XMPCorpusTrim(expected))
                << file << " " << p.prefixed;
            ++compared;
        }
        // As written the packet parses too, and every top-level property
        // that is no alias is one the toolkit has, simple values alike.
        GOXMPMetadata written(GOXMPMetadata::kAsWritten);
        written.Load(doc);
        EXPECT_TRUE(written.IsParsed()) << file;
        std::unique_ptr<GOXMPPropertyIterator> it(written.BeginProperties(true));
        for (; !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            if ((item->options & GOXMPMetadata::kIsAlias) != 0) continue;
            const std::string name = XMPCorpusText(item->path);
            // The toolkit takes the instance ID from an "rdf:about" of the
            // packet instead of the one written.
            if (name == "InstanceID") continue;
            GBuffer value;
            uint32_t options = 0;
            ASSERT_EQ(xmp->GetOptions(item->ns, item->path, options), GOXMPMetadata::kFound) << file << " " << name;
            const uint32_t composite = GOXMPMetadata::kValueIsStruct | GOXMPMetadata::kValueIsArray;
            if ((options & composite) != 0 || (item->options & composite) != 0) continue;
            EXPECT_EQ(xmp->GetValue(item->ns, item->path, value), GOXMPMetadata::kFound) << file << " " << name;
            EXPECT_EQ(XMPCorpusText(value), XMPCorpusText(item->value)) << file << " " << name;
            ++asWritten;
        }
        if (!xmllint.empty()) {
            std::string lint;
            EXPECT_EQ(ovtest::RunToolCapture({xmllint, "--noout", path}, lint), 0) << file << ": " << lint;
        }
        std::string again;
        EXPECT_EQ(ovtest::RunToolCapture({exempi, "-X", "-g", "pdf:Producer", path}, again), 0) << file;
        GOXMPMetadata::NamespaceList declarations;
        GOXMPMetadata::ListNamespaceDeclarations(GBuffer(printed.c_str()), declarations);
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
    }
    std::printf("%d packets, %d properties compared, %d packets the toolkit refused\n", packets, compared, unparsed);
    EXPECT_GT(packets, 0);
    EXPECT_GT(asWritten, packets);
}
