// The options' tabs of the program as a whole: general entry behaviour, the log window's
// colours, the clock, the statistics pages, the backup and the announcing of results.

#include "app/Program.h"
#include "app/ui/KavloColor.h"
#include "app/ui/Options.h"
#include "log/ui/StoredColor.h"
#include "platform/Settings.h"
#include "reference/AzimuthStatistics.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// The shortest backup interval in seconds.
constexpr int kMinBackupInterval = 30;
// The proxy port field accepts the full TCP port range, and the field may also stay empty.
constexpr int kMinProxyPort = 1;
constexpr int kMaxProxyPort = 65535;

// A wrapping label for the footnotes that the "*" captions refer to.
QLabel* Note(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    return note;
}

// A number field and its message on one row of a form.
void AddNumberRow(QFormLayout* form, const QString& caption, QLineEdit* edit, QLabel* problem) {
    // The field keeps its natural width, while the message label takes the stretch and grows
    // beside it.
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(problem, 1);
    form->addRow(caption, row);
}

}  // namespace

// Each control made by AddText or AddCheck is registered, so LoadGroup and SaveGroup handle it
// with its setting's group; the tab itself only lays them out.
QWidget* T_Options::BuildGeneralTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    QLineEdit* defaultUL = AddText("DefaultUL", setting::DefaultUL, page);
    QLineEdit* defaultCall = AddText("DefaultCall", setting::DefaultCall, page);
    for (QLineEdit* edit : {defaultUL, defaultCall}) {
        // QLineEdit truncates text set through setText to the maximum length, so a longer stored
        // value loads as its first two characters and is saved that way.
        edit->setMaxLength(2);
        edit->setMaximumWidth(60);
    }
    form->addRow(QStringLiteral("Default UL"), defaultUL);
    form->addRow(QStringLiteral("Default Call(Prefix)"), defaultCall);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(AddCheck("CheckLoadDefault", "Load default values on new contest",
                               setting::LoadDefaults, page));
    layout->addWidget(AddCheck("CheckSoundOnDupe", "Sound on dupe", setting::SoundOnDupe, page));
    layout->addWidget(
        AddCheck("CheckShowDupeStatus", "Show dupe status", setting::ShowDupeStatus, page));
    // The key that brings the call field forward is fixed: it is shown, not chosen.
    auto* hotKey = new QKeySequenceEdit(QKeySequence(Qt::Key_Escape), page);
    hotKey->setObjectName(QStringLiteral("HotKeySetFocusOnCall"));
    // It is disabled and is not registered in any option list, so nothing loads or saves it.
    hotKey->setEnabled(false);
    hotKey->setMaximumWidth(80);
    auto* hotKeyRow = new QHBoxLayout;
    hotKeyRow->addWidget(hotKey);
    hotKeyRow->addWidget(AddCheck("BringToCallGlobaly", "key brings you to call field globaly*",
                                  setting::BringToCallGlobaly, page),
                         1);
    layout->addLayout(hotKeyRow);
    layout->addWidget(
        AddCheck("CheckEdiS5Filenameing", "EDI S5 filenameing", setting::EDIS5Filenameing, page));
    layout->addWidget(
        AddCheck("CheckAutoSearchByWWL", "Auto search by WWL", setting::AutoSearchByWWL, page));
    // The footnote for the "*" in the BringToCallGlobaly caption.
    layout->addWidget(Note(QStringLiteral("* will aply after program restart"), page));
    layout->addStretch();
    return page;
}

QWidget* T_Options::BuildLogTab() {
    auto* page = new QWidget;
    // Each panel is registered through AddColor for loading and saving on close. Its OnChange
    // handler also writes the setting at once, so the log window changes before the dialog closes.
    const auto colorRows =
        [this](
            QGroupBox* group,
            std::initializer_list<std::tuple<const char*, const char*, const SettingDef*>> rows) {
            auto* form = new QFormLayout(group);
            for (const auto& [name, caption, setting] : rows) {
                TKavloColor* panel = AddColor(name, *setting, group);
                form->addRow(QString::fromLatin1(caption), panel);
                // In C++17 a lambda cannot capture a structured binding, so the pointer is first
                // copied into an ordinary variable.
                const SettingDef* stored = setting;
                // The log window follows at once: each change is written and announced.
                connect(panel, &TKavloColor::OnChange, this, [this, stored](const QColor& color) {
                    program_.ProgramSettings().SetInteger(*stored, ColorToStored(color));
                    emit LogLookChanged();
                });
            }
            return form;
        };
    auto* input = new QGroupBox(QStringLiteral("Input color settings"), page);
    colorRows(input, {{"ColorInputFont", "Input font color:", &setting::ColorInputFont},
                      {"ColorSelectedInput", "Selected input color:", &setting::ColorSelectedInput},
                      {"ColorSelectedInputFont",
                       "Selected input font color:", &setting::ColorSelectedInputFont}});
    auto* number = new QGroupBox(QStringLiteral("Sent qso number"), page);
    colorRows(number, {{"ColorSentQSONumberFont", "Font color", &setting::ColorSentQSONumberFont},
                       {"ColorSentQSONumberBackground", "Background color",
                        &setting::ColorSentQSONumberBackground}});
    auto* log = new QGroupBox(QStringLiteral("Log settings"), page);
    QSpinBox* fontSize = AddSpin("EditLogFontSize", setting::LogFontSize, log);
    fontSize->setMaximumWidth(80);
    // Like the colour panels, the font size is written and announced at once. LoadGroup blocks
    // this signal while loading.
    connect(fontSize, &QSpinBox::valueChanged, this, [this](int points) {
        program_.ProgramSettings().SetInteger(setting::LogFontSize, points);
        emit LogLookChanged();
    });
    // The lambda returns its form, so the font size row can be added above the two colour rows.
    QFormLayout* logForm =
        colorRows(log, {{"ColorLogFont", "Font color", &setting::ColorLogFont},
                        {"ColorLogBackground", "Background color", &setting::ColorLogBackground}});
    logForm->insertRow(0, QStringLiteral("Font size"), fontSize);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(input);
    layout->addWidget(number);
    layout->addWidget(log);
    layout->addStretch();
    return page;
}

// The two clock boxes are kept in members, because ShowClockChecks sets them and ApplyOptions
// reads them.
QWidget* T_Options::BuildMiscTab() {
    auto* page = new QWidget;
    auto* clock = new QGroupBox(QStringLiteral("Clock"), page);
    auto* clockLayout = new QVBoxLayout(clock);
    checkClockShowTime_ =
        AddCheck("CheckClockShowTime", "Show time", setting::ClockShowTime, clock);
    checkClockShowQSONumber_ =
        AddCheck("CheckClockShowQSONumber", "Show QSO number", setting::ClockShowQSONumber, clock);
    clockLayout->addWidget(checkClockShowTime_);
    clockLayout->addWidget(checkClockShowQSONumber_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(clock);
    layout->addStretch();
    return page;
}

QWidget* T_Options::BuildStatisticsTab() {
    auto* page = new QWidget;
    auto* pages = new QGroupBox(QStringLiteral("Set statistics to view"), page);
    listStatisticsToView_ = new QListWidget(pages);
    listStatisticsToView_->setObjectName(QStringLiteral("ListStatisticsToView"));
    for (const auto& [caption, setting] :
         {std::pair{"QSOs/QRB", &setting::VisibleQSOsQRB},
          std::pair{"QSO/h", &setting::VisibleQSOh},
          std::pair{"Points/h", &setting::VisiblePointsh},
          std::pair{"Cumulative QSO/h", &setting::VisibleCumulateiveQSOh},
          std::pair{"Cumulative PTS/h", &setting::VisibleCumulativePTSh},
          std::pair{"Statistics by Azimuth", &setting::StatisticsByAzimuth},
          std::pair{"QSO's by prefix", &setting::QSOsByPrefix},
          std::pair{"Worked UL Fields", &setting::WorkedULFIelds},
          std::pair{"Worked UL-map", &setting::WorkedULmap}}) {
        // The caption is also the page name that VisibleStatisticsPages reports, so renaming it
        // changes what StatisticsOptionsApplied receives. The Checked state is only the state
        // before loading.
        auto* item = new QListWidgetItem(QString::fromLatin1(caption), listStatisticsToView_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
        // Items are registered in list order, which is the order VisibleStatisticsPages returns.
        items_.push_back({item, setting});
    }
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->addWidget(listStatisticsToView_);

    auto* azimuth = new QGroupBox(QStringLiteral("Statistics by azimuth"), page);
    auto* azimuthLayout = new QFormLayout(azimuth);
    // The angle range comes from the azimuth statistics header, which also provides
    // UsableAntennaAngle.
    const NumberField angle = AddNumber("EditAntennaAngle", setting::AntennaAngle, kMinAntennaAngle,
                                        kMaxAntennaAngle, azimuth);
    angle.edit->setMaxLength(3);
    // Kept so that AntennaAngle can find this field's NumberOption by its edit pointer.
    editAntennaAngle_ = angle.edit;
    AddNumberRow(azimuthLayout, QStringLiteral("Antenna angle (°)"), angle.edit, angle.problem);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pages);
    layout->addWidget(azimuth);
    return page;
}

QWidget* T_Options::BuildBackupTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    backupDirectory_ = AddText("BackupDirectory", setting::BackupDirectory, page);
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    browse->setObjectName(QStringLiteral("BackupDirectoryBrowse"));
    // Otherwise this button could become the dialog's default, and Enter in a field would open the
    // directory chooser.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The chooser starts in the current text. A cancelled chooser returns an empty string,
        // which leaves the field unchanged.
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Backup directory"), backupDirectory_->text());
        if (!chosen.isEmpty()) {
            // A trailing slash is added if missing: "/data/backup" becomes "/data/backup/".
            backupDirectory_->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
        }
    });
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(backupDirectory_, 1);
    directoryRow->addWidget(browse);
    form->addRow(QStringLiteral("Backup directory:"), directoryRow);
    checkEnableBackup_ =
        AddCheck("CheckEnableBackup", "Enable backup", setting::EnableBackup, page);
    form->addRow(checkEnableBackup_);
    const NumberField interval = AddNumber("EditBackupInterval", setting::BackupInterval,
                                           kMinBackupInterval, setting::kNoUpperLimit, page);
    // Nine digits stay below the int limit of 2147483647, so no entry within the length can fail
    // to parse by overflowing.
    interval.edit->setMaxLength(9);
    AddNumberRow(form, QStringLiteral("Backup interval (s)"), interval.edit, interval.problem);
    return page;
}

QWidget* T_Options::BuildAnnounceTab() {
    auto* page = new QWidget;
    auto* publish = new QGroupBox(QStringLiteral("Publish results"), page);
    auto* publishForm = new QFormLayout(publish);
    checkPublishToWeb_ =
        AddCheck("CheckPublishToWeb", "Publish results to the web", setting::PublishToWeb, publish);
    publishForm->addRow(checkPublishToWeb_);
    publishForm->addRow(
        QStringLiteral("Username:"),
        AddText("EditPublishToWebUsername", setting::PublishToWebUsername, publish));
    publishForm->addRow(QStringLiteral("http command:"),
                        AddText("EditPublishToWebCommand", setting::PublishToWebCommand, publish));
    auto* proxyRow = new QHBoxLayout;
    proxyRow->addWidget(AddText("EditPublishToWebProxyIp", setting::PublishToWebProxyIp, publish),
                        1);
    proxyRow->addWidget(new QLabel(QStringLiteral("port:"), publish));
    const NumberField proxyPort =
        AddNumber("EditPublishToWebProxyPort", setting::PublishToWebProxyPort, kMinProxyPort,
                  kMaxProxyPort, publish, true);
    // Five characters match the digit count of 65535.
    proxyPort.edit->setMaxLength(5);
    proxyRow->addWidget(proxyPort.edit);
    proxyRow->addWidget(proxyPort.problem);
    publishForm->addRow(QStringLiteral("proxy ip:"), proxyRow);
    // The results site's last reply; only the program writes here.
    memoHeader_ = new QPlainTextEdit(publish);
    memoHeader_->setObjectName(QStringLiteral("MemoHeader"));
    memoDetail_ = new QPlainTextEdit(publish);
    memoDetail_->setObjectName(QStringLiteral("MemoDetail"));
    auto* memos = new QHBoxLayout;
    for (QPlainTextEdit* memo : {memoHeader_, memoDetail_}) {
        memo->setReadOnly(true);
        // Without wrapping, each reply line stays on one screen line.
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memos->addWidget(memo);
    }
    publishForm->addRow(memos);

    auto* ftp = new QGroupBox(QStringLiteral("FTP upload results"), page);
    auto* ftpForm = new QFormLayout(ftp);
    checkFTPUpload_ = AddCheck("CheckFTPUpload", "Upload results by FTP", setting::FTPUpload, ftp);
    ftpForm->addRow(checkFTPUpload_);
    ftpForm->addRow(QStringLiteral("Hostname:"),
                    AddText("EditFTPHostName", setting::FTPHostName, ftp));
    ftpForm->addRow(QStringLiteral("Directory"),
                    AddText("EditFTPDirectory", setting::FTPDirectory, ftp));
    ftpForm->addRow(QStringLiteral("Username"),
                    AddText("EditFTPUsername", setting::FTPUsername, ftp));
    // Typed in each run: never loaded from or written to the settings file.
    editFTPPassword_ = new QLineEdit(ftp);
    editFTPPassword_->setObjectName(QStringLiteral("EditFTPPassword"));
    editFTPPassword_->setEchoMode(QLineEdit::Password);
    // textEdited is not emitted by setText, so SetFTPPassword does not echo back through
    // FTPPasswordEdited.
    connect(editFTPPassword_, &QLineEdit::textEdited, this, &T_Options::FTPPasswordEdited);
    ftpForm->addRow(QStringLiteral("Password*"), editFTPPassword_);
    ftpForm->addRow(QStringLiteral("FileName:"),
                    AddText("EditFTPFileName", setting::FTPFileName, ftp));
    ftpForm->addRow(QStringLiteral("Template name"),
                    AddText("EditFTPTemplate", setting::FTPTemplate, ftp));
    // The footnote for the "*" in the "Password*" caption.
    ftpForm->addRow(Note(QStringLiteral("* Password is not saved due to security reasons. When "
                                        "restarting, program will ask you for password during the "
                                        "first upload."),
                         ftp));

    auto* layout = new QVBoxLayout(page);
    // The publish group takes the extra height, so the reply memos grow with the dialog.
    layout->addWidget(publish, 1);
    layout->addWidget(ftp);
    return page;
}

void T_Options::ShowPublishReplies(const QStringList& header, const QStringList& detail) {
    // Each list element becomes one line, and an empty list clears the memo.
    memoHeader_->setPlainText(header.join(u'\n'));
    memoDetail_->setPlainText(detail.join(u'\n'));
}

QString T_Options::FTPPassword() const {
    return editFTPPassword_->text();
}

void T_Options::SetFTPPassword(const QString& password) {
    editFTPPassword_->setText(password);
}

// Returns the captions of the checked items in registration order: with only "QSO/h" and "Worked
// UL-map" ticked, the result is those two, in that order.
QStringList T_Options::VisibleStatisticsPages() const {
    QStringList visible;
    for (const ItemOption& option : items_) {
        if (option.item->checkState() == Qt::Checked) {
            visible.append(option.item->text());
        }
    }
    return visible;
}

int T_Options::AntennaAngle() const {
    for (const NumberOption& number : numbers_) {
        // The field's value counts only while it holds a fitting number. Otherwise, with "abc"
        // typed for example, the stored angle is used.
        if (number.edit == editAntennaAngle_ && number.Problem().isEmpty()) {
            return number.edit->text().toInt();
        }
    }
    // The stored value goes through UsableAntennaAngle before it is returned.
    return UsableAntennaAngle(program_.ProgramSettings().Integer(setting::AntennaAngle));
}

}  // namespace orvanto
