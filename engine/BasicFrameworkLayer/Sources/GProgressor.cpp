#include "GProgressor.h"

GProgressor::GProgressor() : fPosition(-1), fRange(-1) {}

GProgressor::~GProgressor() = default;

void GProgressor::SetPosition(int32_t position) {
    if (position <= fPosition) return;
    fPosition = position;
    OnPositionChanged();
}

void GProgressor::SetRange(int32_t range) {
    if (range == fRange) return;
    fRange = range;
    OnRangeChanged();
}

void GProgressor::SetText(const GString& text) {
    if (text == fText) return;
    fText = text;
    OnTextChanged();
}

void GProgressor::OnPositionChanged() {}

void GProgressor::OnRangeChanged() {}

void GProgressor::OnTextChanged() {}
