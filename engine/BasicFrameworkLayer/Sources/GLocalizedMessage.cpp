/*
 * Keeps a message as an id or literal text plus a table of typed arguments, and builds the wording
 * on demand. The public Add methods put each value on the heap and pass it to AddArgument; from
 * then on the message owns it, and the stored kind is the only record of what the pointer points
 * to. Copying, destroying and formatting switch on that kind and recurse through nested messages.
 * Formatting turns the arguments into strings first, then substitutes them into the message's own
 * text.
 */
#include "GLocalizedMessage.h"

#include <memory>

#include "GASCIIEncoding.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUnits.h"

namespace {

const char kEnglishLanguage[] = "enUS";

// Lengths are shown in the user's unit, with up to 9 decimals (trailing
// zeros dropped).
constexpr int32_t kLengthPrecision = 9;

}  // namespace

GLocalizedMessage::GLocalizedMessage(const GLocalizedMessage& other) : fID(other.fID), fText(other.fText) {
    CopyArgumentsFrom(other);
}

GLocalizedMessage& GLocalizedMessage::operator=(const GLocalizedMessage& other) {
    if (this == &other) return *this;
    // Copy first: `other` may be nested inside this message.
    GLocalizedMessage copy(other);
    // The argument values are already duplicated, so a failure while copying them leaves this
    // message untouched. If `other` is nested in here it dies now, so only `copy` may be read from
    // this point on.
    DestroyArguments();
    fID = copy.fID;
    fText = copy.fText;
    // Taking the copy's argument values over is a plain move of pointers.
    fArguments = copy.fArguments;
    // Both tables hold the same raw pointers until this line; without it the destructor of `copy`
    // would delete values that this message now owns.
    copy.fArguments.RemoveAll();
    return *this;
}

GLocalizedMessage::~GLocalizedMessage() { DestroyArguments(); }

// The cast in each case must name the type that the matching Add method allocated. A new kind
// needs a case here, in DestroyValue and in Format.
void* GLocalizedMessage::CopyValue(const Argument& argument) {
    switch (argument.kind) {
        case kStringIDArgument:
        case kIntArgument:
            return new int32_t(*static_cast<const int32_t*>(argument.value));
        case kStringArgument:
            return new GString(*static_cast<const GString*>(argument.value));
        case kPathNameArgument:
            return new GPathName(*static_cast<const GPathName*>(argument.value));
        case kMessageArgument:
            return new GLocalizedMessage(*static_cast<const GLocalizedMessage*>(argument.value));
        case kLengthArgument:
            return new double(*static_cast<const double*>(argument.value));
    }
    return nullptr;
}

void GLocalizedMessage::DestroyValue(const Argument& argument) {
    switch (argument.kind) {
        case kStringIDArgument:
        case kIntArgument:
            delete static_cast<int32_t*>(argument.value);
            break;
        case kStringArgument:
            delete static_cast<GString*>(argument.value);
            break;
        case kPathNameArgument:
            delete static_cast<GPathName*>(argument.value);
            break;
        case kMessageArgument:
            delete static_cast<GLocalizedMessage*>(argument.value);
            break;
        case kLengthArgument:
            delete static_cast<double*>(argument.value);
            break;
    }
}

void GLocalizedMessage::DestroyArguments() {
    for (int32_t i = 0; i < fArguments.Count(); ++i) DestroyValue(fArguments[i]);
    fArguments.RemoveAll();
}

void GLocalizedMessage::CopyArgumentsFrom(const GLocalizedMessage& other) {
    try {
        fArguments.Reserve(other.fArguments.Count());
        for (int32_t i = 0; i < other.fArguments.Count(); ++i) {
            const Argument& argument = other.fArguments[i];
            AddArgument(argument.kind, CopyValue(argument));
        }
    } catch (...) {
        // The copy constructor calls this, and a constructor that throws gets no destructor call,
        // so the values copied so far must be freed here.
        DestroyArguments();
        throw;
    }
}

// Takes ownership of `value` at once: if the table cannot grow, the value is deleted before the
// exception goes on, so callers never free it.
void GLocalizedMessage::AddArgument(ArgumentKind kind, void* value) {
    try {
        fArguments.Append(Argument{kind, value});
    } catch (...) {
        DestroyValue(Argument{kind, value});
        throw;
    }
}

void GLocalizedMessage::AddStringID(int32_t id) { AddArgument(kStringIDArgument, new int32_t(id)); }

void GLocalizedMessage::AddInt(int32_t value) { AddArgument(kIntArgument, new int32_t(value)); }

void GLocalizedMessage::AddString(const GString& value) { AddArgument(kStringArgument, new GString(value)); }

void GLocalizedMessage::AddPathName(const GPathName& value) { AddArgument(kPathNameArgument, new GPathName(value)); }

void GLocalizedMessage::AddMessage(const GLocalizedMessage& value) {
    AddArgument(kMessageArgument, new GLocalizedMessage(value));
}

void GLocalizedMessage::AddLength(double points) { AddArgument(kLengthArgument, new double(points)); }

void GLocalizedMessage::Append(const GLocalizedMessage& other) {
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.IsEmpty()) return;
    // Nesting both messages keeps their placeholder numbers apart. Appending B to A gives "%1%2"
    // with A and B; appending C then gives "%1%2" with that joined message and C, which formats as
    // A, B, C.
    GLocalizedMessage joined(GString("%1%2", GASCIIEncoding::Instance()));
    joined.AddMessage(*this);
    joined.AddMessage(other);
    *this = joined;
}

bool GLocalizedMessage::Format(const GString& language, GString& out) const {
    // A nonzero id wins over the literal text, which is used only when the id is 0.
    if (fID != 0) {
        if (!GStringTable::GetLanguageString(language, fID, out)) return false;
    } else {
        out = fText;
    }
    if (fArguments.IsEmpty()) return true;

    GTable<GString> texts;
    texts.Reserve(fArguments.Count());
    for (int32_t i = 0; i < fArguments.Count(); ++i) {
        const Argument& argument = fArguments[i];
        GString text;
        switch (argument.kind) {
            case kStringIDArgument:
                // The result is not checked: an id argument without a text does not fail the
                // message, whereas a nested message that cannot be formatted does.
                GStringTable::GetLanguageString(language, *static_cast<const int32_t*>(argument.value), text);
                break;
            case kIntArgument:
                text = GString(*static_cast<const int32_t*>(argument.value));
                break;
            case kStringArgument:
                text = *static_cast<const GString*>(argument.value);
                break;
            case kPathNameArgument:
                text = static_cast<const GPathName*>(argument.value)->GetString();
                break;
            case kMessageArgument:
                if (!static_cast<const GLocalizedMessage*>(argument.value)->Format(language, text)) {
                    out.Clear();
                    return false;
                }
                break;
            case kLengthArgument:
                GUnits::FormatLengthWithUnit(text, *static_cast<const double*>(argument.value), kLengthPrecision);
                break;
        }
        texts.Append(text);
    }
    // Pointers are taken only after the last text is appended, since growing the table could move
    // the strings. The text at index 0 belongs to "%1".
    GTable<const GString*> pointers;
    pointers.Reserve(texts.Count());
    for (int32_t i = 0; i < texts.Count(); ++i) pointers.Append(&texts[i]);
    out.Substitute(pointers);
    return true;
}

void GLocalizedMessage::FormatCurrent(GString& out) const {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    // A failure anywhere in the nesting formats the whole message again in English, not just the
    // part that failed.
    if (!Format(language, out)) Format(GString(kEnglishLanguage, GASCIIEncoding::Instance()), out);
}

GString GLocalizedMessage::GetText() const {
    GString out;
    FormatCurrent(out);
    return out;
}
