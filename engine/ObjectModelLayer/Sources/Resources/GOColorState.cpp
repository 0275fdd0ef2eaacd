#include "GOColorState.h"

#include "GOCloneStrategyShallow.h"
#include "GODeviceGraySpace.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"

GOColorState::GOColorState() {
    // A state made before the model is started (the default graphics state
    // of an element made then) has no space: the shared spaces belong to
    // the factory.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* gray = factory ? factory->GetDeviceGraySpace() : nullptr;
    fStroke.Set(gray, new GOTintValue(0));
    fFill.Set(gray, new GOTintValue(0));
}

GOColorState::GOColorState(const GOColorState& other, GOCloneStrategy& strategy)
    : GRefCount(), fStroke(other.fStroke, strategy), fFill(other.fFill, strategy) {}

GOColorState::~GOColorState() = default;

GOColorState* GOColorState::Clone(GOCloneStrategy& strategy) const { return new GOColorState(*this, strategy); }

void GOColorState::MakePrivate(GSharedObject<GOColorState>& holder) {
    if (!holder || holder->GetRefCount() <= 1) return;
    GOCloneStrategyShallow shallow;
    holder = holder->Clone(shallow);
}
