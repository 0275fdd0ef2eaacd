/*
 * Answers name and state changes with no work of its own.
 */
#include "GONativeOCGroupImp.h"

GONativeOCGroupImp::~GONativeOCGroupImp() = default;

void GONativeOCGroupImp::NameChanged(const GString&) {}

void GONativeOCGroupImp::StateChanged(bool) {}
