/*
 * Fonts are requested by family name, so Qt substitutes another font while that family is not
 * loaded.
 */
#include "GlyphFont.h"

QString GlyphFont::family()
{
    return QStringLiteral("KelmarithFont");
}

QFont GlyphFont::atPixelSize(int pixels)
{
    QFont font(family());
    font.setPixelSize(pixels);
    return font;
}

QFont GlyphFont::atPointSize(int points)
{
    QFont font(family());
    font.setPointSize(points);
    return font;
}
