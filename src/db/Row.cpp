#include "db/Row.h"

#include "db/Sqlite.h"

#include <sqlite3.h>

namespace orvanto {

void Row::Load(const Statement& statement, int first, int count) {
    cells_.resize(count);
    text_.clear();
    for (int i = 0; i < count; ++i) {
        Cell& cell = cells_[i];
        const int column = first + i;
        switch (statement.ColumnType(column)) {
            case SQLITE_INTEGER:
                cell = Cell{statement.ColumnInt(column), 0, 0, 0, Kind::Integer};
                break;
            case SQLITE_FLOAT:
                cell = Cell{0, statement.ColumnDouble(column), 0, 0, Kind::Real};
                break;
            case SQLITE_NULL: cell = Cell{}; break;
            default: {
                int length = 0;
                const char* bytes = statement.ColumnBytes(column, length);
                cell = Cell{0, 0, static_cast<int>(text_.size()), length, Kind::Text};
                text_.append(bytes, length);
            }
        }
    }
}

void Row::Clear(int count) {
    cells_.assign(count, Cell{});
    text_.clear();
}

qint64 Row::IntegerAt(int i) const {
    const Cell& cell = cells_[i];
    switch (cell.kind) {
        case Kind::Integer: return cell.number;
        case Kind::Real: return static_cast<qint64>(cell.real);
        case Kind::Text: return BytesAt(i).trimmed().toLongLong();
        case Kind::Null: return 0;
    }
    return 0;
}

double Row::RealAt(int i) const {
    const Cell& cell = cells_[i];
    switch (cell.kind) {
        case Kind::Integer: return static_cast<double>(cell.number);
        case Kind::Real: return cell.real;
        case Kind::Text: return BytesAt(i).trimmed().toDouble();
        case Kind::Null: return 0;
    }
    return 0;
}

QByteArray Row::BytesAt(int i) const {
    const Cell& cell = cells_[i];
    if (cell.kind != Kind::Text) {
        return {};
    }
    return QByteArray::fromRawData(text_.constData() + cell.offset, cell.length);
}

QString Row::TextAt(int i) const {
    const Cell& cell = cells_[i];
    switch (cell.kind) {
        case Kind::Text: return QString::fromUtf8(text_.constData() + cell.offset, cell.length);
        case Kind::Integer: return QString::number(cell.number);
        case Kind::Real: return QString::number(cell.real, 'g', 15);
        case Kind::Null: return {};
    }
    return {};
}

QVariant Row::StoredAt(int i) const {
    switch (cells_[i].kind) {
        case Kind::Integer: return QVariant(cells_[i].number);
        case Kind::Real: return QVariant(cells_[i].real);
        case Kind::Text: return QVariant(TextAt(i));
        case Kind::Null: return {};
    }
    return {};
}

}  // namespace orvanto
