#pragma once

#include <QDate>
#include <QString>

namespace orvanto {

// The S5 name of a band's EDI file: last digit of the year, month code ("mr" for March and
// April, "mj", "jn", "jl", "au", "sp", "ok", "no"; none for the other months), band digit ("1"
// for 144 MHz ... "8" for 24 GHz, "9" for every other band), area digit and suffix of the base
// call, ".edi". June 2005 on 70 MHz from Q9ABC: "5jn99ABC.edi".
QString S5FileName(const QString& call, const QDate& start, const QString& bandLabel);

// The file name "Export to EDI" proposes: in the contest file's folder, the S5 name when
// s5Naming, else the contest file's name with ".edi" in place of its extension.
QString ProposedEdiFileName(const QString& contestFile, bool s5Naming, const QString& call,
                            const QDate& start, const QString& bandLabel);

}  // namespace orvanto
