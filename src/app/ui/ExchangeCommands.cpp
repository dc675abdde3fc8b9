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

TExchangeCommands::TExchangeCommands(Parts parts, QWidget* window)
    : QObject(window), parts_(parts), window_(window) {
    ChooseFile = [this](const QString& title, const QString& proposed, const QString& filter,
                        bool save) {
        return save ? QFileDialog::getSaveFileName(window_, title, proposed, filter)
                    : QFileDialog::getOpenFileName(window_, title, proposed, filter);
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(window_, QStringLiteral("Orvanto"), text);
    };
    AskYesNo = [this](const QString& question) {
        return QMessageBox::question(window_, QStringLiteral("Confirm"), question) ==
               QMessageBox::Yes;
    };
}

QString TExchangeCommands::Choose(const QString& given, const QString& title,
                                  const QString& proposed, const QString& filter, bool save) {
    if (!given.isEmpty()) {
        return given;
    }
    return ChooseFile(title, proposed, filter, save);
}

QString TExchangeCommands::CurrentBand() const {
    return parts_.program.Entry().Band();
}

// The current band recounted on a copy of the scores, with its QSOs in date order. Throws
// DbError.
ReportBand TExchangeCommands::LoadCurrentBand() {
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
    return QFileInfo(parts_.program.Session().CurrentFile()).absolutePath() + u'/';
}

void TExchangeCommands::Done() {
    emit LogChanged();
}

void TExchangeCommands::ImportEdi(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path = Choose(given, QStringLiteral("Import from EDI"), ContestFolder(),
                                QStringLiteral("EDI file (*.edi *.EDI)"), false);
    if (path.isEmpty()) {
        return;
    }
    // The import re-reads the log underneath an open edit: the edit ends first.
    parts_.program.Entry().EndEditFirst();
    ContestHeader header = parts_.program.Session().Header();
    parts_.program.Search().SetLogDataSet(nullptr);
    const EdiImportResult result =
        ImportEdiFile(path, header, parts_.program.LogWindowTable(),
                      [this] { return AskYesNo(QStringLiteral("Delete existing QSO's?")); });
    if (header != parts_.program.Session().Header() && !parts_.program.UpdateHeader(header)) {
        ShowMessage(QStringLiteral("Cannot write %1").arg(parts_.program.Session().CurrentFile()));
    }
    if (!result.Ok() && result.outcome != EdiImportResult::Outcome::NoFile) {
        QString message = result.error;
        if (result.errorLine > 0 && !message.contains(QStringLiteral("line"))) {
            message += QStringLiteral(" (line %1)").arg(result.errorLine);
        }
        ShowMessage(message);
    }
    parts_.logForm.ShowStatus(result.StatusText());
    Done();
}

void TExchangeCommands::ExportEdi(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const ContestHeader& header = parts_.program.Session().Header();
    const QString band = CurrentBand();
    const QString proposed =
        ProposedEdiFileName(parts_.program.Session().CurrentFile(),
                            parts_.program.ProgramSettings().Boolean(setting::EDIS5Filenameing),
                            header.Call, header.DateStart, band);
    const QString path = Choose(given, QStringLiteral("Export to EDI"), proposed,
                                QStringLiteral("EDI file (*.edi)"), true);
    if (path.isEmpty()) {
        return;
    }
    TContest totals;
    totals.ContestTypeCode = parts_.program.Session().Applied().contestTypeCode;
    const QFileInfo table(DataFileOf(parts_.program.Session().CurrentFile()));
    const QString failure =
        orvanto::ExportEdi(parts_.program.Engine(), table.absolutePath(), table.fileName(), totals,
                           header, ProgramIdentification(), band, path);
    parts_.logForm.ShowStatus(failure.isEmpty() ? QStringLiteral("Exported to ") + path : failure);
}

void TExchangeCommands::ContestReport(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QFileInfo contest(parts_.program.Session().CurrentFile());
    const QString path =
        Choose(given, QStringLiteral("Contest report"),
               ContestFolder() + contest.completeBaseName() + QStringLiteral(".rep"),
               QStringLiteral("Contest report (*.rep *.txt)"), true);
    if (path.isEmpty()) {
        return;
    }
    try {
        const ReportBand band = LoadCurrentBand();
        const ReportCountries countries(parts_.program.Engine(), ProgramDirectory());
        const ContestReportText report = ContestReportLines(ContestReportInput{
            .header = parts_.program.Session().Header(),
            .bandIndex = BandIndex(CurrentBand()),
            .totals = band.totals,
            .qsos = band.qsos,
            .identification = ProgramIdentification(),
            .basePrefix = countries.Lookup(),
        });
        QString error = WriteExportFile(path, report.lines);
        if (error.isEmpty()) {
            error = report.error;
        }
        if (!error.isEmpty()) {
            ShowMessage(error);
        }
    } catch (const DbError& error) {
        ShowMessage(error.Message());
    }
}

void TExchangeCommands::ImportAdif(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path = Choose(given, QStringLiteral("Import from ADIF"), ContestFolder(),
                                QStringLiteral("ADIF file (*.adi *.adif)"), false);
    if (path.isEmpty()) {
        return;
    }
    parts_.program.Entry().EndEditFirst();
    const AdifImportResult result =
        ImportAdifFile(path, parts_.program.LogWindowTable(), &parts_.program.Search(),
                       parts_.program.Session().Header().WWL_sent);
    if (!result.Ok()) {
        ShowMessage(result.error);
    }
    parts_.logForm.ShowStatus(QStringLiteral("Imported %1 QSO's").arg(result.imported));
    Done();
}

void TExchangeCommands::ExportAdif(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QFileInfo contest(parts_.program.Session().CurrentFile());
    const QString path =
        Choose(given, QStringLiteral("Export to ADIF"),
               ContestFolder() + contest.completeBaseName() + QStringLiteral(".adi"),
               QStringLiteral("ADIF file (*.adi)"), true);
    if (path.isEmpty()) {
        return;
    }
    Table band(parts_.program.Engine());
    QString error;
    try {
        OpenLogTable(band, contest.absolutePath(),
                     QFileInfo(DataFileOf(parts_.program.Session().CurrentFile())).fileName());
        SelectBand(band, CurrentBand());
        error = orvanto::ExportAdif(path, band, parts_.program.Session().Header().ContestName,
                                    ProgramIdentification());
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    parts_.logForm.ShowStatus(error.isEmpty() ? QStringLiteral("Exported to ") + path : error);
}

void TExchangeCommands::ExportCabrillo(const QString& given) {
    if (!parts_.program.Session().LogOpen()) {
        return;
    }
    const QString path =
        Choose(given, QStringLiteral("Export to Cabrillo"),
               ContestFolder() + CabrilloFileName(parts_.program.Session().Header().Call),
               QStringLiteral("Cabrillo file (*.cbr *.log)"), true);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    try {
        const ReportBand band = LoadCurrentBand();
        const int bandIndex = BandIndex(CurrentBand());
        error =
            WriteExportFile(path, CabrilloLines(parts_.program.Session().Header(), bandIndex,
                                                band.totals, band.qsos, ProgramIdentification()));
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    parts_.logForm.ShowStatus(error.isEmpty() ? QStringLiteral("Exported to ") + path : error);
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
    T_ExportWizard wizard(parts_.program.Engine(), std::move(contest), window_);
    wizard.exec();
}

void TExchangeCommands::CheckEdi(const QString& given) {
    const QString path = Choose(given, QStringLiteral("Check EDI file"), ContestFolder(),
                                QStringLiteral("EDI file (*.edi *.EDI)"), false);
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Cannot read file %1").arg(path));
        return;
    }
    const QList<EdiFinding> findings = orvanto::CheckEdi(file.readAll());
    QStringList lines;
    for (const EdiFinding& finding : findings) {
        lines << finding.ToString();
    }
    ShowMessage(lines.isEmpty() ? QStringLiteral("OK") : lines.join(u'\n'));
}

}  // namespace orvanto
