/*
 * Implements the cursor and field reads of Dataset. Each move or count first calls Prepare so a
 * derived class can refresh its view, then Place clamps the position into ViewSize and the move
 * sets Bof or Eof. Field reads check the field index, then take the pending edit values when
 * EditValues returns any, else the current view row, and convert them through the field codec.
 */
#include "db/Dataset.h"

#include "db/DbError.h"
#include "db/FieldCodec.h"

#include <algorithm>

namespace orvanto {

void Dataset::SetActive(bool active) {
    active_ = active;
    position_ = 0;
    bof_ = true;
    eof_ = true;
}

// On an empty view both flags are set and the position is 0; otherwise both are cleared and the
// calling move sets one again where it applies.
void Dataset::Place(int position) const {
    const int size = ViewSize();
    if (size == 0) {
        position_ = 0;
        bof_ = eof_ = true;
        return;
    }
    position_ = std::clamp(position, 0, size - 1);
    bof_ = false;
    eof_ = false;
}

void Dataset::First() {
    Prepare();
    Place(0);
    // First sets Bof even on a non-empty view, so the cursor stands on the first row with Bof
    // true.
    bof_ = true;
}

void Dataset::Last() {
    Prepare();
    Place(ViewSize() - 1);
    // Last likewise sets Eof while standing on the last row.
    eof_ = true;
}

void Dataset::Next() {
    MoveBy(1);
}

void Dataset::Prior() {
    MoveBy(-1);
}

void Dataset::MoveBy(int distance) {
    Prepare();
    const int size = ViewSize();
    if (size == 0) {
        Place(0);
        return;
    }
    // A move past either end clamps: with 5 rows at position 4, Next targets 5, stays on 4 and
    // sets Eof; Prior at position 0 targets -1, stays on 0 and sets Bof.
    const int target = position_ + distance;
    Place(target);
    if (target >= size) {
        eof_ = true;
    } else if (target < 0) {
        bof_ = true;
    }
}

int Dataset::RecNo() const {
    Prepare();
    // RecNo is 1-based, so position 0 reads as 1 and an empty view as 0.
    return ViewSize() == 0 ? 0 : position_ + 1;
}

void Dataset::SetRecNo(int recNo) {
    Prepare();
    Place(recNo - 1);
}

int Dataset::RecordCount() const {
    Prepare();
    return ViewSize();
}

int Dataset::FieldIndex(QStringView name) const {
    const int index = FindField(fields_, name);
    if (index < 0) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Field '%1' not found").arg(name.toString()));
    }
    return index;
}

void Dataset::CheckField(int field) const {
    if (field < 0 || field >= static_cast<int>(fields_.size())) {
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Field %1 not found").arg(field));
    }
}

const Row* Dataset::CurrentRow(int field) const {
    Prepare();
    // An inactive dataset or empty view has no row, so reads return the empty value of their type.
    if (!active_ || ViewSize() == 0) {
        return nullptr;
    }
    // The position is clamped again because the view may have shrunk in Prepare.
    return &ViewRow(std::clamp(position_, 0, ViewSize() - 1), field);
}

QVariant Dataset::StoredValue(int field) const {
    CheckField(field);
    if (const auto* edit = EditValues()) {
        return (*edit)[field];
    }
    const Row* row = CurrentRow(field);
    return row != nullptr ? row->StoredAt(field) : QVariant();
}

QString Dataset::TextAt(int position, int field) const {
    CheckField(field);
    Prepare();
    if (!active_ || position < 0 || position >= ViewSize()) {
        return {};
    }
    // The cursor's own row shows the value being edited, not the stored one.
    if (position == position_ && EditValues() != nullptr) {
        return AsString(field);
    }
    return DisplayText(fields_[field], ViewRow(position, field), field);
}

QString Dataset::AsString(int field) const {
    CheckField(field);
    if (const auto* edit = EditValues()) {
        return DisplayText(fields_[field], (*edit)[field]);
    }
    const Row* row = CurrentRow(field);
    return row != nullptr ? DisplayText(fields_[field], *row, field) : QString();
}

qint64 Dataset::AsInteger(int field) const {
    CheckField(field);
    // Edit values may be text: they are trimmed and parsed, so " 42 " reads as 42 and unparsable
    // text as 0.
    if (EditValues() == nullptr) {
        const Row* row = CurrentRow(field);
        return row != nullptr ? row->IntegerAt(field) : 0;
    }
    const QVariant value = StoredValue(field);
    return value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong()
                                                : value.toLongLong();
}

static double AsFloatOf(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble()
                                                : value.toDouble();
}

double Dataset::AsFloat(int field) const {
    CheckField(field);
    if (EditValues() == nullptr) {
        const Row* row = CurrentRow(field);
        return row != nullptr ? row->RealAt(field) : 0.0;
    }
    return AsFloatOf(StoredValue(field));
}

QDate Dataset::AsDate(int field) const {
    // StoredValue runs first and throws for a bad field index before fields_ is indexed.
    const QVariant value = StoredValue(field);
    return fields_[field].type == FieldType::DateTime ? StoredDateTime(value).date()
                                                      : StoredDate(value);
}

QTime Dataset::AsTime(int field) const {
    const QVariant value = StoredValue(field);
    return fields_[field].type == FieldType::DateTime ? StoredDateTime(value).time()
                                                      : StoredTime(value);
}

QDateTime Dataset::AsDateTime(int field) const {
    const QVariant value = StoredValue(field);
    switch (fields_[field].type) {
        case FieldType::Date:
            // A Date field becomes midnight of that day; a Time field is placed on the fixed date
            // 1899-12-30.
            return QDateTime(StoredDate(value), QTime(0, 0));
        case FieldType::Time:
            return QDateTime(QDate(1899, 12, 30), StoredTime(value));
        default:
            return StoredDateTime(value);
    }
}

bool Dataset::AsBoolean(int field) const {
    // Any nonzero integer is true; while editing, text that does not parse as an integer reads as
    // false.
    return AsInteger(field) != 0;
}

bool Dataset::IsNull(int field) const {
    return StoredValue(field).isNull();
}

}  // namespace orvanto
