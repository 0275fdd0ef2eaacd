#pragma once
// Walks the entries of a dictionary; each call moves one entry on. The
// iterator owns its implementation and must not outlive the dictionary.
class GADict;
class GADictIteratorImp;
class GAObject;
class GName;

class GADictIterator {
public:
    explicit GADictIterator(const GADict& dict);
    virtual ~GADictIterator();
    GADictIterator(const GADictIterator&) = delete;
    GADictIterator& operator=(const GADictIterator&) = delete;

    bool NextKey(GName& out);
    bool NextValue(GAObject& out);
    bool Next(GName& key, GAObject& value);

private:
    GADictIteratorImp* fImp;
};
