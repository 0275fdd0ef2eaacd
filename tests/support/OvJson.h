#pragma once
// A small reader of JSON as the independent tools write it (qpdf's --json),
// for tests that compare what the engine reads with what those tools report.
#include <string>
#include <utility>
#include <vector>

namespace ovtest {

struct Json {
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = kNull;
    bool boolean = false;
    // A number's value; its text is kept in `text` too, since the tools
    // write numbers as the file had them ("+3." included).
    double number = 0;
    // A string's contents (unescaped, UTF-8) or a number's text.
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // The member of an object, or null when there is none.
    const Json* Find(const std::string& key) const;
    // The member, or std::runtime_error.
    const Json& At(const std::string& key) const;
};

// Throws std::runtime_error on text it cannot read.
Json ParseJson(const std::string& text);

}  // namespace ovtest
