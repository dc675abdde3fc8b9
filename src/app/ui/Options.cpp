/*
 * The Options dialog builds its tabs from a table of builder methods. Each builder creates its
 * page and registers setting-bound controls through the Add helpers into lists by kind: checks,
 * texts, colors, spins, numbers and key combos. LoadControls is called last, once all pages exist.
 * The CAT tab is driven by choice_: every list click or field edit goes to choice_, and
 * ShowRadioChoice redraws all CAT widgets from it and emits RigLabelsChanged with the port-setup
 * label texts. ShowWarning is a callable member that shows warnings in a message box.
 */
#include "app/ui/Options.h"

#include "app/Program.h"
#include "app/ui/KavloColor.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanto {

namespace {

// Refills a list only when its entries changed, so its scroll position survives a click.
void ShowList(QListWidget* list, const QStringList& entries, int current) {
    // Signals are blocked so that clearing, refilling and selecting do not fire currentRowChanged
    // and feed back into choice_ through the CAT slots.
    const QSignalBlocker quiet(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        shown.append(list->item(i)->text());
    }
    // Example: if the model list already shows the same entries, only the current row moves and
    // the list keeps its scroll.
    if (shown != entries) {
        list->clear();
        list->addItems(entries);
    }
    list->setCurrentRow(current);
    // A negative row means nothing is chosen. The selection is cleared as well, so no old
    // highlight is left.
    if (current < 0) {
        list->clearSelection();
    }
}

// A short-pause character left empty becomes this one.
const QChar kNoShortPause = u'~';
// The CW ratios are tenths of a dot: up to three digits.
constexpr int kMaxCwRatio = 999;
// Room beside the tab bar for the dialog's frame and margins.
constexpr int kTabBarMargin = 40;

QListWidget* NamedList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Single selection, since each list stands for one chosen row in choice_.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

T_Options::T_Options(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("_Options"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    // The warning goes over this dialog while it is showing, and over its parent otherwise.
    ShowWarning = [this](const QString& text) {
        QMessageBox::warning(isVisible() ? this : parentWidget(), QStringLiteral("Warning"), text,
                             QMessageBox::Ok);
    };
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("OptionsTabs"));

    struct Tab {
        const char* name;
        const char* caption;
        // A pointer to a builder method, called on this in the loop below. Each builder returns a
        // page with no parent, and addTab reparents it to the tab widget.
        QWidget* (T_Options::*build)();
    };
    const Tab tabs[] = {
        {"TabGeneral", "General", &T_Options::BuildGeneralTab},
        {"TabLog", "Log", &T_Options::BuildLogTab},
        {"TabNetworkSettings", "Network Settings", &T_Options::BuildNetworkTab},
        {"TabCW", "CW", &T_Options::BuildCwTab},
        {"TabSSB", "SSB", &T_Options::BuildSsbTab},
        {"TabDXCluster", "DXCluster", &T_Options::BuildDXClusterTab},
        {"TabMisc", "Misc", &T_Options::BuildMiscTab},
        {"TabStatistics", "Statistics", &T_Options::BuildStatisticsTab},
        {"TabCAT", "CAT", &T_Options::BuildCatTab},
        {"TabBandMap", "BandMap", &T_Options::BuildBandMapTab},
        {"TabBackup", "Backup", &T_Options::BuildBackupTab},
        {"TabAnnounce", "Announcing", &T_Options::BuildAnnounceTab},
    };
    for (const Tab& tab : tabs) {
        // Builders run in table order, so members set by a builder, such as tabCw_ or the CAT
        // lists, exist before LoadControls.
        QWidget* page = (this->*tab.build)();
        page->setObjectName(QString::fromLatin1(tab.name));
        tabs_->addTab(page, QString::fromLatin1(tab.caption));
    }

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, it is what Enter in a line edit activates, so Enter closes the dialog
    // with accept.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(close, QDialogButtonBox::AcceptRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // Wide enough to show every tab's caption at once.
    resize(std::max(sizeHint().width(), tabs_->tabBar()->sizeHint().width() + kTabBarMargin),
           sizeHint().height());
    // Called last, after every builder has registered its controls.
    LoadControls();
}

// --- controls bound to one setting each

QCheckBox* T_Options::AddCheck(const char* name, const char* caption, const SettingDef& setting,
                               QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    // Only a pointer to the SettingDef is kept, so the referenced setting must outlive the dialog.
    // The same holds for every Add helper.
    checks_.push_back({box, &setting});
    return box;
}

QLineEdit* T_Options::AddText(const char* name, const SettingDef& setting, QWidget* parent,
                              const QString& arg) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // arg is stored with the field and its setting.
    texts_.push_back({edit, &setting, arg});
    return edit;
}

TKavloColor* T_Options::AddColor(const char* name, const SettingDef& setting, QWidget* parent) {
    auto* panel = new TKavloColor(parent);
    panel->setObjectName(QString::fromLatin1(name));
    colors_.push_back({panel, &setting});
    return panel;
}

QSpinBox* T_Options::AddSpin(const char* name, const SettingDef& setting, int minimum, int maximum,
                             QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    spins_.push_back({spin, &setting});
    return spin;
}

QSpinBox* T_Options::AddSpin(const char* name, const SettingDef& setting, QWidget* parent) {
    // The range comes from the setting's own bounds. The assert catches a definition whose min is
    // above its max in debug builds.
    Q_ASSERT(setting.min <= setting.max);
    return AddSpin(name, setting, setting.min, setting.max, parent);
}

T_Options::NumberField T_Options::AddNumber(const char* name, const SettingDef& setting,
                                            int minimum, int maximum, QWidget* parent,
                                            bool optional) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The validator admits only digits, the empty string included. The range is not enforced while
    // typing; the entry keeps the bounds and the optional flag for Problem.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(80);
    auto* problem = new QLabel(parent);
    problem->setObjectName(QString::fromLatin1(name) + QStringLiteral("Problem"));
    problem->setStyleSheet(QStringLiteral("color: red"));
    numbers_.push_back({edit, problem, &setting, minimum, maximum, optional});
    // The message goes as soon as the field is mended.
    connect(edit, &QLineEdit::textChanged, problem, [this, edit] {
        // A linear search over numbers_ finds the entry for this edit.
        for (const NumberOption& number : numbers_) {
            if (number.edit == edit && !number.problem->text().isEmpty()) {
                number.problem->setText(number.Problem());
            }
        }
    });
    return {edit, problem};
}

// --- the CW, SSB and CAT tabs

QWidget* T_Options::BuildCwTab() {
    tabCw_ = new QWidget;
    auto* layout = new QGridLayout(tabCw_);
    int row = 0;
    // Structured bindings over an initializer_list of tuples. The setting pointer is dereferenced
    // at the Add call, and each check spans all three columns.
    for (const auto& [name, caption, setting] :
         {std::tuple{"CWAbbreviation", "CW abbreviation", &setting::CWAbbreviation},
          std::tuple{"CWAddLeadingZero", "Add leading zero for  NRs", &setting::AddLeadingZero},
          std::tuple{"CWStopAutoCQ", "Stop auto CQ when entering call", &setting::CWStopAutoCQ}}) {
        layout->addWidget(AddCheck(name, caption, *setting, tabCw_), row++, 0, 1, 3);
    }
    for (const auto& [name, caption, setting] :
         {std::tuple{"DashDotRatio", "dash/dot ratio*10", &setting::DashDotRatio},
          std::tuple{"PauseBetweenDashDot", "pause between dash-dot(s)/dot ratio*10",
                     &setting::PauseBetweenDashDot},
          std::tuple{"PauseBetweenChar", "pause between characters/dot ratio*10",
                     &setting::PauseBetweenCharacters},
          std::tuple{"PauseBetweenWords", "pause between words/dot ratio*10",
                     &setting::PauseBetweenWords},
          std::tuple{"ShortPause", "Short pause ratio/dot*10", &setting::ShortPause}}) {
        // Tenths of a dot, from 0 to 999. For example, 30 on the dash/dot row means a dash three
        // dots long.
        const NumberField field = AddNumber(name, *setting, 0, kMaxCwRatio, tabCw_);
        // Three characters matches kMaxCwRatio, so no value above the maximum can be typed.
        field.edit->setMaxLength(3);
        auto* label = new QLabel(QString::fromLatin1(caption), tabCw_);
        label->setBuddy(field.edit);
        layout->addWidget(label, row, 0);
        layout->addWidget(field.edit, row, 1);
        // The third column holds the red problem label for this row.
        layout->addWidget(field.problem, row++, 2);
    }
    shortPauseChar_ = new QLineEdit(tabCw_);
    shortPauseChar_->setObjectName(QStringLiteral("SpecialPauseChar"));
    shortPauseChar_->setMaxLength(1);
    shortPauseChar_->setMaximumWidth(80);
    // This runs only on editingFinished (Enter or focus loss), so the field may be empty while
    // typing but is never left empty.
    connect(shortPauseChar_, &QLineEdit::editingFinished, this, [this] {
        if (shortPauseChar_->text().isEmpty()) {
            shortPauseChar_->setText(kNoShortPause);
        }
    });
    auto* pauseLabel = new QLabel(QStringLiteral("Short pause character"), tabCw_);
    pauseLabel->setBuddy(shortPauseChar_);
    layout->addWidget(pauseLabel, row, 0);
    layout->addWidget(shortPauseChar_, row++, 1);

    QStringList keys;
    // Items F1 to F10, so combo index 0 is F1 and index 9 is F10.
    for (int n = 1; n <= 10; ++n) {
        keys.append(QStringLiteral("F%1").arg(n));
    }
    for (const auto& [name, caption, setting] :
         {std::tuple{"CWComboInsertKeyLikeF", "Insert key acts like ", &setting::InsertKeyLikeF},
          std::tuple{"CWComboPluskeyLikeF", "'+' key acts like", &setting::PlusKeyLikeF}}) {
        auto* box = new QComboBox(tabCw_);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(keys);
        auto* label = new QLabel(QString::fromLatin1(caption), tabCw_);
        label->setBuddy(box);
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row++, 1);
        // Registered in keyOptions_ with its setting, next to the other bound lists.
        keyOptions_.push_back({box, setting});
    }
    // Goes in the last combo row (row - 1 after the increments), so "and Enter" follows the '+'
    // key row.
    layout->addWidget(new QLabel(QStringLiteral("and Enter"), tabCw_), row - 1, 2);
    // The stretch row after the last control keeps the rows packed at the top, and column 2 takes
    // the extra width.
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(2, 1);
    return tabCw_;
}

QWidget* T_Options::BuildSsbTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(AddCheck("AutoMute", "microfon auto mute", setting::AutoMute, page));
    layout->addWidget(AddCheck("CheckMessagesByOperator", "SSB messages by operator",
                               setting::MessagesByOperator, page));
    layout->addStretch();
    return page;
}

QWidget* T_Options::BuildCatTab() {
    tabCat_ = new QWidget;

    auto* station = new QGroupBox(QStringLiteral("Station information"), tabCat_);
    labelSelectedStation_ = new QLabel(station);
    labelSelectedStation_->setObjectName(QStringLiteral("LabelSelectedStation"));
    listManufacturer_ = NamedList("ListBoxManufacturer", station);
    listModelType_ = NamedList("ListBoxModelType", station);
    listBaudRate_ = NamedList("ListBoxBaudRate", station);
    auto* stationLayout = new QGridLayout(station);
    stationLayout->addWidget(labelSelectedStation_, 0, 0, 1, 3);
    int column = 0;
    for (const auto& [caption, list] :
         {std::pair{"Manufacturer", listManufacturer_}, std::pair{"Model", listModelType_},
          std::pair{"BaudRate", listBaudRate_}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), station);
        label->setBuddy(list);
        stationLayout->addWidget(label, 1, column);
        stationLayout->addWidget(list, 2, column);
        ++column;
    }
    // Keys move through a list as clicks do.
    connect(listManufacturer_, &QListWidget::currentRowChanged, this, [this](int row) {
        // choice_ is updated first, then the whole CAT view is redrawn. ShowList blocks signals,
        // so the redraw does not call these slots again.
        choice_.ClickManufacturer(row);
        ShowRadioChoice();
    });
    connect(listModelType_, &QListWidget::currentRowChanged, this, [this](int row) {
        choice_.ClickModel(row);
        ShowRadioChoice();
    });
    connect(listBaudRate_, &QListWidget::currentRowChanged, this, [this](int row) {
        choice_.ClickBaudRate(row);
        ShowRadioChoice();
    });

    auto* cat = new QGroupBox(QStringLiteral("CAT settings"), tabCat_);
    editQueryInterval_ = new QSpinBox(cat);
    editQueryInterval_->setObjectName(QStringLiteral("EditCATQueryInterval"));
    // Range and step come from RadioChoice's constants, so the spin box offers only values within
    // its bounds.
    editQueryInterval_->setRange(RadioChoice::kMinQueryInterval, RadioChoice::kMaxQueryInterval);
    editQueryInterval_->setSingleStep(RadioChoice::kQueryIntervalStep);
    auto* intervalLabel = new QLabel(QStringLiteral("Query interval (ms)"), cat);
    intervalLabel->setBuddy(editQueryInterval_);
    // Unlike a list click, a new interval only refreshes the port labels, not the whole CAT view.
    connect(editQueryInterval_, &QSpinBox::valueChanged, this, [this](int ms) {
        choice_.SetQueryInterval(ms);
        emit RigLabelsChanged(choice_.PortSetupLabelTexts());
    });
    editCatAddress_ = new QLineEdit(cat);
    editCatAddress_->setObjectName(QStringLiteral("EditCatAdress"));
    editCatAddress_->setToolTip(
        QStringLiteral("ICOM-Custom: the CI-V address in hex; NET rigctl: host:port"));
    auto* addressLabel = new QLabel(QStringLiteral("CAT address"), cat);
    addressLabel->setBuddy(editCatAddress_);
    catAddressProblem_ = new QLabel(cat);
    catAddressProblem_->setObjectName(QStringLiteral("LabelCatAdressProblem"));
    catAddressProblem_->setStyleSheet(QStringLiteral("color: red"));
    // textEdited fires only on user edits, so the setText in ShowRadioChoice does not loop back
    // into SetAddress.
    connect(editCatAddress_, &QLineEdit::textEdited, this, [this](const QString& text) {
        choice_.SetAddress(text);
        ShowAddressProblem();
    });
    auto* catLayout = new QGridLayout(cat);
    catLayout->addWidget(intervalLabel, 0, 0);
    catLayout->addWidget(editQueryInterval_, 0, 1);
    catLayout->addWidget(addressLabel, 1, 0);
    catLayout->addWidget(editCatAddress_, 1, 1);
    catLayout->addWidget(catAddressProblem_, 1, 2);
    catLayout->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(tabCat_);
    layout->addWidget(station);
    layout->addWidget(cat);
    return tabCat_;
}

void T_Options::ShowRadioChoice() {
    ShowList(listManufacturer_, choice_.Manufacturers(), choice_.ManufacturerIndex());
    ShowList(listModelType_, choice_.Models(), choice_.ModelIndex());
    ShowList(listBaudRate_, choice_.BaudRates(), choice_.BaudRateIndex());
    {
        // Blocked so that setting the value does not call SetQueryInterval or emit
        // RigLabelsChanged a second time.
        const QSignalBlocker quiet(editQueryInterval_);
        editQueryInterval_->setValue(choice_.QueryInterval());
    }
    // The text is rewritten only when it differs, so the cursor is left alone while the user types
    // an address that choice_ already holds.
    if (editCatAddress_->text() != choice_.Address()) {
        editCatAddress_->setText(choice_.Address());
    }
    ShowAddressProblem();
    labelSelectedStation_->setText(choice_.SelectedStationLabel());
    // Emitted on every redraw, whether or not the labels changed.
    emit RigLabelsChanged(choice_.PortSetupLabelTexts());
}

void T_Options::ShowAddressProblem() {
    const QString problem = choice_.AddressProblem();
    catAddressProblem_->setText(problem);
    // Hidden when there is no problem, so the label takes no room.
    catAddressProblem_->setVisible(!problem.isEmpty());
}

int T_Options::ExecOnPage(QWidget* page) {
    // The tab is switched before exec, so the dialog opens on that page. The return value is
    // exec's result code.
    tabs_->setCurrentWidget(page);
    return exec();
}

}  // namespace orvanto
