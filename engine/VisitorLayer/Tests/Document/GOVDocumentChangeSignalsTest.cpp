// The fixes that remove article threads, thumbnails, page labels or name
// trees tell the document's listeners (the edit log of a certified
// document among them) what changed, once per change, with the tree that
// changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GAObject.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GOVDocumentCleanUp.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GPair.h"
#include "GReceiver.h"

namespace {

// A receiver writes down each notification it hears as a short string, and a table of fixes is run
// against one small PDF to compare those strings with the expected ones. For each case the test
// opens a fresh document, then connects the receiver, so what is sent during opening stays out of
// the list. It applies the fix, compares, clears the list and applies the fix a second time. Whole
// vectors are compared, so the number and order of notifications matter as well as their ids.
class GOVChangeSignalLog : public GReceiver<GADoc>, public GReceiver<GPair<GADoc, GAObject>> {
public:
    explicit GOVChangeSignalLog(const GADoc& doc) : fDoc(doc) {
        // Both bases have a Connect, so each call names its base. Ids that no case expects, such
        // as 710 or 733, are listened to as well, so that a stray one shows up as an extra entry
        // and fails the comparison.
        for (int32_t id : {710, 721, 728, 729, 731, 732}) GReceiver<GADoc>::Connect(id);
        for (int32_t id : {733, 734, 735, 736}) GReceiver<GPair<GADoc, GAObject>>::Connect(id);
    }
    void Receive(int32_t id, const GADoc& m) override { Log(id, m, ""); }
    void Receive(int32_t id, const GPair<GADoc, GAObject>& m) override {
        // The object number joins the id: 734 for object 7 gives "734:#7".
        Log(id, m.first, ":#" + std::to_string(m.second.GetObjectNumber()));
    }
    std::vector<std::string> log;

private:
    void Log(int32_t id, const GADoc& doc, const std::string& payload) {
        // Documents are compared by their implementation object. A signal about another document
        // gets a suffix that no expected string has.
        log.push_back(std::to_string(id) + payload + (doc.GetObjectImp() == fDoc.GetObjectImp() ? "" : " (other)"));
    }
    GADoc fDoc;
};

class GOVDocumentChangeSignalsTest : public govfixture::FixtureTest {};

// Two pages with thumbnails, a thread, page labels and three name trees
// (objects 7, 8 and 9; "Dests" has one name that nothing uses).
std::vector<std::string> GOVChangeSignalObjects() {
    // The position in the list is the object number, counted from 1. Both pages share thumbnail
    // 10, yet two 731 signals are expected: one for each page, not for each stream.
    return {
        "<< /Type /Catalog /Pages 2 0 R /Threads 5 0 R /PageLabels 6 0 R"
        " /Names << /IDS 7 0 R /URLS 8 0 R /Dests 9 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Thumb 10 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Thumb 10 0 R >>",
        "[11 0 R]",
        "<< /Nums [0 << /S /D >>] >>",
        "<< /Names [] >>",
        "<< /Names [] >>",
        "<< /Names [(Unused) [3 0 R /Fit]] >>",
        govfixture::Stream("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x80"),
        "<< /Type /Thread >>",
    };
}

}  // namespace

TEST_F(GOVDocumentChangeSignalsTest, EachRemovalTellsItsChange) {
    const struct {
        const char* name;
        // Each call builds its own visitor, so the silence of the second run must come from the
        // document and not from state kept in the fix.
        std::function<void(GODocument&)> fix;
        std::vector<std::string> expected;
    } cases[] = {
        {"thumbnails",
         [](GODocument& d) {
             GOVChangeRemoveMetaInfo fix(0x2);
             fix.EnableLogging(true);
             fix.PrepareConfiguration();
             for (int32_t i = 0; i < d.GetPageCount(); ++i) {
                 GSharedObject<GOPage> page = d.GetPage(i);
                 // The selection pushed here is popped after BeginPage, which keeps the two
                 // balanced for every page.
                 page->PushSelection(true);
                 fix.BeginPage(page.Get());
                 page->Pop();
             }
         },
         {"731", "731"}},
        {"threads", [](GODocument& d) { GOVChangeRemoveMetaInfo fix(0x4); govdoctest::RunVisitor(fix, d); },
         {"729"}},
        {"page labels",
         [](GODocument& d) { GOVChangeRemoveMetaInfo fix(0x8); govdoctest::RunVisitor(fix, d); }, {"732"}},
        {"spider name trees",
         [](GODocument& d) { GOVChangeRemoveMetaInfo fix(0x10); govdoctest::RunVisitor(fix, d); },
         {"734:#7", "734:#8"}},
        {"destination name tree",
         [](GODocument& d) { GOVChangeRemoveMetaInfo fix(0x100); govdoctest::RunVisitor(fix, d); },
         {"734:#9"}},
        {"outlines only: none of these",
         [](GODocument& d) { GOVChangeRemoveMetaInfo fix(0x20); govdoctest::RunVisitor(fix, d); }, {}},
        {"unused destinations", [](GODocument& d) { GOVChangeRemoveUnusedDests fix; govdoctest::RunVisitor(fix, d); },
         {"734:#9"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = Open("signals.pdf", GOVChangeSignalObjects());
        GOVChangeSignalLog changes(document->GetGADoc());
        c.fix(*document);
        EXPECT_EQ(changes.log, c.expected) << c.name;
        // Nothing is left to remove, and nothing more is told.
        changes.log.clear();
        c.fix(*document);
        EXPECT_EQ(changes.log, std::vector<std::string>{}) << c.name;
    }
}
