#pragma once
// Called for each page after every visitor of a chain has visited it: the
// default writes the page's content stream back when the content was
// changed. Process-wide, made on first use; a replacement can be installed.
class GOPage;

class GotPageContentSaver {
public:
    virtual ~GotPageContentSaver();
    virtual void SavePageContent(GOPage* page);

    // The installed saver, made on first use.
    static GotPageContentSaver& Instance();
    // Deletes the installed saver and installs `saver` (null: a default one
    // is made at the next use).
    static void SetInstance(GotPageContentSaver* saver);
};
