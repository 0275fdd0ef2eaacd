/*
 * Checks how a document is sorted into one numbered kind and how the separate yes-or-no questions
 * about it are answered. The fixture's helpers write what those answers depend on: Creator and
 * Producer in the Info dictionary, and entries in a private dictionary of the catalog or in the
 * Wayhold dictionary inside that. The file path comes from the document implementation. The kind
 * is settled by the first rule that fits, so a table pairs competing entries to fix the order,
 * while another test sets many entries at once and shows that the single questions do not hide one
 * another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GADocInfo.h"
#include "GAEquivalenceTestSupport.h"
#include "GAException.h"
#include "GAObjectLayerConstants.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;
using equivtest::DataStreamImp;
using equivtest::PathDocImp;

namespace {

// What one document looks like to the tests.
struct Answers {
    // Ask fills this struct by position. The order of the fields must match the order of its
    // calls, since swapped bools would still compile.
    int32_t kind;
    bool editLog;
    bool package;
    bool actionList;
    bool actionListFile;
    bool libraryColor;
    bool jobProfile;
    bool varnet;
    bool outputIntent;
};

// A document whose Info cannot be read, or is no dictionary.
class OddInfoDocImp : public PathDocImp {
public:
    // With true, reading the Info throws; with false, it gives a number where a dictionary is
    // expected.
    explicit OddInfoDocImp(bool fail) : PathDocImp(""), fFail(fail) {}
    void GetInfo(GAObject& out) override {
        if (fFail) throw GAExLowLevelNative(1000110);
        out = GANumber(GADoc(this), 1, kGAInline);
    }

private:
    bool fFail;
};

// The helpers are static so that the lambdas in the table of cases can call them without capturing
// the fixture.
class GADocInfoTest : public ObjectLayerTest {
protected:
    // The private dictionary of `doc`, made when absent.
    static GADict Private(const GADoc& doc) {
        GADict catalog;
        doc.GetCatalog(catalog);
        // The dictionary is made only when absent. Putting a new one on each call would drop the
        // entries that earlier calls added, and several cases add two or more.
        if (!catalog.Has(kGAKeyPalvennePrivate)) catalog.Put(kGAKeyPalvennePrivate, GADict(doc, kGADirect));
        GADict out;
        catalog.GetDict(out, kGAKeyPalvennePrivate);
        return out;
    }
    static GADict Dict(const GADoc& doc) { return GADict(doc, kGADirect); }
    static GAArray Array(const GADoc& doc) { return GAArray(doc, kGADirect); }
    // A null creator or producer leaves that entry as it is. The Info dictionary is made if the
    // document has none.
    static void SetInfo(const GADoc& doc, const char* creator, const char* producer) {
        GADict info;
        doc.GetOrCreateInfo(info);
        if (creator) info.Put(GName("Creator"), GAString(doc, Bytes(creator), kGADirect));
        if (producer) info.Put(GName("Producer"), GAString(doc, Bytes(producer), kGADirect));
    }
    // Each call puts a new Wayhold dictionary with this one key, so a second call on the same
    // document loses the key of the first.
    static void PutWayhold(const GADoc& doc, const GName& key) {
        const GADict wayhold = Dict(doc);
        wayhold.Put(key, Array(doc));
        Private(doc).Put(kGAKeyWayhold, wayhold);
    }
    // Replaces whatever report database is there with a stream. A null version is not written at
    // all, which is how a case gets a stream without that entry.
    static void PutReportStream(const GADoc& doc, const GAObject& version) {
        const GADict dict = Dict(doc);
        if (version.GetType() != kGANull) dict.Put(kGAKeyVersion, version);
        Private(doc).Put(kGAKeyReportDatabase, GAStream(new DataStreamImp(doc.GetDocImp(), dict, "data")));
    }

    static Answers Ask(const GADoc& doc) {
        return Answers{GAGetDocumentKind(doc),     GAHasEditLog(doc),         GAIsPDFPackage(doc),
                       GAIsActionListDatabase(doc), GAIsActionListDatabaseFile(doc), GAIsLibraryColorFile(doc),
                       GAIsJobProfileDocument(doc), GAHasVarnetWF(doc),        GAHasOutputIntentTemplate(doc)};
    }
};

// Each row is one document and the kind expected for it; 4 is the answer when no rule fits. Rows
// that say "beats" satisfy two rules and expect the earlier one. A new rule needs a row of its own
// and one against each rule it could collide with.
TEST_F(GADocInfoTest, KindsFollowTheRulesInOrder) {
    const struct {
        const char* what;
        const char* path;
        std::function<void(const GADoc&)> setUp;
        int32_t kind;
    } cases[] = {
        {"nothing", "", [](const GADoc&) {}, 4},
        {"Quisel in both", "", [](const GADoc& d) { SetInfo(d, "Quisel 5", "Quisel PDF Library"); }, 0},
        {"Quisel in the Creator only, with an edit log", "",
         [](const GADoc& d) {
             // The Creator alone does not make kind 0. The edit log shows that the search then
             // goes on to the later rules and ends at 3, not at 4.
             SetInfo(d, "Quisel 5", "Other");
             Private(d).Put(GName("EditLog"), Array(d));
         },
         3},
        {"Morrant in both", "", [](const GADoc& d) { SetInfo(d, "Morrant", "Morrant Engine"); }, 0},
        {"Morrant with _to_ in the Creator", "",
         [](const GADoc& d) { SetInfo(d, "Morrant_to_PDF", "Morrant Engine"); }, 4},
        {"Morrant with _to_ in the Producer", "",
         [](const GADoc& d) { SetInfo(d, "Morrant", "Morrant_to_PDF"); }, 4},
        {"Quisel beats _to_", "", [](const GADoc& d) { SetInfo(d, "Quisel_to_", "Quisel_to_"); }, 0},
        {"edit log beats report database", "",
         [](const GADoc& d) {
             // The value is null on purpose: the presence of the key decides, not what it holds.
             Private(d).Put(GName("EditLog"), GAObject());
             Private(d).Put(kGAKeyReportDatabase, Dict(d));
         },
         3},
        {"package", "", [](const GADoc& d) { Private(d).Put(kGAKeyPDFPackage, GABool(d, true, kGADirect)); }, 8},
        {"annotated report", "", [](const GADoc& d) { Private(d).Put(kGAKeyAnnotatedReport, Dict(d)); }, 9},
        {"annotated report that is no dictionary", "",
         [](const GADoc& d) { Private(d).Put(kGAKeyAnnotatedReport, Array(d)); }, 4},
        {"report database dictionary", "", [](const GADoc& d) { Private(d).Put(kGAKeyReportDatabase, Dict(d)); }, 1},
        {"report database stream of version 2", "",
         [](const GADoc& d) { PutReportStream(d, GANumber(d, 2, kGADirect)); }, 2},
        {"report database stream of version 2.9", "",
         [](const GADoc& d) { PutReportStream(d, GANumber(d, 2.9, kGADirect)); }, 2},
        {"report database stream of version 1", "",
         [](const GADoc& d) { PutReportStream(d, GANumber(d, 1, kGADirect)); }, 4},
        {"report database stream without version", "", [](const GADoc& d) { PutReportStream(d, GAObject()); }, 4},
        {"report database stream with a name as version", "",
         [](const GADoc& d) { PutReportStream(d, GAName(d, Bytes("2"), kGADirect)); }, 4},
        {"job profile next to a report database", "",
         [](const GADoc& d) {
             // Both entries are dictionaries, so each alone would decide the kind, 6 or 1. The
             // report database wins.
             Private(d).Put(kGAKeyJobProfile, Dict(d));
             Private(d).Put(kGAKeyReportDatabase, Dict(d));
         },
         1},
        {"job profile next to an old report database stream", "",
         [](const GADoc& d) {
             // A stream of version 1 is too old for kind 2, yet it still rules out the job
             // profile. Nothing else fits, so the kind is 4 and not 6.
             Private(d).Put(kGAKeyJobProfile, Dict(d));
             PutReportStream(d, GANumber(d, 1, kGADirect));
         },
         4},
        {"job profile", "", [](const GADoc& d) { Private(d).Put(kGAKeyJobProfile, Dict(d)); }, 6},
        {"job profile 2", "", [](const GADoc& d) { Private(d).Put(kGAKeyJobProfile2, Dict(d)); }, 6},
        {"job profile that is no dictionary", "", [](const GADoc& d) { Private(d).Put(kGAKeyJobProfile, Array(d)); }, 4},
        {"job profile database", "", [](const GADoc& d) { PutWayhold(d, kGAKeyJobProfileDatabase); }, 6},
        {"job profile database 2", "", [](const GADoc& d) { PutWayhold(d, kGAKeyJobProfileDatabase2); }, 6},
        {"action list database", "", [](const GADoc& d) { PutWayhold(d, kGAKeyActionListDatabase); }, 5},
        {"action list database in a global change file", "/tmp/lists.pvgc",
         [](const GADoc& d) { PutWayhold(d, kGAKeyActionListDatabase); }, 11},
        {"action list database in a PDF file", "/tmp/lists.pdf",
         [](const GADoc& d) { PutWayhold(d, kGAKeyActionListDatabase); }, 5},
        {"global change file without action lists", "/tmp/lists.pvgc", [](const GADoc&) {}, 4},
        {"library colour file", "/tmp/colours.pvlc", [](const GADoc&) {}, 12},
        {"library colour file beats action lists", "/tmp/colours.pvlc",
         [](const GADoc& d) { PutWayhold(d, kGAKeyActionListDatabase); }, 12},
        {"relative path", "colours.pvlc", [](const GADoc&) {}, 4},
        {"certified workflow", "", [](const GADoc& d) { Private(d).Put(GName("VarnetWF"), Dict(d)); }, 7},
        {"output intent template", "",
         [](const GADoc& d) { Private(d).Put(GName("OutputIntentTemplate"), Dict(d)); }, 10},
        {"workflow beats output intent", "",
         [](const GADoc& d) {
             // The entry that loses is written first, so the answer cannot come from a rule that
             // simply takes the latest entry.
             Private(d).Put(GName("OutputIntentTemplate"), Dict(d));
             Private(d).Put(GName("VarnetWF"), Dict(d));
         },
         7},
        {"private entry that is no dictionary", "",
         [](const GADoc& d) {
             // The entry is put into the catalog directly. Private would try to fetch it as a
             // dictionary, which a number is not.
             GADict catalog;
             d.GetCatalog(catalog);
             catalog.Put(kGAKeyPalvennePrivate, GANumber(d, 1, kGADirect));
         },
         4},
    };
    for (const auto& c : cases) {
        // Every row gets a document of its own, so no entry is carried over from the row before.
        GADoc doc(new PathDocImp(c.path));
        doc.Open();
        c.setUp(doc);
        EXPECT_EQ(GAGetDocumentKind(doc), c.kind) << c.what;
        // These two questions must agree with the kind in every row. The row with an edit log and
        // a report database dictionary has kind 3, so the answer there is false although the entry
        // exists.
        EXPECT_EQ(GAIsReportDatabaseDict(doc), c.kind == 1) << c.what;
        EXPECT_EQ(GAIsReportDatabaseStream(doc), c.kind == 2) << c.what;
        doc.Close();
    }
}

TEST_F(GADocInfoTest, EachTestReadsItsOwnEntry) {
    // The path already has the ending of a global change file. Whether the file question says yes
    // therefore depends on the action list entry alone.
    GADoc doc(new PathDocImp("/tmp/lists.pvgc"));
    doc.Open();
    const Answers none = Ask(doc);
    EXPECT_EQ(none.kind, 4);
    EXPECT_FALSE(none.editLog || none.package || none.actionList || none.actionListFile || none.libraryColor ||
                 none.jobProfile || none.varnet || none.outputIntent);

    // Null values again: for the edit log and the package it is enough that the key is there.
    Private(doc).Put(GName("EditLog"), GAObject());
    Private(doc).Put(kGAKeyPDFPackage, GAObject());
    PutWayhold(doc, kGAKeyActionListDatabase);
    Private(doc).Put(kGAKeyJobProfile2, Dict(doc));
    Private(doc).Put(GName("VarnetWF"), Dict(doc));
    Private(doc).Put(GName("OutputIntentTemplate"), Dict(doc));
    const Answers all = Ask(doc);
    // The kind names only the first rule that fits, here the edit log, while the single questions
    // below still answer yes for the other entries.
    EXPECT_EQ(all.kind, 3);
    EXPECT_TRUE(all.editLog && all.package && all.actionList && all.actionListFile && all.jobProfile &&
                all.varnet && all.outputIntent);
    // This question goes by the path, and a path ending in .pvgc is not a library colour file
    // whatever the entries say.
    EXPECT_FALSE(all.libraryColor);

    // A report database, whatever its form, takes the job profile away.
    PutReportStream(doc, GANumber(doc, 1, kGADirect));
    // The stream has version 1, which gives no report database kind, but its mere presence is
    // enough to deny the job profile.
    EXPECT_FALSE(GAIsJobProfileDocument(doc));
    // "Wayhold" that is no dictionary holds no action lists.
    Private(doc).Put(kGAKeyWayhold, Array(doc));
    // The array replaces the whole Wayhold dictionary, and the key for the action lists goes with
    // it. The file question fails too, although the path has not changed.
    EXPECT_FALSE(GAIsActionListDatabase(doc));
    EXPECT_FALSE(GAIsActionListDatabaseFile(doc));
    doc.Close();
}

TEST_F(GADocInfoTest, AnUnsavedDocumentIsNeverAFileKind) {
    PutWayhold(fDoc, kGAKeyActionListDatabase);
    EXPECT_TRUE(fDoc.PathName().GetString().IsEmpty());
    // With the entry but no path the kind stays 5. Kind 11 would also need the file ending.
    EXPECT_EQ(GAGetDocumentKind(fDoc), 5);
    EXPECT_FALSE(GAIsActionListDatabaseFile(fDoc));
    EXPECT_FALSE(GAIsLibraryColorFile(fDoc));
}

TEST_F(GADocInfoTest, AnUnreadableInfoDictionaryCountsAsAbsent) {
    // Runs both forms of a bad Info: one that throws and one that is a number.
    for (const bool fail : {true, false}) {
        GADoc doc(new OddInfoDocImp(fail));
        doc.Open();
        Private(doc).Put(kGAKeyJobProfile, Dict(doc));
        // Info is looked at for the Creator and Producer rules. Its failure must neither escape to
        // the caller nor end the search, so the job profile is still found and gives 6.
        EXPECT_EQ(GAGetDocumentKind(doc), 6) << fail;
        doc.Close();
    }
}

}  // namespace
