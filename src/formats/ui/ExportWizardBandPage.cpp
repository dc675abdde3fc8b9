/*
 * Builds one output page of the export wizard and gives access to its band rows by band number.
 * The constructor lays out an optional single-file row, the folder row, a two-column grid of band
 * check boxes and name edits, and the two naming buttons, whose clicks the wizard connects.
 * BandCheck and BandEdit map bands 1 to kWizardBandCount to slots 0 upward through at(), which
 * throws std::out_of_range for any other number. On a page with a single file, toggling its check
 * box switches which controls are enabled.
 */
#include "formats/ui/ExportWizardBandPage.h"

#include "log/Bands.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// The band rows stand in two columns.
constexpr int kRowsPerColumn = 8;

QPushButton* BrowseButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    // Wide enough for four dots plus 16 pixels, so the three-dot caption has room around it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return button;
}

}  // namespace

TExportWizardBandPage::TExportWizardBandPage(const QString& key, const QString& title,
                                             const QString& singleCaption, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* files = new QGridLayout;
    int row = 0;
    // Only a page given a caption gets the single-file widgets; on other pages CheckBoxSingle,
    // FilenameEdit and BtnFilename stay nullptr.
    if (!singleCaption.isEmpty()) {
        CheckBoxSingle = new QCheckBox(singleCaption, this);
        CheckBoxSingle->setObjectName(QStringLiteral("CheckBoxSingle") + key);
        CheckBoxSingle->setChecked(true);
        FilenameEdit = new QLineEdit(this);
        FilenameEdit->setObjectName(QStringLiteral("FilenameEdit") + key);
        BtnFilename = BrowseButton(QStringLiteral("BtnFilename") + key, this);
        files->addWidget(CheckBoxSingle, row, 0);
        files->addWidget(FilenameEdit, row, 1);
        files->addWidget(BtnFilename, row, 2);
        ++row;
    }
    auto* folderLabel = new QLabel(QStringLiteral("Folder:"), this);
    DirectoryEdit = new QLineEdit(this);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit") + key);
    folderLabel->setBuddy(DirectoryEdit);
    BtnDirectory = BrowseButton(QStringLiteral("BtnDirectory") + key, this);
    files->addWidget(folderLabel, row, 0);
    files->addWidget(DirectoryEdit, row, 1);
    files->addWidget(BtnDirectory, row, 2);
    files->setColumnStretch(1, 1);
    layout->addLayout(files);

    GroupBands = new QGroupBox(QStringLiteral("Bands"), this);
    GroupBands->setObjectName(QStringLiteral("GroupBands") + key);
    auto* bands = new QGridLayout(GroupBands);
    for (int band = 1; band <= kWizardBandCount; ++band) {
        const auto i = static_cast<std::size_t>(band - 1);
        const QString number = QString::number(band);
        bandChecks_[i] = new QCheckBox(BandLabel(band), GroupBands);
        bandChecks_[i]->setObjectName(QStringLiteral("CheckBox") + key + QStringLiteral("Band") +
                                      number);
        bandEdits_[i] = new QLineEdit(GroupBands);
        bandEdits_[i]->setObjectName(QStringLiteral("Edit") + key + QStringLiteral("Band") +
                                     number);
        const int column = (band - 1) / kRowsPerColumn * 2;
        const int line = (band - 1) % kRowsPerColumn;
        bands->addWidget(bandChecks_[i], line, column);
        bands->addWidget(bandEdits_[i], line, column + 1);
    }
    layout->addWidget(GroupBands, 1);

    auto* buttons = new QHBoxLayout;
    BtnS5Names = new QPushButton(QStringLiteral("S5 Default file names"), this);
    BtnS5Names->setObjectName(QStringLiteral("BtnS5Names") + key);
    BtnCustomNames = new QPushButton(QStringLiteral("Custom file names"), this);
    BtnCustomNames->setObjectName(QStringLiteral("BtnCustomNames") + key);
    buttons->addWidget(BtnS5Names);
    buttons->addWidget(BtnCustomNames);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Called once after connecting so the enabled state matches the initial checked state, since
    // the earlier setChecked(true) happened before any connection.
    if (CheckBoxSingle != nullptr) {
        connect(CheckBoxSingle, &QCheckBox::toggled, this, [this] { SingleFileClick(); });
        SingleFileClick();
    }
}

QCheckBox* TExportWizardBandPage::BandCheck(int band) const {
    return bandChecks_.at(static_cast<std::size_t>(band - 1));
}

QLineEdit* TExportWizardBandPage::BandEdit(int band) const {
    return bandEdits_.at(static_cast<std::size_t>(band - 1));
}

bool TExportWizardBandPage::BandChosen(int band) const {
    return BandCheck(band)->isChecked();
}

QString TExportWizardBandPage::BandName(int band) const {
    return BandEdit(band)->text();
}

void TExportWizardBandPage::SetWorkedBands(const std::function<bool(int band)>& worked) {
    for (int band = 1; band <= kWizardBandCount; ++band) {
        const bool on = worked(band);
        BandCheck(band)->setChecked(on);
        // An unworked band is unchecked and disabled, so the operator cannot choose it.
        BandCheck(band)->setEnabled(on);
        BandEdit(band)->setEnabled(on);
    }
}

void TExportWizardBandPage::FillNames(const std::function<QString(int band)>& nameOf) {
    for (int band = 1; band <= kWizardBandCount; ++band) {
        BandEdit(band)->setText(nameOf(band));
    }
}

bool TExportWizardBandPage::SingleFile() const {
    // A page without the check box never counts as single-file.
    return CheckBoxSingle != nullptr && CheckBoxSingle->isChecked();
}

void TExportWizardBandPage::SingleFileClick() {
    const bool single = SingleFile();
    // Reached only on pages with a single file, because FilenameEdit and BtnFilename are
    // dereferenced.
    GroupBands->setEnabled(!single);
    DirectoryEdit->setEnabled(!single);
    BtnDirectory->setEnabled(!single);
    FilenameEdit->setEnabled(single);
    BtnFilename->setEnabled(single);
}

}  // namespace orvanto
