/*
 * Renders a chain position as one line of text, leaving out the previous hash and the UUID.
 */
#include "core/zatca/chain_position.h"

namespace zarvo {

QString ChainPosition::toString() const
{
    return QStringLiteral("ChainPosition(") + unitKey + QStringLiteral(" S") + QString::number(icvSeries) +
           QStringLiteral(" #") + QString::number(icv) + QStringLiteral(", ") + invoiceNumber + QLatin1Char(')');
}

} // namespace zarvo
