/*
 * Builds and reads the compact Row storage. Each Load or Store first gathers a Pending cell per
 * field, whose text still points at its source (the statement's column buffer or a local UTF-8
 * copy), and sums the text sizes. The private Store then makes the one allocation, copies the
 * bytes behind the cells and fixes each text's offset. The typed getters convert the stored kind
 * only when asked, and null and absent fields read as zero or empty.
 */
#include "db/Row.h"

#include "db/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvanto {

namespace {

// The integer part of a stored real, held inside 64 bits (converting a value beyond them is
// undefined).
qint64 RealToInteger(double real) {
    // NaN and infinities have no integer part and read as 0.
    if (!std::isfinite(real)) {
        return 0;
    }
    // Just below 2^63 (about 9.22e18), so every clamped value converts; 1e19, for example, reads
    // as 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return static_cast<qint64>(std::clamp(real, -kLimit, kLimit));
}

}  // namespace

// Maps the SQLite storage class of one column to a cell. Text and blobs keep only a pointer into
// the statement's buffer and a length, so Store must copy them before the statement steps or
// resets. A NULL column leaves the default Null cell.
Row::Pending Row::ReadColumn(const Statement& statement, int column) {
    Pending pending;
    switch (statement.ColumnType(column)) {
        case SQLITE_INTEGER:
            pending.cell.kind = Kind::Integer;
            pending.cell.value.number = statement.ColumnInt(column);
            break;
        case SQLITE_FLOAT:
            pending.cell.kind = Kind::Real;
            pending.cell.value.real = statement.ColumnDouble(column);
            break;
        case SQLITE_NULL:
            break;
        default: {
            int length = 0;
            pending.bytes = statement.ColumnBytes(column, length);
            pending.cell.kind = Kind::Text;
            pending.cell.value.text.length = length;
        }
    }
    return pending;
}

// Text lengths are summed while reading, so Store can size the allocation in one go.
void Row::Load(const Statement& statement, int first, int count) {
    std::vector<Pending> pending(count);
    qint64 textBytes = 0;
    for (int i = 0; i < count; ++i) {
        pending[i] = ReadColumn(statement, first + i);
        textBytes += pending[i].cell.kind == Kind::Text ? pending[i].cell.value.text.length : 0;
    }
    Store(pending, textBytes);
}

void Row::Load(const Statement& statement, const std::vector<int>& columnOf,
               const std::vector<bool>& textFields) {
    const int count = static_cast<int>(columnOf.size());
    // Reused across calls on the same thread, so loading many rows does not allocate this vector
    // each time; every entry is reset before use.
    thread_local std::vector<Pending> pending;
    pending.resize(count);
    sqlite3_stmt* handle = statement.Handle();
    qint64 textBytes = 0;
    for (int i = 0; i < count; ++i) {
        const int column = columnOf[i];
        pending[i] = Pending{};
        // A field left out of the SELECT becomes Absent rather than Null, so a reader can tell an
        // unread field from an empty one.
        if (column < 0) {
            pending[i].cell.kind = Kind::Absent;
        } else if (textFields[i]) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
            if (bytes != nullptr) {
                // Taken after the text call, so the length counts the bytes of the converted text.
                const int length = sqlite3_column_bytes(handle, column);
                pending[i].bytes = bytes;
                pending[i].cell.kind = Kind::Text;
                pending[i].cell.value.text.length = length;
                textBytes += length;
            }
        } else {
            pending[i] = ReadColumn(statement, column);
            textBytes += pending[i].cell.kind == Kind::Text ? pending[i].cell.value.text.length : 0;
        }
    }
    Store(pending, textBytes);
}

void Row::Store(const std::vector<Pending>& pending, qint64 textBytes) {
    count_ = static_cast<int>(pending.size());
    // Cells first, then all text bytes: for an integer and the text "abc" the block is two cells
    // plus 3 bytes. The buffer is left uninitialised because every cell is constructed below and
    // every text byte is copied.
    data_ = std::make_unique_for_overwrite<char[]>(sizeof(Cell) * count_ + textBytes);
    auto* cells = reinterpret_cast<Cell*>(data_.get());
    char* text = data_.get() + sizeof(Cell) * count_;
    // Offsets count from the first text byte, so the texts "ab" and "xyz" get offsets 0 and 2.
    qint32 offset = 0;
    hasAbsent_ = false;
    for (int i = 0; i < count_; ++i) {
        Cell cell = pending[i].cell;
        hasAbsent_ = hasAbsent_ || cell.kind == Kind::Absent;
        if (cell.kind == Kind::Text) {
            std::memcpy(text + offset, pending[i].bytes, cell.value.text.length);
            cell.value.text.offset = offset;
            offset += cell.value.text.length;
        }
        new (&cells[i]) Cell(cell);
    }
}

void Row::Store(const std::vector<QVariant>& values) {
    std::vector<Pending> pending(values.size());
    // Keeps each UTF-8 copy alive until the private Store has copied it, since Pending only points
    // into these arrays.
    std::vector<QByteArray> texts(values.size());
    qint64 textBytes = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        Cell& cell = pending[i].cell;
        // A null value keeps the default Null cell.
        if (value.isNull()) {
            continue;
        }
        switch (value.typeId()) {
            // Bool is kept as the integer 0 or 1. Every type not listed here, such as a QString or
            // a date, is stored as its text.
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Bool:
                cell.kind = Kind::Integer;
                cell.value.number = value.toLongLong();
                break;
            case QMetaType::Double:
                cell.kind = Kind::Real;
                cell.value.real = value.toDouble();
                break;
            default:
                texts[i] = value.toString().toUtf8();
                cell.kind = Kind::Text;
                cell.value.text.length = static_cast<qint32>(texts[i].size());
                pending[i].bytes = texts[i].constData();
                textBytes += texts[i].size();
        }
    }
    Store(pending, textBytes);
}

// Default Pending entries are Null cells, so every field reads as null and no text space is
// needed.
void Row::Clear(int count) {
    Store(std::vector<Pending>(count), 0);
}

qint64 Row::IntegerAt(int i) const {
    const Cell& cell = Cells()[i];
    switch (cell.kind) {
        case Kind::Integer:
            return cell.value.number;
        case Kind::Real:
            return RealToInteger(cell.value.real);
        case Kind::Text:
            // Text is parsed after trimming whitespace; text that is no whole number, such as
            // "12.5" or "abc", reads as 0.
            return BytesAt(i).trimmed().toLongLong();
        case Kind::Null:
        case Kind::Absent:
            return 0;
    }
    return 0;
}

double Row::RealAt(int i) const {
    const Cell& cell = Cells()[i];
    switch (cell.kind) {
        case Kind::Integer:
            return static_cast<double>(cell.value.number);
        case Kind::Real:
            return cell.value.real;
        case Kind::Text:
            // As with IntegerAt, text that does not parse reads as 0.
            return BytesAt(i).trimmed().toDouble();
        case Kind::Null:
        case Kind::Absent:
            return 0;
    }
    return 0;
}

// Only text has bytes; any other kind gives an empty array.
QByteArray Row::BytesAt(int i) const {
    const Cell& cell = Cells()[i];
    if (cell.kind != Kind::Text) {
        return {};
    }
    return QByteArray(Text() + cell.value.text.offset, cell.value.text.length);
}

QString Row::TextAt(int i) const {
    const Cell& cell = Cells()[i];
    switch (cell.kind) {
        case Kind::Text:
            return QString::fromUtf8(Text() + cell.value.text.offset, cell.value.text.length);
        case Kind::Integer:
            return QString::number(cell.value.number);
        case Kind::Real:
            // Fifteen significant digits, so 0.1 reads back as "0.1" without binary noise.
            return QString::number(cell.value.real, 'g', 15);
        case Kind::Null:
        case Kind::Absent:
            return {};
    }
    return {};
}

// Absent fields give a null QVariant just as Null ones do, so a caller that needs the difference
// checks IsAbsent first.
QVariant Row::StoredAt(int i) const {
    switch (Cells()[i].kind) {
        case Kind::Integer:
            return QVariant(Cells()[i].value.number);
        case Kind::Real:
            return QVariant(Cells()[i].value.real);
        case Kind::Text:
            return QVariant(TextAt(i));
        case Kind::Null:
        case Kind::Absent:
            return {};
    }
    return {};
}

}  // namespace orvanto
