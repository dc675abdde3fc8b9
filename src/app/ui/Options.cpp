#include "app/ui/Options.h"

#include "app/Program.h"
#include "radio/RadioLink.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// Refills a list only when its entries changed, so its scroll position survives a click.
void ShowList(QListWidget* list, const QStringList& entries, int current) {
    const QSignalBlocker quiet(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        shown.append(list->item(i)->text());
    }
    if (shown != entries) {
        list->clear();
        list->addItems(entries);
    }
    list->setCurrentRow(current);
    if (current < 0) {
        list->clearSelection();
    }
}

QListWidget* NamedList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

T_Options::T_Options(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("_Options"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("OptionsTabs"));

    struct Tab {
        const char* name;
        const char* caption;
        QWidget* (T_Options::*build)();
    };
    const Tab tabs[] = {
        {"TabCAT", "CAT", &T_Options::BuildCatTab},
    };
    for (const Tab& tab : tabs) {
        QWidget* page = (this->*tab.build)();
        page->setObjectName(QString::fromLatin1(tab.name));
        tabs_->addTab(page, QString::fromLatin1(tab.caption));
    }

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(close, QDialogButtonBox::AcceptRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    ShowRadioChoice();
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
    editQueryInterval_->setRange(RadioChoice::kMinQueryInterval, RadioChoice::kMaxQueryInterval);
    editQueryInterval_->setSingleStep(RadioChoice::kQueryIntervalStep);
    auto* intervalLabel = new QLabel(QStringLiteral("Query interval (ms)"), cat);
    intervalLabel->setBuddy(editQueryInterval_);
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
        const QSignalBlocker quiet(editQueryInterval_);
        editQueryInterval_->setValue(choice_.QueryInterval());
    }
    if (editCatAddress_->text() != choice_.Address()) {
        editCatAddress_->setText(choice_.Address());
    }
    ShowAddressProblem();
    labelSelectedStation_->setText(choice_.SelectedStationLabel());
    emit RigLabelsChanged(choice_.PortSetupLabelTexts());
}

void T_Options::ShowAddressProblem() {
    const QString problem = choice_.AddressProblem();
    catAddressProblem_->setText(problem);
    catAddressProblem_->setVisible(!problem.isEmpty());
}

void T_Options::LoadOptions() {
    // The radio link makes its station from the stored model: when the stored texts were not
    // taken as they stand, the file is brought in line with what the CAT tab shows.
    if (!choice_.Load(program_.ProgramSettings())) {
        choice_.Save(program_.ProgramSettings());
    }
    ShowRadioChoice();
}

void T_Options::SaveOptions() {
    choice_.Save(program_.ProgramSettings());
}

void T_Options::ApplyOptions() {
    RadioLink& radio = program_.Radio();
    radio.SetCATQueryInterval(choice_.QueryInterval());
    radio.SetCATAddress(choice_.Address());
    emit RigLabelsChanged(choice_.PortSetupLabelTexts());
}

int T_Options::ExecOnPage(QWidget* page) {
    tabs_->setCurrentWidget(page);
    return exec();
}

void T_Options::done(int result) {
    if (!choice_.AddressProblem().isEmpty()) {
        tabs_->setCurrentWidget(tabCat_);
        ShowAddressProblem();
        editCatAddress_->setFocus();
        return;
    }
    SaveOptions();
    ApplyOptions();
    QDialog::done(result);
}

}  // namespace orvanto
