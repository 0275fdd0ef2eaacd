#pragma once
// The model's class of "Movie" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotMovie : public GOAnnotation {
public:
    explicit GOAnnotMovie(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotMovie() override;

    // False when "Contents" is absent; a non-string raises the object
    // layer's exception.
    bool GetContents(GString& out) const { return ReadContentsStrict(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // Plays unless "A" is the boolean false; an activation dictionary plays.
    bool GetPlayOnActivation() const;
    // "A" becomes the boolean, replacing an activation dictionary.
    void SetPlayOnActivation(bool play);
};
