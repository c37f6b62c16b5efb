#pragma once

// A window for kit widgets: its own language and theme, the virtual clock,
// and motion on unless a test turns it off.

#include "app_setup/material_context.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

namespace zarvo::test {

struct KitWindow {
    explicit KitWindow(bool arabic = false, bool dark = false, QSize size = {1000, 700})
    {
        window = std::make_unique<QWidget>();
        const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
        LocaleScope::install(window.get(), locale);
        ThemeScope::install(window.get(), MaterialContext::buildDynamicTheme(window.get(), locale, dark, std::nullopt,
                                                                             false));
        column = new QVBoxLayout(window.get());
        window->resize(size);
    }
    void show()
    {
        window->show();
        drainEvents();
    }
    // Lays out and shows `w` in the window.
    template <class W>
    W* add(W* w)
    {
        column->addWidget(w);
        return w;
    }
    // `w` alone at the top, in the middle of its row, the rest of the window
    // left empty (room for what it opens below it).
    template <class W>
    W* addCentred(W* w)
    {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(w);
        row->addStretch(1);
        column->addLayout(row);
        column->addStretch(1);
        return w;
    }
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
};

// Motion on for the test, whatever the last test left.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override { AppMotion::setAnimationsDisabled(false); }
    void TearDown() override { AppMotion::setAnimationsDisabled(false); }
    VirtualClock clock;
};

} // namespace zarvo::test
