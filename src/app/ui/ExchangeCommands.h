#pragma once

#include "formats/ContestReportBand.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace orvanto {

class Program;
class T_LogForm;

// What one file dialog of the exchange commands offers.
struct FileChoice {
    QString title;
    // The folder, or the file proposed in its folder.
    QString proposed;
    // "Description (*.ext)".
    QString filter;
    // Added to a name typed without an extension ("edi").
    QString defaultSuffix;
    bool save = false;
};

// The Import/Export menu: EDI, ADIF and Cabrillo files, the contest report and the EDI check,
// through the same writers and readers as orvanto-cli. Each command takes a path, or asks the
// operator for one when it is empty.
class TExchangeCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        Program& program;
        T_LogForm& logForm;
    };
    TExchangeCommands(Parts parts, QWidget* window);

    void ImportEdi(const QString& path = {});
    void ExportEdi(const QString& path = {});
    void ContestReport(const QString& path = {});
    void ImportAdif(const QString& path = {});
    void ExportAdif(const QString& path = {});
    void ExportCabrillo(const QString& path = {});
    void CheckEdi(const QString& path = {});
    void ExportWizard();

    // The dialog ChooseFile shows for a choice, not yet shown.
    static std::unique_ptr<QFileDialog> FileDialog(const FileChoice& choice, QWidget* parent);

    // The file dialogs and the message boxes; tests answer them. ChooseFile gives an empty
    // text when the operator cancels.
    std::function<QString(const FileChoice&)> ChooseFile;
    std::function<void(const QString&)> ShowMessage;
    // The error box: error icon and OK.
    std::function<void(const QString&)> ShowError;
    std::function<bool(const QString&)> AskYesNo;

signals:
    // The log changed underneath the windows: they re-read it and the captions are refreshed.
    void LogChanged();

private:
    QString Choose(const QString& given, const FileChoice& choice);
    void ShowImportNotes(const QString& command, const QStringList& notes);
    void ShowExportOutcome(const QString& path, const QString& error);
    QString CurrentBand() const;
    ReportBand LoadCurrentBand();
    QString ContestFolder() const;
    // The contest file's folder and name with another extension.
    QString ContestFileWith(const QString& extension) const;
    void FocusCallField();

    Parts parts_;
    QWidget* window_;
};

}  // namespace orvanto
