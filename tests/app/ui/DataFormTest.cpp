/*
 * Tests the user-information dialog T_DataForm. Each test builds the dialog against an ini file in
 * a temporary home and loads a ContestHeader with SetHeader. It then drives child widgets found by
 * object name and reads the result back with Header(). A subclass replaces the dialog's question,
 * file choosers and error box: it records what was asked and returns answers the test sets
 * beforehand, so no modal window blocks a test. The fixture creates the application before the
 * form, and every widget lookup fails loudly by name.
 */
#include "app/ui/DataForm.h"

#include "app/ui/BandData.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// The dialog with its questions and file choices answered by the test.
class AnsweredDataForm : public T_DataForm {
public:
    using T_DataForm::T_DataForm;

    // Returned by every AskYesNo call; set it before clicking a button that asks, since the
    // question is answered synchronously.
    bool answer = true;
    QStringList questions;
    // An empty name here stands for a cancelled file dialog, as the comment-loading test relies
    // on.
    QString fileToLoad;
    QString fileToSave;
    QStringList errors;

protected:
    // Records each question in the order asked, so a test can check both the wording and that
    // exactly one question was put.
    bool AskYesNo(const QString& question) override {
        questions << question;
        return answer;
    }
    QString ChooseCommentFileToLoad() override { return fileToLoad; }
    QString ChooseCommentFileToSave() override { return fileToSave; }
    // Collects each message instead of showing a box; tests count the entries, so clear the list
    // before each attempt.
    void ShowError(const QString& message) override { errors << message; }
};

// The sample carries data of bands and operator slots that are not in use (band 7, comment 9, an
// empty but ticked slot 6), so round trips prove the dialog keeps what it does not show.
// Comments[3] ends in an empty line, which the memo shows as "first\n\nlast\n\n".
ContestHeader SampleHeader() {
    ContestHeader h;
    h.ContestName = QStringLiteral("KVP 2007");
    h.DateStart = QDate(2007, 3, 3);
    h.DateEnd = QDate(2007, 3, 4);
    h.Call = QStringLiteral("S59ABC");
    h.WWL_sent = QStringLiteral("JN76JG");
    h.Adress1 = QStringLiteral("Pohorje 1");
    h.Adress2 = QStringLiteral("2000 Maribor");
    h.RadioClub = QStringLiteral("S59DXX");
    h.Team = QStringLiteral("Ekipa");
    h.LetnicaLicence = QStringLiteral("07");
    h.RName = QStringLiteral("Janez Novak");
    h.RCallSign = QStringLiteral("S51NJ");
    h.RAdress1 = QStringLiteral("Glavna 2");
    h.RAdress2 = QStringLiteral("Stanovanje 3");
    h.RPostalCode = QStringLiteral("1000");
    h.RCity = QStringLiteral("Ljubljana");
    h.RCountry = QStringLiteral("Slovenia");
    h.RPhone = QStringLiteral("+386 1 000");
    h.RHBBS = QStringLiteral("s51nj@example.org");
    h.Band(3).Band = true;
    h.Band(3).Category = QStringLiteral("SINGLE");
    h.Band(3).TXPower = QStringLiteral("100");
    h.Band(3).OscilatorFrequency = QStringLiteral("116000");
    h.Band(3).RX = QStringLiteral("FT-817");
    h.Band(3).TX = QStringLiteral("PA");
    h.Band(3).Antennas = QStringLiteral("4x9 el");
    h.Band(3).HeightAboveGround = QStringLiteral("12");
    h.Band(3).HeightAboveSea = QStringLiteral("1500");
    h.Band(16).Category = QStringLiteral("CW");
    h.Band(16).KategorijaNovinci = true;
    h.Band(7).Category = QStringLiteral("stored while off");
    // Operators is indexed from 0 while widget and ini names count from 1: Operators[23] is
    // "Edit24" and the "Op24" key.
    h.Operators[0] = {QStringLiteral("S51AA"), true};
    h.Operators[1] = {QStringLiteral("S52BB"), false};
    h.Operators[5] = {QString(), true};
    h.Operators[23] = {QStringLiteral("S59Z"), true};
    h.SameCommentForAllBands = false;
    h.Comments[0] = {QStringLiteral("all bands")};
    h.Comments[3] = {QStringLiteral("first"), QString(), QStringLiteral("last"), QString()};
    h.Comments[16] = {QString()};
    h.Comments[9] = {QStringLiteral("band off")};
    return h;
}

// A label or group flags a missing required value by a red WindowText; the colour is compared
// exactly, so any other shade counts as not red.
bool IsRed(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

class DataFormTest : public ::testing::Test {
protected:
    // Throws instead of returning null, so a renamed or missing widget fails the test with its
    // name rather than crashing on a null pointer.
    template <typename T>
    T* Get(const QString& name) {
        T* child = form_.findChild<T*>(name);
        if (child == nullptr) {
            throw std::runtime_error("no child " + name.toStdString());
        }
        return child;
    }
    QLineEdit* Edit(const QString& name) { return Get<QLineEdit>(name); }
    QCheckBox* Check(const QString& name) { return Get<QCheckBox>(name); }
    void Click(const QString& button) { Get<QPushButton>(button)->click(); }

    // Shows the dialog as the active window, so that focus moves as for a user.
    void ShowActive() {
        form_.show();
        form_.activateWindow();
        // A fatal assertion here returns only from this helper; later focus checks then fail on
        // their own rather than passing by accident.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    }

    // Captions in tab order, so comparisons also check the order of the bands.
    QStringList CommentTabs() {
        auto* tabs = Get<QTabBar>(QStringLiteral("TabControlComments"));
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i) {
            captions << tabs->tabText(i);
        }
        return captions;
    }

    // Members are built in declaration order: the application must exist before any widget, and
    // home_ before form_, which takes a path inside it.
    QApplication* app_ = EnsureApp();
    TestHome home_;
    // The defaults buttons read and write this file, as the defaults tests check through IniFile.
    AnsweredDataForm form_{home_.File(QStringLiteral("UserInfo.ini"))};
};

TEST_F(DataFormTest, SetHeaderAndHeaderRoundTrip) {
    const ContestHeader h = SampleHeader();
    form_.SetHeader(h);
    EXPECT_EQ(form_.Header(), h);
    // A second load replaces what the first left, comments included.
    form_.SetHeader(h);
    EXPECT_EQ(form_.Header(), h);
    EXPECT_EQ(form_.windowTitle(), "User information");
}

// Lower case passed through SetHeader comes back in upper case, and the operator's tick stays with
// its call.
TEST_F(DataFormTest, UpperCaseFieldsHoldUpperCase) {
    ContestHeader h = SampleHeader();
    h.Call = QStringLiteral("s59abc");
    h.WWL_sent = QStringLiteral("jn76jg");
    h.Operators[0].Call = QStringLiteral("s51aa");
    form_.SetHeader(h);
    const ContestHeader read = form_.Header();
    EXPECT_EQ(read.Call, "S59ABC");
    EXPECT_EQ(read.WWL_sent, "JN76JG");
    EXPECT_EQ(read.Operators[0], (OperatorSlot{QStringLiteral("S51AA"), true}));
}

// The checks run in a fixed order (call sign, contest name, locator, at least one band), and each
// refusal reports only the first failure. "JN76J" has five characters, so the locator is refused
// once the two earlier fields are filled.
TEST_F(DataFormTest, CloseChecksRequiredFieldsInOrder) {
    ContestHeader h = SampleHeader();
    h.Call.clear();
    h.ContestName.clear();
    h.WWL_sent = QStringLiteral("JN76J");
    for (BandEquipment& band : h.Bands) {
        band.Band = false;
    }
    form_.SetHeader(h);
    ShowActive();
    auto* pages = Get<QTabWidget>(QStringLiteral("PageControl"));
    QSignalSpy finished(&form_, &QDialog::finished);

    // Each way of closing runs the same checks.
    pages->setCurrentIndex(3);
    form_.accept();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(IsRed(Get<QLabel>(QStringLiteral("LabelCallSignUsed"))));
    EXPECT_EQ(QApplication::focusWidget(), Edit(QStringLiteral("Call")));

    Edit(QStringLiteral("Call"))->setText(QStringLiteral("S59ABC"));
    EXPECT_FALSE(IsRed(Get<QLabel>(QStringLiteral("LabelCallSignUsed"))));
    pages->setCurrentIndex(2);
    form_.reject();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(IsRed(Get<QLabel>(QStringLiteral("LabelContestName"))));
    EXPECT_EQ(QApplication::focusWidget(), Edit(QStringLiteral("ContestName")));

    Edit(QStringLiteral("ContestName"))->setText(QStringLiteral("KVP"));
    pages->setCurrentIndex(4);
    // close() returns false while a check refuses, just as accept and reject leave the dialog
    // visible.
    EXPECT_FALSE(form_.close());
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(IsRed(Get<QLabel>(QStringLiteral("LabelWWLUsed"))));
    EXPECT_EQ(QApplication::focusWidget(), Edit(QStringLiteral("WWL_sent")));

    Edit(QStringLiteral("WWL_sent"))->setText(QStringLiteral("JN76JG"));
    EXPECT_FALSE(IsRed(Get<QLabel>(QStringLiteral("LabelWWLUsed"))));
    form_.accept();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Band info");
    auto* group = Get<QGroupBox>(QStringLiteral("GroupBands"));
    EXPECT_TRUE(IsRed(group));
    EXPECT_FALSE(IsRed(Check(QStringLiteral("Frequency16"))));
    // Only the 3,5 MHz box is visible under the contest's rules.
    EXPECT_EQ(QApplication::focusWidget(), Check(QStringLiteral("Frequency16")));
    // No refusal emits finished; the spy counts exactly one emission, at the end.
    EXPECT_EQ(finished.count(), 0);

    Check(QStringLiteral("Frequency16"))->click();
    EXPECT_FALSE(IsRed(group));
    form_.reject();
    EXPECT_FALSE(form_.isVisible());
    // Once every check passes, even reject leaves the result Accepted.
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_EQ(finished.count(), 1);
}

// A worked band's oscillator frequency that is not a number keeps the dialog open with the
// conversion error, the band's tab shown and the field focused; a band not worked is not
// looked at.
TEST_F(DataFormTest, CloseRefusesAnOscillatorFrequencyThatIsNoNumber) {
    // Band 16 is switched on so that its oscillator field is checked; band 7 stays off, and its
    // non-numeric text must survive untouched.
    ContestHeader h = SampleHeader();
    h.Band(16).Band = true;
    h.Band(7).OscilatorFrequency = QStringLiteral("off band");
    form_.SetHeader(h);
    ShowActive();
    auto* pages = Get<QTabWidget>(QStringLiteral("PageControl"));
    auto* bandPages = Get<QTabWidget>(QStringLiteral("PageControlBands"));
    QLineEdit* oscillator =
        Get<T_BandData>(QStringLiteral("Band16"))->findChild<QLineEdit*>("OscilatorFrequency");
    QSignalSpy finished(&form_, &QDialog::finished);

    // Refused: empty, a decimal comma, letter O instead of zero, an incomplete exponent and "nan".
    const char* refused[] = {"", "3500,5", "35OO", "1e", "nan"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        form_.errors.clear();
        // Both tab widgets are reset on each round, so the switch to the band page and to
        // TabBand16 is seen anew every time.
        pages->setCurrentIndex(0);
        bandPages->setCurrentIndex(2);
        oscillator->setText(QString::fromLatin1(text));
        form_.accept();
        EXPECT_TRUE(form_.isVisible());
        EXPECT_EQ(finished.count(), 0);
        ASSERT_EQ(form_.errors.size(), 1);
        // The message starts with the conversion error quoting the typed text and names the band
        // by its label.
        EXPECT_TRUE(form_.errors[0].startsWith(
            QStringLiteral("'%1' is not a valid floating point value").arg(text)))
            << form_.errors[0].toStdString();
        EXPECT_TRUE(form_.errors[0].contains(u"3,5 MHz")) << form_.errors[0].toStdString();
        EXPECT_EQ(pages->tabText(pages->currentIndex()), "Band info");
        EXPECT_EQ(bandPages->currentWidget()->objectName(), "TabBand16");
        EXPECT_EQ(QApplication::focusWidget(), oscillator);
    }

    // Typed over the selected text: a number closes the dialog and is kept as typed.
    QTest::keyClicks(oscillator, QStringLiteral("-3500.5"));
    // A leading minus and a decimal point are accepted, and the text is stored as typed rather
    // than reformatted.
    form_.errors.clear();
    form_.accept();
    EXPECT_TRUE(form_.errors.isEmpty());
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(form_.Header().Band(16).OscilatorFrequency, "-3500.5");
    EXPECT_EQ(form_.Header().Band(7).OscilatorFrequency, "off band");
}

// Slots fill three columns, row by row: slot n sits in row (n-1)/3 and column (n-1)%3, with
// columns 140 px apart and rows 25 px apart. Slot 24 is row 7, column 2, so x=10+2*140=290 and
// y=12+7*25=187. Each edit sits 60 px right of its check box and 2 px higher.
TEST_F(DataFormTest, OperatorSlotsArePlacedByRowAndColumn) {
    struct Place {
        int slot;
        QPoint check;
        QPoint edit;
    };
    const Place places[] = {
        {1, {10, 12}, {70, 10}}, {4, {10, 37}, {70, 35}}, {24, {290, 187}, {350, 185}}};
    auto* group = Get<QGroupBox>(QStringLiteral("GroupOperators"));
    for (const Place& place : places) {
        SCOPED_TRACE(place.slot);
        auto* check = Check(QStringLiteral("CheckBox%1").arg(place.slot));
        auto* edit = Edit(QStringLiteral("Edit%1").arg(place.slot));
        EXPECT_EQ(check->parentWidget(), group);
        EXPECT_EQ(edit->parentWidget(), group);
        EXPECT_EQ(check->pos(), place.check);
        EXPECT_EQ(edit->pos(), place.edit);
        EXPECT_EQ(check->width(), 55);
        EXPECT_EQ(edit->width(), 75);
        EXPECT_EQ(check->text(), QStringLiteral("Op. %1").arg(place.slot));
        // The check boxes are out of the Tab chain, so tabbing moves between the call-sign edits.
        EXPECT_FALSE(check->focusPolicy() & Qt::TabFocus);
    }
}

// Sorting moves the empty slot to the end, and each tick travels with its call.
TEST_F(DataFormTest, SortPutsListedCallsFirstInOrder) {
    ContestHeader h;
    h.Operators[0] = {QStringLiteral("S59ZZ"), false};
    h.Operators[1] = {QString(), false};
    h.Operators[2] = {QStringLiteral("S51AA"), true};
    form_.SetHeader(h);
    Click(QStringLiteral("BtnOperatorsSort"));
    const ContestHeader sorted = form_.Header();
    EXPECT_EQ(sorted.Operators[0], (OperatorSlot{QStringLiteral("S51AA"), true}));
    EXPECT_EQ(sorted.Operators[1], (OperatorSlot{QStringLiteral("S59ZZ"), false}));
    EXPECT_EQ(sorted.Operators[2], OperatorSlot{});
}

// Each case reloads the same header. Slot 2 is loaded ticked with no call, yet it reads back
// unticked after every button; "check all" ticks only slots that hold a call.
TEST_F(DataFormTest, OperatorButtons) {
    struct Case {
        const char* button;
        std::array<OperatorSlot, 3> expected;
    };
    const Case cases[] = {
        {"BtnOperatorsCheckAll",
         {{{QStringLiteral("S51AA"), true}, {QString(), false}, {QStringLiteral("S52BB"), true}}}},
        {"BtnOperatorsClearAll",
         {{{QStringLiteral("S51AA"), false},
           {QString(), false},
           {QStringLiteral("S52BB"), false}}}},
        {"BtnOperatorsEmptyAll", {{{QString(), false}, {QString(), false}, {QString(), false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ContestHeader h;
        h.Operators[0] = {QStringLiteral("S51AA"), false};
        h.Operators[1] = {QString(), true};
        h.Operators[2] = {QStringLiteral("S52BB"), true};
        form_.SetHeader(h);
        Click(QString::fromLatin1(c.button));
        const ContestHeader read = form_.Header();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read.Operators[i], c.expected[i]) << "slot " << i + 1;
        }
    }
}

// Typing upper-cases the call and ticks the slot. A manual untick lasts only until the next key.
// Erasing the call unticks it, and the neighbouring slot is never touched.
TEST_F(DataFormTest, TypingACallSignChecksItsSlot) {
    auto* edit = Edit(QStringLiteral("Edit5"));
    auto* check = Check(QStringLiteral("CheckBox5"));
    QTest::keyClicks(edit, QStringLiteral("s5"));
    EXPECT_EQ(edit->text(), "S5");
    EXPECT_TRUE(check->isChecked());
    check->click();
    EXPECT_FALSE(check->isChecked());
    QTest::keyClick(edit, '1');
    EXPECT_TRUE(check->isChecked());
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(Check(QStringLiteral("CheckBox4"))->isChecked());
}

// One comment tab per band switched on, in band order (band 1 before band 3). The memo shows the
// stored lines, each followed by a newline.
TEST_F(DataFormTest, CommentTabsFollowBandsAndTheSameCommentSwitch) {
    form_.SetHeader(SampleHeader());
    auto* memo = Get<QPlainTextEdit>(QStringLiteral("Comment"));
    auto* same = Check(QStringLiteral("CheckSameCommentForAllBands"));
    EXPECT_EQ(CommentTabs(), (QStringList{"144 MHz", "3,5 MHz"}));
    EXPECT_EQ(memo->toPlainText(), "first\n\nlast\n\n");

    // Turning the switch on hides every band tab and shows Comments[0]; turning it off brings the
    // tabs back.
    same->click();
    EXPECT_EQ(CommentTabs(), QStringList{});
    EXPECT_EQ(memo->toPlainText(), "all bands\n");
    same->click();
    EXPECT_EQ(CommentTabs(), (QStringList{"144 MHz", "3,5 MHz"}));

    Check(QStringLiteral("Frequency1"))->setChecked(true);
    Check(QStringLiteral("Frequency16"))->setChecked(false);
    EXPECT_EQ(CommentTabs(), (QStringList{"50 MHz", "144 MHz"}));
    // Comments of bands switched off are kept.
    EXPECT_EQ(form_.Header().Comments[16], QStringList{QString()});
}

// The memo's text is written into the header before a tab change, and Header() reads the unsaved
// text too. A one-empty-line comment shows as "\n".
TEST_F(DataFormTest, AnEditedCommentSurvivesTabChanges) {
    form_.SetHeader(SampleHeader());
    auto* memo = Get<QPlainTextEdit>(QStringLiteral("Comment"));
    auto* tabs = Get<QTabBar>(QStringLiteral("TabControlComments"));
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "144 MHz");
    memo->setPlainText(QStringLiteral("rewritten\nsecond"));
    // Not stored yet, but the header sees it.
    EXPECT_EQ(form_.Header().Comments[3], (QStringList{"rewritten", "second"}));

    tabs->setCurrentIndex(1);
    EXPECT_EQ(memo->toPlainText(), "\n");
    memo->setPlainText(QStringLiteral("on 80 m"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(memo->toPlainText(), "rewritten\nsecond\n");

    // Band comments already written stay as they were when the switch is turned on, and only
    // Comments[0] takes the new text.
    Check(QStringLiteral("CheckSameCommentForAllBands"))->click();
    memo->setPlainText(QStringLiteral("everywhere"));
    const ContestHeader h = form_.Header();
    EXPECT_EQ(h.Comments[0], QStringList{"everywhere"});
    EXPECT_EQ(h.Comments[3], (QStringList{"rewritten", "second"}));
    EXPECT_EQ(h.Comments[16], QStringList{"on 80 m"});
    EXPECT_TRUE(h.SameCommentForAllBands);
}

// The question text is matched exactly. "No" leaves the comment as it was, and "Yes" leaves an
// empty list rather than one empty line.
TEST_F(DataFormTest, CommentClearAsksFirst) {
    ContestHeader h;
    h.Comments[0] = {QStringLiteral("keep me")};
    form_.SetHeader(h);
    form_.answer = false;
    Click(QStringLiteral("BtnClearComment"));
    EXPECT_EQ(form_.questions, QStringList{"Do you really wish to clear comment?"});
    EXPECT_EQ(form_.Header().Comments[0], QStringList{"keep me"});
    form_.answer = true;
    Click(QStringLiteral("BtnClearComment"));
    EXPECT_EQ(form_.Header().Comments[0], QStringList{});
}

// Comment files are read and written as Windows-1250 with CR LF. The memo uses bare newlines, and
// saving restores the file byte for byte.
TEST_F(DataFormTest, CommentLoadsFromAndSavesToTextFiles) {
    ContestHeader h;
    h.Comments[0] = {QStringLiteral("old")};
    form_.SetHeader(h);
    auto* memo = Get<QPlainTextEdit>(QStringLiteral("Comment"));

    // Cancelled or missing: nothing changes.
    form_.fileToLoad.clear();
    Click(QStringLiteral("BtnLoadComment"));
    form_.fileToLoad = home_.File(QStringLiteral("missing.txt"));
    Click(QStringLiteral("BtnLoadComment"));
    EXPECT_EQ(form_.Header().Comments[0], QStringList{"old"});

    const QString in = home_.File(QStringLiteral("in.txt"));
    QFile inFile(in);
    ASSERT_TRUE(inFile.open(QIODevice::WriteOnly));
    // Includes a letter outside Latin-1 and an empty line, so both the encoding and the line
    // breaks are exercised.
    inFile.write(EncodeWindows1250(u"Čez drn\r\n\r\nin strn\r\n"));
    inFile.close();
    form_.fileToLoad = in;
    Click(QStringLiteral("BtnLoadComment"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Čez drn\n\nin strn\n"));
    EXPECT_EQ(form_.Header().Comments[0], (QStringList{"Čez drn", "", "in strn"}));

    const QString out = home_.File(QStringLiteral("out.txt"));
    form_.fileToSave = out;
    Click(QStringLiteral("BtnSaveComment"));
    QFile outFile(out);
    ASSERT_TRUE(outFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(outFile.readAll(), EncodeWindows1250(u"Čez drn\r\n\r\nin strn\r\n"));
    EXPECT_TRUE(form_.errors.isEmpty());
}

// Band n owns tab n-1 with its label. Switching a band off hides its tab rather than removing it,
// and the group turns red only when no band is ticked.
TEST_F(DataFormTest, BandTabsFollowTheBandCheckBoxes) {
    form_.SetHeader(SampleHeader());
    auto* tabs = Get<QTabWidget>(QStringLiteral("PageControlBands"));
    auto* group = Get<QGroupBox>(QStringLiteral("GroupBands"));
    for (int n = 1; n <= kBandCount; ++n) {
        EXPECT_EQ(tabs->isTabVisible(n - 1), n == 3 || n == 16) << "band " << n;
        EXPECT_EQ(tabs->tabText(n - 1), BandLabel(n));
    }
    EXPECT_FALSE(IsRed(group));
    Check(QStringLiteral("Frequency3"))->click();
    EXPECT_FALSE(tabs->isTabVisible(2));
    Check(QStringLiteral("Frequency16"))->click();
    EXPECT_FALSE(tabs->isTabVisible(15));
    EXPECT_TRUE(IsRed(group));
    Check(QStringLiteral("Frequency5"))->click();
    EXPECT_TRUE(tabs->isTabVisible(4));
    EXPECT_FALSE(IsRed(group));
}

// Leaving the field pads a single digit with a zero; two digits and an empty field stay as typed.
TEST_F(DataFormTest, SingleDigitLicenceYearGetsALeadingZeroOnLeaving) {
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {{"7", "07"}, {"98", "98"}, {"", ""}};
    ShowActive();
    auto* year = Get<QLineEdit>(QStringLiteral("LetnicaLicence"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        year->clear();
        year->setFocus();
        ASSERT_TRUE(year->hasFocus());
        QTest::keyClicks(year, QString::fromLatin1(c.typed));
        EXPECT_EQ(year->text(), QString::fromLatin1(c.typed));
        // Moving the focus away is what triggers the padding; the text is unchanged while the
        // field keeps focus.
        Edit(QStringLiteral("Team"))->setFocus();
        EXPECT_EQ(year->text(), QString::fromLatin1(c.left));
    }
}

// ContestTypeChanged is emitted once, when the dialog is shown, not by SetHeader. Band boxes it
// hides keep their ticks, and Header() still reports them.
TEST_F(DataFormTest, ContestTypeHidesOtherBandsButKeepsThem) {
    form_.SetHeader(SampleHeader());
    QSignalSpy contestType(&form_, &T_DataForm::ContestTypeChanged);
    EXPECT_TRUE(Edit(QStringLiteral("Team"))->isHidden());
    form_.show();
    ASSERT_EQ(contestType.count(), 1);
    EXPECT_EQ(contestType.at(0).at(0).value<quint8>(), 2);
    for (int n = 1; n < kBandCount; ++n) {
        EXPECT_TRUE(Check(QStringLiteral("Frequency%1").arg(n))->isHidden()) << "band " << n;
    }
    EXPECT_FALSE(Check(QStringLiteral("Frequency16"))->isHidden());
    EXPECT_TRUE(Check(QStringLiteral("Frequency3"))->isChecked());
    EXPECT_TRUE(form_.Header().Band(3).Band);
    EXPECT_TRUE(Edit(QStringLiteral("Team"))->isVisible());
    EXPECT_TRUE(Edit(QStringLiteral("LetnicaLicence"))->isVisible());
    EXPECT_EQ(Get<QComboBox>(QStringLiteral("ContestType"))->currentText(), "KVP-KV Prvenstvo");
}

// The band 16 frame shows only category, oscillator frequency and the novice box; equipment fields
// and their labels are hidden there, while band 3 shows them but hides the novice box.
TEST_F(DataFormTest, ShortwaveFrameShowsOnlyItsFields) {
    form_.show();
    const QString always[] = {"Category", "OscilatorFrequency"};
    const QString optional[] = {"TXPower",       "RX", "TX", "Antennas", "HeightAboveGround",
                                "HeightAboveSea"};
    auto* shortwave = Get<T_BandData>(QStringLiteral("Band16"));
    auto* vhf = Get<T_BandData>(QStringLiteral("Band3"));
    for (const QString& name : always) {
        EXPECT_FALSE(shortwave->findChild<QLineEdit*>(name)->isHidden()) << name.toStdString();
        EXPECT_FALSE(vhf->findChild<QLineEdit*>(name)->isHidden()) << name.toStdString();
    }
    for (const QString& name : optional) {
        EXPECT_TRUE(shortwave->findChild<QLineEdit*>(name)->isHidden()) << name.toStdString();
        EXPECT_TRUE(shortwave->findChild<QLabel*>("Label" + name)->isHidden())
            << name.toStdString();
        EXPECT_FALSE(vhf->findChild<QLineEdit*>(name)->isHidden()) << name.toStdString();
    }
    EXPECT_FALSE(shortwave->findChild<QCheckBox*>(QStringLiteral("KategorijaNovinci"))->isHidden());
    EXPECT_TRUE(vhf->findChild<QCheckBox*>(QStringLiteral("KategorijaNovinci"))->isHidden());
}

// Each store button writes only its own ini section. The band switch and the comments are never
// stored. After loading into an empty header, the contest name reads back empty and both dates as
// today's, not the sample's.
TEST_F(DataFormTest, DefaultsButtonsStoreAndLoadTheirGroups) {
    const ContestHeader h = SampleHeader();
    form_.SetHeader(h);
    Click(QStringLiteral("StoreDefaultGeneral"));
    Click(QStringLiteral("SaveDefaultResponsible"));
    Click(QStringLiteral("BtnSetAsDefaultOperators"));
    auto* frame = Get<T_BandData>(QStringLiteral("Band3"));
    frame->findChild<QPushButton*>(QStringLiteral("StoreDefault"))->click();

    const IniFile defaults(home_.File(QStringLiteral("UserInfo.ini")));
    EXPECT_EQ(defaults.ReadString("General", "PCall", ""), "S59ABC");
    EXPECT_EQ(defaults.ReadString("ResponsibleOperator", "RCall", ""), "S51NJ");
    EXPECT_EQ(defaults.ReadString("Operators", "Op24", ""), "S59Z");
    EXPECT_EQ(defaults.ReadString("EquipementBand3", "SAnte", ""), "4x9 el");
    EXPECT_FALSE(defaults.ValueExists("EquipementBand3", "Band"));
    EXPECT_FALSE(defaults.SectionExists("Comments0"));

    form_.SetHeader(ContestHeader{});
    Click(QStringLiteral("LoadDefaultGeneral"));
    Click(QStringLiteral("LoadDefaultResponsible"));
    Click(QStringLiteral("BtnLoadDefaultOperators"));
    frame->findChild<QPushButton*>(QStringLiteral("LoadDefault"))->click();
    const ContestHeader loaded = form_.Header();
    EXPECT_EQ(loaded.ContestName, "");
    EXPECT_EQ(loaded.DateStart, QDate::currentDate());
    EXPECT_EQ(loaded.DateEnd, QDate::currentDate());
    EXPECT_EQ(loaded.Call, h.Call);
    EXPECT_EQ(loaded.WWL_sent, h.WWL_sent);
    EXPECT_EQ(loaded.LetnicaLicence, h.LetnicaLicence);
    EXPECT_EQ(loaded.RCity, h.RCity);
    EXPECT_EQ(loaded.Operators, h.Operators);
    BandEquipment equipment = h.Band(3);
    equipment.Band = false;  // the switch is never a default
    EXPECT_EQ(loaded.Band(3), equipment);
    EXPECT_TRUE(form_.errors.isEmpty());
}

// The ini file is written before the header is loaded. Loading stops at the faulty date and
// reports one error: TName, read before it, takes the ini value, while the date and PCall, read
// later, keep the loaded header's values.
TEST_F(DataFormTest, AFaultyDefaultDateKeepsWhatWasReadBefore) {
    IniFile defaults(home_.File(QStringLiteral("UserInfo.ini")));
    defaults.WriteString("General", "TName", "From defaults");
    defaults.WriteString("General", "TDateStart", "3/3/2007");
    defaults.WriteString("General", "PCall", "S50X");
    form_.SetHeader(SampleHeader());
    Click(QStringLiteral("LoadDefaultGeneral"));
    ASSERT_EQ(form_.errors.size(), 1);
    const ContestHeader h = form_.Header();
    EXPECT_EQ(h.ContestName, "From defaults");
    EXPECT_EQ(h.DateStart, QDate(2007, 3, 3));
    EXPECT_EQ(h.Call, "S59ABC");
}

}  // namespace
}  // namespace orvanto
