#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <vector>

namespace orvanto {

class Dataset;

// The log grid's model: the columns of LogGridColumns over the log table's current view.
// Cells show the field's text, with these exceptions: Time as "hh:mm"; QSO_distance as
// "DUPE" for a duplicate, "0" for a QSO without points (drawn red) and the distance
// otherwise. The row whose Sent_QSO_number equals the dupe number is drawn red, bold and one
// point larger than the base font. Reading a cell does not move the table's cursor.
class LogGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit LogGridModel(QObject* parent = nullptr);

    // The log table the rows come from; nullptr shows no rows. The columns stay.
    void SetDataset(const Dataset* dataset);
    const Dataset* GetDataset() const { return dataset_; }

    // Re-reads the row count and the field positions after the table changed.
    void Reset();

    void SetDupeSentNumber(int number);
    int DupeSentNumber() const { return dupeSentNumber_; }

    // The font cells are drawn in; the dupe row uses it bold and one point larger.
    void SetBaseFont(const QFont& font);

    // The row the indicator marks (0-based), -1 for none.
    void SetCurrentRow(int row);
    int CurrentRow() const { return currentRow_; }

    bool IsDupeRow(int row) const;
    QString Title(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text the indicator column shows for the current row.
    static inline const QString kIndicator = QStringLiteral("\u25B6");

private:
    QString RawText(int row, int column) const;
    QString DisplayText(int row, int column) const;
    int FieldPosition(const char* name) const;
    void ResolveFields();

    const Dataset* dataset_ = nullptr;
    std::vector<int> fieldOfColumn_;  // field position in the dataset per column, -1 if none
    int timeColumn_ = -1;
    int distanceColumn_ = -1;
    int pointsField_ = -1;
    int dupeField_ = -1;
    int sentNumberField_ = -1;
    int dupeSentNumber_ = 0;
    int currentRow_ = -1;
    QFont baseFont_;
};

}  // namespace orvanto
