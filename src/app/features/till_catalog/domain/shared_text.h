#pragma once

#include <QObject>
#include <QString>

namespace zarvo {

// A text two views share and follow: the catalogue's search per order tab,
// the customer picker's phone number carried from its first page into the
// form of its second.
class SharedText : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] const QString& text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text != m_text) {
            m_text = text;
            Q_EMIT changed(m_text);
        }
    }

Q_SIGNALS:
    void changed(const QString& text);

private:
    QString m_text;
};

} // namespace zarvo
