#pragma once

#include "formats/ui/ExportWizardJob.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orvanto {

// One output page of the export wizard: an optional single file, a folder, one check box
// (captioned with the band label) and one file-name edit per band, and the two buttons that
// fill the file names. The key ("EDI", "REP", "ADI") ends the names of the page's components:
// DirectoryEditEDI, CheckBoxEDIBand1 ... CheckBoxEDIBand15, EditEDIBand1 ... EditEDIBand15.
class TExportWizardBandPage : public QWidget {
    Q_OBJECT

public:
    // singleCaption: the caption of the single-file check box; empty for a page without one.
    TExportWizardBandPage(const QString& key, const QString& title, const QString& singleCaption,
                          QWidget* parent = nullptr);

    // The row of band n (1 to kWizardBandCount).
    QCheckBox* BandCheck(int band) const;
    QLineEdit* BandEdit(int band) const;
    bool BandChosen(int band) const;
    QString BandName(int band) const;

    // Each band row is checked and enabled exactly when its band is worked.
    void SetWorkedBands(const std::function<bool(int band)>& worked);
    // Puts a file name into every band row.
    void FillNames(const std::function<QString(int band)>& nameOf);

    bool HasSingleFile() const { return CheckBoxSingle != nullptr; }
    bool SingleFile() const;

    QLineEdit* DirectoryEdit = nullptr;
    QPushButton* BtnDirectory = nullptr;
    QCheckBox* CheckBoxSingle = nullptr;  // nullptr on a page without a single file
    QLineEdit* FilenameEdit = nullptr;
    QPushButton* BtnFilename = nullptr;
    QGroupBox* GroupBands = nullptr;
    QPushButton* BtnS5Names = nullptr;
    QPushButton* BtnCustomNames = nullptr;

private:
    // With a single file the folder and the band rows are not used.
    void SingleFileClick();

    std::array<QCheckBox*, kWizardBandCount> bandChecks_{};
    std::array<QLineEdit*, kWizardBandCount> bandEdits_{};
};

}  // namespace orvanto
