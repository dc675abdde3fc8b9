#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

// What the entry line asks of the partial-call search while a call or a locator is typed. The
// application hands the log window an implementation over the search engine.
class CallLookup {
public:
    virtual ~CallLookup() = default;

    // number: the sent number of the QSO being entered or edited, never its own duplicate.
    virtual void SearchCall(const QString& call, const QString& band, int number,
                            const QString& mode) = 0;
    virtual void SearchLocator(const QString& locator, const QString& band) = 0;

    virtual bool IsDupe() const = 0;
    virtual int DupeSentNumber() const = 0;
    virtual int DupeReceivedNumber() const = 0;
    // The exchange the station gave before, or the library's note for it.
    virtual QString FoundInfo() const = 0;
    // The band flags ("0"/"1" per band) of the library and of the log, for the band strip.
    virtual QString LibraryBandFlags() const = 0;
    virtual QString LogBandFlags() const = 0;
    // "locator=source" entries, the source "LOG", "LOGB" or another.
    virtual QStringList Locators() const = 0;
};

}  // namespace orvanto
