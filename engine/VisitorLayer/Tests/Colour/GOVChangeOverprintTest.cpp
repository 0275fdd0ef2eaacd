// The overprint fix: what it changes on elements and how many hits it
// records, its descriptions, report configurations and report lines per
// pair of requests, its stored and named settings; over corpus files with
// qpdf's JSON and check of the saved files as oracle, and on a fixture whose
// separations Ghostscript renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GANumber.h"
#include "GAName.h"
#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVChangeOPM.h"
#include "GOVChangeOverprint.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

using govfixture::Stream;

namespace {

std::string GOVCOText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// Keeps the object lines: "<severity> p<page> <text><suffix>".
class GOVCOInterpreter : public GODBInterpreter {
public:
    // The page needs no tracking here, because each object line is handed its own page number.
    void SetPage(int32_t) override {}
    // The suffix carries the repeat count: in the report test a count of 3 ends the line in "
    // (3x)", while a count of 1 adds nothing.
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCOText(text) + GOVCOText(CountSuffix(count)));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCOText(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box& box, int32_t) override {
        // An object line reads severity, "k" and kind, "p" and page, the left edge of the box cut
        // to an integer, then text and suffix, as in "301000 k1 p2 7 Changed overprint". The left
        // edge is enough to show that the box reached the interpreter.
        lines.push_back(std::to_string(severity) + " k" + std::to_string(kind) + " p" + std::to_string(page) + " " +
                        std::to_string(int(box.left)) + " " + GOVCOText(text) + GOVCOText(CountSuffix(count)));
    }
    // Collects the lines in the order they are written; the user of the interpreter has to clear
    // it between two reports.
    std::vector<std::string> lines;
};

// The graphics state of the fixture's one path: fill and stroke overprint
// and the overprint mode.
struct GOVCOState {
    bool fill;
    bool stroke;
    int opm;
};

class GOVChangeOverprintTest : public govfixture::FixtureTest {
protected:
    // A page with one filled and stroked path under an ExtGState of the state.
    std::unique_ptr<GODocument> OpenState(const GOVCOState& state) {
        // The state {true, false, 1} becomes "/op true /OP false /OPM 1". Here /op is the fill
        // flag and /OP the stroke flag, and both are written out so that neither is derived from
        // the other.
        const std::string gs = std::string("<< /Type /ExtGState /op ") + (state.fill ? "true" : "false") + " /OP " +
                               (state.stroke ? "true" : "false") + " /OPM " + std::to_string(state.opm) + " >>";
        // The ExtGState is object 5 and is selected ahead of the only path. The operator B fills
        // and strokes, so both flags count for the one element at index 0.
        return Open("state.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState "
                                  "<< /G0 5 0 R >> >> /Contents 4 0 R >>",
                                  Stream("", "/G0 gs 0 1 0 0 k 10 10 50 50 re B"), gs});
    }
    // The path's state after the fix ran over every page; `hits` gets the
    // number of hits it recorded.
    GOVCOState Run(GODocument& document, GOVisitorBase& fix, int32_t& hits) {
        govdoctest::RunVisitorOverPages(fix, document);
        hits = 0;
        // Counts the report entries of this fix; the value the caller passed in is overwritten
        // even when nothing was logged.
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        GSharedObject<GOPage> page = document.GetPage(0);
        auto* element = dynamic_cast<GOElement*>(page->GetContent()->GetAt(0));
        EXPECT_TRUE(element);
        // A gtest ASSERT cannot be used in a function that returns a value. The failure is
        // recorded by the EXPECT, and the mode -1, which no case expects, keeps the caller from
        // reading a null element.
        if (!element) return {false, false, -1};
        return {element->GetFillOverprint(), element->GetStrokeOverprint(), element->GetOverprintMode()};
    }
    static std::string Text(const GOVisitorBase& fix) {
        GString out;
        fix.GetDescription(out);
        return GOVCOText(out);
    }
    // The message id of the fix's report configuration and its named text-id
    // values, "FillStroke=4301142".
    static std::string Configuration(GOVisitorBase& fix) {
        // Logging is turned on before the configuration is prepared. A fix that still has none
        // gives "none", which no expectation matches.
        fix.EnableLogging(true);
        fix.PrepareConfiguration();
        GrRecordConfiguration* configuration = fix.GetConfiguration();
        if (!configuration) return "none";
        std::string out = std::to_string(configuration->GetContext()->GetStringID());
        // The names are asked for in a fixed order and absent ones are left out, so the text shows
        // both which values are set and which are not.
        for (const char* name : {"FillStroke", "RequiredOverprintKnockout", "RequiredOverprintKnockoutForFill",
                                 "RequiredOverprintKnockoutForStroke", "RequiredOPMState"}) {
            // A value can be a message id or a plain number. Both print alike, as
            // "RequiredOPMState=1" or "FillStroke=4301142", so the text does not tell which type
            // was stored.
            const GrValue* value = configuration->GetPendingValue(GName(name));
            if (const auto* id = dynamic_cast<const GrValueStringID*>(value))
                out += std::string(" ") + name + "=" + std::to_string(id->GetID());
            else if (const auto* number = dynamic_cast<const GrValueNumber*>(value))
                out += std::string(" ") + name + "=" + std::to_string(int(number->GetValue()));
        }
        return out;
    }
};

}  // namespace

TEST_F(GOVChangeOverprintTest, ElementsChangeAsRequestedWithOneHitEach) {
    const struct {
        const char* name;
        // A request of 0 turns the flag off, 2 turns it on, and both 1 (latent) and 999 leave it
        // alone. Another value, such as 5, acts like 2.
        int32_t fill, stroke;
        GOVCOState before, after;
        // Counts changed elements, not flags: turning on both flags of the path is one hit, and a
        // request that finds its flag already set is none.
        int32_t hits;
    } cases[] = {
        {"fill on, stroke untouched", 2, 999, {false, false, 0}, {true, false, 0}, 1},
        {"fill on, stroke kept on", 2, 999, {false, true, 0}, {true, true, 0}, 1},
        {"both off", 0, 0, {true, true, 0}, {false, false, 0}, 1},
        {"both on: one hit for two flags", 2, 2, {false, false, 0}, {true, true, 0}, 1},
        {"latent changes nothing", 1, 1, {true, false, 0}, {true, false, 0}, 0},
        {"latent stroke, fill off", 0, 1, {true, true, 0}, {false, true, 0}, 1},
        {"stroke only", 999, 2, {false, false, 0}, {false, true, 0}, 1},
        {"nothing to change", 2, 2, {true, true, 0}, {true, true, 0}, 0},
        {"another value overprints", 5, 999, {false, false, 0}, {true, false, 0}, 1},
    };
    for (const auto& c : cases) {
        auto document = OpenState(c.before);
        // The third argument 0 picks the plain variant; 1 and 2 are the ones for white and black
        // text.
        GOVChangeOverprint fix(c.fill, c.stroke, 0);
        int32_t hits = -1;
        // With fill 0 and stroke 1 on a path that has both flags, the fill flag is cleared and the
        // latent stroke keeps its own, which gives {false, true, 0} and one hit.
        const GOVCOState after = Run(*document, fix, hits);
        EXPECT_EQ(after.fill, c.after.fill) << c.name;
        EXPECT_EQ(after.stroke, c.after.stroke) << c.name;
        // The overprint fix has no business with the mode, so it must come out as it went in.
        EXPECT_EQ(after.opm, c.after.opm) << c.name;
        EXPECT_EQ(hits, c.hits) << c.name;
    }
}

TEST_F(GOVChangeOverprintTest, OverprintModeChangesOnlyWhereSomethingOverprints) {
    const struct {
        const char* name;
        // The mode to set. It is applied just when the fill or the stroke flag is on: with both
        // off, a request for 1 leaves the mode at 0 and records nothing.
        int32_t state;
        GOVCOState before;
        int32_t opm, hits;
    } cases[] = {
        {"nothing overprints", 1, {false, false, 0}, 0, 0},
        {"fill overprints", 1, {true, false, 0}, 1, 1},
        {"stroke overprints", 1, {false, true, 0}, 1, 1},
        {"back to 0", 0, {true, false, 1}, 0, 1},
        {"already so", 1, {true, true, 1}, 1, 0},
    };
    for (const auto& c : cases) {
        auto document = OpenState(c.before);
        GOVChangeOPM fix(c.state);
        int32_t hits = -1;
        EXPECT_EQ(Run(*document, fix, hits).opm, c.opm) << c.name;
        EXPECT_EQ(hits, c.hits) << c.name;
        // Run again: nothing is left to change.
        GOVChangeOPM again(c.state);
        // A second fix runs over the same, already changed document. Its log has no entries of the
        // first run, so the count of 0 is its own.
        EXPECT_EQ(Run(*document, again, hits).opm, c.opm) << c.name;
        EXPECT_EQ(hits, 0) << c.name;
    }
}

TEST_F(GOVChangeOverprintTest, DescriptionsAndConfigurationsPerPairOfRequests) {
    const struct {
        int32_t fill, stroke;
        const char* description;
        // The message id depends on how many sides have something to set. Ending in 115 it covers
        // one side, named by FillStroke; in 116 both sides with equal requests; in 117 two
        // different ones. A latent side counts as unset when the other is not latent, so {1, 0}
        // gives the same text as {999, 0}. Requests other than 0 and 2 add no required value.
        const char* configuration;
    } cases[] = {
        {2, 999, "Set Fill overprint to on", "4309115 FillStroke=4301142 RequiredOverprintKnockout=4309118"},
        {999, 0, "Set Stroke overprint to off", "4309115 FillStroke=4301143 RequiredOverprintKnockout=4309119"},
        {1, 0, "Set fill overprint to latent, stroke overprint to off",
         "4309115 FillStroke=4301143 RequiredOverprintKnockout=4309119"},
        {999, 999, "Do not change overprint", "4309116"},
        {2, 2, "Set fill and stroke overprint to on", "4309116 RequiredOverprintKnockout=4309118"},
        {0, 0, "Set fill and stroke overprint to off", "4309116 RequiredOverprintKnockout=4309119"},
        {1, 1, "Set fill and stroke overprint to latent", "4309116"},
        {0, 2, "Set fill overprint to off, stroke overprint to on",
         "4309117 RequiredOverprintKnockoutForFill=4309119 RequiredOverprintKnockoutForStroke=4309118"},
        {5, 2, "Set fill overprint to %1, stroke overprint to on", "4309117 RequiredOverprintKnockoutForStroke=4309118"},
        {5, 999, "Set Fill overprint to %2", "4309115 FillStroke=4301142"},
        {7, 7, "Set fill and stroke overprint to %1", "4309116"},
    };
    for (const auto& c : cases) {
        GOVChangeOverprint fix(c.fill, c.stroke, 0);
        EXPECT_EQ(Text(fix), c.description) << c.fill << "/" << c.stroke;
        EXPECT_EQ(Configuration(fix), c.configuration) << c.fill << "/" << c.stroke;
    }
    // The black and white text variants have identity codes and message ids of their own, and
    // their configurations carry none of the named values, whatever the requests are.
    GOVChangeOverprint black(2, 999, 2);
    EXPECT_EQ(black.GetIdentityCode(), 1016);
    EXPECT_EQ(Configuration(black), "4301077");
    GOVChangeOverprint white(0, 999, 1);
    EXPECT_EQ(white.GetIdentityCode(), 1017);
    EXPECT_EQ(Configuration(white), "4301078");
    GString name;
    white.GetName(name);
    EXPECT_EQ(GOVCOText(name), "Change overprint");
    GOVChangeOPM opm(1);
    EXPECT_EQ(Text(opm), "Change overprint mode to OPM 1");
    // The requested mode is passed on as the number itself.
    EXPECT_EQ(Configuration(opm), "4308533 RequiredOPMState=1");
    opm.GetName(name);
    EXPECT_EQ(GOVCOText(name), "Change overprint mode");
}

TEST_F(GOVChangeOverprintTest, ReportLinesFromTheRecords) {
    GOVCOInterpreter interpreter;
    // The current interpreter is shared state, and this one lives on the stack. The previous one
    // is kept and put back at the end, which is why the test uses EXPECT throughout: an ASSERT
    // would leave early with a dangling pointer in place.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    const GADoc doc = Doc();
    // Builds the area entry of a record: a name, then eight numbers of which the first is the page
    // and the fifth the left edge. The page is stored from zero, so area(1, 7) is reported as "p2"
    // with the left edge 7.
    auto area = [&doc](double page, double left) {
        GAArray array(doc, kGADirect);
        array.Append(GAName(doc, GBuffer("1"), kGADirect));
        for (double v : {page, 0.0, 0.0, 0.0, left, 0.0, 10.0, 10.0}) array.Append(GANumber(doc, v, kGADirect));
        return array;
    };
    // Builds a record with the given fields. A negative argument leaves its field out, which is
    // how the cases test records with missing entries.
    auto record = [&](int32_t count, int32_t fill, int32_t stroke, const char* areaKey) {
        GADict dict(doc, kGADirect);
        if (count >= 0) dict.Put(GName("8"), GANumber(doc, count, kGADirect));
        // The keys are single characters that count on with letters after 9, so A is 10, G is 16
        // and J is 19. By the same count the area key "B" is field 11.
        if (fill >= 0) dict.Put(GName("G"), GANumber(doc, fill, kGADirect));     // field 16
        if (stroke >= 0) dict.Put(GName("J"), GANumber(doc, stroke, kGADirect));  // field 19
        // The area may stand under "9" or under "B"; the cases use both and expect the same kind
        // of line from either.
        dict.Put(GName(areaKey), area(1, 7));
        return dict;
    };
    const struct {
        GOVisitorBase* fix;
        GADict record;
        // The wording follows the record, not the requests: the plain variants below all ask for 2
        // and 2. A side recorded as 1 or 999 is left out, so fill 1 with stroke 2 names the stroke
        // alone. Without the stroke field the line falls back to "Changed overprint", and without
        // a count it has no suffix.
        const char* line;
    } cases[] = {
        {new GOVChangeOverprint(2, 2, 0), record(3, 2, 999, "9"), "301000 k1 p2 7 Changed Fill to overprint (3x)"},
        {new GOVChangeOverprint(2, 2, 0), record(1, 999, 0, "9"), "301000 k1 p2 7 Changed Stroke to knockout"},
        {new GOVChangeOverprint(2, 2, 0), record(-1, 1, 2, "9"), "301000 k1 p2 7 Changed Stroke to overprint"},
        {new GOVChangeOverprint(2, 2, 0), record(2, 0, 0, "B"), "301000 k1 p2 7 Changed fill and stroke to knockout (2x)"},
        {new GOVChangeOverprint(2, 2, 0), record(1, 0, 2, "9"),
         "301000 k1 p2 7 Changed fill to knockout, stroke to overprint"},
        {new GOVChangeOverprint(2, 2, 0), record(1, 2, -1, "9"), "301000 k1 p2 7 Changed overprint"},
        {new GOVChangeOverprint(2, 2, 2), record(1, 2, 999, "9"), "301000 k1 p2 7 Changed black text to overprint"},
        {new GOVChangeOverprint(2, 2, 1), record(4, 0, 999, "9"), "301000 k1 p2 7 Changed white text to knockout (4x)"},
        {new GOVChangeOPM(1), record(1, 1, -1, "B"), "301000 k1 p2 7 Changed the overprint mode to OPM 1"},
        {new GOVChangeOPM(1), record(2, -1, -1, "9"), "301000 k1 p2 7 Changed the overprint mode to OPM 1 (2x)"},
    };
    for (const auto& c : cases) {
        XAReportRecordCursor cursor;
        cursor.SetRecord(c.record, doc);
        // Lines of the case before would otherwise still be there, and the comparison asks for
        // exactly one line.
        interpreter.lines.clear();
        EXPECT_TRUE(c.fix->WriteRecordReport(cursor));
        EXPECT_EQ(interpreter.lines, std::vector<std::string>{c.line});
        // The table holds plain pointers to fixes made with new, so each is deleted once its case
        // is done.
        delete c.fix;
    }
    // Without a current interpreter nothing is written; the report succeeds.
    GODBInterpreter::ExchangeCurrent(nullptr);
    XAReportRecordCursor empty;
    EXPECT_TRUE(GOVChangeOverprint(2, 2, 0).WriteRecordReport(empty));
    // Has to happen before the local interpreter goes out of scope.
    GODBInterpreter::ExchangeCurrent(previous);
}

TEST_F(GOVChangeOverprintTest, StoredAndNamedSettings) {
    govtest::GOVTStoredAction stored;
    GOVChangeOverprint fix(999, 0, 0);
    fix.SaveParameters(stored.values);
    // Pairs of key and value. The fill request 999 is under key 1 and the stroke request 0 under
    // key 3; keys 2 and 4 are stored as well, though loading does not need them.
    const int32_t want[][2] = {{1, 999}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& key : want) {
        // -1 is none of the expected values, so a failed read shows in the comparison too.
        int32_t value = -1;
        EXPECT_TRUE(stored.values.GetLong(key[0], value)) << key[0];
        EXPECT_EQ(value, key[1]) << key[0];
    }
    // Loading reads keys 1 and 3; a missing key keeps the member.
    GOVChangeOverprint back(2, 2, 0);
    back.LoadParameters(stored.values);
    // The object started with 2 and 2, so 999 and 0 can only have come from the stored keys.
    EXPECT_EQ(back.GetFillRequest(), 999);
    EXPECT_EQ(back.GetStrokeRequest(), 0);
    govtest::GOVTStoredAction none;
    GOVChangeOverprint kept(5, 6, 0);
    kept.LoadParameters(none.values);
    // 5 and 6 are unlike any default used here, so they show that loading from empty values left
    // the members alone.
    EXPECT_EQ(kept.GetFillRequest(), 5);
    EXPECT_EQ(kept.GetStrokeRequest(), 6);

    // Named parameters: a mistyped fill request is latent, a mistyped stroke
    // request copies the fill request.
    GOVChangeOverprint named(2, 2, 0);
    named.SetParameter(GBuffer("FillRequest"), GValue(int32_t(0)));
    named.SetParameter(GBuffer("StrokeRequest"), GValue(2.5));
    named.ApplyParameters();
    EXPECT_EQ(named.GetFillRequest(), 0);
    // The stroke request was 2 before. Reading 0 now shows that the mistyped value took over the
    // new fill request instead of keeping the old stroke request.
    EXPECT_EQ(named.GetStrokeRequest(), 0);
    named.SetParameter(GBuffer("FillRequest"), GValue(2.5));
    named.SetParameter(GBuffer("StrokeRequest"), GValue(int32_t(999)));
    named.ApplyParameters();
    // The fill request goes from 0 to 1, so a mistyped fill is reset to latent and not kept; the
    // well-typed stroke request next to it is taken as given.
    EXPECT_EQ(named.GetFillRequest(), 1);
    EXPECT_EQ(named.GetStrokeRequest(), 999);
    std::unique_ptr<GOVisitorBase> copy(named.Clone());
    // A clone has to bring the named parameters along, not just the members they were applied to,
    // since action lists may hold clones.
    ASSERT_NE(copy->FindParameter(GBuffer("StrokeRequest")), nullptr);

    GOVChangeOPM opm(1);
    govtest::GOVTStoredAction opmStored;
    opm.SaveParameters(opmStored.values);
    GOVChangeOPM opmBack(0);
    opmBack.LoadParameters(opmStored.values);
    // The loading object started at 0, so the 1 comes from the stored values.
    EXPECT_EQ(opmBack.GetState(), 1);
    opmBack.SetParameter(GBuffer("State"), GValue(2.5));
    opmBack.ApplyParameters();
    // A double is no valid state, and the mode is still 1 after it; a mistyped overprint request,
    // in contrast, gets a different value.
    EXPECT_EQ(opmBack.GetState(), 1);
}

TEST_F(GOVChangeOverprintTest, PrototypesAreRegisteredUnderTheirIdentities) {
    // The plain fix and the white and black text variants are registered separately but come from
    // one class, and each starts with both requests at 2.
    for (int32_t identity : {1003, 1017, 1016}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        const auto* fix = dynamic_cast<const GOVChangeOverprint*>(made.get());
        ASSERT_NE(fix, nullptr) << identity;
        EXPECT_EQ(fix->GetIdentityCode(), identity);
        EXPECT_EQ(fix->GetFillRequest(), 2);
        EXPECT_EQ(fix->GetStrokeRequest(), 2);
        EXPECT_EQ(fix->GetCertifyCategory(), 0x1F000u);
    }
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(3232));
    const auto* opm = dynamic_cast<const GOVChangeOPM*>(made.get());
    ASSERT_NE(opm, nullptr);
    EXPECT_EQ(opm->GetState(), 0);
}

// Pages of corpus files through an action list that turns fill overprint on,
// stroke overprint off and sets OPM 1: every painting operator of the saved
// pages' content runs under an ExtGState that says so (the states as qpdf's
// JSON gives them), and qpdf finds the files sound.
TEST_F(GOVChangeOverprintTest, CorpusFilesThroughAnActionList) {
    const std::string corpus = ovtest::CorpusDir();
    // The corpus is optional, so a machine without it skips the test instead of failing it.
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "qpdf or pikepdf missing";
    std::vector<std::string> saved;
    for (const char* name : {"issue10529", "issue16176", "issue6127"}) {
        GODocument document(GPathName((corpus + "/" + name + ".pdf").c_str()));
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(new GOVChangeOverprint(2, 0, 0));
        // The mode is set just on what overprints, so this fix has to come after the one that
        // turns fill overprint on. In the other order, objects that did not overprint before would
        // keep their old mode.
        chain.Append(new GOVChangeOPM(1));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        saved.push_back(Save(document, std::string(name) + "-fixed.pdf"));
        // A failed check does not end the loop, so the remaining files are still saved and
        // reported.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved.back()}), 0) << name;
    }
    const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVChangeOverprintStates.py");
    std::vector<std::string> args{govdoctest::kPython, script};
    // The saved files all go to one run of the script, which prints a line for each.
    args.insert(args.end(), saved.begin(), saved.end());
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture(args, out), 0) << out;
    // One line per file: painting operators seen, those under another state.
    EXPECT_EQ(out.find(" wrong=0") != std::string::npos, true) << out;
    size_t lines = 0;
    // Counts the files without a wrong operator. A file with "wrong=3" adds nothing, so the count
    // falls short of the number of saved files.
    for (size_t at = out.find("wrong=0"); at != std::string::npos; at = out.find("wrong=0", at + 1)) ++lines;
    EXPECT_EQ(lines, saved.size()) << out;
    // A file in which no painting operator was seen would have no wrong ones either and pass
    // without testing anything.
    EXPECT_EQ(out.find("painted=0 "), std::string::npos) << out;
}

// Magenta over cyan, fill overprint off and OPM 1: Ghostscript's cyan plate
// has no ink under the magenta square; after the fix turned fill overprint
// on, the cyan ink stays under it.
TEST_F(GOVChangeOverprintTest, TheCyanPlateKeepsItsInkUnderOverprintedMagenta) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    // The first rectangle lays full cyan over the whole page in the default state. /G0 is selected
    // after it, so its settings apply to the magenta square alone.
    auto document = Open("plates.pdf",
                         {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState "
                          "<< /G0 5 0 R >> >> /Contents 4 0 R >>",
                          Stream("", "1 0 0 0 k 0 0 100 100 re f /G0 gs 0 1 0 0 k 25 25 50 50 re f"),
                          "<< /Type /ExtGState /op false /OP false /OPM 1 >>"});
    // The fix changes the document in place, so the untouched version has to be saved before the
    // actor runs.
    const std::string before = Save(*document, "before.pdf");
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    // The mode is already 1 in the fixture, and that is what makes the flag enough: with overprint
    // on and mode 1, the zero cyan of "0 1 0 0 k" leaves the plate alone, while in mode 0 it would
    // erase the cyan.
    chain.Append(new GOVChangeOverprint(2, 999, 0));
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    const std::string after = Save(*document, "after.pdf");
    // The cyan plate's value at the middle of the page (0 no ink, 255 full).
    auto cyanAtCentre = [this](const std::string& pdf, const std::string& stem) {
        const std::string pattern = fScratch.File(stem + "%d.tif");
        // The tiffsep device writes one gray file per ink. At 18 dpi the page of 100 points is 25
        // pixels wide and the square covers roughly pixels 6 to 19, so the middle pixel lies well
        // inside it.
        EXPECT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r18",
                                   "-o", pattern, pdf}),
                  0);
        std::string value;
        // A separation file stores full ink as 0, so the pixel is subtracted from 255 to give the
        // amount of ink.
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c",
                                          "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                          "w, h = im.size; print(255 - im.getpixel((w // 2, h // 2)))",
                                          fScratch.File(stem + "1(Cyan).tif")},
                                         value),
                  0);
        return std::atoi(value.c_str());
    };
    // The bounds stay 31 away from no ink and from full ink, which leaves room for rounding in the
    // rendering.
    EXPECT_LT(cyanAtCentre(before, "before"), 32);
    EXPECT_GT(cyanAtCentre(after, "after"), 224);
}

namespace {

class GOVChangeOverprintStatesTest : public GOVChangeOverprintTest {
protected:
    // The document with fill and stroke overprint turned on everywhere, saved.
    std::string OverprintEverything(GODocument& document, const std::string& name) {
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        // Both requests are 2 in the plain variant, so an object that lacks either flag gets its
        // graphics state rewritten, also inside forms and pattern cells.
        chain.Append(new GOVChangeOverprint(2, 2, 0));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        return Save(document, name);
    }
};

}  // namespace

// The fix rewrites the graphics state of what it changes, on the page and
// inside a form it placed after an ExtGState: the device-dependent entries
// (stroke adjustment, smoothness, black generation, undercolour removal and
// transfer, with their /Default and /Identity forms) paint every painting
// operator as before, as a reader follows them (gstate_keys_oracle.py over
// pikepdf).
TEST_F(GOVChangeOverprintStatesTest, TheDeviceEntriesOfTheStatesItRewritesStay) {
    if (!ovtest::HaveTool("qpdf") || !govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "qpdf or pikepdf missing";
    // With exponent 1 this function maps x to 0.5 x. It is neither the identity nor a default, so
    // losing it or replacing it by one of those names would show.
    const std::string function = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >>";
    // The form is object 5 and the three states are 6 to 8. The form paints its first square
    // before any gs of its own, so that square takes the entries of /GSf from the page; the next
    // two are painted under /GSd and /GSk.
    auto document = Open(
        "device-entries.pdf",
        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState << /GSf 6 0 R /GSd 7 0 R "
         "/GSk 8 0 R >> /XObject << /FX1 5 0 R >> >> /Contents 4 0 R >>",
         Stream("", "/GSf gs 0 1 0 0 k 0 0 10 10 re f /FX1 Do /GSk gs 80 80 10 10 re f"),
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /ExtGState << /GSd 7 0 R /GSk 8 0 R "
                ">> >>",
                "0 0 1 0 k 5 5 10 10 re f /GSd gs 20 20 10 10 re f /GSk gs 40 40 10 10 re f"),
         "<< /Type /ExtGState /BG " + function + " /UCR " + function + " /TR " + function + " /SA false /SM 0.5 >>",
         "<< /Type /ExtGState /SA true /SM 0.02 /TR /Identity /BG2 /Default /UCR2 /Default /TR2 /Default >>",
         "<< /Type /ExtGState /SA true /SM 0.02 /TR /Identity /BG2 /Default /UCR2 /Default >>"});
    // Open wrote the fixture under this name in the scratch directory, so the oracle can read the
    // file as it was before the fix.
    const std::string original = fScratch.File("device-entries.pdf");
    const std::string fixed = OverprintEverything(*document, "device-entries-fixed.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fixed}), 0);
    const std::string oracle = ovtest::SourceFile("engine/ObjectModelLayer/Tests/Content/gstate_keys_oracle.py");
    std::string before, after;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, oracle, original}, before), 0) << before;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, oracle, fixed}, after), 0) << after;
    // One line per painting operator: one on the page ahead of the form, three in the form and one
    // after it. The count makes sure the oracle followed the form, since two empty outputs would
    // be equal as well.
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 5) << before;
    EXPECT_EQ(after, before);
    // The fix did rewrite the form: its content selects overprint now.
    std::string qpdf;
    // The qdf form without object streams is plain text, so the content of the ExtGStates can be
    // searched as a string.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", fixed, "-"}, qpdf), 0);
    // The device entries would also be equal if the fix had done nothing; this rules that out.
    EXPECT_NE(qpdf.find("/op true"), std::string::npos);
}

// A pattern cell the fix rewrites selects the same device entries as
// before, also those the state at the pattern's selection holds already: a
// reader starts the cell from the state of the page's start, not from
// that one.
TEST_F(GOVChangeOverprintStatesTest, APatternCellItRewritesKeepsItsDeviceEntries) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "pikepdf missing";
    // Page and cell select the same ExtGState, object 6. Measured against the page's state at the
    // selection, the cell's entries would change nothing and look redundant, which is the
    // situation this test is after.
    auto document = Open(
        "pattern-entries.pdf",
        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState << /GSk 6 0 R >> /Pattern "
         "<< /P1 5 0 R >> >> /Contents 4 0 R >>",
         Stream("", "/GSk gs /Pattern cs /P1 scn 0 0 50 50 re f"),
         Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                "/Resources << /ExtGState << /GSk 6 0 R >> >>",
                "/GSk gs 0 1 0 0 k 0 0 10 10 re f"),
         "<< /Type /ExtGState /SA true /SM 0.02 /TR /Identity >>"});
    const std::string fixed = OverprintEverything(*document, "pattern-entries-fixed.pdf");
    // The entries of the ExtGStates the cell selects, and whether it was rewritten.
    const char* const script = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for name, pattern in pdf.pages[0].Resources.Pattern.items():
    states = pattern.Resources.ExtGState
    for operands, operator in pikepdf.parse_content_stream(pattern):
        if str(operator) == "gs":
            state = states[operands[0]]
            print(" ".join(k + "=" + str(state.get(k)) for k in ("/SA", "/SM", "/TR", "/op")))
)PY";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", script, fixed}, out), 0) << out;
    // The cell selects a state once, so there is a single line. An entry that got lost would print
    // as None, and "/op=True" shows that the cell was in fact rewritten.
    EXPECT_EQ(out, "/SA=True /SM=0.02 /TR=/Identity /op=True\n");
}
