#pragma once
// The selector of one side of a trap rule or template: a kind of fill
// (0 any colour, 1 process ink, 2 spot ink, 3 opaque ink, 4 image,
// 5 gradient, 6 empty background, 7 registration colour), an ink name, a
// second name, a flag, pure and a minimal density (-1 unset). The names
// are owned copies.
#include <cstdint>
#include <string>

namespace Trapper {

class TFillSelector {
public:
    TFillSelector() = default;
    TFillSelector(const TFillSelector&) = default;
    TFillSelector& operator=(const TFillSelector&) = default;
    virtual ~TFillSelector();

    // A null name clears it.
    void SetFirstName(const char* name);
    void SetSecondName(const char* name);
    // Null when absent.
    const char* FirstName() const { return fHasFirst ? fFirst.c_str() : nullptr; }
    const char* SecondName() const { return fHasSecond ? fSecond.c_str() : nullptr; }

    int32_t kind = 0;
    bool flag = false;
    bool pure = false;
    double minimalDensity = -1.0;

private:
    std::string fFirst;
    std::string fSecond;
    bool fHasFirst = false;
    bool fHasSecond = false;
};

}  // namespace Trapper
