#pragma once
// A message kept without its text: a string id (or a literal text) plus typed
// arguments for the placeholders "%1" to "%9", turned into text only when it
// is shown, in whatever language is current then. An argument may itself be
// a message, so messages nest; two messages are joined as "%1%2".
#include <cstdint>

#include "GString.h"
#include "GTable.h"

class GPathName;

class GLocalizedMessage {
public:
    // Kinds of argument, stored with each argument's value.
    enum ArgumentKind : int32_t {
        kStringIDArgument = 1,   // int32_t: that id's text in the message's language
        kIntArgument = 2,        // int32_t: decimal digits
        kStringArgument = 3,     // GString
        kPathNameArgument = 4,   // GPathName: the path's text
        kMessageArgument = 5,    // GLocalizedMessage, formatted in the same language
        kLengthArgument = 6      // double: a length in points, shown in the user's unit
    };

    GLocalizedMessage() : fID(0) {}
    explicit GLocalizedMessage(int32_t id) : fID(id) {}
    explicit GLocalizedMessage(const GString& text) : fID(0), fText(text) {}
    // Deep copies: every argument value is copied.
    GLocalizedMessage(const GLocalizedMessage& other);
    GLocalizedMessage& operator=(const GLocalizedMessage& other);
    ~GLocalizedMessage();

    // No id and no text (the arguments do not count).
    bool IsEmpty() const { return fID == 0 && fText.IsEmpty(); }
    int32_t GetID() const { return fID; }
    const GString& GetLiteralText() const { return fText; }
    int32_t ArgumentCount() const { return fArguments.Count(); }
    ArgumentKind ArgumentKindAt(int32_t index) const { return fArguments[index].kind; }

    void AddStringID(int32_t id);
    void AddInt(int32_t value);
    void AddString(const GString& value);
    void AddPathName(const GPathName& value);
    void AddMessage(const GLocalizedMessage& value);
    void AddLength(double points);

    // Joins `other` after this message: an empty message becomes a copy of
    // it; otherwise, unless `other` is empty, this message becomes "%1%2"
    // with the old message and `other`.
    void Append(const GLocalizedMessage& other);

    // The text in `language` (that language's table only). False, with
    // `out` empty, when the id or the id of a nested message has no text.
    bool Format(const GString& language, GString& out) const;
    // The text in the current language, else in English.
    void FormatCurrent(GString& out) const;
    GString GetText() const;

private:
    struct Argument {
        ArgumentKind kind;
        void* value;
    };

    static void* CopyValue(const Argument& argument);
    static void DestroyValue(const Argument& argument);
    void AddArgument(ArgumentKind kind, void* value);
    void DestroyArguments();
    void CopyArgumentsFrom(const GLocalizedMessage& other);

    int32_t fID;
    GString fText;
    GTable<Argument> fArguments;
};
