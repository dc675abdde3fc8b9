#pragma once

#include "db/Query.h"
#include "db/Table.h"
#include "log/DatabaseTables.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace orvanto {

class TLogGridPage;

// The database window: the program's tables shown raw, row by row, each on a tab with a
// record navigator and a grid. The tables belong to the program; rows changed here are written
// as they are typed; nothing is recomputed for them.
class T_DBF : public QWidget {
    Q_OBJECT

public:
    explicit T_DBF(DatabaseTables& tables, QWidget* parent = nullptr);
    ~T_DBF() override;

    // The band query of the tables, and its tab re-read. Throws DbError.
    void SelectBandQuery(const QString& band);

    // The log window's own table object, shown on the last tab; nullptr for none.
    void SetLogFormTable(Table* table);

    // The band map table's filter follows the band-map tab's "Filter" box, its expression the
    // text beside it. Both "Filter" boxes run this.
    void FilterBandMap();

    // Shows an error to the operator; the default is a message box.
    std::function<void(const QString&)> ShowError;

    QTabWidget& Tabs() const { return *tabs_; }
    TLogGridPage& LogTablePage() const { return *logPage_; }
    TLogGridPage& PrefixTablePage() const { return *prefixPage_; }
    TLogGridPage& BandMapPage() const { return *bandMapPage_; }
    TLogGridPage& StatistikaPage() const { return *statistikaPage_; }
    TLogGridPage& LogFormPage() const { return *logFormPage_; }
    QCheckBox& CheckFilterBandMap() const { return *checkFilterBandMap_; }
    QLineEdit& EditFilterBandMap() const { return *editFilterBandMap_; }
    QCheckBox& CheckFilterQuery() const { return *checkFilterQuery_; }
    QLineEdit& EditFilterQuery() const { return *editFilterQuery_; }

    // The band-map filter offered at start.
    static inline const QString kDefaultFilter =
        QStringLiteral("Band='144 MHz' AND Duplicate_QSO=''");

signals:
    // The window was closed (the menu item that shows it is unticked).
    void Closed();
    // A QSO was deleted on one of the pages that show the log.
    void LogRowDeleted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TLogGridPage* AddPage(const QString& title);

    DatabaseTables& tables_;
    Table& tekmovanje_;
    Query& statistika_;
    Table& prefixes_;
    Table& bandMap_;
    Table& packetSpots_;
    Table& library_;
    Table* logFormTable_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    TLogGridPage* logPage_ = nullptr;
    TLogGridPage* prefixPage_ = nullptr;
    TLogGridPage* bandMapPage_ = nullptr;
    TLogGridPage* statistikaPage_ = nullptr;
    TLogGridPage* logFormPage_ = nullptr;
    QCheckBox* checkFilterBandMap_ = nullptr;
    QLineEdit* editFilterBandMap_ = nullptr;
    QCheckBox* checkFilterQuery_ = nullptr;
    QLineEdit* editFilterQuery_ = nullptr;
};

}  // namespace orvanto
