#pragma once
// The inks of the page under flattening and the ink-value entries that
// paints refer to by number.
//
// The ink set holds the four process inks and the spot inks met so far, at
// most kMaxInks in all; a spot ink past that is refused with paint error
// 0x31. An entry is one value per ink position: ink amounts 0 to 1 (−1: the
// ink is not painted) or, for shadings and images, a component map. Equal
// entries, each value within 1e-6 of the other's, share one number; entry 0
// (no ink anywhere) always exists.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "ImageSampler.h"
#include "Parametrized.h"
#include "Uni16String.h"

class GADoc;
class GOColorSpaceResource;
class GOColorValue;
class InkSpaceCache;

class ISeparationAdder {
public:
    virtual ~ISeparationAdder() = default;
    // The first ink of the name (exact bytes), −1 when none.
    virtual int32_t FindSeparation(const GBuffer& name) const = 0;
    // Appends an ink with its CMYK equivalent and returns its position; no
    // search for an ink of the same name.
    virtual int32_t AddSeparation(const GBuffer& name, double c, double m, double y, double k) = 0;
};

class IColorForSeparation {
public:
    virtual ~IColorForSeparation() = default;
    virtual void GetRGB(int32_t position, double& r, double& g, double& b) const = 0;
    virtual void GetCMYK(int32_t position, double& c, double& m, double& y, double& k) const = 0;
    virtual GBuffer GetName(int32_t position) const = 0;
};

struct PDFInkEntry {
    static constexpr int kValues = 64;

    PDFInkEntry() = default;
    explicit PDFInkEntry(double initial) {
        for (double& v : values) v = initial;
    }

    int32_t number = 0;
    double values[kValues] = {};
};

class PDFColorManager : public ISeparationAdder, public IColorForSeparation, public KvelSys::Parametrized {
public:
    static constexpr int32_t kMaxInks = PDFInkEntry::kValues;
    static constexpr double kTolerance = 1e-6;
    enum InkType : int32_t { kUnknown = 0, kStandard = 1, kOpaque = 2, kVarnish = 3, kTechnical = 4 };

    PDFColorManager();
    ~PDFColorManager() override;
    PDFColorManager(const PDFColorManager&) = delete;
    PDFColorManager& operator=(const PDFColorManager&) = delete;

    int32_t FindSeparation(const GBuffer& name) const override;
    // Throws PDFPaintError 0x31 when the set already holds kMaxInks inks.
    int32_t AddSeparation(const GBuffer& name, double c, double m, double y, double k) override;
    double GetLuminance(int32_t position) const;
    void GetRGB(int32_t position, double& r, double& g, double& b) const override;
    void GetCMYK(int32_t position, double& c, double& m, double& y, double& k) const override;
    GBuffer GetName(int32_t position) const override;
    int32_t GetInkCount() const { return fInkCount; }

    // The ink types of the document's private ink information (catalog
    // "PieceInfo" "inPDF" "Inks", its attributes' "inpd:InkTypes").
    void ReadInkTypes(const GADoc& document);
    // 1 to 4. Names are matched as text: the ink information is written in
    // the system code page, colorant names are often UTF-8.
    int32_t GetInkType(int32_t position);
    // Back to the process inks and entry 0; the ink types and the black
    // threshold stay.
    void Reset();

    // Takes the entry; an equal entry's number when there is one (the new
    // one is then dropped), else the next number.
    int32_t InternEntry(std::unique_ptr<PDFInkEntry> entry);
    // The first ink-count values from the array, the rest 0.
    int32_t InternValues(const double* values);
    // The entry with every negative value replaced by 0.
    int32_t PaintedEntry(int32_t number);
    // Every value −1.
    int32_t UnpaintedEntry();
    int32_t GetEntryCount() const { return static_cast<int32_t>(fEntries.size()); }
    // The image samplers of the page, dropped by Reset.
    ImageSamplerList& GetImageSamplers() { return fSamplers; }

    // Queries over the ink positions below the ink count; the entry number
    // must be one this manager handed out.
    double GetInkValue(int32_t number, int32_t position) const;
    void GetProcessValues(int32_t number, double& c, double& m, double& y, double& k) const;
    const double* GetEntryValues(int32_t number) const;
    int32_t CountPaintedInks(int32_t number) const;
    bool IsBlank(int32_t number) const;
    bool HasUnpaintedInks(int32_t number) const;
    double MaxInkDifference(int32_t first, int32_t second) const;
    double MaxMappedDifference(const double* firstComponents, const double* secondComponents, int32_t first,
                               int32_t second) const;
    // 0 not black, 1 black knocking out the rest, 2 black with other inks,
    // 3 black over an untouched backdrop, 4 every process ink full.
    int32_t BlackClass(int32_t number) const;
    // 1 for paper white.
    double Lightness(const double* values) const;

    // How a colour meets the inks it does not name: 0 knockout (they get
    // 0), 1 overprint (they get −1, not painted), 2 overprint mode 1 (as 1;
    // a DeviceCMYK component exactly 0 is not painted either).
    enum PaintMode : int32_t { kKnockout = 0, kOverprint = 1, kOverprintMode1 = 2 };
    // The entry of the ink amounts of a colour; 0 for a pattern or no
    // value. Spot colorants join the ink set with their CMYK equivalents.
    // Paint error 16 for a space that cannot be converted.
    int32_t EntryForColor(GOColorSpaceResource* space, const GOColorValue* value, int32_t mode);
    // The entry that maps each ink to the component (from 1) feeding it; 0
    // for no space, a pattern or a Separation "None". Paint error 16 for an
    // "All" Separation or a space that cannot be mapped, 192 for CalRGB and
    // CalGray.
    int32_t EntryForColorSpace(GOColorSpaceResource* space, int32_t mode);

    // Colour spaces that write an entry back into the document, with their
    // families. A sampled tint transform over n inks holds 4 × 2^n bytes:
    // a space over more than kMaxSpaceInks inks is refused with paint error
    // 0x60, and such entries are written through GetDeviceNSpaces.
    static constexpr int32_t kFamilyDeviceCMYK = 514;
    static constexpr int32_t kFamilySeparation = 32;
    static constexpr int32_t kFamilyDeviceN = 64;
    static constexpr int32_t kMaxSpaceInks = 8;
    // The name DeviceCMYK when no spot ink is above 0 (and, with
    // `allProcess`, every process ink is), else the Separation or DeviceN of
    // the used inks.
    GAObject GetColorSpace(const GADoc& document, int32_t number, int32_t& family, bool allProcess);
    // DeviceCMYK for the process inks taken together, a Separation for each
    // ink taken alone; true when more than one space.
    bool GetSeparationSpaces(const GADoc& document, int32_t number, std::vector<GAObject>& spaces,
                             std::vector<int32_t>& families);
    // The used inks in groups of kMaxSpaceInks, one space each; true when
    // more than one space.
    bool GetDeviceNSpaces(const GADoc& document, int32_t number, std::vector<GAObject>& spaces,
                          std::vector<int32_t>& families);
    float GetBlackThreshold() const { return fBlackThreshold; }
    // The target and ink separation names of the run, kept for the
    // manager's users.
    void SetSeparationNames(const KvelSys::Core::uni16string& target, const KvelSys::Core::uni16string& ink) {
        fTargetSeparation = target;
        fInkSeparation = ink;
    }
    const KvelSys::Core::uni16string& GetTargetSeparationName() const { return fTargetSeparation; }
    const KvelSys::Core::uni16string& GetInkSeparationName() const { return fInkSeparation; }

protected:
    void ParametersChanged(KvelSys::ParameterList* list) override;

private:
    using CellKey = std::vector<int64_t>;

    const PDFInkEntry& Entry(int32_t number) const;
    int32_t FindEqual(const PDFInkEntry& entry) const;
    void CellsOf(const PDFInkEntry& entry, std::vector<CellKey>& keys) const;
    static bool Equal(const PDFInkEntry& a, const PDFInkEntry& b);
    // The position of a named colorant of a Separation or DeviceN space
    // (component `component`), adding the ink when the set lacks it.
    int32_t InkPosition(GOColorSpaceResource* space, int32_t component, const GBuffer& name);

    int32_t fInkCount = 4;
    GBuffer fNames[kMaxInks];
    double fCMYK[kMaxInks][4] = {};
    double fRGB[kMaxInks][3] = {};
    double fLuminance[kMaxInks] = {};
    int32_t fInkTypes[kMaxInks] = {};
    std::vector<std::unique_ptr<PDFInkEntry>> fEntries;
    // Entries by the grid cells of their values: a valid order in which
    // equal entries lie in the same or neighbouring cells.
    std::map<CellKey, std::vector<int32_t>> fCells;
    GADict fInkTypesDict;
    // The ink types dictionary's keys as text, made on first use.
    bool fInkTypeNamesRead = false;
    std::map<KvelSys::Core::uni16string, GBuffer> fInkTypeNames;
    std::unique_ptr<InkSpaceCache> fSpaces;
    float fBlackThreshold = 0.85f;
    KvelSys::Core::uni16string fTargetSeparation;
    KvelSys::Core::uni16string fInkSeparation;
    ImageSamplerList fSamplers;
};
