/*
 * Implements three commands that need no log: locator prints the distance and both bearings
 * between two six-character locators, basecall prints the base form of a call, and band names the
 * band of a frequency in kHz. Each command first runs TakeWords, so an unknown option is refused
 * and "--" can pass a word that starts with a dash. It then checks the word count and writes one
 * line to ctx.out, returning 0, or returns the code Fail gives.
 */
#include "cli/Commands.h"
#include "cli/Options.h"

#include "log/Bands.h"
#include "log/BaseCall.h"
#include "log/Locator.h"

#include <QLocale>
#include <cmath>

namespace orvanto::cli {

namespace {

// Compares raw UTF-16 code units, inclusive at both ends and case-sensitive, so callers upper-case
// before checking.
bool InRange(QChar ch, char16_t first, char16_t last) {
    return ch.unicode() >= first && ch.unicode() <= last;
}

// Stricter than IsUsableLocator, which leaves character ranges unchecked: a script is told about
// a mistyped locator instead of getting a distance computed from it.
bool IsWellFormedLocator(QStringView locator) {
    // Two letters A to R, two digits, then two letters A to X: "JN58TD" passes, while "JN58TZ"
    // fails on its last letter.
    return locator.size() == 6 && InRange(locator[0], u'A', u'R') &&
           InRange(locator[1], u'A', u'R') && InRange(locator[2], u'0', u'9') &&
           InRange(locator[3], u'0', u'9') && InRange(locator[4], u'A', u'X') &&
           InRange(locator[5], u'A', u'X');
}

}  // namespace

int LocatorCommand(CliContext& ctx) {
    if (!TakeWords(ctx, QStringLiteral("locator"))) {
        return kUsageError;
    }
    if (ctx.args.size() != 2) {
        return Fail(ctx, QStringLiteral("locator: expected two locators: OWN OTHER"));
    }
    // Upper-cased first, so "jn58td" is accepted even though the check itself admits only
    // capitals.
    const QString own = ctx.args[0].toUpper();
    const QString other = ctx.args[1].toUpper();
    // OWN is checked before OTHER, so when both are bad the message names OWN.
    for (const QString& locator : {own, other}) {
        if (!IsWellFormedLocator(locator)) {
            return Fail(
                ctx, QStringLiteral("locator: not a six-character locator: \"%1\"").arg(locator));
        }
    }
    // RQTF swaps the arguments, giving the bearing from OTHER back to OWN.
    ctx.out << "QRB=" << Qrb(own, other) << " QTF=" << Qtf(own, other)
            << " RQTF=" << Qtf(other, own) << '\n';
    return 0;
}

int BaseCallCommand(CliContext& ctx) {
    if (!TakeWords(ctx, QStringLiteral("basecall"))) {
        return kUsageError;
    }
    if (ctx.args.size() != 1) {
        return Fail(ctx, QStringLiteral("basecall: expected one call"));
    }
    ctx.out << MakeBaseCall(ctx.args[0].toUpper()) << '\n';
    return 0;
}

int BandCommand(CliContext& ctx) {
    if (!TakeWords(ctx, QStringLiteral("band"))) {
        return kUsageError;
    }
    if (ctx.args.size() != 1) {
        return Fail(ctx, QStringLiteral("band: expected one frequency in kHz"));
    }
    // "." is the decimal separator whatever the user's locale; group separators are refused so
    // that "3,600" is not read as 3600.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double kHz = c.toDouble(ctx.args[0].trimmed(), &ok);
    if (!ok || !std::isfinite(kHz)) {
        return Fail(ctx, QStringLiteral("band: not a frequency in kHz: \"%1\"").arg(ctx.args[0]));
    }
    const FrequencyBand band = BandOfFrequency(kHz);
    // A frequency in no band has an empty label: only the line break is printed, and the exit code
    // is still 0.
    if (!band.label.isEmpty()) {
        ctx.out << band.label << '\t' << band.modeHint;
    }
    ctx.out << '\n';
    return 0;
}

}  // namespace orvanto::cli
