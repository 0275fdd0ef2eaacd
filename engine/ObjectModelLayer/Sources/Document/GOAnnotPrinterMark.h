#pragma once
// The model's class of "PrinterMark" annotations.
#include "GOAnnotation.h"

class GOAnnotPrinterMark : public GOAnnotation {
public:
    explicit GOAnnotPrinterMark(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPrinterMark() override;
};
