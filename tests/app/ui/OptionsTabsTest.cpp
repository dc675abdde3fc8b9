// The options dialog's tabs of the program as a whole (General, Log, Misc, Statistics, Backup,
// Announcing), the settings file's groups and the steps of applying the options.

#include "app/ui/KavloColor.h"
#include "app/ui/Options.h"

#include "app/Program.h"
#include "log/EntryLine.h"
#include "log/ui/StoredColor.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ShownOptions.h"

namespace orvanto {
namespace {

// These are the statistics page captions in the list's order. Tests compare whole lists, so the
// order matters, and removing entries from this list gives the expected visible sets.
QStringList StatisticsPages() {
    return {"QSOs/QRB",         "QSO/h",
            "Points/h",         "Cumulative QSO/h",
            "Cumulative PTS/h", "Statistics by Azimuth",
            "QSO's by prefix",  "Worked UL Fields",
            "Worked UL-map"};
}

// Returns the texts of checked items in list order. An empty list, or one with none checked, gives
// an empty result.
QStringList CheckedEntries(const QListWidget* list) {
    QStringList checked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            checked.append(list->item(i)->text());
        }
    }
    return checked;
}

// The section names of the settings file, in the file's order.
QStringList SectionsInFile(const QString& path) {
    QFile file(path);
    // This uses EXPECT because the helper returns a value. A failed open reads nothing and yields
    // no sections, so the caller's comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList sections;
    // Matches a line holding only a bracketed name; \s*$ also tolerates a trailing carriage return
    // left by splitting on '\n'. captured(1) is the name inside the brackets.
    const QRegularExpression header(QStringLiteral("^\\[(.*)\\]\\s*$"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const auto match = header.match(QString::fromUtf8(line)); match.hasMatch()) {
            sections.append(match.captured(1));
        }
    }
    return sections;
}

TEST(OptionsTabs, AFirstStartShowsTheDesignValuesOnEveryNewTab) {
    // The test's name describes an empty home as a first start.
    ShownOptions o(TestHome::Start::Empty);
    const struct {
        const char* name;
        const char* caption;
        bool checked;
    } checks[] = {
        {"CheckLoadDefault", "Load default values on new contest", true},
        {"CheckSoundOnDupe", "Sound on dupe", true},
        {"CheckShowDupeStatus", "Show dupe status", true},
        {"BringToCallGlobaly", "key brings you to call field globaly*", false},
        {"CheckEdiS5Filenameing", "EDI S5 filenameing", false},
        {"CheckAutoSearchByWWL", "Auto search by WWL", true},
        {"CheckClockShowTime", "Show time", true},
        {"CheckClockShowQSONumber", "Show QSO number", true},
        {"CheckEnableBackup", "Enable backup", false},
        {"CheckPublishToWeb", "Publish results to the web", false},
        {"CheckFTPUpload", "Upload results by FTP", false},
    };
    // Each check box is found by object name, and its caption is compared exactly as written,
    // spelling included.
    for (const auto& check : checks) {
        auto* box = o.Control<QCheckBox>(check.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromLatin1(check.caption)) << check.name;
        EXPECT_EQ(box->isChecked(), check.checked) << check.name;
    }
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"DefaultUL", QStringLiteral("JN")},
        {"DefaultCall", QString()},
        {"BackupDirectory", QDir::homePath() + u'/'},
        {"EditBackupInterval", QStringLiteral("60")},
        {"EditAntennaAngle", QStringLiteral("30")},
        {"EditPublishToWebCommand", QString::fromLatin1(setting::kDefaultPublishToWebCommand)},
        {"EditPublishToWebProxyPort", QString()},
        {"EditFTPHostName", QString()},
        {"EditFTPPassword", QString()},
    };
    for (const auto& text : texts) {
        auto* edit = o.Control<QLineEdit>(text.name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), text.text) << text.name;
    }
    // DefaultUL and DefaultCall both accept at most two characters.
    EXPECT_EQ(o.Control<QLineEdit>("DefaultUL")->maxLength(), 2);
    EXPECT_EQ(o.Control<QLineEdit>("DefaultCall")->maxLength(), 2);
    EXPECT_EQ(o.Control<QLineEdit>("EditFTPPassword")->echoMode(), QLineEdit::Password);

    const struct {
        const char* name;
        int stored;
    } colours[] = {
        {"ColorInputFont", 0},
        {"ColorSelectedInput", 8454016},
        {"ColorSelectedInputFont", 0},
        {"ColorSentQSONumberFont", 0},
        {"ColorSentQSONumberBackground", 16777215},
        {"ColorLogFont", 0},
        {"ColorLogBackground", 16777215},
    };
    // Colours are compared through StoredColor, so the expectation uses the same integer-to-colour
    // conversion as the dialog.
    for (const auto& colour : colours) {
        auto* panel = o.Control<TKavloColor>(colour.name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Color(), StoredColor(colour.stored)) << colour.name;
    }
    auto* fontSize = o.Control<QSpinBox>("EditLogFontSize");
    EXPECT_EQ(fontSize->value(), 8);
    EXPECT_EQ(fontSize->minimum(), 4);
    EXPECT_EQ(fontSize->maximum(), 40);

    auto* pages = o.Control<QListWidget>("ListStatisticsToView");
    // On a first start every page is listed and checked, and the options object reports all of
    // them as visible.
    EXPECT_EQ(Entries(pages), StatisticsPages());
    EXPECT_EQ(CheckedEntries(pages), StatisticsPages());
    EXPECT_EQ(o.options.VisibleStatisticsPages(), StatisticsPages());
    EXPECT_EQ(o.options.AntennaAngle(), 30);

    auto* hotKey = o.Control<QKeySequenceEdit>("HotKeySetFocusOnCall");
    // The hot key shows Escape, but its editor is disabled.
    EXPECT_EQ(hotKey->keySequence(), QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(hotKey->isEnabled());
    for (const char* memo : {"MemoHeader", "MemoDetail"}) {
        EXPECT_TRUE(o.Control<QPlainTextEdit>(memo)->isReadOnly()) << memo;
    }
    // Only the program writes the replies of the results site.
    o.options.ShowPublishReplies({"HTTP/1.0 200 OK", "Server: test"}, {"144 MHz: OK"});
    // The first list goes to MemoHeader, joined by newlines, and the second goes to MemoDetail.
    EXPECT_EQ(o.Control<QPlainTextEdit>("MemoHeader")->toPlainText(),
              QStringLiteral("HTTP/1.0 200 OK\nServer: test"));
    EXPECT_EQ(o.Control<QPlainTextEdit>("MemoDetail")->toPlainText(),
              QStringLiteral("144 MHz: OK"));
}

// Writing a fresh settings file shows the groups' order: each group's section comes after the
// one before it.
TEST(OptionsTabs, TheGroupsAreWrittenInTheSettingsFilesOrder) {
    ShownOptions o(TestHome::Start::Empty);
    // Loading and then saving from an empty home writes a fresh settings file.
    o.options.LoadOptions();
    o.options.SaveOptions();
    const QStringList groups = {"General",     "DXClusterList",
                                "DXCluster",   "DXClusterButtons",
                                "CW",          "SSB",
                                "Clock",       "Statistics",
                                "CAT",         "BandMap",
                                "Backup",      "Network",
                                "Announceing", "Log"};
    QStringList written;
    // Only sections named in groups are kept, so other sections between them do not matter. The
    // equality then checks that each group appears exactly once and in this order.
    for (const QString& section : SectionsInFile(o.home.File(QStringLiteral("Orvanto.ini")))) {
        if (groups.contains(section)) {
            written.append(section);
        }
    }
    EXPECT_EQ(written, groups);
}

TEST(OptionsTabs, TheNewGroupsGoThereAndBackAndThePasswordNeverReachesTheFile) {
    // Values are stored through Stored() before LoadOptions, so the controls show what loading
    // reads from the settings.
    ShownOptions o;
    Settings& s = o.Stored();
    s.SetText(setting::DefaultUL, QStringLiteral("JO"));
    s.SetText(setting::DefaultCall, QStringLiteral("S5"));
    s.SetBoolean(setting::SoundOnDupe, false);
    s.SetBoolean(setting::BringToCallGlobaly, true);
    s.SetBoolean(setting::ClockShowTime, false);
    s.SetBoolean(setting::VisibleQSOh, false);
    s.SetBoolean(setting::WorkedULmap, false);
    s.SetInteger(setting::AntennaAngle, 45);
    s.SetBoolean(setting::EnableBackup, true);
    s.SetInteger(setting::BackupInterval, 120);
    s.SetText(setting::BackupDirectory, o.home.Path());
    s.SetBoolean(setting::PublishToWeb, true);
    s.SetText(setting::PublishToWebUsername, QStringLiteral("op1"));
    s.SetText(setting::PublishToWebProxyIp, QStringLiteral("127.0.0.3"));
    s.SetText(setting::PublishToWebProxyPort, QStringLiteral("8080"));
    s.SetText(setting::FTPHostName, QStringLiteral("127.0.0.4"));
    s.SetInteger(setting::ColorLogBackground, 255);
    s.SetInteger(setting::LogFontSize, 12);
    o.options.LoadOptions();

    EXPECT_EQ(o.Control<QLineEdit>("DefaultUL")->text(), QStringLiteral("JO"));
    EXPECT_EQ(o.Control<QLineEdit>("DefaultCall")->text(), QStringLiteral("S5"));
    EXPECT_FALSE(o.Control<QCheckBox>("CheckSoundOnDupe")->isChecked());
    EXPECT_TRUE(o.Control<QCheckBox>("BringToCallGlobaly")->isChecked());
    EXPECT_FALSE(o.Control<QCheckBox>("CheckClockShowTime")->isChecked());
    // The expected checked pages are all of them minus the two whose Visible settings were stored
    // false above.
    QStringList visible = StatisticsPages();
    visible.removeAll(QStringLiteral("QSO/h"));
    visible.removeAll(QStringLiteral("Worked UL-map"));
    EXPECT_EQ(CheckedEntries(o.Control<QListWidget>("ListStatisticsToView")), visible);
    EXPECT_EQ(o.Control<QLineEdit>("EditAntennaAngle")->text(), QStringLiteral("45"));
    EXPECT_TRUE(o.Control<QCheckBox>("CheckEnableBackup")->isChecked());
    EXPECT_EQ(o.Control<QLineEdit>("EditBackupInterval")->text(), QStringLiteral("120"));
    EXPECT_EQ(o.Control<QLineEdit>("BackupDirectory")->text(), o.home.Path());
    EXPECT_TRUE(o.Control<QCheckBox>("CheckPublishToWeb")->isChecked());
    EXPECT_EQ(o.Control<QLineEdit>("EditPublishToWebUsername")->text(), QStringLiteral("op1"));
    EXPECT_EQ(o.Control<QLineEdit>("EditPublishToWebProxyPort")->text(), QStringLiteral("8080"));
    EXPECT_EQ(o.Control<QLineEdit>("EditFTPHostName")->text(), QStringLiteral("127.0.0.4"));
    EXPECT_EQ(o.Control<TKavloColor>("ColorLogBackground")->Color(), QColor(Qt::red));
    EXPECT_EQ(o.Control<QSpinBox>("EditLogFontSize")->value(), 12);

    const QString password = QStringLiteral("s3cretPw");
    o.Control<QLineEdit>("EditFTPPassword")->setText(password);
    o.Control<QListWidget>("ListStatisticsToView")->item(0)->setCheckState(Qt::Unchecked);
    o.Control<QLineEdit>("EditFTPTemplate")->setText(QStringLiteral("kvp"));
    o.Control<QLineEdit>("EditAntennaAngle")->setText(QStringLiteral("60"));
    o.Control<QCheckBox>("CheckFTPUpload")->setChecked(true);
    o.Control<QCheckBox>("CheckClockShowQSONumber")->setChecked(false);
    // A cleared proxy port is saved as an empty text, not as a number.
    o.Control<QLineEdit>("EditPublishToWebProxyPort")->clear();
    o.options.SaveOptions();

    EXPECT_FALSE(s.Boolean(setting::VisibleQSOsQRB));
    EXPECT_FALSE(s.Boolean(setting::VisibleQSOh));
    EXPECT_TRUE(s.Boolean(setting::VisiblePointsh));
    EXPECT_EQ(s.Integer(setting::AntennaAngle), 60);
    EXPECT_EQ(s.Text(setting::FTPTemplate), QStringLiteral("kvp"));
    EXPECT_TRUE(s.Boolean(setting::FTPUpload));
    EXPECT_FALSE(s.Boolean(setting::ClockShowQSONumber));
    EXPECT_FALSE(s.Boolean(setting::ClockShowTime));
    EXPECT_EQ(s.Text(setting::PublishToWebProxyPort), QString()) << "an empty port is no proxy";
    EXPECT_EQ(s.Text(setting::DefaultUL), QStringLiteral("JO"));
    EXPECT_EQ(s.Integer(setting::BackupInterval), 120);
    EXPECT_EQ(o.options.FTPPassword(), password);
    QFile file(o.home.File(QStringLiteral("Orvanto.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains(password.toLatin1()));
    EXPECT_FALSE(text.toLower().contains("password"));

    // Loading again keeps the password typed in this run: the file has none to give.
    o.options.LoadOptions();
    EXPECT_EQ(o.options.FTPPassword(), password);
}

// What each step of applying handed on when the last step, the backup directory's check, runs.
struct StepsSeen {
    int logLook = 0;
    int clock = 0;
    int statistics = 0;
    int cluster = 0;
    int publish = 0;
    int applied = 0;
    bool backupTimer = false;
    QString broadcast;
};

TEST(OptionsTabs, AMissingBackupDirectoryIsToldAfterEveryOtherStepOfApplying) {
    const struct {
        bool enabled;
        bool directoryExists;
        bool warned;
    } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "enabled " << c.enabled << " exists " << c.directoryExists);
        ShownOptions o;
        o.program.Network().SetLocalAddressSource([] { return QStringLiteral("127.3.2.17"); });
        o.Stored().SetBoolean(setting::AutoAssignIP, true);
        o.Stored().SetBoolean(setting::EnableBackup, c.enabled);
        o.Stored().SetInteger(setting::BackupInterval, 45);
        o.Stored().SetText(setting::BackupDirectory, c.directoryExists
                                                         ? o.home.Path()
                                                         : o.home.File(QStringLiteral("gone/")));
        o.Stored().SetBoolean(setting::FTPUpload, true);
        o.Stored().SetBoolean(setting::VisibleQSOsQRB, false);
        o.Stored().SetInteger(setting::AntennaAngle, 40);
        o.options.LoadOptions();

        QSignalSpy logLook(&o.options, &T_Options::LogLookChanged);
        QSignalSpy clock(&o.options, &T_Options::ClockOptionsApplied);
        QSignalSpy statistics(&o.options, &T_Options::StatisticsOptionsApplied);
        QSignalSpy cluster(&o.options, &T_Options::ClusterOptionsApplied);
        QSignalSpy publish(&o.options, &T_Options::PublishButtonVisible);
        QSignalSpy applied(&o.options, &T_Options::Applied);
        std::vector<QString> warnings;
        StepsSeen seen;
        // The lambda captures the signal counts, the backup timer state and the broadcast field at
        // the moment the warning is shown.
        o.options.ShowWarning = [&](const QString& text) {
            warnings.push_back(text);
            seen = {static_cast<int>(logLook.count()),
                    static_cast<int>(clock.count()),
                    static_cast<int>(statistics.count()),
                    static_cast<int>(cluster.count()),
                    static_cast<int>(publish.count()),
                    static_cast<int>(applied.count()),
                    o.program.Entry().BackupTimerActive(),
                    o.Control<QLineEdit>("EditBroadcast")->text()};
        };
        o.options.ApplyOptions();

        // 1U and 0U match the unsigned type returned by size().
        ASSERT_EQ(warnings.size(), c.warned ? 1U : 0U);
        if (c.warned) {
            EXPECT_EQ(warnings.front(), QStringLiteral("Backup directory does not exist!"));
            EXPECT_EQ(seen.logLook, 1);
            EXPECT_EQ(seen.clock, 1);
            EXPECT_EQ(seen.statistics, 1);
            EXPECT_EQ(seen.cluster, 1);
            EXPECT_EQ(seen.publish, 1);
            EXPECT_EQ(seen.applied, 0) << "the warning is the last step";
            // The backup timer is already running when the warning appears, so a missing directory
            // does not stop it.
            EXPECT_TRUE(seen.backupTimer) << "a missing directory only warns";
            EXPECT_EQ(seen.broadcast, QStringLiteral("127.3.2.255"));
        }
        EXPECT_EQ(applied.count(), 1);
        EXPECT_EQ(o.program.Entry().BackupTimerActive(), c.enabled);
        if (c.enabled) {
            // A stored interval of 45 becomes a timer interval of 45000, a factor of 1000.
            EXPECT_EQ(o.program.Entry().BackupTimerInterval(), 45000);
        }
        ASSERT_EQ(publish.count(), 1);
        // PublishToWeb is never stored here, so the true value comes from FTPUpload alone.
        EXPECT_TRUE(publish.front().front().toBool()) << "FTP upload alone shows PUBLISH";
        ASSERT_EQ(statistics.count(), 1);
        QStringList visible = StatisticsPages();
        // removeFirst drops "QSOs/QRB", matching VisibleQSOsQRB stored false. The second argument
        // of the signal is the antenna angle stored as 40.
        visible.removeFirst();
        EXPECT_EQ(statistics.front().at(0).toStringList(), visible);
        EXPECT_EQ(statistics.front().at(1).toInt(), 40);
    }
}

TEST(OptionsTabs, PublishIsShownOnlyWhileResultsArePublishedOneWayOrTheOther) {
    const struct {
        bool web;
        bool ftp;
        bool shown;
    } cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        ShownOptions o;
        o.Show();
        o.Control<QCheckBox>("CheckPublishToWeb")->setChecked(c.web);
        o.Control<QCheckBox>("CheckFTPUpload")->setChecked(c.ftp);
        QSignalSpy publish(&o.options, &T_Options::PublishButtonVisible);
        // Closing applies the options, which emits PublishButtonVisible exactly once.
        o.Close();
        ASSERT_EQ(publish.count(), 1);
        EXPECT_EQ(publish.front().front().toBool(), c.shown) << c.web << c.ftp;
    }
}

// A number field that holds no fitting number keeps the dialog open on its tab, with the
// reason beside it; nothing is saved or applied until it is mended.
TEST(OptionsTabs, ANumberFieldWithoutAFittingNumberIsRefusedWithAMessage) {
    const struct {
        const char* field;
        const char* typed;
        const char* message;
        const char* tab;
        const char* mended;
    } cases[] = {
        {"EditBackupInterval", "", "A number is needed here.", "TabBackup", "30"},
        {"EditBackupInterval", "29", "At least 30 is needed here.", "TabBackup", "30"},
        {"EditAntennaAngle", "4o", "A number is needed here.", "TabStatistics", "359"},
        {"EditAntennaAngle", "0", "A number from 1 to 359 is needed here.", "TabStatistics", "1"},
        // A full circle is not a beam width the statistics can use.
        {"EditAntennaAngle", "360", "A number from 1 to 359 is needed here.", "TabStatistics",
         "359"},
        {"EditPublishToWebProxyPort", "70000", "A number from 1 to 65535 is needed here.",
         "TabAnnounce", "8080"},
        {"DashDotRatio", "", "A number is needed here.", "TabCW", "35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " '" << c.typed << "'");
        ShownOptions o;
        o.options.LoadOptions();
        o.Show();
        // Starting on tab 0 makes the switch to the field's own tab observable.
        o.options.Tabs()->setCurrentIndex(0);
        // The file's contents before closing are kept for comparison; an absent file reads as
        // empty. A refused close must leave them byte for byte the same.
        const QByteArray before = [&] {
            QFile file(o.home.File(QStringLiteral("Orvanto.ini")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QSignalSpy applied(&o.options, &T_Options::Applied);
        auto* edit = o.Control<QLineEdit>(c.field);
        edit->setText(QString::fromLatin1(c.typed));
        o.Close();
        EXPECT_TRUE(o.options.isVisible());
        EXPECT_EQ(o.options.Tabs()->currentWidget()->objectName(), QString::fromLatin1(c.tab));
        // Each number field has a message label named after it with "Problem" appended.
        EXPECT_EQ(o.Control<QLabel>((std::string(c.field) + "Problem").c_str())->text(),
                  QString::fromLatin1(c.message));
        EXPECT_EQ(applied.count(), 0);
        QFile file(o.home.File(QStringLiteral("Orvanto.ini")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "nothing is saved";

        // The message clears as soon as valid text is set, before any close.
        edit->setText(QString::fromLatin1(c.mended));
        EXPECT_EQ(o.Control<QLabel>((std::string(c.field) + "Problem").c_str())->text(), QString())
            << "the message goes with the mending";
        o.Close();
        EXPECT_FALSE(o.options.isVisible());
        EXPECT_EQ(applied.count(), 1);
    }
}

TEST(OptionsTabs, TheClockChecksShowTheClockMenuWhenTheDialogOpens) {
    ShownOptions o;
    // The handler is connected before Show. The checks it sets are still there after showing, so
    // loading while showing does not overwrite them.
    QObject::connect(&o.options, &T_Options::Showing, &o.options,
                     [&o] { o.options.ShowClockChecks(false, true); });
    o.Show();
    EXPECT_FALSE(o.Control<QCheckBox>("CheckClockShowTime")->isChecked());
    EXPECT_TRUE(o.Control<QCheckBox>("CheckClockShowQSONumber")->isChecked());
}

TEST(OptionsTabs, LogColoursAndFontSizeAreWrittenAndAnnouncedAtOnce) {
    ShownOptions o;
    o.options.LoadOptions();
    o.Show();
    QSignalSpy look(&o.options, &T_Options::LogLookChanged);
    auto* input = o.Control<TKavloColor>("ColorInputFont");
    // ChooseColor is replaced, so the double-click gets blue without opening a real colour dialog.
    input->ChooseColor = [](const QColor&, QWidget*) { return std::optional<QColor>(Qt::blue); };
    QTest::mouseDClick(input, Qt::LeftButton);
    // Blue is stored as 0xFF0000 at once, without closing, and one LogLookChanged follows.
    EXPECT_EQ(o.Stored().Integer(setting::ColorInputFont), 0xFF0000);
    EXPECT_EQ(look.count(), 1);
    o.Control<QSpinBox>("EditLogFontSize")->setValue(14);
    EXPECT_EQ(o.Stored().Integer(setting::LogFontSize), 14);
    // Each change, a colour or the font size, emits its own LogLookChanged.
    EXPECT_EQ(look.count(), 2);
    // Loading shows the stored values without announcing each of them.
    o.options.LoadOptions();
    EXPECT_EQ(look.count(), 2);
}

}  // namespace
}  // namespace orvanto
