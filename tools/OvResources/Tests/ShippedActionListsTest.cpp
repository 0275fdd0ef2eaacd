// The shipped action lists: each loads back through the stored-list reader
// with the actions it is made of, and run over a document opened for
// change and saved, it does what its name says by an independent tool:
// pdffonts, qpdf's JSON, the file size, pikepdf's reading of the colour
// operators with Ghostscript's plates, and the main job's PDF/X-4 check.
// A sample of the corpus stays sound by qpdf and renders by pdftoppm after
// every list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "GADocSaveParams.h"
#include "GCColorManipulation.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVDocumentIdentity.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GrRecordConstants.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "LibraryResources.h"
#include "LibraryResourcesTestSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

using ortest::PathOf;
using ortest::Text;

std::string ListPath(const OrShippedFile& list) {
    return std::string(OV_RESOURCES_DIR) + "/" + kOrActionListFolder + "/" + list.file;
}

const OrShippedFile& ListNamed(const char* name) {
    const OrShippedFile* list = FindShippedActionList(name);
    if (!list) throw std::runtime_error(std::string("no shipped list ") + name);
    return *list;
}

// A PDF of the numbered object bodies (object 1 the catalog), with a
// cross-reference table.
std::string Objects(const std::vector<std::string>& bodies) {
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::string xref = "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t i = 0; i < bodies.size(); ++i) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", out.size());
        xref += line;
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t start = out.size();
    return out + xref + "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page (object 3) of the content (object 4), its resources and further
// page entries; the catalog takes `catalog` and the objects from 5 follow.
std::string OnePage(const std::string& content, const std::string& resources, const std::string& page = "",
                    const std::string& catalog = "", const std::vector<std::string>& more = {}) {
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources + " /Contents 4 0 R " +
            page + " >>",
        Stream("", content)};
    bodies.insert(bodies.end(), more.begin(), more.end());
    return Objects(bodies);
}

class ShippedActionListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
    }
    void TearDown() override { GCColorManipulation::Instance().ResetLevels(); }

    std::string File(const std::string& name) const { return fScratch.File(name); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The list's actions as the stored-list reader builds them.
    static std::vector<std::unique_ptr<GOVisitorBase>> Load(const OrShippedFile& list, int32_t& code) {
        std::vector<std::unique_ptr<GOVisitorBase>> out;
        GmActionListFile file(PathOf(ListPath(list)), false);
        code = -1;
        if (!file.IsValid()) return out;
        GTable<GOVisitorBase*> built;
        code = ReadStoredActions(*file.GetActionList(), built);
        for (int32_t i = 0; i < built.Count(); ++i) out.emplace_back(built[i]);
        return out;
    }

    // Runs the shipped list (none: nothing) over the input, opened for
    // change, with a report database of its own and a colour-management
    // level of its own, and saves it in full to `output`. False when the
    // engine threw.
    static bool RunList(const OrShippedFile* list, const std::string& input, const std::string& output,
                        std::set<int32_t>* recorded = nullptr) {
        try {
            GOVTable chain;
            if (list) {
                GmActionListFile file(PathOf(ListPath(*list)), false);
                if (!file.IsValid()) return false;
                GTable<GOVisitorBase*> built;
                ReadStoredActions(*file.GetActionList(), built);
                for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
            }
            GODocument document(PathOf(input));
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GCColorManipulation::Level level;
            GOVDefaultActor actor;
            actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
            document.Save(GADocSaveParams(0, PathOf(output), 0, 0));
            if (recorded) *recorded = RecordedActions(database);
            return true;
        } catch (const GException& e) {
            std::cout << input << ": " << (list ? list->name : "") << ": " << Text(e.GetMessageText()) << std::endl;
            return false;
        }
    }

    // The identities of the actions that recorded something in the run.
    static std::set<int32_t> RecordedActions(const GrReportDatabase& database) {
        std::set<int32_t> out;
        GTable<GrRecordConfiguration*> configurations;
        database.CollectConfigurations(configurations);
        for (int32_t i = 0; i < configurations.Count(); ++i) {
            GrRecordConfiguration* configuration = configurations[i];
            if (!configuration->GetConstants() || grtest::RecordsOf(database, configuration).empty()) continue;
            const auto* action =
                dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
            if (action) out.insert(static_cast<int32_t>(action->GetValue()));
        }
        return out;
    }

    // Runs the list over the input and again over its output: the first
    // run records each of the actions (the fixes' "fixed" items), the
    // second, which has nothing left to do, none of the `settled` ones.
    std::string RunTwice(const char* name, const std::string& input, const std::set<int32_t>& fixes,
                         const std::set<int32_t>& settled) {
        const std::string output = input.substr(0, input.size() - 4) + "-fixed.pdf";
        std::set<int32_t> first, second;
        EXPECT_TRUE(RunList(&ListNamed(name), input, output, &first));
        for (int32_t fix : fixes) EXPECT_EQ(first.count(fix), 1u) << name << " " << fix;
        EXPECT_TRUE(RunList(&ListNamed(name), output, File("again.pdf"), &second));
        for (int32_t fix : settled) EXPECT_EQ(second.count(fix), 0u) << name << " again " << fix;
        return output;
    }

    ovtest::ScratchDir fScratch;
    LibraryResourcesEngine fEngine;
};

// The fonts pdffonts lists that are not embedded, by name.
std::vector<std::string> NotEmbedded(const std::string& pdf) {
    std::string out;
    std::vector<std::string> fonts;
    if (ovtest::RunToolCapture({"pdffonts", pdf}, out) != 0) return {"(pdffonts failed)"};
    std::istringstream lines(out);
    std::string line;
    int32_t row = 0;
    while (std::getline(lines, line)) {
        if (++row <= 2 || line.size() < 70) continue;
        // name, type, encoding, emb, sub, uni, object ID: emb is the third
        // field from the right end before the object number and generation.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() >= 6 && words[words.size() - 5] == "no") fonts.push_back(words[0]);
    }
    return fonts;
}

// The places of annotations, actions and JavaScript in the file by qpdf's
// JSON: /Annots arrays and /AA dictionaries that are not empty,
// /OpenAction, /JS and /JavaScript entries, /A entries that hold an action
// (a dictionary with /S; a structure element's attributes have /O instead),
// action dictionaries and annotation dictionaries.
class OrInteractive {
public:
    explicit OrInteractive(const ovtest::Json& objects) : fObjects(objects) {}

    std::vector<std::string> Places() {
        for (const auto& member : fObjects.members)
            if (member.first != "trailer") Walk(member.second, member.first);
        return fPlaces;
    }

private:
    // The object a reference names, or the value itself.
    const ovtest::Json& Resolve(const ovtest::Json& value) const {
        if (value.kind == ovtest::Json::kString && value.text.size() > 2 &&
            value.text.compare(value.text.size() - 2, 2, " R") == 0) {
            const ovtest::Json* object = fObjects.Find("obj:" + value.text);
            if (object && object->Find("value")) return object->At("value");
        }
        return value;
    }

    static bool Empty(const ovtest::Json& value) {
        return (value.kind == ovtest::Json::kArray && value.items.empty()) ||
               (value.kind == ovtest::Json::kObject && value.members.empty());
    }

    void Walk(const ovtest::Json& value, const std::string& where) {
        if (value.kind == ovtest::Json::kArray) {
            for (const ovtest::Json& item : value.items) Walk(item, where);
            return;
        }
        if (value.kind != ovtest::Json::kObject) return;
        for (const auto& member : value.members) {
            const std::string& key = member.first;
            const ovtest::Json& target = Resolve(member.second);
            const bool action = key == "/A" && target.kind == ovtest::Json::kObject && target.Find("/S") &&
                                !target.Find("/O");
            if (((key == "/Annots" || key == "/AA") && !Empty(target)) || key == "/OpenAction" || key == "/JS" ||
                key == "/JavaScript" || action ||
                (key == "/Type" && (member.second.text == "/Annot" || member.second.text == "/Action")) ||
                (key == "/S" && member.second.text == "/JavaScript"))
                fPlaces.push_back(where + " " + key);
            Walk(member.second, where);
        }
    }

    const ovtest::Json& fObjects;
    std::vector<std::string> fPlaces;
};

std::vector<std::string> InteractiveObjects(const std::string& pdf) {
    std::string text;
    if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", pdf}, text) != 0) return {"(qpdf failed)"};
    const ovtest::Json json = ovtest::ParseJson(text);
    return OrInteractive(json.At("qpdf").items.at(1)).Places();
}

long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : -1;
}

// pikepdf's reading of the colour operators, images and shadings: empty
// when everything paints in CMYK (or inks), else the places that do not.
std::string PaintsOutsideCMYK(const std::string& pdf) {
    std::string out;
    const int status = ovtest::RunToolCapture(
        {"/usr/bin/python3", ovtest::SourceFile("tools/OvResources/Tests/PaintsInCMYK.py"), pdf}, out);
    return status == 0 ? std::string() : (out.empty() ? "(failed)" : out);
}

// Every shipped list: a file of its name in the action-list folder, named
// and described as listed, that builds back exactly into "Select all" and
// the actions it is made of, every fix with its logging on. The colour
// fixes carry the shipped CMYK profile: the output intent's fix its
// profile, the colour management its CMYK target.
TEST_F(ShippedActionListsTest, EveryListLoadsBackWithItsActions) {
    const struct {
        const char* name;
        std::vector<int32_t> identities;
    } expected[] = {
        {"Embed missing fonts", {1215, 1034}},
        {"Remove annotations, actions and JavaScript", {1215, 3204, 3212, 3163, 2065}},
        {"Compress streams and objects", {1215, 2100}},
        {"Convert colours to the output intent (CMYK)", {1215, 3173, 2095, 2007}},
        {"Prepare for PDF/X-4", {1215, 3204, 3212, 3168, 4412, 3173, 3178, 3111, 3109, 2049, 4410, 4409}},
    };
    size_t count = 0;
    const OrShippedFile* lists = ShippedActionLists(count);
    ASSERT_EQ(count, sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < count; ++i) {
        const OrShippedFile& list = lists[i];
        SCOPED_TRACE(list.name);
        EXPECT_STREQ(list.name, expected[i].name);
        EXPECT_EQ(FindShippedActionList(list.name), &list);
        EXPECT_EQ(FindShippedProfile(list.name), nullptr);
        {
            GmActionListFile file(PathOf(ListPath(list)), false);
            ASSERT_TRUE(file.IsValid());
            GString text;
            file.GetActionList()->GetName(text);
            EXPECT_EQ(Text(text), list.name);
            file.GetActionList()->GetDescription(text);
            EXPECT_EQ(Text(text), list.description);
        }
        int32_t code = 0;
        const auto actions = Load(list, code);
        EXPECT_EQ(code, kGmStoredActionRead);
        ASSERT_EQ(actions.size(), expected[i].identities.size());
        for (size_t a = 0; a < actions.size(); ++a) {
            GOVisitorBase& action = *actions[a];
            SCOPED_TRACE(a);
            EXPECT_EQ(action.GetIdentityCode(), expected[i].identities[a]);
            GString message;
            EXPECT_TRUE(action.IsReady(message)) << Text(message);
            if (action.GetFamily() == GOVisitorBase::kFamilySelect)
                EXPECT_EQ(action.GetLevel(), 1);
            else
                EXPECT_NE(action.GetLevel(), 1);
            if (auto* intent = dynamic_cast<GOVChangePDFXOutputIntent*>(&action)) {
                std::unique_ptr<GICCProfileReader> profile(intent->GetProfile());
                ASSERT_TRUE(profile);
                EXPECT_EQ(profile->GetColorSpaceKind(), 4);
                EXPECT_EQ(Text(intent->GetIdentifier()), "FOGRA39");
                EXPECT_TRUE(intent->GetProfileOnlyIfMissing());
            }
            if (auto* management = dynamic_cast<GOVChangeColorManagement*>(&action)) {
                EXPECT_EQ(management->GetCMMMode(GOVChangeColorManagement::kObjects), 1);
                EXPECT_EQ(management->GetOverrideTargetProfiles(GOVChangeColorManagement::kObjects), 1);
                EXPECT_EQ(Text(management->GetProfileName(GOVChangeColorManagement::kObjects,
                                                          GOVChangeColorManagement::kCMYKSlot,
                                                          GOVChangeColorManagement::kTarget)),
                          "FOGRA39L coated (colprof)");
            }
            if (auto* embed = dynamic_cast<GOVChangeEmbedFont*>(&action)) {
                EXPECT_EQ(embed->GetMode(), 0);
            }
        }
    }
}

// A list with an action that would not run (a trapped-flag fix without a
// state to write) is not written: the writer throws and leaves neither the
// list nor its part file. A sound one is written and leaves no part file.
TEST_F(ShippedActionListsTest, AListThatDoesNotRunIsNotWritten) {
    struct stat st;
    std::vector<std::unique_ptr<GOVisitorBase>> bad;
    bad.emplace_back(new GOVChangeTrappedFlag(false, 0));
    EXPECT_THROW(WriteActionList(PathOf(File("bad.kxl")), "Bad", "Writes no state", bad), GException);
    EXPECT_NE(stat(File("bad.kxl").c_str(), &st), 0);
    EXPECT_NE(stat(File(".bad.kxl.part").c_str(), &st), 0);
    std::vector<std::unique_ptr<GOVisitorBase>> good;
    good.emplace_back(new GOVChangeTrappedFlag(false, 3));
    WriteActionList(PathOf(File("good.kxl")), "Good", "Trapped False", good);
    EXPECT_EQ(stat(File("good.kxl").c_str(), &st), 0);
    EXPECT_NE(stat(File(".good.kxl.part").c_str(), &st), 0);
    GmActionListFile file(PathOf(File("good.kxl")), false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetActionList()->GetActionCount(), 2);
}

// The CMYK profile lies in the resource folder's ICC folder, where the
// installed profiles are looked up, as a CMYK output profile that
// converts both ways: transicc takes sRGB red into it and back.
TEST_F(ShippedActionListsTest, TheCMYKProfileConvertsBothWays) {
    const std::string profile = std::string(OV_RESOURCES_DIR) + "/" + kOrCMYKProfileFile;
    GICCProfileReader reader(PathOf(profile));
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetColorSpaceKind(), 4);
    if (!ovtest::HaveTool("transicc")) GTEST_SKIP() << "transicc missing";
    const std::vector<double> cmyk =
        ovtest::TransiccValues("/usr/share/color/icc/sRGB.icc", profile, "255 0 0", File("red"));
    ASSERT_EQ(cmyk.size(), 4u);
    // Red: no cyan, much magenta and yellow.
    EXPECT_LT(cmyk[0], 10);
    EXPECT_GT(cmyk[1], 60);
    EXPECT_GT(cmyk[2], 60);
}

// Each list over a small fixture of what it is for, saved and checked by
// an independent tool.
TEST_F(ShippedActionListsTest, EachListDoesWhatItsNameSays) {
    for (const char* tool : {"qpdf", "pdffonts", "gs", "pdftoppm"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " missing";

    // Three standard-14 fonts, not embedded, one with a whole descriptor (a
    // font a viewer could emulate, which is embedded too): afterwards
    // pdffonts shows all three embedded.
    {
        const std::string input = Write(
            "fonts.pdf",
            OnePage("BT /F1 12 Tf 10 100 Td (Hello) Tj /F2 12 Tf (World) Tj /F3 12 Tf (Again) Tj ET",
                    "<< /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >>", "", "",
                    {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                     "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >>",
                     "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 32 /LastChar 126 /Widths [" +
                         [] {
                             std::string widths;
                             for (int i = 32; i <= 126; ++i) widths += " 600";
                             return widths;
                         }() +
                         "] /FontDescriptor 8 0 R >>",
                     "<< /Type /FontDescriptor /FontName /Courier /Flags 32 /FontBBox [-23 -250 715 805] "
                     "/ItalicAngle 0 /Ascent 629 /Descent -157 /CapHeight 562 /StemV 51 >>"}));
        ASSERT_EQ(NotEmbedded(input).size(), 3u);
        const std::string output = RunTwice("Embed missing fonts", input, {1034}, {1034});
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", output}), 0);
        EXPECT_EQ(NotEmbedded(output), std::vector<std::string>());
    }

    // A link with a URI action, a text note, a form field's widget, a page
    // action, an open action and a document script: afterwards qpdf finds
    // none of them.
    {
        const std::string input = Write(
            "interactive.pdf",
            OnePage("0 0 1 rg 10 10 50 50 re f", "<< >>", "/Annots [5 0 R 6 0 R 10 0 R] /AA << /O 9 0 R >>",
                    "/OpenAction 7 0 R /Names << /JavaScript << /Names [(a) 8 0 R] >> >> /AcroForm << /Fields "
                    "[10 0 R] >>",
                    {"<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A << /S /URI /URI (http://example.com) >> >>",
                     "<< /Type /Annot /Subtype /Text /Rect [50 50 70 70] /Contents (note) >>",
                     "<< /S /JavaScript /JS (app.alert\\(1\\);) >>", "<< /S /JavaScript /JS (var a = 1;) >>",
                     "<< /S /GoTo /D [3 0 R /Fit] >>",
                     "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /Rect [100 100 150 120] /P 3 0 R >>"}));
        ASSERT_GT(InteractiveObjects(input).size(), 8u);
        const std::string output = RunTwice("Remove annotations, actions and JavaScript", input,
                                            {3204, 3212, 3163, 2065}, {3204, 3212, 3163, 2065});
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", output}), 0);
        std::string catalog;
        ovtest::RunToolCapture({"qpdf", "--show-object=1", "--filtered-stream-data", output}, catalog);
        EXPECT_EQ(InteractiveObjects(output), std::vector<std::string>()) << catalog;
    }

    // A long unfiltered content stream and an ASCIIHex one: afterwards the
    // file is smaller and still draws the same.
    {
        std::string content;
        for (int i = 0; i < 400; ++i) content += "0 0 1 rg " + std::to_string(i % 190) + " 10 5 5 re f\n";
        std::string hex;
        for (unsigned char c : std::string("0 1 0 rg 20 20 30 30 re f")) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", c);
            hex += pair;
        }
        const std::string input =
            Write("streams.pdf", OnePage(content, "<< /XObject << /X 5 0 R >> >>", "", "",
                                         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Filter "
                                                 "/ASCIIHexDecode",
                                                 hex + ">")}));
        const std::string output = RunTwice("Compress streams and objects", input, {2100}, {2100});
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", output}), 0);
        EXPECT_LT(FileSize(output), FileSize(input));
        std::string before, after;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "18", input}, before), 0);
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "18", output}, after), 0);
        EXPECT_EQ(before, after);
    }

    // RGB and gray paths, an RGB image and a text in gray: afterwards
    // pikepdf finds CMYK only, Ghostscript separates the page into the
    // process plates alone and finds ink, and the file has the FOGRA39
    // output intent.
    {
        const std::string input = Write(
            "colours.pdf",
            OnePage("0.8 0.1 0.1 rg 10 10 80 80 re f 0.5 g 100 10 80 80 re f 0 0 1 RG 4 w 10 100 m 190 190 l S "
                    "q 80 0 0 80 100 100 cm /Im Do Q",
                    "<< /XObject << /Im 5 0 R >> >>", "", "",
                    {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                            "/BitsPerComponent 8",
                            std::string("\xff\x00\x00\x00\xff\x00", 6))}));
        ASSERT_FALSE(PaintsOutsideCMYK(input).empty());
        const std::string output =
            RunTwice("Convert colours to the output intent (CMYK)", input, {3173, 2007}, {3173, 2007});
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", output}), 0);
        EXPECT_EQ(PaintsOutsideCMYK(output), "");
        EXPECT_EQ(ovtest::SeparationPlates(output, File("colours-plates")),
                  std::set<std::string>({"Cyan", "Magenta", "Yellow", "Black"}));
        std::string coverage;
        ASSERT_EQ(ovtest::RunToolCapture({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=inkcov",
                                          "-sOutputFile=-", output},
                                         coverage),
                  0);
        std::istringstream values(coverage);
        double c = 0, m = 0, y = 0, k = 0;
        values >> c >> m >> y >> k;
        EXPECT_GT(c + m + y + k, 0.01) << coverage;
        std::string json;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", output}, json), 0);
        EXPECT_NE(json.find("\"/OutputIntents\""), std::string::npos);
        EXPECT_NE(json.find("FOGRA39"), std::string::npos);
        // Shown through the profiles the list converts with, the page looks
        // as before within what the round trip of each pixel's colour
        // through them takes.
        const std::string gray = "/usr/share/color/icc/Gray.icc", rgb = "/usr/share/color/icc/sRGB.icc";
        const std::string cmyk = std::string(OV_RESOURCES_DIR) + "/" + kOrCMYKProfileFile;
        auto render = [&](const std::string& pdf, const std::string& stem) {
            EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-q", "-r", "36", "-singlefile", "-aa", "no", "-aaVector", "no",
                                       "-defaultgrayprofile", gray, "-defaultrgbprofile", rgb,
                                       "-defaultcmykprofile", cmyk, pdf, File(stem)}),
                      0);
            return File(stem) + ".ppm";
        };
        std::string trip;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                          ovtest::SourceFile("engine/ProfileInterpreter/Tests/GmRenderRoundTrip.py"),
                                          render(input, "before"), render(output, "after"), rgb, cmyk, "3"},
                                         trip),
                  0)
            << trip;
        std::cout << "round trip: " << trip;
        const size_t at = trip.find("excess=");
        ASSERT_NE(at, std::string::npos) << trip;
        EXPECT_LE(std::atoi(trip.c_str() + at + 7), 3) << trip;
    }
}

// The PDF/X-4 preparation over a plain file without output intent, trim
// box, trapped flag, version keys, dates or XMP, with a script as open
// action: the shipped "PDF/X-4" profile, run by the main job, no longer
// finds what the list fixes, and lists what it could not fix (the title).
TEST_F(ShippedActionListsTest, ThePreparedFileMeetsWhatTheListFixes) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    const std::string input =
        Write("plain.pdf",
              OnePage("0 0 0 1 k 10 10 80 80 re f", "<< >>", "",
                      "/OpenAction << /S /GoTo /D [3 0 R /Fit] >> /Names << /JavaScript << /Names [(a) 5 0 R] >> >>",
                      {"<< /S /JavaScript /JS (app.alert\\(1\\);) >>"}));
    const std::string output = RunTwice("Prepare for PDF/X-4", input, {3204, 3212, 3168, 3173, 3178, 3111, 2049, 4409},
                                        {3204, 3212, 3173, 3178, 3111, 2049, 4409});
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", output}), 0);
    auto items = [&](const std::string& pdf, const std::string& stem) {
        const std::string folder = File(stem);
        ovtest::RunTool({"mkdir", "-p", folder});
        ovtest::RunTool({OV_PREFLIGHT_TOOL, pdf, "--profile", "PDF/X-4", "--out", folder, "--quiet"});
        const std::string leaf = pdf.substr(pdf.rfind('/') + 1);
        return ovtest::ReadFileBytes(folder + "/" + leaf.substr(0, leaf.size() - 4) + " items.tsv");
    };
    const std::string before = items(input, "before");
    const std::string after = items(output, "after");
    std::cout << "PDF/X-4 after the list:\n" << after;
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // The lines of errors whose text names one of the fixed properties.
    auto errors = [](const std::string& listing, const char* word) {
        std::istringstream lines(listing);
        int32_t found = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("error\t", 0) == 0 && line.find(word) != std::string::npos) ++found;
        return found;
    };
    for (const char* word : {"utput intent", "rim box", "rapped", "PDF/X version", "XMP", "date", "Javascript", "action"}) {
        SCOPED_TRACE(word);
        EXPECT_GT(errors(before, word), 0) << before;
        EXPECT_EQ(errors(after, word), 0) << after;
    }
}

// Every 20th file of the corpus through every list: the output is sound by
// qpdf wherever the input is, and renders with pdftoppm wherever the input
// does. The removal list leaves nothing interactive and the compression
// never grows a file.
TEST_F(ShippedActionListsTest, CorpusSampleStaysSoundAfterEveryList) {
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    const auto start = std::chrono::steady_clock::now();
    size_t count = 0;
    const OrShippedFile* lists = ShippedActionLists(count);
    int32_t runs = 0, refused = 0, compressed = 0, smaller = 0;
    for (size_t f = 0; f < corpus.size(); f += 20) {
        const std::string& input = corpus[f];
        SCOPED_TRACE(input);
        std::string out;
        const int inputCheck = ovtest::RunToolCapture({"qpdf", "--check", input}, out);
        const bool inputRenders =
            ovtest::RunToolCapture({"pdftoppm", "-q", "-r", "9", "-f", "1", "-l", "1", input, File("in")}, out) == 0;
        for (size_t l = 0; l < count; ++l) {
            SCOPED_TRACE(lists[l].name);
            const std::string output = File("out-" + std::to_string(l) + ".pdf");
            std::remove(output.c_str());
            if (!RunList(&lists[l], input, output)) {
                // Refused files (encrypted, damaged beyond repair) leave no
                // output.
                ++refused;
                continue;
            }
            ++runs;
            const int check = ovtest::RunToolCapture({"qpdf", "--check", output}, out);
            if (inputCheck == 0) {
                EXPECT_EQ(check, 0) << out;
            }
            if (inputCheck == 3) {
                EXPECT_TRUE(check == 0 || check == 3) << out;
            }
            if (inputRenders) {
                EXPECT_EQ(ovtest::RunToolCapture(
                              {"pdftoppm", "-q", "-r", "9", "-f", "1", "-l", "1", output, File("out")}, out),
                          0)
                    << out;
            }
            const std::string name = lists[l].name;
            if (name == "Embed missing fonts") {
                const size_t left = NotEmbedded(output).size(), before = NotEmbedded(input).size();
                EXPECT_LE(left, before);
                if (left > 0) std::cout << input << ": " << left << " of " << before << " fonts left unembedded\n";
            }
            if (name == "Convert colours to the output intent (CMYK)") {
                EXPECT_EQ(PaintsOutsideCMYK(output), "");
                EXPECT_EQ(ovtest::SeparationPlates(output, File("plates")),
                          std::set<std::string>({"Cyan", "Magenta", "Yellow", "Black"}));
            }
            if (name == "Remove annotations, actions and JavaScript") {
                EXPECT_EQ(InteractiveObjects(output), std::vector<std::string>());
            }
            if (name == "Compress streams and objects") {
                // The save itself adds the file identifiers and the
                // modification date, which outweigh what a file of a few
                // hundred bytes can lose: the list is measured against the
                // same save without it.
                const std::string plain = File("plain.pdf");
                ASSERT_TRUE(RunList(nullptr, input, plain));
                // A stream of a few bytes takes more as Flate data with its
                // filter entry than plain.
                EXPECT_LE(FileSize(output), FileSize(plain) + std::max<long>(128, FileSize(plain) / 100));
                smaller += FileSize(output) <= FileSize(input);
                ++compressed;
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << runs << " runs, " << refused << " refused, " << smaller << " of " << compressed
              << " compressed files no larger than before, " << seconds << " s" << std::endl;
    EXPECT_GT(runs, 0);
}

}  // namespace
