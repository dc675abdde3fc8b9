/*
 * Drives the port setup dialog through real widget events over a program whose radio link lists
 * two pseudo-terminals as its serial ports. It then checks the shown controls, the stored settings
 * and where the link's writes arrive. PortSetupFixture builds its members in order: the
 * application, a test home, the two Pty pairs, the Program, and last the dialog. The dialog comes
 * after any stored settings and the port list are set, because it reads both when constructed.
 * Tests click with Tick, type with Type and close with Press or key events, then read Settings
 * through Stored() and bytes from the Pty master ends.
 */
#include "app/ui/PortSetup.h"

#include "app/Program.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// A pseudo-terminal pair: the program opens Path() as a serial port; what it writes can be read
// from the other end.
class Pty {
public:
    // Opens a master end and derives the slave's device name. If posix_openpt, grantpt, unlockpt
    // or ptsname_r fails, path_ stays empty, which the first test asserts against. The master is
    // made non-blocking so Read returns at once when nothing has arrived.
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
            ::ptsname_r(master_, name, sizeof name) == 0) {
            path_ = QString::fromLocal8Bit(name);
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
    }
    // Closes only a descriptor that posix_openpt actually returned; master_ stays -1 otherwise.
    ~Pty() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    // Copying is deleted so two objects never close the same descriptor.
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const QString& Path() const { return path_; }
    // One non-blocking read of at most 256 bytes. Nothing pending, end of file, an error or an
    // unopened master all give an empty array, so callers poll in a loop and append what comes.
    QByteArray Read() {
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, static_cast<qsizetype>(n)) : QByteArray();
    }

private:
    int master_ = -1;
    QString path_;
};

// A click on a check box or radio item where its mark is (the blank beyond its text takes none).
void Tick(QAbstractButton* button) {
    // Clicking at half the height from the left edge, e.g. (10, 10) for a box 20 pixels high,
    // lands on the indicator at the start of the widget. QTest::mouseClick's default point is the
    // widget's centre, which may fall on the blank past the text.
    const int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, middle));
}

// The dialog as the program creates it, over a system that lists two serial ports.
struct PortSetupFixture {
    // byId: the /dev/serial/by-id names the system offers besides its two ports.
    explicit PortSetupFixture(const std::function<void(Settings&)>& stored = {},
                              const QStringList& byId = {}) {
        // Settings are written before the dialog exists because it reads them on construction; an
        // empty std::function skips this.
        if (stored) {
            stored(program.ProgramSettings());
        }
        // The two pseudo-terminal paths become the system's port list in order, so index 0 is
        // first and index 1 is second. by-id names follow them, which is why one by-id name gives
        // lists of three.
        program.Radio().SetPortNames({first.Path(), second.Path()}, byId);
        // Created last, after settings and ports, so its lists and selections reflect both.
        dialog = std::make_unique<T_PortSetup>(program);
    }
    // Looks a child up by object name; a missing one records a non-fatal failure naming it and
    // returns nullptr.
    template <typename T>
    T* Control(const char* name) {
        T* control = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The CW line items are addressed by their visible caption rather than an object name. The
    // first match wins; no match adds a failure and returns nullptr.
    QRadioButton* Line(const QString& caption) {
        for (QRadioButton* item : dialog->findChildren<QRadioButton*>()) {
            if (item->text() == caption) {
                return item;
            }
        }
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }
    // Visibility checks need the window mapped, since isVisible is false for an unshown dialog.
    // ASSERT_TRUE in this void helper returns only from Show, not from the calling test.
    void Show() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Replaces the text as a user would: select all, one Backspace, then each key. The line edit
    // sees every keystroke, and the problem labels update from these. An empty text just leaves
    // the field cleared.
    void Type(const char* field, const QString& text) {
        auto* edit = Control<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // findChild returns the first QDialogButtonBox under the dialog; the requested standard button
    // of that box is clicked.
    void Press(QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    // The same Settings the dialog reads and writes, so checks see what closing stored.
    Settings& Stored() { return program.ProgramSettings(); }

    // As the first member it is built before any widget, so a QApplication exists for them.
    // Members are destroyed in reverse, so the dialog goes before the program and pseudo-terminals
    // it uses.
    QApplication* app = EnsureApp();
    TestHome home;
    Pty first;
    Pty second;
    Program program;
    std::unique_ptr<T_PortSetup> dialog;
};

// Defaults with nothing stored: the None line is chosen and the CAT box is off, with no CAT port
// selected (index -1) and greyed. Both serial lists hold exactly the two pseudo-terminals.
TEST(PortSetup, ShowsEveryControlWithItsDesignValues) {
    PortSetupFixture f;
    // A pseudo-terminal that failed to open has an empty path, which would make every port
    // comparison below meaningless.
    ASSERT_FALSE(f.first.Path().isEmpty());
    EXPECT_EQ(f.dialog->objectName(), QStringLiteral("_PortSetup"));
    EXPECT_EQ(f.dialog->windowTitle(), QStringLiteral("Port setup"));
    EXPECT_TRUE(f.dialog->isModal());
    // Equal minimum and maximum sizes is how a fixed size shows.
    EXPECT_EQ(f.dialog->minimumSize(), f.dialog->maximumSize()) << "fixed size";
    EXPECT_TRUE(f.Line(QStringLiteral("None"))->isChecked());
    QComboBox* lpt = f.Control<QComboBox>("LPTPorts");
    ASSERT_EQ(lpt->count(), 3);
    EXPECT_EQ(lpt->itemText(0), QStringLiteral("LPT1 ($378)"));
    EXPECT_EQ(lpt->itemText(1), QStringLiteral("LPT2 ($278)"));
    EXPECT_EQ(lpt->itemText(2), QStringLiteral("LPT3 ($?\?\?)"));
    // text() is the spin box's formatted display, so this checks how the value is shown, not just
    // the number.
    EXPECT_EQ(f.Control<QSpinBox>("EditPort")->text(), QStringLiteral("$378"));
    for (const char* ports : {"ComPorts", "CATPorts"}) {
        QComboBox* list = f.Control<QComboBox>(ports);
        ASSERT_EQ(list->count(), 2) << ports;
        EXPECT_EQ(list->itemText(1), f.second.Path()) << ports;
    }
    EXPECT_EQ(f.Control<QComboBox>("CATPorts")->currentIndex(), -1);
    EXPECT_FALSE(f.Control<QComboBox>("CATPorts")->isEnabled());
    EXPECT_FALSE(f.Control<QCheckBox>("CheckBoxCAT")->isChecked());
    EXPECT_FALSE(f.Control<QCheckBox>("CheckCWPaddleConnected")->isChecked());
    EXPECT_EQ(f.Control<QLineEdit>("PTTDelay")->text(), QStringLiteral("200"));
    EXPECT_EQ(f.Control<QLineEdit>("Frequency")->text(), QStringLiteral("800"));
    EXPECT_EQ(f.Control<QPushButton>("ChangeRig")->text(), QStringLiteral("Change RIG"));
}

// What each CW line should show: com for the ComPorts list, lpt for the LPTPorts list and the
// paddle box.
struct VisibilityCase {
    const char* line;
    bool com;
    bool lpt;
};

// The cases run in order on one dialog, so each click starts from the previous line's state. The
// order is COM from None, LPT from COM, then None from LPT, which checks that both lists hide
// again.
TEST(PortSetup, CWOnPortShowsTheChoiceThatLineNeeds) {
    const VisibilityCase cases[] = {
        {"COM", true, false}, {"LPT", false, true}, {"None", false, false}};
    PortSetupFixture f;
    f.Show();
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.line);
        Tick(f.Line(QLatin1String(c.line)));
        EXPECT_EQ(f.Control<QComboBox>("ComPorts")->isVisible(), c.com);
        EXPECT_EQ(f.Control<QComboBox>("LPTPorts")->isVisible(), c.lpt);
        EXPECT_EQ(f.Control<QCheckBox>("CheckCWPaddleConnected")->isVisible(), c.lpt);
    }
}

// A stored CWPort of 2 selects the LPT item, and its visibility applies on showing, not only after
// a click.
TEST(PortSetup, ShowingAppliesTheVisibilityOfTheStoredLine) {
    PortSetupFixture f([](Settings& s) { s.SetInteger(setting::CWPort, 2); });
    f.Show();
    EXPECT_TRUE(f.Line(QStringLiteral("LPT"))->isChecked());
    EXPECT_TRUE(f.Control<QComboBox>("LPTPorts")->isVisible());
    EXPECT_FALSE(f.Control<QComboBox>("ComPorts")->isVisible());
}

// Two ticks turn the CAT box on then off; the CATPorts list's enabled state follows each time.
TEST(PortSetup, TheCatPortBoxEnablesTheRigChoice) {
    PortSetupFixture f;
    f.Show();
    QCheckBox* cat = f.Control<QCheckBox>("CheckBoxCAT");
    Tick(cat);
    EXPECT_TRUE(f.Control<QComboBox>("CATPorts")->isEnabled());
    Tick(cat);
    EXPECT_FALSE(f.Control<QComboBox>("CATPorts")->isEnabled());
}

// One way of closing the dialog, with its name for the failure trace.
struct Closer {
    const char* how;
    std::function<void(PortSetupFixture&)> close;
};

// OK, Cancel, Escape and the window close all store the shown values alike. Each closer gets a
// fresh fixture, so one closer's stored settings cannot satisfy another's checks.
TEST(PortSetup, EveryWayOfClosingStoresAndAppliesWhatIsShown) {
    const Closer closers[] = {
        {"OK", [](PortSetupFixture& f) { f.Press(QDialogButtonBox::Ok); }},
        {"Cancel", [](PortSetupFixture& f) { f.Press(QDialogButtonBox::Cancel); }},
        {"Escape", [](PortSetupFixture& f) { QTest::keyClick(f.dialog.get(), Qt::Key_Escape); }},
        {"the close box", [](PortSetupFixture& f) { f.dialog->close(); }},
    };
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.how);
        PortSetupFixture f;
        f.Show();
        Tick(f.Line(QStringLiteral("LPT")));
        // Index 2 is the third LPTPorts entry, stored as CWLPTPort 2.
        f.Control<QComboBox>("LPTPorts")->setCurrentIndex(2);
        f.Control<QSpinBox>("EditPort")->setValue(0x3BC);
        Tick(f.Control<QCheckBox>("CheckCWPaddleConnected"));
        Tick(f.Control<QCheckBox>("CheckBoxCAT"));
        // Index 1 is the second pseudo-terminal, stored as CATPort 1; the data check below relies
        // on this choice.
        f.Control<QComboBox>("CATPorts")->setCurrentIndex(1);
        f.Type("PTTDelay", QStringLiteral("150"));
        f.Type("Frequency", QStringLiteral("700"));

        closer.close(f);
        EXPECT_FALSE(f.dialog->isVisible());
        Settings& s = f.Stored();
        EXPECT_EQ(s.Integer(setting::CWPort), 2);
        EXPECT_EQ(s.Integer(setting::CWLPTPort), 2);
        EXPECT_EQ(s.Integer(setting::PortAddress), 0x3BC);
        EXPECT_TRUE(s.Boolean(setting::CWPaddleConnected));
        EXPECT_TRUE(s.Boolean(setting::RigConnected));
        EXPECT_EQ(s.Integer(setting::CATPort), 1);
        EXPECT_EQ(s.Integer(setting::PTTDelay), 150);
        EXPECT_EQ(s.Integer(setting::SpeakerFreq), 700);

        // The CAT port is the second port, open: what the link sends arrives there.
        RadioLink& radio = f.program.Radio();
        // The link's CAT port must be its rig port, open, before writing. ASSERT returns from the
        // whole test, so a failure here also skips the closers after this one.
        ASSERT_EQ(radio.CatPort(), &radio.RigPort());
        ASSERT_TRUE(radio.RigPort().Connected());
        radio.CatPort()->Write(QByteArrayLiteral("FA;"));
        QByteArray arrived;
        // qWaitFor keeps processing events and calling the lambda until it returns true or its
        // default timeout passes. Reads are appended because the three bytes may arrive over
        // several reads.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            arrived += f.second.Read();
            return arrived.size() >= 3;
        }));
        EXPECT_EQ(arrived, QByteArrayLiteral("FA;"));
        // Nothing reached the first pseudo-terminal, so the write went only to the selected port.
        EXPECT_TRUE(f.first.Read().isEmpty());
    }
}

// A field, the label beside it that reports a problem, and text the field must refuse.
struct BadNumberCase {
    const char* field;
    const char* problemLabel;
    const char* typed;
};

// While a bad text is in a field, its message shows and neither OK nor Cancel closes the dialog or
// stores either number. Once a good value replaces it, OK closes and stores.
TEST(PortSetup, ANumberFieldThatCannotBeTakenKeepsTheDialogOpenWithAMessageBesideIt) {
    // PTTDelay refuses letters, a fraction, a negative and an empty field. Frequency refuses zero,
    // letters O in place of zeros, and 99999999999, which exceeds 2147483647, the largest 32-bit
    // int.
    const BadNumberCase cases[] = {
        {"PTTDelay", "LabelPTTDelayProblem", "abc"},
        {"PTTDelay", "LabelPTTDelayProblem", "12.5"},
        {"PTTDelay", "LabelPTTDelayProblem", "-5"},
        {"PTTDelay", "LabelPTTDelayProblem", ""},
        {"Frequency", "LabelFrequencyProblem", "0"},
        {"Frequency", "LabelFrequencyProblem", "8OO"},
        {"Frequency", "LabelFrequencyProblem", "99999999999"},
    };
    for (const BadNumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
        PortSetupFixture f;
        f.Show();
        // The label starts empty, so any text after typing comes from the typed value.
        EXPECT_TRUE(f.Control<QLabel>(c.problemLabel)->text().isEmpty());
        f.Type(c.field, QLatin1String(c.typed));
        EXPECT_FALSE(f.Control<QLabel>(c.problemLabel)->text().isEmpty());
        f.Press(QDialogButtonBox::Ok);
        EXPECT_TRUE(f.dialog->isVisible());
        f.Press(QDialogButtonBox::Cancel);
        EXPECT_TRUE(f.dialog->isVisible());
        // Neither key exists after the refused closes: a blocked close stores nothing, not even
        // the field that was valid.
        EXPECT_FALSE(f.Stored().Exists(setting::PTTDelay));
        EXPECT_FALSE(f.Stored().Exists(setting::SpeakerFreq));

        // 300 is valid in both fields, so one value clears either message.
        f.Type(c.field, QStringLiteral("300"));
        EXPECT_TRUE(f.Control<QLabel>(c.problemLabel)->text().isEmpty());
        f.Press(QDialogButtonBox::Ok);
        EXPECT_FALSE(f.dialog->isVisible());
        // The stored key follows the field: PTTDelay for PTTDelay, SpeakerFreq for Frequency.
        EXPECT_EQ(f.Stored().Integer(QLatin1String(c.field) == u"PTTDelay" ? setting::PTTDelay
                                                                           : setting::SpeakerFreq),
                  300);
    }
}

// Stored values show at construction, before showing: CWPort 1 selects COM, the stored indices
// pick list items, and PortAddress and SpeakerFreq fill their fields.
TEST(PortSetup, TheStoredSettingsAreShownWhenItIsCreated) {
    PortSetupFixture f([](Settings& s) {
        s.SetInteger(setting::CWPort, 1);
        s.SetInteger(setting::CWComPort, 1);
        s.SetBoolean(setting::RigConnected, true);
        s.SetInteger(setting::CATPort, 0);
        s.SetInteger(setting::PortAddress, 0x2BC);
        s.SetInteger(setting::SpeakerFreq, 650);
    });
    EXPECT_TRUE(f.Line(QStringLiteral("COM"))->isChecked());
    EXPECT_EQ(f.Control<QComboBox>("ComPorts")->currentIndex(), 1);
    EXPECT_TRUE(f.Control<QCheckBox>("CheckBoxCAT")->isChecked());
    EXPECT_TRUE(f.Control<QComboBox>("CATPorts")->isEnabled());
    EXPECT_EQ(f.Control<QComboBox>("CATPorts")->currentIndex(), 0);
    EXPECT_EQ(f.Control<QSpinBox>("EditPort")->text(), QStringLiteral("$2BC"));
    EXPECT_EQ(f.Control<QLineEdit>("Frequency")->text(), QStringLiteral("650"));
}

// What reaches a port the CAT link has open, read from its other end.
QByteArray ArrivedAt(Pty& pty, RadioLink& radio) {
    // Writes three bytes through the link's CAT port and gathers what reaches the given pty's
    // master end. The wait result is dropped, so a late or missing arrival shows up as fewer than
    // three bytes in the caller's comparison.
    radio.CatPort()->Write(QByteArrayLiteral("FA;"));
    QByteArray arrived;
    (void)QTest::qWaitFor([&] {
        arrived += pty.Read();
        return arrived.size() >= 3;
    });
    return arrived;
}

// by-id names follow the two ports in both lists, and the lists are editable so a path can be
// typed. A chosen by-id entry and a typed path are both stored as names, and the typed one opens.
TEST(PortSetup, OffersTheByIdNamesAndTakesATypedDevicePath) {
    Pty byId;
    Pty typed;
    // {} leaves stored settings alone; the single by-id name makes a third entry in each list.
    PortSetupFixture f({}, {byId.Path()});
    for (const char* ports : {"ComPorts", "CATPorts"}) {
        QComboBox* list = f.Control<QComboBox>(ports);
        ASSERT_EQ(list->count(), 3) << ports;
        EXPECT_EQ(list->itemText(2), byId.Path()) << ports;
        EXPECT_TRUE(list->isEditable()) << ports;
    }
    f.Show();
    Tick(f.Line(QStringLiteral("COM")));
    f.Control<QComboBox>("ComPorts")->setCurrentIndex(2);
    Tick(f.Control<QCheckBox>("CheckBoxCAT"));
    QComboBox* cat = f.Control<QComboBox>("CATPorts");
    // Selecting all before typing makes the typed path replace the current text rather than append
    // to it.
    cat->lineEdit()->selectAll();
    QTest::keyClicks(cat->lineEdit(), typed.Path());
    f.Press(QDialogButtonBox::Ok);

    Settings& s = f.Stored();
    EXPECT_EQ(s.Text(setting::CWComPortName), byId.Path());
    EXPECT_EQ(s.Text(setting::CATPortName), typed.Path());
    // A typed path is stored with -1 as its position, beside the path in CATPortName.
    EXPECT_EQ(s.Integer(setting::CATPort), -1) << "not a position in the system's list";
    RadioLink& radio = f.program.Radio();
    ASSERT_TRUE(radio.RigPort().Connected()) << radio.RigPort().ErrorText().toStdString();
    EXPECT_EQ(ArrivedAt(typed, radio), QByteArrayLiteral("FA;"));

    // Shown as stored the next time, the typed path as typed.
    T_PortSetup again(f.program);
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("CATPorts"))->currentText(), typed.Path());
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("ComPorts"))->currentIndex(), 2);
}

// Plugging in an adapter moves the ports in the list: the stored name still finds its port,
// where the position would name another.
TEST(PortSetup, TheStoredPortNameWinsOverAPositionThatMoved) {
    // CATPort 0 points at the first pseudo-terminal, while the name stored below belongs to the
    // second.
    PortSetupFixture f([](Settings& s) {
        s.SetBoolean(setting::RigConnected, true);
        s.SetInteger(setting::CATPort, 0);
    });
    // The name is stored once the fixture knows its pseudo-terminals; the dialog reads it anew.
    f.Stored().SetText(setting::CATPortName, f.second.Path());
    // ReadSettings is called again because the dialog read the settings at construction, before
    // the name was set.
    f.dialog->ReadSettings();
    // Index 1: the stored name found the second entry, outweighing the stored position 0.
    EXPECT_EQ(f.Control<QComboBox>("CATPorts")->currentIndex(), 1);
    f.Show();
    f.Press(QDialogButtonBox::Ok);
    // OK stores the position the name found, so 0 becomes 1.
    EXPECT_EQ(f.Stored().Integer(setting::CATPort), 1);
    EXPECT_EQ(ArrivedAt(f.second, f.program.Radio()), QByteArrayLiteral("FA;"));
    EXPECT_TRUE(f.first.Read().isEmpty());
}

}  // namespace
}  // namespace orvanto
