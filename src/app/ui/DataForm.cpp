/*
 * Presents a contest header for editing in a modal, tabbed dialog with tabs for general data, the
 * responsible operator, band equipment, operator slots and comments. SetHeader spreads a
 * ContestHeader over the controls and Header gathers it back, while the band check boxes decide
 * which band tabs and comment tabs exist. Comments live in comments_, and the memo shows only the
 * entry at commentIndex_, so StoreComment must run before commentIndex_ changes or the memo's
 * edits are lost. Every close goes through done and CloseQuery, which refuse until the required
 * fields are valid. The defaults buttons read or write sections of the file passed to the
 * constructor.
 */
#include "app/ui/DataForm.h"

#include "app/ui/BandData.h"
#include "app/ui/OperatorSlot.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace orvanto {

namespace {

const QString kCommentFileFilter = QStringLiteral("Text file (*.txt)");

// A required field's label: red while the field is missing, else black.
void SetCaptionColour(QWidget* widget, bool missing) {
    // The palette is copied, changed and set back; the widget's own palette is then what its
    // children inherit, which is why the band check boxes set theirs explicitly.
    QPalette palette = widget->palette();
    const QColor colour = missing ? QColor(Qt::red) : QColor(Qt::black);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);  // some styles draw group captions with it
    widget->setPalette(palette);
}

QLineEdit* NewEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption,
                 QWidget* buddy = nullptr) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // With auto-default off, a focused push button does not take over Enter, which stays with the
    // dialog's OK.
    button->setAutoDefault(false);
    return button;
}

QDateEdit* NewDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// Keeps what is typed or set in upper case.
void HoldUpperCase(QLineEdit* edit) {
    // Upper-casing calls setText, which fires textChanged again; by then the text is already upper
    // case, so the handler stops. setText moves the caret to the end, so it is saved and restored:
    // typing s in front of 5 gives S5 with the caret after S.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(caret);
        }
    });
}

// The text of a memo holds each line followed by a line break, so an empty last line
// survives being shown and read back.
QString MemoText(const QStringList& lines) {
    // Example: [a, empty] becomes a, newline, newline; an empty list gives an empty text rather
    // than a lone line break.
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

// Windows line breaks are folded to newlines first. split always yields at least one element, so
// last is valid; dropping a final empty element undoes MemoText, e.g. a, newline, newline splits
// to [a, empty, empty] and returns [a, empty], while an empty text returns an empty list.
QStringList TextLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace

T_DataForm::T_DataForm(const QString& defaultsFile, QWidget* parent)
    : QDialog(parent), defaultsFile_(defaultsFile) {
    setObjectName(QStringLiteral("_DataForm"));
    setWindowTitle(QStringLiteral("User information"));
    setModal(true);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    pageControl_->addTab(CreateGeneralTab(), QStringLiteral("Contest information"));
    pageControl_->addTab(CreateResponsibleTab(), QStringLiteral("Responsible operator"));
    pageControl_->addTab(CreateBandsTab(), QStringLiteral("Band info"));
    pageControl_->addTab(CreateOperatorsTab(), QStringLiteral("Operators"));
    pageControl_->addTab(CreateCommentsTab(), QStringLiteral("Comments"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl_);
    layout->addWidget(buttons);

    // Every tab must exist before this, because the toggled handler it fires updates the band
    // tabs, stores the memo and rebuilds the comment tabs. The last band starts on because
    // ContestTypeChange leaves only its check box visible.
    frequency_[kBandCount - 1]->setChecked(true);
    pageControl_->setCurrentIndex(0);
    UpdateBandTabs();
    // No toggle drives the field labels, so this colours the empty required fields red from the
    // start.
    UpdateFieldLabels();
    RebuildCommentTabs();
    ShowCurrentComment();
}

QWidget* T_DataForm::CreateGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabGeneral"));

    contestName_ = NewEdit(tab, QStringLiteral("ContestName"));
    dateStart_ = NewDateEdit(tab, QStringLiteral("DateStart"));
    dateEnd_ = NewDateEdit(tab, QStringLiteral("DateEnd"));
    call_ = NewEdit(tab, QStringLiteral("Call"));
    HoldUpperCase(call_);
    wwlSent_ = new TLocatorEdit(tab);
    wwlSent_->setObjectName(QStringLiteral("WWL_sent"));
    // Six characters at most, the length that CloseQuery and UpdateFieldLabels require.
    wwlSent_->setMaxLength(6);
    adress1_ = NewEdit(tab, QStringLiteral("Adress1"));
    adress2_ = NewEdit(tab, QStringLiteral("Adress2"));
    radioClub_ = NewEdit(tab, QStringLiteral("RadioClub"));
    contestType_ = new QComboBox(tab);
    contestType_->setObjectName(QStringLiteral("ContestType"));
    contestType_->addItem(kContestTypeName);
    // The filter swallows printable keys aimed at the selector; see eventFilter.
    contestType_->installEventFilter(this);
    team_ = NewEdit(tab, QStringLiteral("Team"));
    letnicaLicence_ = new TNREdit(tab);
    letnicaLicence_->setObjectName(QStringLiteral("LetnicaLicence"));
    // Two digits; the filter pads a single digit when focus leaves.
    letnicaLicence_->SetLength(2);
    letnicaLicence_->installEventFilter(this);

    labelContestName_ = NewLabel(tab, QStringLiteral("LabelContestName"),
                                 QStringLiteral("Contest name"), contestName_);
    labelDateStart_ =
        NewLabel(tab, QStringLiteral("LabelDateStart"), QStringLiteral("Start date"), dateStart_);
    labelDateEnd_ =
        NewLabel(tab, QStringLiteral("LabelDateEnd"), QStringLiteral("End date"), dateEnd_);
    labelCallSignUsed_ =
        NewLabel(tab, QStringLiteral("LabelCallSignUsed"), QStringLiteral("Call sign used"), call_);
    labelWWLUsed_ =
        NewLabel(tab, QStringLiteral("LabelWWLUsed"), QStringLiteral("Locator used"), wwlSent_);
    labelTeam_ = NewLabel(tab, QStringLiteral("LabelTeam"), QStringLiteral("Team"), team_);
    labelLetnicaLicence_ = NewLabel(tab, QStringLiteral("LabelLetnicaLicence"),
                                    QStringLiteral("Letnica prve licence:"), letnicaLicence_);
    // Shown by the contest type.
    for (QWidget* widget :
         {static_cast<QWidget*>(team_), static_cast<QWidget*>(labelTeam_),
          static_cast<QWidget*>(letnicaLicence_), static_cast<QWidget*>(labelLetnicaLicence_)}) {
        widget->hide();
    }
    // Until a date is set, its label asks for it.
    SetCaptionColour(labelDateStart_, true);
    SetCaptionColour(labelDateEnd_, true);

    auto* grid = new QGridLayout;
    grid->addWidget(labelContestName_, 0, 0);
    grid->addWidget(contestName_, 0, 1, 1, 3);
    grid->addWidget(labelDateStart_, 1, 0);
    grid->addWidget(dateStart_, 1, 1);
    grid->addWidget(labelDateEnd_, 1, 2);
    grid->addWidget(dateEnd_, 1, 3);
    grid->addWidget(labelCallSignUsed_, 2, 0);
    grid->addWidget(call_, 2, 1);
    grid->addWidget(labelWWLUsed_, 2, 2);
    grid->addWidget(wwlSent_, 2, 3);
    grid->addWidget(
        NewLabel(tab, QStringLiteral("LabelAdress"),
                 QStringLiteral("Address lines from where the contest took place"), adress1_),
        3, 0, 1, 4);
    grid->addWidget(adress1_, 4, 0, 1, 4);
    grid->addWidget(adress2_, 5, 0, 1, 4);
    grid->addWidget(
        NewLabel(tab, QStringLiteral("LabelRadioClub"), QStringLiteral("Radio club"), radioClub_),
        6, 0);
    grid->addWidget(radioClub_, 6, 1);
    grid->addWidget(NewLabel(tab, QStringLiteral("LabelContestType"),
                             QStringLiteral("Contest type"), contestType_),
                    6, 2);
    grid->addWidget(contestType_, 6, 3);
    grid->addWidget(labelTeam_, 7, 0);
    grid->addWidget(team_, 7, 1);
    grid->addWidget(labelLetnicaLicence_, 7, 2);
    grid->addWidget(letnicaLicence_, 7, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* load =
        NewButton(tab, QStringLiteral("LoadDefaultGeneral"), QStringLiteral("Load default"));
    auto* store =
        NewButton(tab, QStringLiteral("StoreDefaultGeneral"), QStringLiteral("Set as default"));
    buttons->addWidget(load);
    buttons->addWidget(store);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(contestName_, &QLineEdit::textChanged, this, &T_DataForm::UpdateFieldLabels);
    connect(call_, &QLineEdit::textChanged, this, &T_DataForm::UpdateFieldLabels);
    // Besides recolouring the labels, passes on at most the first six characters as the own
    // locator.
    connect(wwlSent_, &QLineEdit::textChanged, this, [this](const QString& locator) {
        UpdateFieldLabels();
        emit OwnLocatorChanged(locator.left(6));
    });
    // After any date change the label stays black; CloseQuery checks no dates, so nothing turns it
    // red again.
    connect(dateStart_, &QDateEdit::dateChanged, this,
            [this] { SetCaptionColour(labelDateStart_, false); });
    connect(dateEnd_, &QDateEdit::dateChanged, this,
            [this] { SetCaptionColour(labelDateEnd_, false); });
    // Connected to the index signal, yet ContestTypeChange ignores the index and also runs on
    // every programmatic show.
    connect(contestType_, &QComboBox::currentIndexChanged, this, &T_DataForm::ContestTypeChange);
    connect(load, &QPushButton::clicked, this, &T_DataForm::LoadDefaultGeneral);
    connect(store, &QPushButton::clicked, this, &T_DataForm::StoreDefaultGeneral);
    return tab;
}

QWidget* T_DataForm::CreateResponsibleTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabResponsible"));
    rName_ = NewEdit(tab, QStringLiteral("RName"));
    rCallSign_ = NewEdit(tab, QStringLiteral("RCallSign"));
    rAdress1_ = NewEdit(tab, QStringLiteral("RAdress1"));
    rAdress2_ = NewEdit(tab, QStringLiteral("RAdress2"));
    rPostalCode_ = NewEdit(tab, QStringLiteral("RPostalCode"));
    rCity_ = NewEdit(tab, QStringLiteral("RCity"));
    rCountry_ = NewEdit(tab, QStringLiteral("RCountry"));
    rPhone_ = NewEdit(tab, QStringLiteral("RPhone"));
    rHBBS_ = NewEdit(tab, QStringLiteral("RHBBS"));

    // Each pair is an edit and its caption; the second address line has an empty caption so it
    // reads as the first line's continuation, and label names come from edit names, e.g. RCity
    // gives LabelRCity.
    const std::pair<QLineEdit*, QString> rows[] = {
        {rName_, QStringLiteral("Name")},
        {rCallSign_, QStringLiteral("Call sign")},
        {rAdress1_, QStringLiteral("Address")},
        {rAdress2_, QString()},
        {rPostalCode_, QStringLiteral("Postal code")},
        {rCity_, QStringLiteral("City")},
        {rCountry_, QStringLiteral("Country")},
        {rPhone_, QStringLiteral("Phone number")},
        {rHBBS_, QStringLiteral("Electronic address (E-mail/BBS address)")},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [edit, caption] : rows) {
        grid->addWidget(NewLabel(tab, QStringLiteral("Label") + edit->objectName(), caption, edit),
                        row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* load =
        NewButton(tab, QStringLiteral("LoadDefaultResponsible"), QStringLiteral("Load default"));
    auto* save =
        NewButton(tab, QStringLiteral("SaveDefaultResponsible"), QStringLiteral("Set as default"));
    buttons->addWidget(load);
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(load, &QPushButton::clicked, this, &T_DataForm::LoadDefaultResponsible);
    connect(save, &QPushButton::clicked, this, &T_DataForm::SaveDefaultResponsible);
    return tab;
}

QWidget* T_DataForm::CreateBandsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabBands"));

    groupBands_ = new QGroupBox(QStringLiteral("Bands"), tab);
    groupBands_->setObjectName(QStringLiteral("GroupBands"));
    auto* checks = new QGridLayout(groupBands_);
    pageControlBands_ = new QTabWidget(tab);
    pageControlBands_->setObjectName(QStringLiteral("PageControlBands"));
    // Taken before any caption colouring, as the neutral colours the check boxes keep.
    const QPalette normal = groupBands_->palette();
    for (int n = 1; n <= kBandCount; ++n) {
        auto* check = new QCheckBox(BandLabel(n), groupBands_);
        check->setObjectName(QStringLiteral("Frequency%1").arg(n));
        // The check boxes keep their colours when the group's caption turns red.
        QPalette own = check->palette();
        own.setColor(QPalette::WindowText, normal.color(QPalette::WindowText));
        own.setColor(QPalette::Text, normal.color(QPalette::Text));
        check->setPalette(own);
        // Eight check boxes per row: band n goes to row (n-1)/8 and column (n-1)%8, so band 9
        // starts the second row at column 0.
        checks->addWidget(check, (n - 1) / 8, (n - 1) % 8);
        frequency_[n - 1] = check;
        // Order matters: the memo is stored under the old comment index before the comment tabs
        // are rebuilt for the new set of bands, and only then is the current entry shown.
        connect(check, &QCheckBox::toggled, this, [this] {
            UpdateBandTabs();
            StoreComment();
            RebuildCommentTabs();
            ShowCurrentComment();
        });

        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabBand%1").arg(n));
        auto* frame = new T_BandData(n, page);
        frame->setObjectName(QStringLiteral("Band%1").arg(n));
        // Every frame uses this dialog's defaults file, and this dialog shows its write failures.
        frame->SetDefaultsFile(defaultsFile_);
        connect(frame, &T_BandData::DefaultsWriteFailed, this, &T_DataForm::ShowError);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(frame);
        // Tab n-1 holds band n, the index match that UpdateBandTabs and CloseQuery rely on.
        pageControlBands_->addTab(page, BandLabel(n));
        bands_[n - 1] = frame;
    }

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(groupBands_);
    layout->addWidget(pageControlBands_, 1);
    return tab;
}

QWidget* T_DataForm::CreateOperatorsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabOperators"));
    auto* group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("GroupOperators"));
    for (int n = 1; n <= kOperatorSlots; ++n) {
        operators_[n - 1] = new TOperator(n, group);
    }
    // Rows of three slots, rounded up; e.g. 12 slots give 4 rows and a minimum height of 3*25+44 =
    // 119, next to a fixed minimum width of 435.
    const int rows = (kOperatorSlots + 2) / 3;
    group->setMinimumSize(2 * 140 + 70 + 75 + 10, (rows - 1) * 25 + 10 + 24 + 10);

    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("BtnOperatorsCheckAll"), QStringLiteral("All")},
        {QStringLiteral("BtnOperatorsClearAll"), QStringLiteral("None")},
        {QStringLiteral("BtnOperatorsEmptyAll"), QStringLiteral("Empty")},
        {QStringLiteral("BtnOperatorsSort"), QStringLiteral("Sort")},
        {QStringLiteral("BtnLoadDefaultOperators"), QStringLiteral("Load default")},
        {QStringLiteral("BtnSetAsDefaultOperators"), QStringLiteral("Set as default")},
    };
    // Parallel to captions: button i runs actions[i], so both lists must keep the same order and
    // length.
    void (T_DataForm::*const actions[])() = {
        &T_DataForm::OperatorsCheckAll,    &T_DataForm::OperatorsClearAll,
        &T_DataForm::OperatorsEmptyAll,    &T_DataForm::OperatorsSort,
        &T_DataForm::LoadDefaultOperators, &T_DataForm::SetAsDefaultOperators};
    auto* buttons = new QHBoxLayout;
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        auto* button = NewButton(tab, captions[i].first, captions[i].second);
        connect(button, &QPushButton::clicked, this, actions[i]);
        buttons->addWidget(button);
        // The stretch after the fourth button, Sort, pushes the two defaults buttons to the right
        // edge.
        if (i == 3) {
            buttons->addStretch(1);
        }
    }

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget* T_DataForm::CreateCommentsTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabComments"));
    checkSameCommentForAllBands_ = new QCheckBox(QStringLiteral("Same coment for all bands"), tab);
    checkSameCommentForAllBands_->setObjectName(QStringLiteral("CheckSameCommentForAllBands"));
    checkSameCommentForAllBands_->setChecked(true);
    tabControlComments_ = new QTabBar(tab);
    tabControlComments_->setObjectName(QStringLiteral("TabControlComments"));
    tabControlComments_->setExpanding(false);
    comment_ = new QPlainTextEdit(tab);
    comment_->setObjectName(QStringLiteral("Comment"));
    comment_->installEventFilter(this);

    auto* load =
        NewButton(tab, QStringLiteral("BtnLoadComment"), QStringLiteral("Load from txt file"));
    auto* save =
        NewButton(tab, QStringLiteral("BtnSaveComment"), QStringLiteral("Save to txt file"));
    auto* clear =
        NewButton(tab, QStringLiteral("BtnClearComment"), QStringLiteral("Clear comment"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(clear);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(checkSameCommentForAllBands_);
    layout->addWidget(tabControlComments_);
    layout->addWidget(comment_, 1);
    layout->addLayout(buttons);

    connect(checkSameCommentForAllBands_, &QCheckBox::clicked, this, &T_DataForm::SameCommentClick);
    // When the tab changes, commentIndex_ still names the old tab, so StoreComment saves the memo
    // there before ShowCurrentComment switches to the new entry.
    connect(tabControlComments_, &QTabBar::currentChanged, this, [this] {
        StoreComment();
        ShowCurrentComment();
    });
    connect(load, &QPushButton::clicked, this, &T_DataForm::LoadComment);
    connect(save, &QPushButton::clicked, this, &T_DataForm::SaveComment);
    connect(clear, &QPushButton::clicked, this, &T_DataForm::ClearComment);
    return tab;
}

// --- The header in the controls ---

void T_DataForm::SetHeader(const ContestHeader& header) {
    ShowGeneral(header);
    ShowResponsible(header);
    for (int n = 1; n <= kBandCount; ++n) {
        // Each changed band check box fires its toggled handler, which rebuilds the band and
        // comment tabs once per change.
        frequency_[n - 1]->setChecked(header.Band(n).Band);
        bands_[n - 1]->SetEquipment(header.Band(n));
    }
    ShowOperators(header);
    // The comments replace what the dialog held; nothing of the memo is kept.
    comments_ = header.Comments;
    checkSameCommentForAllBands_->setChecked(header.SameCommentForAllBands);
    RebuildCommentTabs();
    ShowCurrentComment();
}

ContestHeader T_DataForm::Header() const {
    ContestHeader header;
    ReadGeneralInto(header);
    ReadResponsibleInto(header);
    for (int n = 1; n <= kBandCount; ++n) {
        BandEquipment equipment = bands_[n - 1]->Equipment();
        equipment.Band = frequency_[n - 1]->isChecked();
        header.Band(n) = equipment;
    }
    ReadOperatorsInto(header);
    header.Comments = comments_;
    // The memo may hold edits not yet stored, and this method is const, so they are laid over a
    // copy of comments_ instead of going through StoreComment.
    header.Comments[commentIndex_] = MemoLines();
    header.SameCommentForAllBands = checkSameCommentForAllBands_->isChecked();
    return header;
}

void T_DataForm::ShowGeneral(const ContestHeader& h) {
    contestName_->setText(h.ContestName);
    dateStart_->setDate(h.DateStart);
    dateEnd_->setDate(h.DateEnd);
    call_->setText(h.Call);
    wwlSent_->setText(h.WWL_sent);
    adress1_->setText(h.Adress1);
    adress2_->setText(h.Adress2);
    radioClub_->setText(h.RadioClub);
    // An index outside the selector's items, e.g. -1 or one past the last, falls back to the first
    // item.
    contestType_->setCurrentIndex(
        h.ContestType >= 0 && h.ContestType < contestType_->count() ? h.ContestType : 0);
    team_->setText(h.Team);
    letnicaLicence_->setText(h.LetnicaLicence);
}

void T_DataForm::ReadGeneralInto(ContestHeader& h) const {
    h.ContestName = contestName_->text();
    h.DateStart = dateStart_->date();
    h.DateEnd = dateEnd_->date();
    h.Call = call_->text();
    h.WWL_sent = wwlSent_->text();
    h.Adress1 = adress1_->text();
    h.Adress2 = adress2_->text();
    h.RadioClub = radioClub_->text();
    h.ContestType = contestType_->currentIndex();
    h.Team = team_->text();
    h.LetnicaLicence = letnicaLicence_->text();
}

void T_DataForm::ShowResponsible(const ContestHeader& h) {
    rName_->setText(h.RName);
    rCallSign_->setText(h.RCallSign);
    rAdress1_->setText(h.RAdress1);
    rAdress2_->setText(h.RAdress2);
    rPostalCode_->setText(h.RPostalCode);
    rCity_->setText(h.RCity);
    rCountry_->setText(h.RCountry);
    rPhone_->setText(h.RPhone);
    rHBBS_->setText(h.RHBBS);
}

void T_DataForm::ReadResponsibleInto(ContestHeader& h) const {
    h.RName = rName_->text();
    h.RCallSign = rCallSign_->text();
    h.RAdress1 = rAdress1_->text();
    h.RAdress2 = rAdress2_->text();
    h.RPostalCode = rPostalCode_->text();
    h.RCity = rCity_->text();
    h.RCountry = rCountry_->text();
    h.RPhone = rPhone_->text();
    h.RHBBS = rHBBS_->text();
}

void T_DataForm::ShowOperators(const ContestHeader& h) {
    for (int n = 0; n < kOperatorSlots; ++n) {
        operators_[n]->SetSlot(h.Operators[n]);
    }
}

void T_DataForm::ReadOperatorsInto(ContestHeader& h) const {
    for (int n = 0; n < kOperatorSlots; ++n) {
        h.Operators[n] = operators_[n]->Slot();
    }
}

// --- Closing, contest type, bands, labels ---

void T_DataForm::done(int result) {
    // The requested result is ignored: OK, Escape and any reject all end here, and the dialog
    // closes only once CloseQuery passes, always as Accepted.
    Q_UNUSED(result);
    if (CloseQuery()) {
        QDialog::done(QDialog::Accepted);
    }
}

bool T_DataForm::CloseQuery() {
    // Each failure switches to the first tab, turns the label red, focuses the field and returns
    // false; the checks run in order, so only the first missing field is pointed out.
    const auto missing = [this](QLabel* label, QWidget* field) {
        pageControl_->setCurrentIndex(0);
        SetCaptionColour(label, true);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (call_->text().isEmpty()) {
        return missing(labelCallSignUsed_, call_);
    }
    if (contestName_->text().isEmpty()) {
        return missing(labelContestName_, contestName_);
    }
    // A hidden locator field is not required.
    if (wwlSent_->text().size() < 6 && !wwlSent_->isHidden()) {
        return missing(labelWWLUsed_, wwlSent_);
    }
    if (std::none_of(frequency_.begin(), frequency_.end(),
                     [](const QCheckBox* check) { return check->isChecked(); })) {
        // The group's parent widget is the bands tab built in CreateBandsTab.
        pageControl_->setCurrentWidget(groupBands_->parentWidget());
        SetCaptionColour(groupBands_, true);
        // Focus goes to the first visible check box, after ContestTypeChange the last band's; if
        // none is visible, focus is left where it is.
        const auto first = std::find_if(frequency_.begin(), frequency_.end(),
                                        [](const QCheckBox* check) { return !check->isHidden(); });
        if (first != frequency_.end()) {
            (*first)->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // A worked band's oscillator frequency must be a number, or the header could not be
    // applied nor opened again.
    for (int n = 1; n <= kBandCount; ++n) {
        const QString oscillator = bands_[n - 1]->Equipment().OscilatorFrequency;
        if (frequency_[n - 1]->isChecked() && !OscillatorOffset(oscillator)) {
            pageControl_->setCurrentWidget(groupBands_->parentWidget());
            // Band n's page is tab n-1 of the band tabs.
            pageControlBands_->setCurrentIndex(n - 1);
            bands_[n - 1]->FocusOscilatorFrequency();
            ShowError(OscillatorFrequencyError(n, oscillator));
            return false;
        }
    }
    return true;
}

void T_DataForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program asks for, such as show or exec, apply the contest layout; spontaneous
    // ones from the window system, such as restoring a minimised window, do not.
    if (!event->spontaneous()) {
        ContestTypeChange();
    }
}

void T_DataForm::ContestTypeChange() {
    // The layout is fixed: the same code is emitted and the same widgets shown whatever the
    // selector holds.
    emit ContestTypeChanged(kContestTypeCode);
    for (QWidget* widget :
         {static_cast<QWidget*>(team_), static_cast<QWidget*>(labelTeam_),
          static_cast<QWidget*>(letnicaLicence_), static_cast<QWidget*>(labelLetnicaLicence_)}) {
        widget->show();
    }
    // Only the last band's frame switches to the contest's own fields.
    bands_[kBandCount - 1]->ShowContestFieldsOnly();
    // Hidden check boxes keep their state: bands of a stored header stay switched on.
    for (int n = 1; n < kBandCount; ++n) {
        frequency_[n - 1]->hide();
    }
    frequency_[kBandCount - 1]->show();
}

void T_DataForm::UpdateBandTabs() {
    bool any = false;
    for (int n = 0; n < kBandCount; ++n) {
        const bool on = frequency_[n]->isChecked();
        // A band's page is visible exactly while its box is checked, and the group caption turns
        // red when no band is checked.
        pageControlBands_->setTabVisible(n, on);
        any = any || on;
    }
    SetCaptionColour(groupBands_, !any);
}

void T_DataForm::UpdateFieldLabels() {
    SetCaptionColour(labelCallSignUsed_, call_->text().isEmpty());
    SetCaptionColour(labelContestName_, contestName_->text().isEmpty());
    // Red at five characters or fewer, matching CloseQuery's six-character rule.
    SetCaptionColour(labelWWLUsed_, wwlSent_->text().size() <= 5);
}

bool T_DataForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contestType_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Non-printing keys such as the arrows still reach the combo box, so its items can be
        // stepped through.
        if (!text.isEmpty() && text[0].isPrint()) {
            return true;  // the selector is chosen from, never typed into
        }
    } else if (watched == letnicaLicence_ && event->type() == QEvent::FocusOut) {
        const QString year = letnicaLicence_->text();
        // A single digit is padded, e.g. 7 becomes 07; empty or two-digit text is left alone.
        if (year.size() == 1) {
            letnicaLicence_->setText(u'0' + year);
        }
    } else if (watched == comment_ && event->type() == QEvent::FocusOut) {
        // Keeps comments_ current when the memo loses focus, e.g. when a button is pressed.
        StoreComment();
    }
    return QDialog::eventFilter(watched, event);
}

// --- Defaults file ---

template <typename Write>
void T_DataForm::WriteDefaults(Write write) {
    IniFile defaults(defaultsFile_);
    // The batch spans the whole write, and Finish decides whether an error is shown.
    IniFile::Batch batch(defaults);
    write(defaults);
    if (!batch.Finish()) {
        ShowError(QStringLiteral("Cannot write %1").arg(defaultsFile_));
    }
}

void T_DataForm::LoadDefaultGeneral() {
    const IniFile defaults(defaultsFile_);
    // Starting from Header means any field that ReadGeneral does not set keeps its value on
    // screen.
    ContestHeader header = Header();
    const ReadError error = ReadGeneral(defaults, header);
    if (!error.isEmpty()) {
        ShowGeneral(header);  // what was read before the faulty date stays
        ShowError(error);
        return;
    }
    // On success the contest name is emptied and both dates set to today, so these never come from
    // the defaults; setting the dates also turns their labels black.
    header.ContestName.clear();
    header.DateStart = QDate::currentDate();
    header.DateEnd = QDate::currentDate();
    ShowGeneral(header);
}

void T_DataForm::StoreDefaultGeneral() {
    const ContestHeader header = Header();
    WriteDefaults([&](IniFile& file) { WriteGeneral(file, header); });
}

void T_DataForm::LoadDefaultResponsible() {
    ContestHeader header = Header();
    ReadResponsibleOperator(IniFile(defaultsFile_), header);
    ShowResponsible(header);
}

void T_DataForm::SaveDefaultResponsible() {
    const ContestHeader header = Header();
    WriteDefaults([&](IniFile& file) { WriteResponsibleOperator(file, header); });
}

void T_DataForm::LoadDefaultOperators() {
    ContestHeader header = Header();
    ReadOperators(IniFile(defaultsFile_), header);
    ShowOperators(header);
}

void T_DataForm::SetAsDefaultOperators() {
    const ContestHeader header = Header();
    WriteDefaults([&](IniFile& file) { WriteOperators(file, header); });
}

// --- Operators ---

void T_DataForm::OperatorsCheckAll() {
    for (TOperator* slot : operators_) {
        // Ticks a slot only when it has a name, and unticks every empty slot.
        slot->CheckBox()->setChecked(!slot->Edit()->text().isEmpty());
    }
}

void T_DataForm::OperatorsClearAll() {
    for (TOperator* slot : operators_) {
        slot->CheckBox()->setChecked(false);
    }
}

void T_DataForm::OperatorsEmptyAll() {
    for (TOperator* slot : operators_) {
        slot->SetSlot(OperatorSlot{});
    }
}

void T_DataForm::OperatorsSort() {
    // A fresh header is enough: only its operator slots are filled, sorted by SortOperators and
    // shown back.
    ContestHeader header;
    ReadOperatorsInto(header);
    SortOperators(header);
    ShowOperators(header);
}

// --- Comments ---

int T_DataForm::CurrentCommentIndex() const {
    const int tab = tabControlComments_->currentIndex();
    // With no comment tabs the index is -1 and entry 0, the shared comment, is used; otherwise
    // BandIndex turns the tab's caption back into the entry index.
    return tab < 0 ? 0 : BandIndex(tabControlComments_->tabText(tab));
}

QStringList T_DataForm::MemoLines() const {
    return TextLines(comment_->toPlainText());
}

void T_DataForm::StoreComment() {
    // Writes the memo to the entry named by commentIndex_, which must still be the entry the memo
    // shows.
    comments_[commentIndex_] = MemoLines();
}

void T_DataForm::ShowCurrentComment() {
    // commentIndex_ is updated before the memo is filled, so later stores go to the entry now
    // shown.
    commentIndex_ = CurrentCommentIndex();
    comment_->setPlainText(MemoText(comments_[commentIndex_]));
}

void T_DataForm::RebuildCommentTabs() {
    // Removing and adding tabs fires currentChanged; blocking it stops that handler from storing
    // and showing during the rebuild, which the callers do themselves afterwards.
    const QSignalBlocker blocker(tabControlComments_);
    // Saved before the tabs go: a band tab whose number equals it is selected again, otherwise the
    // first tab added stays current.
    const int shown = commentIndex_;
    while (tabControlComments_->count() > 0) {
        tabControlComments_->removeTab(0);
    }
    if (checkSameCommentForAllBands_->isChecked()) {
        // In shared-comment mode there are no tabs, so CurrentCommentIndex returns 0.
        return;
    }
    for (int n = 1; n <= kBandCount; ++n) {
        if (frequency_[n - 1]->isChecked()) {
            const int tab = tabControlComments_->addTab(BandLabel(n));
            if (n == shown) {
                tabControlComments_->setCurrentIndex(tab);
            }
        }
    }
}

void T_DataForm::SameCommentClick() {
    // E.g. unchecking the box while the shared comment is shown stores it under entry 0, builds
    // one tab per checked band, and then shows the first checked band's own entry.
    StoreComment();
    RebuildCommentTabs();
    ShowCurrentComment();
}

void T_DataForm::LoadComment() {
    const QString fileName = ChooseCommentFileToLoad();
    // A cancelled dialog gives an empty name, and then nothing is read and the memo stays as it
    // was.
    if (!fileName.isEmpty() && QFile::exists(fileName)) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            // The file text goes through TextLines and MemoText, so its line breaks end up like
            // those of any memo text.
            comment_->setPlainText(MemoText(TextLines(DecodeText(file.readAll()))));
        } else {
            ShowError(QStringLiteral("Cannot open file %1").arg(fileName));
        }
    }
    // Runs whether or not a file was read, storing the memo under the current entry.
    StoreComment();
}

void T_DataForm::SaveComment() {
    const QString fileName = ChooseCommentFileToSave();
    if (fileName.isEmpty()) {
        return;
    }
    QString text;
    // Every line, the last included, ends with CR LF, and the whole text is encoded by
    // EncodeWindows1250 before writing.
    for (const QString& line : MemoLines()) {
        text += line + QLatin1String("\r\n");
    }
    QFile file(fileName);
    // A failure to open, to write or to flush gives the same single error message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(EncodeWindows1250(text)) < 0 || !file.flush()) {
        ShowError(QStringLiteral("Cannot create file %1").arg(fileName));
    }
}

void T_DataForm::ClearComment() {
    // The memo and its stored entry are cleared only on Yes.
    if (AskYesNo(QStringLiteral("Do you really wish to clear comment?"))) {
        comment_->clear();
        StoreComment();
    }
}

// --- Modal questions ---

bool T_DataForm::AskYesNo(const QString& question) {
    return QMessageBox::question(this, QStringLiteral("Confirm"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString T_DataForm::ChooseCommentFileToLoad() {
    QFileDialog dialog(this, QStringLiteral("Load comment from text file"), QString(),
                       kCommentFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile limits the choice to a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // An empty string means no file, either because the dialog was cancelled or because nothing
    // was selected.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

QString T_DataForm::ChooseCommentFileToSave() {
    QFileDialog dialog(this, QStringLiteral("Save comment to text file"), QString(),
                       kCommentFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

void T_DataForm::ShowError(const QString& message) {
    // The dialog's own window title serves as the caption of the error box.
    QMessageBox::critical(this, windowTitle(), message);
}

}  // namespace orvanto
