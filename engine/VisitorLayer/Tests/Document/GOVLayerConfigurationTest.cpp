// Layer visibility, palette and configuration repair: what the fixes
// change, read back through qpdf's JSON of the file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GOVChangeOCVisibility.h"
#include "GOVChangeOptionalContent.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

using govdoctest::RunVisitor;
using govfixture::JsonText;
// Runs GOVChangeOCVisibility and GOVChangeOptionalContent on a document with four layer groups and
// checks which configuration entries they change, what they log and what they return. LayerObjects
// builds the file around a given default configuration and optional further ones; after RunVisitor
// and Save, Config finds a configuration in qpdf's JSON, and Entry or Listed turns one of its
// entries into text. AllLogged and Hits read the records from the visitor itself and need no saved
// file. The expected strings depend on the exact format of these helpers, down to the space before
// a closing bracket.
class GOVLayerConfigurationTest : public govfixture::FixtureTest {};

namespace {

// Groups 4 Red, 5 Red, 6 Blue and 7 with an empty name; the default
// configuration lists Red (4) and Blue in the palette, Blue off.
std::vector<std::string> LayerObjects(const std::string& defaultConfig, const std::string& configs = "[]") {
    // The groups take the numbers 4 to 7 because three objects come before them; a configuration
    // passed in has to use these numbers.
    return {"<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R 6 0 R 7 0 R] /D " + defaultConfig +
                " /Configs " + configs + " >> >>",
            govfixture::kPagesObject, govfixture::kPageObject,
            "<< /Type /OCG /Name (Red) >>", "<< /Type /OCG /Name (Red) >>", "<< /Type /OCG /Name (Blue) >>",
            "<< /Type /OCG /Name () >>"};
}

// Groups 5 and 7 are missing from /Order on purpose, so that recovery has something to add.
const char kDefaultConfig[] = "<< /Name (Default) /OFF [6 0 R] /Order [4 0 R [(Inks) 6 0 R]] >>";

// The default configuration (or the one of "Configs" at the index) of the
// file as qpdf reads it.
const ovtest::Json* Config(const ovtest::Json& json, int32_t index = -1) {
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    const ovtest::Json* properties = govfixture::QpdfResolve(json, catalog ? catalog->Find("/OCProperties") : nullptr);
    if (!properties) return nullptr;
    // A negative index, the default, means /D. Other indexes go through at(), which throws when
    // the file has fewer configurations, while a missing dictionary gives null.
    if (index < 0) return govfixture::QpdfResolve(json, properties->Find("/D"));
    const ovtest::Json* configs = govfixture::QpdfResolve(json, properties->Find("/Configs"));
    return configs ? govfixture::QpdfResolve(json, &configs->items.at(static_cast<size_t>(index))) : nullptr;
}

// An entry of a configuration as text, references resolved one level.
std::string Entry(const ovtest::Json& json, const ovtest::Json* config, const char* key) {
    const ovtest::Json* value = config ? govfixture::QpdfResolve(json, config->Find(key)) : nullptr;
    return value ? JsonText(*value) : "none";
}

// An array as text with each group reference replaced by "<name>", so that
// renumbering on save does not matter.
std::string Names(const ovtest::Json& json, const ovtest::Json* value) {
    if (!value) return "none";
    if (value->kind == ovtest::Json::kArray) {
        std::string out = "[";
        // Each item is followed by a space, the last one too, so two groups read "[<Red> <Blue>
        // ]".
        for (const auto& item : value->items) out += Names(json, &item) + " ";
        return out + "]";
    }
    const ovtest::Json* resolved = govfixture::QpdfResolve(json, value);
    // A different pointer after resolving means the value was a reference. One to an array is
    // expanded, one to a group becomes its name without the "u:" prefix; a direct string such as a
    // label falls through and keeps it, as in "u:Inks".
    if (resolved != value && resolved) {
        if (resolved->kind == ovtest::Json::kArray) return Names(json, resolved);
        if (const ovtest::Json* name = resolved->Find("/Name")) return "<" + name->text.substr(2) + ">";
    }
    return JsonText(*value);
}

std::string Listed(const ovtest::Json& json, const ovtest::Json* config, const char* key) {
    // The value is passed on unresolved, unlike in Entry, because Names has to see the references
    // to tell groups from labels.
    return config ? Names(json, config->Find(key)) : "none";
}

// Every named value recorded under the configurations (the hit counts
// left out), sorted.
std::vector<std::string> AllLogged(GOVisitorBase& visitor, const std::vector<GrRecordConfiguration*>& configurations) {
    std::vector<std::string> out;
    for (GrRecordConfiguration* configuration : configurations)
        for (const std::string& value : govdoctest::Logged(visitor, configuration))
            if (value.rfind("Instances=", 0) != 0) out.push_back(value);
    // Sorting makes the result independent of the order of logging. "LayerName2=" comes before
    // "LayerName=" because '2' sorts below '='.
    std::sort(out.begin(), out.end());
    return out;
}

// How many hits were recorded under the configurations.
size_t Hits(GOVisitorBase& visitor, const std::vector<GrRecordConfiguration*>& configurations) {
    size_t hits = 0;
    for (GrRecordConfiguration* configuration : configurations)
        for (const std::string& value : govdoctest::Logged(visitor, configuration))
            hits += value.rfind("Instances=", 0) == 0;
    return hits;
}

}  // namespace

TEST_F(GOVLayerConfigurationTest, AllLayersBecomeVisibleAndRecoveredInThePalette) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::unique_ptr<GODocument> document = Open("layers.pdf", LayerObjects(kDefaultConfig));
    // The pattern is empty, yet groups with names are treated as well. With the last flag false,
    // an empty pattern chooses just the unnamed group, as the first row of
    // NamePatternsChooseGroups shows.
    GOVChangeOCVisibility fix(true, true, true, true, GString(), false, false, false, true);
    RunVisitor(fix, *document);
    EXPECT_EQ(AllLogged(fix, fix.GetMessageConfigurations()), std::vector<std::string>({"LayerName2=", "LayerName2=Red", "LayerName=Blue"}));
    const std::string first = Save(*document, "layers-1.pdf");
    const ovtest::Json json = govfixture::QpdfJson(first);
    const ovtest::Json* config = Config(json);
    ASSERT_NE(config, nullptr);
    // The missing Red and the unnamed group, under a new label.
    EXPECT_EQ(Listed(json, config, "/Order"), "[<Red> [u:Inks <Blue> ] [u:Recovered Layers <Red> <> ] ]");
    EXPECT_EQ(Listed(json, config, "/OFF"), "[]");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", first}, check), 0) << check;

    // A second run finds every group in the palette.
    std::unique_ptr<GODocument> again(new GODocument(GPathName(first.c_str())));
    GOVChangeOCVisibility second(true, true, true, true, GString(), false, false, false, true);
    RunVisitor(second, *again);
    EXPECT_EQ(Hits(second, second.GetMessageConfigurations()), 0u);
    EXPECT_EQ(second.ChangeEndDocument(again.get()), 0);
}

TEST_F(GOVLayerConfigurationTest, RecoveredLabelIsReusedAndRemovalLeavesNodesWithChildren) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::unique_ptr<GODocument> document =
        Open("reuse.pdf", LayerObjects("<< /Order [[(Recovered Layers) 4 0 R] [(Inks) 6 0 R]] >>"));
    // The fourth argument separates the two fixes: true adds missing groups to the palette, false
    // takes matching ones out. "Red" matches groups 4 and 5, but 4 is listed already, so one group
    // is added and logged.
    GOVChangeOCVisibility append(false, true, true, true, GString("Red"), false, false, false, false);
    RunVisitor(append, *document);
    // This works on the same document in memory, after the append. "blue" finds Blue because case
    // is ignored, and the "Inks" label stays although its only group is gone.
    GOVChangeOCVisibility remove(false, true, true, false, GString("blue"), true, false, false, false);
    RunVisitor(remove, *document);
    const std::string saved = Save(*document, "reuse-1.pdf");
    const ovtest::Json json = govfixture::QpdfJson(saved);
    EXPECT_EQ(Listed(json, Config(json), "/Order"), "[[u:Recovered Layers <Red> <Red> ] [u:Inks ] ]");
    EXPECT_EQ(AllLogged(append, append.GetMessageConfigurations()), std::vector<std::string>({"LayerName2=Red"}));
    EXPECT_EQ(AllLogged(remove, remove.GetMessageConfigurations()), std::vector<std::string>({"LayerName2=Blue"}));
}

// Which groups a name pattern chooses, told by the hits of a removal from
// a palette that lists them all.
TEST_F(GOVLayerConfigurationTest, NamePatternsChooseGroups) {
    const struct {
        const char* pattern;
        bool ignoreCase, subString, notContains;
        std::vector<std::string> removed;
    } cases[] = {
        {"", false, false, false, {"LayerName2="}},
        {"", false, false, true, {"LayerName2=Blue", "LayerName2=Red", "LayerName2=Red"}},
        {"red", false, false, false, {}},
        {"red", true, false, false, {"LayerName2=Red", "LayerName2=Red"}},
        {"lu", false, true, false, {"LayerName2=Blue"}},
        {"LU", true, true, true, {"LayerName2=", "LayerName2=Red", "LayerName2=Red"}},
    };
    int32_t n = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pattern);
        // The counter gives each row its own file, so the removal of one row cannot affect the
        // next.
        std::unique_ptr<GODocument> document = Open("pattern" + std::to_string(n++) + ".pdf",
                                                    LayerObjects("<< /Order [4 0 R 5 0 R 6 0 R 7 0 R] >>"));
        GOVChangeOCVisibility fix(false, true, true, false, govdoctest::Text(row.pattern), row.ignoreCase,
                                  row.subString, row.notContains, false);
        RunVisitor(fix, *document);
        std::vector<std::string> all = AllLogged(fix, fix.GetMessageConfigurations());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, row.removed);
    }
}

TEST_F(GOVLayerConfigurationTest, VisibilityStoredWithOnlyTheNameChangesNothing) {
    GOVChangeOCVisibility prototype;
    govtest::GOVTStoredAction fullHolder;
    GOValueDict& full = fullHolder.values;
    prototype.SaveParameters(full);
    govtest::GOVTStoredAction onlyNameHolder;
    GOValueDict& onlyName = onlyNameHolder.values;
    // Key 5 holds the name pattern. The option keys are absent and load as off, so the call below
    // must leave the document alone.
    onlyName.PutString(5, govdoctest::Text("Blue"));
    GOVChangeOCVisibility loaded;
    loaded.LoadParameters(onlyName);
    std::unique_ptr<GODocument> document = Open("stored.pdf", LayerObjects(kDefaultConfig));
    EXPECT_EQ(loaded.ChangeEndDocument(document.get()), 0);
    // Starting with the options off shows that they come from the stored values. The same document
    // can be used again because the call before changed nothing in it.
    GOVChangeOCVisibility reloaded(false, false, false, false);
    reloaded.LoadParameters(full);
    EXPECT_EQ(reloaded.ChangeEndDocument(document.get()), 3);  // all four options back on
    EXPECT_NE(GOVRegistry::Find(GOVChangeOCVisibility::kIdentity), nullptr);
    EXPECT_NE(GOVRegistry::Find(GOVChangeOptionalContent::kIdentity), nullptr);
}

TEST_F(GOVLayerConfigurationTest, ConfigurationsAreNamedMadeUniqueAndStripped) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::unique_ptr<GODocument> document = Open(
        "configs.pdf",
        LayerObjects("<< /Name (Config_0) /Order [4 0 R 5 0 R 6 0 R 7 0 R] >>",
                     "[<< /Order [4 0 R 5 0 R 6 0 R 7 0 R] >> << /Name (Config_0) /AS [<< /Event /View >>] >> "
                     "<< /Order [4 0 R [(Inks) 6 0 R]] >> << /Name (Print) >> << /Name (Print) >>]"));
    // The names follow from the order of repair. The first unnamed entry gets "Config_0", which /D
    // already has, and becomes "Config_01"; the entry named "Config_0" finds both taken and
    // becomes "Config_02"; the second unnamed one gets "Config_1", which is free. The second
    // "Print" becomes "Print1".
    GOVChangeOptionalContent fix(15);
    RunVisitor(fix, *document);
    const std::string saved = Save(*document, "configs-1.pdf");
    const ovtest::Json json = govfixture::QpdfJson(saved);
    EXPECT_EQ(Entry(json, Config(json), "/Name"), "u:Config_0");
    EXPECT_EQ(Entry(json, Config(json, 0), "/Name"), "u:Config_01");
    EXPECT_EQ(Entry(json, Config(json, 1), "/Name"), "u:Config_02");
    EXPECT_EQ(Entry(json, Config(json, 1), "/AS"), "none");
    EXPECT_EQ(Entry(json, Config(json, 2), "/Name"), "u:Config_1");
    EXPECT_EQ(Entry(json, Config(json, 2), "/Order"), "none");  // misses Red (5) and the unnamed group
    // This order lists all four groups and is therefore kept, in contrast to the one of entry 2.
    EXPECT_EQ(Listed(json, Config(json, 0), "/Order"), "[<Red> <Red> <Blue> <> ]");
    EXPECT_EQ(Entry(json, Config(json, 3), "/Name"), "u:Print");
    EXPECT_EQ(Entry(json, Config(json, 4), "/Name"), "u:Print1");
    EXPECT_EQ(AllLogged(fix, fix.GetMessageConfigurations()), std::vector<std::string>({"ConfigName=Config_02", "ConfigName=Config_1"}));
    EXPECT_EQ(Hits(fix, fix.GetMessageConfigurations()), 7u);  // two names given, three made unique, one usage and one order removed
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;

    // Stored without keys: every repair is off.
    GOVChangeOptionalContent loaded(15);
    govtest::GOVTStoredAction noneHolder;
    loaded.LoadParameters(noneHolder.values);
    // Both configurations lack a name, so a repair still switched on after loading would have work
    // to do and return something other than 0.
    std::unique_ptr<GODocument> again = Open("configs-2.pdf", LayerObjects("<< >>", "[<< >>]"));
    EXPECT_EQ(loaded.ChangeDocument(again.get()), 0);
}
