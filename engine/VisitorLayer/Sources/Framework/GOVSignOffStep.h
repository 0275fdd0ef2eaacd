#pragma once
// What the sign-off visitor and its undo share: built by code only (no
// identity, never stored), they walk every content container and clipping
// object so that they meet every object the selection before them selected,
// log into the report, and act on each selected object once: they change the
// object's state in the records of the configurations the run prepared, set
// the document's change flag and tell the change logger.
#include <cstdint>

#include "GOVInform.h"

class GrRecordConfiguration;
class GrReportDatabase;

class GOVSignOffStep : public GOVDefaultInform {
public:
    // The certify category of both.
    static constexpr uint32_t kCertifyCategory = 0x40000;
    // The message of the sign-off records: "Signed off on "%[]SignOffErrorString%"
    // Reason: %[]SignOffReason%".
    static constexpr int32_t kSignOffMessage = 4310400;

    GOVSignOffStep();
    GOVSignOffStep(const GOVSignOffStep& other);
    ~GOVSignOffStep() override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool ChangesDocument() const override { return true; }

    // Acts on every selected object. A composite object reaches this through
    // more than one of its hooks: the second time changes no state, and the
    // record drops the repeated identifier when it completes.
    void InformObject(GOObject* object) override;

    // The configuration of the database equal to `configuration`, made there
    // when missing; null without either.
    static GrRecordConfiguration* EqualConfiguration(GrReportDatabase* database,
                                                     GrRecordConfiguration* configuration);

protected:
    // The work on one selected object; the configurations are prepared.
    virtual void ActOnObject() = 0;
    // In the record of the configuration for the current place (made when
    // missing) the current object is signed off (`relogged` false) or
    // restored (true). Nothing without a configuration.
    void SetRecordObjectState(GrRecordConfiguration* configuration, bool relogged);
    // Whether the configurations were prepared in the database's store as
    // it is now; NotePrepared records that they were.
    bool IsPrepared(const GrReportDatabase* database) const;
    void NotePrepared(const GrReportDatabase* database);

private:
    // The store generation the configurations were prepared in; 0: none.
    uint64_t fPreparedGeneration = 0;
};
