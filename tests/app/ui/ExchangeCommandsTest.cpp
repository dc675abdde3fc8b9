#include "app/ui/ExchangeCommands.h"

#include "app/Program.h"
#include "app/ui/AboutBox.h"
#include "app/ui/Orvanto.h"
#include "app/ui/SetDateTime.h"
#include "db/Query.h"
#include "db/Table.h"
#include "log/LogTable.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/TimeEdit.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "TestApp.h"
#include "TestHome.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace orvanto;

namespace {

const QString kEdiFilter = QStringLiteral("Electronic Data Interchange (EDI) (*.edi)");
const QString kAdifFilter = QStringLiteral("Amateur Data Interchange Format(ADIF) (*.adi)");

// Runs `answer` on the modal window of type W once it is open; a window left open fails the
// test and is closed, so nothing hangs.
template <typename W>
void AnswerModal(std::function<void(W&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr) << "no such window open";
        answer(*window);
        if (window->isVisible()) {
            window->reject();
            ADD_FAILURE() << "the window did not close";
        }
    });
}

// The main window started on a new contest log "kvp" with one CW QSO; the exchange commands'
// dialogs and boxes are answered by the test.
class ExchangeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        window_ = std::make_unique<T_Orvanto>(program_);
        window_->ShowMessage = [this](const QString& text) { windowMessages_ << text; };
        window_->EditHeader = [](ContestHeader& header) {
            header.ContestName = QStringLiteral("KVP");
            header.Call = QStringLiteral("S59ABC");
            header.WWL_sent = QStringLiteral("JN76TO");
            header.LetnicaLicence = QStringLiteral("85");
            header.Band(16).Band = true;
            return true;
        };
        window_->show();
        window_->Start();
        window_->NewContest(home_.File(QStringLiteral("kvp.vhf")));
        ASSERT_TRUE(program_.LogOpen());
        LogQso(QStringLiteral("S51A"), QStringLiteral("72"));

        TExchangeCommands& exchange = window_->Exchange();
        exchange.ChooseFile = [this](const FileChoice& choice) {
            choices_.push_back(choice);
            return answer_;
        };
        exchange.ShowMessage = [this](const QString& text) { messages_ << text; };
        exchange.ShowError = [this](const QString& text) { errors_ << text; };
        exchange.AskYesNo = [this](const QString& question) {
            questions_ << question;
            return yes_;
        };
    }

    void LogQso(const QString& call, const QString& exchange) {
        T_LogForm& form = window_->LogForm();
        form.CallField()->setFocus();
        QTest::keyClicks(form.CallField(), call);
        QTest::keyClick(form.CallField(), Qt::Key_Return);
        QTest::keyClicks(form.ExchangeField(), exchange);
        QTest::keyClick(form.ExchangeField(), Qt::Key_Return);
    }

    TExchangeCommands& Exchange() { return window_->Exchange(); }

    // Every QSO in the log file, whatever band the windows show.
    int LogRows() {
        Table table(program_.Engine());
        const QFileInfo data(DataFileOf(program_.Session().CurrentFile()));
        OpenLogTable(table, data.absolutePath(), data.fileName());
        return table.RecordCount();
    }

    QStringList HomeFiles() const { return QDir(home_.Path()).entryList(QDir::Files, QDir::Name); }

    TestHome home_;
    Program program_;
    std::unique_ptr<T_Orvanto> window_;
    std::vector<FileChoice> choices_;
    QString answer_;  // what the file dialog answers; empty cancels
    bool yes_ = false;
    QStringList messages_, errors_, questions_, windowMessages_;
};

// Each command's file dialog: title, proposed file or folder, the filter of its file type and
// the extension a typed name gets. Cancelled, none writes anything.
TEST_F(ExchangeCommandsTest, EachCommandOffersItsFileType) {
    struct Case {
        const char* command;
        std::function<void()> run;
        FileChoice expected;
    };
    const QString home = home_.Path();
    const Case cases[] = {
        {"Import from EDI",
         [this] { Exchange().ImportEdi(); },
         {"Import from EDI", home, kEdiFilter, "edi", false}},
        {"Export to EDI",
         [this] { Exchange().ExportEdi(); },
         {"Export to EDI", home + "kvp.edi", kEdiFilter, "edi", true}},
        {"Contest report",
         [this] { Exchange().ContestReport(); },
         {"Contest report", home + "kvp.rep", "VHF contest report (*.rep)", "rep", true}},
        {"Import from ADIF",
         [this] { Exchange().ImportAdif(); },
         {"Import from ADIF", home, kAdifFilter, "adi", false}},
        {"Export to ADIF",
         [this] { Exchange().ExportAdif(); },
         {"Export to ADIF", home + "kvp.adi", kAdifFilter, "adi", true}},
        {"Export to Cabrillo",
         [this] { Exchange().ExportCabrillo(); },
         {"Export to Cabrillo", home + "S59ABC.cbr", "KVP version of cabrillo (*.cbr)", "cbr",
          true}},
        {"Notes",
         [this] { window_->WriteNotes(); },
         {"", home + "kvp.txt", "Notes text file (*.txt)", "txt", true}},
    };
    const QStringList before = HomeFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        choices_.clear();
        c.run();
        ASSERT_EQ(choices_.size(), 1U);
        const FileChoice& shown = choices_.front();
        EXPECT_EQ(shown.title, c.expected.title);
        EXPECT_EQ(shown.proposed, c.expected.proposed);
        EXPECT_EQ(shown.filter, c.expected.filter);
        EXPECT_EQ(shown.defaultSuffix, c.expected.defaultSuffix);
        EXPECT_EQ(shown.save, c.expected.save);
    }
    EXPECT_EQ(HomeFiles(), before);
    EXPECT_EQ(LogRows(), 1);
    EXPECT_TRUE(messages_.isEmpty() && errors_.isEmpty() && questions_.isEmpty());
}

// The dialog behind ChooseFile: a name typed without an extension gets the file type's; one
// typed with an extension keeps it.
TEST_F(ExchangeCommandsTest, TypedNameWithoutExtensionGetsTheFileTypes) {
    struct Case {
        const char* typed;
        const char* suffix;
        const char* written;
    };
    for (const Case& c : {Case{"mine", "edi", "mine.edi"}, Case{"mine", "cbr", "mine.cbr"},
                          Case{"mine.log", "cbr", "mine.log"}}) {
        SCOPED_TRACE(c.typed);
        const FileChoice choice{"Export", home_.Path(), "File (*.x)", c.suffix, true};
        const std::unique_ptr<QFileDialog> dialog = TExchangeCommands::FileDialog(choice, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"File (*.x)"});
        dialog->selectFile(QString::fromLatin1(c.typed));
        static_cast<QDialog*>(dialog.get())->accept();  // QFileDialog hides its own accept
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->selectedFiles(), QStringList{home_.File(c.written)});
    }
}

// The real dialog of the notes: "notes" typed, "notes.txt" written, as every exported file in
// single-byte text with CR LF.
TEST_F(ExchangeCommandsTest, NotesGoWhereTheDialogSaysWithCrLf) {
    const TExchangeCommands defaults(TExchangeCommands::Parts{program_, window_->LogForm()},
                                     window_.get());
    Exchange().ChooseFile = [&defaults](const FileChoice& choice) {
        return defaults.ChooseFile(choice);
    };
    AnswerModal<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        dialog.setDirectory(home_.Path());
        dialog.selectFile(QStringLiteral("notes"));
        static_cast<QDialog&>(dialog).accept();
    });
    window_->WriteNotes();
    QFile notes(home_.File(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(notes.readAll().startsWith("Notes for: S59ABC from JN76TO at 3,5 MHz\r\nContest"));
    EXPECT_TRUE(windowMessages_.isEmpty());
}

// Importing into a log that holds QSOs asks first; Yes replaces them, No adds to them.
TEST_F(ExchangeCommandsTest, EdiImportAsksBeforeDeletingTheLog) {
    const QString edi = home_.File(QStringLiteral("kvp.edi"));
    Exchange().ExportEdi(edi);
    {
        // Another station's QSO, so adding it to the log breaks no key.
        QFile file(edi);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        ASSERT_EQ(bytes.count(";S51A;"), 1);
        bytes.replace(";S51A;", ";S51Z;");
        file.resize(0);
        file.write(bytes);
    }
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        questions_.clear();
        yes_ = yes;
        const int before = LogRows();
        Exchange().ImportEdi(edi);
        EXPECT_EQ(questions_, QStringList{"Do you want to delete existing qso's from log"});
        EXPECT_EQ(LogRows(), yes ? 1 : before + 1);
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(ExchangeCommandsTest, BrokenEdiFileGoesToTheErrorBox) {
    const QString bad = home_.File(QStringLiteral("bad.edi"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[REG1TEST;2]\r\nTName=KVP\r\n");
    file.close();
    Exchange().ImportEdi(bad);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].endsWith("is not an vaild edi file (line1 must be '[REG1TEST;1]')"))
        << errors_[0].toStdString();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(questions_.isEmpty());
    EXPECT_EQ(LogRows(), 1);
}

// An ADIF record the log cannot hold and a value cut to its field are named to the operator,
// and the rest of the file is imported; a file that is not ADIF is an error, not "Imported 0".
TEST_F(ExchangeCommandsTest, AdifImportNamesWhatItRefusedAndCut) {
    const QString adif = home_.File(QStringLiteral("other.adi"));
    QFile file(adif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<EOH>\n"
               "<CALL:5>S52BB<QSO_DATE:8>20261213<TIME_ON:4>0702<BAND:2>2m<MODE:2>CW"
               "<RST_SENT:3>599<RST_RCVD:3>599<SRX_STRING:14>12345678901234<EOR>\n"
               "<CALL:20>S5ACALLTHATISTOOLONG<QSO_DATE:8>20261213<TIME_ON:4>0703<BAND:2>2m"
               "<MODE:2>CW<EOR>\n");
    file.close();
    Exchange().ImportAdif(adif);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("S5ACALLTHATISTOOLONG")))
        << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("Received_Exchange '12345678901234' cut")))
        << messages_[0].toStdString();
    EXPECT_EQ(LogRows(), 2);

    const QString notAdif = home_.File(QStringLiteral("plain.adi"));
    QFile plain(notAdif);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("just some text\n");
    plain.close();
    Exchange().ImportAdif(notAdif);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_NE(window_->LogForm().StatusText()->text(), QStringLiteral("Imported 0 QSO's"));
    EXPECT_EQ(LogRows(), 2);
}

// The boxes as the operator sees them: the error box with its error icon and OK, the question
// with Yes and No (No the default, so a stray Enter keeps the log).
TEST_F(ExchangeCommandsTest, DefaultBoxesHaveTheirIconsAndButtons) {
    const TExchangeCommands defaults(TExchangeCommands::Parts{program_, window_->LogForm()},
                                     window_.get());
    AnswerModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text(), "Cannot read file x.edi");
        box.button(QMessageBox::Ok)->click();
    });
    defaults.ShowError(QStringLiteral("Cannot read file x.edi"));

    AnswerModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(defaults.AskYesNo(QStringLiteral("Do you want to delete existing qso's from log")));
}

// Export to Cabrillo recounts the log's score once the file is chosen, as "RECALC" does; a
// cancelled export changes nothing.
TEST_F(ExchangeCommandsTest, CabrilloExportRecalculatesTheScoreOnceConfirmed) {
    const TBandInfo* band = program_.Contest().FindBand(16);
    ASSERT_NE(band, nullptr);
    const int kept = band->PointSum;
    ASSERT_NE(kept, 7);
    {
        // Points changed behind the entry line's back: its kept totals do not see them.
        Table table(program_.Engine());
        const QFileInfo data(DataFileOf(program_.Session().CurrentFile()));
        OpenLogTable(table, data.absolutePath(), data.fileName());
        table.First();
        table.Edit();
        table.SetValue(u"QSO_points", 7);
        table.Post();
    }
    Exchange().ExportCabrillo();
    EXPECT_EQ(program_.Contest().FindBand(16)->PointSum, kept) << "cancelled";

    answer_ = home_.File(QStringLiteral("kvp.cbr"));
    Exchange().ExportCabrillo();
    EXPECT_EQ(program_.Contest().FindBand(16)->PointSum, 7);
    EXPECT_TRUE(QFile::exists(answer_));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Without a usable country table the report lists call prefixes as countries, and says so in
// the words of orvanto-cli.
TEST_F(ExchangeCommandsTest, ReportWithoutCountryTableSaysSo) {
    for (const char* name : {"Country.dat", "Country.idx"}) {
        QFile broken(home_.File(QString::fromLatin1(name)));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a table\n");
    }
    const QString report = home_.File(QStringLiteral("kvp.rep"));
    Exchange().ContestReport(report);
    EXPECT_TRUE(QFile::exists(report));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("Contest report: no country table ("))
        << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].endsWith("); countries are shown by call prefix"));
}

TEST_F(ExchangeCommandsTest, HelpAboutShowsTheAboutBox) {
    bool shown = false;
    AnswerModal<T_AboutBox>([&shown](T_AboutBox& box) {
        shown = true;
        EXPECT_EQ(box.windowTitle(), "About");
        box.accept();
    });
    window_->Action(QStringLiteral("About1"))->trigger();
    EXPECT_TRUE(shown);
}

// A double click on the log window's time field opens "Set date and time" with the entry
// line's date and time; OK puts the edited time into the field.
TEST_F(ExchangeCommandsTest, DoubleClickOnTheTimeFieldSetsDateAndTime) {
    TTimeEdit* time = window_->LogForm().TimeField();
    time->setText(QStringLiteral("07:30"));
    AnswerModal<T_SetDateTime>([this](T_SetDateTime& dialog) {
        EXPECT_EQ(dialog.Date(), program_.Entry().Date());
        EXPECT_EQ(dialog.Time(), QTime(7, 30));
        dialog.TimeField()->setTime(QTime(12, 34));
        QTest::keyClick(dialog.TimeField(), Qt::Key_Return);
    });
    // Delivered straight to the field: QTest's clicks would leave the application's button
    // state pressed behind the modal dialog.
    const QPointF inside(time->rect().center());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, inside, time->mapToGlobal(inside),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(time, &doubleClick);
    EXPECT_EQ(time->text(), "12:34");
}

// Once a log is open, the database window's statistics query holds the whole log.
TEST_F(ExchangeCommandsTest, OpenLogSetsTheStatisticsQueryToTheWholeLog) {
    const Query& query = program_.Tables().StatistikaQuery();
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.SQL(), "SELECT * FROM \"kvp.dat\" ORDER BY Date,Time,Sent_QSO_Number,Call");
    window_->OpenContestLog(program_.Session().CurrentFile());
    EXPECT_EQ(program_.Tables().StatistikaQuery().RecordCount(), 1);
}

}  // namespace
