#pragma once
// Magnetism: where moving particles should go so that they meet static
// ones. The free search corrects a transformation by the smallest
// translation within a tolerance, the constrained search along the
// transformation's dominant axis only, the stepping search moves to the
// nearest static position in a direction. Each result holds the corrected
// transformation and the particles that touch under it.
#include <utility>

#include "Geometry.h"
#include "Particles.h"

namespace KvelObj {

class SnapResult {
public:
    // The touching static and moving particles (the moving ones as given,
    // untransformed). Their order follows the particles' addresses, not the
    // lists they came from: callers must not rely on it.
    ParticleList staticParticles;
    ParticleList movingParticles;
    Transformation transformation;

    const Transformation& GetTransformation() const { return transformation; }
    bool HasMatches() const { return !staticParticles.empty(); }
    void Clear() {
        staticParticles.clear();
        movingParticles.clear();
    }
    void AppendStatic(const ParticlePointer& p) { staticParticles.push_back(p); }
    void AppendMoving(const ParticlePointer& p) { movingParticles.push_back(p); }
};

SnapResult BestSnap(const ParticleList& statics, const ParticleList& moving, const Transformation& t,
                    const CoordinateBase<PelmoraCoordinateSystem>& tolerance);
SnapResult AxisSnap(const ParticleList& statics, const ParticleList& moving, const Transformation& t,
                    const CoordinateBase<PelmoraCoordinateSystem>& tolerance);
// Direction 0 left, 1 up, 2 right, 3 down; others find nothing.
SnapResult NextSnap(const ParticleList& statics, const ParticleList& moving, int32_t direction);

// The static particles that touch some moving particle transformed by t,
// and the moving particles (untransformed) that touch some static one,
// each once, in the order of their addresses.
std::pair<ParticleList, ParticleList> KeepTouchingParticles(const ParticleList& statics, const ParticleList& moving,
                                                            const Transformation& t);

}  // namespace KvelObj
