#pragma once

// EAN-13 codes for made-up catalogues: twelve digits and their check digit.

#include <QString>

namespace zarvo::test {

// `twelve` must be twelve ASCII digits.
inline QString ean13(const QString& twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += (twelve.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
}

} // namespace zarvo::test
