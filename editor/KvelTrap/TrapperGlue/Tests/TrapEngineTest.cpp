// The engine glue: functor choice and parameters, rule templates from a
// ticket, and the colour-pair table of a page of flat colours.
#include <gtest/gtest.h>

#include <cmath>

#include "TException.h"
#include "TLightnessFunctor.h"
#include "TReverseFunctors.h"
#include "TrapEngine.h"
#include "TrapperTestSupport.h"

namespace {

using namespace TrapperGlue;
using namespace TrapTickets;
using Trapper::TAction;
using Trapper::TFillRef;
using traptest::Cmyk;
using traptest::Tints;

// Tint fills whose selectors match by kind: process inks by name and
// density, spot inks, images.
class PageDataBase : public traptest::TintDataBase {
public:
    using TintDataBase::TintDataBase;
    // Tints are percentages and selector densities are fractions, so 0.98 asks for at least 98. A
    // negative density counts as no minimum. The kinds follow MakeFillSelector: 1 for process
    // inks, 2 for the spot ink, 4 for images, and 0 matches every fill.
    bool MatchesSelector(TFillRef f, const Trapper::TFillSelector& s) override {
        const Tints t = At(f);
        const double density = s.minimalDensity < 0 ? 0 : s.minimalDensity * 100;
        switch (s.kind) {
            case 0: return true;
            case 1: {
                static const char* const kNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};
                for (int i = 0; i < 4; ++i) {
                    // The null test comes first because a std::string must not be built from a
                    // null pointer. No name and "*" both accept any of the four process inks.
                    const bool named = !s.FirstName() || std::string(s.FirstName()) == "*" ||
                                       std::string(s.FirstName()) == kNames[i];
                    // The test for more than zero keeps an absent ink from matching when the
                    // minimum is 0. One ink that fits is enough, so the cyan and magenta square
                    // matches either name.
                    if (named && t.v[i] > 0 && t.v[i] >= density) return true;
                }
                return false;
            }
            case 2: return t.v[4] > 0 && t.v[4] >= density;
            case 4: return IsImage(f);
            default: return false;
        }
    }
};

// Supplies the database that the engine asks for through GetDataBase. It keeps only a reference,
// so the page must outlive the engine; the tests declare the page first for that reason.
class PageEngine : public TrapEngine {
public:
    explicit PageEngine(Trapper::TDataBase& db) : fDataBase(db) {}
    const Trapper::TDataBase* GetDataBase() const override { return &fDataBase; }
    Trapper::TDataBase* GetDataBase() override { return &fDataBase; }

private:
    Trapper::TDataBase& fDataBase;
};

// A row of abutting squares: cyan, magenta, yellow, black, cyan and
// magenta, a spot ink, white, a cyan and magenta tint.
struct Page {
    static constexpr int kCount = 8;
    // The database is built from the map's graph, so map has to stay declared before db: members
    // are initialised in the order of declaration.
    Page() : map(Boxes()), db(map.graph.get()) {
        // The index in this list is the position in the row, and the tests name colours by it: 2
        // is yellow, 3 black, 6 white. The fifth number of a tint is the spot ink.
        const Tints tints[kCount] = {Cmyk(100, 0, 0, 0),    Cmyk(0, 100, 0, 0), Cmyk(0, 0, 100, 0),
                                     Cmyk(0, 0, 0, 100),    Cmyk(100, 100, 0, 0), Cmyk(0, 0, 0, 0, 100),
                                     Cmyk(0, 0, 0, 0),      Cmyk(40, 30, 0, 0)};
        for (int i = 0; i < kCount; ++i) {
            // Probes the centre of each square, for instance (250, 50) for yellow, well away from
            // the shared edges.
            fills[i] = map.FillAt(i * 100 + 50, 50);
            db.tints[fills[i]] = tints[i];
        }
    }
    // Static because it runs while the first member is being initialised. Each box ends where the
    // next begins, box 2 spanning 200 to 300, so neighbours share an edge.
    static std::vector<traptest::Box> Boxes() {
        std::vector<traptest::Box> boxes;
        for (int i = 0; i < kCount; ++i) boxes.push_back({i * 100, 0, i * 100 + 100, 100});
        return boxes;
    }
    traptest::RectMap map;
    PageDataBase db;
    TFillRef fills[kCount];
};

// The cast trusts the caller: the name must belong to an int32_t parameter that exists, since the
// pointer is read without a null test.
int32_t IntParameter(const Trapper::TRuleFunctor* f, const char* name) {
    return *static_cast<const int32_t*>(f->GetParameter(name));
}

// Checks the early return of SelectFunctor: the reverse functor gets the two directions, and the
// other functor is left alone.
TEST(TrapperGlue, ReverseTicketsSelectTheReverseFunctor) {
    Page page;
    PageEngine engine(page.db);
    TrapTicket t;
    t.SetReverseTrapping(true);
    t.SetImageTrapping(TrapTicket::ImageTrapDirection::AlwaysToImage);
    t.SetReverseTrapDirection(TrapTicket::ReverseTrapDirection::IntoDarkest);
    ASSERT_TRUE(engine.Configure(t, MillimetresToEngineUnits));
    const Trapper::TRuleFunctor* f = engine.GetSelectedFunctor();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetName(), "TRP_TPreventOverprintFunctor");
    EXPECT_EQ(IntParameter(f, "ctdirection"), 2);
    EXPECT_EQ(IntParameter(f, "trapdirection"), 1);
    // SelectFunctor does not set this one, so 6 is the functor's own value.
    EXPECT_EQ(IntParameter(f, "numsamples"), 6);
    // The lightness functor of the registry keeps its defaults.
    const Trapper::TRuleFunctor* lightness = engine.GetRegistry()->At(engine.GetRegistry()->Find("trp_tlightnessfunctor"));
    ASSERT_NE(lightness, nullptr);
    // The values here show that the reverse branch never reached the lightness settings. The
    // lower-case name above also shows that Find ignores case.
    EXPECT_EQ(IntParameter(lightness, "smalldensitydelta"), 10);
    EXPECT_EQ(IntParameter(lightness, "ctdirection"), 0);
}

TEST(TrapperGlue, LightnessParametersAndSamplingDistances) {
    struct Case {
        double inkDifference, trapDistance;
        int32_t densityDelta;
        double peek, minSample;
        int32_t units;
    };
    // The first case hits the rounding tie, 12.5 to 13, and a short distance where half of 567 is
    // the smaller peek distance. In the second, half of 2835 exceeds 0.2 mm, so the peek distance
    // stops at 567. The minimum sample distance is 0.1 mm, or 283, in both.
    const Case cases[] = {{0.125, 0.2, 13, 283.5, 283, 567}, {0.124, 1.0, 12, 567, 283, 2835}};
    for (const Case& k : cases) {
        Page page;
        PageEngine engine(page.db);
        TrapTicket t;
        t.SetMinimumInkDifference(k.inkDifference);
        t.SetTrapDistance(k.trapDistance);
        t.SetAlsoPullbackLightInks(true);
        t.SetTrapInksToInkSequence(TrapTicket::InkSequenceMode::OpaqueAndSpotInks);
        t.SetImageTrapColor(TrapTicket::ImageTrapType::Flat);
        ASSERT_TRUE(engine.Configure(t, MillimetresToEngineUnits));
        auto* f = dynamic_cast<const Trapper::TLightnessFunctor*>(engine.GetSelectedFunctor());
        // The cast gives null for a functor of another class, so this also proves that the
        // lightness functor was selected.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(IntParameter(f, "smalldensitydelta"), k.densityDelta);
        EXPECT_EQ(f->GetPeekDistance(), k.peek);
        EXPECT_EQ(f->GetFineSpacing(), k.minSample);
        EXPECT_EQ(f->GetPullbackRatio(), 100.0);
        EXPECT_EQ(IntParameter(f, "inkopacitymode"), 1);
        EXPECT_TRUE(*static_cast<const bool*>(f->GetParameter("computetrappaints")));
        const Trapper::TEngineParameters& p = engine.GetParameters();
        EXPECT_EQ(p.trapDistance, k.units);
        EXPECT_EQ(p.pullbackTrapDistance, k.units);
        EXPECT_EQ(p.imageTrapColor, 3);
        EXPECT_EQ(p.defaultJoinMode, 3);
        // The ticket leaves these at its defaults, which the conversion helpers map: centre
        // truncation to 2, tangential caps to 3, rounded corners to 1.
        EXPECT_EQ(p.defaultTruncation, 2);
        EXPECT_EQ(p.defaultEndCaps, 3);
        EXPECT_EQ(p.defaultCorners, 1);
        EXPECT_EQ(p.paintMode, 0);
        EXPECT_NE(engine.GetPairTable(), nullptr);
    }
}

TEST(TrapperGlue, TemplatesFromTheTicket) {
    Page page;
    PageEngine engine(page.db);
    std::vector<Trapper::TRuleTemplate> out;
    // BuildRules needs no earlier Configure, since it works from the ticket and the converter
    // alone.
    engine.BuildRules(TrapTicket(), MillimetresToEngineUnits, out);
    EXPECT_TRUE(out.empty());
    TrapTicket rich;
    rich.SetPullbackMode(TrapTicket::PullbackMode::RichBlackOnly);
    engine.BuildRules(rich, MillimetresToEngineUnits, out);
    ASSERT_EQ(out.size(), 2u);
    // The general ban comes first and matches any colour; the black template that allows pullback
    // follows it.
    EXPECT_EQ(out[0].pullbackMode, 0);
    EXPECT_EQ(out[0].second.kind, 0);
    EXPECT_EQ(out[1].pullbackMode, 1);
    EXPECT_EQ(out[1].second.kind, 1);
    EXPECT_STREQ(out[1].second.FirstName(), "Black");
    EXPECT_EQ(out[1].second.minimalDensity, 0.98);
    // BuildRules appends, so the list must be emptied before the next ticket for the indices below
    // to hold.
    out.clear();
    TrapTicket all;
    all.SetBlackDistanceOn(true);
    all.SetBlackDistance(0.5);
    all.SetSpotDistanceOn(true);
    all.SetImageDistanceOn(true);
    all.SetPullbackDistanceOn(true);
    all.SetPullbackDistance(1.0);
    all.SetDontTrapImageToImage(true);
    all.SetBlackTruncationOn(true);
    all.SetBlackTruncation(Truncation::OnEdge);
    Rule rule;
    Ink image, spot;
    image.SetType(Ink::Type::Image);
    image.SetMinimalDensity(0.5);
    image.SetPure(true);
    spot.SetType(Ink::Type::SpotInk);
    spot.SetName(u"Gold");
    spot.SetMinimalDensity(0.25);
    rule.SetFromInk(image);
    rule.SetToInk(spot);
    // Each exception sets only what its type needs. The distance and the miter limit are left
    // unset, so the values expected below, 0.2 mm as 567 units and 4.0, are the defaults that come
    // with the type.
    std::vector<Exception> list(5);
    list[0].SetType(Exception::Type::PullBack);
    list[0].SetDecision(Exception::Decision::Force);
    list[1].SetType(Exception::Type::TrapDistance);
    list[2].SetType(Exception::Type::TrapCorners);
    list[2].SetCorners(Corners::Mitered);
    list[3].SetType(Exception::Type::EndCaps);
    list[3].SetCaps(Caps::Round);
    list[4].SetType(Exception::Type::PullBackFillingMode);
    rule.SetExceptions(list.begin(), list.end());
    all.AddRule(rule);
    engine.BuildRules(all, MillimetresToEngineUnits, out);
    // Six templates come from the switches, in the order black, spot, image and pullback distance,
    // image to image, black truncation. The rule is the seventh. Pullback stays allowed, so it
    // adds none.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].trapDistance, 1417);
    EXPECT_EQ(out[1].second.kind, 2);
    EXPECT_EQ(out[1].second.FirstName(), nullptr);
    EXPECT_EQ(out[2].second.kind, 4);
    EXPECT_EQ(out[3].pullbackTrapDistance, 2835);
    EXPECT_EQ(out[4].first.kind, 4);
    EXPECT_EQ(out[4].trapMode + out[4].pullbackMode + out[4].reverseMode, 0);
    EXPECT_EQ(out[5].truncation, 1);
    const Trapper::TRuleTemplate& r = out[6];
    EXPECT_EQ(r.first.kind, 4);
    EXPECT_EQ(r.first.FirstName(), nullptr);
    // The density of 0.5 and the pure flag set on the image ink are dropped, as only process and
    // spot inks carry them over.
    EXPECT_EQ(r.first.minimalDensity, -1.0);
    EXPECT_FALSE(r.first.pure);
    EXPECT_STREQ(r.second.FirstName(), "Gold");
    EXPECT_EQ(r.second.minimalDensity, 0.25);
    // No exception touched the trap mode, so this is the template's default, while the forced
    // pullback arrives as 2.
    EXPECT_EQ(r.trapMode, 1);
    EXPECT_EQ(r.pullbackMode, 2);
    EXPECT_EQ(r.trapDistance, 567);
    EXPECT_EQ(r.corners, 2);
    EXPECT_EQ(r.miterLimit, 4.0);
    EXPECT_EQ(r.endCaps, 2);
    // Any process ink is "*".
    Ink any;
    any.SetType(Ink::Type::ProcessInk);
    EXPECT_STREQ(TrapEngine::MakeFillSelector(any).FirstName(), "*");
    // The ink's own density of 0 is copied, in place of the selector's default of -1.
    EXPECT_EQ(TrapEngine::MakeFillSelector(any).minimalDensity, 0.0);
}

TEST(TrapperGlue, ValuesBeyondTheEngineAreRefused) {
    EXPECT_EQ(MillimetresToEngineUnits(0.2), 567);
    // Rounding is symmetric around zero, so a negative distance mirrors the positive one.
    EXPECT_EQ(MillimetresToEngineUnits(-0.2), -567);
    // 1e9 is finite but comes to about 2.8e12 units, beyond 32 bits, so the range check catches it
    // and not the finite check.
    for (double bad : {std::nan(""), HUGE_VAL, 1e9})
        EXPECT_THROW(MillimetresToEngineUnits(bad), ADT::TAccessException) << bad;
    Page page;
    PageEngine engine(page.db);
    // A first successful run supplies the table that the refused tickets must leave in place.
    ASSERT_TRUE(engine.Configure(TrapTicket(), MillimetresToEngineUnits));
    const int32_t before = engine.GetParameters().trapDistance;
    Trapper::TRuleTable* table = engine.GetPairTable();
    struct Case {
        void (*change)(TrapTicket&);
    };
    // Each ticket fails at a different step: the trap distance in Configure itself, the ink
    // difference in SelectFunctor, the black distance in BuildRules. All three come before
    // SetPairTable, so the table pointer stays the same.
    const Case cases[] = {{[](TrapTicket& t) { t.SetTrapDistance(1e12); }},
                          {[](TrapTicket& t) { t.SetMinimumInkDifference(1e300); }},
                          {[](TrapTicket& t) { t.SetBlackDistanceOn(true), t.SetBlackDistance(-1e10); }}};
    for (const Case& k : cases) {
        TrapTicket t;
        k.change(t);
        EXPECT_FALSE(engine.Configure(t, MillimetresToEngineUnits));
        EXPECT_FALSE(engine.LastError().empty());
        EXPECT_EQ(engine.GetPairTable(), table);
    }
    EXPECT_EQ(engine.GetParameters().trapDistance, before);
    // An empty std::function throws its own exception type, which the handler in Configure does
    // not catch.
    EXPECT_THROW(engine.Configure(TrapTicket(), UnitConverter()), std::bad_function_call);
}

// The lightness rules for two flat tint colours, worked out here from the
// tints: the ink counts over the threshold, the lighter colour spreading
// into the darker, and the trap lightness test. No pair of this page
// pulls an ink back, which the oracle checks.
struct Expected {
    // The direction is 1 when the second colour spreads into the first and 2 when the first
    // spreads into the second. The defaults stand for a pair that needs no decision.
    bool valid = false, trap = false;
    int32_t direction = 0;
};

Expected LightnessRules(const Tints& a, const Tints& b) {
    using DB = traptest::TintDataBase;
    bool common = false;
    for (int i = 0; i < 5; ++i) common = common || (a.v[i] > 1 && b.v[i] > 1);
    // A shared ink raises the bar from 1 to 10 percent. Neighbouring squares of the page have no
    // ink in common, so 1 applies between them.
    const double threshold = common ? 10 : 1;
    int ka = 0, kb = 0;
    for (int i = 0; i < 5; ++i) {
        // Counts the inks that are clearly stronger in a, and the next line those stronger in b.
        // Cyan against magenta gives 1 and 1.
        ka += a.v[i] - b.v[i] > threshold;
        kb += b.v[i] - a.v[i] > threshold;
    }
    Expected e;
    // A pair counts when each side has an ink the other lacks, or when one side has two more. The
    // spot ink against white gives 1 and 0 and stays undecided; white against the cyan and magenta
    // tint gives 0 and 2 and is decided.
    if (!((ka > 0 && kb > 0) || ka > 1 || kb > 1)) return e;
    const double la = DB::LightnessOf(a), lb = DB::LightnessOf(b);
    // Equal lightness makes b the spreading colour, hence direction 1.
    const bool aSpreads = lb < la;
    const Tints& s = aSpreads ? a : b;
    const Tints& r = aSpreads ? b : a;
    const double ls = aSpreads ? la : lb, lr = aSpreads ? lb : la;
    const int ks = aSpreads ? ka : kb, kr = aSpreads ? kb : ka;
    e.direction = aSpreads ? 2 : 1;
    if (kr > 1 && ls - lr > 45.0) {
        // Pulling the receiving colour's strongest ink back must not
        // lighten the overlap by a fifth of the difference.
        int ink = 0;
        // The strict comparison keeps the first of equal inks, so cyan is chosen for 100 cyan and
        // 100 magenta.
        for (int i = 1; i < 5; ++i)
            if (r.v[i] > r.v[ink]) ink = i;
        Tints pulled = r;
        pulled.v[ink] = 0;
        const double u = DB::LightnessOf(DB::Max(s, pulled));
        EXPECT_GE((u - lr) / (ls - lr), 0.2) << "a pullback case: not covered here";
    }
    if (ks > 0 && kr > 0) {
        const double q = DB::LightnessOf(DB::Min(s, r));
        // Here u is how much darker the overlap is than the receiving colour, and x how much
        // lighter the shared part is than the spreading one.
        const double u = lr - DB::LightnessOf(DB::Max(s, r)), x = q - ls;
        const double window = 14;
        // A trap is certain when u does not exceed x. Otherwise x must come within 14 of u: for u
        // = 20, x = 7 passes and x = 5 does not. A shared part of lightness 50 or less also needs
        // x to be at least 3.5, so u = 10 with x = 3 traps at q = 60 but not at q = 40.
        if (u <= x || q > 99.99 || (q <= 50 && x >= 3.5 && x > u - window) || (q > 50 && x > u - window))
            e.trap = true;
    }
    // Without a trap, a spreading colour with two or more stronger inks against at most one swaps
    // roles with the other. Subtracting from 3 turns 1 into 2 and 2 into 1.
    if (!e.trap && ks >= 2 && kr <= 1) e.direction = 3 - e.direction;
    e.valid = true;
    return e;
}

TEST(TrapperGlue, EveryPairOfThePageDecidesAsTheTintsSay) {
    Page page;
    PageEngine engine(page.db);
    ASSERT_TRUE(engine.Configure(TrapTicket(), MillimetresToEngineUnits));
    int traps = 0;
    // Goes by the boundaries of the map, so the order of each pair is the one the map gives, and
    // the expected direction is worked out for that same order.
    for (const Trapper::TBoundary& boundary : page.map.Boundaries()) {
        TFillRef a = Trapper::BoundaryFill(boundary, 0), b = Trapper::BoundaryFill(boundary, 1);
        TAction d;
        engine.GetPairTable()->Decide(d, a, b, static_cast<const Trapper::TCollapsion*>(nullptr));
        const Expected e = LightnessRules(page.db.At(a), page.db.At(b));
        EXPECT_EQ(d.IsValid(), e.valid);
        EXPECT_EQ(d.IsTrap(), e.trap);
        // A direction only means something for a valid decision.
        if (e.valid) { EXPECT_EQ(d.DirectionCode(), e.direction); }
        traps += e.trap;
    }
    // Guards against a loop that agrees only because nothing on the page traps.
    EXPECT_GE(traps, 5);
}

// The decision of every pair of the page as the lightness functor gives it
// for the pair in the table's order.
TEST(TrapperGlue, ADefaultTicketDecidesEveryPairAsTheLightnessRules) {
    Page page;
    PageEngine engine(page.db);
    ASSERT_TRUE(engine.Configure(TrapTicket(), MillimetresToEngineUnits));
    // A separate functor on the same database, asked directly, shows whether the path through the
    // templates and the table alters a decision.
    Trapper::TLightnessFunctor reference(&page.db);
    int32_t sens = 10;
    reference.SetParameter("smalldensitydelta", &sens);
    Trapper::TRuleTable& table = *engine.GetPairTable();
    int pairs = 0, traps = 0;
    for (int i = 0; i + 1 < Page::kCount; ++i) {
        TFillRef a = page.fills[i], b = page.fills[i + 1];
        TAction fromTable, expected;
        table.Decide(fromTable, a, b, static_cast<const Trapper::TCollapsion*>(nullptr));
        reference.Evaluate(expected, a, b, nullptr);
        EXPECT_EQ(fromTable.IsValid(), expected.IsValid()) << i;
        // For an undecided pair only the validity is compared.
        if (!expected.IsValid()) continue;
        ++pairs;
        traps += fromTable.IsTrap();
        // Only the low four bits are compared; other flags may differ between the table and the
        // bare functor.
        EXPECT_EQ(fromTable.flags & 0xf, expected.flags & 0xf) << i;
        EXPECT_EQ(fromTable.DirectionCode(), expected.DirectionCode()) << i;
    }
    // The row has seven neighbouring pairs. The spot ink against white is undecided, which leaves
    // six.
    EXPECT_GE(pairs, 6);
    EXPECT_GE(traps, 4);
    // Cyan against magenta: the lighter magenta spreads into cyan.
    TAction cm;
    table.Decide(cm, page.fills[0], page.fills[1], static_cast<const Trapper::TCollapsion*>(nullptr));
    EXPECT_TRUE(cm.IsTrap());
    EXPECT_EQ(cm.DirectionCode(), 1);
}

TEST(TrapperGlue, ReversePullbackAndRuleTicketsChangeTheDecisions) {
    // Every call builds its own page and engine, so no ticket influences the next. The argument
    // order counts, because the direction code depends on which fill comes first.
    auto decide = [](const TrapTicket& t, int i, int j) {
        Page page;
        PageEngine engine(page.db);
        // EXPECT and not ASSERT, as a fatal assertion needs a function that returns void and this
        // lambda returns the decision.
        EXPECT_TRUE(engine.Configure(t, MillimetresToEngineUnits));
        TAction d;
        engine.GetPairTable()->Decide(d, page.fills[i], page.fills[j], static_cast<const Trapper::TCollapsion*>(nullptr));
        return d;
    };
    TrapTicket reverse;
    reverse.SetReverseTrapping(true);
    const TAction r = decide(reverse, 0, 1);
    EXPECT_TRUE(r.IsReverse());
    // The opposite of the default ticket, which gives 1 for the same cyan and magenta pair.
    EXPECT_EQ(r.DirectionCode(), 2);
    // Yellow into black: trapped by default, not under a rule that forbids
    // trapping into black.
    EXPECT_TRUE(decide(TrapTicket(), 2, 3).IsTrap());
    TrapTicket ruled;
    Rule rule;
    Ink black;
    black.SetType(Ink::Type::ProcessInk);
    black.SetProcessInkType(Ink::ProcessInkType::Black);
    // Only the second colour is set, so the rule covers whatever meets black.
    rule.SetToInk(black);
    std::vector<Exception> never(1);
    never[0].SetDecision(Exception::Decision::NotAllowed);
    rule.SetExceptions(never.begin(), never.end());
    ruled.AddRule(rule);
    const TAction ruledDecision = decide(ruled, 2, 3);
    // The rule takes away the trap but not the decision: the pair remains valid.
    EXPECT_TRUE(ruledDecision.IsValid());
    EXPECT_FALSE(ruledDecision.IsTrap());
    // A ticket rule that sets a trap distance into black.
    TrapTicket wide;
    wide.SetBlackDistanceOn(true);
    wide.SetBlackDistance(0.5);
    // 0.5 mm is 1417 units. Cyan against magenta has no black, so the template does not match and
    // the distance stays at -1.
    EXPECT_EQ(decide(wide, 2, 3).distance, 1417);
    EXPECT_EQ(decide(wide, 0, 1).distance, -1);
    // No pullback at all: the pairs that pull back when light inks may be
    // pulled back too lose their pullbacks.
    TrapTicket pulling;
    pulling.SetAlsoPullbackLightInks(true);
    TrapTicket none = pulling;
    // Copied from the pulling ticket, so the two differ only in the ban on pullback.
    none.SetPullbackMode(TrapTicket::PullbackMode::DontAllow);
    int pulled = 0;
    for (int i = 0; i < Page::kCount; ++i)
        for (int j = 0; j < Page::kCount; ++j) {
            // Keeps neighbours only, in both orders: seven edges give fourteen pairs.
            if (j != i + 1 && j != i - 1) continue;
            pulled += (decide(pulling, i, j).flags & TAction::kPullback) != 0;
            EXPECT_FALSE(decide(none, i, j).flags & TAction::kPullback) << i << " " << j;
        }
    // If the first ticket produced no pullback, the checks on the second would prove nothing.
    EXPECT_GT(pulled, 0);
}

}  // namespace
