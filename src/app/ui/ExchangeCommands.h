#pragma once

#include "formats/ContestReportBand.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace orvanto {

class Program;
class T_LogForm;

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

    // The file dialogs (open: false, save: true) and the message boxes; tests answer them.
    std::function<QString(const QString& title, const QString& proposed, const QString& filter,
                          bool save)>
        ChooseFile;
    std::function<void(const QString&)> ShowMessage;
    std::function<bool(const QString&)> AskYesNo;

signals:
    // The log changed underneath the windows: they re-read it and the captions are refreshed.
    void LogChanged();

private:
    QString Choose(const QString& given, const QString& title, const QString& proposed,
                   const QString& filter, bool save);
    QString CurrentBand() const;
    ReportBand LoadCurrentBand();
    QString ContestFolder() const;
    void Done();

    Parts parts_;
    QWidget* window_;
};

}  // namespace orvanto
