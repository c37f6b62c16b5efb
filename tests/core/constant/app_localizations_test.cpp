// The message tables: plural choice against ICU, the bilingual tables kept in
// step, the messages with arguments and the transport failure texts.

#include "core/constant/app_localizations.h"
#include "core/constant/customer_whatsapp_message.h"
#include "core/constant/plural_rules.h"
#include "core/error/failure_strings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

QString icuCategory(const char* language, std::int64_t n)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(language), status));
    EXPECT_TRUE(U_SUCCESS(status));
    const icu::UnicodeString keyword = rules->select(int32_t(n));
    std::string out;
    keyword.toUTF8String(out);
    return QString::fromStdString(out);
}

TEST(AppLocalizationsTest, PluralCategoriesEqualIcusRules)
{
    for (const char* language : {"en", "ar"}) {
        for (std::int64_t n : {0, 1, 2, 3, 11, 100, 101}) {
            EXPECT_EQ(PluralRules::name(PluralRules::select(QLatin1String(language), n)), icuCategory(language, n))
                << language << " " << n;
        }
        // And over a wide range, so the rules hold beyond the named counts.
        for (std::int64_t n = 0; n <= 1200; ++n) {
            ASSERT_EQ(PluralRules::name(PluralRules::select(QLatin1String(language), n)), icuCategory(language, n))
                << language << " " << n;
        }
    }
}

TEST(AppLocalizationsTest, AMessageWithEveryFormPicksTheCategoryIcuNames)
{
    const QByteArray json = R"({"all": {"zero": "z {n}", "one": "o {n}", "two": "t {n}", "few": "f {n}",
                                        "many": "m {n}", "other": "x {n}"}})";
    for (const char* language : {"en", "ar"}) {
        const AppLocalizations table = AppLocalizations::fromJson(QLatin1String(language), json);
        for (std::int64_t n : {3, 11, 100, 101}) {
            EXPECT_EQ(PluralRules::name(table.formFor(QStringLiteral("all"), n)), icuCategory(language, n))
                << language << " " << n;
        }
        // 0, 1 and 2 take an explicit form when the message has one, in English too.
        EXPECT_EQ(table.plural(QStringLiteral("all"), 0), QStringLiteral("z 0"));
        EXPECT_EQ(table.plural(QStringLiteral("all"), 1), QStringLiteral("o 1"));
        EXPECT_EQ(table.plural(QStringLiteral("all"), 2), QStringLiteral("t 2"));
    }
}

TEST(AppLocalizationsTest, CountedMessagesInBothLanguages)
{
    const AppLocalizations& en = AppLocalizations::english();
    const AppLocalizations& ar = AppLocalizations::arabic();
    struct Case {
        std::int64_t n;
        const char* english;
        const char* arabic;
    };
    const Case daysLeft[] = {
        {0, "0 days left", "متبقي 0 يوم"},   {1, "1 day left", "متبقي يوم"},
        {2, "2 days left", "متبقي يومان"},   {3, "3 days left", "متبقي 3 أيام"},
        {11, "11 days left", "متبقي 11 يومًا"}, {100, "100 days left", "متبقي 100 يوم"},
        {101, "101 days left", "متبقي 101 يوم"},
    };
    for (const Case& c : daysLeft) {
        EXPECT_EQ(en.task_days_left(c.n), QString::fromUtf8(c.english)) << c.n;
        EXPECT_EQ(ar.task_days_left(c.n), QString::fromUtf8(c.arabic)) << c.n;
    }
    EXPECT_EQ(en.zatca_row_expires_in(0), QStringLiteral("Expires today"));
    EXPECT_EQ(ar.zatca_row_expires_in(0), QStringLiteral("تنتهي اليوم"));
    // No zero form: the other form in both languages.
    EXPECT_EQ(en.task_overdue_days(0), QStringLiteral("0 days overdue"));
    EXPECT_EQ(ar.task_overdue_days(0), QStringLiteral("متأخرة 0 يوم"));
    EXPECT_EQ(ar.zatca_invoice_tries(11), QStringLiteral("11 محاولة"));
    EXPECT_EQ(ar.zatca_invoice_tries(102), QStringLiteral("102 محاولة"));
    EXPECT_EQ(en.zatca_renewal_expires_soon(5),
              QStringLiteral("ZATCA certificate expires in 5 days. Ask an administrator to renew it."));
    EXPECT_EQ(ar.zatca_renewal_expires_soon(2),
              QStringLiteral("تنتهي صلاحية شهادة هيئة الزكاة خلال يومين. اطلب من المسؤول تجديدها."));
    EXPECT_EQ(en.pos_return_summary(3, QStringLiteral("SAR 12.50")), QStringLiteral("3 items · SAR 12.50"));
    EXPECT_EQ(ar.pos_return_summary(1, QStringLiteral("12.50")), QStringLiteral("صنف واحد · 12.50"));
    EXPECT_EQ(en.order_line_note(QStringLiteral("no onion")), QStringLiteral("Note: no onion"));
    EXPECT_EQ(ar.receipt_options_without(QStringLiteral("x")), QStringLiteral("بدون: x"));
    EXPECT_EQ(en.title(), QStringLiteral(" Title"));
    EXPECT_EQ(ar.title(), QStringLiteral(" العنوان"));
    // Counts are written with the Western digits in Arabic too.
    EXPECT_EQ(ar.delivery_items_count(1234), QStringLiteral("1234 عنصرًا"));
    EXPECT_TRUE(en.isEnglish());
    EXPECT_FALSE(ar.isEnglish());
}

TEST(AppLocalizationsTest, BothTablesHaveTheSameKeysAndEveryPluralHasOther)
{
    const AppLocalizations& en = AppLocalizations::english();
    const AppLocalizations& ar = AppLocalizations::arabic();
    QStringList enKeys = en.keys();
    QStringList arKeys = ar.keys();
    enKeys.sort();
    arKeys.sort();
    EXPECT_FALSE(enKeys.isEmpty());
    EXPECT_EQ(enKeys, arKeys);
    for (const QString& key : enKeys) {
        EXPECT_EQ(en.isPlural(key), ar.isPlural(key)) << key.toStdString();
        if (en.isPlural(key)) {
            EXPECT_TRUE(en.formsOf(key).contains(PluralCategory::other)) << key.toStdString();
            EXPECT_TRUE(ar.formsOf(key).contains(PluralCategory::other)) << key.toStdString();
        }
    }
    EXPECT_EQ(en.text(QStringLiteral("no_such_key")), QStringLiteral("[no_such_key]"));
}

TEST(AppLocalizationsTest, LocaleLookupAndDefault)
{
    EXPECT_EQ(&lookupAppLocalizations(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), &AppLocalizations::arabic());
    EXPECT_EQ(&lookupAppLocalizations(QLocale(QLocale::English)), &AppLocalizations::english());
    try {
        (void)lookupAppLocalizations(QLocale(QLocale::French));
        FAIL() << "an unsupported locale must throw";
    } catch (const UnsupportedLocaleError& e) {
        EXPECT_NE(std::string(e.what()).find("\"fr\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(Localization::computeDefaultLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia)),
              QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    EXPECT_EQ(Localization::computeDefaultLocale(QLocale(QLocale::French)).language(), QLocale::English);
    EXPECT_EQ(Localization::supportedLocales().first().language(), QLocale::Arabic);
}

TEST(AppLocalizationsTest, TransportFailureTexts)
{
    const BilingualText server = getFailure(FailureStrings::SERVER_ERROR);
    EXPECT_EQ(server.en, QStringLiteral("Something Went Wrong!"));
    EXPECT_EQ(server.ar, QStringLiteral("حدث خطأ ما !!"));
    const BilingualText offline = getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE);
    EXPECT_EQ(offline.en, QStringLiteral("Check your Internet Connection"));
    EXPECT_EQ(offline.ar, QStringLiteral("تحقق من اتصال الإنترنت الخاص بك"));
}

TEST(AppLocalizationsTest, CustomerWhatsappMessage)
{
    CustomerWhatsappMessageParams home;
    home.customerName = QStringLiteral("Sara");
    home.senderName = QStringLiteral("Ali");
    home.orderReference = QStringLiteral("ORD-7");
    home.companyNameEn = QStringLiteral("  ");
    const QString text = customerWhatsappMessage(home);
    const QStringList blocks = text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(blocks.size(), 2);
    // A home delivery greets without the name and ends with the code line.
    EXPECT_EQ(blocks[1], QStringLiteral("Hi 👋\nAli, delivering your order ORD-7 🚐\n📍 Please share your delivery "
                                        "location\n🔐 Keep your verification code ready"));
    EXPECT_EQ(blocks[0], QStringLiteral("السلام عليكم 👋\nمعك Ali لتوصيل طلبك ORD-7 🚐\n📍 فضلاً أرسل موقع التسليم\n🔐 "
                                        "جهّز رمز التحقق للاستلام"));

    CustomerWhatsappMessageParams onSite = home;
    onSite.isOnSiteDelivery = true;
    onSite.companyNameEn = QStringLiteral(" Noor ");
    onSite.companyNameAr = QStringLiteral("نور");
    const QStringList site = customerWhatsappMessage(onSite).split(QStringLiteral("\n\n"));
    EXPECT_EQ(site[1], QStringLiteral("Hi Sara 👋\nAli from Noor here, your order ORD-7 is on its way to you ")
                           + QString::fromUcs4(U"\U0001F37D\uFE0F"));
    EXPECT_TRUE(site[0].startsWith(QStringLiteral("السلام عليكم Sara 👋\nمعك Ali من نور، طلبك ORD-7")));
}

} // namespace
} // namespace zarvo
