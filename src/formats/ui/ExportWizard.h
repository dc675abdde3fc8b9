#pragma once

#include "formats/ui/ExportWizardContest.h"
#include "formats/ui/ExportWizardJob.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace orvanto {

class TableEngine;
class TExportWizardBandPage;

// "Export Wizard": writes the EDI files, the contest reports and the ADIF of several bands in
// one run. Five pages, one at a time: the outputs, the EDI files, the reports, the ADIF files
// and the last word; a page whose output is not chosen is passed over. Leaving the last page
// runs the export and closes the wizard.
//
// Which bands are written, and under which file names, is set on the EDI page for every output
// (also when that page is passed over). The report and ADIF pages choose between one file per
// band, in their folder and named like the EDI files, and a single file for all bands.
//
// Show it with exec(). The file dialogs and the message boxes go through the replaceable
// ChooseDirectory, ChooseSaveFile, ShowError and ShowMessage.
class T_ExportWizard : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPageCount = 5;

    explicit T_ExportWizard(TableEngine& engine, QWidget* parent = nullptr);
    T_ExportWizard(TableEngine& engine, ExportWizardContest contest, QWidget* parent = nullptr);

    // Takes the contest to export and sets the wizard up for it: page 1, every output chosen,
    // the rows of the worked bands checked, S5 names, the contest file's folder and names.
    void SetContest(ExportWizardContest contest);
    const ExportWizardContest& Contest() const { return contest_; }

    // 1 to kPageCount.
    int CurrentPage() const;
    // The run the pages describe now.
    ExportWizardJob Job() const;
    // What the last export run wrote and how it ended.
    const ExportWizardResult& LastResult() const { return lastResult_; }

    // The folder dialog: the chosen folder, or an empty text when cancelled.
    std::function<QString(const QString& title, const QString& directory)> ChooseDirectory;
    // The save dialog: the chosen file, or an empty text when cancelled. A name typed without
    // an extension gets defaultSuffix ("rep").
    std::function<QString(const QString& title, const QString& filter, const QString& file,
                          const QString& defaultSuffix)>
        ChooseSaveFile;
    std::function<void(const QString& message)> ShowError;
    // The last word of a run: the files written.
    std::function<void(const QString& message)> ShowMessage;

    std::array<QWidget*, kPageCount> PanelExportStep{};
    QCheckBox* CheckBoxExportEDI = nullptr;
    QCheckBox* CheckBoxExportREP = nullptr;
    QCheckBox* CheckBoxExportADI = nullptr;
    TExportWizardBandPage* PageEDI = nullptr;
    TExportWizardBandPage* PageREP = nullptr;
    TExportWizardBandPage* PageADI = nullptr;
    QPushButton* BtnPrevious = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnCancel = nullptr;

public slots:
    void BtnNextClick();
    void BtnPreviousClick();

private:
    void BuildPages();
    void ConnectPage(TExportWizardBandPage& page, const QString& singleTitle,
                     const QString& singleFilter, const QString& singleSuffix);
    // Pages 2 to 4 are shown only when their output is chosen.
    bool PageInUse(int page) const;
    void ShowPage(int page);
    void FillS5Names(TExportWizardBandPage& page);
    void FillCustomNames(TExportWizardBandPage& page);
    void Finish();

    TableEngine& engine_;
    ExportWizardContest contest_;
    ExportWizardResult lastResult_;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace orvanto
