#pragma once

#include <QFont>
#include <QString>

// The program's glyph font (fonts/KelmarithFont.ttf, which the window's resource bundle loads):
// the astrological glyphs that Planets, ZodiacSign and the aspects name by code point, and the
// icons. Its family name is written here once; every painter and editor takes its fonts from
// here. Pure functions, any thread.
namespace GlyphFont {
QString family();
QFont atPixelSize(int pixels);
QFont atPointSize(int points);
} // namespace GlyphFont
