/*
 * Holds one process-wide saver behind a plain pointer, created on demand and replaceable.
 */
#include "GotPageContentSaver.h"

#include "GOPage.h"

namespace {
GotPageContentSaver* gGotPageContentSaver = nullptr;
}  // namespace

GotPageContentSaver::~GotPageContentSaver() = default;

void GotPageContentSaver::SavePageContent(GOPage* page) {
    if (page) page->WriteContent(true);
}

GotPageContentSaver& GotPageContentSaver::Instance() {
    if (!gGotPageContentSaver) gGotPageContentSaver = new GotPageContentSaver();
    return *gGotPageContentSaver;
}

void GotPageContentSaver::SetInstance(GotPageContentSaver* saver) {
    // Installing the current saver again must not delete it.
    if (saver == gGotPageContentSaver) return;
    GotPageContentSaver* previous = gGotPageContentSaver;
    // Swapped before the delete, so the pointer never names a deleted saver.
    gGotPageContentSaver = saver;
    delete previous;
}
