#include "GOAnnotLine.h"

GOAnnotLine::~GOAnnotLine() = default;
