/*
 * Builds one customer message in two languages by running the same block builder twice over the
 * same parameters, Arabic first. Each block collects its lines in a list and joins them at the
 * end, so wording can change in one language without touching the other. The on-site flag decides
 * both the greeting and the body.
 */
#include "core/constant/customer_whatsapp_message.h"

#include <QStringList>

namespace zarvo {

namespace {

// A plate with the emoji presentation selector and nothing after it.
const QString kPlate = QString::fromUcs4(U"\U0001F37D\uFE0F");

// A name made only of spaces counts as absent, so the "from" part is left out instead of standing
// with nothing after it.
std::optional<QString> usable(const std::optional<QString>& company)
{
    if (!company) {
        return std::nullopt;
    }
    const QString trimmed = company->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString block(bool arabic, const CustomerWhatsappMessageParams& p)
{
    const QString name = p.customerName.trimmed();
    const std::optional<QString> company = usable(arabic ? p.companyNameAr : p.companyNameEn);
    // The sender and the reference go in as given, untrimmed, unlike the two names above.
    const QString& sender = p.senderName;
    const QString& ref = p.orderReference;
    QStringList lines;
    // Only on-site delivery greets by name; for other deliveries a filled customerName is ignored.
    if (p.isOnSiteDelivery && !name.isEmpty()) {
        lines << (arabic ? QStringLiteral("السلام عليكم ") : QStringLiteral("Hi ")) + name + QStringLiteral(" 👋");
    } else {
        lines << (arabic ? QStringLiteral("السلام عليكم 👋") : QStringLiteral("Hi 👋"));
    }
    if (p.isOnSiteDelivery) {
        if (arabic) {
            lines << QStringLiteral("معك ") + sender + (company ? QStringLiteral(" من ") + *company : QString())
                    + QStringLiteral("، طلبك ") + ref + QStringLiteral(" في الطريق إليك ") + kPlate;
        } else {
            lines << sender + (company ? QStringLiteral(" from ") + *company : QString())
                    + QStringLiteral(" here, your order ") + ref + QStringLiteral(" is on its way to you ") + kPlate;
        }
    } else {
        if (arabic) {
            lines << QStringLiteral("معك ") + sender + (company ? QStringLiteral(" من ") + *company : QString())
                    + QStringLiteral(" لتوصيل طلبك ") + ref + QStringLiteral(" 🚐");
            lines << QStringLiteral("📍 فضلاً أرسل موقع التسليم");
            lines << QStringLiteral("🔐 جهّز رمز التحقق للاستلام");
        } else {
            lines << sender + (company ? QStringLiteral(" from ") + *company : QString())
                    + QStringLiteral(", delivering your order ") + ref + QStringLiteral(" 🚐");
            lines << QStringLiteral("📍 Please share your delivery location");
            lines << QStringLiteral("🔐 Keep your verification code ready");
        }
    }
    // On-site gives two lines and other deliveries four, with no newline at the end, so the
    // separator between the blocks makes exactly one empty line.
    return lines.join(u'\n');
}

} // namespace

QString customerWhatsappMessage(const CustomerWhatsappMessageParams& params)
{
    return block(true, params) + QStringLiteral("\n\n") + block(false, params);
}

} // namespace zarvo
