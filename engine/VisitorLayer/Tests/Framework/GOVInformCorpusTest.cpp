// The colour, font and output-intent information over the corpus, in one
// walk per file, against what other readers find in the same files:
// pdffonts for the fonts (those that text shows), qpdf's JSON for the
// output intents and a walk of the content streams with pikepdf for the
// colour families that content paints. Each tool runs once for the whole
// corpus (qpdf only on the files with output intents).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GException.h"
#include "GOVInformColors.h"
#include "GOVInformFonts.h"
#include "GOVInformOutputIntent.h"
#include "GOVInformTestSupport.h"
#include "GPathName.h"
#include "OvJson.h"

using govdoctest::DocumentTest;
using govinformtest::Entries;

namespace {

// Gathers what the walk printed for one corpus file; GOVICWalk fills it and the test reads it as
// the expected side. Fonts are kept by object and generation number, so a pdffonts row is matched
// through its object ID and not its name. The sets fold repeats.
struct GOVICFile {
    std::set<std::pair<int, int>> usedFonts;
    std::set<std::string> colors;
    bool intents = false;
    // A file marked so is skipped by the test before the engine opens it, and counts nowhere.
    bool failed = false;
};

// One row of pdffonts.
struct GOVICFont {
    std::string name, type;
    bool embedded = false, subset = false;
    int number = 0, generation = 0;
};

// The base name is the key that joins the walk, pdffonts' tables and the corpus paths, so it has
// to tell the files apart. For a path without a slash, rfind gives npos, npos + 1 wraps to 0 and
// the whole text is kept.
std::string GOVICBase(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The walk's lines, by file name.
std::map<std::string, GOVICFile> GOVICWalk(const std::string& output) {
    std::map<std::string, GOVICFile> files;
    std::istringstream lines(output);
    std::string line;
    // Points into the map, whose nodes stay in place when further files are added. It is null
    // until the first F line, so anything printed before that is ignored.
    GOVICFile* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.size() < 1) continue;
        // The payload starts after the letter and one separator: "U 12 0" leaves "12 0", a bare
        // "O" leaves an empty text.
        const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
        // Makes the entry even if no other line follows, which lets the test tell a file without
        // findings from one the walk never reached.
        if (line[0] == 'F') current = &files[GOVICBase(rest)];
        if (!current) continue;
        if (line[0] == 'O') current->intents = true;
        if (line[0] == 'E') current->failed = true;
        if (line[0] == 'C') current->colors.insert(rest);
        if (line[0] == 'U') {
            int number = 0, generation = 0;
            std::istringstream(rest) >> number >> generation;
            current->usedFonts.insert({number, generation});
        }
    }
    return files;
}

// pdffonts' tables, by file name; columns as its dashed line marks them.
std::map<std::string, std::vector<GOVICFont>> GOVICFonts(const std::string& output) {
    std::map<std::string, std::vector<GOVICFont>> files;
    std::istringstream lines(output);
    std::string line, file;
    std::vector<std::pair<size_t, size_t>> columns;
    // Cuts cell i from the start of its column to the start of the next and drops the trailing
    // blanks; the last column runs to the end of the row. With columns starting at 0 and 5, "Foo
    // Bar" gives "Foo" and "Bar". A missing column, a short row or a blank cell gives an empty
    // text.
    auto cut = [&](const std::string& row, size_t i) {
        if (i >= columns.size() || columns[i].first >= row.size()) return std::string();
        std::string cell = i + 1 < columns.size() ? row.substr(columns[i].first, columns[i + 1].first - columns[i].first)
                                                  : row.substr(columns[i].first);
        const size_t end = cell.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : cell.substr(0, end + 1);
    };
    while (std::getline(lines, line)) {
        // The "@@ " line comes from the shell loop in the test, ahead of each file's table.
        // Clearing the columns makes the heading above the dashes pass unread and keeps one file's
        // layout from being used for the next.
        if (line.rfind("@@ ", 0) == 0) {
            file = GOVICBase(line.substr(3));
            files[file];
            columns.clear();
        } else if (line.rfind("----", 0) == 0) {
            // Each run of dashes becomes a start and an end, with one space taken as the gap:
            // "---- ---" gives {0, 4} and {5, npos}. The npos end marks the last column and stops
            // the loop.
            for (size_t at = 0; at < line.size();) {
                const size_t end = line.find(' ', at);
                columns.push_back({at, end});
                if (end == std::string::npos) break;
                at = end + 1;
            }
        } else if (!columns.empty() && columns.size() >= 7 && !line.empty()) {
            GOVICFont font;
            // A name column may overflow into the next: the last columns are
            // read from the end of the line.
            std::istringstream tail(line.substr(line.size() > 30 ? line.size() - 30 : 0));
            std::vector<std::string> words;
            for (std::string w; tail >> w;) words.push_back(w);
            // A direct font has no object number: "[none]", like the walk's 0 0.
            const size_t id = words.empty() || words.back() != "[none]" ? 2 : 1;
            // Three flags and the ID words must be there; with fewer, the unsigned index
            // arithmetic below would wrap around.
            if (words.size() < 3 + id) continue;
            if (id == 2) {
                // Both words are checked for digits first because std::stoi throws on text that
                // does not start with a number.
                const std::string& generation = words[words.size() - 1];
                const std::string& number = words[words.size() - 2];
                if (generation.find_first_not_of("0123456789") != std::string::npos ||
                    number.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                font.generation = std::stoi(generation);
                font.number = std::stoi(number);
            }
            // Counted from the end. "yes no yes 12 0" has 5 words and id 2, so word 1 ("no") is
            // the subset flag and word 0 ("yes") the embedded flag; "yes no yes [none]" has 4
            // words and id 1 and arrives at the same two.
            font.subset = words[words.size() - 2 - id] == "yes";
            font.embedded = words[words.size() - 3 - id] == "yes";
            font.name = cut(line, 0);
            font.type = cut(line, 1);
            files[file].push_back(font);
        }
    }
    return files;
}

// The engine's type words that stand for a pdffonts type.
std::set<std::string> GOVICTypeWords(const std::string& type) {
    // Matched as a prefix, so that variants such as "Type 1C" fall in here too. A type that no
    // line knows gives an empty set, and then no reported font can match the row.
    if (type.rfind("Type 1", 0) == 0) return {"#4303008", "#4303011"};
    if (type == "Type 3") return {"#4303009"};
    if (type.rfind("TrueType", 0) == 0) return {"#4303012"};
    // pdffonts names a composite font's kind by its program where that
    // contradicts the descendant's subtype, which is what the engine reads.
    if (type.rfind("CID ", 0) == 0) return {"#4309204", "#4309205", "#4303010"};
    return {};
}

// Turns the engine's colour space code into the family name the walk uses. Several codes may share
// a name, as the three for Pattern do, and they become one entry in the test's set. An unknown
// code gives "?", which stays visible in the comparison instead of being dropped.
const char* GOVICFamily(const std::string& code) {
    static const std::map<std::string, const char*> families = {
        {"cs208", "DeviceGray"}, {"cs201", "DeviceRGB"}, {"cs202", "DeviceCMYK"}, {"cs408", "CalGray"},
        {"cs401", "CalRGB"},     {"cs404", "Lab"},       {"cs480", "ICCBased"},   {"cs10", "Indexed"},
        {"cs20", "Separation"},  {"cs40", "DeviceN"},    {"cs800", "Pattern"},    {"cs1000", "Pattern"},
        {"cs2000", "Pattern"}};
    auto it = families.find(code);
    return it == families.end() ? "?" : it->second;
}

// A qpdf JSON value through its references ("5 0 R").
const ovtest::Json* GOVICResolve(const ovtest::Json& objects, const ovtest::Json* value) {
    // At most 8 references are followed, so a chain that leads back to itself still ends. Only an
    // object's "value" is taken: a missing object, or one without that member, gives null.
    for (int i = 0; value && i < 8 && value->kind == ovtest::Json::kString && value->text.size() > 2 &&
                    value->text.compare(value->text.size() - 2, 2, " R") == 0;
         ++i) {
        const ovtest::Json* object = objects.Find("obj:" + value->text);
        value = object ? object->Find("value") : nullptr;
    }
    return value;
}

// A qpdf JSON string or name as text ("u:", "b:" and "/" dropped).
std::string GOVICText(const ovtest::Json* value) {
    // GOVICOurIntent uses the same word for a missing entry, so a key that is missing on both
    // sides compares equal.
    if (!value || value->kind != ovtest::Json::kString) return "absent";
    const std::string& t = value->text;
    if (t.rfind("u:", 0) == 0) return t.substr(2);
    return t;
}

// Each output intent of the catalog as "S|OutputConditionIdentifier|RegistryName".
std::vector<std::string> GOVICQpdfIntents(const std::string& json) {
    std::vector<std::string> out;
    const ovtest::Json root = ovtest::ParseJson(json);
    const ovtest::Json& list = root.At("qpdf");
    // The objects are the second item of the "qpdf" list; a shorter list counts as a file without
    // intents.
    if (list.items.size() < 2) return out;
    const ovtest::Json& objects = list.items[1];
    const ovtest::Json* trailer = objects.Find("trailer");
    // Each step passes null on, so a file without a trailer, catalog or /OutputIntents ends in an
    // empty list.
    const ovtest::Json* catalog = trailer ? GOVICResolve(objects, trailer->At("value").Find("/Root")) : nullptr;
    const ovtest::Json* intents = catalog ? GOVICResolve(objects, catalog->Find("/OutputIntents")) : nullptr;
    if (!intents) return out;
    // The array's order is kept, because the test compares the intents by position.
    for (const ovtest::Json& item : intents->items) {
        const ovtest::Json* intent = GOVICResolve(objects, &item);
        if (!intent || intent->kind != ovtest::Json::kObject) continue;
        out.push_back(GOVICText(GOVICResolve(objects, intent->Find("/S"))) + "|" +
                      GOVICText(GOVICResolve(objects, intent->Find("/OutputConditionIdentifier"))) + "|" +
                      GOVICText(GOVICResolve(objects, intent->Find("/RegistryName"))));
    }
    return out;
}

// Our intent record in the same form.
std::string GOVICOurIntent(const govinformtest::Record& entry) {
    std::string s = entry.values.count("SubType") ? entry.values.at("SubType") : "";
    if (s.empty()) s = "absent";
    // Keys and Values are lists in the same order.
    const auto keyList = entry.lists.find("Keys"), valueList = entry.lists.find("Values");
    auto value = [&](const char* word) {
        if (keyList == entry.lists.end() || valueList == entry.lists.end()) return std::string("absent");
        // The entry at the same index in Values belongs to the key, and the first match wins. Keys
        // {"#4309705", "#4309704"} with Values {"x", "y"} give "y" for "#4309704". The shorter
        // list sets the limit.
        for (size_t i = 0; i < keyList->second.size() && i < valueList->second.size(); ++i)
            if (keyList->second[i] == word) return valueList->second[i];
        return std::string("absent");
    };
    // The order of the three parts has to stay that of GOVICQpdfIntents, since whole lines are
    // compared.
    return s + "|" + value("#4309704") + "|" + value("#4309705");
}

}  // namespace

class GOVInformCorpusTest : public DocumentTest {};

// Runs the walk and pdffonts over all files first, then opens each file, sends the three inform
// visitors through it together and compares their records with the tools' findings. Files that
// either side cannot read are passed over, so the counts at the end show that enough was really
// compared.
TEST_F(GOVInformCorpusTest, FontsIntentsAndColoursAgreeWithOtherReaders) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("pdffonts") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs pikepdf, pdffonts and qpdf";

    std::vector<std::string> walk = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Framework/GOVInformCorpusWalk.py")};
    walk.insert(walk.end(), files.begin(), files.end());
    std::string walked;
    ASSERT_EQ(ovtest::RunToolCapture(walk, walked), 0);
    const std::map<std::string, GOVICFile> facts = GOVICWalk(walked);

    // "for f" without a list goes over the script's arguments. The closing "sh" becomes $0;
    // without it the first path would be taken for $0 and left out.
    std::vector<std::string> listing = {"/bin/sh", "-c",
                                        "for f; do echo \"@@ $f\"; pdffonts \"$f\" 2>/dev/null; done", "sh"};
    listing.insert(listing.end(), files.begin(), files.end());
    std::string listed;
    // The exit status is not checked, as it is only that of the last pdffonts call. A file that
    // pdffonts cannot read simply keeps an empty list.
    ovtest::RunToolCapture(listing, listed);
    const std::map<std::string, std::vector<GOVICFont>> pdffonts = GOVICFonts(listed);

    // The ten files whose colour families are compared.
    const std::set<std::string> colorFiles = {"colorspace_cos.pdf", "calrgb.pdf",         "issue6127.pdf",
                                              "blendmode.pdf",      "canvas.pdf",         "asciihexdecode.pdf",
                                              "complex_ttf_font.pdf", "coons-allflags-withfunction.pdf",
                                              "dates_save.pdf",     "160F-2019.pdf"};
    int32_t opened = 0, fontsCompared = 0, intentFiles = 0, colorFilesCompared = 0;
    for (const std::string& path : files) {
        const std::string name = GOVICBase(path);
        auto fact = facts.find(name);
        if (fact == facts.end() || fact->second.failed) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument{GPathName(path.c_str())});
        } catch (const GException&) {
            continue;
        }
        GrReportDatabase database;
        // Locals go in reverse order: the visitors first, then this scope, the database and last
        // the document, so each outlives what was declared after it.
        GrReportDatabaseScope scope(&database);
        GOVInformFonts fonts;
        GOVInformColors colors;
        GOVInformOutputIntent intents;
        std::vector<GOVisitorBase*> chain = {&fonts, &colors, &intents};
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        try {
            // Every step is prepared completely before the first visit.
            for (GOVisitorBase* step : chain) {
                step->PrepareRun();
                step->EnableLogging(true);
                step->PrepareConfiguration();
            }
            GOContextScope context(document.get());
            // The select operator goes ahead of the steps here and again on each page.
            all.VisitDocument(document.get());
            for (GOVisitorBase* step : chain) step->VisitDocument(document.get());
            for (int32_t p = 0; p < document->GetPageCount(); ++p) {
                GSharedObject<GOPage> page = document->GetPage(p);
                page->Accept(all);
                for (GOVisitorBase* step : chain) page->Accept(*step);
            }
            for (GOVisitorBase* step : chain) step->EndDocument(document.get());
        } catch (const GException&) {
            // A file that fails midway is not counted as opened, yet every step still gets its
            // FinishRun, as at the end of a normal pass.
            for (GOVisitorBase* step : chain) step->FinishRun();
            continue;
        }
        ++opened;

        // Fonts: every font that text shows is reported with pdffonts'
        // facts, and every reported font is one pdffonts lists.
        std::vector<govinformtest::Record> ours = Entries(fonts.GetConfiguration());
        // The conditional makes a copy, which the reference keeps alive for the rest of the loop
        // body.
        const std::vector<GOVICFont>& theirs = pdffonts.count(name) ? pdffonts.at(name) : std::vector<GOVICFont>();
        // Names of other than printable ASCII each reader shows its own way.
        auto plain = [](const std::string& text) {
            for (unsigned char c : text)
                if (c < 0x20 || c > 0x7E) return false;
            return true;
        };
        // Name, type, embedding and subset must all agree. Where the names cannot be compared, the
        // engine's own name stands in for the other, so the remaining three facts decide. Inside,
        // "ours" is this entry's name and hides the list outside.
        auto same = [&](const GOVICFont& font, const govinformtest::Record& entry) {
            const std::string& ours = entry.values.at("FontName");
            const std::string their = font.name == "[none]" || !plain(font.name) || !plain(ours)
                                          ? ours
                                          : GOVInformFonts::WithoutSubsetTag(font.name);
            return their == ours && GOVICTypeWords(font.type).count(entry.values.at("FontType")) &&
                   (entry.values.at("IsEmbedded") == "yes") == font.embedded &&
                   (entry.values.at("IsSubset") == "yes") == font.subset;
        };
        for (const GOVICFont& font : theirs) {
            // Fonts pdffonts cannot read it calls "unknown".
            if (!fact->second.usedFonts.count({font.number, font.generation}) || font.type == "unknown") continue;
            bool found = false;
            for (const govinformtest::Record& entry : ours) found = found || same(font, entry);
            EXPECT_TRUE(found) << name << ": " << font.name << " " << font.type << " object " << font.number;
            ++fontsCompared;
        }
        // pdffonts leaves out the fonts of annotation appearances: a
        // reported font that it lists under its name has its facts.
        for (const govinformtest::Record& entry : ours) {
            // "listed" goes by the name alone, "found" by all facts. Where pdffonts has several
            // fonts of one name, agreeing with one of them is enough.
            bool found = false, listed = false;
            for (const GOVICFont& font : theirs) {
                found = found || same(font, entry);
                listed = listed || (font.type != "unknown" &&
                                    GOVInformFonts::WithoutSubsetTag(font.name) == entry.values.at("FontName"));
            }
            if (!listed) continue;
            EXPECT_TRUE(found) << name << ": reported " << entry.values.at("FontName") << " "
                               << entry.values.at("FontType");
        }

        // Output intents, by position.
        std::vector<govinformtest::Record> recorded = Entries(intents.GetConfiguration());
        // Sorted by record number, because the comparison below goes element by element.
        std::sort(recorded.begin(), recorded.end(), [](const govinformtest::Record& a, const govinformtest::Record& b) { return a.number < b.number; });
        std::vector<std::string> our;
        for (const govinformtest::Record& entry : recorded) our.push_back(GOVICOurIntent(entry));
        if (fact->second.intents) {
            std::string json;
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", "--json-key=qpdf", path}, json), 0) << name;
            EXPECT_EQ(our, GOVICQpdfIntents(json)) << name;
            ++intentFiles;
        } else {
            EXPECT_TRUE(our.empty()) << name;
        }

        // Colour families.
        if (colorFiles.count(name)) {
            // Sets are compared whole, so a family that is missing fails as much as one too many.
            std::set<std::string> families;
            for (const govinformtest::Record& entry : Entries(colors.GetListingConfiguration()))
                families.insert(GOVICFamily(entry.values.at("ColorSpace")));
            EXPECT_EQ(families, fact->second.colors) << name;
            ++colorFilesCompared;
        }
        // Comes after the last reading of the steps' configurations.
        for (GOVisitorBase* step : chain) step->FinishRun();
    }
    // Skipped files are silent, so these floors keep the test from passing on almost nothing. The
    // two exact counts depend on the corpus: all ten names in colorFiles must be present, opened
    // and compared, and a change in the files with intents changes the 5.
    EXPECT_GT(opened, 200);
    EXPECT_GT(fontsCompared, 100);
    EXPECT_EQ(intentFiles, 5);
    EXPECT_EQ(colorFilesCompared, 10);
}
