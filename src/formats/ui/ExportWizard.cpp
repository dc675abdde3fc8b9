/*
 * Builds and drives the five-page export dialog. BuildPages creates the stacked pages and buttons,
 * SetContest fills them from a contest, and Next and Previous step through the pages, skipping any
 * output page whose check box is off. Page numbers are 1-based while the stack index is 0-based;
 * CurrentPage and ShowPage convert between them. On the last page Next calls Finish, which gathers
 * the page state with Job, validates it, runs it under a wait cursor, reports through ShowMessage
 * or ShowError and accepts the dialog.
 */
#include "formats/ui/ExportWizard.h"

#include "formats/EdiFileName.h"
#include "formats/ui/ExportWizardBandPage.h"
#include "log/Bands.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanto {

namespace {

const QString kCaption = QStringLiteral("Export Wizard");
const QString kNextCaption = QStringLiteral("&Next ->");
const QString kFinishCaption = QStringLiteral("&Finish");
const QString kReportFilter = QStringLiteral("VHF contest report (*.rep)");
const QString kAdifFilter = QStringLiteral("Amateur Data Interchange Format(ADIF) (*.adi)");

// Page numbers as CurrentPage counts them (1-based): page 1 holds the output check boxes and page
// 5 the closing text.
constexpr int kEdiPage = 2;
constexpr int kReportPage = 3;
constexpr int kAdifPage = 4;

// The contest file's folder and its name with another extension; empty without a contest file.
QString ContestFolder(const QString& contestFile) {
    return contestFile.isEmpty() ? QString() : QFileInfo(contestFile).absolutePath();
}

// Example: "C:/logs/cup.vhf" with ".rep" gives "C:/logs/cup.rep"; completeBaseName keeps inner
// dots, so "a.b.vhf" becomes "a.b.rep".
QString ContestFileWith(const QString& contestFile, const QString& extension) {
    if (contestFile.isEmpty()) {
        return {};
    }
    const QFileInfo file(contestFile);
    return file.dir().filePath(file.completeBaseName() + extension);
}

// Restores the cursor however the export ends.
class WaitCursor {
public:
    // Qt stacks override cursors, so each constructor must be matched by exactly one restore;
    // copying is deleted to keep that pairing.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

T_ExportWizard::T_ExportWizard(TableEngine& engine, QWidget* parent)
    : QDialog(parent), engine_(engine) {
    setObjectName(QStringLiteral("T_ExportWizard"));
    setWindowTitle(kCaption);
    setModal(true);
    // The page buttons call these members when clicked, so functions a caller assigns after
    // construction take effect.
    ChooseDirectory = [this](const QString& title, const QString& directory) {
        return QFileDialog::getExistingDirectory(this, title, directory);
    };
    ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& file,
                            const QString& defaultSuffix) {
        QFileDialog dialog(this, title, file, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        // A cancelled dialog, or one accepted with nothing selected, yields an empty text, which
        // the page buttons treat as no change.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().front();
    };
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };
    ShowMessage = [this](const QString& message) {
        QMessageBox::information(this, kCaption, message);
    };
    // BuildPages must run before SetContest, which dereferences the check boxes and pages it
    // creates.
    BuildPages();
    SetContest(ExportWizardContest{});
}

T_ExportWizard::T_ExportWizard(TableEngine& engine, ExportWizardContest contest, QWidget* parent)
    : T_ExportWizard(engine, parent) {
    SetContest(std::move(contest));
}

void T_ExportWizard::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);

    auto* first = new QWidget(pages_);
    auto* firstLayout = new QVBoxLayout(first);
    CheckBoxExportEDI = new QCheckBox(QStringLiteral("Export to EDI (*.edi)"), first);
    CheckBoxExportEDI->setObjectName(QStringLiteral("CheckBoxExportEDI"));
    CheckBoxExportREP = new QCheckBox(QStringLiteral("Export contest report (*.rep)"), first);
    CheckBoxExportREP->setObjectName(QStringLiteral("CheckBoxExportREP"));
    CheckBoxExportADI = new QCheckBox(QStringLiteral("Export to ADIF (*.adi)"), first);
    CheckBoxExportADI->setObjectName(QStringLiteral("CheckBoxExportADI"));
    firstLayout->addWidget(CheckBoxExportEDI);
    firstLayout->addWidget(CheckBoxExportREP);
    firstLayout->addWidget(CheckBoxExportADI);
    firstLayout->addStretch();

    // The EDI page gets no single-file caption, so it has no single-file row and SingleFile is
    // false for it.
    PageEDI = new TExportWizardBandPage(QStringLiteral("EDI"), QStringLiteral("Export to EDI"),
                                        QString(), pages_);
    PageREP =
        new TExportWizardBandPage(QStringLiteral("REP"), QStringLiteral("Export contest report"),
                                  QStringLiteral("Single report file:"), pages_);
    PageADI = new TExportWizardBandPage(QStringLiteral("ADI"), QStringLiteral("Export to ADIF"),
                                        QStringLiteral("Single ADIF file:"), pages_);
    // The empty title, filter and suffix for EDI go unused, because ConnectPage hooks the file
    // button only on a page with a single file.
    ConnectPage(*PageEDI, QString(), QString(), QString());
    ConnectPage(*PageREP, QStringLiteral("Single report file"), kReportFilter,
                QStringLiteral("rep"));
    ConnectPage(*PageADI, QStringLiteral("Single ADIF file"), kAdifFilter, QStringLiteral("adi"));

    auto* last = new QWidget(pages_);
    auto* lastLayout = new QVBoxLayout(last);
    lastLayout->addStretch();
    lastLayout->addWidget(new QLabel(QStringLiteral("Press finish to start exporting"), last), 0,
                          Qt::AlignCenter);
    lastLayout->addStretch();

    // This order fixes the page numbers: index i is page i+1, matching kEdiPage, kReportPage and
    // kAdifPage, and the object names run PanelExportStep1 to PanelExportStep5.
    PanelExportStep = {first, PageEDI, PageREP, PageADI, last};
    for (std::size_t i = 0; i < PanelExportStep.size(); ++i) {
        PanelExportStep[i]->setObjectName(QStringLiteral("PanelExportStep") +
                                          QString::number(i + 1));
        pages_->addWidget(PanelExportStep[i]);
    }

    auto* buttons = new QHBoxLayout;
    BtnPrevious = new QPushButton(QStringLiteral("<- &Previous"), this);
    BtnPrevious->setObjectName(QStringLiteral("BtnPrevious"));
    BtnNext = new QPushButton(kNextCaption, this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch();
    buttons->addWidget(BtnPrevious);
    buttons->addWidget(BtnNext);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    connect(BtnPrevious, &QPushButton::clicked, this, &T_ExportWizard::BtnPreviousClick);
    connect(BtnNext, &QPushButton::clicked, this, &T_ExportWizard::BtnNextClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void T_ExportWizard::ConnectPage(TExportWizardBandPage& page, const QString& singleTitle,
                                 const QString& singleFilter, const QString& singleSuffix) {
    // The lambdas hold a raw page pointer; the page is owned by the stacked widget under this
    // dialog, so it exists whenever these connections, tied to this, can fire.
    TExportWizardBandPage* target = &page;
    connect(page.BtnS5Names, &QPushButton::clicked, this, [this, target] { FillS5Names(*target); });
    connect(page.BtnCustomNames, &QPushButton::clicked, this,
            [this, target] { FillCustomNames(*target); });
    connect(page.BtnDirectory, &QPushButton::clicked, this, [this, target] {
        const QString folder =
            ChooseDirectory(QStringLiteral("Select folder"), target->DirectoryEdit->text());
        if (!folder.isEmpty()) {
            target->DirectoryEdit->setText(folder);
        }
    });
    if (page.HasSingleFile()) {
        connect(page.BtnFilename, &QPushButton::clicked, this,
                [this, target, singleTitle, singleFilter, singleSuffix] {
                    // The save dialog opens at the current name resolved against the folder:
                    // "cup.rep" in "C:/logs" opens at "C:/logs/cup.rep", while an absolute name is
                    // kept as it is.
                    const QString file =
                        ChooseSaveFile(singleTitle, singleFilter,
                                       ExportWizardSingleFile(target->DirectoryEdit->text(),
                                                              target->FilenameEdit->text()),
                                       singleSuffix);
                    if (!file.isEmpty()) {
                        target->FilenameEdit->setText(file);
                    }
                });
    }
}

void T_ExportWizard::SetContest(ExportWizardContest contest) {
    contest_ = std::move(contest);
    // Every new contest resets all three outputs to chosen, whatever the operator picked before.
    CheckBoxExportEDI->setChecked(true);
    CheckBoxExportREP->setChecked(true);
    CheckBoxExportADI->setChecked(true);
    const QString folder = ContestFolder(contest_.contestFile);
    for (TExportWizardBandPage* page : {PageEDI, PageREP, PageADI}) {
        // The callback reads contest_ on each call; SetWorkedBands calls it at once for every
        // band.
        page->SetWorkedBands([this](int band) { return contest_.header.Band(band).Band; });
        // Names go back to the S5 form on every new contest, which discards custom edits.
        FillS5Names(*page);
        page->DirectoryEdit->setText(folder);
    }
    // The single report and ADIF names default to the contest file's name with their extension;
    // they stay empty without a contest file.
    PageREP->FilenameEdit->setText(ContestFileWith(contest_.contestFile, QStringLiteral(".rep")));
    PageADI->FilenameEdit->setText(ContestFileWith(contest_.contestFile, QStringLiteral(".adi")));
    lastResult_ = {};
    // Showing page 1 also disables Previous and restores the Next caption.
    ShowPage(1);
}

int T_ExportWizard::CurrentPage() const {
    return pages_->currentIndex() + 1;
}

bool T_ExportWizard::PageInUse(int page) const {
    switch (page) {
        case kEdiPage:
            return CheckBoxExportEDI->isChecked();
        case kReportPage:
            return CheckBoxExportREP->isChecked();
        case kAdifPage:
            return CheckBoxExportADI->isChecked();
        // Pages 1 and 5 are always in use, so the Next loop ends at page 5 at the latest.
        default:
            return true;
    }
}

void T_ExportWizard::ShowPage(int page) {
    pages_->setCurrentIndex(page - 1);
    BtnPrevious->setEnabled(page > 1);
    // On the last page the Next button acts as Finish.
    BtnNext->setText(page == kPageCount ? kFinishCaption : kNextCaption);
}

void T_ExportWizard::BtnNextClick() {
    const int current = CurrentPage();
    if (current == kPageCount) {
        Finish();
        return;
    }
    // Example: on page 1 with only ADIF chosen, pages 2 and 3 are skipped and page 4 is shown.
    int next = current + 1;
    while (!PageInUse(next)) {
        ++next;
    }
    ShowPage(next);
}

void T_ExportWizard::BtnPreviousClick() {
    // Example: on page 4 with EDI and report off, pages 3 and 2 are skipped and page 1 is shown;
    // from page 1, previous is 0 and nothing happens.
    int previous = CurrentPage() - 1;
    while (previous > 1 && !PageInUse(previous)) {
        --previous;
    }
    if (previous >= 1) {
        ShowPage(previous);
    }
}

void T_ExportWizard::FillS5Names(TExportWizardBandPage& page) {
    page.FillNames([this](int band) {
        // S5FileName gives a full EDI file name. Its ".edi" is cut so the same name fits every
        // output, and each output adds its own extension when the file is written.
        QString name = S5FileName(contest_.header.Call, contest_.header.DateStart, BandLabel(band));
        if (name.endsWith(QStringLiteral(".edi"))) {
            name.chop(4);
        }
        return name;
    });
}

void T_ExportWizard::FillCustomNames(TExportWizardBandPage& page) {
    const QString base = QFileInfo(contest_.contestFile).completeBaseName();
    // Example: contest file "cup.vhf" gives names of the form "cup-" followed by the band label.
    page.FillNames([&base](int band) { return base + u'-' + BandLabel(band); });
}

ExportWizardJob T_ExportWizard::Job() const {
    ExportWizardJob job;
    job.edi = CheckBoxExportEDI->isChecked();
    job.report = CheckBoxExportREP->isChecked();
    job.adif = CheckBoxExportADI->isChecked();
    // Bands and names come from the EDI page for every output; the band rows of the report and
    // ADIF pages are not read here.
    for (int band = 1; band <= kWizardBandCount; ++band) {
        const auto i = static_cast<std::size_t>(band - 1);
        job.bands[i] = PageEDI->BandChosen(band);
        job.names[i] = PageEDI->BandName(band).trimmed();
    }
    job.ediFolder = PageEDI->DirectoryEdit->text().trimmed();
    job.reportFolder = PageREP->DirectoryEdit->text().trimmed();
    job.singleReport = PageREP->SingleFile();
    job.reportFile = PageREP->FilenameEdit->text().trimmed();
    job.adifFolder = PageADI->DirectoryEdit->text().trimmed();
    job.singleAdif = PageADI->SingleFile();
    job.adifFile = PageADI->FilenameEdit->text().trimmed();
    return job;
}

void T_ExportWizard::Finish() {
    const ExportWizardJob job = Job();
    // Validation runs before anything is written. On a problem the dialog stays open on the last
    // page, so the operator can go back and change the pages.
    const QString problem = CheckExportWizardJob(job);
    if (!problem.isEmpty()) {
        ShowError(problem);
        return;
    }
    {
        const WaitCursor wait;
        lastResult_ = RunExportWizardJob(engine_, contest_, job);
    }
    // The country problem appears in the summary only when reports were counted.
    const QString summary = ExportWizardSummary(lastResult_, contest_.countryProblem);
    if (lastResult_.Ok()) {
        ShowMessage(summary);
    } else {
        ShowError(summary);
    }
    // Any run that passed validation closes the dialog, even a failed one; LastResult keeps the
    // outcome.
    accept();
}

}  // namespace orvanto
