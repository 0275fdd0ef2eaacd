/*
 * Defines the printer mark's destructor; the class adds no accessors.
 */
#include "GOAnnotPrinterMark.h"

GOAnnotPrinterMark::~GOAnnotPrinterMark() = default;
