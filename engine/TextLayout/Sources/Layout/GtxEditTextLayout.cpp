#include "GtxEditTextLayout.h"

GtxEditTextLayout::~GtxEditTextLayout() = default;
