/*
 * Builds the modal port setup dialog: the line CW is keyed on (none, COM, LPT or cwdaemon) with
 * the controls for that line, the CAT port, the chosen rig's details, and two number fields for
 * PTT delay and speaker frequency. The constructor lays out every control, fills them from the
 * program settings through ReadSettings and then fixes the dialog's size. Because the size is
 * fixed, every control that is later hidden keeps its place. Showing the dialog reveals only the
 * controls of the checked CW line and centres it on its screen. Closing goes through done, which
 * refuses while a number field has a problem, then writes the settings and applies them to the
 * radio before the keyer.
 */
#include "app/ui/PortSetup.h"

#include "app/Program.h"
#include "platform/PortChoice.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace orvanto {

namespace {

// Upper bound for the LPT address spin box, four hex digits.
constexpr int kMaxPortAddress = 0xFFFF;

// A whole number typed into a field: digits only (blanks around them are forgiven), within int.
std::optional<int> WholeNumber(const QString& text) {
    const QString digits = text.trimmed();
    // A sign, decimal point or blank between digits fails the all_of test, so "-5", "5.0" and "1
    // 2" give nullopt. toInt can still fail on all-digit text beyond int range, such as
    // "99999999999", which also gives nullopt.
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// ProblemLabel measures these three texts, so a new message must be added to its list as well.
const QString kPttDelayNotWhole = QStringLiteral("A whole number of milliseconds, please.");
const QString kFrequencyNotWhole = QStringLiteral("A whole number of hertz, please.");
const QString kFrequencyZero = QStringLiteral("The speaker cannot sound at 0 Hz.");

// An empty result means no problem, and any whole number is accepted as a delay, 0 included.
QString PttDelayProblem(const QString& text) {
    return WholeNumber(text) ? QString() : kPttDelayNotWhole;
}

// The checks run in order: "abc" gets the not-whole message, "0" the zero message, and "800" an
// empty string.
QString FrequencyProblem(const QString& text) {
    const std::optional<int> hertz = WholeNumber(text);
    if (!hertz) {
        return kFrequencyNotWhole;
    }
    return *hertz == 0 ? kFrequencyZero : QString();
}

// A red message beside a field, with room for the longest message from the start.
QLabel* ProblemLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: red"));
    // The label gets the width of the widest message in its own font, so setting or clearing a
    // message never moves the controls of the fixed-size dialog.
    int width = 0;
    for (const QString& message : {kPttDelayNotWhole, kFrequencyNotWhole, kFrequencyZero}) {
        width = std::max(width, label->fontMetrics().horizontalAdvance(message));
    }
    label->setMinimumWidth(width);
    return label;
}

// A port address as the manuals write it: "$3BC".
class HexSpinBox : public QSpinBox {
public:
    explicit HexSpinBox(QWidget* parent) : QSpinBox(parent) {
        // Base 16 also makes typed text parse as hex.
        setDisplayIntegerBase(16);
        setPrefix(QStringLiteral("$"));
    }

protected:
    // Gives upper-case digits without the prefix, which QSpinBox adds itself; 956 shows as "$3BC".
    QString textFromValue(int value) const override { return QString::number(value, 16).toUpper(); }
};

// A port choice: the listed ports and by-id names, or any device path typed in.
void MakePortChoice(QComboBox* ports, const QStringList& choices) {
    // With NoInsert a typed path stays in the edit text and is never added to the list, so
    // currentText() is either a listed item or the typed path.
    ports->setEditable(true);
    ports->setInsertPolicy(QComboBox::NoInsert);
    ports->addItems(choices);
    ports->setToolTip(QStringLiteral("A listed port, or a device path such as /dev/ttyUSB0"));
}

// Shows a stored port: its item when listed, else the path as typed (none: no item).
void ShowPort(QComboBox* ports, const QString& name) {
    // An unlisted name gives -1, which clears the selection; the name then goes into the edit
    // text, so an empty name leaves the field blank.
    const int item = ports->findText(name);
    ports->setCurrentIndex(item);
    if (item < 0) {
        ports->setEditText(name);
    }
}

// Controls that come and go keep their place, so the fixed-size dialog does not jump.
void KeepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

T_PortSetup::T_PortSetup(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("_PortSetup"));
    setWindowTitle(QStringLiteral("Port setup"));
    setModal(true);
    // Read once, because both port combos offer the same choices.
    const QStringList ports = program_.Radio().PortChoices();

    cwPortGroup_ = new QGroupBox(QStringLiteral("CW on port:"), this);
    cwPortGroup_->setObjectName(QStringLiteral("CWPortGroup"));
    cwPort_ = new QButtonGroup(cwPortGroup_);
    auto* cwPortLayout = new QVBoxLayout(cwPortGroup_);
    // The button ids are the line constants, so checkedId() and button(id) convert directly to and
    // from the CWPort setting.
    for (const auto& [id, caption] :
         {std::pair{kNoLine, "None"}, std::pair{kComLine, "COM"}, std::pair{kLptLine, "LPT"},
          std::pair{kCwDaemonLine, "cwdaemon"}}) {
        auto* item = new QRadioButton(QString::fromLatin1(caption), cwPortGroup_);
        cwPort_->addButton(item, id);
        cwPortLayout->addWidget(item);
    }
    // idClicked comes only from clicks, not from setChecked in ReadSettings, which is why
    // showEvent also calls ShowCWPortControls.
    connect(cwPort_, &QButtonGroup::idClicked, this, &T_PortSetup::ShowCWPortControls);

    comPortsBox_ = new QGroupBox(QStringLiteral("COM port"), this);
    comPorts_ = new QComboBox(comPortsBox_);
    comPorts_->setObjectName(QStringLiteral("ComPorts"));
    MakePortChoice(comPorts_, ports);
    (new QVBoxLayout(comPortsBox_))->addWidget(comPorts_);

    lptPortsBox_ = new QGroupBox(QStringLiteral("LPTPorts"), this);
    lptPorts_ = new QComboBox(lptPortsBox_);
    lptPorts_->setObjectName(QStringLiteral("LPTPorts"));
    lptPorts_->addItems({QStringLiteral("LPT1 ($378)"), QStringLiteral("LPT2 ($278)"),
                         QStringLiteral("LPT3 ($?\?\?)")});
    // The address field stays visible for every LPT choice.
    editPort_ = new HexSpinBox(lptPortsBox_);
    editPort_->setObjectName(QStringLiteral("EditPort"));
    editPort_->setRange(0, kMaxPortAddress);
    editPort_->setToolTip(QStringLiteral("Address of LPT3 (hex)"));
    auto* lptLayout = new QVBoxLayout(lptPortsBox_);
    lptLayout->addWidget(lptPorts_);
    lptLayout->addWidget(editPort_);

    cwDaemonBox_ = new QGroupBox(QStringLiteral("cwdaemon at"), this);
    cwDaemonAddress_ = new QLineEdit(cwDaemonBox_);
    cwDaemonAddress_->setObjectName(QStringLiteral("CwDaemonAddress"));
    cwDaemonAddress_->setToolTip(QStringLiteral("host:port of the cwdaemon that keys the rig"));
    (new QVBoxLayout(cwDaemonBox_))->addWidget(cwDaemonAddress_);

    paddle_ = new QCheckBox(QStringLiteral("CW paddle connected"), this);
    paddle_->setObjectName(QStringLiteral("CheckCWPaddleConnected"));
    for (QWidget* switched :
         {static_cast<QWidget*>(comPortsBox_), static_cast<QWidget*>(lptPortsBox_),
          static_cast<QWidget*>(cwDaemonBox_), static_cast<QWidget*>(paddle_)}) {
        // These four are the controls that ShowCWPortControls shows and hides.
        KeepPlaceWhenHidden(switched);
    }

    checkCat_ = new QCheckBox(QStringLiteral("CAT port"), this);
    checkCat_->setObjectName(QStringLiteral("CheckBoxCAT"));
    auto* rig = new QGroupBox(QStringLiteral("RIG"), this);
    catPorts_ = new QComboBox(rig);
    catPorts_->setObjectName(QStringLiteral("CATPorts"));
    MakePortChoice(catPorts_, ports);
    (new QVBoxLayout(rig))->addWidget(catPorts_);
    // setChecked does not emit toggled when the state is unchanged, so ReadSettings and
    // ApplyPortSetup also set the enabled state directly.
    connect(checkCat_, &QCheckBox::toggled, catPorts_, &QWidget::setEnabled);

    auto* changeRig = new QPushButton(QStringLiteral("Change RIG"), this);
    changeRig->setObjectName(QStringLiteral("ChangeRig"));
    // Not auto-default, so it never becomes the button that Enter presses when it has focus.
    changeRig->setAutoDefault(false);
    connect(changeRig, &QPushButton::clicked, this, &T_PortSetup::ChangeRigRequested);
    auto* rigSettings = new QGroupBox(QStringLiteral("RIG settings"), this);
    rigSettings->setObjectName(QStringLiteral("RigSettings"));
    auto* rigSettingsLayout = new QVBoxLayout(rigSettings);
    // Each pair holds the address of a label member, so the loop assigns the members themselves.
    for (auto [label, name] :
         {std::pair{&labelManufacturer_, "LabelManufacturer"},
          std::pair{&labelModel_, "LabelModel"}, std::pair{&labelBaudRate_, "LabelBaudRate"},
          std::pair{&labelQueryInterval_, "LabelQueryInterval"}}) {
        *label = new QLabel(rigSettings);
        (*label)->setObjectName(QString::fromLatin1(name));
        rigSettingsLayout->addWidget(*label);
    }
    // The labels start from a default-constructed RadioChoice; SetRigLabels can replace them
    // later.
    SetRigLabels(RadioChoice().PortSetupLabelTexts());

    pttDelay_ = new QLineEdit(this);
    pttDelay_->setObjectName(QStringLiteral("PTTDelay"));
    pttDelayProblem_ = ProblemLabel("LabelPTTDelayProblem", this);
    frequency_ = new QLineEdit(this);
    frequency_->setObjectName(QStringLiteral("Frequency"));
    frequencyProblem_ = ProblemLabel("LabelFrequencyProblem", this);
    // Each keystroke in either field rechecks both fields and updates both red messages.
    connect(pttDelay_, &QLineEdit::textChanged, this, &T_PortSetup::ShowNumberProblems);
    connect(frequency_, &QLineEdit::textChanged, this, &T_PortSetup::ShowNumberProblems);
    auto* numbers = new QGridLayout;
    const auto addNumber = [numbers](int row, const QString& caption, QLineEdit* field,
                                     QLabel* problem) {
        auto* label = new QLabel(caption, field->parentWidget());
        label->setBuddy(field);
        numbers->addWidget(label, row, 0);
        numbers->addWidget(field, row, 1);
        numbers->addWidget(problem, row, 2);
    };
    addNumber(0, QStringLiteral("PTT delay (ms)"), pttDelay_, pttDelayProblem_);
    addNumber(1, QStringLiteral("Speaker freq (Hz):"), frequency_, frequencyProblem_);
    // Column 2 takes the spare width, so the messages have room without moving the fields.
    numbers->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // CW on the left, CAT on the right; the COM and LPT choices share one place.
    auto* grid = new QGridLayout;
    grid->addWidget(cwPortGroup_, 0, 0);
    grid->addWidget(comPortsBox_, 1, 0);
    // The COM, LPT and cwdaemon boxes share cell (1,0) and at most one of them is visible; their
    // kept sizes hold the cell at the largest of them.
    grid->addWidget(lptPortsBox_, 1, 0);
    grid->addWidget(cwDaemonBox_, 1, 0);
    grid->addWidget(paddle_, 2, 0);
    grid->addWidget(checkCat_, 0, 1, Qt::AlignTop);
    grid->addWidget(rig, 1, 1);
    grid->addWidget(changeRig, 2, 1);
    grid->addWidget(rigSettings, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(numbers);
    layout->addWidget(buttons);

    ReadSettings();
    // The size is fixed after the settings are read; the hidden boxes' kept sizes mean it fits
    // whichever CW line is shown later.
    setFixedSize(sizeHint());
}

void T_PortSetup::ReadSettings() {
    const Settings& settings = program_.ProgramSettings();
    // A stored id that has no button gives nullptr, and None is checked instead.
    QAbstractButton* line = cwPort_->button(settings.Integer(setting::CWPort));
    (line != nullptr ? line : cwPort_->button(kNoLine))->setChecked(true);
    const QStringList& listed = program_.Radio().PortNames();
    ShowPort(comPorts_, StoredCWComPort(settings, listed));
    // The index and the setting are the same number: 0 for LPT1, 1 for LPT2, 2 for LPT3.
    lptPorts_->setCurrentIndex(settings.Integer(setting::CWLPTPort));
    editPort_->setValue(settings.Integer(setting::PortAddress));
    cwDaemonAddress_->setText(settings.Text(setting::CwDaemonAddress));
    paddle_->setChecked(settings.Boolean(setting::CWPaddleConnected));
    checkCat_->setChecked(settings.Boolean(setting::RigConnected));
    catPorts_->setEnabled(checkCat_->isChecked());
    ShowPort(catPorts_, StoredCATPort(settings, listed));
    // The numbers are shown as text, so any typing, valid or not, reaches ShowNumberProblems.
    pttDelay_->setText(QString::number(settings.Integer(setting::PTTDelay)));
    frequency_->setText(QString::number(settings.Integer(setting::SpeakerFreq)));
}

void T_PortSetup::WriteSettings() {
    Settings& settings = program_.ProgramSettings();
    IniFile::Batch batch(settings.File());
    settings.SetInteger(setting::CWPort, cwPort_->checkedId());
    const QStringList& listed = program_.Radio().PortNames();
    StoreCWComPort(settings, comPorts_->currentText(), listed);
    settings.SetInteger(setting::CWLPTPort, lptPorts_->currentIndex());
    settings.SetInteger(setting::PortAddress, editPort_->value());
    const QString daemon = cwDaemonAddress_->text().trimmed();
    // A blank cwdaemon address is stored as the setting's default value rather than as empty text.
    settings.SetText(
        setting::CwDaemonAddress,
        daemon.isEmpty() ? QString::fromLatin1(setting::CwDaemonAddress.defaultValue) : daemon);
    settings.SetBoolean(setting::CWPaddleConnected, paddle_->isChecked());
    settings.SetBoolean(setting::RigConnected, checkCat_->isChecked());
    StoreCATPort(settings, catPorts_->currentText(), listed);
    // The fields were checked before closing; a field that does not parse keeps its old value.
    if (const std::optional<int> ms = WholeNumber(pttDelay_->text())) {
        settings.SetInteger(setting::PTTDelay, *ms);
    }
    // Zero hertz is never stored, as FrequencyProblem also rejects it.
    if (const std::optional<int> hertz = WholeNumber(frequency_->text()); hertz && *hertz != 0) {
        settings.SetInteger(setting::SpeakerFreq, *hertz);
    }
}

void T_PortSetup::ApplyPortSetup() {
    // Brings the CAT combo's enabled state in line with the checkbox.
    catPorts_->setEnabled(checkCat_->isChecked());
    // CAT first: a port shared by both is opened as the CAT port and keyed through its
    // descriptor.
    program_.Radio().ApplyPortSetup();
    program_.Keyer().ApplyPortSetup();
}

void T_PortSetup::SetRigLabels(const RadioChoice::PortSetupLabels& labels) {
    labelManufacturer_->setText(labels.manufacturer);
    labelModel_->setText(labels.model);
    labelBaudRate_->setText(labels.baudRate);
    labelQueryInterval_->setText(labels.queryInterval);
}

void T_PortSetup::ShowCWPortControls() {
    // With None checked all four controls are hidden, and the paddle checkbox appears only with
    // LPT.
    const int line = cwPort_->checkedId();
    comPortsBox_->setVisible(line == kComLine);
    lptPortsBox_->setVisible(line == kLptLine);
    cwDaemonBox_->setVisible(line == kCwDaemonLine);
    paddle_->setVisible(line == kLptLine);
}

// Returns true only when both fields are valid, and updates both red messages on every call.
bool T_PortSetup::ShowNumberProblems() {
    const QString ptt = PttDelayProblem(pttDelay_->text());
    const QString hertz = FrequencyProblem(frequency_->text());
    pttDelayProblem_->setText(ptt);
    frequencyProblem_->setText(hertz);
    return ptt.isEmpty() && hertz.isEmpty();
}

void T_PortSetup::showEvent(QShowEvent* event) {
    // Called before the base showEvent, so the dialog first appears with the boxes of the stored
    // line.
    ShowCWPortControls();
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen(); screen != nullptr) {
        // Centres the dialog in the screen's available area; a null screen leaves its position
        // unchanged.
        move(screen->availableGeometry().center() - rect().center());
    }
}

// QDialog routes both accept and reject here.
void T_PortSetup::done(int result) {
    // While a field has a problem the dialog stays open and the first bad field takes focus, PTT
    // delay before frequency.
    if (!ShowNumberProblems()) {
        (pttDelayProblem_->text().isEmpty() ? frequency_ : pttDelay_)->setFocus();
        return;
    }
    WriteSettings();
    ApplyPortSetup();
    QDialog::done(result);
}

}  // namespace orvanto
