/*
 * Discards reported texts through one never-deleted instance, usable even during static
 * destruction.
 */
#include "GErrorReporter.h"

GErrorReporter::~GErrorReporter() = default;

void GErrorReporter::Report(const GString&) {}

GErrorReporter* GErrorReporter::Instance() {
    static GErrorReporter* reporter = new GErrorReporter();
    return reporter;
}
