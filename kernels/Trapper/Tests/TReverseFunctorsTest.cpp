// Reverse traps and the two-role functor.
#include <gtest/gtest.h>

#include "TReverseFunctors.h"
#include "TrapperTestSupport.h"

namespace {
namespace reverse {

using namespace Trapper;
using traptest::RectMap;
using traptest::TintDataBase;
using traptest::Tints;

Tints T(double c, double m, double y, double k) { return traptest::Cmyk(c, m, y, k); }

class RoleDataBase : public TintDataBase {
public:
    using TintDataBase::TintDataBase;
    // A role is held exactly when the pair of fill and role is in the set, so one fill can hold
    // several roles.
    bool HasRole(TFillRef f, int32_t role) override { return roles.count({f, role}) != 0; }
    std::set<std::pair<TFillRef, int32_t>> roles;
};

struct Pair : traptest::TwoFills<RoleDataBase> {
    TCollapsionList Edges() const { return TCollapsionList(TCollapsion::Boundary(Shared(), 0)); }
};

TEST(TrapReverseFunctor, FlatPairsByTrapDirection) {
    struct Case {
        Tints a, b;
        int32_t trapDirection;
        bool reverse;
        int32_t direction;
    };
    // Cyan (lightness 30) is darker than magenta (40).
    const Case cases[] = {
        {T(100, 0, 0, 0), T(0, 100, 0, 0), 0, true, 2}, {T(100, 0, 0, 0), T(0, 100, 0, 0), 1, true, 1},
        {T(100, 0, 0, 0), T(0, 100, 0, 0), 2, true, 4}, {T(0, 100, 0, 0), T(100, 0, 0, 0), 0, true, 1},
        {T(0, 100, 0, 0), T(100, 0, 0, 0), 1, true, 2}, {T(0, 100, 0, 0), T(100, 0, 0, 0), 2, true, 3},
        // Sharing all inks: no reverse trap.
        {T(50, 50, 0, 0), T(100, 100, 0, 0), 0, false, 0}, {T(0, 0, 0, 0.5), T(0, 100, 0, 0), 0, false, 0},
    };
    for (const Case& k : cases) {
        Pair p;
        p.db.tints[p.a] = k.a;
        p.db.tints[p.b] = k.b;
        TPreventOverprintFunctor f(&p.db);
        ASSERT_TRUE(f.SetParameter("TrapDirection", &k.trapDirection));
        TAction d;
        f.Evaluate(d, p.a, p.b, nullptr);
        EXPECT_EQ(d.IsReverse(), k.reverse);
        EXPECT_EQ(d.DirectionCode(), k.direction);
    }
}

TEST(TrapReverseFunctor, ContinuousPairsAreSampled) {
    Pair p;
    p.db.continuous.insert(p.a);
    p.db.tints[p.a] = T(50, 50, 0, 0);
    p.db.tints[p.b] = T(100, 100, 0, 0);
    TPreventOverprintFunctor f(&p.db);
    const TCollapsionList edges = p.Edges();
    ASSERT_EQ(edges.Count(), 1);
    TAction d;
    // Both fills consist of cyan and magenta, so the samples show no ink that one has and the
    // other lacks, and the action stays invalid.
    EXPECT_FALSE(f.Evaluate(d, p.a, p.b, &edges).IsValid());
    p.db.tints[p.b] = T(0, 0, 100, 0);
    f.Evaluate(d, p.a, p.b, &edges);
    EXPECT_TRUE(d.IsReverse());
    // The tints do not vary along the edge, so the samples agree and the share is the whole, 1.
    EXPECT_EQ(d.share, 1.0f);
    // The second fill, yellow, is the lighter: direction 2 by default; with
    // an image, the trap goes by the image parameter.
    EXPECT_EQ(d.DirectionCode(), 2);
    p.db.images.insert(p.a);
    for (auto [ct, direction] : {std::pair<int32_t, int32_t>{1, 2}, {2, 1}}) {
        ASSERT_TRUE(f.SetParameter("ctdirection", &ct));
        EXPECT_EQ(f.Evaluate(d, p.a, p.b, &edges).DirectionCode(), direction);
    }
    EXPECT_EQ(f.GetParameterType("numsamples"), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(f.GetParameter("numsamples")), 6);
    EXPECT_EQ(f.GetParameterType("window"), 0);
    // This asks for over a billion samples. The setter takes the number, and Evaluate still has to
    // return with the same answer.
    const int32_t huge = 1 << 30;
    ASSERT_TRUE(f.SetParameter("numsamples", &huge));
    EXPECT_TRUE(f.Evaluate(d, p.a, p.b, &edges).IsReverse());
}

TEST(TrapRUGFunctor, RolesDecide) {
    struct Case {
        std::vector<std::pair<int, int32_t>> roles;  // fill 0 = a, 1 = b
        bool trap;
        int32_t direction;
    };
    // A trap needs role 0 on one fill and role 1 on the other; direction 2 means that the first
    // fill has role 0. In the fourth case a holds both roles, which gives no trap, although role 0
    // on a and role 1 on b would give one by themselves.
    const Case cases[] = {{{{0, 0}, {1, 1}}, true, 2},
                          {{{1, 0}, {0, 1}}, true, 1},
                          {{{0, 0}, {1, 0}}, false, 0},
                          {{{0, 0}, {0, 1}, {1, 1}}, false, 0},
                          {{{0, 1}, {1, 1}}, false, 0},
                          {{}, false, 0}};
    for (const Case& k : cases) {
        Pair p;
        for (auto [which, role] : k.roles) p.db.roles.insert({which ? p.b : p.a, role});
        TRUGFunctor f(&p.db);
        TAction d;
        f.Evaluate(d, p.a, p.b, nullptr);
        EXPECT_EQ(d.IsTrap(), k.trap);
        EXPECT_EQ(d.DirectionCode(), k.direction);
        int32_t v = 1;
        EXPECT_FALSE(f.SetParameter("x", &v));
        EXPECT_EQ(f.GetParameter("x"), nullptr);
    }
}

}  // namespace reverse
}  // namespace
