// Phone numbers on libphonenumber and the identifier field that turns into a
// phone field when a number is typed.

#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"

#include "ui/widgets/kit_fixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Drives the phone field and the identifier field with key events and checks what reaches the
// PhoneController handed to them. Typed characters go to whichever widget has the focus, the field
// turns them into a number, and the checks read it back through e164(), regionCode() and
// validate(). A test therefore shows its window and sets the focus before it types. The number
// rules are also checked on a controller and on PhoneNumbers without a widget.
class PhoneInputsTest : public KitTest {};

// Types `text` key by key into whatever holds the focus, as a person would.
void typeIntoFocus(const QString& text)
{
    // The focus is looked up again for each character because a key may move it: the identifier
    // field hands over to its phone box in mid-number, and the remaining digits have to land
    // there.
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_NE(target, nullptr);
        // QTest only types ASCII; Arabic-Indic digits arrive as text.
        QKeyEvent press(QEvent::KeyPress, c.isDigit() && c.unicode() < 128 ? Qt::Key(c.unicode()) : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        // sendEvent delivers at once, so a change of focus caused by this key is in place before
        // the next character looks for its target.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

TEST_F(PhoneInputsTest, TypedNumbersBecomeTheSameMobileNumber)
{
    // Six spellings of one number: with the national 0, with the bare country code, with + and
    // spaces, with 00, and in Arabic-Indic and Persian digits. The leading 0 gives way to 966, so
    // 0501234567 becomes +966501234567.
    const char* forms[] = {"0501234567",     "966501234567", "+966 50 123 4567",
                           "00966501234567", "٠٥٠١٢٣٤٥٦٧",   "۰۵۰۱۲۳۴۵۶۷"};
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        PhoneController controller;
        auto* field = window.add(new PhoneFieldView({&controller, {}}));
        window.show();
        for (const char* form : forms) {
            // Box and controller are both emptied, so a form can't pass on digits left by the one
            // before it.
            field->numberEdit()->clear();
            controller.setNationalNumber(QString());
            field->numberEdit()->setFocus();
            typeIntoFocus(QString::fromUtf8(form));
            EXPECT_EQ(controller.e164().value_or(QString()), QStringLiteral("+966501234567")) << form;
            EXPECT_EQ(controller.regionCode(), QStringLiteral("SA")) << form;
            EXPECT_FALSE(field->validate()) << form;
        }
        // The number reads left to right on Arabic pages too.
        EXPECT_EQ(field->countryButton()->parentWidget()->layoutDirection(), Qt::LeftToRight) << "dial code and number";
        EXPECT_EQ(field->numberEdit()->layoutDirection(), Qt::LeftToRight);
    }
}

TEST_F(PhoneInputsTest, NumbersThatAreNotMobileNumbersFail)
{
    // One digit short, one digit too many, a fixed-line number of the right length, and a bare
    // beginning.
    const char* invalid[] = {"050123456", "05012345678", "0112345678", "+9665"};
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        PhoneController controller;
        auto* field = window.add(new PhoneFieldView({&controller, {}}));
        window.show();
        for (const char* form : invalid) {
            controller.setNationalNumber(QString());
            field->numberEdit()->clear();
            field->numberEdit()->setFocus();
            typeIntoFocus(QString::fromUtf8(form));
            EXPECT_EQ(field->validate().value_or(QString()),
                      arabic ? QStringLiteral("رقم الجوال غير صالح") : QStringLiteral("Invalid mobile phone number"))
                << form << " ar=" << arabic;
        }
        // An emptied field gives no error, unlike a half-typed number.
        controller.setNationalNumber(QString());
        field->numberEdit()->clear();
        EXPECT_FALSE(field->validate());
    }
    PhoneController uae;
    // An international number sets the country as well: 971 after the + selects AE.
    uae.setNationalNumber(QStringLiteral("+971501234567"));
    EXPECT_EQ(uae.regionCode(), QStringLiteral("AE"));
    EXPECT_TRUE(uae.isValidMobile());
    EXPECT_EQ(uae.e164().value_or(QString()), QStringLiteral("+971501234567"));
}

TEST_F(PhoneInputsTest, NumbersAreFormattedAsTypedAndCountriesListSaudiArabiaFirst)
{
    EXPECT_EQ(PhoneNumbers::formatAsTyped(QStringLiteral("0501234567"), QStringLiteral("SA")),
              QStringLiteral("050 123 4567"));
    for (const char* language : {"en", "ar"}) {
        const QList<PhoneCountry> countries = PhoneNumbers::countries(QString::fromLatin1(language));
        // first() needs a non-empty list, so the test stops here otherwise.
        ASSERT_FALSE(countries.isEmpty());
        EXPECT_EQ(countries.first().regionCode, QStringLiteral("SA"));
        EXPECT_EQ(countries.first().dialCode, 966);
    }
    const QList<PhoneCountry> arabic = PhoneNumbers::countries(QStringLiteral("ar"));
    EXPECT_EQ(arabic.first().name, QStringLiteral("المملكة العربية السعودية"));
}

TEST_F(PhoneInputsTest, IdentifierFieldSwitchesToPhoneWithinTheKeystrokeAndBack)
{
    for (const QString& typed : {QStringLiteral("0501234567"), QStringLiteral("٠٥٠١٢٣٤٥٦٧")}) {
        KitWindow window;
        PhoneController phone;
        QList<IdentifierType> modes;
        auto* field = window.add(
            new IdentifierInputField({&phone, {}, [&](IdentifierType t) { modes << t; }, {}}));
        window.show();
        field->emailInput()->lineEdit()->setFocus();
        typeIntoFocus(typed);
        EXPECT_EQ(field->mode(), IdentifierType::phone);
        // The digits typed before the switch have to be carried over; losing one would leave no
        // match for the full number.
        EXPECT_EQ(phone.e164().value_or(QString()), QStringLiteral("+966501234567"));
        // Ten digits bring one report, since only a change of mode is reported.
        EXPECT_EQ(modes, QList<IdentifierType>{IdentifierType::phone});
        EXPECT_EQ(QApplication::focusWidget(), field->phoneField()->numberEdit());

        // Deleting every digit goes back to the e-mail box.
        for (int i = 0; i < 20 && field->mode() == IdentifierType::phone; ++i) {
            // The number has 12 characters when grouped as "050 123 4567", so 20 presses are
            // enough, and the limit ends the loop if the mode never changes back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        }
        EXPECT_EQ(field->mode(), IdentifierType::email);
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        EXPECT_EQ(modes, (QList<IdentifierType>{IdentifierType::phone, IdentifierType::email}));
        EXPECT_EQ(QApplication::focusWidget(), field->emailInput()->lineEdit());
    }
    // Letters keep the e-mail box.
    KitWindow window;
    PhoneController phone;
    auto* field = window.add(new IdentifierInputField({&phone, {}, {}, {}}));
    window.show();
    field->emailInput()->lineEdit()->setFocus();
    // The 1 follows a letter, so a digit alone doesn't cause the switch.
    typeIntoFocus(QStringLiteral("a1@x.sa"));
    EXPECT_EQ(field->mode(), IdentifierType::email);
    EXPECT_EQ(field->emailText(), QStringLiteral("a1@x.sa"));
    EXPECT_EQ(field->emailInput()->lineEdit()->accessibleName(), QStringLiteral("Email or Phone number"));
    // Starting with a phone number and no e-mail starts in phone mode.
    PhoneController stored;
    // The number is stored before the field is built, because the field takes its starting mode
    // from the controller.
    stored.setNationalNumber(QStringLiteral("0501234567"));
    auto* restored = window.add(new IdentifierInputField({&stored, {}, {}, {}}));
    EXPECT_EQ(restored->mode(), IdentifierType::phone);
}
