#pragma once
// What the line-art selections, checks and fixes judge and change: the
// visual line width of stroked paths and stroked text, the flatness of
// paths and text, and the node count of paths and clipping paths. Also the
// three bases they share.
//
// The visual width is the width on the page: the line width mapped by the
// element's matrix and by the transformation of every form the walk has
// entered, so a hairline in a form scaled ten times is ten times as wide
// (0 stays 0). A width or flatness that is not finite, or is negative, is
// damaged: it is neither judged nor replaced.
#include <cstdint>
#include <vector>

#include "GOVChange.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"
#include "GOVImageFacts.h"

class GOClipPath;
class GOContentObject;
class GODocument;
class GOElement;
class GOPathBase;

namespace GOVLineArtFacts {

// The comparator tolerance of the width selection and check.
double WidthTolerance();

// The visual width of a stroked path or stroked text; false for anything
// else and for a damaged width.
bool GetVisualLineWidth(GOElement* element, double& out);
// Gives a stroked path or stroked text the line width whose visual width
// is `width`; false, and nothing changes, when the element has no such
// width, its matrix leaves no width to work back from, or it already has
// that width.
bool SetVisualLineWidth(GOElement* element, double width);

// The flatness of a path or text, clamped to 0 to 100; false for anything
// else and for a damaged flatness.
bool GetFlatness(GOElement* element, double& out);
// Sets the flatness (clamped to 0 to 100) of a path or text; false when
// it has none, has a damaged one, or already has that value.
bool SetFlatness(GOElement* element, double flatness);
// The flatness operator codes: 1 less, 2 more, 3 at most, 4 equal, 5 not
// equal, 6 at least; any other code is false.
bool CompareFlatness(double flatness, int32_t code, double value);

// The nodes of a path as GOPathBase::GetNodeCount counts them, read from
// the stored path data.
int32_t GetNodeCount(const GOPathBase* path);

}  // namespace GOVLineArtFacts

// The named parameters of a line-art visitor over its settings, for each
// of the three bases below.
template <class Base>
class GOVLineArtParameters : public Base {
public:
    using Base::Base;
    void PublishParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), false); }
    void UpdateParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), true); }
    void ApplyParameters() override {
        GOVImageFacts::ApplyParameters(*this, GetNamedParameters());
        Normalize();
    }

protected:
    virtual std::vector<GOVImageFacts::Parameter> GetNamedParameters() = 0;
    // After the parameters were applied: brings the settings into range.
    virtual void Normalize() {}
};

// A selection that selects the paths and texts for which Selects answers
// true, and nothing else.
class GOVLineArtSelect : public GOVLineArtParameters<GOVDefaultSelect> {
public:
    bool SelectElement(GOElement* object) override { return object && Selects(object); }
    virtual bool Selects(GOElement* element) = 0;
};

// A check that reports every selected path, text or clipping path for
// which Judges answers true, on the page it is on.
class GOVLineArtCheck : public GOVLineArtParameters<GOVDefaultCheck> {
public:
    GOVLineArtCheck();
    GOVLineArtCheck(const GOVLineArtCheck& other) = default;
    void LogElement(GOElement* object) override;
    void LogClipPath(GOClipPath* object) override;
    // The document is no line art: it is never a hit of its own.
    void LogDocument(GODocument*) override {}

protected:
    // Records the hit when the object fails; `object` is a path, a text or
    // a clipping path.
    virtual void Judge(GOContentObject* object) = 0;
};

// A fix that changes the selected paths and texts through Apply.
class GOVLineArtChange : public GOVLineArtParameters<GOVDefaultChange> {
public:
    GOVLineArtChange();
    GOVLineArtChange(const GOVLineArtChange& other) = default;
    int32_t ChangeElement(GOElement* object) override;
    // Refuses a value to set that is not a finite number.
    bool IsReady(GString& message) override;

protected:
    // Whether the object changed.
    virtual bool Apply(GOElement* element) = 0;
    // The value the fix sets.
    virtual double GetValue() const = 0;
};
