#pragma once

#include <QAbstractTableModel>

namespace orvanto {

class Dataset;

// A read-only table model over a dataset's current view, one column per field, for the grids
// of the log and the database window. Reading a cell does not move the dataset's cursor.
// Call Reset after the dataset's rows changed (a post, a refresh, a new band).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DatasetModel(const Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void Reset();

private:
    const Dataset& dataset_;
};

}  // namespace orvanto
