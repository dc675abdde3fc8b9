/*
 * Menu commands that move the open contest log to and from files: EDI and ADIF import and export,
 * a contest report, Cabrillo export, the export wizard and an EDI file check. Most commands return
 * at once unless a log is open. They take the path they were given, or else ask ChooseFile, and a
 * cancelled choice usually just returns the focus to the call field. ChooseFile, ShowMessage,
 * ShowError and AskYesNo are function members that the constructor sets to Qt dialogs over
 * window_, so each can be replaced. Imports end any open edit before the log table is rewritten
 * and emit LogChanged afterwards; exports report success in the log form's status line and failure
 * in an error box.
 */
#include "app/ui/ExchangeCommands.h"

#include "app/ContestSession.h"
#include "app/Program.h"
#include "app/ProgramIdentification.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/AdifReader.h"
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/ContestReport.h"
#include "formats/ContestReportBand.h"
#include "formats/EdiCheck.h"
#include "formats/EdiFileName.h"
#include "formats/EdiReader.h"
#include "formats/EdiWriter.h"
#include "formats/ExportText.h"
#include "formats/ReportCountries.h"
#include "formats/ui/CountryNotice.h"
#include "formats/ui/ExportWizard.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/LogTable.h"
#include "log/ui/LogForm.h"
#include "platform/IniFile.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"
#include "reference/PartialCallSearch.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace orvanto {

namespace {

const QString kEdiFilter = QStringLiteral("Electronic Data Interchange (EDI) (*.edi)");
const QString kAdifFilter = QStringLiteral("Amateur Data Interchange Format(ADIF) (*.adi)");
const QString kReportFilter = QStringLiteral("VHF contest report (*.rep)");
const QString kCabrilloFilter = QStringLiteral("KVP version of cabrillo (*.cbr)");

const QString kDeleteExistingQuestion =
    QStringLiteral("Do you want to delete existing qso's from log");

}  // namespace

TExchangeCommands::TExchangeCommands(Parts parts, QWidget* window)
    : QObject(window), parts_(parts), window_(window) {
    // An empty string is returned both for Cancel and for an empty selection, and every command
    // treats an empty path as a cancelled choice.
    ChooseFile = [this](const FileChoice& choice) {
        const std::unique_ptr<QFileDialog> dialog = FileDialog(choice, window_);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog->selectedFiles().front();
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(window_, QStringLiteral("Orvanto"), text);
    };
    ShowError = [this](const QString& text) {
        QMessageBox::critical(window_, QStringLiteral("Error"), text);
    };
    // No is the default: a stray Enter keeps the log.
    AskYesNo = [this](const QString& question) {
        return QMessageBox::question(window_, QStringLiteral("Confirm"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

// Open mode accepts only an existing file; save mode allows a new name. The default suffix is
// added when the typed name has none.
std::unique_ptr<QFileDialog> TExchangeCommands::FileDialog(const FileChoice& choice,
                                                           QWidget* parent) {
    auto dialog =
        std::make_unique<QFileDialog>(parent, choice.title, choice.proposed, choice.filter);
    if (choice.save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setDefaultSuffix(choice.defaultSuffix);
    return dialog;
}

// A non-empty path given by the caller skips the dialog, so it is used as it stands, without the
// existence check of the open dialog.
QString TExchangeCommands::Choose(const QString& given, const FileChoice& choice) {
    if (!given.isEmpty()) {
        return given;
    }
    return ChooseFile(choice);
}

QString TExchangeCommands::CurrentBand() const {
    return parts_.program.Entry().Band();
}

// The current band recounted on a copy of the scores, with its QSOs in date order. Throws
// DbError.
ReportBand TExchangeCommands::LoadCurrentBand() {
    // The log table file is derived from the contest file. totals starts with only the contest
    // type set, so its counts come from this recount and not from the program's live contest
    // totals. The rules and the LetnicaLicence value decide how the recount scores.
    const QFileInfo data(DataFileOf(parts_.program.Session().CurrentFile()));
    TContest totals;
    totals.ContestTypeCode = parts_.program.Session().Applied().contestTypeCode;
    Table bandTable(parts_.program.Engine());
    OpenLogTable(bandTable, data.absolutePath(), data.fileName());
    Query query(parts_.program.Engine());
    return LoadReportBand(totals, BandIndex(CurrentBand()), bandTable, query, data.absolutePath(),
                          data.fileName(), RulesForCode(totals.ContestTypeCode),
                          parts_.program.Session().Header().LetnicaLicence);
}

QString TExchangeCommands::ContestFolder() const {
    // The trailing slash lets a file name be appended directly, as ContestFileWith and the
    // Cabrillo name do.
    return QFileInfo(parts_.program.Session().CurrentFile()).absolutePath() + u'/';
}

QString TExchangeCommands::ContestFileWith(const QString& extension) const {
    // completeBaseName drops only the last suffix: a contest file /logs/field.day.kvp with ".rep"
    // gives /logs/field.day.rep.
    return ContestFolder() + QFileInfo(parts_.program.Session().CurrentFile()).completeBaseName() +
           extension;
}

// Every QSO an import refused and every value it cut, so nothing is lost without a word; a
// long list is shortened to what a message box can show.
void TExchangeCommands::ShowImportNotes(const QString& command, const QStringList& notes) {
    if (notes.isEmpty()) {
        return;
    }
    // With 30 notes the message shows the first 25, then "... and 5 more".
    constexpr int kShown = 25;
    QStringList lines = notes.mid(0, kShown);
    if (notes.size() > kShown) {
        lines << QStringLiteral("... and %1 more").arg(notes.size() - kShown);
    }
    ShowMessage(command + QStringLiteral(": not everything could be stored as it was\n\n") +
                lines.join(u'\n'));
}

void TExchangeCommands::ShowExportOutcome(const QString& path, const QString& error) {
    // An empty error string means the export succeeded.
    if (error.isEmpty()) {
        parts_.logForm.ShowStatus(QStringLiteral("Exported to ") + path);
    } else {
        ShowError(error);
    }
}

void TExchangeCommands::FocusCallField() {
    parts_.logForm.FocusCallField();
}

void TExchangeCommands::ImportEdi(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path = Choose(given, {QStringLiteral("Import from EDI"), ContestFolder(),
                                        kEdiFilter, QStringLiteral("edi"), false});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    // The import re-reads the log underneath an open edit: the edit ends first.
    parts_.program.Entry().EndEditFirst();
    // The header is copied so the import can change it. Only when the copy then differs is it
    // stored through UpdateHeader, and a failed update is shown without stopping the rest of the
    // report.
    ContestHeader header = parts_.program.Session().Header();
    parts_.program.Search().SetLogDataSet(nullptr);
    const EdiImportResult result =
        ImportEdiFile(path, header, parts_.program.LogWindowTable(),
                      [this] { return AskYesNo(kDeleteExistingQuestion); });
    if (header != parts_.program.Session().Header()) {
        if (const auto updated = parts_.program.UpdateHeader(header); !updated.ok) {
            ShowError(updated.message);
        }
    }
    if (!result.Ok() && result.outcome != EdiImportResult::Outcome::NoFile) {
        QString message = result.error;
        if (result.errorLine > 0 && !message.contains(QStringLiteral("line"))) {
            message += QStringLiteral(" (line %1)").arg(result.errorLine);
        }
        ShowError(message);
    }
    parts_.logForm.ShowStatus(result.StatusText());
    ShowImportNotes(QStringLiteral("Import from EDI"), result.notes);
    // Emitted whatever the outcome, so listeners reload after every import that reached this
    // point.
    emit LogChanged();
}

void TExchangeCommands::ExportEdi(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const ContestHeader& header = parts_.program.Session().Header();
    const QString band = CurrentBand();
    // The proposed name depends on the EDIS5Filenameing setting, the call, the start date and the
    // current band; the user may still change it in the dialog.
    const QString proposed =
        ProposedEdiFileName(parts_.program.Session().CurrentFile(),
                            parts_.program.ProgramSettings().Boolean(setting::EDIS5Filenameing),
                            header.Call, header.DateStart, band);
    const QString path = Choose(given, {QStringLiteral("Export to EDI"), proposed, kEdiFilter,
                                        QStringLiteral("edi"), true});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    TContest totals;
    // Only the contest type is set here; the EDI writer is given the table location to read the
    // QSOs itself.
    totals.ContestTypeCode = parts_.program.Session().Applied().contestTypeCode;
    const QFileInfo table(DataFileOf(parts_.program.Session().CurrentFile()));
    const QString failure =
        orvanto::ExportEdi(parts_.program.Engine(), table.absolutePath(), table.fileName(), totals,
                           header, ProgramIdentification(), band, path);
    ShowExportOutcome(path, failure);
    FocusCallField();
}

void TExchangeCommands::ContestReport(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path =
        Choose(given, {QStringLiteral("Contest report"), ContestFileWith(QStringLiteral(".rep")),
                       kReportFilter, QStringLiteral("rep"), true});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    QString error;
    QString notice;
    try {
        // A failed file write takes precedence over report.error, which is shown only when the
        // file was written. A DbError from loading the band or the country table ends up as the
        // error text instead.
        const ReportBand band = LoadCurrentBand();
        const ReportCountries countries(parts_.program.Engine(), ProgramDirectory());
        notice = NoCountryTableNotice(countries.Problem());
        const ContestReportText report = ContestReportLines(ContestReportInput{
            .header = parts_.program.Session().Header(),
            .bandIndex = BandIndex(CurrentBand()),
            .totals = band.totals,
            .qsos = band.qsos,
            .identification = ProgramIdentification(),
            .basePrefix = countries.Lookup(),
        });
        error = WriteExportFile(path, report.lines);
        if (error.isEmpty()) {
            error = report.error;
        }
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    ShowExportOutcome(path, error);
    // The country notice follows the outcome message even when the export failed; an empty notice
    // means there is nothing to add.
    if (!notice.isEmpty()) {
        ShowMessage(QStringLiteral("Contest report: ") + notice);
    }
    FocusCallField();
}

void TExchangeCommands::ImportAdif(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path = Choose(given, {QStringLiteral("Import from ADIF"), ContestFolder(),
                                        kAdifFilter, QStringLiteral("adi"), false});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    parts_.program.Entry().EndEditFirst();
    // Unlike the EDI import, this import asks no question and leaves the header unchanged. Notes
    // are shown only when the import succeeded.
    const AdifImportResult result = ImportAdifFile(path, parts_.program.LogWindowTable(),
                                                   parts_.program.Session().Header());
    if (result.Ok()) {
        parts_.logForm.ShowStatus(QStringLiteral("Imported %1 QSO's").arg(result.imported));
        ShowImportNotes(QStringLiteral("Import from ADIF"), result.notes);
    } else {
        ShowError(result.error);
    }
    emit LogChanged();
}

void TExchangeCommands::ExportAdif(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path =
        Choose(given, {QStringLiteral("Export to ADIF"), ContestFileWith(QStringLiteral(".adi")),
                       kAdifFilter, QStringLiteral("adi"), true});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    const QFileInfo data(DataFileOf(parts_.program.Session().CurrentFile()));
    Table band(parts_.program.Engine());
    QString error;
    try {
        // The table is opened and set to the current band before the writer reads it; either step
        // may throw DbError, which becomes the error text.
        OpenLogTable(band, data.absolutePath(), data.fileName());
        SelectBand(band, CurrentBand());
        const ContestHeader& header = parts_.program.Session().Header();
        error = orvanto::ExportAdif(path, band, header.ContestName, ProgramIdentification(),
                                    AdifSentExchange(header));
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    ShowExportOutcome(path, error);
    FocusCallField();
}

void TExchangeCommands::ExportCabrillo(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path =
        Choose(given, {QStringLiteral("Export to Cabrillo"),
                       ContestFolder() + CabrilloFileName(parts_.program.Session().Header().Call),
                       kCabrilloFilter, QStringLiteral("cbr"), true});
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    // The log's own score and multiplier marks are brought up to date first, as by "RECALC".
    parts_.program.Entry().RecalculateScore();
    QString error;
    try {
        const ReportBand band = LoadCurrentBand();
        const int bandIndex = BandIndex(CurrentBand());
        // The band's totals and QSOs come from the recount in LoadCurrentBand, done after
        // RecalculateScore has updated the log.
        error = orvanto::ExportCabrillo(path, parts_.program.Session().Header(), bandIndex,
                                        band.totals, band.qsos, ProgramIdentification());
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    ShowExportOutcome(path, error);
    FocusCallField();
}

void TExchangeCommands::ExportWizard() {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QFileInfo data(DataFileOf(parts_.program.Session().CurrentFile()));
    const ReportCountries countries(parts_.program.Engine(), ProgramDirectory());
    ExportWizardContest contest;
    contest.header = parts_.program.Session().Header();
    contest.contest = parts_.program.Contest();
    contest.contestFile = parts_.program.Session().CurrentFile();
    contest.logDirectory = data.absolutePath();
    contest.logTableFile = data.fileName();
    contest.identification = ProgramIdentification();
    contest.basePrefix = countries.Lookup();
    contest.countryProblem = countries.Problem();
    // The wizard receives its own copy of the contest data together with the country lookup and
    // any country-table problem. The call field regains the focus however the wizard ends.
    T_ExportWizard wizard(parts_.program.Engine(), std::move(contest), window_);
    wizard.exec();
    FocusCallField();
}

// This command does not require an open log, and a cancelled choice returns without moving the
// focus.
void TExchangeCommands::CheckEdi(const QString& given) {
    const QString path = Choose(given, {QStringLiteral("Check EDI file"), ContestFolder(),
                                        kEdiFilter, QStringLiteral("edi"), false});
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Cannot read file %1").arg(path));
        return;
    }
    // The whole file is read into memory and checked. Each finding becomes one line of the
    // message, and "OK" is shown when there are none.
    const QList<EdiFinding> findings = orvanto::CheckEdi(file.readAll());
    QStringList lines;
    for (const EdiFinding& finding : findings) {
        lines << finding.ToString();
    }
    ShowMessage(lines.isEmpty() ? QStringLiteral("OK") : lines.join(u'\n'));
}

}  // namespace orvanto
