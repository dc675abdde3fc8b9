#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanto::cli {

// Command arguments: positional words and "--name value" options ("--flag" alone for the
// flags named). Unknown options and a missing value are errors.
class Options {
public:
    // valueOptions and flags are names without "--". shortNames maps a short form without its
    // "-" to the long name it stands for ("o" -> "output" lets "-o FILE" mean "--output FILE").
    bool Parse(const QStringList& args, const QStringList& valueOptions, const QStringList& flags,
               QString& error, const QMap<QString, QString>& shortNames = {});

    const QStringList& Positional() const { return positional_; }
    bool Has(const QString& name) const { return values_.contains(name); }
    QString Value(const QString& name, const QString& fallback = {}) const;
    QStringList Values(const QString& name) const { return values_.value(name); }

private:
    QStringList positional_;
    QMap<QString, QStringList> values_;
};

}  // namespace orvanto::cli
