#pragma once

// What a till screen gives to read, for the checks that a screen shown while
// the language changes says what the same screen opened in that language
// says.

#include "ui/widgets/modal_host.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace zarvo::test {

// Its visible labels' texts and its visible widgets' names and tips,
// sorted (a part built again may sit elsewhere among its siblings). The
// names the modal host gives its own barriers and panels are the kit's, not
// the screen's.
inline QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
            texts << label->text();
        }
        const bool hostsOwn = qobject_cast<const ModalHost*>(widget->parentWidget()) != nullptr;
        for (const QString& text : {hostsOwn ? QString() : widget->accessibleName(), widget->toolTip()}) {
            if (!text.isEmpty()) {
                texts << text;
            }
        }
    }
    texts.sort();
    return texts;
}

// The texts of `a` that `b` lacks, one for each time it lacks them.
inline QStringList missingFrom(QStringList a, const QStringList& b)
{
    for (const QString& text : b) {
        a.removeOne(text);
    }
    return a;
}

// What a screen switched to a language shows that the screen opened in it
// does not, and what it lacks; empty when they say the same.
inline QString differences(const QStringList& switched, const QStringList& opened)
{
    QStringList said;
    if (const QStringList stale = missingFrom(switched, opened); !stale.isEmpty()) {
        said << QStringLiteral("still in the old language: ") + stale.join(u'|');
    }
    if (const QStringList unsaid = missingFrom(opened, switched); !unsaid.isEmpty()) {
        said << QStringLiteral("not said in the new language: ") + unsaid.join(u'|');
    }
    return said.join(u'\n');
}

// Of `says` (English, Arabic), what `shown` lacks in the language now shown
// and what it still says in the other; empty when it speaks as it should.
inline QString wordedIn(const QStringList& shown, const std::vector<std::pair<QString, QString>>& says, bool arabic)
{
    QStringList said;
    for (const auto& [english, arabicText] : says) {
        const QString& now = arabic ? arabicText : english;
        const QString& before = arabic ? english : arabicText;
        if (!shown.contains(now)) {
            said << QStringLiteral("not said: ") + now;
        }
        if (shown.contains(before)) {
            said << QStringLiteral("still said: ") + before;
        }
    }
    return said.join(u'\n');
}

} // namespace zarvo::test
