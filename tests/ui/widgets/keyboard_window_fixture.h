/*
 * Builds a 1000 x 700 window before each test, focuses its input and lets the events settle, so a
 * test starts with the keyboard ready to use. The forced flag and the keyboard state outlive a
 * single test, so both are put back afterwards.
 */
#pragma once

// A window with one focused input, a modal host and the in-app keyboard
// forced into use, for the keyboard's tests.

#include "ui/layout/onscreen_keyboard_config.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace zarvo::test {

struct KeyboardWindowTest : ::testing::Test {
    VirtualClock clock;
    QWidget window;
    QLineEdit* input = nullptr;
    OnscreenKeyboard* keyboard = nullptr;
    void SetUp() override
    {
        // Comes before the keyboard is installed, so that it starts from the default state and not
        // from a scale or position set earlier.
        OnscreenKeyboardState::instance().resetForTests();
        OnscreenKeyboard::setForcedForTests(true);
        window.resize(1000, 700);
        auto* layout = new QVBoxLayout(&window);
        input = new QLineEdit(&window);
        layout->addWidget(input);
        layout->addStretch(1);
        ModalHost::install(&window, true);
        keyboard = OnscreenKeyboard::install(&window);
        window.show();
        // A widget has the focus only inside the active window, so this precedes setFocus().
        QApplication::setActiveWindow(&window);
        input->setFocus();
        drainEvents();
    }
    void TearDown() override
    {
        OnscreenKeyboard::setForcedForTests(std::nullopt);
        OnscreenKeyboardState::instance().resetForTests();
    }
};

} // namespace zarvo::test
