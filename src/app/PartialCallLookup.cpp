/*
 * Answers the log window's call checks by forwarding each query and result to the partial-call
 * search engine. Only the band flags are converted: the engine's library and log band masks become
 * text through BandMaskText.
 */
#include "app/PartialCallLookup.h"

#include "reference/BandMask.h"
#include "reference/PartialCallSearch.h"

namespace orvanto {

void PartialCallLookup::SearchCall(const QString& call, const QString& band, int number,
                                   const QString& mode) {
    search_.SearchCall(call, band, number, mode);
}

void PartialCallLookup::SearchLocator(const QString& locator, const QString& band) {
    search_.SearchLocator(locator, band);
}

bool PartialCallLookup::IsDupe() const {
    return search_.IsDupe();
}

int PartialCallLookup::DupeSentNumber() const {
    return search_.DupeSentNumber();
}

int PartialCallLookup::DupeReceivedNumber() const {
    return search_.DupeReceivedNumber();
}

QString PartialCallLookup::FoundInfo() const {
    return search_.FoundInfo();
}

QString PartialCallLookup::LibraryBandFlags() const {
    return BandMaskText(search_.QrvMask());
}

QString PartialCallLookup::LogBandFlags() const {
    return BandMaskText(search_.WorkedMask());
}

QStringList PartialCallLookup::Locators() const {
    return search_.Locators();
}

}  // namespace orvanto
