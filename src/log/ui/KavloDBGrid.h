#pragma once

#include "log/ui/LogGridPlacement.h"

#include <QColor>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace orvanto {

class IniFile;
class LogGridDelegate;
class LogGridModel;
class Table;

// The log grid: the QSOs of the log table's current view, one row each, with column titles,
// a row indicator, resizable and movable columns, no cell editing, and a confirmation before
// a row is deleted (Ctrl+Delete). The current row follows the table's cursor and moves it.
//
// Columns appear as in normal entry or, while browsing, with Date, Remarks and Operator as
// well; while browsing, columns widen to fit every drawn row and never shrink. The column
// layout (position and width of each column) is stored in and restored from a section of
// the settings file.
class TKavloDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TKavloDBGrid(QWidget* parent = nullptr);
    ~TKavloDBGrid() override;

    // The log table shown; nullptr shows no rows.
    void SetTable(Table* table);
    Table* GetTable() const { return table_; }
    LogGridModel& Model() const { return *model_; }

    // Re-reads the rows (a post, a delete, a refresh, another band) and makes the table's
    // current row the grid's current row.
    void SyncToTable();
    // Puts the table's cursor on the grid's current row.
    void SyncFromView();
    // Moves the table to its last row, or to the row with that sent number in the present
    // view (nothing moves when there is none), and the grid with it.
    void GoToLastRow();
    void GoToSentNumber(int number);

    // The sent number of the duplicate found by the last call check: that row is drawn red,
    // bold and one point larger.
    void SetDupeSentNumber(int number);
    void SetFontSize(int points);
    // Text and background colours of the cells.
    void SetColors(const QColor& font, const QColor& background);

    // Column visibility: normal entry or browsing. Switching browsing on starts the widening
    // afresh from the present widths.
    void SetBrowsing(bool browsing);
    bool Browsing() const { return browsing_; }
    // Shows the columns of the contest's layout, in normal entry or while browsing (applied
    // again on each mode change).
    void ApplyContestLayout();

    // Widens the columns to what the row needs, when browsing: per column the larger of the
    // text width and the title width, each plus 3. Called whenever a call cell is drawn.
    void FitRowWhileBrowsing(int row);

    // "Column[i].Index" and "Column[i].Width" for each column i in created order. Hidden
    // columns are made visible for the moment so their widths are real; their visibility is
    // unchanged afterwards. Restoring reads each value with the present one as default. Both
    // write the file to disk; false when it could not be written.
    bool StoreLayout(IniFile& file, const QString& section);
    bool RestoreLayout(IniFile& file, const QString& section);
    // The file and section the two routines below use (the log window's is "LogGrid"); they
    // return false while none is given.
    void SetLayoutFile(IniFile* file, const QString& section = QStringLiteral("LogGrid"));
    bool StoreLayout();
    bool RestoreLayout();

    // The title of the column of the cell clicked last ("" before any click).
    const QString& LastClickedTitle() const { return lastClickedTitle_; }
    // Rows that fit wholly into the grid's visible area (at least 1), for paging.
    int VisibleRowCount() const;

    // Logical column showing a field, or -1.
    static int ColumnOf(const QString& field);

    // The visible columns in display order with their widths.
    std::vector<GridColumnSpan> VisibleColumnSpans() const;
    // Where the entry controls of the fields go under the visible columns (PlaceUnderColumns).
    std::vector<EntryPlacement> EntryPlacements(
        const QStringList& withControl = EntryControlFields()) const;

    // Asked before a row is deleted; the default asks the operator "Delete record?".
    std::function<bool()> ConfirmDelete;
    // Shows an error of the table engine; the default is a message box.
    std::function<void(const QString&)> ShowError;

    QMenu& PopupMenu() const { return *popup_; }

signals:
    void AnnounceSpotRequested();
    void SendSkedInfoRequested();
    // "Edit QSO" in the pop-up menu, or a double click on a row.
    void EditRequested();
    // A row was deleted through the grid.
    void RowDeleted();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DeleteCurrentRow();
    // Runs the action with every column visible, then hides again those that were hidden.
    void WithAllColumnsVisible(const std::function<void()>& action);
    void ApplyRowHeight();

    Table* table_ = nullptr;
    LogGridModel* model_ = nullptr;
    LogGridDelegate* delegate_ = nullptr;
    QMenu* popup_ = nullptr;
    bool browsing_ = false;
    bool syncing_ = false;
    std::vector<int> widest_;  // per column, the widest width needed while browsing
    QString lastClickedTitle_;
    IniFile* layoutFile_ = nullptr;
    QString layoutSection_;
};

}  // namespace orvanto
