#pragma once
// The colour spaces the colour engine converts between: the device spaces,
// the calibrated and Lab spaces of the CIE family, XYZ, and the spaces that
// carry an ICC profile of their own. Each knows its model code, its
// component count and the default ranges of its values.
#include <cstdint>
#include <memory>
#include <string>

#include "GTable.h"

class GICCProfileReader;
class GInStream;

class GCColorSpace {
public:
    // Model codes.
    static constexpr int32_t kGray = 2;
    static constexpr int32_t kRGB = 3;
    static constexpr int32_t kCMYK = 4;
    static constexpr int32_t kCalGray = 6;
    static constexpr int32_t kCalRGB = 7;
    static constexpr int32_t kLab = 8;
    static constexpr int32_t kICCBased = 9;
    static constexpr int32_t kICCBasedGray = 10;
    static constexpr int32_t kICCBasedRGB = 11;
    static constexpr int32_t kICCBasedCMYK = 12;
    static constexpr int32_t kICCBasedLab = 13;
    static constexpr int32_t kXYZ = 15;

    virtual ~GCColorSpace();
    virtual int32_t GetModel() const = 0;
    virtual int32_t GetComponentCount() const = 0;
    // One (minimum, maximum) pair per component.
    virtual void GetRanges(GTable<double>& out) const;
    // The profile the space carries (ICC-based spaces), or null.
    virtual GICCProfileReader* GetProfile() const { return nullptr; }
    // The family a profile of this space describes: 2, 3, 4 or 8; 15 for
    // XYZ.
    int32_t GetFamily() const;
    // The space is one of the device spaces, which have no profile of their own.
    bool IsDevice() const;

    // For the spaces the engine describes itself (calibrated, Lab, XYZ): a
    // new profile handle of the colour engine (the caller closes it) and a
    // text that tells two such descriptions apart; null and empty for the others.
    virtual void* MakeEngineProfile() const { return nullptr; }
    virtual std::string GetEngineProfileKey() const { return std::string(); }

    // A copy of the space (profiles copied).
    virtual GCColorSpace* Clone() const = 0;
};

class GCDeviceGray : public GCColorSpace {
public:
    int32_t GetModel() const override { return kGray; }
    int32_t GetComponentCount() const override { return 1; }
    GCColorSpace* Clone() const override { return new GCDeviceGray(); }
};

class GCDeviceRGB : public GCColorSpace {
public:
    int32_t GetModel() const override { return kRGB; }
    int32_t GetComponentCount() const override { return 3; }
    GCColorSpace* Clone() const override { return new GCDeviceRGB(); }
};

class GCDeviceCMYK : public GCColorSpace {
public:
    int32_t GetModel() const override { return kCMYK; }
    int32_t GetComponentCount() const override { return 4; }
    GCColorSpace* Clone() const override { return new GCDeviceCMYK(); }
};

// The white and black points are CIE XYZ triples; the colour engine adapts
// the white point to D50, the connection space's white.
class GCCalGray : public GCColorSpace {
public:
    GCCalGray(const double white[3], const double black[3], double gamma);
    int32_t GetModel() const override { return kCalGray; }
    int32_t GetComponentCount() const override { return 1; }
    void* MakeEngineProfile() const override;
    std::string GetEngineProfileKey() const override;
    GCColorSpace* Clone() const override { return new GCCalGray(fWhite, fBlack, fGamma); }

private:
    double fWhite[3];
    double fBlack[3];
    double fGamma;
};

class GCCalRGB : public GCColorSpace {
public:
    // `matrix` holds the XYZ of the red, green and blue primaries in turn.
    GCCalRGB(const double white[3], const double black[3], const double gamma[3], const double matrix[9]);
    int32_t GetModel() const override { return kCalRGB; }
    int32_t GetComponentCount() const override { return 3; }
    void* MakeEngineProfile() const override;
    std::string GetEngineProfileKey() const override;
    GCColorSpace* Clone() const override { return new GCCalRGB(fWhite, fBlack, fGamma, fMatrix); }

private:
    double fWhite[3];
    double fBlack[3];
    double fGamma[3];
    double fMatrix[9];
};

class GCLab : public GCColorSpace {
public:
    // `ranges`: L* minimum and maximum, then those of a* and b*.
    GCLab(const double white[3], const double black[3], const double ranges[6]);
    int32_t GetModel() const override { return kLab; }
    int32_t GetComponentCount() const override { return 3; }
    void GetRanges(GTable<double>& out) const override;
    void* MakeEngineProfile() const override;
    std::string GetEngineProfileKey() const override;
    GCColorSpace* Clone() const override { return new GCLab(fWhite, fBlack, fRanges); }
    // The Lab space of the D50 white, with a* and b* from -128 to 127.
    static GCLab* MakeD50();

private:
    double fWhite[3];
    double fBlack[3];
    double fRanges[6];
};

class GCXYZ : public GCColorSpace {
public:
    int32_t GetModel() const override { return kXYZ; }
    int32_t GetComponentCount() const override { return 3; }
    void GetRanges(GTable<double>& out) const override;
    void* MakeEngineProfile() const override;
    std::string GetEngineProfileKey() const override { return "XYZ"; }
    GCColorSpace* Clone() const override { return new GCXYZ(); }
};

// A space described by an ICC profile that it owns.
class GCICCBased : public GCColorSpace {
public:
    ~GCICCBased() override;
    GICCProfileReader* GetProfile() const override { return fProfile.get(); }
    int32_t GetComponentCount() const override;

protected:
    explicit GCICCBased(GICCProfileReader* profile);
    // A copy of the profile's bytes in a reader of its own.
    GICCProfileReader* CopyProfile() const;
    static GICCProfileReader* ReaderOver(GInStream* stream);

private:
    std::unique_ptr<GICCProfileReader> fProfile;
};

class GCICCBasedGray : public GCICCBased {
public:
    // Takes the profile stream over.
    explicit GCICCBasedGray(GInStream* stream) : GCICCBased(ReaderOver(stream)) {}
    int32_t GetModel() const override { return kICCBasedGray; }
    // Takes the reader over.
    explicit GCICCBasedGray(GICCProfileReader* profile) : GCICCBased(profile) {}
    GCColorSpace* Clone() const override { return new GCICCBasedGray(CopyProfile()); }
};

class GCICCBasedRGB : public GCICCBased {
public:
    // Takes the reader over.
    explicit GCICCBasedRGB(GICCProfileReader* profile) : GCICCBased(profile) {}
    int32_t GetModel() const override { return kICCBasedRGB; }
    GCColorSpace* Clone() const override { return new GCICCBasedRGB(CopyProfile()); }
};

class GCICCBasedCMYK : public GCICCBased {
public:
    // Takes the profile stream over.
    explicit GCICCBasedCMYK(GInStream* stream) : GCICCBased(ReaderOver(stream)) {}
    int32_t GetModel() const override { return kICCBasedCMYK; }
    // Takes the reader over.
    explicit GCICCBasedCMYK(GICCProfileReader* profile) : GCICCBased(profile) {}
    GCColorSpace* Clone() const override { return new GCICCBasedCMYK(CopyProfile()); }
};

class GCICCBasedLab : public GCICCBased {
public:
    // Takes the reader over.
    explicit GCICCBasedLab(GICCProfileReader* profile) : GCICCBased(profile) {}
    int32_t GetModel() const override { return kICCBasedLab; }
    void GetRanges(GTable<double>& out) const override;
    GCColorSpace* Clone() const override { return new GCICCBasedLab(CopyProfile()); }
};
