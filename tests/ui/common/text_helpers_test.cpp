// Text utilities, the bilingual text value and the maps the back-end sends.

#include "features/till_returns/view/return_texts.h"
#include "support/reading_order.h"
#include "ui/common/localized_text_model.h"
#include "ui/common/text_helpers.h"
#include "ui/layout/scopes.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using Json = nlohmann::ordered_json;

TEST(TextHelpersTest, NormalizePhoneKey)
{
    struct Case {
        const char* phone;
        const char* key;
    };
    // The key is what different spellings of one number share: +966, 00966 or a single leading 0
    // is dropped, along with spaces, brackets and dashes. Only one prefix goes, so 0966501234567
    // loses its 0 but keeps the 966. Arabic-Indic digits are not counted as digits, which leaves
    // an empty key.
    const Case cases[] = {
        {"+966 50 123 4567", "501234567"}, {"00966501234567", "501234567"}, {"0501234567", "501234567"},
        {"501234567", "501234567"},         {"0966501234567", "966501234567"}, {"", ""},
        {"(050) 123-4567", "501234567"},     {"٠٥٠١٢٣٤٥٦٧", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizePhoneKey(QString::fromUtf8(c.phone)), QString::fromUtf8(c.key)) << c.phone;
    }
}

TEST(TextHelpersTest, OrderNumbers)
{
    const QString ord = QStringLiteral("ORD");
    const QString sub = QStringLiteral("SUB");
    // A reference, once trimmed, takes the place of the prefix and number; one that is blank
    // counts as not given.
    EXPECT_EQ(orderNumberText(1042, false, ord, sub, QStringLiteral("  20240305-RUH1-000042 ")),
              QStringLiteral("20240305-RUH1-000042"));
    EXPECT_EQ(orderNumberText(1042, false, ord, sub, QStringLiteral("   ")), QStringLiteral("ORD-1042"));
    EXPECT_EQ(orderNumberText(1042, false, ord, sub), QStringLiteral("ORD-1042"));
    // For a sub-order the reference is passed over and the number is built from the second prefix.
    EXPECT_EQ(orderNumberText(1042, true, ord, sub, QStringLiteral("REF")), QStringLiteral("SUB-1042"));
    QWidget english;
    QWidget arabic;
    LocaleScope::install(&english, QLocale(QLocale::English));
    LocaleScope::install(&arabic, QLocale(QLocale::Arabic));
    // No prefix is passed here: it follows the language installed on the widget.
    EXPECT_EQ(subOrderRef(&english, 12), QStringLiteral("#SUB-12"));
    EXPECT_EQ(subOrderRef(&arabic, 12), QStringLiteral("#فرعي-12"));
}

TEST(TextHelpersTest, DirectionAndWrapping)
{
    // A line may break after a hyphen or at a space, so a word joiner (U+2060) follows the hyphen
    // and a no-break space (U+00A0) replaces the space.
    EXPECT_EQ(keepWhole(QStringLiteral("Al-Noor Market")),
              QStringLiteral("Al-") + QChar(0x2060) + QStringLiteral("Noor") + QChar(0x00A0) + QStringLiteral("Market"));
    // U+2066 opens a left-to-right isolate and U+2069 closes it, which keeps the digits in order
    // inside Arabic text.
    EXPECT_EQ(ltrIsolate(QStringLiteral("0501234567")), QChar(0x2066) + QStringLiteral("0501234567") + QChar(0x2069));
    // Digits and punctuation have no strong direction and are skipped; the first letter decides,
    // whatever script follows it. Text without a letter has no answer.
    EXPECT_EQ(firstStrongDirection(QStringLiteral("12, #4 Order طلب")), Qt::LeftToRight);
    EXPECT_EQ(firstStrongDirection(QStringLiteral("12 طلب Order")), Qt::RightToLeft);
    EXPECT_EQ(firstStrongDirection(QStringLiteral("12:30 - #4")), std::nullopt);
}

TEST(TextHelpersTest, StringChecks)
{
    // Runs of spaces count as one gap, and only the first two of the three words give an initial.
    EXPECT_EQ(StringUtils::getNameInitials(QStringLiteral("  north   gate store ")), QStringLiteral("NG"));
    EXPECT_EQ(StringUtils::getNameInitials(QStringLiteral("   ")), QString());
    EXPECT_EQ(StringUtils::capitalize(QStringLiteral("rIYADH")), QStringLiteral("Riyadh"));
    // The limit counts the characters kept, not the result: "abc..." is six long for a limit of 3.
    // limit(), checked further down, cuts without adding dots.
    EXPECT_EQ(StringUtils::truncateWithEllipsis(3, QStringLiteral("abcdef")), QStringLiteral("abc..."));
    EXPECT_EQ(StringUtils::truncateWithEllipsis(10, QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_TRUE(StringUtils::isEmpty(QStringLiteral(" \n ")));
    EXPECT_TRUE(StringUtils::isLink(QStringLiteral("https://zarvodesk.sa/orders?id=1")));
    EXPECT_FALSE(StringUtils::isLink(QStringLiteral("plain words")));
    // The bullet comes with the value, so an absent value leaves no stray separator.
    EXPECT_EQ(StringUtils::safeGet(QStringLiteral("ORD-1")), QStringLiteral("ORD-1 •"));
    EXPECT_EQ(StringUtils::safeGet(std::nullopt), QString());

    EXPECT_TRUE(StringExtension::isValidEmail(QStringLiteral("ali@noor.sa and more words")));
    EXPECT_FALSE(StringExtension::isValidEmail(QStringLiteral("ali@noorsa")));
    // Two forms pass: a leading 0, or 966 without a plus. The plus form, the bare nine digits and
    // Arabic-Indic digits are refused, so this is stricter than normalizePhoneKey(), which takes
    // the first two of these.
    EXPECT_TRUE(StringExtension::validatePhoneNumber(QStringLiteral("0501234567")));
    EXPECT_TRUE(StringExtension::validatePhoneNumber(QStringLiteral("966501234567")));
    EXPECT_FALSE(StringExtension::validatePhoneNumber(QStringLiteral("+966501234567")));
    EXPECT_FALSE(StringExtension::validatePhoneNumber(QStringLiteral("501234567")));
    EXPECT_FALSE(StringExtension::validatePhoneNumber(QStringLiteral("٠٥٠١٢٣٤٥٦٧")));
    EXPECT_EQ(StringExtension::limit(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(StringExtension::limit(QStringLiteral("ab"), 3), QStringLiteral("ab"));
}

TEST(TextHelpersTest, LocalizedTextModel)
{
    // A blank language counts as missing, so asking for English gives the Arabic text here.
    const LocalizedTextModel spaces{QStringLiteral("  "), QStringLiteral("نقدي")};
    EXPECT_EQ(spaces.preferredValue(), QStringLiteral("نقدي"));
    EXPECT_EQ(spaces.valueFor(QStringLiteral("en")), QStringLiteral("نقدي"));
    EXPECT_EQ((LocalizedTextModel{QStringLiteral("Cash"), QStringLiteral("  ")}).valueFor(QStringLiteral("ar")),
              QStringLiteral("Cash"));
    // The word "null" as a text counts as missing too, and with no other language left there is no
    // value at all.
    EXPECT_EQ((LocalizedTextModel{QStringLiteral("null"), std::nullopt}).valueFor(QStringLiteral("ar")), std::nullopt);
    // A language the model does not hold still gets whichever text exists.
    EXPECT_EQ((LocalizedTextModel{std::nullopt, QStringLiteral("نقدي")}).valueFor(QStringLiteral("fr")),
              QStringLiteral("نقدي"));
    EXPECT_EQ((LocalizedTextModel{QStringLiteral(" Cash "), std::nullopt}).valueFor(QStringLiteral("en")),
              QStringLiteral("Cash"));

    // A JSON null becomes an absent text, and unknown keys such as "x" are ignored.
    EXPECT_EQ(LocalizedTextModel::fromJson(Json::parse(R"({"en": "Cash", "ar": null, "x": 1})")),
              (LocalizedTextModel{QStringLiteral("Cash"), std::nullopt}));
    EXPECT_EQ(LocalizedTextModel::fromJson(Json::parse(R"({"english": "Cash", "arabic": "نقدي"})")),
              (LocalizedTextModel{QStringLiteral("Cash"), QStringLiteral("نقدي")}));
    // A plain string serves both languages, while a number gives an empty model and no error.
    EXPECT_EQ(LocalizedTextModel::fromJson(Json("Cash")), (LocalizedTextModel{QStringLiteral("Cash"), QStringLiteral("Cash")}));
    EXPECT_EQ(LocalizedTextModel::fromJson(Json(5)), LocalizedTextModel{});
    const LocalizedTextModel model{QStringLiteral("Cash"), std::nullopt};
    // The absent language is written as an explicit null, not left out, and reading the result
    // back gives an equal model.
    EXPECT_EQ(model.toJson().dump(), R"({"en":"Cash","ar":null})");
    EXPECT_EQ(LocalizedTextModel::fromJson(model.toJson()), model);
    EXPECT_EQ(model.toString(), QStringLiteral("LocalizedTextModel(en: Cash, ar: null)"));
    // Absent and empty Arabic are different values, although valueFor() treats a blank text as
    // missing.
    EXPECT_NE(qHash(model), qHash(LocalizedTextModel{QStringLiteral("Cash"), QStringLiteral("")}));

    QWidget arabic;
    LocaleScope::install(&arabic, QLocale(QLocale::Arabic));
    EXPECT_EQ((LocalizedTextModel{QStringLiteral("Cash"), QStringLiteral("نقدي")}).forContext(&arabic),
              QStringLiteral("نقدي"));
}

TEST(TextHelpersTest, LocalizedMap)
{
    const Json emptyEnglish = Json::parse(R"({"en": "", "ar": "نقدي"})");
    // The first argument asks for Arabic when true. An empty English text is returned as it is,
    // unless the last argument allows the other language to step in.
    EXPECT_EQ(localizedMap(false, &emptyEnglish), QString());
    EXPECT_EQ(localizedMap(false, &emptyEnglish, {}, true), QStringLiteral("نقدي"));
    EXPECT_EQ(localizedMap(false, nullptr, QStringLiteral("fallback")), QStringLiteral("fallback"));
    // Arabic is asked for but not there, so the English entry is used, and its number is turned
    // into text.
    const Json number = Json::parse(R"({"en": 5})");
    EXPECT_EQ(localizedMap(true, &number), QStringLiteral("5"));
    // Null in both languages is the same as no map: the fallback is returned.
    const Json none = Json::parse(R"({"en": null, "ar": null})");
    EXPECT_EQ(localizedMap(true, &none, QStringLiteral("-")), QStringLiteral("-"));
}

TEST(TextHelpersTest, RandomLightColourIsStablePerSeed)
{
    // Despite its name the colour depends on the seed, so the same initials get the same colour on
    // each call. The flag changes only the lightness, from 0.8 to 0.3, and leaves the hue alone.
    // The small tolerance is there because QColor stores its components as integers.
    const QColor a = getRandomLightColor(false, QStringLiteral("NG"));
    EXPECT_EQ(a, getRandomLightColor(false, QStringLiteral("NG")));
    EXPECT_NEAR(a.lightnessF(), 0.8, 0.01);
    EXPECT_NEAR(getRandomLightColor(true, QStringLiteral("NG")).lightnessF(), 0.3, 0.01);
    EXPECT_EQ(getRandomLightColor(true, QStringLiteral("NG")).hslHue(), a.hslHue());
    // A tap outside on a touch screen keeps the focus where it is; a mouse click gives it up.
    EXPECT_FALSE(shouldUnfocusOnTapOutside(QInputDevice::DeviceType::TouchScreen));
    EXPECT_TRUE(shouldUnfocusOnTapOutside(QInputDevice::DeviceType::Mouse));
}

// Money in running text is one form on every screen: the amount as one
// left-to-right run, then the currency at the reading end, in the
// sentence's language; the till's return sentences write it so too.
TEST(TextHelpersTest, MoneyInRunningTextIsOneFormInBothLanguages)
{
    const QString lri = QString(QChar(0x2066));
    const QString pdi = QString(QChar(0x2069));
    // The return type is written out so that the result is a QString even where Qt's + yields a
    // string builder expression, which would refer to operands that are gone by then.
    const auto run = [&](const char* amount) -> QString { return lri + QLatin1String(amount) + pdi; };
    struct Case {
        const char* name;
        QString got;
        QString wanted;
    };
    // Amounts are whole hundredths: 4025 is written 40.25, and -4500 is -45.00.
    const Halalas coffee(4025);
    const ReturnRefund onCard{RefundMethod::card, coffee};
    // In each row the isolate marks enclose the digits and their minus but not the currency. That
    // keeps the minus in front of the number in an Arabic sentence, while the currency takes its
    // place from the sentence around it. An amount passed as text, such as 12.61, is wrapped in
    // the same way.
    for (const Case& c : {
             Case{"English", moneyInText(false, coffee), run("40.25") + QStringLiteral(" SAR")},
             Case{"Arabic", moneyInText(true, coffee), run("40.25") + QStringLiteral(" ر.س")},
             Case{"negative keeps its minus", moneyInText(true, Halalas(-4500)), run("-45.00") + QStringLiteral(" ر.س")},
             Case{"no grouping", moneyInText(false, Halalas(123456789)), run("1234567.89") + QStringLiteral(" SAR")},
             Case{"an amount already written", moneyInText(true, QStringLiteral("12.61")), run("12.61") + QStringLiteral(" ر.س")},
             Case{"return, English", ReturnTexts::backBy(onCard).en, run("40.25") + QStringLiteral(" SAR back · Card")},
             Case{"return, Arabic", ReturnTexts::backBy(onCard).ar, QStringLiteral("أُعيد ") + run("40.25") + QStringLiteral(" ر.س · بطاقة")},
             Case{"paid part", ReturnTexts::paidPart(coffee).en, QStringLiteral("Paid ") + run("40.25") + QStringLiteral(" SAR")},
             Case{"line off", ReturnTexts::lineOff(coffee).en, run("40.25") + QStringLiteral(" SAR off")},
             Case{"card first, Arabic", ReturnTexts::cardFirst(coffee).ar,
                  QStringLiteral("البطاقة أولًا حتى ") + run("40.25") + QStringLiteral(" ر.س، والباقي نقدًا من الدرج.")},
         }) {
        EXPECT_EQ(c.got, c.wanted) << c.name;
    }
    // Only the start of the instruction is pinned, as the amount is what matters here; the wording
    // after it may change.
    EXPECT_TRUE(ReturnTexts::instruction({onCard}).en.startsWith(QStringLiteral("Refund ") + run("40.25") +
                                                                  QStringLiteral(" SAR on the card terminal")));
}

// A phone number reads as written, its plus in front, in a paragraph of
// either direction and inside an Arabic or an English line.
TEST(TextHelpersTest, APhoneNumberIsOneLeftToRightRunInBothLanguages)
{
    // With and without a plus, and with grouping spaces: the plus and the spaces are what a
    // right-to-left paragraph would move around.
    for (const char* number : {"+966500000502", "+966 50 000 0003", "0551234567", "966561112233"}) {
        const QString phone = QString::fromLatin1(number);
        SCOPED_TRACE(number);
        for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            // Spaces are taken out on both sides, so only the order of the digits and the plus is
            // compared. remove() changes its string in place, hence the copy of phone, which is
            // used again below.
            EXPECT_EQ(test::seenLeftToRight(phoneText(phone), direction).remove(u' '), QString(phone).remove(u' '));
        }
        // Seen from left to right, an Arabic line has its label on the right and the number before
        // it, so the number is looked for anywhere in the line. In the English line below it has
        // to come last.
        EXPECT_TRUE(test::seenLeftToRight(QStringLiteral("رقم الجوال: ") + phoneText(phone), Qt::RightToLeft)
                        .remove(u' ')
                        .contains(QString(phone).remove(u' ')));
        EXPECT_TRUE(test::seenLeftToRight(QStringLiteral("Phone: ") + phoneText(phone), Qt::LeftToRight)
                        .remove(u' ')
                        .endsWith(QString(phone).remove(u' ')));
    }
    EXPECT_EQ(phoneText(QStringLiteral(" +966500000502 ")), phoneText(QStringLiteral("+966500000502"))) << "trimmed";
    // Blank and absent numbers give a truly empty text, without a pair of invisible isolate marks,
    // so a caller can test it with isEmpty().
    EXPECT_TRUE(phoneText(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(phoneText(std::optional<QString>()).isEmpty());
}

} // namespace
} // namespace zarvo
