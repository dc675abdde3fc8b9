#pragma once

#include <QString>

namespace orvanto {

class Query;

// The text of the band query: every QSO of one band in the order of date, time, sent number
// and call, from the log table given by its folder and file name.
QString BandQueryText(const QString& directory, const QString& tableFile, const QString& band);

// SelectBandQuery: gives the query the band query's text and opens it. Throws DbError.
void SelectBandQuery(Query& query, const QString& directory, const QString& tableFile,
                     const QString& band);

}  // namespace orvanto
