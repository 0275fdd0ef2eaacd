/*
 * Implements the three kinds of snap particle and the comparisons between them. Cloning and
 * transforming go through the Make functions, so each yields a new shared particle and leaves the
 * source as it was. Equality and contact work on the base class and find the concrete kind by
 * dynamic_cast; the list searches at the end are built on these two tests.
 */
#include "Particles.h"

#include <cstdlib>

namespace KvelObj {

namespace {

// Widened to 64 bits first, because the difference of two int32_t values can overflow.
bool Near(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b) <= 1; }

}  // namespace

Particle::~Particle() = default;

ParticlePointer PointParticle::Clone() const { return MakePointParticle(fPoint); }

ParticlePointer PointParticle::Transform(const Transformation& t) const { return MakePointParticle(t.Apply(fPoint)); }

bool PointParticle::Equals(const Particle& other) const {
    const auto* o = dynamic_cast<const PointParticle*>(&other);
    return o != nullptr && o->fPoint == fPoint;
}

ParticlePointer XLineParticle::Clone() const { return MakeXLineParticle(fY); }

// Only the image of the point at x = 0 counts, and of that only its y. A quarter turn taking (x,
// y) to (-y, x) moves (0, 5) to (-5, 0), so the line y = 5 becomes the line y = 0.
ParticlePointer XLineParticle::Transform(const Transformation& t) const {
    return MakeXLineParticle(t.Apply(Point(0, fY)));
}

bool XLineParticle::Equals(const Particle& other) const {
    const auto* o = dynamic_cast<const XLineParticle*>(&other);
    return o != nullptr && o->fY == fY;
}

ParticlePointer YLineParticle::Clone() const { return MakeYLineParticle(fX); }

ParticlePointer YLineParticle::Transform(const Transformation& t) const {
    return MakeYLineParticle(t.Apply(Point(fX, 0)));
}

bool YLineParticle::Equals(const Particle& other) const {
    const auto* o = dynamic_cast<const YLineParticle*>(&other);
    return o != nullptr && o->fX == fX;
}

ParticlePointer MakePointParticle(const Point& p) { return ParticlePointer(new PointParticle(p)); }
ParticlePointer MakeXLineParticle(int32_t y) { return ParticlePointer(new XLineParticle(y)); }
ParticlePointer MakeXLineParticle(const Point& p) { return MakeXLineParticle(static_cast<int32_t>(p.y)); }
ParticlePointer MakeYLineParticle(int32_t x) { return ParticlePointer(new YLineParticle(x)); }
ParticlePointer MakeYLineParticle(const Point& p) { return MakeYLineParticle(static_cast<int32_t>(p.x)); }

bool Touches(const Particle& a, const Particle& b) {
    // At most one of the three pointers for each particle is set, since each cast is tried only
    // when the earlier ones failed.
    const auto* ap = dynamic_cast<const PointParticle*>(&a);
    const auto* ah = ap ? nullptr : dynamic_cast<const XLineParticle*>(&a);
    const auto* av = ap || ah ? nullptr : dynamic_cast<const YLineParticle*>(&a);
    const auto* bp = dynamic_cast<const PointParticle*>(&b);
    const auto* bh = bp ? nullptr : dynamic_cast<const XLineParticle*>(&b);
    const auto* bv = bp || bh ? nullptr : dynamic_cast<const YLineParticle*>(&b);
    // The y of a point or a horizontal line, the x of a point or a vertical line.
    const bool aHasY = ap || ah, bHasY = bp || bh, aHasX = ap || av, bHasX = bp || bv;
    // The 0 is a placeholder for a particle without that coordinate; the flags above keep it out
    // of every comparison.
    const int32_t ay = ap ? ap->GetPoint().y.value : (ah ? ah->GetY() : 0);
    const int32_t by = bp ? bp->GetPoint().y.value : (bh ? bh->GetY() : 0);
    const int32_t ax = ap ? ap->GetPoint().x.value : (av ? av->GetX() : 0);
    const int32_t bx = bp ? bp->GetPoint().x.value : (bv ? bv->GetX() : 0);
    // Two points must be near on both axes, so diagonal neighbours touch. Against a line only the
    // shared coordinate counts: the point (500, 11) touches the horizontal line at 10.
    if (ap && bp) return Near(ax, bx) && Near(ay, by);
    if (aHasY && bHasY && (ah || bh)) return Near(ay, by);
    if (aHasX && bHasX && (av || bv)) return Near(ax, bx);
    return false;
}

// Equality is asked from both sides because each Equals checks only whether the other particle
// casts to its own class. The list must hold no null pointers, as elements are dereferenced
// unchecked.
ParticleList::const_iterator FindEqualParticle(ParticleList::const_iterator first,
                                               ParticleList::const_iterator last, const Particle& particle) {
    for (; first != last; ++first)
        if ((*first)->Equals(particle) && particle.Equals(**first)) return first;
    return last;
}

bool ContainsParticle(const ParticleList& list, const Particle& particle) {
    return FindEqualParticle(list.begin(), list.end(), particle) != list.end();
}

bool AnyParticleTouches(const ParticleList& list, const Particle& particle) {
    for (const ParticlePointer& p : list)
        if (Touches(*p, particle)) return true;
    return false;
}

}  // namespace KvelObj
