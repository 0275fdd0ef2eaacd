#pragma once
// Separations (the inks of the editor), the colour each is shown and
// converted in, and the process-wide registry that hands them out by name.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Uni16String.h"

namespace KvelColor {

// The colour of an ink: CMYK, RGB and Lab values (0 to 1 each, Lab
// normalised as L / 100, (a + 128) / 255, (b + 128) / 255), each either
// defining, cached from a defining space, or neither.
class Representation {
public:
    void SetCmyk(const std::vector<float>& values);
    void SetRgb(const std::vector<float>& values);
    void SetLab(const std::vector<float>& values);
    void SetCmykPercent(double c, double m, double y, double k);
    void SetRgb255(double r, double g, double b);
    // Native Lab units.
    void SetLabValues(double l, double a, double b);
    // Ignored while RGB is defining.
    void SetCachedRgb(const std::vector<float>& values);

    // The space's values: defining or cached ones, else converted from a
    // defining space and cached, else the initial values.
    const std::vector<float>& GetCmyk() const;
    const std::vector<float>& GetRgb() const;
    const std::vector<float>& GetLab() const;

    bool IsEmpty() const { return !fHasCmyk && !fHasRgb && !fHasLab; }
    bool HasLab() const { return fHasLab; }
    bool HasCmyk() const { return fHasCmyk; }
    bool HasRgb() const { return fHasRgb; }
    bool IsCmykCached() const { return fCmykCached; }
    bool IsRgbCached() const { return fRgbCached; }
    bool IsLabCached() const { return fLabCached; }
    // 0 dark to 1 light.
    float GetLightness() const;

    bool operator==(const Representation& other) const;
    bool operator!=(const Representation& other) const { return !(*this == other); }
    // Every defining space of this one within `tolerance` (exclusive) in the
    // other.
    bool IsClose(const Representation& other, float tolerance) const;
    // Takes the other's defining spaces that this one lacks.
    void Complete(const Representation& other);

private:
    void Define(std::vector<float>& slot, const std::vector<float>& values, bool& flag);
    void ClearCaches() { fCmykCached = fRgbCached = fLabCached = false; }

    bool fHasCmyk = false;
    bool fHasRgb = false;
    bool fHasLab = false;
    mutable bool fCmykCached = false;
    mutable bool fRgbCached = false;
    mutable bool fLabCached = false;
    mutable std::vector<float> fCmyk = {0.0f, 0.0f, 0.0f, 0.0f};
    mutable std::vector<float> fRgb = {1.0f, 1.0f, 1.0f};
    mutable std::vector<float> fLab = {0.0f, 0.0f, 0.0f};
};

enum InkType : int32_t { Normal = 0, Black = 1, Opaque = 2, White = 3, Technical = 4, Varnish = 5 };

extern const KvelSys::Core::uni16string kCyanName;
extern const KvelSys::Core::uni16string kMagentaName;
extern const KvelSys::Core::uni16string kYellowName;
extern const KvelSys::Core::uni16string kBlackName;
extern const KvelSys::Core::uni16string kAllName;
extern const KvelSys::Core::uni16string kNoneName;

class Separation {
public:
    // Throws std::logic_error "Don't you ever call me All!" for the name "All".
    Separation(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& text, int32_t index,
               int32_t inkType, const Representation& representation, bool process);

    const KvelSys::Core::uni16string& GetName() const { return fName; }
    const KvelSys::Core::uni16string& GetText() const { return fText; }
    int32_t GetIndex() const { return fIndex; }
    int32_t GetInkType() const { return fInkType; }
    const Representation& GetRepresentation() const { return fRepresentation; }
    bool IsProcess() const { return fProcess; }
    bool IsOpaque() const { return fInkType == Opaque || fInkType == White; }

    void SetText(const KvelSys::Core::uni16string& text) { fText = text; }
    void SetIndex(int32_t index) { fIndex = index; }
    void SetInkType(int32_t inkType) { fInkType = inkType; }
    void SetRepresentation(const Representation& representation) { fRepresentation = representation; }

private:
    friend class SeparationManager;
    static void CheckName(const KvelSys::Core::uni16string& name);

    KvelSys::Core::uni16string fName;
    KvelSys::Core::uni16string fText;
    int32_t fIndex;
    int32_t fInkType;
    Representation fRepresentation;
    bool fProcess;
};

struct CaseInsensitiveLess {
    bool operator()(const KvelSys::Core::uni16string& a, const KvelSys::Core::uni16string& b) const;
};

// The one registry of separations; separations are never removed.
class SeparationManager {
public:
    using Map = std::map<KvelSys::Core::uni16string, std::shared_ptr<Separation>, CaseInsensitiveLess>;
    using const_iterator = Map::const_iterator;

    static SeparationManager& Instance();
    static const_iterator InstanceFind(const KvelSys::Core::uni16string& name) { return Instance().Find(name); }
    static const_iterator InstanceFindByIndex(int32_t index) { return Instance().FindByIndex(index); }

    // Case-insensitive; end() when absent.
    const_iterator Find(const KvelSys::Core::uni16string& name) const;
    // The first in name order with the index; end() when none.
    const_iterator FindByIndex(int32_t index) const;
    std::shared_ptr<Separation> GetOrAdd(const KvelSys::Core::uni16string& name,
                                         const KvelSys::Core::uni16string& text, int32_t index, int32_t inkType,
                                         const Representation& representation);
    std::shared_ptr<Separation> AddOrUpdate(const KvelSys::Core::uni16string& name,
                                            const KvelSys::Core::uni16string& text, int32_t index, int32_t inkType,
                                            const Representation& representation);
    // Throws std::logic_error for a name already filed.
    std::shared_ptr<Separation> Add(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& text,
                                    int32_t index, int32_t inkType, const Representation& representation);
    // Nothing happens when no separation has the current name. A new name
    // that another separation holds, and "All", throw std::logic_error and
    // change nothing.
    void Rename(const KvelSys::Core::uni16string& current, const KvelSys::Core::uni16string& name);

    const_iterator begin() const { return fSeparations.begin(); }
    const_iterator end() const { return fSeparations.end(); }

private:
    SeparationManager();
    std::shared_ptr<Separation> File(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& text,
                                     int32_t index, int32_t inkType, const Representation& representation,
                                     bool process);

    Map fSeparations;
};

}  // namespace KvelColor
