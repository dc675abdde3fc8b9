/*
 * Checks that MakeBaseCall strips prefixes and suffixes split off by "/" across a table of calls,
 * including a bare slash, an empty call and a call with two slashes.
 */
#include "log/BaseCall.h"

#include <gtest/gtest.h>

#include <QString>

namespace orvanto {
namespace {

TEST(BaseCallTest, StripsPortablePrefixAndSuffix) {
    const struct {
        const char16_t* call;
        const char16_t* base;
    } cases[] = {
        {u"Q0XYZ", u"Q0XYZ"},
        {u"Q0XYZ/P", u"Q0XYZ"},
        {u"QA/Q0XYZ/P", u"Q0XYZ"},
        {u"QA/Q0XYZ", u"Q0XYZ"},
        {u"AB/CD", u"AB"},
        {u"QA/Q0XY", u"Q0XY"},
        {u"/P", u"P"},
        {u"Q0XYZ/MM", u"Q0XYZ"},
        {u"Q0XYZ/", u"Q0XYZ"},
        {u"/", u""},
        {u"", u""},
        // The part after the first "/" is compared as a whole, later "/" included.
        {u"AB/C/DEFG", u"DEFG"},
    };
    // When both parts are equally long, as in AB/CD, the first part is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.call).toStdString());
        EXPECT_EQ(MakeBaseCall(c.call), QString::fromUtf16(c.base));
    }
}

}  // namespace
}  // namespace orvanto
