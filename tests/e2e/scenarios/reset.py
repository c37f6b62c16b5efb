"""Password reset, as the README tells it: on a fresh device's sign-in page
"Forget Password ?" asks for staff@demo.test's phone (+966500000003) and sends
a code; the code the back-end keeps for that number (read with
zarvo_dev_backend --reset-code, as an SMS would carry it) opens the new
password step after a wrong code is refused with its message (the refused
code, selected and typed over, is not sent again); the new
password must meet the rules and match its confirmation; then the old
password is refused and the new one signs in.

Arabic runs switch the language with the sign-in page's own toggle first and
check each step's texts and its mirrored layout. On the code step every run
switches to the other language with the page's toggle: the step, its code
field and its buttons read in that language, and the reset and the sign-ins
after it are finished in it (the back-end's refusal too).
"""

import re

from driver.run import StepFailed
from scenarios._pages import (BAR_BUTTONS, BRAND, CLOSE, FORGOT, close_flash, PASSWORD, PASSWORD_FIELD, REFUSED, fields,
                              fresh_device_steps, home_shown, log_out, shown_as, sign_in_page, switch_language, t)

EMAIL = "staff@demo.test"
PHONE = "+966500000003"
# The number as typed after the field's own +966.
NATIONAL = "500000003"
OLD_PASSWORD = PASSWORD
# Eight characters or more, upper and lower case, a digit and a symbol.
NEW_PASSWORD = "Desert@2026"
# Long enough, but without an upper-case letter or a symbol.
WEAK_PASSWORD = "desert2026"

# The reset's three steps.
RESET_TITLE = ("Reset Password", "إعادة تعيين كلمة المرور")
PHONE_FIELD = ("Phone number", "رقم الجوال")
SEND = ("Send", "إرسال")
VERIFY_TITLE = ("Security Verification", "التحقق الأمني")
CODE_FIELD = ("Verification code", "رمز التحقق")
VERIFY = ("Verify", "تحقق")
# The back-end's own refusal, in the language the program asked for.
WRONG_CODE = ("The code is incorrect", "الرمز غير صحيح")
NEW_TITLE = ("Set New Password", "تعيين كلمة مرور جديدة")
CONFIRM_FIELD = ("Confirm Password", "تأكيد كلمة المرور")
MISMATCH = ("Passwords do not match.", "كلمتا المرور غير متطابقتين.")
RESET_DONE = ("Your password has been successfully reset!", "تم إعادة تعيين كلمة المرور بنجاح!")

# Texts in Latin letters in both languages: the brand, the bar's buttons,
# the country code and the rules' symbols.
LATIN = [BRAND, BAR_BUTTONS, re.compile(r"^SA\s+\+966\s+▾$")]


def step_title(e2e, pair, timeout=15):
    """The reset step's heading."""
    return e2e.find(name=shown_as(t(e2e, pair)), timeout=timeout, what=f"the step \"{t(e2e, pair)}\"")


def button(e2e, pair):
    return e2e.find("button", t(e2e, pair), what=f"the \"{t(e2e, pair)}\" button")


def clear_and_type(e2e, field, text):
    """Replaces what a field holds by typing, as a person does."""
    e2e.click(field)
    e2e.key("a", control=True)
    e2e.key("BackSpace")
    e2e.wait("the field emptied", lambda: field.length() == 0, 5)
    e2e.type(text)
    e2e.wait("the field holding what was typed", lambda: field.length() == len(text), 5)


def sign_in_with(e2e, password):
    """The account and a password into the sign-in page, then Enter."""
    identifier, secret = fields(e2e)
    if identifier.text() != EMAIL:
        clear_and_type(e2e, identifier, EMAIL)
        e2e.wait(f"the identifier field holding {EMAIL!r}", lambda: identifier.text() == EMAIL, 5)
    clear_and_type(e2e, secret, password)
    e2e.key("Return")


def run(e2e):
    e2e.start_backend()

    fresh_device_steps(e2e)

    with e2e.step("\"Forget Password ?\" asks for the phone number"):
        e2e.click(e2e.find("button", t(e2e, FORGOT), what=f"the sign-in page's \"{t(e2e, FORGOT)}\""))
        heading = step_title(e2e, RESET_TITLE)
        phone = e2e.find("text", t(e2e, PHONE_FIELD), what="the phone number field")
        send = button(e2e, SEND)
        if send.enabled:
            raise StepFailed("Send is enabled with no phone number")
        e2e.check_language("the reset's phone step", allowed=LATIN)
        e2e.check_start_side(heading, "the reset's heading")

    with e2e.step(f"the phone number {PHONE} typed enables Send"):
        e2e.click(phone)
        e2e.type(NATIONAL)
        e2e.wait(f"the phone field holding {NATIONAL}", lambda: phone.text().replace(" ", "") == NATIONAL, 5)
        e2e.wait("Send enabled with a valid mobile number", lambda: send.enabled, 5)

    with e2e.step("Send asks for the code the back-end sent"):
        e2e.click(send)
        step_title(e2e, VERIFY_TITLE)
        code_field = e2e.find("text", t(e2e, CODE_FIELD), what="the code field")
        verify = button(e2e, VERIFY)
        if verify.enabled:
            raise StepFailed("Verify is enabled with no code")
        e2e.wait("the code field taking the keyboard", lambda: code_field.focused, 5)
        e2e.check_language("the reset's code step", allowed=LATIN)
        code = e2e.backend.command("--reset-code", PHONE)
        if not re.fullmatch(r"\d{4}", code):
            raise StepFailed(f"the back-end keeps {code!r} for {PHONE}, not a four-digit code")
        wrong = f"{(int(code) + 1) % 10000:04d}"

    with e2e.step("the other language, switched on the code step with the page's toggle, keeps the step"):
        switch_language(e2e)
        heading = step_title(e2e, VERIFY_TITLE)
        code_field = e2e.find("text", t(e2e, CODE_FIELD), what="the code field in the other language")
        verify = button(e2e, VERIFY)
        if verify.enabled:
            raise StepFailed("Verify is enabled with no code after the language switch")
        if e2e.find_all(name=shown_as(t(e2e, RESET_TITLE))):
            raise StepFailed("the language switch took the reset back to its phone step")
        e2e.check_language("the reset's code step in the other language", allowed=LATIN)
        e2e.check_start_side(heading, "the code step's heading in the other language")
        e2e.click(code_field)
        e2e.wait("the code field taking the keyboard after the switch", lambda: code_field.focused, 5)

    with e2e.step("a wrong code is refused with its message"):
        # The fourth digit sends the code, as Verify does.
        e2e.type(wrong)
        e2e.find("label", shown_as(t(e2e, WRONG_CODE)), timeout=15, what=f"the message \"{t(e2e, WRONG_CODE)}\"")
        e2e.check_language("the wrong code's message", allowed=LATIN)
        if e2e.find_all(name=shown_as(t(e2e, NEW_TITLE))):
            raise StepFailed("a wrong code opened the new password step")
        step_title(e2e, VERIFY_TITLE, timeout=5)

    with e2e.step("the back-end's code, typed over the refused one, opens the new password step"):
        close_flash(e2e, WRONG_CODE)
        # Selected whole and typed over: the refused code is not sent again
        # (its refusal would be flashed again before the new code's answer),
        # and the new one goes as its fourth digit is typed.
        e2e.click(code_field)
        e2e.wait("the code field taking the keyboard again", lambda: code_field.focused, 5)
        e2e.key("a", control=True)
        e2e.type(code)
        e2e.wait(f"the code field holding {code}", lambda: code_field.text() == code, 5)
        step_title(e2e, NEW_TITLE)
        if e2e.find_all("label", shown_as(t(e2e, WRONG_CODE))):
            raise StepFailed("selecting the refused code sent it again: it was refused a second time")
        new = e2e.find("password", t(e2e, PASSWORD_FIELD), what="the new password field")
        confirm = e2e.find("password", t(e2e, CONFIRM_FIELD), what="the confirmation field")
        create = button(e2e, SEND)
        if create.enabled:
            raise StepFailed("Send is enabled with no new password")
        e2e.wait("the new password field taking the keyboard", lambda: new.focused, 5)
        e2e.check_language("the new password step", allowed=LATIN)

    with e2e.step("a password short of the rules leaves Send disabled"):
        e2e.type(WEAK_PASSWORD)
        e2e.wait("the new password field holding what was typed", lambda: new.length() == len(WEAK_PASSWORD), 5)
        clear_and_type(e2e, confirm, WEAK_PASSWORD)
        if create.enabled:
            raise StepFailed(f"Send is enabled for {WEAK_PASSWORD!r} (no upper-case letter, no symbol)")

    with e2e.step("a confirmation that differs is shown and leaves Send disabled"):
        clear_and_type(e2e, new, NEW_PASSWORD)
        clear_and_type(e2e, confirm, NEW_PASSWORD[:-1])
        e2e.find("label", shown_as(t(e2e, MISMATCH)), timeout=5, what=f"the hint \"{t(e2e, MISMATCH)}\"")
        if create.enabled:
            raise StepFailed("Send is enabled while the confirmation differs")
        e2e.check_language("the mismatch hint", allowed=LATIN)

    with e2e.step("a matching password that meets the rules enables Send"):
        e2e.type(NEW_PASSWORD[-1])
        e2e.wait("the confirmation holding the whole password", lambda: confirm.length() == len(NEW_PASSWORD), 5)
        e2e.gone("label", shown_as(t(e2e, MISMATCH)), timeout=5, what="the mismatch hint gone")
        e2e.wait("Send enabled", lambda: create.enabled, 5)

    with e2e.step("Send sets the new password and returns to the sign-in page"):
        e2e.click(create)
        e2e.find("label", shown_as(t(e2e, RESET_DONE)), timeout=15, what=f"the message \"{t(e2e, RESET_DONE)}\"")
        sign_in_page(e2e, timeout=15)
        e2e.check_language("the sign-in page after the reset", allowed=LATIN)

    with e2e.step("the old password is refused"):
        sign_in_with(e2e, OLD_PASSWORD)
        e2e.find("label", shown_as(t(e2e, REFUSED)), timeout=15,
                 what=f"the message \"{t(e2e, REFUSED)}\"")
        sign_in_page(e2e)
        if home_shown(e2e):
            raise StepFailed("the old password opened the home")

    with e2e.step("the new password signs in"):
        sign_in_with(e2e, NEW_PASSWORD)
        e2e.wait("the home after signing in with the new password", lambda: home_shown(e2e), 30)

    with e2e.step("Log Out returns to the sign-in page"):
        log_out(e2e)

    with e2e.step("the program closes"):
        e2e.quit_program()
