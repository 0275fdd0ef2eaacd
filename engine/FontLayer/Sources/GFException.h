#pragma once
// The font layer's exception. It carries the parser's report: what went wrong
// while a font program or CMap was read, in words meant for a log.
#include <cstdint>
#include <string>
#include <vector>

#include "GException.h"

// Message ids of the font layer (texts registered by GFInitialize).
constexpr int32_t kGFErrFontUnreadable = 700000;   // a font program could not be parsed
constexpr int32_t kGFErrCMapUnreadable = 700001;   // a CMap program could not be parsed
constexpr int32_t kGFErrFontFileMissing = 700002;  // a font file could not be read
constexpr int32_t kGFErrNotStarted = 700003;       // the font layer was not started
constexpr int32_t kGFErrNoSuchGlyph = 700010;      // the program has no glyph of that index

class GFReport {
public:
    GFReport() = default;
    explicit GFReport(const std::string& line) { Add(line); }

    void Add(const std::string& line) { fLines.push_back(line); }
    bool IsEmpty() const { return fLines.empty(); }
    int32_t Count() const { return static_cast<int32_t>(fLines.size()); }
    const std::string& At(int32_t index) const { return fLines[static_cast<size_t>(index)]; }

private:
    std::vector<std::string> fLines;
};

class GFException : public GException {
public:
    explicit GFException(int32_t id, const GFReport& report = GFReport()) : GException(id), fReport(report) {}
    GFException(const GFException& other) : GException(other), fReport(other.fReport) {}
    GFException& operator=(const GFException& other) = default;
    ~GFException() override;

    const GFReport& GetReport() const { return fReport; }

private:
    GFReport fReport;
};

// A failure reported by FreeType; the report holds FreeType's error code.
class GFFreeTypeException : public GFException {
public:
    GFFreeTypeException(int32_t id, int32_t freeTypeError);
    int32_t GetFreeTypeError() const { return fError; }

private:
    int32_t fError;
};
