#pragma once

#include "cli/CliContext.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanto::cli {

// Command arguments read by QCommandLineParser: positional words and "--name value" options
// ("--name=value" too; "--flag" alone for the flags named; "--" ends the options). Unknown
// options and a missing value are errors that name the option.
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

// For a command that takes no options: replaces ctx.args by its words ("--" ends the options,
// so "band -- -5" hands "-5" on). False after the one-line message naming an unknown option.
bool TakeWords(CliContext& ctx, const QString& command);

}  // namespace orvanto::cli
