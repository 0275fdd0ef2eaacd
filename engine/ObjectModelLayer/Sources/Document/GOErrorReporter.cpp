#include "GOErrorReporter.h"

namespace {

GOErrorReporter* gGOErrorReporter = nullptr;

}  // namespace

GOErrorReporter::~GOErrorReporter() = default;

void GOErrorReporterDebugLog::Report(const GString&) {}

GOErrorReporter* GOGetErrorReporter() { return gGOErrorReporter; }

void GOSetErrorReporter(GOErrorReporter* reporter) {
    // Deleting the installed reporter when it is handed in again would leave
    // the pointer kept here dangling.
    if (reporter == gGOErrorReporter) return;
    GOErrorReporter* previous = gGOErrorReporter;
    gGOErrorReporter = reporter;
    delete previous;
}
