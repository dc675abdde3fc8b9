// The options' way in and out: the groups of the settings file read and written in the file's
// order, the check of the number fields, and the steps of applying the options.

#include "app/Program.h"
#include "app/ui/KavloColor.h"
#include "app/ui/Options.h"
#include "log/ui/StoredColor.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace orvanto {

namespace {

// The options groups of the settings file, in the order they are read and written.
const char* const kOptionGroups[] = {
    "General",     "DXClusterList", "DXCluster", "DXClusterButtons", "CW",     "SSB",
    "Clock",       "Statistics",    "CAT",       "BandMap",          "Backup", "Network",
    "Announceing", "Log",
};

// Compared with ==, so case-sensitively, unlike InGroup. LoadControls skips this group, so at
// creation the radio choice is neither read from nor written back to the settings file.
const QString kCatGroup = QStringLiteral("CAT");
// Shown whenever the stored or typed short-pause text is empty, so the setting is never saved as
// an empty text.
const QChar kNoShortPause = u'~';
// Passed to ShowWarning when backup is enabled but the backup directory field does not name an
// existing directory.
const QString kMissingBackupDirectory = QStringLiteral("Backup directory does not exist!");

// A setting belongs to a group when their section names match, ignoring case: a setting whose
// section is "dxcluster" is loaded and saved with the group "DXCluster".
bool InGroup(const SettingDef* setting, const QString& section) {
    return section.compare(QLatin1String(setting->section), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The text is trimmed before it is parsed. An empty optional field passes. Any other field must
// parse as an int within [minimum, maximum]. With the backup interval (30, no upper limit), "12"
// gives "At least 30 is needed here.". With the proxy port (1 to 65535), "70000" gives the from-to
// message. An empty required field gives "A number is needed here.".
QString T_Options::NumberOption::Problem() const {
    const QString text = edit->text().trimmed();
    if (text.isEmpty() && optional) {
        return {};
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        return QStringLiteral("A number is needed here.");
    }
    if (value < minimum || value > maximum) {
        // The message leaves out the upper end when the field has no upper limit.
        return maximum == setting::kNoUpperLimit
                   ? QStringLiteral("At least %1 is needed here.").arg(minimum)
                   : QStringLiteral("A number from %1 to %2 is needed here.")
                         .arg(minimum)
                         .arg(maximum);
    }
    return {};
}

// Every group except CAT is loaded, then the choice as built is shown on the CAT tab.
void T_Options::LoadControls() {
    for (const char* group : kOptionGroups) {
        const QString section = QString::fromLatin1(group);
        if (section != kCatGroup) {
            LoadGroup(section);
        }
    }
    ShowRadioChoice();
}

// Unlike LoadControls, this includes CAT, where loading the radio choice may write the choice back
// to the file.
void T_Options::LoadOptions() {
    for (const char* group : kOptionGroups) {
        LoadGroup(QString::fromLatin1(group));
    }
}

void T_Options::SaveOptions() {
    // The batch object stays alive across all fourteen groups' writes and ends when the function
    // returns.
    IniFile::Batch batch(program_.SettingsFile());
    for (const char* group : kOptionGroups) {
        SaveGroup(QString::fromLatin1(group));
    }
}

// The group's special parts come first, chosen by else-if, then each registered control list,
// filtered by InGroup. Controls of other groups are left as they are.
void T_Options::LoadGroup(const QString& section) {
    const Settings& settings = program_.ProgramSettings();
    // This group is found through the cluster count setting's own section, not by a fixed name.
    if (section.compare(QLatin1String(setting::ClusterCount.section), Qt::CaseInsensitive) == 0) {
        LoadClusterOptions();
    } else if (InGroup(&setting::SpecialPauseCharacter, section)) {
        const QString pause = settings.Text(setting::SpecialPauseCharacter);
        // Only the first character is kept: a stored "xy" shows "x", and an empty value shows "~".
        shortPauseChar_->setText(pause.isEmpty() ? QString(kNoShortPause) : pause.left(1));
    } else if (section == kCatGroup) {
        // The radio link makes its station from the stored model: when the stored texts were
        // not taken as they stand, the file is brought in line with what the CAT tab shows.
        if (!choice_.Load(program_.ProgramSettings())) {
            choice_.Save(program_.ProgramSettings());
        }
        ShowRadioChoice();
    }
    for (const CheckOption& check : checks_) {
        if (InGroup(check.setting, section)) {
            check.box->setChecked(settings.Boolean(*check.setting));
        }
    }
    for (const NumberOption& number : numbers_) {
        if (!InGroup(number.setting, section)) {
            continue;
        }
        // A setting stored as text is shown as it stands, so an empty optional field stays empty
        // and is not clamped.
        if (number.setting->type == SettingType::Text) {
            number.edit->setText(settings.Text(*number.setting));
        } else {
            // A hand-edited value outside the field's range comes in at the nearer end.
            number.edit->setText(QString::number(
                std::clamp(settings.Integer(*number.setting), number.minimum, number.maximum)));
        }
        // Clears any message left from an earlier failed close, since the field now holds the
        // loaded value.
        number.problem->clear();
    }
    for (const KeyOption& key : keyOptions_) {
        if (InGroup(key.setting, section)) {
            // The stored key counts from 1 and the combo index from 0: a stored 1 selects the
            // first entry, and SaveGroup adds the 1 back.
            key.box->setCurrentIndex(settings.Integer(*key.setting) - 1);
        }
    }
    for (const ColorOption& color : colors_) {
        if (InGroup(color.setting, section)) {
            // Without the blocker, a log colour panel's OnChange handler would write the
            // just-loaded value back and emit LogLookChanged for every colour read.
            const QSignalBlocker quiet(color.panel);
            color.panel->SetColor(StoredColor(settings.Integer(*color.setting)));
        }
    }
    for (const SpinOption& spin : spins_) {
        if (InGroup(spin.setting, section)) {
            // Blocked for the same reason: the log font size spin's valueChanged handler writes
            // the setting and emits LogLookChanged.
            const QSignalBlocker quiet(spin.spin);
            spin.spin->setValue(settings.Integer(*spin.setting));
        }
    }
    for (const TextOption& text : texts_) {
        if (InGroup(text.setting, section)) {
            text.edit->setText(settings.Text(*text.setting, text.arg));
        }
    }
    for (const ItemOption& item : items_) {
        if (InGroup(item.setting, section)) {
            item.item->setCheckState(settings.Boolean(*item.setting) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// Mirrors LoadGroup: the cluster list or the radio choice first, then every registered control of
// the group.
void T_Options::SaveGroup(const QString& section) {
    Settings& settings = program_.ProgramSettings();
    if (section.compare(QLatin1String(setting::ClusterCount.section), Qt::CaseInsensitive) == 0) {
        SaveClusterOptions();
    } else if (section == kCatGroup) {
        choice_.Save(settings);
    }
    for (const CheckOption& check : checks_) {
        if (InGroup(check.setting, section)) {
            settings.SetBoolean(*check.setting, check.box->isChecked());
        }
    }
    for (const NumberOption& number : numbers_) {
        // A field without a fitting number keeps the stored value.
        if (!InGroup(number.setting, section) || !number.Problem().isEmpty()) {
            continue;
        }
        if (number.setting->type == SettingType::Text) {
            settings.SetText(*number.setting, number.edit->text().trimmed());
        } else {
            // Problem has already accepted the text here, so toInt parses it.
            settings.SetInteger(*number.setting, number.edit->text().toInt());
        }
    }
    // An emptied field is refilled with "~" both on screen and in the file, which keeps them in
    // step.
    if (InGroup(&setting::SpecialPauseCharacter, section)) {
        if (shortPauseChar_->text().isEmpty()) {
            shortPauseChar_->setText(kNoShortPause);
        }
        settings.SetText(setting::SpecialPauseCharacter, shortPauseChar_->text());
    }
    for (const KeyOption& key : keyOptions_) {
        if (InGroup(key.setting, section)) {
            settings.SetInteger(*key.setting, key.box->currentIndex() + 1);
        }
    }
    for (const ColorOption& color : colors_) {
        if (InGroup(color.setting, section)) {
            // ColorToStored reverses the StoredColor conversion that LoadGroup uses.
            settings.SetInteger(*color.setting, ColorToStored(color.panel->Color()));
        }
    }
    for (const SpinOption& spin : spins_) {
        if (InGroup(spin.setting, section)) {
            settings.SetInteger(*spin.setting, spin.spin->value());
        }
    }
    for (const TextOption& text : texts_) {
        if (InGroup(text.setting, section)) {
            settings.SetText(*text.setting, text.edit->text(), text.arg);
        }
    }
    for (const ItemOption& item : items_) {
        if (InGroup(item.setting, section)) {
            settings.SetBoolean(*item.setting, item.item->checkState() == Qt::Checked);
        }
    }
}

// Every field's label is rewritten: a fitting field gets an empty message, which clears an old
// one. The field returned is the first failing one in registration order.
QLineEdit* T_Options::ShowNumberProblems() {
    QLineEdit* first = nullptr;
    for (const NumberOption& number : numbers_) {
        const QString problem = number.Problem();
        number.problem->setText(problem);
        if (!problem.isEmpty() && first == nullptr) {
            first = number.edit;
        }
    }
    return first;
}

void T_Options::ShowClockChecks(bool showTime, bool showQSONumber) {
    checkClockShowTime_->setChecked(showTime);
    checkClockShowQSONumber_->setChecked(showQSONumber);
}

void T_Options::ShowAssignedNetworkNames() {
    for (const TextOption& text : texts_) {
        // Settings are matched by address, so only these two setting objects qualify. Their values
        // are reread from the settings, where the network step may have just assigned them.
        if (text.setting == &setting::BroadcastIP || text.setting == &setting::Nickname) {
            text.edit->setText(program_.ProgramSettings().Text(*text.setting));
        }
    }
}

void T_Options::ApplyOptions() {
    // The radio link takes its interval and address from the choice, not from the controls, so the
    // choice must already hold the CAT tab's values.
    RadioLink& radio = program_.Radio();
    radio.SetCATQueryInterval(choice_.QueryInterval());
    radio.SetCATAddress(choice_.Address());
    emit RigLabelsChanged(choice_.PortSetupLabelTexts());
    // 1, 2: the broadcast address and the nickname, when they are assigned.
    program_.Network().ApplyOptions();
    // Must follow the network step, because that step may write the automatically assigned values
    // shown here.
    ShowAssignedNetworkNames();
    // 3: the log window's colours, the input font colour among them.
    emit LogLookChanged();
    // 4: the clock window's lines.
    emit ClockOptionsApplied(checkClockShowTime_->isChecked(),
                             checkClockShowQSONumber_->isChecked());
    // 5: the statistics pages and the antenna angle.
    emit StatisticsOptionsApplied(VisibleStatisticsPages(), AntennaAngle());
    // 6: the CW keyer's timing.
    program_.Keyer().ApplyOptions();
    // 7: the periodic backup's timer.
    program_.Entry().ApplyOptions();
    // 8: the cluster window's buttons and nodes, the band map.
    emit ClusterOptionsApplied();
    // 9: "PUBLISH" while results are published in either way.
    emit PublishButtonVisible(checkPublishToWeb_->isChecked() || checkFTPUpload_->isChecked());
    // 10: a backup that has nowhere to go; the timer runs all the same.
    if (checkEnableBackup_->isChecked() && !QFileInfo(backupDirectory_->text()).isDir()) {
        // ShowWarning must hold a callable here: calling an empty std::function throws
        // std::bad_function_call.
        ShowWarning(kMissingBackupDirectory);
    }
    // Emitted last, after any warning has been shown.
    emit Applied();
}

// The result code does not change what happens: a rejected dialog is checked, saved and applied
// just like an accepted one. Number fields are checked before the CAT address, so only one kind of
// problem is shown at a time.
void T_Options::done(int result) {
    if (QLineEdit* wrong = ShowNumberProblems()) {
        for (int i = 0; i < tabs_->count(); ++i) {
            // The page holding the failing field is brought to the front, so that the focus lands
            // on a visible control.
            if (tabs_->widget(i)->isAncestorOf(wrong)) {
                tabs_->setCurrentIndex(i);
            }
        }
        wrong->setFocus();
        return;
    }
    if (!choice_.AddressProblem().isEmpty()) {
        tabs_->setCurrentWidget(tabCat_);
        ShowAddressProblem();
        editCatAddress_->setFocus();
        return;
    }
    // Saving comes before applying, because the applying steps (the network names, the log
    // window's look) read their values from the settings.
    SaveOptions();
    ApplyOptions();
    QDialog::done(result);
}

void T_Options::showEvent(QShowEvent* event) {
    // Emitted before the base handler. A directly connected owner answers through ShowClockChecks
    // at once, so the two clock boxes are set before the dialog appears.
    emit Showing();
    QDialog::showEvent(event);
}

}  // namespace orvanto
