/*
 * Sends each question to the installed message object, or to one that declines when only the plain
 * base class is there.
 */
#include "GfmtUserQuestions.h"

#include <typeinfo>

bool GfmtHeadlessUserMessage::AskOkCancel(const GString&, const GString&) { return false; }

bool GfmtHeadlessUserMessage::AskOkCancelAlert(const GString&, const GString&) { return false; }

bool GfmtHeadlessUserMessage::AskYesNo(const GString&, const GString&) { return false; }

GUserMessage& GfmtUserMessage() {
    // Created once and never deleted, so the returned reference stays valid until the program
    // ends.
    static GfmtHeadlessUserMessage* headless = new GfmtHeadlessUserMessage();
    GUserMessage* installed = GUserMessage::Instance();
    // Compares the exact dynamic type, so any derived class counts as an installed interface; a
    // dynamic_cast would accept the plain one too.
    if (typeid(*installed) == typeid(GUserMessage)) return *headless;
    return *installed;
}

int32_t GfmtConfirm(const GString& title, const GString& text) {
    return GfmtUserMessage().AskOkCancel(title, text) ? 0 : 1;
}
