#pragma once

// An animation or picture named by a web address. It is read through the
// installed icon source (https only, no token, at most 1 MiB, the transfer
// time-out) and checked before any parser sees it (a JSON object within size and
// nesting limits; an SVG document); anything else, an http address included,
// shows the broken-image glyph without a request.

#include "ui/widgets/icon_helper.h"

#include <QWidget>

namespace zarvo {

class RemoteIcon : public QWidget {
    Q_OBJECT
public:
    enum class Kind { lottie, svg };
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    RemoteIcon(QString url, Kind kind, double size, IconOptions options, QWidget* parent = nullptr);

    enum class State { loading, shown, failed };
    [[nodiscard]] State state() const { return m_state; }
    // The widget that draws the icon now (null while loading).
    [[nodiscard]] QWidget* content() const { return m_content; }

Q_SIGNALS:
    void settled();

private:
    void fetch();
    void showBytes(const QByteArray& bytes);
    void fail();
    void setContent(QWidget* content);

    QString m_url;
    Kind m_kind;
    double m_size;
    IconOptions m_options;
    State m_state = State::loading;
    QWidget* m_content = nullptr;
};

} // namespace zarvo
