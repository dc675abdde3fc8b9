/*
 * Builds and runs the log window: a top row with the band selector, frequency and score, then a
 * vertical splitter with the log grid above an entry panel, then a status line. The constructor
 * creates the outer QVBoxLayout first, because BuildTopRow and BuildStatusLine append to whatever
 * layout() returns. BuildEntryLine parents its panel to splitter_, so the splitter must exist
 * before it runs. EntryLine signals drive the display, and requests from the grid and the pop-up
 * leave as the form's own signals. highlighted_ is shared by the focus handlers, ApplyOptions and
 * the application-state handler, so the focused field keeps its colours through option changes and
 * loss of activation.
 */
#include "log/ui/LogForm.h"

#include "log/Bands.h"
#include "log/ui/CandidateLocators.h"
#include "log/ui/DisplayQRV.h"
#include "log/ui/EditQsoNumberDialog.h"
#include "log/ui/EntryFieldWidth.h"
#include "log/ui/EntryLinePopup.h"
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

// A window caption would show the File menu's accelerator mark "&" as it stands: it is left out.
const QString kNoLogCaption = QStringLiteral("Please start new contest or open it from File menu");
// Shown in the score line whenever no log is open.
const QString kNoLogScore = QStringLiteral("ODX info");
// Together with setChildrenCollapsible(false), these floors keep the splitter from squeezing the
// grid or the entry panel away.
constexpr int kMinGridHeight = 40;
constexpr int kMinPanelHeight = 45;
// Room above and below an entry field's line: frame and margins.
constexpr int kFieldFrame = 6;
// Lower bound on the requested pixel height in ApplyEntryFonts, so a very short panel still gives
// readable, non-negative font sizes.
constexpr int kSmallestLine = 6;

// An entry font's height is its line's: ascent and descent together.
QFont WithLineHeight(QFont font, int pixels) {
    // The first guess scales the pixel size by the ratio of requested to measured height. Example:
    // 20 px measuring 24 gives 20*20/24 = 16. The loop then steps down one pixel at a time until
    // the measured height fits, never going below 1.
    font.setPixelSize(pixels);
    const int line = QFontMetrics(font).height();
    if (line > pixels) {
        font.setPixelSize(std::max(1, pixels * pixels / line));
    }
    while (font.pixelSize() > 1 && QFontMetrics(font).height() > pixels) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

}  // namespace

// The grid gets stretch factor 1 and the panel 0, so extra window height goes to the grid. The
// panel's height then feeds ApplyEntryFonts.
T_LogForm::T_LogForm(Settings& settings, EntryLine& entry, QWidget* parent)
    : QWidget(parent), settings_(settings), entry_(entry) {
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
    layout->addWidget(splitter_, 1);
    BuildStatusLine();

    connect(grid_, &TKavloDBGrid::EditRequested, this, &T_LogForm::EditCurrentQso);
    connect(grid_, &TKavloDBGrid::RowDeleted, &entry_, &EntryLine::LogRowDeleted);
    connect(grid_, &TKavloDBGrid::AnnounceSpotRequested, this,
            &T_LogForm::AnnounceSelectedQsoRequested);
    connect(grid_, &TKavloDBGrid::SendSkedInfoRequested, this,
            &T_LogForm::SendSkedInfoOfSelectedQsoRequested);
    entryPopup_ = new EntryLinePopup(this);
    entryPopup_->Attach({time_, call_, sentRst_, sentNumber_, receivedRst_, receivedNumber_,
                         exchange_, locator_});
    connect(entryPopup_, &EntryLinePopup::AddToBandMapRequested, this,
            &T_LogForm::AddToBandMapRequested);
    connect(entryPopup_, &EntryLinePopup::SendSkedInfoRequested, this,
            &T_LogForm::SendSkedInfoRequested);
    // The form's eventFilter sees events from the grid's viewport, the entry panel, the band box
    // and each entry field.
    grid_->viewport()->installEventFilter(this);
    // The layout file must be set before RestoreLayout reads from it.
    grid_->SetLayoutFile(&settings_.File());
    grid_->RestoreLayout();
    entryPanel_->installEventFilter(this);

    // Switching away from the application drops the highlight colours, and returning restores
    // them. highlighted_ is a QPointer, so a destroyed field is simply skipped.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (highlighted_) {
                    Highlight(highlighted_, state == Qt::ApplicationActive);
                }
            });

    // Default dialogs, which SetEditNumberDialog and SetNoteDialog can replace.
    editNumberDialog_ = [this](int suggested) {
        return TEditQsoNumberDialog::Ask(suggested, this);
    };
    noteDialog_ = [this](const QString& note) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("Add a note"), QStringLiteral("Enter note:"),
                                  QLineEdit::Normal, note, &ok);
        // Cancel gives nullopt; an accepted empty text is still a value.
        return ok ? std::optional<QString>(text) : std::nullopt;
    };

    // Signals are connected before the initial state is drawn. LogAttached or LogDetached is
    // called directly here to match whether a log is already open.
    ConnectEntryLine();
    ApplyOptions();
    if (entry_.LogOpen()) {
        LogAttached();
    } else {
        LogDetached();
    }
}

T_LogForm::~T_LogForm() = default;

// layout() is statically cast without a check, so this relies on the constructor's QVBoxLayout
// existing already.
void T_LogForm::BuildTopRow() {
    auto* row = new QHBoxLayout;
    band_ = new QComboBox(this);
    band_->setObjectName(QStringLiteral("Band"));
    band_->setEditable(false);
    band_->installEventFilter(this);
    // activated fires only on a user choice, not on setCurrentIndex. ShowBand and ShowBands can
    // therefore reposition the box without sending the band back to the entry line.
    connect(band_, &QComboBox::activated, this, [this](int position) {
        entry_.SelectBandAt(position);
        RequestFocus(call_);
    });
    frequency_ = new QLabel(this);
    frequency_->setObjectName(QStringLiteral("LabelFrequency"));
    // Apart from the score that follows it on the row.
    frequency_->setContentsMargins(0, 0, 8, 0);
    // Stays hidden until FrequencyChanged reports a non-zero radio frequency.
    frequency_->hide();
    score_ = new QLabel(this);
    score_->setObjectName(QStringLiteral("LabelODX"));
    row->addWidget(band_);
    row->addWidget(frequency_);
    row->addWidget(score_, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The panel has no layout. Each control is positioned by PlaceFieldsUnderColumns and sized by
// ApplyEntryFonts.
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
    mode_->addItems(EntryLine::Modes());
    mode_->lineEdit()->setMaxLength(4);
    qrb_ = new QLabel(entryPanel_);
    qrb_->setObjectName(QStringLiteral("QSO_distance"));
    qtf_ = new QLabel(entryPanel_);
    qtf_->setObjectName(QStringLiteral("QSO_azimuth"));
    dupeMark_ = new QLabel(entryPanel_);
    dupeMark_->setObjectName(QStringLiteral("Duplicate_QSO"));
    dupeMark_->hide();

    // Every field is click-focus only, so Tab skips it. The four stops below are then upgraded to
    // StrongFocus.
    for (QWidget* field : EntryFields()) {
        field->installEventFilter(this);
        field->setFocusPolicy(Qt::ClickFocus);
    }
    // The editable combo's key presses go to its line edit, so that widget needs the filter as
    // well.
    mode_->lineEdit()->installEventFilter(this);
    // Tab, Space and Enter stop only on these.
    for (QWidget* stop : {static_cast<QWidget*>(call_), static_cast<QWidget*>(receivedNumber_),
                          static_cast<QWidget*>(exchange_), static_cast<QWidget*>(locator_)}) {
        stop->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget::setTabOrder(call_, receivedNumber_);
    QWidget::setTabOrder(receivedNumber_, exchange_);
    QWidget::setTabOrder(exchange_, locator_);

    // textEdited fires only for user edits, so the setText here does not re-enter this lambda.
    // setText moves the caret to the end, so the caret is put back. Example: typing "dl1" shows
    // "DL1" with the caret where it was.
    connect(call_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = call_->cursorPosition();
            call_->setText(upper);
            call_->setCursorPosition(caret);
        }
    });
    // textChanged also fires for programmatic setText, so TakeCall and ClearEntry run the call
    // check too.
    connect(call_, &QLineEdit::textChanged, this, &T_LogForm::CallChange);
    connect(locator_, &QLineEdit::textChanged, this, &T_LogForm::LocatorChange);
    // Typed modes reach the entry line in upper case; picking an item sends its text unchanged.
    connect(mode_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { entry_.SetMode(text.toUpper()); });
    connect(mode_, &QComboBox::activated, this, [this] { entry_.SetMode(mode_->currentText()); });
    // grid_ already exists at this point, so the grid's columns are switched as well.
    ApplyContestLayout();
}

// The band strip and the red message share the line; ShowStatus shows exactly one of them.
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
    // Below the entry line, one text line high whether it shows the band strip, a message or
    // nothing, so that nothing above it moves when a message comes or goes.
    status->setFixedHeight(status->fontMetrics().height() + 2);
    static_cast<QVBoxLayout*>(layout())->addWidget(status);
}

// The nine input widgets, in entry-line order. The distance, bearing and duplicate labels are not
// included.
QList<QWidget*> T_LogForm::EntryFields() const {
    return {time_,           call_,     sentRst_, sentNumber_, receivedRst_,
            receivedNumber_, exchange_, locator_, mode_};
}

// The exchange of contest type 2: the year of the first licence; no received number, no locator.
void T_LogForm::ApplyContestLayout() {
    // Runs at construction and on every ShowMode, with the same result each time whatever the
    // mode.
    exchange_->show();
    receivedNumber_->hide();
    locator_->hide();
    qrb_->hide();
    qtf_->hide();
    if (grid_ != nullptr) {
        grid_->ApplyContestLayout();
    }
}

// Sizes come from the panel height. Example: at the 45 px minimum, the large fields aim for a 36
// px line and the small ones for 33 px. Each field is then fixed at its measured line height plus
// kFieldFrame. Below a 15 px panel, the small fields clamp to kSmallestLine.
void T_LogForm::ApplyEntryFonts() {
    const int height = entryPanel_->height();
    const auto setHeight = [](QWidget* widget, int pixels) {
        const QFont font = WithLineHeight(widget->font(), std::max(pixels, kSmallestLine));
        widget->setFont(font);
        widget->setFixedHeight(QFontMetrics(font).height() + kFieldFrame);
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

// A new family changes the font metrics, so the sizes are recomputed first. Content widths change
// too, so the fields are placed again afterwards.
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
    PlaceFieldsUnderColumns();
}

// Grid placements are matched to controls by field name. A name missing from the table yields
// nullptr from value() and is skipped.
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
    // A control is never narrower than its longest content: a column too narrow for its
    // control is widened, so the control still sits under it and the next ones stay under
    // theirs.
    bool widened = false;
    for (const EntryPlacement& placement : placements) {
        if (QWidget* control = counterparts.value(placement.field)) {
            // Example: a control needing 60 px under a 50 px column gives shortBy 10, and the
            // column grows to 60.
            const int shortBy = EntryContentWidth(placement.field, *control) - placement.width;
            if (shortBy > 0) {
                const int column = TKavloDBGrid::ColumnOf(placement.field);
                grid_->setColumnWidth(column, grid_->columnWidth(column) + shortBy);
                widened = true;
            }
        }
    }
    // Widening one column shifts every column to its right, so the placements are fetched again
    // when anything grew. Each control keeps its own height and sits at y = 1.
    for (const EntryPlacement& placement : widened ? grid_->EntryPlacements() : placements) {
        if (QWidget* control = counterparts.value(placement.field)) {
            control->setGeometry(placement.left, 1, placement.width, control->height());
        }
    }
}

// Input fields take the window colour as background and the stored input colour as text. The sent
// number has its own pair of colours.
void T_LogForm::ApplyOptions() {
    const QColor input = StoredColor(settings_.Integer(setting::ColorInputFont));
    QPalette palette = this->palette();
    for (QWidget* field : EntryFields()) {
        QPalette fieldPalette = field->palette();
        fieldPalette.setColor(QPalette::Base, palette.color(QPalette::Window));
        fieldPalette.setColor(QPalette::Text, input);
        field->setPalette(fieldPalette);
    }
    // The distance and bearing shown beside the entry line are written in the same colour.
    for (QLabel* label : {qrb_, qtf_}) {
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, input);
        label->setPalette(labelPalette);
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
    // Resetting the palettes above cleared the focus colours, so the focused field is highlighted
    // again.
    if (highlighted_) {
        Highlight(highlighted_, true);
    }
}

void T_LogForm::ConnectEntryLine() {
    connect(&entry_, &EntryLine::LogAttached, this, &T_LogForm::LogAttached);
    connect(&entry_, &EntryLine::LogDetached, this, &T_LogForm::LogDetached);
    connect(&entry_, &EntryLine::BandsChanged, this, &T_LogForm::ShowBands);
    connect(&entry_, &EntryLine::BandChanged, this, &T_LogForm::ShowBand);
    connect(&entry_, &EntryLine::ModeChanged, this, &T_LogForm::ShowMode);
    connect(&entry_, &EntryLine::BrowsingChanged, this, &T_LogForm::ShowBrowsing);
    connect(&entry_, &EntryLine::LogMoved, this, &T_LogForm::SyncGrid);
    // The score label shows the entry line's text unchanged.
    connect(&entry_, &EntryLine::ScoreLineChanged, score_, &QLabel::setText);
    connect(&entry_, &EntryLine::StatusMessage, this, &T_LogForm::ShowStatus);
    connect(&entry_, &EntryLine::EditStarted, this, &T_LogForm::FillFromQso);
    // An abandoned edit re-enables the grid and resets the entry line.
    connect(&entry_, &EntryLine::EditAbandoned, this, [this] {
        grid_->setEnabled(true);
        ClearEntry();
    });
    connect(&entry_, &EntryLine::ClockTimeChanged, time_, &QLineEdit::setText);
    connect(&entry_, &EntryLine::NextNumberChanged, this,
            [this](int number) { sentNumber_->setText(QString::number(number)); });
    connect(&entry_, &EntryLine::FrequencyChanged, this, [this](double kHz) {
        frequency_->setText(FrequencyText(kHz));
        // The text is always updated, but the label shows only while the radio frequency is
        // non-zero.
        frequency_->setVisible(entry_.RadioFrequencyKHz() != 0);
        // Red while the radio is on a frequency the contest has no band for.
        QPalette colours = palette();
        if (entry_.FrequencyOutsideBands()) {
            colours.setColor(QPalette::WindowText, Qt::red);
        }
        frequency_->setPalette(colours);
    });
    connect(&entry_, &EntryLine::Ticked, this, [this] {
        // Sends the sent number prefixed with '#', together with the current UTC time as hh:mm:ss.
        emit ClockTicked(u'#' + sentNumber_->text(),
                         entry_.UtcNow().time().toString(QStringLiteral("hh:mm:ss")));
    });
    connect(&entry_, &EntryLine::DateTimeDialogRequested, this, [this] {
        QDate date = entry_.Date();
        // The date comes from the entry line and the time from the field. The dialog edits both by
        // reference. With no dialog set, or on cancel, nothing changes.
        QTime time = QTime::fromString(time_->text(), QStringLiteral("hh:mm"));
        if (dateTimeDialog_ && dateTimeDialog_(date, time)) {
            entry_.SetDateTime(date, time);
        }
    });
    // A double click re-emits through the entry line's signal, which reaches the lambda above.
    connect(time_, &TTimeEdit::DoubleClicked, &entry_, &EntryLine::DateTimeDialogRequested);
}

// Mode is set with signals blocked, so opening a log does not send it back as a user edit.
// ClearEntry comes last because it does nothing unless LogOpen is true.
void T_LogForm::LogAttached() {
    previousWasDupe_ = false;
    setWindowTitle(QStringLiteral("Log"));
    grid_->SetTable(&entry_.LogTable());
    ShowBands();
    {
        const QSignalBlocker blocker(mode_);
        mode_->setCurrentText(entry_.Mode());
    }
    entryPanel_->setEnabled(true);
    band_->setEnabled(true);
    ClearEntry();
}

// The no-log state: entry line disabled, the caption asking for a contest.
void T_LogForm::LogDetached() {
    // Clearing the band list with signals blocked keeps index-change signals from firing on the
    // empty box.
    grid_->SetTable(nullptr);
    {
        const QSignalBlocker blocker(band_);
        band_->clear();
    }
    entryPanel_->setEnabled(false);
    band_->setEnabled(false);
    setWindowTitle(kNoLogCaption);
    score_->setText(kNoLogScore);
}

bool T_LogForm::LogOpen() const {
    return entry_.LogOpen();
}

// The list is rebuilt silently. The exchange field's length follows the contest's maximum.
void T_LogForm::ShowBands() {
    const QSignalBlocker blocker(band_);
    band_->clear();
    band_->addItems(entry_.Bands());
    band_->setCurrentIndex(entry_.BandPosition());
    exchange_->SetLength(entry_.ExchangeMaxLength());
}

// Repositions the band box, re-enables the grid and reruns the call check for a non-empty call.
void T_LogForm::ShowBand() {
    {
        const QSignalBlocker blocker(band_);
        band_->setCurrentIndex(entry_.BandPosition());
    }
    grid_->setEnabled(true);
    if (!call_->text().isEmpty()) {
        CallChange();
    }
}

void T_LogForm::ShowMode(const QString& mode) {
    // A mode not in the list is shown as edit text instead of being inserted, which matches
    // NoInsert.
    if (mode_->currentText() != mode) {
        const QSignalBlocker blocker(mode_);
        const int index = mode_->findText(mode);
        if (index >= 0) {
            mode_->setCurrentIndex(index);
        } else {
            mode_->setCurrentText(mode);
        }
    }
    // Duplicates depend on the mode.
    CallChange();
    ReportDefaults defaults;
    // Only when the mode has report defaults are both RST fields resized and refilled. The lengths
    // are set before the texts, so each text fits its field.
    if (ReportDefaultsForMode(mode, defaults)) {
        sentRst_->SetLength(static_cast<int>(defaults.sent.size()));
        sentRst_->setText(defaults.sent);
        receivedRst_->SetLength(static_cast<int>(defaults.received.size()));
        receivedRst_->setText(defaults.received);
    }
    ApplyContestLayout();
    PlaceFieldsUnderColumns();
}

// Browsing shows the whole of each QSO; the layout of normal entry is stored when it starts and
// comes back, with the widths grown while browsing undone, when it ends.
void T_LogForm::ShowBrowsing(bool on) {
    if (on) {
        grid_->StoreLayout();
        grid_->SetBrowsing(true);
    } else {
        grid_->SetBrowsing(false);
        grid_->RestoreLayout();
    }
}

void T_LogForm::SyncGrid() {
    grid_->SyncToTable();
}

void T_LogForm::StoreGridLayout() {
    // Outside normal entry mode, the current layout is not written.
    if (entry_.CurrentEntryMode() == EntryLine::EntryMode::Normal) {
        grid_->StoreLayout();
    }
}

// An empty text hides the message and brings back the band strip.
void T_LogForm::ShowStatus(const QString& text) {
    statusText_->setText(text);
    statusText_->setVisible(!text.isEmpty());
    strip_->setVisible(text.isEmpty());
}

QString T_LogForm::StatusMessage() const {
    return statusText_->text();
}

void T_LogForm::TakeCall(const QString& call) {
    call_->setText(call);
    FocusCallField();
}

void T_LogForm::FocusCallField() {
    RequestFocus(call_);
}

// Does nothing without an open log. The defaults are cut to two characters, and an empty setting
// leaves the field empty.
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
    // This setText also runs CallChange through textChanged; the caret is then placed after the
    // default prefix.
    call_->setText(defaultCall);
    call_->setCursorPosition(static_cast<int>(defaultCall.size()));
    dupeMark_->clear();
    entry_.SetMode(entry_.Mode());
    // The next serial is written, the focus goes to the start of the entry line, and listeners are
    // told that the multipliers may have changed.
    sentNumber_->setText(QString::number(entry_.NextNumber()));
    FocusEntryStart();
    emit MultipliersChanged();
}

void T_LogForm::RequestFocus(QWidget* field) {
    // Null, hidden or disabled targets, and a hidden form, are ignored. In this layout the locator
    // and received number are hidden, so they never take focus here.
    if (field != nullptr && isVisible() && field->isVisible() && field->isEnabled()) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void T_LogForm::FocusEntryStart() {
    // After the contest, entry starts at the time field; otherwise at the call.
    RequestFocus(entry_.CurrentEntryMode() == EntryLine::EntryMode::PostContest
                     ? static_cast<QWidget*>(time_)
                     : call_);
}

// The unhighlighted colours must match ApplyOptions. The sent number returns to its own pair, and
// every other field to window background with input text colour.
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
        // Caret at the end of the call. For the time field it goes before the last digit: "00:00"
        // gives 4, and an empty text gives 0 through max.
        call_->setCursorPosition(static_cast<int>(call_->text().size()));
    } else if (field == time_) {
        time_->setCursorPosition(std::max(0, static_cast<int>(time_->text().size()) - 1));
    } else if (field == mode_) {
        // Focusing the mode box opens its list at once.
        mode_->showPopup();
    }
}

void T_LogForm::FieldFocusOut(QWidget* field) {
    Highlight(field, false);
    // highlighted_ is cleared only if it still points at this field, so a focus-in that already
    // moved it is kept.
    if (highlighted_ == field) {
        highlighted_ = nullptr;
    }
    // The received number is normalized when it is left, and leaving the call runs LeaveCall.
    if (field == receivedNumber_) {
        receivedNumber_->setText(NormalizedReceivedNumber(receivedNumber_->text()));
    } else if (field == call_) {
        LeaveCall();
    }
}

}  // namespace orvanto
