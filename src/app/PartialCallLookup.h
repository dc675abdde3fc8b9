/*
 * Declares an adapter that lets the partial-call search engine serve as the log window's
 * CallLookup, holding the engine by reference and overriding every query.
 */
#pragma once

#include "log/CallLookup.h"

namespace orvanto {

class PartialCallSearch;

// The log window's call check answered by the partial-call search engine.
class PartialCallLookup : public CallLookup {
public:
    // The search engine is held by reference, so it must outlive this lookup. Program declares
    // search_ just before lookup_ for this reason.
    explicit PartialCallLookup(PartialCallSearch& search) : search_(search) {}

    void SearchCall(const QString& call, const QString& band, int number,
                    const QString& mode) override;
    void SearchLocator(const QString& locator, const QString& band) override;
    bool IsDupe() const override;
    int DupeSentNumber() const override;
    int DupeReceivedNumber() const override;
    QString FoundInfo() const override;
    QString LibraryBandFlags() const override;
    QString LogBandFlags() const override;
    QStringList Locators() const override;

private:
    PartialCallSearch& search_;
};

}  // namespace orvanto
