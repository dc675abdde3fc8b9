/*
 * Shows the log table's QSOs in a table view through a LogGridModel and a LogGridDelegate, and
 * keeps the view's current row and the table's 1-based record number in step both ways.
 * SyncToTable copies the table's cursor into the view, setting syncing_ so that currentChanged
 * does not copy it straight back. Once the table is in browse state, currentChanged and
 * SyncFromView move the table's cursor. While browsing, the delegate's CellDrawn callback drives
 * FitRowWhileBrowsing, which only ever widens columns and keeps its high-water marks in widest_.
 * Column order and widths go to and from an IniFile under keys resolved per logical column.
 */
#include "log/ui/KavloDBGrid.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "log/QsoRecord.h"
#include "log/ui/LogGridColumns.h"
#include "log/ui/LogGridDelegate.h"
#include "log/ui/LogGridModel.h"
#include "platform/IniFile.h"
#include "platform/SettingsSchema.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <algorithm>

namespace orvanto {

namespace {

// Space a cell needs beside its text, and a title beside its text.
constexpr int kFitExtra = 3;
// Narrow enough for any width the operator drags a column to.
constexpr int kMinimumColumnWidth = 4;

QString IndexKey(int column) {
    // The key comes from the settings schema, with the column number filled in.
    return Resolve(setting::LogGridColumnIndex, QString::number(column)).key;
}

QString WidthKey(int column) {
    return Resolve(setting::LogGridColumnWidth, QString::number(column)).key;
}

}  // namespace

TKavloDBGrid::TKavloDBGrid(QWidget* parent) : QTableView(parent) {
    model_ = new LogGridModel(this);
    setModel(model_);
    // The delegate is told the call column, and each drawn call cell reports its row back here for
    // widening.
    delegate_ = new LogGridDelegate(ColumnOf(QString::fromLatin1(qso::Call)), this);
    delegate_->CellDrawn = [this](int row) { FitRowWhileBrowsing(row); };
    setItemDelegate(delegate_);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Kept small so that narrow widths stored in the settings file can be applied unchanged.
    horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);

    popup_ = new QMenu(this);
    connect(popup_->addAction(QStringLiteral("Announce spot")), &QAction::triggered, this,
            &TKavloDBGrid::AnnounceSpotRequested);
    connect(popup_->addAction(QStringLiteral("Send sked info")), &QAction::triggered, this,
            &TKavloDBGrid::SendSkedInfoRequested);
    connect(popup_->addAction(QStringLiteral("Edit QSO")), &QAction::triggered, this,
            &TKavloDBGrid::EditRequested);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position is in viewport coordinates, so the menu is placed through the
    // viewport.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(viewport()->mapToGlobal(pos)); });

    // Both hooks can be replaced. DeleteCurrentRow skips either one when it is empty.
    ConfirmDelete = [this] {
        return QMessageBox::question(this, QStringLiteral("Confirm"),
                                     QStringLiteral("Delete record?")) == QMessageBox::Yes;
    };
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };

    // The model takes the font before the row height is set from it and before the columns are
    // shown.
    model_->SetBaseFont(font());
    ApplyRowHeight();
    ApplyContestLayout();
}

TKavloDBGrid::~TKavloDBGrid() = default;

int TKavloDBGrid::ColumnOf(const QString& field) {
    return LogGridColumnOf(field);
}

void TKavloDBGrid::SetTable(Table* table) {
    table_ = table;
    model_->SetDataset(table);
    SyncToTable();
}

void TKavloDBGrid::SyncToTable() {
    // The column is read before Reset, since the reset invalidates the current index.
    const int column = currentIndex().column();
    model_->Reset();
    // No table, an inactive table or no rows leaves the model with no current row.
    if (table_ == nullptr || !table_->Active() || model_->rowCount() == 0) {
        model_->SetCurrentRow(-1);
        return;
    }
    // Converts RecNo from 1-based to 0-based and clamps it to the row range. For example, RecNo 0
    // gives row 0, and RecNo 120 over 100 rows gives row 99.
    const int row = std::clamp(table_->RecNo() - 1, 0, model_->rowCount() - 1);
    int shown = column;
    // If no column was current or it is hidden now, the first visible column in display order is
    // used. If every column is hidden, logical column 0 is used.
    if (shown < 0 || isColumnHidden(shown)) {
        shown = 0;
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int logical = horizontalHeader()->logicalIndex(visual);
            if (!isColumnHidden(logical)) {
                shown = logical;
                break;
            }
        }
    }
    const QModelIndex index = model_->index(row, shown);
    syncing_ = true;
    setCurrentIndex(index);
    syncing_ = false;
    // Set here as well, because setCurrentIndex does not call currentChanged when the index stays
    // the same.
    model_->SetCurrentRow(row);
    scrollTo(index);
}

void TKavloDBGrid::SyncFromView() {
    const QModelIndex current = currentIndex();
    // The cursor is moved only in browse state and only when it differs, so a record being edited
    // or inserted is never moved off.
    if (current.isValid() && table_ != nullptr && table_->Active() &&
        table_->GetState() == Table::State::Browse && table_->RecNo() != current.row() + 1) {
        table_->SetRecNo(current.row() + 1);
    }
}

void TKavloDBGrid::GoToLastRow() {
    if (table_ != nullptr && table_->Active() && table_->GetState() == Table::State::Browse) {
        table_->Last();
        SyncToTable();
    }
}

void TKavloDBGrid::GoToSentNumber(int number) {
    if (table_ == nullptr || !table_->Active() || table_->GetState() != Table::State::Browse) {
        return;
    }
    // When no row has that sent number, the grid stays where it is.
    if (table_->Locate(QString::fromLatin1(qso::Sent_QSO_number), {number})) {
        SyncToTable();
    }
}

void TKavloDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) {
        return;
    }
    // While SyncToTable is setting the index, the table already holds this row, so nothing is
    // written back.
    if (!syncing_ && table_ != nullptr && table_->Active() &&
        table_->GetState() == Table::State::Browse && table_->RecNo() != current.row() + 1) {
        table_->SetRecNo(current.row() + 1);
    }
    model_->SetCurrentRow(current.row());
}

void TKavloDBGrid::SetDupeSentNumber(int number) {
    model_->SetDupeSentNumber(number);
}

void TKavloDBGrid::SetFontSize(int points) {
    // Zero or negative sizes are ignored. setFont leads to changeEvent, which refreshes the
    // model's font and the row height.
    if (points <= 0) {
        return;
    }
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
}

void TKavloDBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        model_->SetBaseFont(font());
        ApplyRowHeight();
    }
}

void TKavloDBGrid::ApplyRowHeight() {
    // Room for the duplicate's row, drawn one point larger and bold.
    QFont larger = font();
    larger.setBold(true);
    // A font sized in pixels reports a point size of -1; it is only made bold.
    if (larger.pointSizeF() > 0) {
        larger.setPointSizeF(larger.pointSizeF() + 1);
    }
    const QFontMetrics metrics(larger);
    // A minimum of 1 lets the default height below take effect even for small fonts.
    verticalHeader()->setMinimumSectionSize(1);
    // The row height is the enlarged font's height plus 2.
    verticalHeader()->setDefaultSectionSize(metrics.height() + 2);
    verticalHeader()->setFixedWidth(metrics.horizontalAdvance(LogGridModel::kIndicator) + 4);
}

void TKavloDBGrid::SetColors(const QColor& font, const QColor& background) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, font);
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
}

void TKavloDBGrid::SetBrowsing(bool browsing) {
    // The widths are recorded only when browsing turns on. Turning it off keeps the present
    // widths.
    const bool starting = browsing && !browsing_;
    browsing_ = browsing;
    ApplyContestLayout();
    if (starting) {
        const int count = horizontalHeader()->count();
        widest_.assign(static_cast<std::size_t>(count), 0);
        for (int column = 0; column < count; ++column) {
            // widest_ is indexed by logical column, and these are the floors that widening starts
            // from.
            widest_[static_cast<std::size_t>(column)] = horizontalHeader()->sectionSize(column);
        }
    }
}

void TKavloDBGrid::ApplyContestLayout() {
    const auto& columns = LogGridColumns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // Columns beyond the configured list are not touched.
        setColumnHidden(i, !LogGridColumnShown(columns[static_cast<std::size_t>(i)], browsing_));
    }
}

void TKavloDBGrid::FitRowWhileBrowsing(int row) {
    if (!browsing_ || row < 0 || row >= model_->rowCount()) {
        return;
    }
    QHeaderView& header = *horizontalHeader();
    // Covers columns added since browsing started; the new entries start at 0.
    widest_.resize(static_cast<std::size_t>(header.count()), 0);
    const QFontMetrics titleMetrics(header.font());
    for (int column = 0; column < header.count(); ++column) {
        if (header.isSectionHidden(column)) {
            continue;
        }
        const QModelIndex index = model_->index(row, column);
        const QVariant cellFont = model_->data(index, Qt::FontRole);
        // A cell with its own font, such as the duplicate's larger bold row, is measured in that
        // font.
        const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>() : font());
        // Text of 50 and a title of 30 give max(53, 33) = 53.
        const int needed =
            std::max(metrics.horizontalAdvance(model_->data(index).toString()) + kFitExtra,
                     titleMetrics.horizontalAdvance(model_->Title(column)) + kFitExtra);
        int& widest = widest_[static_cast<std::size_t>(column)];
        // A section is only resized when the new need beats both the recorded mark and its present
        // width, so columns never shrink.
        if (needed > widest) {
            widest = needed;
            if (needed > header.sectionSize(column)) {
                header.resizeSection(column, needed);
            }
        }
    }
}

void TKavloDBGrid::WithAllColumnsVisible(const std::function<void()>& action) {
    std::vector<int> hidden;
    for (int column = 0; column < horizontalHeader()->count(); ++column) {
        if (isColumnHidden(column)) {
            hidden.push_back(column);
            setColumnHidden(column, false);
        }
    }
    action();
    // Only the columns hidden before the action are hidden again.
    for (const int column : hidden) {
        setColumnHidden(column, true);
    }
}

bool TKavloDBGrid::StoreLayout(IniFile& file, const QString& section) {
    bool written = false;
    WithAllColumnsVisible([&] {
        // The writes are grouped in a batch, and its Finish result says whether the file was
        // written.
        IniFile::Batch batch(file);
        const QHeaderView& header = *horizontalHeader();
        for (int column = 0; column < header.count(); ++column) {
            // Each logical column records its display position and width.
            file.WriteInteger(section, IndexKey(column), header.visualIndex(column));
            file.WriteInteger(section, WidthKey(column), header.sectionSize(column));
        }
        written = batch.Finish();
    });
    return written;
}

bool TKavloDBGrid::RestoreLayout(IniFile& file, const QString& section) {
    WithAllColumnsVisible([&] {
        QHeaderView& header = *horizontalHeader();
        const int count = header.count();
        std::vector<std::pair<int, int>> positions;  // stored position, column
        for (int column = 0; column < count; ++column) {
            const int width =
                file.ReadInteger(section, WidthKey(column), header.sectionSize(column));
            // Negative widths and unchanged widths are skipped.
            if (width >= 0 && width != header.sectionSize(column)) {
                header.resizeSection(column, width);
            }
            positions.emplace_back(
                file.ReadInteger(section, IndexKey(column), header.visualIndex(column)), column);
        }
        // Positions out of range or given twice still give every column one place.
        std::stable_sort(positions.begin(), positions.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Places columns left to right. Each column still to be placed sits at or after the
        // current visual slot, so each move leaves the slots already filled alone.
        for (int visual = 0; visual < count; ++visual) {
            const int column = positions[static_cast<std::size_t>(visual)].second;
            if (header.visualIndex(column) != visual) {
                header.moveSection(header.visualIndex(column), visual);
            }
        }
    });
    // A batch opened and finished on the file gives the write result returned here.
    return IniFile::Batch(file).Finish();
}

void TKavloDBGrid::SetLayoutFile(IniFile* file, const QString& section) {
    layoutFile_ = file;
    layoutSection_ = section;
}

bool TKavloDBGrid::StoreLayout() {
    return layoutFile_ != nullptr && StoreLayout(*layoutFile_, layoutSection_);
}

bool TKavloDBGrid::RestoreLayout() {
    return layoutFile_ != nullptr && RestoreLayout(*layoutFile_, layoutSection_);
}

int TKavloDBGrid::VisibleRowCount() const {
    // Guards against a zero row height. A viewport of 200 with rows of 18 gives 11.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight);
}

std::vector<GridColumnSpan> TKavloDBGrid::VisibleColumnSpans() const {
    const QHeaderView& header = *horizontalHeader();
    const auto& columns = LogGridColumns();
    std::vector<GridColumnSpan> spans;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (column < 0 || header.isSectionHidden(column)) {
            continue;
        }
        spans.push_back({QString::fromLatin1(columns[static_cast<std::size_t>(column)].field),
                         viewport()->x() + columnViewportPosition(column),
                         header.sectionSize(column)});
    }
    return spans;
}

std::vector<EntryPlacement> TKavloDBGrid::EntryPlacements(const QStringList& withControl) const {
    return PlaceUnderColumns(VisibleColumnSpans(), withControl);
}

void TKavloDBGrid::DeleteCurrentRow() {
    // Nothing is deleted unless the table is active, in browse state and not empty.
    if (table_ == nullptr || !table_->Active() || table_->GetState() != Table::State::Browse ||
        table_->IsEmpty()) {
        return;
    }
    // Without a ConfirmDelete hook the row is deleted without asking.
    if (ConfirmDelete && !ConfirmDelete()) {
        return;
    }
    try {
        table_->Delete();
    } catch (const DbError& error) {
        if (ShowError) {
            ShowError(error.Message());
        }
        return;
    }
    // The rows shift after a delete, so the view is re-read from the table's new cursor.
    SyncToTable();
    emit RowDeleted();
}

void TKavloDBGrid::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl+Delete with no other modifier deletes; everything else goes to the table view.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        DeleteCurrentRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TKavloDBGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        // The title is taken before the view handles the press.
        lastClickedTitle_ = model_->Title(index.column());
    }
    QTableView::mousePressEvent(event);
}

void TKavloDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a left-button double click on a cell asks for editing.
    if (index.isValid() && event->button() == Qt::LeftButton) {
        lastClickedTitle_ = model_->Title(index.column());
        emit EditRequested();
    }
}

}  // namespace orvanto
