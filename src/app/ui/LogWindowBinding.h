#pragma once

#include "log/ui/LogForm.h"

namespace orvanto {

class ContestSession;
class LogStore;
class TContest;
class Table;

// What the log window works on once the session has opened a contest log: the window's own
// table object, the database window's table, the store, the scores and the header's values.
T_LogForm::OpenLog LogFormContext(ContestSession& session, LogStore& store, TContest& contest,
                                  Table& logWindowTable);

}  // namespace orvanto
