// The metadata consistency check and selection over documents whose
// information dictionary and XMP metadata agree or disagree in each way
// the rules distinguish, and their stored settings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAName.h"
#include "GAString.h"
#include "GDate.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectMetadataConsistent.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// The moment the checks take as now: 2 January 2020, 9:00 UTC. The case of the unreadable date
// writes the same moment into its XMP packet, so the two have to be changed together.
GDate GOVMCFixedNow() { return GDate(2, 1, 2020, 9, 0, 0, true); }

// Wraps a text as the default entry of a language alternative, the form the cases use for dc:title
// and dc:description. The text goes into the XML as it stands, so it must hold no markup
// characters.
std::string GOVMCAlt(const char* name, const char* text) {
    return std::string("<") + name + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + text + "</rdf:li></rdf:Alt></" +
           name + ">";
}

// Builds an XMP array property, where `kind` is the RDF container: "Bag" for an unordered array,
// "Seq" for an ordered one. The items keep their order, which matters for creators because the
// first one is compared with Author. They are not escaped either.
std::string GOVMCArray(const char* name, const char* kind, std::initializer_list<const char*> items) {
    std::string out = std::string("<") + name + "><rdf:" + kind + ">";
    for (const char* item : items) out += std::string("<rdf:li>") + item + "</rdf:li>";
    return out + "</rdf:" + kind + "></" + name + ">";
}

// Holds one document whose information dictionary and XMP packet the cases fill separately, then
// runs the check and the selection over it with equal settings. The using declarations make the
// two setters public here, so the functions in the case table can call them through a reference to
// the fixture.
class GOVMetadataConsistencyTest : public DocumentTest {
public:
    using DocumentTest::PutInfo;
    using DocumentTest::PutPacket;
    // Stores the value as a name object. PutInfo writes a string, and Trapped is tried in both
    // forms.
    void PutInfoName(const char* key, const char* name) {
        GADict info;
        Doc().GetOrCreateInfo(info);
        info.Put(GName(key), GAName(Doc(), GBuffer(name), kGADirect));
    }
    // Every hit as "problem:value" with the problem's number.
    std::vector<std::string> Hits(GOVCheckMetadataConsistent& check) {
        std::vector<std::string> out;
        // The configurations are read by rising problem number, so the expected lists start with
        // problem 0 whatever order the hits were found in. The "Instances=0" values are dropped
        // because they tell nothing of the problem. A hit with two properties gives two entries.
        for (int32_t problem = 0; problem < 5; ++problem)
            for (const std::string& value : Logged(check, check.GetProblemConfiguration(problem)))
                if (value != "Instances=0") out.push_back(std::to_string(problem) + ":" + value);
        return out;
    }
    std::vector<std::string> Check(bool list, int32_t location, bool authors) {
        GOVCheckMetadataConsistent check(list, location, authors);
        check.LinkNew();
        RunVisitor(check, *fDocument);
        // The overall result must match the log: failed exactly when some problem has a hit.
        EXPECT_EQ(check.HasFailed(), !Hits(check).empty());
        return Hits(check);
    }
    bool Select(bool list, int32_t location, bool authors) {
        return GOVSelectMetadataConsistent(list, location, authors).SelectDocument(fDocument);
    }
    // A new document without the entries a new document's Info holds.
    void Renew() {
        // A fresh document for each case keeps entries of one case out of the next. Dictionaries
        // taken from the old document must not be used after this.
        delete fDocument;
        fDocument = new GODocument(true);
        GADict info;
        Doc().GetOrCreateInfo(info);
        // These entries would stand in Info without a counterpart in XMP, and "nothing anywhere"
        // could then not expect an empty result.
        for (const char* key : {"CreationDate", "ModDate", "Producer", "Creator"}) info.Remove(GName(key));
    }
};

}  // namespace

TEST_F(GOVMetadataConsistencyTest, ProblemsOfEachKind) {
    // Set before any case runs, since an unreadable date is read as the current moment and would
    // otherwise differ from run to run.
    GOVMetadataConsistency::SetClock(GOVMCFixedNow);
    // The settings `list`, `location` and `authors` go to the check and the selection alike. Their
    // results are kept apart because they can differ, as the last case shows.
    struct Case {
        const char* name;
        std::function<void(GOVMetadataConsistencyTest&)> make;
        bool list;
        int32_t location;
        bool authors;
        std::vector<std::string> hits;
        bool selected;
    };
    using T = GOVMetadataConsistencyTest;
    // The digit before the colon is the problem: 0 for values that differ, 1 for an entry only in
    // Info, 2 for one only in XMP and 4 for several creators where one is allowed.
    const std::vector<Case> cases = {
        {"nothing anywhere", [](T&) {}, true, 2, false, {}, false},
        {"title differs in case",
         [](T& t) {
             t.PutInfo("Title", "Hello");
             t.PutPacket(GOVMCAlt("dc:title", "hello"));
         },
         true, 0, true, {"0:InfoType=#4302017"}, true},
        {"keywords with a blank",
         [](T& t) {
             // The bag is joined with a comma and no blank, giving "a,b", so the blank in Info
             // alone makes the two differ.
             t.PutInfo("Keywords", "a, b");
             t.PutPacket(GOVMCArray("dc:subject", "Bag", {"a", "b"}));
         },
         true, 0, true, {"0:InfoType=#4302019"}, true},
        {"keywords joined without a blank",
         [](T& t) {
             t.PutInfo("Keywords", "a,b");
             t.PutPacket(GOVMCArray("dc:subject", "Bag", {"a", "b"}));
         },
         true, 0, true, {}, false},
        // Keywords are pdf:Keywords: subjects written beside them in
        // another form do not make them differ.
        {"keywords beside a bag of subjects",
         [](T& t) {
             t.PutInfo("Keywords", "a, b");
             t.PutPacket(GOVMCArray("dc:subject", "Bag", {"a", "b"}) + "<pdf:Keywords>a, b</pdf:Keywords>");
         },
         true, 0, true, {}, false},
        {"keywords that differ from pdf:Keywords",
         [](T& t) {
             // Info agrees with the joined subjects here, yet the case is a hit: once pdf:Keywords
             // exists its value "c" is what counts.
             t.PutInfo("Keywords", "a,b");
             t.PutPacket(GOVMCArray("dc:subject", "Bag", {"a", "b"}) + "<pdf:Keywords>c</pdf:Keywords>");
         },
         true, 0, true, {"0:InfoType=#4302019"}, true},
        {"authors as an unordered array",
         [](T& t) {
             t.PutInfo("Author", "A");
             t.PutPacket(GOVMCArray("dc:creator", "Bag", {"A"}));
         },
         true, 0, true, {}, false},
        {"dates in two zones",
         [](T& t) {
             // 10:00 at one hour ahead of UTC is 9:00 UTC, so moments are compared and not the
             // written digits.
             t.PutInfo("CreationDate", "D:20200102100000+01'00'");
             t.PutPacket("<xmp:CreateDate>2020-01-02T09:00:00Z</xmp:CreateDate>");
         },
         true, 0, true, {}, false},
        {"dates an hour apart",
         [](T& t) {
             t.PutInfo("CreationDate", "D:20200102100000Z");
             t.PutPacket("<xmp:CreateDate>2020-01-02T09:00:00Z</xmp:CreateDate>");
         },
         true, 0, true, {"0:InfoType=#4302012"}, true},
        // Dates of a year or a month alone start their period on both sides.
        {"dates of a month and of a year",
         [](T& t) {
             t.PutInfo("CreationDate", "D:202601");
             t.PutInfo("ModDate", "D:2026");
             t.PutPacket("<xmp:CreateDate>2026-01</xmp:CreateDate><xmp:ModifyDate>2026</xmp:ModifyDate>");
         },
         true, 0, true, {}, false},
        {"dates of months apart",
         [](T& t) {
             t.PutInfo("CreationDate", "D:202602");
             t.PutPacket("<xmp:CreateDate>2026-01</xmp:CreateDate>");
         },
         true, 0, true, {"0:InfoType=#4302012"}, true},
        {"an unreadable date of 40 digits is the moment of the check",
         [](T& t) {
             t.PutInfo("ModDate", "D:" + std::string(40, '9'));
             t.PutPacket("<xmp:ModifyDate>2020-01-02T09:00:00Z</xmp:ModifyDate>");
         },
         true, 0, true, {}, false},
        {"trapped unknown against another text",
         [](T& t) {
             // A text other than the known values is treated as Unknown, so the two sides agree.
             t.PutInfoName("Trapped", "Unknown");
             t.PutPacket("<pdf:Trapped>Maybe</pdf:Trapped>");
         },
         true, 2, true, {}, false},
        {"trapped True as a string",
         [](T& t) {
             t.PutInfo("Trapped", "True");
             t.PutPacket("<pdf:Trapped>True</pdf:Trapped>");
         },
         true, 2, true, {}, false},
        {"list off ignores an Info-only entry", [](T& t) { t.PutInfo("Producer", "P"); }, false, 2, true, {}, false},
        {"location 0 ignores an Info-only entry",
         [](T& t) {
             // Each side has an entry the other lacks. Location 0 reports only the one missing
             // from Info, the keywords, and passes over the producer.
             t.PutInfo("Producer", "P");
             t.PutPacket("<pdf:Keywords>k</pdf:Keywords>");
         },
         true, 0, true, {"2:InfoType=#4302019"}, true},
        {"location 0 reports an XMP-only entry", [](T& t) { t.PutPacket("<pdf:Producer>P</pdf:Producer>"); }, true, 0,
         true, {"2:InfoType=#4302014"}, true},
        {"location 1 reports an Info-only entry",
         [](T& t) {
             // The same document with location 1 gives the opposite result: the producer, missing
             // from XMP, is reported and the keywords are not.
             t.PutInfo("Producer", "P");
             t.PutPacket("<pdf:Keywords>k</pdf:Keywords>");
         },
         true, 1, true, {"1:InfoType=#4302014"}, true},
        {"two creators against the first",
         [](T& t) {
             // Author equals the first creator, so there is no difference to report, only the
             // number of creators. The two entries are properties of a single hit.
             t.PutInfo("Author", "A");
             t.PutPacket(GOVMCArray("dc:creator", "Seq", {"A", "B"}));
         },
         true, 0, false, {"4:Author=A", "4:Creators=A,B"}, true},
        {"two creators against the second",
         [](T& t) {
             // The first creator is A, so Author B differs as well and the case has both problems.
             t.PutInfo("Author", "B");
             t.PutPacket(GOVMCArray("dc:creator", "Seq", {"A", "B"}));
         },
         true, 0, false, {"0:InfoType=#4302016", "4:Author=B", "4:Creators=A,B"}, true},
        {"two creators allowed",
         [](T& t) {
             t.PutInfo("Author", "A");
             t.PutPacket(GOVMCArray("dc:creator", "Seq", {"A", "B"}));
         },
         true, 0, true, {}, false},
        {"one creator with a comma",
         [](T& t) {
             // A comma inside one array item does not split it: this is one creator, and it equals
             // Author.
             t.PutInfo("Author", "Doe, J");
             t.PutPacket(GOVMCArray("dc:creator", "Seq", {"Doe, J"}));
         },
         true, 0, false, {}, false},
        {"copyright only in Info is the selection's",
         [](T& t) {
             t.PutInfo("Copyright", "C");
             t.PutPacket("<pdf:Producer>P</pdf:Producer>");
             t.PutInfo("Producer", "P");
         },
         true, 1, true, {}, true},
    };
    // The document is renewed before the case fills it, and the check and the selection then judge
    // the same document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        c.make(*this);
        EXPECT_EQ(Check(c.list, c.location, c.authors), c.hits);
        EXPECT_EQ(Select(c.list, c.location, c.authors), c.selected);
    }
    // Removes the fixed moment so that it does not reach later tests. The expectations above do
    // not leave the function when they fail, so this line is reached then too.
    GOVMetadataConsistency::SetClock(nullptr);
}

// Each hit is an object of its own: two problems of one document are two
// objects of the report.
TEST_F(GOVMetadataConsistencyTest, EveryHitIsAnObjectOfItsOwn) {
    Renew();
    PutInfo("Title", "a");
    PutInfo("Subject", "b");
    PutPacket(GOVMCAlt("dc:title", "x") + GOVMCAlt("dc:description", "y"));
    GOVCheckMetadataConsistent check(true, 0, true);
    RunVisitor(check, *fDocument);
    // Both hits are of problem 0 and come in the order they were found, the subject before the
    // title, not in the order of their numbers.
    EXPECT_EQ(Hits(check), std::vector<std::string>({"0:InfoType=#4302018", "0:InfoType=#4302017"}));
    // The log groups values by property and not by hit: first both "Instances=0", then both types.
    // Two instances show that the hits were not merged into one object.
    EXPECT_EQ(Logged(check, check.GetProblemConfiguration(0)),
              std::vector<std::string>({"Instances=0", "Instances=0", "InfoType=#4302018", "InfoType=#4302017"}));
}

TEST_F(GOVMetadataConsistencyTest, StoredSettingsAndRegisteredDefaults) {
    struct Case {
        bool authors;
        int32_t version;
    };
    // The stored version follows the authors setting: 1 when several are allowed, 2 when they are
    // not.
    for (const Case& c : {Case{true, 1}, Case{false, 2}}) {
        SCOPED_TRACE(c.authors);
        GOVCheckMetadataConsistent check(false, 2, c.authors);
        GOVSelectMetadataConsistent select(false, 2, c.authors);
        govtest::GOVTStoredAction checkHolder, selectHolder;
        check.SaveIdentity(checkHolder.values);
        select.SaveIdentity(selectHolder.values);
        EXPECT_EQ(govdoctest::StoredVersions(checkHolder.values), std::vector<int32_t>({c.version}));
        EXPECT_EQ(govdoctest::StoredVersions(selectHolder.values), std::vector<int32_t>({c.version}));
        // Starts as the opposite of the expected value, so the comparison holds only if the stored
        // entry was really read.
        bool flag = !c.authors;
        EXPECT_TRUE(checkHolder.values.GetBool(3, flag));
        EXPECT_EQ(flag, c.authors);
        // The check stores entry 3 in both versions, but the selection stores it only when several
        // authors are not allowed.
        EXPECT_EQ(selectHolder.values.GetBool(3, flag), !c.authors);
        // Each setting starts as the opposite of the stored one: list on against off, location 0
        // against 2 and the authors setting inverted. A setting that loading left alone would show
        // at once.
        GOVCheckMetadataConsistent loaded(true, 0, !c.authors);
        loaded.LoadIdentity(checkHolder.values);
        EXPECT_FALSE(loaded.GetRules().checkStandardList);
        EXPECT_EQ(loaded.GetRules().location, 2);
        EXPECT_EQ(loaded.GetRules().allowMultipleAuthors, c.authors);
        // For version 1 no authors entry exists, and the selection starts with false here; loading
        // must still end with true, so a missing entry means that several authors are allowed.
        GOVSelectMetadataConsistent loadedSelect(true, 0, !c.authors);
        loadedSelect.LoadIdentity(selectHolder.values);
        EXPECT_EQ(loadedSelect.GetRules().allowMultipleAuthors, c.authors);
    }
    // Visitors made by the registry from their identity alone must have both switches on, so these
    // defaults are tested apart from the constructor arguments used above.
    for (int32_t identity : {GOVCheckMetadataConsistent::kIdentity, GOVSelectMetadataConsistent::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made);
        const GValue* list = made->FindParameter(GBuffer("CheckStandardList"));
        const GValue* authors = made->FindParameter(GBuffer("AllowMultipleAuthors"));
        // Ends the test if a parameter is not found under its name, since both pointers are used
        // right after.
        ASSERT_TRUE(list && authors);
        bool value = false;
        list->GetValue(value);
        EXPECT_TRUE(value);
        authors->GetValue(value);
        EXPECT_TRUE(value);
    }
    // The two names are worded as opposites because the check passes on consistent metadata while
    // the selection takes documents whose metadata disagrees.
    GString name;
    GOVCheckMetadataConsistent(true, 0, true).GetName(name);
    EXPECT_EQ(name, GString("Check if document metadata is consistent"));
    GOVSelectMetadataConsistent(true, 0, true).GetName(name);
    EXPECT_EQ(name, GString("Select if document metadata is inconsistent"));
}
