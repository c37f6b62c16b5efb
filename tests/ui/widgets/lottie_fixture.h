/*
 * Builds a small Lottie document as JSON text, so a test can choose the length, frame rate and
 * named markers without a file on disk.
 */
#pragma once

// Animation files written for the tests: one full-size disc on a layer
// named "disc.primary", fading in over the first half of the file, with the markers asked for.

#include <QByteArray>
#include <QList>
#include <QString>

namespace zarvo::test {

// Start and length are in frames, not milliseconds: at 50 fps a start of 25 lies half a second in.
struct LottieMarker {
    QString name;
    int start = 0;
    int length = 0;
};

inline QByteArray lottieFixture(const QList<LottieMarker>& markers, int frames = 100, int fps = 50)
{
    QString markerText;
    for (const LottieMarker& m : markers) {
        if (!markerText.isEmpty()) {
            markerText += u',';
        }
        // The name goes into the JSON as it is, so it must hold no quote, backslash or percent
        // placeholder.
        markerText += QStringLiteral(R"({"tm":%1,"cm":"%2","dr":%3})").arg(m.start).arg(m.name).arg(m.length);
    }
    // The arguments fill fps, frames, markers and the fade's end, in that order. With the defaults
    // the disc is fully opaque from frame 50, one second in.
    const QString json = QStringLiteral(
        R"({"v":"5.7.4","fr":%1,"ip":0,"op":%2,"w":100,"h":100,"nm":"fixture","ddd":0,"assets":[],)"
        R"("layers":[{"ddd":0,"ind":1,"ty":4,"nm":"disc.primary","sr":1,"ao":0,"ip":0,"op":10000,"st":0,"bm":0,)"
        R"("ks":{"o":{"a":1,"k":[{"t":0,"s":[0],"i":{"x":[1],"y":[1]},"o":{"x":[0],"y":[0]}},{"t":%4,"s":[100]}]},)"
        R"("r":{"a":0,"k":0},"p":{"a":0,"k":[50,50,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},)"
        R"("shapes":[{"ty":"gr","nm":"g","it":[{"ty":"el","nm":"e","d":1,"p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]}},)"
        R"({"ty":"fl","nm":"f","c":{"a":0,"k":[0.5,0.5,0.5,1]},"o":{"a":0,"k":100},"r":1},)"
        R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}]}],)"
        R"("markers":[%3]})")
                             .arg(fps)
                             .arg(frames)
                             .arg(markerText)
                             .arg(frames / 2);
    return json.toUtf8();
}

} // namespace zarvo::test
