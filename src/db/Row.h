#pragma once

#include <QByteArray>
#include <QVariant>
#include <vector>

namespace orvanto {

class Statement;

// The stored values of one row, kept compactly: text bytes in one buffer, numbers inline.
// Reading a field converts only that field.
class Row {
public:
    enum class Kind : quint8 { Null, Integer, Real, Text };

    // Takes the columns first..first+count-1 of the statement's current result row.
    void Load(const Statement& statement, int first, int count);
    // Fills the row with null values.
    void Clear(int count);

    qint64 RowId() const { return rowId_; }
    void SetRowId(qint64 rowId) { rowId_ = rowId; }
    int Count() const { return static_cast<int>(cells_.size()); }

    Kind KindAt(int i) const { return cells_[i].kind; }
    bool IsNull(int i) const { return cells_[i].kind == Kind::Null; }
    qint64 IntegerAt(int i) const;
    double RealAt(int i) const;
    QByteArray BytesAt(int i) const;
    QString TextAt(int i) const;
    // The value as it is stored: null, qint64, double or QString.
    QVariant StoredAt(int i) const;

private:
    struct Cell {
        qint64 number = 0;
        double real = 0;
        int offset = 0;
        int length = 0;
        Kind kind = Kind::Null;
    };
    qint64 rowId_ = 0;
    QByteArray text_;
    std::vector<Cell> cells_;
};

}  // namespace orvanto
