/*
 * Presents a Dataset as a table with the columns of LogGridColumns, and ResolveFields maps each
 * column to a dataset field position. That mapping, and the positions of the points, duplicate and
 * sent-number fields, must be rebuilt whenever the dataset or its fields change; SetDataset and
 * Reset do this inside a model reset. The time and distance columns show derived text, rows whose
 * sent number equals the dupe number are red and bold, and the vertical header marks one current
 * row.
 */
#include "log/ui/LogGridModel.h"

#include "db/Dataset.h"
#include "log/QsoRecord.h"
#include "log/ui/LogGridColumns.h"

#include <QColor>

namespace orvanto {

namespace {

QVariant AlignmentOf(int column) {
    // The column's horizontal alignment is also centred vertically and returned as an int.
    return (LogGridColumns()[column].alignment | Qt::AlignVCenter).toInt();
}

}  // namespace

LogGridModel::LogGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Both columns are fixed by the column table, so they are found once. A field missing from the
    // table gives -1, which no column index matches.
    timeColumn_ = LogGridColumnOf(QString::fromLatin1(qso::Time));
    distanceColumn_ = LogGridColumnOf(QString::fromLatin1(qso::QSO_distance));
    ResolveFields();
}

void LogGridModel::SetDataset(const Dataset* dataset) {
    beginResetModel();
    dataset_ = dataset;
    ResolveFields();
    endResetModel();
}

void LogGridModel::Reset() {
    beginResetModel();
    ResolveFields();
    endResetModel();
}

int LogGridModel::FieldPosition(const char* name) const {
    return dataset_ != nullptr ? FindField(dataset_->Fields(), QString::fromLatin1(name)) : -1;
}

void LogGridModel::ResolveFields() {
    const auto& columns = LogGridColumns();
    // Columns whose field the dataset lacks map to -1 and show empty text, as does every column
    // when there is no dataset.
    fieldOfColumn_.assign(columns.size(), -1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        fieldOfColumn_[i] = FieldPosition(columns[i].field);
    }
    pointsField_ = FieldPosition(qso::QSO_points);
    dupeField_ = FieldPosition(qso::Duplicate_QSO);
    sentNumberField_ = FieldPosition(qso::Sent_QSO_number);
}

void LogGridModel::SetDupeSentNumber(int number) {
    if (number == dupeSentNumber_) {
        return;
    }
    dupeSentNumber_ = number;
    // The whole table is refreshed because the old and new dupe rows may be anywhere in it.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::FontRole});
    }
}

void LogGridModel::SetBaseFont(const QFont& font) {
    baseFont_ = font;
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
    }
}

void LogGridModel::SetCurrentRow(int row) {
    if (row == currentRow_) {
        return;
    }
    const int previous = currentRow_;
    currentRow_ = row;
    const int rows = rowCount();
    // Only the header rows of the old and new current row are repainted. A row outside the table,
    // such as -1, is skipped.
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < rows) {
            emit headerDataChanged(Qt::Vertical, changed, changed);
        }
    }
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || dataset_ == nullptr || !dataset_->Active()) {
        return 0;
    }
    return dataset_->RecordCount();
}

int LogGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(LogGridColumns().size());
}

QString LogGridModel::RawText(int row, int column) const {
    const int field = fieldOfColumn_[column];
    return field >= 0 ? dataset_->TextAt(row, field) : QString();
}

bool LogGridModel::IsDupeRow(int row) const {
    if (sentNumberField_ < 0 || row < 0 || row >= rowCount()) {
        return false;
    }
    const QString text = dataset_->TextAt(row, sentNumberField_);
    bool ok = false;
    const int number = text.toInt(&ok);
    // Text that is not a number never matches: "12" matches a dupe number of 12, and an empty cell
    // matches nothing.
    return ok && number == dupeSentNumber_;
}

QString LogGridModel::DisplayText(int row, int column) const {
    if (column == timeColumn_) {
        // Only the first five characters are shown: "14:32:05" shows "14:32".
        return RawText(row, column).left(5);
    }
    if (column == distanceColumn_) {
        // A row marked "D" shows DUPE in the distance column even when it has points.
        if (dupeField_ >= 0 && dataset_->TextAt(row, dupeField_) == QLatin1String("D")) {
            return QStringLiteral("DUPE");
        }
        // Zero points, or points text that is not a number, show "0" instead of the distance.
        if (pointsField_ >= 0 && dataset_->TextAt(row, pointsField_).toInt() == 0) {
            return QStringLiteral("0");
        }
    }
    return RawText(row, column);
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(row, column);
        case Qt::TextAlignmentRole:
            return AlignmentOf(column);
        case Qt::ForegroundRole:
            if (IsDupeRow(row)) {
                return QColor(Qt::red);
            }
            // The distance column of a row without points is red even when it is not the dupe row.
            if (column == distanceColumn_ && pointsField_ >= 0 &&
                dataset_->TextAt(row, pointsField_).toInt() == 0) {
                return QColor(Qt::red);
            }
            return {};
        case Qt::FontRole:
            if (IsDupeRow(row)) {
                QFont font = baseFont_;
                font.setBold(true);
                // A font set in pixels reports no point size, so the pixel size grows by one
                // instead: 10 pt becomes 11 pt, and 13 px becomes 14 px.
                if (font.pointSizeF() > 0) {
                    font.setPointSizeF(font.pointSizeF() + 1);
                } else {
                    font.setPixelSize(font.pixelSize() + 1);
                }
                return font;
            }
            return baseFont_;
        default:
            return {};
    }
}

QString LogGridModel::Title(int column) const {
    const auto& columns = LogGridColumns();
    return column >= 0 && column < static_cast<int>(columns.size())
               ? QString::fromLatin1(columns[column].title)
               : QString();
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            // Only the current row's header shows the indicator; every other row's header is
            // empty.
            return section == currentRow_ ? kIndicator : QString();
        }
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Title(section);
    }
    if (role == Qt::TextAlignmentRole && section >= 0 && section < columnCount()) {
        return AlignmentOf(section);
    }
    return {};
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace orvanto
