/*
 * Reads and writes the play-on-activation switch of a movie, kept in "A".
 */
#include "GOAnnotMovie.h"

#include "GABool.h"
#include "GAException.h"
#include "GName.h"

GOAnnotMovie::~GOAnnotMovie() = default;

bool GOAnnotMovie::GetPlayOnActivation() const {
    try {
        GAObject activation;
        fDict.Get(activation, GName("A"));
        if (activation.GetType() == kGABool) return GABool(activation).GetValue();
    } catch (GAException&) {
    }
    // Reached when "A" is absent, is no boolean or cannot be read.
    return true;
}

void GOAnnotMovie::SetPlayOnActivation(bool play) {
    fDict.Put(GName("A"), GABool(fDict.GetDoc(), play, kGADirect));
}
