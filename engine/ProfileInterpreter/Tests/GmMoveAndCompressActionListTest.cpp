// Moving everything out of the page box and optimising the streams, run
// from a stored action list: saved into a list file with their settings,
// read back, built through the registry and run over a corpus file. qpdf
// checks the saved file, every stream of it is Flate-encoded (or keeps its
// image codec), and pdftoppm renders the page blank: nothing is left on it.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVCompressStreams.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

class GmMoveAndCompressActionListTest : public gmitest::InterpreterTest {
protected:
    // Stores three actions in a fixed order: select everything, move, compress. The test finds the
    // move at index 1 and the compression at index 2, so a new action in between means changing
    // those indices too. The visitors are locals that end with this call; the test works on the
    // ones rebuilt from the file.
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVMoveObjectsInOutBox out(GOPage::kCropBox, false, true);
        out.SetUsePrintingArea(true);
        GOVCompressStreams optimise(false, false, false, false);
        return ListOfActions("moving.kxl", "Moving", {&all, &out, &optimise});
    }
};

// Whether every byte of the P6 image is white.
bool GmMCIsBlank(const std::string& ppm) {
    // Skips the four header fields of a P6 file: the magic, width, height and maximum value. For a
    // header of P6, 306, 396 and 255, the loop ends on the whitespace after 255.
    size_t at = 0;
    for (int fields = 0; fields < 4 && at < ppm.size(); ++fields) {
        while (at < ppm.size() && isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        while (at < ppm.size() && !isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    }
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixel bytes that happen to have a whitespace value.
    ++at;
    // An empty or cut-off file counts as not blank, so a rendering that could not be read never
    // passes as an empty page.
    if (at >= ppm.size()) return false;
    for (size_t i = at; i < ppm.size(); ++i)
        if (static_cast<unsigned char>(ppm[i]) != 255) return false;
    return true;
}

}  // namespace

TEST_F(GmMoveAndCompressActionListTest, EverythingLeavesThePrintingAreaAndStreamsAreFlate) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    const std::string listPath = WriteList();
    GmActionListFile list(gmtest::PathOf(listPath), false);
    ASSERT_TRUE(list.IsValid());
    GTable<GOVisitorBase*> built;
    EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
    // Fatal on a mismatch, because the fixed indices below need all three entries.
    ASSERT_EQ(built.Count(), 3);
    auto* out = dynamic_cast<GOVMoveObjectsInOutBox*>(built[1]);
    auto* optimise = dynamic_cast<GOVCompressStreams*>(built[2]);
    ASSERT_TRUE(out && optimise);
    // These values must match what WriteList set, which shows that the settings survived the file
    // and the registry and are not just defaults of a fresh visitor.
    EXPECT_FALSE(out->GetInto());
    EXPECT_EQ(out->GetPageBox(), GOPage::kCropBox);
    EXPECT_TRUE(out->GetHandleAnnots());
    EXPECT_TRUE(out->GetUsePrintingArea());
    EXPECT_FALSE(optimise->GetKeepASCII() || optimise->GetASCIIOutput() || optimise->GetLeaveUnfiltered());

    const std::string name = "cid_cff";
    const std::string before = File("before");
    // Renders the page before the run too: if it were blank already, a blank page afterwards would
    // prove nothing. pdftoppm appends the page number to the given prefix, hence the -1.ppm names.
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-f", "1", "-l", "1", corpus + "/" + name + ".pdf", before}), 0);
    ASSERT_FALSE(GmMCIsBlank(ovtest::ReadFileBytes(before + "-1.ppm")));

    GOVTable chain;
    // The visitors read back from the list go into the chain themselves, in stored order, so the
    // selection precedes the two actions that depend on it.
    for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
    GODocument document(GPathName((corpus + "/" + name + ".pdf").c_str()));
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    const std::string saved = File(name + "-moved.pdf");
    document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    // qpdf returns nonzero for warnings as well as errors, so 0 asks for a file without either.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

    const std::string after = File("after");
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-f", "1", "-l", "1", saved, after}), 0);
    EXPECT_TRUE(GmMCIsBlank(ovtest::ReadFileBytes(after + "-1.ppm")));

    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", saved}, text), 0);
    const ovtest::Json json = ovtest::ParseJson(text);
    int32_t streams = 0;
    // In version 2 of qpdf's JSON the "qpdf" array holds a header first and the map of objects
    // second, hence index 1.
    for (const auto& member : json.At("qpdf").items.at(1).members) {
        const ovtest::Json* stream = member.second.Find("stream");
        const ovtest::Json* dict = stream ? stream->Find("dict") : nullptr;
        // Objects that are not streams have no stream dictionary and are passed over. Metadata
        // streams are left out of the filter rule.
        if (!dict || (dict->Find("/Type") && dict->At("/Type").text == "/Metadata")) continue;
        ++streams;
        const ovtest::Json* filter = dict->Find("/Filter");
        ASSERT_TRUE(filter) << member.first;
        // A filter is either a single name or an array of names. In an array the first entry is
        // the outermost encoding, the one a reader decodes first.
        const std::string first = filter->items.empty() ? filter->text : filter->items.front().text;
        EXPECT_TRUE(first == "/FlateDecode" || first == "/DCTDecode" || first == "/JPXDecode" ||
                    first == "/CCITTFaxDecode" || first == "/JBIG2Decode")
            << member.first << " " << first;
    }
    // Without this the loop could pass simply because it found no stream to look at.
    EXPECT_GT(streams, 0);
}
