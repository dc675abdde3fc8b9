/*
 * Builds the database window: a tab widget with one TLogGridPage each for the log, prefix and band
 * map tables, the statistics query and the log window's own table. The band-map and statistics
 * pages get an extra row with a "Filter" box and an expression, and toggling either box runs
 * FilterBandMap. The last page has no dataset until SetLogFormTable binds one. The destructor
 * unbinds every page and clears the tables' DataChanged and the StatistikaChanged callbacks, which
 * the tables keep after the window is gone.
 */
#include "log/ui/DBF.h"

#include "db/DbError.h"
#include "log/ui/DBNavigator.h"
#include "log/ui/LogGridPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// A row under a page's grid: a "Filter" box and its expression.
void AddFilterRow(TLogGridPage& page, QCheckBox*& check, QLineEdit*& edit) {
    // The row is appended to the page's layout, after the items the page already placed there.
    auto* row = new QHBoxLayout;
    check = new QCheckBox(QStringLiteral("Filter"), &page);
    edit = new QLineEdit(T_DBF::kDefaultFilter, &page);
    row->addWidget(check);
    row->addWidget(edit, 1);
    page.Layout().addLayout(row);
}

}  // namespace

T_DBF::T_DBF(DatabaseTables& tables, QWidget* parent)
    : QWidget(parent),
      tables_(tables),
      tekmovanje_(tables.TekmovanjeTable()),
      statistika_(tables.StatistikaQuery()),
      prefixes_(tables.QSOsByPrefixTable()),
      bandMap_(tables.BandMapTable()),
      packetSpots_(tables.PacketSpotsTable()),
      library_(tables.TableLib()) {
    setWindowTitle(QStringLiteral("DBF"));
    // A public default that callers may replace; a null ShowError makes FilterBandMap drop its
    // errors.
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    logPage_ = AddPage(QStringLiteral("Log table"));
    logPage_->SetDataset(&tekmovanje_);
    logPage_->Follow(tekmovanje_);

    prefixPage_ = AddPage(QStringLiteral("Prefix table"));
    prefixPage_->SetDataset(&prefixes_, false);
    prefixPage_->Follow(prefixes_);

    bandMapPage_ = AddPage(QStringLiteral("BandMap table"));
    bandMapPage_->SetDataset(&bandMap_);
    bandMapPage_->Follow(bandMap_);
    AddFilterRow(*bandMapPage_, checkFilterBandMap_, editFilterBandMap_);

    statistikaPage_ = AddPage(QStringLiteral("Statistika query"));
    statistikaPage_->SetDataset(&statistika_);
    AddFilterRow(*statistikaPage_, checkFilterQuery_, editFilterQuery_);

    // This tab starts empty; SetLogFormTable binds and follows its table.
    logFormPage_ = AddPage(QStringLiteral("_LogForm.LogTable"));

    // A row deleted on either page that shows the log is relayed as this window's LogRowDeleted.
    for (TLogGridPage* page : {logPage_, logFormPage_}) {
        connect(&page->Navigator(), &TDBNavigator::RowDeleted, this, &T_DBF::LogRowDeleted);
    }
    connect(checkFilterBandMap_, &QCheckBox::toggled, this, &T_DBF::FilterBandMap);
    connect(checkFilterQuery_, &QCheckBox::toggled, this, &T_DBF::FilterBandMap);
    // The statistics page re-reads its rows whenever the tables report a statistics change; the
    // destructor clears this callback again.
    tables_.StatistikaChanged = [this] { statistikaPage_->RowsChanged(); };
}

T_DBF::~T_DBF() {
    for (TLogGridPage* page :
         {logPage_, prefixPage_, bandMapPage_, statistikaPage_, logFormPage_}) {
        // Pages are unbound from their datasets before the tables' callbacks are cleared.
        page->SetDataset(nullptr);
    }
    for (Table* table : {&tekmovanje_, &prefixes_, &bandMap_, &packetSpots_, &library_}) {
        // The tables belong to the program and outlive the window, so callbacks that capture it
        // are cleared here.
        table->DataChanged = nullptr;
    }
    tables_.StatistikaChanged = nullptr;
}

TLogGridPage* T_DBF::AddPage(const QString& title) {
    auto* page = new TLogGridPage(tabs_);
    tabs_->addTab(page, title);
    return page;
}

void T_DBF::SelectBandQuery(const QString& band) {
    // The statistics page is reloaded whether or not the band query succeeds; an exception is
    // rethrown only after that reload.
    try {
        tables_.SelectBandQuery(band);
    } catch (...) {
        statistikaPage_->Reload();
        throw;
    }
    statistikaPage_->Reload();
}

void T_DBF::SetLogFormTable(Table* table) {
    logFormTable_ = table;
    logFormPage_->SetDataset(table);
    // A null table leaves the page without a dataset and with nothing to follow.
    if (table != nullptr) {
        logFormPage_->Follow(*table);
    }
}

void T_DBF::FilterBandMap() {
    // The filtered switch is set even on an inactive table; the expression is applied only while
    // the table is active.
    bandMap_.SetFiltered(checkFilterBandMap_->isChecked());
    if (!bandMap_.Active()) {
        return;
    }
    try {
        bandMap_.SetFilter(editFilterBandMap_->text());
    } catch (const DbError& error) {
        if (ShowError) {
            ShowError(error.Message());
        }
    }
}

void T_DBF::closeEvent(QCloseEvent* event) {
    // Closed is emitted after the base class has handled the close event.
    QWidget::closeEvent(event);
    emit Closed();
}

}  // namespace orvanto
