/*
 * Validates and runs an export wizard job and words its outcome. CheckExportWizardJob checks names
 * and folders before anything is written. RunExportWizardJob then walks the chosen bands in order
 * through a WizardRun, writing the per-band EDI, report and ADIF files and collecting the single
 * report and single ADIF, which are written after the loop. The first band error stops the loop,
 * and the result lists each file written up to then. ExportWizardSummary turns that result into
 * the operator's message.
 */
#include "formats/ui/ExportWizardJob.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "formats/AdifWriter.h"
#include "formats/ContestReport.h"
#include "formats/ContestReportBand.h"
#include "formats/EdiWriter.h"
#include "formats/ExportText.h"
#include "formats/ui/CountryNotice.h"
#include "formats/ui/ExportWizardContest.h"
#include "log/BandQuery.h"
#include "log/Bands.h"
#include "log/ContestRules.h"
#include "log/QsoRecord.h"
#include "reference/PrefixSplit.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace orvanto {

namespace {

const QString kEdiExtension = QStringLiteral(".edi");
const QString kReportExtension = QStringLiteral(".rep");
const QString kAdifExtension = QStringLiteral(".adi");
// Empty lines in front of every report after the first in the single report file.
constexpr int kReportSeparator = 3;

bool AnyBand(const ExportWizardJob& job) {
    for (const bool chosen : job.bands) {
        if (chosen) {
            return true;
        }
    }
    return false;
}

// A folder of only spaces counts as none; a path that exists but is not a folder is refused like a
// missing one.
QString CheckFolder(const QString& folder, const QString& what) {
    if (folder.trimmed().isEmpty()) {
        return QStringLiteral("No folder chosen for the %1").arg(what);
    }
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("The folder %1 for the %2 does not exist").arg(folder, what);
    }
    return {};
}

// The file is resolved the way ExportWizardSingleFile does it, so an absolute file ignores the
// folder. Only the file's parent folder must exist, not the file itself.
QString CheckSingleFile(const QString& folder, const QString& file, const QString& what) {
    if (file.trimmed().isEmpty()) {
        return QStringLiteral("No file name for the %1").arg(what);
    }
    const QFileInfo path(ExportWizardSingleFile(folder, file));
    if (path.isDir()) {
        return QStringLiteral("%1 is a folder, not a file name for the %2")
            .arg(path.filePath(), what);
    }
    if (!path.dir().exists()) {
        return QStringLiteral("The folder %1 for the %2 does not exist")
            .arg(path.dir().path(), what);
    }
    return {};
}

// One run over the chosen bands; the single files collect while the bands are written.
class WizardRun {
public:
    WizardRun(TableEngine& engine, const ExportWizardContest& contest, const ExportWizardJob& job)
        : engine_(engine),
          contest_(contest),
          job_(job),
          basePrefix_(contest.basePrefix ? contest.basePrefix : [](const QString& call) {
              return SplitPrefix(call).prefix;
          }) {}

    ExportWizardResult Run() {
        // The loop stops after the first band whose export returns an error; later bands are not
        // tried.
        for (int band = 1; band <= kWizardBandCount && result_.Ok(); ++band) {
            if (job_.bands[static_cast<std::size_t>(band - 1)]) {
                result_.error = ExportBand(band);
            }
        }
        // The single report is written even after a band error, holding the reports gathered so
        // far; its count is added only when the write succeeds.
        if (job_.report && job_.singleReport &&
            Write(ExportWizardSingleFile(job_.reportFolder, job_.reportFile), singleReport_)) {
            result_.reports += reportsInSingle_;
        }
        // The single ADIF is likewise written after a band error, and also when no QSOs were
        // gathered.
        if (job_.adif && job_.singleAdif) {
            const QString path = ExportWizardSingleFile(job_.adifFolder, job_.adifFile);
            Written(path,
                    WriteAdifFile(path, singleAdif_, contest_.header.ContestName,
                                  contest_.identification, AdifSentExchange(contest_.header)));
        }
        return result_;
    }

private:
    QString ExportBand(int band) {
        const QString label = BandLabel(band);
        const QString& name = job_.names[static_cast<std::size_t>(band - 1)];
        // EDI comes first, and its error ends the band before any report or ADIF is made.
        if (job_.edi) {
            const QString path = ExportWizardBandFile(job_.ediFolder, name, kEdiExtension);
            const QString error =
                ExportEdi(engine_, contest_.logDirectory, contest_.logTableFile, contest_.contest,
                          contest_.header, contest_.identification, label, path);
            if (!error.isEmpty()) {
                return error;
            }
            result_.files << path;
        }
        if (!job_.report && !job_.adif) {
            return {};
        }
        // Database and unknown-contest errors raised while loading become the band's error text.
        try {
            std::vector<QsoRecord> qsos;
            // With a report, the QSOs loaded for it are reused for ADIF, so no second query is
            // needed.
            if (job_.report) {
                ReportBand rows = LoadBand(band);
                const QString error = Report(band, name, rows);
                if (!error.isEmpty()) {
                    return error;
                }
                qsos = std::move(rows.qsos);
            } else {
                qsos = BandQsos(label);
            }
            if (job_.adif) {
                return Adif(name, qsos);
            }
        } catch (const DbError& error) {
            return error.Message();
        } catch (const UnknownContestError& error) {
            return error.Message();
        }
        return {};
    }

    ReportBand LoadBand(int band) {
        // The log table is opened on the first reported band and reused for the later ones.
        if (!logTable_) {
            logTable_ = std::make_unique<Table>(engine_);
            logTable_->SetDatabaseName(contest_.logDirectory);
            logTable_->SetTableName(contest_.logTableFile);
            logTable_->Open();
        }
        Query query(engine_);
        return LoadReportBand(contest_.contest, band, *logTable_, query, contest_.logDirectory,
                              contest_.logTableFile, RulesForCode(contest_.contest.ContestTypeCode),
                              contest_.header.LetnicaLicence);
    }

    std::vector<QsoRecord> BandQsos(const QString& label) {
        Query query(engine_);
        SelectBandQuery(query, contest_.logDirectory, contest_.logTableFile, label);
        std::vector<QsoRecord> qsos;
        for (query.First(); !query.Eof(); query.Next()) {
            qsos.push_back(QsoRecord::FromDataset(query));
        }
        return qsos;
    }

    QString Report(int band, const QString& name, const ReportBand& rows) {
        const ContestReportText report = ContestReportLines(ContestReportInput{
            .header = contest_.header,
            .bandIndex = band,
            .totals = rows.totals,
            .qsos = rows.qsos,
            .identification = contest_.identification,
            .basePrefix = basePrefix_,
        });
        if (job_.singleReport) {
            // The post-increment means the first report gets no separator and each later one is
            // preceded by kReportSeparator empty lines.
            if (reportsInSingle_++ > 0) {
                for (int i = 0; i < kReportSeparator; ++i) {
                    singleReport_ << QString();
                }
            }
            singleReport_ << report.lines;
        } else {
            const QString path = ExportWizardBandFile(job_.reportFolder, name, kReportExtension);
            const QString error = WriteExportFile(path, report.lines);
            if (!error.isEmpty()) {
                return error;
            }
            result_.files << path;
            ++result_.reports;
        }
        // A report's own error comes back after its file is written or collected, so the file is
        // still listed or counted but the run stops.
        return report.error;
    }

    QString Adif(const QString& name, const std::vector<QsoRecord>& qsos) {
        if (job_.singleAdif) {
            // QSOs are appended in band order, so the single ADIF lists the bands from 1 upward.
            singleAdif_.insert(singleAdif_.end(), qsos.begin(), qsos.end());
            return {};
        }
        const QString path = ExportWizardBandFile(job_.adifFolder, name, kAdifExtension);
        const QString error =
            WriteAdifFile(path, qsos, contest_.header.ContestName, contest_.identification,
                          AdifSentExchange(contest_.header));
        if (!error.isEmpty()) {
            return error;
        }
        result_.files << path;
        return {};
    }

    // A single file at the end of the run; an error of its own is kept unless the run has
    // already ended with one. True when the file was written.
    bool Write(const QString& path, const QStringList& lines) {
        return Written(path, WriteExportFile(path, lines));
    }

    // The outcome of writing a single file, kept as Write keeps it.
    bool Written(const QString& path, const QString& error) {
        if (error.isEmpty()) {
            result_.files << path;
            return true;
        }
        // The first error wins, so an earlier band error is never overwritten by a later
        // single-file failure.
        if (result_.Ok()) {
            result_.error = error;
        }
        return false;
    }

    TableEngine& engine_;
    const ExportWizardContest& contest_;
    const ExportWizardJob& job_;
    BasePrefixLookup basePrefix_;
    std::unique_ptr<Table> logTable_;
    QStringList singleReport_;
    int reportsInSingle_ = 0;
    std::vector<QsoRecord> singleAdif_;
    ExportWizardResult result_;
};

}  // namespace

// Paths are shown with native separators. Example: a failed run that wrote two files gives the
// error, a blank line, "Written before the error:" and the two paths.
QString ExportWizardSummary(const ExportWizardResult& result, const QString& countryProblem) {
    QStringList files;
    for (const QString& file : result.files) {
        files << QDir::toNativeSeparators(file);
    }
    QString summary;
    if (!result.Ok()) {
        summary = result.error;
        if (!files.isEmpty()) {
            summary += QStringLiteral("\n\nWritten before the error:\n") + files.join(u'\n');
        }
    } else if (files.isEmpty()) {
        summary = QStringLiteral("No file was written.");
    } else {
        summary = QStringLiteral("Files written:\n") + files.join(u'\n');
    }
    const QString notice = NoCountryTableNotice(countryProblem);
    // The notice is added only when at least one report was counted and there is a country
    // problem.
    if (result.reports > 0 && !notice.isEmpty()) {
        summary += QStringLiteral("\n\nContest report: ") + notice;
    }
    return summary;
}

// Example: folder "C:/out", name "cup" and ".edi" give "C:/out/cup.edi".
QString ExportWizardBandFile(const QString& folder, const QString& name, const QString& extension) {
    return QDir(folder).filePath(name + extension);
}

QString ExportWizardSingleFile(const QString& folder, const QString& file) {
    return QDir(folder).filePath(file);
}

QString CheckExportWizardJob(const ExportWizardJob& job) {
    // Band names matter only when some output writes one file per band; with only single files,
    // the names are not checked.
    const bool perBand = AnyBand(job) && (job.edi || (job.report && !job.singleReport) ||
                                          (job.adif && !job.singleAdif));
    if (perBand) {
        for (int band = 1; band <= kWizardBandCount; ++band) {
            const auto i = static_cast<std::size_t>(band - 1);
            if (!job.bands[i]) {
                continue;
            }
            const QString name = job.names[i].trimmed();
            if (name.isEmpty()) {
                return QStringLiteral("No file name for %1").arg(BandLabel(band));
            }
            // A name holding '/' is refused because it would place the file in another folder.
            if (name.contains(u'/')) {
                return QStringLiteral("The file name for %1 holds a folder: %2")
                    .arg(BandLabel(band), name);
            }
        }
    }
    QString problem;
    // Checks run in EDI, report, ADIF order and stop at the first problem. A folder is checked
    // only when some band is chosen, but a single file is always checked.
    if (job.edi && AnyBand(job)) {
        problem = CheckFolder(job.ediFolder, QStringLiteral("EDI files"));
    }
    if (problem.isEmpty() && job.report) {
        problem = job.singleReport ? CheckSingleFile(job.reportFolder, job.reportFile,
                                                     QStringLiteral("single report file"))
                  : AnyBand(job)   ? CheckFolder(job.reportFolder, QStringLiteral("reports"))
                                   : QString();
    }
    if (problem.isEmpty() && job.adif) {
        problem = job.singleAdif ? CheckSingleFile(job.adifFolder, job.adifFile,
                                                   QStringLiteral("single ADIF file"))
                  : AnyBand(job) ? CheckFolder(job.adifFolder, QStringLiteral("ADIF files"))
                                 : QString();
    }
    return problem;
}

ExportWizardResult RunExportWizardJob(TableEngine& engine, const ExportWizardContest& contest,
                                      const ExportWizardJob& job) {
    // The temporary WizardRun holds references to contest and job, which outlive this call.
    return WizardRun(engine, contest, job).Run();
}

}  // namespace orvanto
