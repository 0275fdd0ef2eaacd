/*
 * Gives access to a string object through a handle and records switches of its hexadecimal form
 * for undo. Creation goes through the document's factory, with separate calls for raw bytes and
 * for text. Reads and writes are forwarded to the string interface of the shared implementation.
 */
#include "GAString.h"

#include "GADoc.h"
#include "GAException.h"
#include "GAObjectFactory.h"
#include "GAProcessingStrategy.h"
#include "GAStringImp.h"
#include "GAUndoManager.h"
#include "GAUndoStringHex.h"
#include "GAVisitor.h"
#include "GBuffer.h"
#include "GString.h"

GAString::GAString(const GAObject& object) : GAObject(EmptyTag()) {
    if (!object.IsValid() || !object.GetObjectImp()->AsString()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GAString::GAString(GAStringImp* imp) : GAObject(imp->GetObjectImp()) {}

GAString::GAString(const GADoc& doc, const GBuffer& bytes, int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateString(bytes, mode)) {}

GAString::GAString(const GADoc& doc, const GString& text, int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateTextString(text, mode)) {}

void GAString::GetText(GString& out) const { fImp->AsString()->GetText(out); }

void GAString::GetBytes(GBuffer& out) const { fImp->AsString()->GetBytes(out); }

bool GAString::IsHex() const { return fImp->AsString()->IsHex(); }

void GAString::SetHex(bool hex) const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    // The old form has to be read before the switch, and only a recorder needs it.
    const bool old = recorder ? IsHex() : false;
    fImp->AsString()->SetHex(hex);
    // The record keeps just the new form and undoes to its opposite, so setting true on a string
    // that is already hexadecimal must leave no record.
    if (recorder && old != hex) recorder->AddUndoInfo(new GAUndoStringHex(*this, hex));
}

void GAString::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    strategy.MarkVisited(*this);
    visitor.VisitString(*this);
}

int32_t GAString::Hash(GAHashingStrategy&) const {
    GBuffer bytes;
    GetBytes(bytes);
    // The constant makes equal bytes hash differently in hexadecimal and literal form.
    return static_cast<int32_t>(bytes.Hash() ^ (IsHex() ? 862425349u : 0u));
}
