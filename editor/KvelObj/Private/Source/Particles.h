#pragma once
// Snap particles: small immutable features that something snaps to or from.
// A point particle is a position, a horizontal-line particle a y value, a
// vertical-line particle an x value, all in the editor's coordinates.
// Particles are shared and never change once made.
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

#include "Geometry.h"

namespace KvelObj {

class Particle;
using ParticlePointer = boost::shared_ptr<Particle>;
using ParticleList = std::vector<ParticlePointer>;

class Particle : boost::noncopyable {
public:
    virtual ~Particle();
    virtual ParticlePointer Clone() const = 0;
    // A line is moved through one of its points and stays a line of its kind.
    virtual ParticlePointer Transform(const Transformation& t) const = 0;
    // The same kind and exactly the same values.
    virtual bool Equals(const Particle& other) const = 0;
};

class PointParticle : public Particle {
public:
    explicit PointParticle(const Point& p) : fPoint(p) {}
    ParticlePointer Clone() const override;
    ParticlePointer Transform(const Transformation& t) const override;
    bool Equals(const Particle& other) const override;
    const Point& GetPoint() const { return fPoint; }

private:
    Point fPoint;
};

// The horizontal line at a y.
class XLineParticle : public Particle {
public:
    explicit XLineParticle(int32_t y) : fY(y) {}
    ParticlePointer Clone() const override;
    ParticlePointer Transform(const Transformation& t) const override;
    bool Equals(const Particle& other) const override;
    int32_t GetY() const { return fY; }

private:
    int32_t fY;
};

// The vertical line at an x.
class YLineParticle : public Particle {
public:
    explicit YLineParticle(int32_t x) : fX(x) {}
    ParticlePointer Clone() const override;
    ParticlePointer Transform(const Transformation& t) const override;
    bool Equals(const Particle& other) const override;
    int32_t GetX() const { return fX; }

private:
    int32_t fX;
};

ParticlePointer MakePointParticle(const Point& p);
ParticlePointer MakeXLineParticle(int32_t y);
ParticlePointer MakeXLineParticle(const Point& p);
ParticlePointer MakeYLineParticle(int32_t x);
ParticlePointer MakeYLineParticle(const Point& p);

// Contact within one unit; a horizontal and a vertical line never touch.
bool Touches(const Particle& a, const Particle& b);

// The first element that equals the particle both ways, or last.
ParticleList::const_iterator FindEqualParticle(ParticleList::const_iterator first,
                                               ParticleList::const_iterator last, const Particle& particle);
bool ContainsParticle(const ParticleList& list, const Particle& particle);
bool AnyParticleTouches(const ParticleList& list, const Particle& particle);

}  // namespace KvelObj
