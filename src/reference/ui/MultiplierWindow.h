#pragma once

#include "db/Query.h"
#include "reference/WorkedMultipliers.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QPainter;

namespace orvanto {

class TableEngine;
class TPaintBox;

// The content of the "Multiplier window" tool window: the exchange numbers 00 to 99 in a grid
// for CW and one for SSB, red where the log holds that number in that mode, grey otherwise.
// Each paint reads the log table again (the query Query) with the own exchange read again from
// its source (the contest header). Nothing is painted before a table is set. The pop-up menu
// shows or hides each grid and puts the SSB grid beside the CW grid (Horizontal) or below it.
class T_MultiplierWindow : public QWidget {
    Q_OBJECT

public:
    explicit T_MultiplierWindow(TableEngine& engine, QWidget* parent = nullptr);
    ~T_MultiplierWindow() override;

    // The own exchange (the year of the first licence) as the contest header holds it now.
    void SetOwnExchangeSource(std::function<QString()> source) {
        ownExchangeSource_ = std::move(source);
    }
    // The log table's file ("<contest>.dat"), stored and shown at once; empty: none.
    void SetTable(const QString& tableFile);
    const QString& TableName() const { return tableName_; }
    // The own exchange as last painted ("-1" until the first paint).
    const QString& OwnExchange() const { return ownExchange_; }
    // The numbers as last painted.
    const WorkedMultipliers& Worked() const { return worked_; }
    // Shows what the log holds now (a QSO was posted or edited).
    void Refresh();

    bool ShowCW() const;
    bool ShowSSB() const;
    bool Horizontal() const;
    // The width of "888" and the height of "88" in the grid's font: one number's cell.
    QSize Cell() const;
    // Where a grid's number 00 has the top-left of its cell, and where its title is centred
    // (over ten cells from its left); none for a hidden grid.
    struct GridPlace {
        bool shown = false;
        QPoint firstNumber;
        int titleTop = 0;
        int left = 0;
    };
    GridPlace CWPlace() const;
    GridPlace SSBPlace() const;
    // Room for every number of the grids shown, as they are arranged now.
    QSize sizeHint() const override;

    TPaintBox* PB() const { return pb_; }
    QMenu& PopupMenu() const { return *popupMenu_; }
    QAction* ShowCWMultipliers1 = nullptr;
    QAction* ShowSSBMultipliers1 = nullptr;
    QAction* Horizontal1 = nullptr;

signals:
    // The log could not be read; the grids show nothing worked.
    void StatusText(const QString& message);

private:
    void Paint(QPainter& painter);
    void PaintGrid(QPainter& painter, const GridPlace& place, const QString& title,
                   const std::set<int>& worked) const;

    orvanto::Query query_;
    QString tableName_;
    QString ownExchange_ = QStringLiteral("-1");
    std::function<QString()> ownExchangeSource_;
    WorkedMultipliers worked_;
    QString lastProblem_;
    QFont font_;
    TPaintBox* pb_ = nullptr;
    QMenu* popupMenu_ = nullptr;
};

}  // namespace orvanto
