/*
 * Drives the export wizard through its buttons against a small test log and checks its pages, the
 * files written and the boxes it shows. The fixture fills an EdiTestLog with QSOs on 144, 432 and
 * 3,5 MHz; Contest says which band indexes count as worked, and Wizard swaps the folder and save
 * dialogs for stubs that fail the test and collects error and message boxes in errors and
 * messages. Each test sets page widgets first and then clicks through with RunToEnd, since Finish
 * writes from what the pages hold at that moment. Files land in the temporary out folder, whose
 * listing shows what was written.
 */
#include "TestApp.h"
#include "TestHome.h"
#include "formats/EdiTestLog.h"

#include "formats/EdiFileName.h"
#include "formats/ui/ExportWizard.h"
#include "formats/ui/ExportWizardBandPage.h"
#include "log/Bands.h"
#include "log/ContestRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace orvanto;

namespace {

// Band texts as the QSOs carry them and as the PBand line of an EDI file repeats them.
const QString k144 = QStringLiteral("144 MHz");
const QString k432 = QStringLiteral("432 MHz");
// The S5 names of the test station Q0XYZ in March 2024.
const QString kS5Name144 = QStringLiteral("4mr10XYZ");
const QString kS5Name432 = QStringLiteral("4mr20XYZ");

// The QSO number is also the minute of 07:xx, so it must stay within 0 to 59 for a valid time;
// sent and received numbers match and every QSO gets 2 points.
QsoRecord Qso(const QString& band, int number, const char* call, const char* locator,
              int distance) {
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    qso.Time = QTime(7, number);
    qso.Band = band;
    // The value CQFrequencyOfBand gives for the band, written without decimals.
    qso.Freq = QString::number(CQFrequencyOfBand(band), 'f', 0);
    qso.Sent_QSO_number = number;
    qso.Call = QString::fromLatin1(call);
    qso.BaseCall = qso.Call;
    qso.Mode = QStringLiteral("CW");
    qso.Sent_RST = QStringLiteral("599");
    qso.Received_RST = QStringLiteral("599");
    qso.Received_QSO_number = number;
    qso.Received_Exchange = QStringLiteral("70");
    qso.Received_WWL = QString::fromLatin1(locator);
    qso.QSO_points = 2;
    qso.QSO_distance = distance;
    return qso;
}

// Reads the file as Latin-1 and splits at CRLF; one trailing CRLF is dropped first so there is no
// empty last element, e.g. "a\r\nb\r\n" gives {"a", "b"}.
QStringList Lines(const QString& path) {
    QString text = QString::fromLatin1(ReadBytes(path));
    if (text.endsWith(QStringLiteral("\r\n"))) {
        text.chop(2);
    }
    return text.split(QStringLiteral("\r\n"));
}

// File names only, sorted by name, so tests compare against lists in alphabetical order.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class ExportWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before any widget is made.
        EnsureApp();
        // The 3,5 MHz QSO is on a band no test chooses, so it appears in none of the files the
        // tests list.
        log.Add(Qso(k144, 1, "Q1AAA", "JN86AA", 120));
        log.Add(Qso(k144, 2, "Q1BBB", "JN75AA", 80));
        log.Add(Qso(k432, 1, "Q2CCC", "JN66AA", 210));
        log.Add(Qso(QStringLiteral("3,5 MHz"), 1, "Q3DDD", "JN76AA", 10));
    }

    // The contest of the log with these bands worked and no other.
    ExportWizardContest Contest(std::initializer_list<int> bands = {3, 4}) const {
        // Whatever bands KvpTestHeader marks, every Band flag is cleared and only the listed
        // indexes set again; the tests treat 3 and 4 as 144 and 432 MHz, matching the S5 names
        // they expect.
        ExportWizardContest contest;
        contest.header = KvpTestHeader();
        for (BandEquipment& equipment : contest.header.Bands) {
            equipment.Band = false;
        }
        for (const int band : bands) {
            contest.header.Band(band).Band = true;
        }
        contest.contest.ContestTypeCode = kKvpContestCode;
        // The tests expect the single-file names log.rep and log.adi beside this log.vhf; the
        // unreadable-log test swaps log.dat for a missing name.
        contest.contestFile = log.Path(QStringLiteral("log.vhf"));
        contest.logDirectory = log.dir.path();
        contest.logTableFile = QStringLiteral("log.dat");
        contest.identification = kTestIdentification;
        return contest;
    }

    // A shown wizard whose dialogs fail the test unless a test replaces them, and whose error
    // boxes are collected.
    std::unique_ptr<T_ExportWizard> Wizard(ExportWizardContest contest) {
        auto wizard = std::make_unique<T_ExportWizard>(log.engine, std::move(contest));
        wizard->ChooseDirectory = [](const QString&, const QString&) {
            ADD_FAILURE() << "unexpected folder dialog";
            return QString();
        };
        wizard->ChooseSaveFile = [](const QString&, const QString&, const QString&,
                                    const QString&) {
            ADD_FAILURE() << "unexpected save dialog";
            return QString();
        };
        // Boxes only append to the fixture lists, so no modal box blocks the run; the lambdas hold
        // this, so a wizard must not outlive the fixture.
        wizard->ShowError = [this](const QString& message) { errors << message; };
        wizard->ShowMessage = [this](const QString& message) { messages << message; };
        // Without show, isVisible is false and RunToEnd would click nothing.
        wizard->show();
        return wizard;
    }

    // Every output into the out folder, one file per band.
    void IntoOutFolder(T_ExportWizard& wizard, bool singleFiles) {
        // Pages without a single-file box skip that step; the report and ADIF pages have one, and
        // with singleFiles true they write all.rep and all.adi.
        for (TExportWizardBandPage* page : {wizard.PageEDI, wizard.PageREP, wizard.PageADI}) {
            page->DirectoryEdit->setText(out.path());
            if (page->HasSingleFile()) {
                page->CheckBoxSingle->setChecked(singleFiles);
            }
        }
        // Set even with single files off, so singleFiles alone decides whether these names are
        // used.
        wizard.PageREP->FilenameEdit->setText(out.filePath(QStringLiteral("all.rep")));
        wizard.PageADI->FilenameEdit->setText(out.filePath(QStringLiteral("all.adi")));
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Next up to the last page, then Finish.
    static void RunToEnd(T_ExportWizard& wizard) {
        // The click on the last page is Finish. With all five pages, four clicks reach page 5 and
        // the fifth clicks Finish; the loop then ends whether or not an error kept the wizard
        // open, so that run meets Finish once.
        for (int i = 0; i < T_ExportWizard::kPageCount && wizard.isVisible(); ++i) {
            Click(wizard.BtnNext);
        }
    }

    // Members are built in declaration order, home before log, and destroyed in reverse.
    TestHome home;
    EdiTestLog log;
    QTemporaryDir out;
    QStringList errors;
    QStringList messages;
};

TEST_F(ExportWizardTest, OpensOnTheFirstPageWithTheWorkedBandsAndTheContestFilesNames) {
    auto wizard = Wizard(Contest());
    EXPECT_EQ(wizard->CurrentPage(), 1);
    EXPECT_FALSE(wizard->BtnPrevious->isEnabled());
    EXPECT_EQ(wizard->BtnNext->text(), QStringLiteral("&Next ->"));
    for (QCheckBox* output :
         {wizard->CheckBoxExportEDI, wizard->CheckBoxExportREP, wizard->CheckBoxExportADI}) {
        EXPECT_TRUE(output->isChecked()) << output->text().toStdString();
    }

    for (const char* key : {"EDI", "REP", "ADI"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        // Widgets are found by object name: DirectoryEdit plus EDI, REP or ADI, and CheckBox or
        // Edit plus that key, "Band" and the band index.
        auto* folder = wizard->findChild<QLineEdit*>(QStringLiteral("DirectoryEdit") + k);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->text(), log.dir.path());
        for (int band = 1; band <= kWizardBandCount; ++band) {
            const QString suffix = k + QStringLiteral("Band") + QString::number(band);
            auto* check = wizard->findChild<QCheckBox*>(QStringLiteral("CheckBox") + suffix);
            auto* edit = wizard->findChild<QLineEdit*>(QStringLiteral("Edit") + suffix);
            ASSERT_NE(check, nullptr);
            ASSERT_NE(edit, nullptr);
            // Only the bands marked in Contest start checked and enabled.
            const bool worked = band == 3 || band == 4;
            EXPECT_EQ(check->text(), BandLabel(band));
            EXPECT_EQ(check->isChecked(), worked) << band;
            // The row's own state; a single file switches the whole band group off.
            EXPECT_EQ(check->isEnabledTo(check->parentWidget()), worked) << band;
            EXPECT_EQ(edit->isEnabledTo(edit->parentWidget()), worked) << band;
            const QString s5 =
                S5FileName(QStringLiteral("Q0XYZ"), QDate(2024, 3, 9), BandLabel(band));
            // Every row's edit, worked or not, holds the S5 file name without its .edi extension.
            EXPECT_EQ(edit->text() + QStringLiteral(".edi"), s5) << band;
        }
    }
    EXPECT_EQ(wizard->PageEDI->BandName(3), kS5Name144);
    EXPECT_EQ(wizard->PageEDI->BandName(4), kS5Name432);
    EXPECT_EQ(wizard->PageREP->FilenameEdit->text(), log.Path(QStringLiteral("log.rep")));
    EXPECT_EQ(wizard->PageADI->FilenameEdit->text(), log.Path(QStringLiteral("log.adi")));
}

TEST_F(ExportWizardTest, NextAndPreviousPassOverThePagesOfOutputsNotChosen) {
    struct Case {
        bool edi, report, adif;
        std::vector<int> pages;  // from page 1 to page 5
    };
    // Page 1 chooses the outputs, pages 2, 3 and 4 belong to EDI, report and ADIF, and page 5 is
    // always last; an unchecked output's page is skipped both ways.
    const Case cases[] = {
        {true, true, true, {1, 2, 3, 4, 5}}, {false, true, false, {1, 3, 5}},
        {true, false, true, {1, 2, 4, 5}},   {false, false, true, {1, 4, 5}},
        {false, false, false, {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edi << c.report << c.adif);
        auto wizard = Wizard(Contest());
        wizard->CheckBoxExportEDI->setChecked(c.edi);
        wizard->CheckBoxExportREP->setChecked(c.report);
        wizard->CheckBoxExportADI->setChecked(c.adif);

        std::vector<int> forward{wizard->CurrentPage()};
        // Stops on reaching the last page without clicking Finish, so nothing is written; the size
        // check ends a loop that never arrives.
        while (wizard->CurrentPage() < T_ExportWizard::kPageCount) {
            Click(wizard->BtnNext);
            forward.push_back(wizard->CurrentPage());
            ASSERT_LE(forward.size(), 5U);
        }
        EXPECT_EQ(forward, c.pages);
        // On the last page Next reads Finish, and back on page 1 it reads Next again.
        EXPECT_EQ(wizard->BtnNext->text(), QStringLiteral("&Finish"));
        EXPECT_TRUE(wizard->BtnPrevious->isEnabled());

        std::vector<int> back{wizard->CurrentPage()};
        while (wizard->BtnPrevious->isEnabled()) {
            Click(wizard->BtnPrevious);
            back.push_back(wizard->CurrentPage());
            ASSERT_LE(back.size(), 5U);
        }
        EXPECT_EQ(back, std::vector<int>(c.pages.rbegin(), c.pages.rend()));
        EXPECT_EQ(wizard->BtnNext->text(), QStringLiteral("&Next ->"));
        EXPECT_TRUE(wizard->isVisible());
    }
    EXPECT_TRUE(Files(out.path()).isEmpty());
}

TEST_F(ExportWizardTest, NameButtonsFillEveryRowOfTheirOwnPage) {
    auto wizard = Wizard(Contest());
    TExportWizardBandPage* pages[] = {wizard->PageEDI, wizard->PageREP, wizard->PageADI};
    for (TExportWizardBandPage* page : pages) {
        // The custom-names button sets every row, worked or not, to "log-" and the band label, on
        // this page only.
        Click(page->BtnCustomNames);
        for (int band = 1; band <= kWizardBandCount; ++band) {
            EXPECT_EQ(page->BandName(band), QStringLiteral("log-") + BandLabel(band)) << band;
        }
        // The other pages keep their names.
        for (TExportWizardBandPage* other : pages) {
            if (other != page) {
                EXPECT_EQ(other->BandName(3), kS5Name144);
            }
        }
        // A typed name is overwritten by the S5 button too; row 1 shows S5 names also cover
        // unworked bands.
        page->BandEdit(4)->setText(QStringLiteral("typed"));
        Click(page->BtnS5Names);
        EXPECT_EQ(page->BandName(3), kS5Name144);
        EXPECT_EQ(page->BandName(4), kS5Name432);
        EXPECT_EQ(page->BandName(1) + QStringLiteral(".edi"),
                  S5FileName(QStringLiteral("Q0XYZ"), QDate(2024, 3, 9), BandLabel(1)));
    }
}

TEST_F(ExportWizardTest, SingleFileSwitchesTheFolderAndTheBandRows) {
    auto wizard = Wizard(Contest());
    for (TExportWizardBandPage* page : {wizard->PageREP, wizard->PageADI}) {
        // Both pages start in single-file mode.
        ASSERT_TRUE(page->CheckBoxSingle->isChecked());
        for (const bool single : {false, true}) {
            page->CheckBoxSingle->setChecked(single);
            // Single-file mode turns off the band group and folder and turns on the file name;
            // clearing it reverses that.
            EXPECT_EQ(page->GroupBands->isEnabled(), !single);
            EXPECT_EQ(page->DirectoryEdit->isEnabled(), !single);
            EXPECT_EQ(page->FilenameEdit->isEnabled(), single);
            // The row of a band not worked stays off either way.
            EXPECT_FALSE(page->BandCheck(1)->isEnabled());
            EXPECT_EQ(page->BandCheck(3)->isEnabled(), !single);
        }
    }
    EXPECT_TRUE(wizard->PageEDI->GroupBands->isEnabled());
}

TEST_F(ExportWizardTest, BrowseButtonsTakeWhatTheDialogChoseAndKeepTheTextOnCancel) {
    auto wizard = Wizard(Contest());
    QString answer = QStringLiteral("/chosen/folder");
    QString shownFolder;
    // The stub records the folder handed to the dialog, which is the current folder text.
    wizard->ChooseDirectory = [&](const QString&, const QString& directory) {
        shownFolder = directory;
        return answer;
    };
    Click(wizard->PageEDI->BtnDirectory);
    EXPECT_EQ(shownFolder, log.dir.path());
    EXPECT_EQ(wizard->PageEDI->DirectoryEdit->text(), answer);
    // An empty answer stands for a cancelled dialog and must leave the text as it was.
    answer.clear();
    Click(wizard->PageEDI->BtnDirectory);
    EXPECT_EQ(wizard->PageEDI->DirectoryEdit->text(), QStringLiteral("/chosen/folder"));

    QString shownFile;
    QString filter;
    QString suffix;
    wizard->ChooseSaveFile = [&](const QString&, const QString& f, const QString& file,
                                 const QString& defaultSuffix) {
        shownFile = file;
        filter = f;
        suffix = defaultSuffix;
        return QStringLiteral("/chosen/all.adi");
    };
    // The save stub receives the page's filter, the current file name and the default suffix.
    Click(wizard->PageADI->BtnFilename);
    EXPECT_EQ(shownFile, log.Path(QStringLiteral("log.adi")));
    EXPECT_EQ(filter, QStringLiteral("Amateur Data Interchange Format(ADIF) (*.adi)"));
    EXPECT_EQ(suffix, QStringLiteral("adi"));
    EXPECT_EQ(wizard->PageADI->FilenameEdit->text(), QStringLiteral("/chosen/all.adi"));
}

TEST_F(ExportWizardTest, FinishWritesTheEdiAndAdifFileOfEachChosenBand) {
    auto wizard = Wizard(Contest());
    IntoOutFolder(*wizard, false);
    // With reports off and single files off, each chosen band gets its own EDI and ADIF file named
    // by its S5 name.
    wizard->CheckBoxExportREP->setChecked(false);
    RunToEnd(*wizard);

    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(wizard->LastResult().Ok());
    EXPECT_EQ(Files(out.path()), (QStringList{kS5Name144 + ".adi", kS5Name144 + ".edi",
                                              kS5Name432 + ".adi", kS5Name432 + ".edi"}));

    struct Expected {
        QString name, band, firstCall;
        int qsos;
    };
    for (const Expected& e :
         {Expected{kS5Name144, k144, "Q1AAA", 2}, Expected{kS5Name432, k432, "Q2CCC", 1}}) {
        SCOPED_TRACE(e.band.toStdString());
        const QStringList edi = Lines(out.filePath(e.name + ".edi"));
        // Checked lines: the header at 0, PBand at 9, the CQSOs count line and the END line with
        // the identification.
        ASSERT_GT(edi.size(), 10);
        EXPECT_EQ(edi[0], QStringLiteral("[REG1TEST;1]"));
        EXPECT_EQ(edi[9], QStringLiteral("PBand=") + e.band);
        EXPECT_TRUE(edi.contains(QStringLiteral("CQSOs=%1;1").arg(e.qsos)));
        EXPECT_EQ(edi.last(), QStringLiteral("[END;converted from %1]").arg(kTestIdentification));

        const QStringList adif = Lines(out.filePath(e.name + ".adi"));
        // Three header lines, then four lines per QSO: 144 MHz with two QSOs gives 3 + 8 = 11.
        ASSERT_EQ(adif.size(), 3 + 4 * e.qsos);
        EXPECT_EQ(adif[0], kTestIdentification);
        EXPECT_EQ(adif[1], QStringLiteral("<ADIF_VER:5>3.1.4<PROGRAMID:7>Orvanto"
                                          "<PROGRAMVERSION:12>1.0 build 44"));
        EXPECT_EQ(adif[2], QStringLiteral("<eoh>"));
        // Each field is length-prefixed; Q1AAA takes 5.
        EXPECT_TRUE(adif[3].startsWith(QStringLiteral("<Call:5>") + e.firstCall))
            << adif[3].toStdString();
    }
}

// Run once with a file per band, then with single files: the single report is the band
// reports in band order with three empty lines between them, the single ADIF file one header
// and the QSOs of the bands in band order.
TEST_F(ExportWizardTest, SingleFilesJoinTheBandFilesInBandOrder) {
    const ExportWizardContest contest = Contest({3, 4, 9});
    // Both runs share out; the single run adds only all.rep and all.adi, so the per-band files are
    // still there to join.
    auto perBand = Wizard(contest);
    IntoOutFolder(*perBand, false);
    perBand->CheckBoxExportEDI->setChecked(false);
    RunToEnd(*perBand);
    ASSERT_TRUE(perBand->LastResult().Ok()) << perBand->LastResult().error.toStdString();

    auto single = Wizard(contest);
    IntoOutFolder(*single, true);
    single->CheckBoxExportEDI->setChecked(false);
    RunToEnd(*single);
    ASSERT_TRUE(single->LastResult().Ok()) << single->LastResult().error.toStdString();
    EXPECT_TRUE(errors.isEmpty());

    const QString s5Name10GHz = QStringLiteral("4mr70XYZ");
    const QStringList names{kS5Name144, kS5Name432, s5Name10GHz};
    QByteArray reports;
    QStringList adif;
    for (const QString& name : names) {
        if (!reports.isEmpty()) {
            reports += "\r\n\r\n\r\n";
        }
        reports += ReadBytes(out.filePath(name + ".rep"));
        const QStringList band = Lines(out.filePath(name + ".adi"));
        ASSERT_GE(band.size(), 3) << name.toStdString();
        // Only the first file's three header lines are kept; later files add the records after
        // theirs.
        adif << (adif.isEmpty() ? band : band.mid(3));
    }
    EXPECT_TRUE(reports.startsWith("Contest report: Q0XYZ from JN76TO at 144 MHz\r\n"));
    // Byte comparison, separators included.
    EXPECT_EQ(ReadBytes(out.filePath(QStringLiteral("all.rep"))), reports);
    EXPECT_EQ(Lines(out.filePath(QStringLiteral("all.adi"))), adif);
    // Band 9 has no QSO in the log, so its ADIF file adds no record: the three <eor> are the two
    // 144 MHz QSOs and the one at 432 MHz.
    EXPECT_EQ(adif.count(QStringLiteral("<eor>")), 3);
}

// Bands and row names come from the EDI page for every output, also when that page is
// passed over.
TEST_F(ExportWizardTest, OnlyTheReportTakesTheBandsAndNamesOfTheEdiPage) {
    auto wizard = Wizard(Contest());
    IntoOutFolder(*wizard, false);
    // The EDI page unchecks 432 MHz and renames 144 MHz; the report follows, so one file mine.rep
    // holds one report.
    wizard->PageEDI->BandCheck(4)->setChecked(false);
    wizard->PageEDI->BandEdit(3)->setText(QStringLiteral("mine"));
    // The report page's own rows do not choose.
    wizard->PageREP->BandCheck(3)->setChecked(false);
    wizard->PageREP->BandEdit(3)->setText(QStringLiteral("ignored"));
    // With EDI off its page is skipped, yet its rows still choose.
    wizard->CheckBoxExportEDI->setChecked(false);
    wizard->CheckBoxExportADI->setChecked(false);
    RunToEnd(*wizard);

    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(Files(out.path()), QStringList{QStringLiteral("mine.rep")});
    const QStringList report = Lines(out.filePath(QStringLiteral("mine.rep")));
    EXPECT_EQ(report.value(0), QStringLiteral("Contest report: Q0XYZ from JN76TO at 144 MHz"));
    EXPECT_EQ(report.filter(QStringLiteral("Contest report:")).size(), 1);
}

TEST_F(ExportWizardTest, CancelClosesWithoutWriting) {
    // 0, 2 and 4 clicks leave the wizard on pages 1, 3 and 5 before Cancel.
    for (const int clicksBefore : {0, 2, 4}) {
        auto wizard = Wizard(Contest());
        IntoOutFolder(*wizard, true);
        for (int i = 0; i < clicksBefore; ++i) {
            Click(wizard->BtnNext);
        }
        EXPECT_EQ(wizard->CurrentPage(), clicksBefore + 1);
        Click(wizard->BtnCancel);
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        // LastResult keeps no file names after a cancel.
        EXPECT_TRUE(wizard->LastResult().files.isEmpty());
    }
    EXPECT_TRUE(Files(out.path()).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A fault found before writing is shown and leaves the wizard open on its last page.
TEST_F(ExportWizardTest, MissingNameOrFolderIsShownAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(T_ExportWizard&)> spoil;
        const char* message;
    };
    // Each case spoils one setting after IntoOutFolder; a message only needs to contain its text,
    // and the folder case names a folder under out that was never made, with single files off so
    // that folder is used.
    const Case cases[] = {
        {"empty row name", [](T_ExportWizard& w) { w.PageEDI->BandEdit(4)->clear(); },
         "No file name for 432 MHz"},
        {"no EDI folder", [](T_ExportWizard& w) { w.PageEDI->DirectoryEdit->clear(); },
         "No folder chosen for the EDI files"},
        {"missing report folder",
         [this](T_ExportWizard& w) {
             w.PageREP->CheckBoxSingle->setChecked(false);
             w.PageREP->DirectoryEdit->setText(out.filePath(QStringLiteral("nowhere")));
         },
         "does not exist"},
        {"empty ADIF file", [](T_ExportWizard& w) { w.PageADI->FilenameEdit->clear(); },
         "No file name for the single ADIF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        auto wizard = Wizard(Contest());
        IntoOutFolder(*wizard, true);
        c.spoil(*wizard);
        RunToEnd(*wizard);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.message))) << errors[0].toStdString();
        // The wizard stays on its last page; one error per case because RunToEnd clicks Finish
        // once.
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->CurrentPage(), T_ExportWizard::kPageCount);
    }
    EXPECT_TRUE(Files(out.path()).isEmpty());
}

// The last word names every file written; the country notice comes only with reports.
TEST_F(ExportWizardTest, FinishSaysWhichFilesItWrote) {
    struct Case {
        bool report;
        const char* countryProblem;
        QStringList files;
        bool notice;
    };
    const QStringList edi{kS5Name144 + ".edi", kS5Name432 + ".edi"};
    const QStringList ediAndReports{kS5Name144 + ".edi", kS5Name144 + ".rep", kS5Name432 + ".edi",
                                    kS5Name432 + ".rep"};
    const char* problem = "Cannot read /nowhere/cty.dat";
    const Case cases[] = {
        {true, "", ediAndReports, false},
        {true, problem, ediAndReports, true},
        {false, problem, edi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.report << c.countryProblem);
        messages.clear();
        // A new folder per case keeps earlier files out of the listing; EDI and report pages point
        // there and ADIF is off.
        QTemporaryDir folder;
        ExportWizardContest contest = Contest();
        contest.countryProblem = QString::fromLatin1(c.countryProblem);
        auto wizard = Wizard(contest);
        IntoOutFolder(*wizard, false);
        for (TExportWizardBandPage* page : {wizard->PageEDI, wizard->PageREP}) {
            page->DirectoryEdit->setText(folder.path());
        }
        wizard->CheckBoxExportREP->setChecked(c.report);
        wizard->CheckBoxExportADI->setChecked(false);
        RunToEnd(*wizard);

        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(Files(folder.path()), c.files);
        ASSERT_EQ(messages.size(), 1);
        const QStringList lines = messages[0].split(u'\n');
        EXPECT_EQ(lines.value(0), QStringLiteral("Files written:"));
        for (const QString& file : c.files) {
            // Each file appears as its own line, in native separators.
            EXPECT_TRUE(lines.contains(QDir::toNativeSeparators(folder.filePath(file))))
                << file.toStdString();
        }
        // The country notice appears only when reports are written and countryProblem is not
        // empty.
        EXPECT_EQ(messages[0].contains(QStringLiteral(
                      "Contest report: no country table (Cannot read /nowhere/cty.dat); "
                      "countries are shown by call prefix")),
                  c.notice);
    }

    messages.clear();
    auto none = Wizard(Contest());
    for (QCheckBox* output :
         {none->CheckBoxExportEDI, none->CheckBoxExportREP, none->CheckBoxExportADI}) {
        output->setChecked(false);
    }
    // With every output off Finish writes nothing and says so.
    RunToEnd(*none);
    EXPECT_EQ(messages, QStringList{QStringLiteral("No file was written.")});
}

// A file that cannot be written ends the run; the error box also names what was written.
TEST_F(ExportWizardTest, ErrorBoxNamesTheFilesWrittenBeforeTheError) {
    auto wizard = Wizard(Contest());
    IntoOutFolder(*wizard, false);
    wizard->CheckBoxExportADI->setChecked(false);
    // The report of the first band would replace a folder.
    ASSERT_TRUE(QDir(out.path()).mkdir(kS5Name144 + ".rep"));
    // Writing goes band by band, the EDI file before the report, so the 144 MHz EDI file exists
    // when the report fails.
    RunToEnd(*wizard);

    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    const QString edi = QDir::toNativeSeparators(out.filePath(kS5Name144 + ".edi"));
    // The box is LastResult's error, a blank line and the written files in native separators;
    // LastResult().files keeps the form QDir::filePath gives.
    EXPECT_EQ(errors[0],
              wizard->LastResult().error + QStringLiteral("\n\nWritten before the error:\n") + edi);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot write file ")));
    EXPECT_EQ(wizard->LastResult().files, QStringList{out.filePath(kS5Name144 + ".edi")});
}

// A value that would break a file ends the run with its QSO named; that band's file is not
// written, those written before are listed.
TEST_F(ExportWizardTest, AValueThatWouldBreakAFileEndsTheRunWithItsQsoNamed) {
    QsoRecord bad = Qso(k432, 2, "Q2DDD", "JN66AA", 210);
    // A CR LF inside the exchange would end an EDI line early.
    bad.Received_Exchange = QStringLiteral("7\r\n0");
    log.Add(bad);
    auto wizard = Wizard(Contest());
    IntoOutFolder(*wizard, false);
    wizard->CheckBoxExportREP->setChecked(false);
    RunToEnd(*wizard);

    // The message writes the line break as the escape text \r\n.
    const QString message = QStringLiteral(
        "QSO Q2DDD on 432 MHz, number 2: Received_Exchange '7\\r\\n0' holds a line break, which "
        "would end the EDI line early");
    EXPECT_EQ(wizard->LastResult().error, message);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(message + QStringLiteral("\n\nWritten before the error:\n")))
        << errors[0].toStdString();
    // The 144 MHz files are written before the 432 MHz check fails, and neither 432 MHz file, ADIF
    // included, is written.
    EXPECT_EQ(Files(out.path()), (QStringList{kS5Name144 + ".adi", kS5Name144 + ".edi"}));
}

// The single file's own save dialog: a name typed without an extension gets the page's.
TEST_F(ExportWizardTest, SingleFileDialogAddsTheExtensionToATypedName) {
    struct Case {
        TExportWizardBandPage* T_ExportWizard::*page;
        const char* expected;
    };
    for (const Case& c : {Case{&T_ExportWizard::PageREP, "typed.rep"},
                          Case{&T_ExportWizard::PageADI, "typed.adi"}}) {
        SCOPED_TRACE(c.expected);
        // Built without Wizard(), so the wizard's own save dialog opens and no boxes are
        // collected.
        T_ExportWizard wizard(log.engine, Contest());
        TExportWizardBandPage* page = wizard.*c.page;
        page->DirectoryEdit->setText(out.path());
        page->FilenameEdit->setText(out.filePath(QStringLiteral("old.txt")));
        wizard.show();
        // The click blocks in the modal dialog; this timer fires inside its event loop, once the
        // dialog is active.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            dialog->setDirectory(out.path());
            dialog->selectFile(QStringLiteral("typed"));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its own accept
            if (dialog->isVisible()) {
                // Rejecting a dialog still open keeps the test from hanging on it.
                dialog->reject();
                ADD_FAILURE() << "the dialog did not close";
            }
        });
        Click(page->BtnFilename);
        // The dialog returned "typed"; the page adds its own extension.
        EXPECT_EQ(page->FilenameEdit->text(), out.filePath(QString::fromLatin1(c.expected)));
    }
}

TEST_F(ExportWizardTest, UnreadableLogEndsTheRunWithItsMessage) {
    ExportWizardContest contest = Contest();
    // The log table now names a file that does not exist.
    contest.logTableFile = QStringLiteral("missing.dat");
    auto wizard = Wizard(contest);
    IntoOutFolder(*wizard, false);
    RunToEnd(*wizard);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], wizard->LastResult().error);
    // The wizard still closes as Accepted after showing the error, and nothing is written.
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(Files(out.path()).isEmpty());
}

}  // namespace
