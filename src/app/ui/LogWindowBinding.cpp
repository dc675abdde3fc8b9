/*
 * Fills the log window's OpenLog record. It points at the tables, the store, the contest and the
 * rules matching the applied contest type code, and copies in header and stored-state values. It
 * first writes that code into the contest, so the contest and the rules agree.
 */
#include "app/ui/LogWindowBinding.h"

#include "app/ContestSession.h"
#include "log/Contest.h"
#include "log/ContestRules.h"

namespace orvanto {

T_LogForm::OpenLog LogFormContext(ContestSession& session, LogStore& store, TContest& contest,
                                  Table& logWindowTable) {
    const AppliedHeader& applied = session.Applied();
    contest.ContestTypeCode = applied.contestTypeCode;
    T_LogForm::OpenLog log;
    log.logTable = &logWindowTable;
    log.databaseTable = &session.Tables().database;
    log.store = &store;
    log.contest = &contest;
    log.rules = &RulesForCode(applied.contestTypeCode);
    log.ownYear = session.Header().LetnicaLicence;
    log.ownLocator = session.Header().WWL_sent;
    log.bands = applied.bands;
    log.transverterOffsets = applied.transverterOffsets;
    log.activeBand = session.StoredState().activeBand;
    log.activeMode = session.StoredState().activeMode;
    return log;
}

}  // namespace orvanto
