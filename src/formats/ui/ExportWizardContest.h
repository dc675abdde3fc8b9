#pragma once

#include "formats/ContestReportTables.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"

#include <QString>

namespace orvanto {

// What the export wizard writes from: the open contest as the main window holds it.
struct ExportWizardContest {
    // Station data; the bands switched on here are the ones the wizard offers.
    ContestHeader header;
    // The contest record. Only its rule set is read: every writer recounts a band on a copy.
    TContest contest;
    // The contest file "<name>.vhf": the default folders and file names come from it.
    QString contestFile;
    // The log table: its folder and its data file name ("<name>.dat").
    QString logDirectory;
    QString logTableFile;
    // The program identification text the files carry.
    QString identification;
    // The country of a call for the report's country table; when empty, a call's own prefix.
    BasePrefixLookup basePrefix;
    // Why the country table could not be had, when basePrefix stands in for it; told to the
    // operator with the files written when reports were among them.
    QString countryProblem;
};

}  // namespace orvanto
