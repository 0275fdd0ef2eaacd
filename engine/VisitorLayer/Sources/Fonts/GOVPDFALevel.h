#pragma once
// The PDF/A level of the font checks: 0 PDF/A-1a, 1 PDF/A-1b, 2 PDF/A-2a,
// 3 PDF/A-2b, 4 PDF/A-2u; a level outside 0 to 4 counts as PDF/A-1.
#include <cstdint>

namespace GOVPDFALevel {

constexpr const char* kParameter = "PDFAVersion";

inline bool IsPartTwo(int32_t level) { return level >= 2 && level <= 4; }

}  // namespace GOVPDFALevel
