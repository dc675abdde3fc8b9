#pragma once

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <vector>

namespace orvanto {

class Statement;

// The stored values of one row, kept compactly in one allocation: a cell per field (a number,
// or where its text lies) followed by the text bytes. Reading a field converts only that field.
class Row {
public:
    // Absent: a field the row was read without.
    enum class Kind : quint8 { Null, Integer, Real, Text, Absent };

    Row() = default;
    Row(Row&&) noexcept = default;
    Row& operator=(Row&&) noexcept = default;

    // Takes the columns first..first+count-1 of the statement's current result row.
    void Load(const Statement& statement, int first, int count);
    // Reads field i from column columnOf[i] (absent when -1); a field stored as text
    // (textFields[i]) is read as text straight away.
    void Load(const Statement& statement, const std::vector<int>& columnOf,
              const std::vector<bool>& textFields);
    // Takes stored values (null, qint64, double or QString).
    void Store(const std::vector<QVariant>& values);
    // Fills the row with null values.
    void Clear(int count);

    qint64 RowId() const { return rowId_; }
    void SetRowId(qint64 rowId) { rowId_ = rowId; }
    int Count() const { return count_; }

    Kind KindAt(int i) const { return Cells()[i].kind; }
    bool IsNull(int i) const { return Cells()[i].kind == Kind::Null; }
    bool IsAbsent(int i) const { return Cells()[i].kind == Kind::Absent; }
    bool HasAbsent() const { return hasAbsent_; }
    qint64 IntegerAt(int i) const;
    double RealAt(int i) const;
    QString TextAt(int i) const;
    // The value as it is stored: null, qint64, double or QString.
    QVariant StoredAt(int i) const;

private:
    struct Cell {
        union {
            qint64 number;
            double real;
            struct {
                qint32 offset;  // from the start of the text bytes
                qint32 length;
            } text;
        } value{};
        Kind kind = Kind::Null;
    };
    // A column as read from the statement, before the row's storage is sized.
    struct Pending {
        Cell cell;
        const char* bytes = nullptr;
    };

    void Store(const std::vector<Pending>& pending, qint64 textBytes);
    static Pending ReadColumn(const Statement& statement, int column);
    const Cell* Cells() const { return reinterpret_cast<const Cell*>(data_.get()); }
    const char* Text() const { return data_.get() + sizeof(Cell) * count_; }
    QByteArray BytesAt(int i) const;

    qint64 rowId_ = 0;
    int count_ = 0;
    bool hasAbsent_ = false;
    std::unique_ptr<char[]> data_;
};

}  // namespace orvanto
