#pragma once

#include "log/Bands.h"

#include <QString>
#include <QStringList>
#include <array>

namespace orvanto {

class TableEngine;
struct ExportWizardContest;

// The wizard offers every band, 3,5 MHz (band 16) included.
inline constexpr int kWizardBandCount = kBandCount;

// One run of the export wizard as its pages set it up. The bands and their file names are
// those of the EDI page, for every output.
struct ExportWizardJob {
    bool edi = false;
    bool report = false;
    bool adif = false;

    // Band n at [n - 1].
    std::array<bool, kWizardBandCount> bands{};
    std::array<QString, kWizardBandCount> names{};  // without folder and extension

    QString ediFolder;

    QString reportFolder;
    bool singleReport = true;
    QString reportFile;  // when relative, in reportFolder

    QString adifFolder;
    bool singleAdif = true;
    QString adifFile;  // when relative, in adifFolder
};

struct ExportWizardResult {
    QStringList files;  // written, in the order of writing
    QString error;      // what ended the run early; empty when all was written
    int reports = 0;    // contest reports among what was written

    bool Ok() const { return error.isEmpty(); }
};

// What the operator is told when the run has ended: the files written (also those written before
// an error) and, when reports were written without the country table, that their countries are
// call prefixes.
QString ExportWizardSummary(const ExportWizardResult& result, const QString& countryProblem);

// The file of a band: folder + name + extension (".edi", ".rep", ".adi").
QString ExportWizardBandFile(const QString& folder, const QString& name, const QString& extension);
// A single file's path: as it stands when absolute, else in the folder.
QString ExportWizardSingleFile(const QString& folder, const QString& file);

// What keeps the job from running (a missing name or folder), for the operator; empty when it
// can run. Nothing has been written when this finds a fault.
QString CheckExportWizardJob(const ExportWizardJob& job);

// Writes, for each chosen band from 1 to 15: its EDI file, its contest report (into its own
// file or appended to the single report file, three empty lines before every report but the
// first) and its ADIF (its own file, or collected into the single ADIF file). The single files
// are written at the end, also after an error, with what they had collected. A file or table
// error ends the run; what was written stays.
ExportWizardResult RunExportWizardJob(TableEngine& engine, const ExportWizardContest& contest,
                                      const ExportWizardJob& job);

}  // namespace orvanto
