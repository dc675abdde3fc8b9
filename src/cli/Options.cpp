#include "cli/Options.h"

#include <QCommandLineParser>

namespace orvanto::cli {

namespace {

// QCommandLineParser drops empty arguments, but an empty word is still a word ("spot ''") and
// an empty value still a value ("--exchange ''"): they pass through the parser as this
// character, which no typed argument holds (a Unicode noncharacter), and come back empty.
const QString kEmptyArgument = QString(QChar(0xFDD0));

QStringList Restored(QStringList words) {
    for (QString& word : words) {
        if (word == kEmptyArgument) {
            word.clear();
        }
    }
    return words;
}

// An option word without its dashes and without "=value": "--band=x" -> "band", "-o" -> "o".
QString OptionName(const QString& arg) {
    const QString option = arg.section(u'=', 0, 0);
    return option.mid(option.startsWith(u"--") ? 2 : 1);
}

// The option as typed that the parser reports as unknown under its bare name.
QString TypedOption(const QStringList& args, const QString& name) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) {
            break;
        }
        if (arg.startsWith(u'-') && OptionName(arg) == name) {
            return arg.section(u'=', 0, 0);
        }
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

bool Options::Parse(const QStringList& args, const QStringList& valueOptions,
                    const QStringList& flags, QString& error,
                    const QMap<QString, QString>& shortNames) {
    QCommandLineParser parser;
    // "-call" is the option "call", not "-c -a -l -l".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto namesOf = [&shortNames](const QString& name) {
        QStringList names{name};
        for (auto it = shortNames.begin(); it != shortNames.end(); ++it) {
            if (it.value() == name) {
                names.prepend(it.key());
            }
        }
        return names;
    };
    for (const QString& name : valueOptions) {
        parser.addOption(QCommandLineOption(namesOf(name), QString(), name.toUpper()));
    }
    for (const QString& name : flags) {
        parser.addOption(QCommandLineOption(namesOf(name)));
    }
    // The parser skips the first word, the program's name.
    QStringList words{QStringLiteral("orvanto-cli")};
    for (const QString& arg : args) {
        words << (arg.isEmpty() ? kEmptyArgument : arg);
    }
    if (!parser.parse(words)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            error = QStringLiteral("unknown option %1")
                        .arg(TypedOption(args, parser.unknownOptionNames().front()));
        } else if (!args.isEmpty() && args.back().startsWith(u'-') &&
                   (valueOptions.contains(OptionName(args.back())) ||
                    valueOptions.contains(shortNames.value(OptionName(args.back()))))) {
            // A value option at the end: the parser takes whatever follows as its value.
            error = QStringLiteral("%1 needs a value").arg(args.back());
        } else {
            error = parser.errorText();
        }
        return false;
    }
    positional_ = Restored(parser.positionalArguments());
    for (const QString& name : valueOptions) {
        if (parser.isSet(name)) {
            values_[name] = Restored(parser.values(name));
        }
    }
    for (const QString& name : flags) {
        if (parser.isSet(name)) {
            values_[name] << QString();
        }
    }
    return true;
}

QString Options::Value(const QString& name, const QString& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() || it->isEmpty() ? fallback : it->back();
}

bool TakeWords(CliContext& ctx, const QString& command) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {}, error)) {
        Fail(ctx, command + QStringLiteral(": ") + error);
        return false;
    }
    ctx.args = options.Positional();
    return true;
}

}  // namespace orvanto::cli
