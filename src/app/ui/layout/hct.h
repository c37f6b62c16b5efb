#pragma once

// HCT colour space (hue and chroma of CAM16, tone of L*) and tonal palettes:
// a C++ port of the published algorithm of Google's material-color-utilities
// (Apache License 2.0, Copyright 2021 Google LLC). The colour scheme of every
// theme is generated from one seed colour through these.

#include <QHash>
#include <cstdint>

namespace zarvo {

using Argb = std::uint32_t;

namespace color_math {
[[nodiscard]] double linearized(int component);
[[nodiscard]] int delinearized(double component);
[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
[[nodiscard]] double lstarFromArgb(Argb argb);
[[nodiscard]] Argb argbFromLstar(double lstar);
[[nodiscard]] Argb argbFromLinrgb(const double linrgb[3]);
[[nodiscard]] double sanitizeDegrees(double degrees);
} // namespace color_math

// CAM16 viewing conditions; the default ones are sRGB's D65 white, an
// adapting luminance of 11.72, a mid-grey background and an average surround.
struct ViewingConditions {
    double n;
    double aw;
    double nbb;
    double ncb;
    double c;
    double nc;
    double rgbD[3];
    double fl;
    double fLRoot;
    double z;

    static const ViewingConditions& standard();
};

// The CAM16 appearance of an sRGB colour.
struct Cam16 {
    double hue = 0;
    double chroma = 0;
    double j = 0;

    static Cam16 fromArgb(Argb argb);
};

// A colour as hue (0–360), chroma (0 up) and tone (0–100).
class Hct {
public:
    // The colour nearest to the request that sRGB can show; chroma is reduced
    // when the request lies outside the gamut, hue and tone are kept.
    static Hct from(double hue, double chroma, double tone);
    static Hct fromArgb(Argb argb) { return Hct(argb); }

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    [[nodiscard]] double tone() const { return m_tone; }
    [[nodiscard]] Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);
    Argb m_argb;
    double m_hue;
    double m_chroma;
    double m_tone;
};

namespace hct_solver {
[[nodiscard]] Argb solveToArgb(double hueDegrees, double chroma, double lstar);
}

// The colours of one hue and chroma at every tone.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    static TonalPalette fromArgb(Argb argb);

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    // The colour at `tone` (0–100).
    [[nodiscard]] Argb tone(double tone) const;

    bool operator==(const TonalPalette& other) const { return m_hue == other.m_hue && m_chroma == other.m_chroma; }

private:
    double m_hue = 0;
    double m_chroma = 0;
};

} // namespace zarvo
