#include "cli/Options.h"

namespace orvanto::cli {

bool Options::Parse(const QStringList& args, const QStringList& valueOptions,
                    const QStringList& flags, QString& error,
                    const QMap<QString, QString>& shortNames) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool isShort = arg.size() > 1 && arg.startsWith(u'-') && !arg.startsWith(u"--") &&
                             shortNames.contains(arg.mid(1));
        if (!arg.startsWith(QLatin1String("--")) && !isShort) {
            positional_ << arg;
            continue;
        }
        const QString name = isShort ? shortNames.value(arg.mid(1)) : arg.mid(2);
        if (flags.contains(name)) {
            values_[name] << QString();
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            values_[name] << args[++i];
        } else {
            error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        }
    }
    return true;
}

QString Options::Value(const QString& name, const QString& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() || it->isEmpty() ? fallback : it->back();
}

}  // namespace orvanto::cli
