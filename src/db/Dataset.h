#pragma once

#include "db/FieldDef.h"
#include "db/Row.h"

#include <QDateTime>
#include <QVariant>

namespace orvanto {

// Rows seen through a cursor, with fields read by name or position. Table (editable, indexed)
// and Query (read-only) build on it.
//
// The cursor follows the usual record-set rules: on an empty set Bof and Eof are both true;
// Next on the last row sets Eof and stays there; RecNo is 1-based (0 when empty).
class Dataset {
public:
    virtual ~Dataset() = default;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    bool Active() const { return active_; }

    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    const FieldDefs& Fields() const { return fields_; }
    // Position of the field; throws DbError(NotFound) for an unknown name.
    int FieldIndex(QStringView name) const;

    // Field values of the current row (while editing: the values being edited). An empty
    // field reads as the empty text, 0, an invalid date or false.
    QString AsString(int field) const;
    qint64 AsInteger(int field) const;
    double AsFloat(int field) const;
    QDate AsDate(int field) const;
    QTime AsTime(int field) const;
    QDateTime AsDateTime(int field) const;
    bool AsBoolean(int field) const;
    bool IsNull(int field) const;
    QVariant StoredValue(int field) const;
    // The text of a field in the row at a 0-based position of the view, without moving the
    // cursor (for grids); empty outside the view.
    QString TextAt(int position, int field) const;

    QString AsString(QStringView name) const { return AsString(FieldIndex(name)); }
    qint64 AsInteger(QStringView name) const { return AsInteger(FieldIndex(name)); }
    double AsFloat(QStringView name) const { return AsFloat(FieldIndex(name)); }
    QDate AsDate(QStringView name) const { return AsDate(FieldIndex(name)); }
    QTime AsTime(QStringView name) const { return AsTime(FieldIndex(name)); }
    QDateTime AsDateTime(QStringView name) const { return AsDateTime(FieldIndex(name)); }
    bool AsBoolean(QStringView name) const { return AsBoolean(FieldIndex(name)); }
    bool IsNull(QStringView name) const { return IsNull(FieldIndex(name)); }

protected:
    Dataset() = default;

    // Number of rows in the current view.
    virtual int ViewSize() const = 0;
    // Asks ViewRow for every field of the row.
    static constexpr int kAllFields = -1;
    // The row at a 0-based position of the view, holding at least the given field.
    virtual const Row& ViewRow(int position, int field) const = 0;
    // While a row is being edited, its pending stored values; else nullptr.
    virtual const std::vector<QVariant>* EditValues() const { return nullptr; }
    // Called before each cursor move and count, so a derived class can re-read its view.
    virtual void Prepare() const {}

    void SetActive(bool active);
    void SetFields(FieldDefs fields) { fields_ = std::move(fields); }
    // Puts the cursor on a position (clamped into the view) and sets the flags as a move there.
    void Place(int position) const;
    int Position() const { return position_; }
    void CheckField(int field) const;

private:
    const Row* CurrentRow(int field) const;

    FieldDefs fields_;
    bool active_ = false;
    mutable int position_ = 0;
    mutable bool bof_ = true;
    mutable bool eof_ = true;
};

}  // namespace orvanto
