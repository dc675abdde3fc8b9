/*
 * Presents a Dataset as a flat Qt table: rows from RecordCount while the dataset is active,
 * columns from its Fields, display cells from TextAt, headers from field names and 1-based row
 * numbers.
 */
#include "db/DatasetModel.h"

#include "db/Dataset.h"

namespace orvanto {

DatasetModel::DatasetModel(const Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children, which a flat table has none of; an inactive dataset shows
    // no rows even if it still reports fields.
    return parent.isValid() || !dataset_.Active() ? 0 : dataset_.RecordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(dataset_.Fields().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return dataset_.TextAt(index.row(), index.column());
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    const auto& fields = dataset_.Fields();
    return section >= 0 && section < static_cast<int>(fields.size()) ? fields[section].name
                                                                     : QVariant();
}

void DatasetModel::Reset() {
    // Nothing happens between the two calls because the rows live in the dataset; the pair alone
    // makes attached views drop cached counts and read again.
    beginResetModel();
    endResetModel();
}

}  // namespace orvanto
