#pragma once
// What the checks that a colorant name means the same thing wherever a
// document uses it share: no settings, every kind of content walked, and
// each colour space of a painted object (fill before stroke) judged once;
// a space that breaks the rule is one hit, which marks the shared
// compliance flag failed. What each remembers of a name starts empty in
// every copy.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOColorSpaceResource;

class GOVSpotConsistencyCheck : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    explicit GOVSpotConsistencyCheck(int32_t identity);
    GOVSpotConsistencyCheck(const GOVSpotConsistencyCheck& other);

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // Whether a use of the space breaks the rule; what the rule compares
    // later uses with is remembered on the way.
    virtual bool IsInconsistent(GOColorSpaceResource* space) = 0;
    std::string DescribeArguments() const { return "()"; }

private:
    void CheckSpace(GOColorSpaceResource* space);
};
