#include "log/ui/LogForm.h"

#include "db/Table.h"
#include "log/Contest.h"
#include "log/LogTable.h"
#include "log/Score.h"
#include "log/ui/CandidateLocators.h"
#include "log/ui/DisplayQRV.h"
#include "log/ui/EditQsoNumberDialog.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/StoredColor.h"
#include "log/ui/TimeEdit.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvanto {

namespace {

const QString kNoLogCaption = QStringLiteral("Please start new contest or open it from &File menu");
const QString kNoLogScore = QStringLiteral("ODX info");
constexpr int kClockMs = 500;
constexpr int kMinGridHeight = 40;
constexpr int kMinPanelHeight = 45;

// Shown while the window stands alone; as a docked tool window the dock shows the caption.
void SetCaption(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
}

}  // namespace

T_LogForm::T_LogForm(Settings& settings, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      utcNow_([] { return QDateTime::currentDateTimeUtc(); }) {
    setObjectName(QStringLiteral("LogForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    BuildTopRow();
    splitter_ = new QSplitter(Qt::Vertical, this);
    grid_ = new TKavloDBGrid(splitter_);
    grid_->setMinimumHeight(kMinGridHeight);
    BuildEntryLine();
    splitter_->addWidget(grid_);
    splitter_->addWidget(entryPanel_);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    BuildStatusLine();
    layout->addWidget(splitter_, 1);

    connect(grid_, &TKavloDBGrid::EditRequested, this, &T_LogForm::EditCurrentQso);
    connect(grid_, &TKavloDBGrid::AnnounceSpotRequested, this, &T_LogForm::AnnounceSpotRequested);
    connect(grid_, &TKavloDBGrid::SendSkedInfoRequested, this, &T_LogForm::SendSkedInfoRequested);
    grid_->viewport()->installEventFilter(this);
    grid_->SetLayoutFile(&settings_.File());
    grid_->RestoreLayout();
    entryPanel_->installEventFilter(this);

    clock_.setInterval(kClockMs);
    connect(&clock_, &QTimer::timeout, this, &T_LogForm::ClockTick);
    clock_.start();
    connect(&backup_, &QTimer::timeout, this, &T_LogForm::BackupDue);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (highlighted_) {
                    Highlight(highlighted_, state == Qt::ApplicationActive);
                }
            });

    editNumberDialog_ = [this](int suggested) {
        return TEditQsoNumberDialog::Ask(suggested, this);
    };
    noteDialog_ = [this](const QString& note) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("Add a note"), QStringLiteral("Enter note:"),
                                  QLineEdit::Normal, note, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };

    ApplyOptions();
    DetachLog();
}

T_LogForm::~T_LogForm() = default;

void T_LogForm::BuildTopRow() {
    auto* row = new QHBoxLayout;
    band_ = new QComboBox(this);
    band_->setObjectName(QStringLiteral("Band"));
    band_->setEditable(false);
    band_->installEventFilter(this);
    connect(band_, &QComboBox::activated, this, [this] {
        BandChange();
        RequestFocus(call_);
    });
    frequency_ = new QLabel(this);
    frequency_->setObjectName(QStringLiteral("LabelFrequency"));
    frequency_->hide();
    score_ = new QLabel(this);
    score_->setObjectName(QStringLiteral("LabelODX"));
    row->addWidget(band_);
    row->addWidget(frequency_);
    row->addWidget(score_, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void T_LogForm::BuildEntryLine() {
    entryPanel_ = new QWidget(splitter_);
    entryPanel_->setMinimumHeight(kMinPanelHeight);
    time_ = new TTimeEdit(entryPanel_);
    time_->setObjectName(QStringLiteral("Time_"));
    time_->setMaxLength(5);
    time_->setText(QStringLiteral("00:00"));
    call_ = new QLineEdit(entryPanel_);
    call_->setObjectName(QStringLiteral("Call"));
    call_->setMaxLength(14);
    sentRst_ = new TRSTEdit(entryPanel_);
    sentRst_->setObjectName(QStringLiteral("Sent_RST"));
    sentRst_->setText(QStringLiteral("59"));
    sentNumber_ = new TNREdit(entryPanel_);
    sentNumber_->setObjectName(QStringLiteral("Sent_QSO_number"));
    sentNumber_->SetLength(4);
    receivedRst_ = new TRSTEdit(entryPanel_);
    receivedRst_->setObjectName(QStringLiteral("Received_RST"));
    receivedRst_->setText(QStringLiteral("59"));
    receivedNumber_ = new TNREdit(entryPanel_);
    receivedNumber_->setObjectName(QStringLiteral("Received_QSO_number"));
    receivedNumber_->SetLength(4);
    exchange_ = new TNREdit(entryPanel_);
    exchange_->setObjectName(QStringLiteral("Received_Exchange"));
    exchange_->SetLength(2);
    locator_ = new TLocatorEdit(entryPanel_);
    locator_->setObjectName(QStringLiteral("Received_WWL"));
    mode_ = new QComboBox(entryPanel_);
    mode_->setObjectName(QStringLiteral("Mode"));
    mode_->setEditable(true);
    mode_->setInsertPolicy(QComboBox::NoInsert);
    mode_->addItems({QStringLiteral("SSB"), QStringLiteral("CW")});
    mode_->lineEdit()->setMaxLength(4);
    qrb_ = new QLabel(entryPanel_);
    qrb_->setObjectName(QStringLiteral("QSO_distance"));
    qtf_ = new QLabel(entryPanel_);
    qtf_->setObjectName(QStringLiteral("QSO_azimuth"));
    dupeMark_ = new QLabel(entryPanel_);
    dupeMark_->setObjectName(QStringLiteral("Duplicate_QSO"));
    dupeMark_->hide();

    for (QWidget* field : EntryFields()) {
        field->installEventFilter(this);
        field->setFocusPolicy(Qt::ClickFocus);
    }
    mode_->lineEdit()->installEventFilter(this);
    // Tab, Space and Enter stop only on these.
    for (QWidget* stop : {static_cast<QWidget*>(call_), static_cast<QWidget*>(receivedNumber_),
                          static_cast<QWidget*>(exchange_), static_cast<QWidget*>(locator_)}) {
        stop->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget::setTabOrder(call_, receivedNumber_);
    QWidget::setTabOrder(receivedNumber_, exchange_);
    QWidget::setTabOrder(exchange_, locator_);

    connect(call_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = call_->cursorPosition();
            call_->setText(upper);
            call_->setCursorPosition(caret);
        }
    });
    connect(call_, &QLineEdit::textChanged, this, &T_LogForm::CallChange);
    connect(locator_, &QLineEdit::textChanged, this, &T_LogForm::LocatorChange);
    connect(mode_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            mode_->lineEdit()->setText(upper);
        }
        ModeChange();
    });
    connect(mode_, &QComboBox::activated, this, &T_LogForm::ModeChange);
    ApplyContestLayout();
}

void T_LogForm::BuildStatusLine() {
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("PanelStatus"));
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(2, 0, 2, 0);
    strip_ = new TDisplayQRV(status);
    strip_->setObjectName(QStringLiteral("DisplayQRV"));
    statusText_ = new QLabel(status);
    QPalette red = statusText_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    statusText_->setPalette(red);
    statusText_->hide();
    candidates_ = new TCandidateLocators(status);
    connect(candidates_, &TCandidateLocators::Clicked, this, &T_LogForm::TakeCandidate);
    row->addWidget(strip_, 1);
    row->addWidget(statusText_, 1);
    row->addWidget(candidates_);
    static_cast<QVBoxLayout*>(layout())->addWidget(status);
}

QList<QWidget*> T_LogForm::EntryFields() const {
    return {time_,           call_,     sentRst_, sentNumber_, receivedRst_,
            receivedNumber_, exchange_, locator_, mode_};
}

// The exchange of contest type 2: the year of the first licence; no received number, no locator.
void T_LogForm::ApplyContestLayout() {
    exchange_->show();
    receivedNumber_->hide();
    locator_->hide();
    qrb_->hide();
    qtf_->hide();
    if (grid_ != nullptr) {
        grid_->ApplyContestLayout();
    }
}

void T_LogForm::ApplyEntryFonts() {
    const int height = entryPanel_->height();
    const auto setHeight = [](QWidget* widget, int pixels) {
        QFont font = widget->font();
        font.setPixelSize(std::max(pixels, 6));
        widget->setFont(font);
        widget->setFixedHeight(std::max(pixels + 8, 12));
    };
    for (QWidget* big : {static_cast<QWidget*>(time_), static_cast<QWidget*>(call_),
                         static_cast<QWidget*>(sentNumber_), static_cast<QWidget*>(receivedNumber_),
                         static_cast<QWidget*>(locator_), static_cast<QWidget*>(qrb_),
                         static_cast<QWidget*>(qtf_), static_cast<QWidget*>(dupeMark_)}) {
        setHeight(big, height - 9);
    }
    for (QWidget* small : {static_cast<QWidget*>(sentRst_), static_cast<QWidget*>(receivedRst_),
                           static_cast<QWidget*>(mode_)}) {
        setHeight(small, height - 12);
    }
    setHeight(exchange_, height - 9);
}

void T_LogForm::SetEntryFontFamily(const QString& family) {
    const auto setFamily = [&family](QWidget* widget) {
        QFont font = widget->font();
        font.setFamily(family);
        widget->setFont(font);
    };
    for (QWidget* field : EntryFields()) {
        setFamily(field);
    }
    for (QWidget* label : {static_cast<QWidget*>(qrb_), static_cast<QWidget*>(qtf_),
                           static_cast<QWidget*>(dupeMark_), static_cast<QWidget*>(frequency_),
                           static_cast<QWidget*>(score_), static_cast<QWidget*>(grid_)}) {
        setFamily(label);
    }
    ApplyEntryFonts();
}

void T_LogForm::PlaceFieldsUnderColumns() {
    const std::vector<EntryPlacement> placements = grid_->EntryPlacements();
    const QHash<QString, QWidget*> counterparts = {
        {QStringLiteral("Time"), time_},
        {QStringLiteral("Call"), call_},
        {QStringLiteral("Sent_RST"), sentRst_},
        {QStringLiteral("Sent_QSO_number"), sentNumber_},
        {QStringLiteral("Received_RST"), receivedRst_},
        {QStringLiteral("Received_QSO_number"), receivedNumber_},
        {QStringLiteral("Mode"), mode_},
        {QStringLiteral("Received_Exchange"), exchange_},
        {QStringLiteral("Received_WWL"), locator_},
        {QStringLiteral("QSO_distance"), qrb_},
        {QStringLiteral("QSO_azimuth"), qtf_},
        {QStringLiteral("Duplicate_QSO"), dupeMark_},
    };
    for (const EntryPlacement& placement : placements) {
        if (QWidget* control = counterparts.value(placement.field)) {
            control->setGeometry(placement.left, 2, placement.width, control->height());
        }
    }
}

void T_LogForm::ApplyOptions() {
    const QColor input = StoredColor(settings_.Integer(setting::ColorInputFont));
    QPalette palette = this->palette();
    for (QWidget* field : EntryFields()) {
        QPalette fieldPalette = field->palette();
        fieldPalette.setColor(QPalette::Base, palette.color(QPalette::Window));
        fieldPalette.setColor(QPalette::Text, input);
        field->setPalette(fieldPalette);
    }
    QPalette number = sentNumber_->palette();
    number.setColor(QPalette::Base,
                    StoredColor(settings_.Integer(setting::ColorSentQSONumberBackground)));
    number.setColor(QPalette::Text,
                    StoredColor(settings_.Integer(setting::ColorSentQSONumberFont)));
    sentNumber_->setPalette(number);
    grid_->SetFontSize(settings_.Integer(setting::LogFontSize));
    grid_->SetColors(StoredColor(settings_.Integer(setting::ColorLogFont)),
                     StoredColor(settings_.Integer(setting::ColorLogBackground)));
    const int interval = settings_.Integer(setting::BackupInterval);
    if (settings_.Boolean(setting::EnableBackup) && interval > 0) {
        backup_.start(interval * 1000);
    } else {
        backup_.stop();
    }
    if (highlighted_) {
        Highlight(highlighted_, true);
    }
}

void T_LogForm::AttachLog(const OpenLog& log) {
    log_ = log;
    editing_ = false;
    previousWasDupe_ = false;
    posting_.previousFrequency = 0;
    SetCaption(*this, QStringLiteral("Log"));
    grid_->SetTable(log_.logTable);
    {
        const QSignalBlocker blocker(band_);
        band_->clear();
        band_->addItems(log_.bands);
        band_->setCurrentIndex(std::clamp(log_.activeBand, 0, std::max(0, band_->count() - 1)));
    }
    {
        const QSignalBlocker blocker(mode_);
        mode_->setCurrentIndex(std::clamp(log_.activeMode, 0, mode_->count() - 1));
    }
    entryPanel_->setEnabled(true);
    band_->setEnabled(true);
    date_ = utcNow_().date();
    BandChange();
    ClearEntry();
    ClockTick();
}

void T_LogForm::DetachLog() {
    log_ = OpenLog{};
    editing_ = false;
    grid_->SetTable(nullptr);
    {
        const QSignalBlocker blocker(band_);
        band_->clear();
    }
    entryPanel_->setEnabled(false);
    band_->setEnabled(false);
    SetCaption(*this, kNoLogCaption);
    score_->setText(kNoLogScore);
}

int T_LogForm::CurrentBandIndex() const {
    return BandIndex(band_->currentText());
}

QString T_LogForm::CurrentBand() const {
    return band_->currentText();
}

double T_LogForm::DisplayedFrequency() const {
    if (radioFrequency_ == 0) {
        return 0;
    }
    const int band = CurrentBandIndex();
    return radioFrequency_ +
           (band > 0 ? log_.transverterOffsets[static_cast<std::size_t>(band)] : 0);
}

void T_LogForm::ShowStatus(const QString& text) {
    statusText_->setText(text);
    statusText_->setVisible(!text.isEmpty());
    strip_->setVisible(text.isEmpty());
}

void T_LogForm::ShowScore() {
    if (LogOpen() && log_.contest != nullptr) {
        score_->setText(ScoreLineText(*log_.contest, CurrentBandIndex()));
    }
}

void T_LogForm::ClearEntry() {
    if (!LogOpen()) {
        return;
    }
    const QString defaultCall = settings_.Text(setting::DefaultCall).left(2);
    receivedNumber_->clear();
    exchange_->clear();
    {
        // The QTF text on display survives the reset of the locator.
        const QString qtf = qtf_->text();
        locator_->setText(settings_.Text(setting::DefaultUL).left(2));
        qtf_->setText(qtf);
    }
    candidateWalk_ = 0;
    call_->setText(defaultCall);
    call_->setCursorPosition(static_cast<int>(defaultCall.size()));
    dupeMark_->clear();
    ModeChange();
    sentNumber_->setText(QString::number(NextQsoNumber(*log_.logTable)));
    FocusEntryStart();
    emit MultipliersChanged();
}

void T_LogForm::ChangeBand() {
    if (band_->count() == 0) {
        return;
    }
    band_->setCurrentIndex((band_->currentIndex() + 1) % band_->count());
    BandChange();
}

void T_LogForm::BandChange() {
    const QString band = CurrentBand();
    if (LogOpen()) {
        SelectBand(*log_.logTable, band);
        grid_->SyncToTable();
        if (log_.databaseTable != nullptr && log_.databaseTable->Active()) {
            SelectBand(*log_.databaseTable, band);
        }
        ShowScore();
        grid_->setEnabled(true);
        sentNumber_->setText(QString::number(NextQsoNumber(*log_.logTable)));
        emit BandChanged(band);
        if (!call_->text().isEmpty()) {
            CallChange();
        }
    }
    // Tune the radio for the band when what it shows lies elsewhere.
    const int index = BandIndex(band);
    if (index == 0 || radioFrequency_ == 0 || BandOfFrequency(DisplayedFrequency()).label == band) {
        return;
    }
    const TBandInfo* info = log_.contest != nullptr ? log_.contest->FindBand(index) : nullptr;
    if (info != nullptr && info->LastFrequency != 0 &&
        BandOfFrequency(info->LastFrequency).label == band) {
        TuneTo(info->LastFrequency);
    } else {
        TuneTo(CQFrequencyOfBand(band));
    }
}

void T_LogForm::ChangeMode() {
    if (mode_->count() == 0) {
        return;
    }
    const QWidget* focused = focusWidget();
    mode_->setCurrentIndex((mode_->currentIndex() + 1) % mode_->count());
    ModeChange();
    if (focused == exchange_ && locator_->isVisible()) {
        RequestFocus(locator_);
    }
}

void T_LogForm::ModeChange() {
    const QString mode = mode_->currentText();
    // Duplicates depend on the mode.
    CallChange();
    ReportDefaults defaults;
    if (ReportDefaultsForMode(mode, defaults)) {
        sentRst_->SetLength(static_cast<int>(defaults.sent.size()));
        sentRst_->setText(defaults.sent);
        receivedRst_->SetLength(static_cast<int>(defaults.received.size()));
        receivedRst_->setText(defaults.received);
    }
    if (const std::optional<KeyerPanel> panel = KeyerPanelForMode(mode)) {
        emit KeyerPanelRequested(*panel);
    }
    ApplyContestLayout();
    PlaceFieldsUnderColumns();
    if (const std::optional<int> rigMode = RigModeForMode(mode, rigMode_)) {
        emit RigModeRequested(*rigMode);
    }
}

void T_LogForm::TuneTo(double kHz) {
    const int band = CurrentBandIndex();
    const double offset = band > 0 ? log_.transverterOffsets[static_cast<std::size_t>(band)] : 0;
    emit TuneRequested(kHz - offset);
}

void T_LogForm::RadioFrequency(double kHz) {
    radioFrequency_ = kHz;
    frequency_->setText(FrequencyText(DisplayedFrequency()));
    frequency_->setVisible(kHz != 0);
    const QString band = BandOfFrequency(DisplayedFrequency()).label;
    const int index = band_->findText(band);
    if (index >= 0 && index != band_->currentIndex()) {
        band_->setCurrentIndex(index);
        BandChange();
    }
}

void T_LogForm::RadioMode(int rigMode) {
    rigMode_ = rigMode;
    if (const std::optional<QString> mode = ModeForRigMode(rigMode, mode_->currentText())) {
        if (*mode != mode_->currentText()) {
            mode_->setCurrentText(*mode);
            ModeChange();
        }
    }
}

void T_LogForm::SetEntryMode(EntryMode mode) {
    if (mode == entryMode_) {
        return;
    }
    const bool wasPostContest = entryMode_ == EntryMode::PostContest;
    if (mode == EntryMode::Browsing) {
        SetBrowsing(true);
    } else if (entryMode_ == EntryMode::Browsing) {
        SetBrowsing(false);
    }
    entryMode_ = mode;
    if (wasPostContest != (mode == EntryMode::PostContest)) {
        emit PostContestChanged(mode == EntryMode::PostContest);
    }
}

void T_LogForm::RequestFocus(QWidget* field) {
    if (field != nullptr && isVisible() && field->isVisible() && field->isEnabled()) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void T_LogForm::FocusEntryStart() {
    RequestFocus(entryMode_ == EntryMode::PostContest ? static_cast<QWidget*>(time_) : call_);
}

void T_LogForm::Highlight(QWidget* field, bool on) {
    QPalette palette = field->palette();
    if (on) {
        palette.setColor(QPalette::Base,
                         StoredColor(settings_.Integer(setting::ColorSelectedInput)));
        palette.setColor(QPalette::Text,
                         StoredColor(settings_.Integer(setting::ColorSelectedInputFont)));
    } else if (field == sentNumber_) {
        palette.setColor(QPalette::Base,
                         StoredColor(settings_.Integer(setting::ColorSentQSONumberBackground)));
        palette.setColor(QPalette::Text,
                         StoredColor(settings_.Integer(setting::ColorSentQSONumberFont)));
    } else {
        palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
        palette.setColor(QPalette::Text, StoredColor(settings_.Integer(setting::ColorInputFont)));
    }
    field->setPalette(palette);
}

void T_LogForm::FieldFocusIn(QWidget* field) {
    highlighted_ = field;
    Highlight(field, true);
    if (field == call_) {
        call_->setCursorPosition(static_cast<int>(call_->text().size()));
    } else if (field == time_) {
        time_->setCursorPosition(std::max(0, static_cast<int>(time_->text().size()) - 1));
    } else if (field == mode_) {
        mode_->showPopup();
    }
}

void T_LogForm::FieldFocusOut(QWidget* field) {
    Highlight(field, false);
    if (highlighted_ == field) {
        highlighted_ = nullptr;
    }
    if (field == receivedNumber_) {
        receivedNumber_->setText(NormalizedReceivedNumber(receivedNumber_->text()));
    } else if (field == call_) {
        LeaveCall();
    }
}

}  // namespace orvanto
