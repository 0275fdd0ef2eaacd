/*
 * Decides whether a candidate profile is identical to a reference profile, or at least compatible,
 * meaning that it asks for no less. Both are copied into a scratch document, where version 2
 * copies are raised to the current revision so that their keys mean the same. The run refuses
 * unusable or differing versions, hands version 1 to a comparison of its own, and otherwise walks
 * categories, colour management and embedded lists in turn. The walk's steps share the two result
 * flags, only ever clear them, and return true to end the walk early.
 */
#include "GmtPCComparison.h"

#include <algorithm>
#include <map>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileRevision.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVersion1Settings.h"
#include "GmtPCOperators.h"

namespace {

constexpr int32_t kPcListsKey = 36101;


// Consulted only when a category is on in just one of the profiles, to learn whether any of its
// checks is on too. It is built on first use and kept until the program ends.
const std::map<int32_t, GTable<int32_t>>& PcCategoryRows() {
    static const std::map<int32_t, GTable<int32_t>>* table = [] {
        const std::vector<std::pair<int32_t, std::vector<int32_t>>> rows = {
            {1000, {3000, 3007, 3008, 3010, 3011, 3012, 3014, 3018}},
            {1030, {33002}},
            {1001, {4000, 4003, 4006, 4009, 4012, 4015, 4018}},
            {1002, {5000, 5005, 5007, 5009, 5011, 5013, 5015, 5017, 5019}},
            {1003, {6000}},
            {1033, {34003, 38020}},
            {1032, {34002}},
            {1004, {7001, 7002, 7003, 7006, 7009}},
            {1005, {8000, 8003, 8009, 8011}},
            {1007, {10000, 10001}},
            {1008, {11000, 11001, 11002, 11003, 11004, 11008, 11009, 11010, 11011}},
            {1009, {12000, 12003, 12005, 12007, 12016, 12017}},
            {1010, {13000, 13002, 13004, 13005, 35001}},
            {1011, {14000}},
            {1012, {15000, 15002, 15004, 15006}},
            {1013, {16000, 16002, 16004, 16006, 16008, 16011, 16014, 16015}},
            {1014, {17000, 17001, 17002, 17003}},
            {1015, {18000, 18001, 18002, 18003, 18004, 18005, 18008}},
            {1016, {19000, 19002, 19004, 19006, 19008, 19010, 19012, 19014}},
            {1017, {20000, 20001, 20002}},
            {1018, {21000, 21001, 21006}},
            {1019, {22000, 22002, 22005, 22008, 22009}},
            {1020, {23000, 23002, 23005, 23007, 23009, 23011}},
            {1021, {24000, 24003, 24004, 24005}},
            {1022, {25000, 25002, 25004, 25006, 25008, 31016, 33000}},
            {1023, {26000, 26006, 26013}},
            {1024, {27000, 27001, 27003}},
            {1031, {33003}},
            {1025, {28000, 28007, 28013, 28015}},
            {1026, {29000, 29001, 29002, 29003, 29004, 29005, 31017, 31012}},
            {1028, {37000, 31000, 31002, 31003, 31013, 31014, 31018}},
            {1029, {31001, 31011}},
        };
        auto* built = new std::map<int32_t, GTable<int32_t>>();
        for (const auto& row : rows) {
            GTable<int32_t>& keys = (*built)[row.first];
            for (int32_t key : row.second) keys.Append(key);
        }
        return built;
    }();
    return *table;
}

// The table is never deleted; callers hold it in a function static, so it is built once and
// outlives the operators that are given it.
const GTable<int32_t>* PcKeyTable(std::initializer_list<int32_t> keys) {
    auto* table = new GTable<int32_t>();
    for (int32_t key : keys) table->Append(key);
    return table;
}

}  // namespace

const GTable<int32_t>* GmtPCCategoryTable::ChecksOf(int32_t category) {
    const auto& table = PcCategoryRows();
    const auto found = table.find(category);
    return found == table.end() ? nullptr : &found->second;
}

// The walk over categories and checks; r is the reference copy, c the
// candidate copy.
struct GmtPCCategoryFunctions {
    using Kind = GComparatorBase::Operator;

    // The walk has no result of its own: it writes into the comparison's two flags. It must be
    // given the reference as r and the candidate as c, since nearly every rule below is one-sided.
    GmtPCComparison& self;
    const GmProfile* r;
    const GmProfile* c;

    // The return value is for the caller to pass on, so a failed step ends the whole walk.
    bool Fail() {
        self.compatible = self.identical = false;
        return true;
    }

    // The candidate may report a problem more severely, never more leniently.
    bool ReportLevelFails(int32_t check) {
        const int32_t rl = GmProfileBuild::ReadReportKind(*r, check);
        const int32_t cl = GmProfileBuild::ReadReportKind(*c, check);
        if (rl == cl) return false;
        self.identical = false;
        // A lower number is the more severe. Reference 2 with candidate 1 costs only identity,
        // while reference 1 with candidate 2 falls through and costs compatibility.
        if (cl == 0 || (cl == 1 && rl == 2)) return false;
        self.compatible = false;
        return true;
    }

    // A check on in both profiles is compared by report level first, then by its operator if it
    // has one. On in the reference alone it fails; on in the candidate alone it costs only
    // identity, because the candidate then merely tests more.
    bool Check(int32_t check, GmtPCOperator* op = nullptr) {
        // Callers create the operator before it is known whether the check is on, so it is owned
        // at once and deleted on every way out, compared or not.
        std::unique_ptr<GmtPCOperator> owned(op);
        const bool rOn = GmtPCRead::On(r, check), cOn = GmtPCRead::On(c, check);
        if (rOn && cOn) {
            if (ReportLevelFails(check)) return true;
            return owned ? owned->Compare(self.compatible, self.identical) : false;
        }
        if (rOn) return Fail();
        if (cOn) self.identical = false;
        return false;
    }

    // The function runs only when the category is on in both profiles, so the functions need not
    // test it themselves.
    bool Category(int32_t category, bool (GmtPCCategoryFunctions::*function)()) {
        const bool rOn = GmtPCRead::On(r, category), cOn = GmtPCRead::On(c, category);
        if (rOn && cOn) return (this->*function)();
        const GTable<int32_t>* checks = GmtPCCategoryTable::ChecksOf(category);
        // A category that is on but has no check on asks for nothing, so it costs the candidate
        // nothing. One active check is enough to fail.
        if (rOn) {
            for (int32_t i = 0; checks && i < checks->Count(); ++i)
                if (GmtPCRead::On(r, (*checks)[i])) return Fail();
            return false;
        }
        if (cOn) {
            // Extra checks of the candidate cost identity only, and the walk goes on.
            for (int32_t i = 0; checks && i < checks->Count(); ++i)
                if (GmtPCRead::On(c, (*checks)[i])) self.identical = false;
        }
        return false;
    }

    // These helpers keep the checks below short. The reference comes first in each operator, and
    // an operator passed to Check is deleted there.
    GmtPCOperator* Int(int32_t key, Kind kind) { return new GmtPCIntValue(r, c, key, kind); }
    GmtPCOperator* Real(int32_t key, Kind kind) { return new GmtPCRealValue(r, c, key, kind); }
    GmtPCOperator* Ignore(int32_t key) { return new GmtPCIgnoreCheck(r, c, key); }
    GmtPCOperator* Boxes(const GTable<int32_t>* keys) { return new GmtPCCheckBoxes(r, c, keys); }
    GmtPCOperator* And(GmtPCOperator* a, GmtPCOperator* b) { return new GmtPCAnd(a, b); }

    bool DocumentFormat() {
        static const GTable<int32_t>* trapped = PcKeyTable({3015, 3016, 3017});
        // The chain stops at the first check that returns true, and operators after it are not
        // even created. The other category functions are built the same way.
        return Check(3000, new GmtPCAcrobatVersions(r, c)) || Check(3007, Ignore(35000)) ||
               Check(3008, Int(3009, GmtPCKind::kEqual)) || Check(3010) || Check(3011) ||
               Check(3012, Int(3013, GmtPCKind::kEqual)) || Check(3014, Boxes(trapped)) || Check(3018);
    }

    bool DocumentInfo() {
        for (int32_t k = 0; k < 6; ++k) {
            // Each of the six checks is followed by two keys of its own: k = 2 gives check 4006
            // with keys 4007 and 4008.
            const int32_t check = 4000 + 3 * k;
            if (Check(check, new GmtPCDocInfo(r, c, check + 1, check + 2))) return true;
        }
        return Check(4018);
    }

    bool Security() {
        if (Check(5000, new GmtPCSecurityType(r, c))) return true;
        // Each check's value is in the key right after it, such as 5008 for check 5007.
        for (int32_t check = 5005; check <= 5019; check += 2)
            if (Check(check, Int(check + 1, GmtPCKind::kEqual))) return true;
        return false;
    }

    bool PageBoxLayout() { return Check(6000, new GmtPCPageBoxLayout(r, c)) || Check(38050); }

    bool PageSize() {
        // Key 7000 is a plain value with no switch or report level, so it is compared directly
        // instead of through Check, whichever page size checks are on.
        if (GmtPCIntValue(r, c, 7000, GmtPCKind::kEqual).Compare(self.compatible, self.identical)) return true;
        return Check(7001) || Check(7002) ||
               Check(7003, And(Real(7004, GmtPCKind::kEqual), Real(7005, GmtPCKind::kEqual))) ||
               Check(7006, And(Real(7007, GmtPCKind::kEqual), Real(7008, GmtPCKind::kEqual))) ||
               Check(7009, And(Real(7010, GmtPCKind::kEqual), Real(7011, GmtPCKind::kEqual)));
    }

    bool PageInfo() {
        return Check(8000, new GmtPCPageBoxes(r, c, 8001, 8002)) || Check(8003, new GmtPCNumberOfPages(r, c)) ||
               Check(8009, Int(8010, GmtPCKind::kEqual)) || Check(8011, new GmtPCTypeZone(r, c));
    }

    bool ScreenColor() { return Check(10000) || Check(10001); }

    bool ProcessColor() {
        return Check(11000, Ignore(40103)) || Check(11001) || Check(11002) || Check(11003) ||
               Check(11004, new GmtPCProcessInkProblem(r, c)) || Check(11008) || Check(11009) || Check(11010) ||
               Check(11011);
    }

    bool SpotColor() {
        if (Check(12000, new GmtPCPageBoxes(r, c, 12001, 12002)) ||
            Check(12003, new GmtPCPageBoxes(r, c, 12003, 12004)) || Check(12005, new GmtPCStringValue(r, c, 40100)) ||
            Check(12007, new GmtPCSeparations(r, c)) || Check(12016))
            return true;
        // Without a report level of its own.
        const bool rOn = GmtPCRead::On(r, 12017), cOn = GmtPCRead::On(c, 12017);
        // The same one-sided rule as in Check, with the comparison of report levels left out. When
        // the check is on in both profiles there is nothing further to compare.
        if (rOn && !cOn) return Fail();
        if (!rOn && cOn) self.identical = false;
        return false;
    }

    bool ICCColor() {
        return Check(13000, new GmtPCICCColor(r, c, 13001)) || Check(13002, new GmtPCICCColor(r, c, 13003)) ||
               Check(13004) || Check(13005) || Check(35001);
    }

    bool ColorRemap() { return Check(14000, new GmtPCColorRemap(r, c)); }

    bool SpotColorRemap() {
        // The text of each check is in the next key, so check 15002 is compared by key 15003.
        for (int32_t check = 15000; check <= 15006; check += 2)
            if (Check(check, new GmtPCStringValue(r, c, check + 1))) return true;
        return false;
    }

    bool RenderingParameters() {
        for (int32_t check = 16000; check <= 16006; check += 2)
            if (Check(check, new GmtPCRendPar(r, c, check + 1))) return true;
        return Check(16008, new GmtPCRendInt(r, c, 16009, 16010)) ||
               Check(16011, new GmtPCRendInt(r, c, 16012, 16013)) || Check(16014) || Check(16015);
    }

    bool Transparency() { return Check(17000) || Check(17001) || Check(17002) || Check(17003); }

    bool FontType() {
        return Check(18000, And(Ignore(34004), Ignore(34005))) || Check(18001, And(Ignore(34006), Ignore(34007))) ||
               Check(18002) || Check(18003) || Check(18004, new GmtPCDoubleByte(r, c)) ||
               Check(18005, new GmtPCFontVendor(r, c)) || Check(18008);
    }

    bool FontName() {
        for (int32_t check = 19000; check <= 19014; check += 2)
            if (Check(check, new GmtPCStringValue(r, c, check + 1))) return true;
        return false;
    }

    bool FontEmbedding() {
        return Check(34009) || Check(21000) || Check(21001, new GmtPCFontEmbed(r, c)) ||
               Check(21006, Int(21007, GmtPCKind::kEqual)) || Check(32000);
    }

    bool FontStyle() { return Check(20000) || Check(20001) || Check(20002); }

    bool Text() {
        // Limits are compared by an ordered relation rather than by equality, so values that
        // differ in the permitted direction do not fail.
        return Check(22000, Real(22001, GmtPCKind::kGreaterOrEqual)) ||
               Check(22002, And(Real(22003, GmtPCKind::kGreaterOrEqual), Int(22004, GmtPCKind::kLessOrEqual))) ||
               Check(22005, And(Ignore(22006), Real(22007, GmtPCKind::kGreaterOrEqual))) || Check(22008) || Check(22009);
    }

    bool LineArt() {
        return Check(23000, Real(23001, GmtPCKind::kGreaterOrEqual)) ||
               Check(23002, And(Real(23003, GmtPCKind::kGreaterOrEqual), Int(23004, GmtPCKind::kLessOrEqual))) ||
               Check(23005, Int(23006, GmtPCKind::kLessOrEqual)) || Check(23007, Real(23008, GmtPCKind::kLessOrEqual)) ||
               Check(23009, Real(23010, GmtPCKind::kGreaterOrEqual)) || Check(23011);
    }

    bool ImagePosition() {
        return Check(24000, new GmtPCImageRot(r, c)) || Check(24003) || Check(24004) ||
               Check(24005, new GmtPCImageScale(r, c));
    }

    bool ImageResolution() {
        struct Row {
            int32_t check, value;
            Kind kind;
            int32_t option, real;
        };
        static const Row kRows[4] = {{25000, 25001, GmtPCKind::kGreaterOrEqual, 38070, 38071},
                                     {25002, 25003, GmtPCKind::kLessOrEqual, 38072, 38073},
                                     {25004, 25005, GmtPCKind::kGreaterOrEqual, 38075, 38076},
                                     {25006, 25007, GmtPCKind::kLessOrEqual, 38077, 38078}};
        // Each row holds a limit twice, as a whole number and as a real number, and both use the
        // row's relation so that they give way in the same direction. Check 25002, for example,
        // compares 25003 and 38073 with kLessOrEqual.
        for (const Row& row : kRows)
            if (Check(row.check, And(Int(row.value, row.kind), And(Ignore(row.option), Real(row.real, row.kind)))))
                return true;
        return Check(25008, Ignore(31016)) || Check(33000);
    }

    bool ImageCompression() {
        static const GTable<int32_t>* colour = PcKeyTable({26001, 26003, 26002, 26004, 33001, 26005});
        static const GTable<int32_t>* bitonal = PcKeyTable({26007, 26008, 26009, 26010, 26011, 26012});
        return Check(26000, Boxes(colour)) || Check(26006, Boxes(bitonal)) ||
               Check(26013, Int(26014, GmtPCKind::kLessOrEqual));
    }

    bool OPI() { return Check(27000) || Check(27001, new GmtPCOPIType(r, c)) || Check(27003); }

    bool Annotations() {
        static const GTable<int32_t>* first = PcKeyTable({28001, 28002, 28003});
        static const GTable<int32_t>* second = PcKeyTable({28008, 28009, 28010, 28011, 28012, 34010, 34011});
        return Check(28000, Boxes(first)) || Check(28007, Boxes(second)) || Check(28013, Int(28014, GmtPCKind::kEqual)) ||
               Check(28015);
    }

    bool Metadata() {
        for (int32_t check : {29000, 29001, 29002, 29003, 29004, 29005, 31012, 31017})
            if (Check(check)) return true;
        return false;
    }

    // All thirteen keys must be on, both categories among them, and 28004 must be off; one
    // exception is enough to make the answer false.
    static bool ReportsAllAnnotations(const GmProfile* p) {
        for (int32_t key : {1025, 28000, 28001, 28002, 28003, 28007, 28008, 28009, 28010, 28011, 28012, 1026, 29000})
            if (!GmtPCRead::On(p, key)) return false;
        return !GmtPCRead::On(p, 28004);
    }
    static bool Severe(const GmProfile* p) { return GmtPCRead::On(p, 28100) && GmtPCRead::On(p, 28101) && GmtPCRead::On(p, 29100); }
    static bool Strong(const GmProfile* p) { return GmtPCRead::Int(p, 31105) == 1; }

    // A candidate without the check stands in when it reports every
    // annotation anyway, as severely as the reference asks.
    bool AnnotationsInPrintableArea() {
        const bool rOn = GmtPCRead::On(r, 31018), cOn = GmtPCRead::On(c, 31018);
        if (!rOn && !cOn) return false;
        if (!rOn) {
            if (!ReportsAllAnnotations(r) || (Strong(c) && !Severe(r))) self.identical = false;
            return false;
        }
        if (cOn) {
            // A reference that is not strong is met by any candidate with the check on. Only
            // identity can be lost, when the candidate is strong and the reference's annotation
            // checks do not make up for it.
            if (!Strong(r)) {
                if (Strong(c) && (!ReportsAllAnnotations(r) || !Severe(r))) self.identical = false;
                return false;
            }
            if (Strong(c)) return false;
            // The candidate has the check but not strongly enough, so its annotation checks must
            // cover the difference, here and at the end.
            if (!ReportsAllAnnotations(c)) return Fail();
        } else {
            if (!ReportsAllAnnotations(c)) return Fail();
            if (!Strong(r)) {
                // The candidate does the job by other checks, but more severely than the reference
                // asks, so the two are compatible without being identical.
                if (Severe(c)) self.identical = false;
                return false;
            }
        }
        // What is left is a strong reference and a candidate that reports all annotations by other
        // checks, so their severity decides.
        return Severe(c) ? false : Fail();
    }

    bool PDFX() {
        return Check(37000, new GmtPCPDFXVersion(r, c, 37001, 39000)) || Check(31000) ||
               Check(31002, new GmtPCPDFXVersion(r, c, 31004, 39001)) ||
               Check(31003, new GmtPCPDFXVersion(r, c, 30004, 39002)) || Check(31013) || Check(31014) ||
               AnnotationsInPrintableArea();
    }

    bool PDFXColor() { return Check(31001, new GmtPCPDFXOutputIntent(r, c)) || Check(31011); }
    bool DocumentCompression() { return Check(33002); }
    bool Layers() { return Check(33003); }
    bool PageSettings() { return Check(34003) || Check(38020, new GmtPCCloseToPageEdge(r, c)); }
    bool Multichannel() { return Check(34002); }

    // With 9295 on, the second side takes its settings from the first, so its own switch 9398 does
    // not count and 9298 alone decides.
    static bool ColorManaged(const GmProfile* p) { return GmtPCRead::On(p, 9298) || (!GmtPCRead::On(p, 9295) && GmtPCRead::On(p, 9398)); }

    // The eight keys of each side of a profile's colour settings, and the
    // keys their flags and names are read from after the substitutions.
    struct ColorKeys {
        int32_t first[8];
        int32_t second[8];
        // Holds only the keys that are replaced; a key without an entry is read as itself.
        std::map<int32_t, int32_t> source;
        int32_t Source(int32_t key) const {
            const auto found = source.find(key);
            return found == source.end() ? key : found->second;
        }
    };

    static ColorKeys ColorKeysOf(const GmProfile* p) {
        ColorKeys keys;
        const bool pairedFirst = GmtPCRead::On(p, 9299);
        // Pairing makes each odd key read its even neighbour: i = 0 to 7 gives 9300, 9300, 9302,
        // 9302, 9304, 9304, 9306, 9306.
        for (int32_t i = 0; i < 8; ++i) keys.first[i] = pairedFirst ? 9300 + (i / 2) * 2 : 9300 + i;
        if (pairedFirst) keys.source[9313] = 9312;
        if (GmtPCRead::On(p, 9295)) {
            for (int32_t i = 0; i < 8; ++i) keys.second[i] = keys.first[i];
            keys.source[9412] = 9312;
            // The first side's own replacement has to be entered before this line: with pairing
            // on, 9413 leads to 9313 and from there to 9312. Without pairing it stops at 9313.
            keys.source[9413] = keys.Source(9313);
            keys.source[9410] = 9310;
            keys.source[9411] = 9311;
        } else {
            const bool pairedSecond = GmtPCRead::On(p, 9399);
            for (int32_t i = 0; i < 8; ++i) keys.second[i] = pairedSecond ? 9400 + (i / 2) * 2 : 9400 + i;
            if (pairedSecond) keys.source[9413] = 9412;
        }
        return keys;
    }

    bool ColorManagement() {
        const bool rHas = ColorManaged(r), cHas = ColorManaged(c);
        // Taken unless both profiles are colour managed. A managed reference then fails, a managed
        // candidate costs only identity, and two unmanaged profiles leave the flags alone.
        if (rHas != cHas || !rHas) {
            if (rHas) self.compatible = self.identical = false;
            if (cHas) self.identical = false;
            return !self.compatible;
        }
        const ColorKeys rk = ColorKeysOf(r), ck = ColorKeysOf(c);
        // Comparing what the keys lead to, not how they are stored, lets different layouts match:
        // a reference paired on 9300 equals an unpaired candidate whose 9300 and 9301 hold the
        // same text. Any difference costs compatibility, as no profile counts as stricter than
        // another.
        for (int32_t i = 0; i < 8; ++i) {
            if (GmtPCRead::Text(r, rk.first[i]) != GmtPCRead::Text(c, ck.first[i]) || GmtPCRead::Text(r, rk.second[i]) != GmtPCRead::Text(c, ck.second[i])) {
                self.compatible = self.identical = false;
                break;
            }
        }
        if (self.compatible) {
            // Looked up through each profile's own replacements, since the two may pair or share
            // their sides differently. Key 9414 has none and is read directly.
            for (int32_t key : {9312, 9313, 9414, 9412, 9413})
                if (GmtPCRead::On(r, rk.Source(key)) != GmtPCRead::On(c, ck.Source(key))) self.compatible = self.identical = false;
            for (int32_t key : {9310, 9311, 9410, 9411})
                if (GmtPCRead::Text(r, rk.Source(key)) != GmtPCRead::Text(c, ck.Source(key))) self.compatible = self.identical = false;
        }
        return !self.compatible;
    }

    static GPathName ListPath(GmProfile* p, int32_t index) {
        GPathName path;
        p->GetEmbeddedListPath(kPcListsKey, index, path);
        return path;
    }

    // Byte for byte, in blocks. An element that holds no list file is an
    // error of the profile, as a list file that cannot be read is.
    static bool SameFiles(const GPathName& a, const GPathName& b) {
        // The exception leaves the comparison without a verdict, so a damaged profile is not
        // mistaken for one that merely differs.
        if (a.GetString().IsEmpty() || b.GetString().IsEmpty())
            throw GCustomException(2450, GString("An embedded action list of the profile cannot be read."));
        GFileInStream first(a), second(b);
        while (true) {
            GBuffer x, y;
            // The end reads as no bytes (some streams answer -1 there).
            const int32_t nx = std::max(first.Read(x, 4096), 0), ny = std::max(second.Read(y, 4096), 0);
            if (nx != ny || x != y) return false;
            // Both files ended in the same round after equal blocks, so they are equal; two empty
            // files are equal as well.
            if (nx == 0) return true;
        }
    }

    // The reference's lists must open the candidate's array in the same order. With reference A, B
    // the candidate A, B, C is compatible but not identical, while B, A, C fails at the first
    // index.
    bool ActionLists(GmProfile* rp, GmProfile* cp) {
        const bool rOn = GmtPCRead::On(r, 1034), cOn = GmtPCRead::On(c, 1034);
        const int32_t nr = rp->GetSettingArrayCount(kPcListsKey), nc = cp->GetSettingArrayCount(kPcListsKey);
        if (rOn && !cOn) {
            // The switch alone, with an empty array behind it, asks for nothing.
            if (nr > 0) self.compatible = self.identical = false;
        } else if (rOn && cOn) {
            if (nc < nr) {
                self.compatible = self.identical = false;
            } else {
                // The loop stops at the first differing file, so the later ones are not opened.
                for (int32_t i = 0; i < nr && self.compatible; ++i)
                    if (!SameFiles(ListPath(rp, i), ListPath(cp, i))) self.compatible = self.identical = false;
                if (nc > nr) self.identical = false;
            }
        } else if (!rOn && cOn && nc > 0) {
            self.identical = false;
        }
        return !self.compatible;
    }
};

GmtPCComparison::GmtPCComparison(const GmProfile* candidate, const GmProfile* reference)
    : fScratch(new GODocument(true)) {
    // Working on copies keeps the caller's profiles unchanged when the revision is raised below.
    const GADoc& doc = fScratch->GetGADoc();
    fCandidate.reset(new GmProfile(doc));
    fReference.reset(new GmProfile(doc));
    // An invalid profile is not copied: its copy reports no version.
    const auto copy = [](GmProfile& into, const GmProfile* from) {
        if (from && from->IsValid()) {
            // A copy that fails is emptied, so that Run refuses it rather than comparing a
            // half-filled profile.
            if (!into.CopyFrom(const_cast<GmProfile&>(*from))) into.Reload(GADict());
        } else {
            into.Reload(GADict());
        }
    };
    copy(*fCandidate, candidate);
    copy(*fReference, reference);
    int32_t cMajor = -1, cMinor = -1, rMajor = -1, rMinor = -1;
    fCandidate->GetVersion(cMajor, cMinor);
    fReference->GetVersion(rMajor, rMinor);
    // Revisions are raised only when both copies can be walked by category; version 1 copies stay
    // as they are for their own comparison.
    if (GmProfileBuild::PassesVersionGate(*fCandidate) && GmProfileBuild::PassesVersionGate(*fReference) &&
        cMajor == 2 && rMajor == 2) {
        if (cMinor != GmProfileBuild::kCurrentMinor) UpgradeProfileRevision(*fCandidate);
        if (rMinor != GmProfileBuild::kCurrentMinor) UpgradeProfileRevision(*fReference);
    }
}

GmtPCComparison::~GmtPCComparison() {
    // The profiles were built on the scratch document, so they are released before it.
    fCandidate.reset();
    fReference.reset();
    fScratch.reset();
}

void GmtPCComparison::Run() {
    int32_t cMajor = -1, cMinor = -1, rMajor = -1, rMinor = -1;
    fCandidate->GetVersion(cMajor, cMinor);
    fReference->GetVersion(rMajor, rMinor);
    // Profiles that fail here count as neither identical nor compatible, even when both are
    // invalid in the same way.
    if (!GmProfileBuild::PassesVersionGate(*fCandidate) || !GmProfileBuild::PassesVersionGate(*fReference) ||
        cMajor != rMajor || (cMajor != 1 && cMajor != 2)) {
        identical = compatible = false;
        return;
    }
    if (cMajor == 1) {
        // The version 1 comparison gives a single answer, so such profiles are either identical or
        // not compatible at all.
        identical = compatible = GmCompareVersion1Profiles(*fCandidate, *fReference);
        return;
    }
    CompareCategories();
}

bool GmtPCComparison::CompareCategories() {
    using F = GmtPCCategoryFunctions;
    // The order is reference, then candidate, the reverse of the constructor's parameters;
    // swapped, the verdict would answer the opposite question.
    GmtPCCategoryFunctions walk{*this, fReference.get(), fCandidate.get()};
    static const std::pair<int32_t, bool (F::*)()> kBefore[] = {
        {1000, &F::DocumentFormat}, {1001, &F::DocumentInfo}, {1002, &F::Security},
        {1003, &F::PageBoxLayout},  {1004, &F::PageSize},     {1005, &F::PageInfo}};
    static const std::pair<int32_t, bool (F::*)()> kAfter[] = {
        {1007, &F::ScreenColor},      {1008, &F::ProcessColor},     {1009, &F::SpotColor},
        {1010, &F::ICCColor},         {1011, &F::ColorRemap},       {1012, &F::SpotColorRemap},
        {1013, &F::RenderingParameters}, {1014, &F::Transparency},  {1015, &F::FontType},
        {1016, &F::FontName},         {1018, &F::FontEmbedding},    {1017, &F::FontStyle},
        {1019, &F::Text},             {1020, &F::LineArt},          {1021, &F::ImagePosition},
        {1022, &F::ImageResolution},  {1023, &F::ImageCompression}, {1024, &F::OPI},
        {1025, &F::Annotations},      {1026, &F::Metadata},         {1028, &F::PDFX},
        {1029, &F::PDFXColor},        {1030, &F::DocumentCompression}, {1031, &F::Layers},
        {1033, &F::PageSettings},     {1032, &F::Multichannel}};
    for (const auto& step : kBefore)
        if (walk.Category(step.first, step.second)) return true;
    // Colour management has no entry in the category table and tests its own switches, so it is
    // called directly between the two runs of categories.
    if (walk.ColorManagement()) return true;
    for (const auto& step : kAfter)
        if (walk.Category(step.first, step.second)) return true;
    // Coming last, this opens the list files only for profiles whose settings have not already
    // ended the walk.
    return walk.ActionLists(fReference.get(), fCandidate.get());
}
