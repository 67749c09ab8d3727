/*
 * Builds and rewrites the HTML of the readings by plain text search; nothing here parses the
 * markup. A styled block wraps its text in a div and then completes the paragraphs inside it, and
 * the font completion of a whole document runs the same two helpers with default values. The size
 * functions share one regular expression scan that replaces just the numbers. Order matters for
 * the heading functions: insertSeparators finds headings by their tags, so it has to run before
 * titlesToBold replaces those tags.
 */
#include "ReadingMarkup.h"

#include "GlobalOptions.h"

#include <QFontInfo>
#include <QRegularExpression>

#include <cmath>

// HTML comments, so the markers travel inside a text without showing when it is rendered.
const QString ReadingMarkup::blockSeparator = QStringLiteral("<!--SEPORATOR_BLOCK-->");
const QString ReadingMarkup::separator = QStringLiteral("<!--SEPORATOR-->");
const QString ReadingMarkup::paragraphMark = QStringLiteral("<!--PARAGRAPH-->");
const QString ReadingMarkup::subtitleMark = QStringLiteral("<!--SUBTITLE-->");
const QString ReadingMarkup::userTextMark = QStringLiteral("<!-- md -->");

namespace {

const QString plainParagraph = QStringLiteral("<p>");
const QString styledParagraphStart = QStringLiteral("<p style=\"");
const QString styledSpanStart = QStringLiteral("<span style=\"");
const QString fontSizeName = QStringLiteral("font-size:");
const QString fontFamilyName = QStringLiteral("font-family:");

QString sizeProperty(const QString &size)
{
    return QStringLiteral("font-size:%1pt;").arg(size);
}

QString familyProperty(const QString &family)
{
    return QStringLiteral("font-family:'%1';").arg(family);
}

// Every "<p>" gets the style attribute of the family and size.
QString styleParagraphs(QString html, const QString &family, const QString &size)
{
    const QString attribute = QStringLiteral(" style=\"font-family:'%1'; font-size:%2pt;\"").arg(family, size);
    return html.replace(plainParagraph, QStringLiteral("<p") + attribute + QStringLiteral(">"));
}

// Every tag that starts with tagStart and sets no size (or no family) before its ">" gets them
// right after the tag start. A tag start without its ">" ends the scan: the text after it is no tag.
QString completeTags(QString html, const QString &tagStart, const QString &family, const QString &size)
{
    int from = 0;
    while (true) {
        const int start = html.indexOf(tagStart, from);
        if (start < 0)
            break;
        const int contentStart = start + tagStart.size();
        const int end = html.indexOf(QLatin1Char('>'), contentStart);
        if (end < 0)
            break;
        // This is a view into html, not a copy, so both checks have to be done before the insert
        // below changes the string.
        const QStringRef tag = html.midRef(contentStart, end - contentStart);
        QString insert;
        if (!tag.contains(fontFamilyName))
            insert += familyProperty(family);
        if (!tag.contains(fontSizeName))
            insert += sizeProperty(size);
        html.insert(contentStart, insert);
        // The insertion pushes the ">" back by its own length, and the scan resumes just behind
        // it: with end at 40 and the 15 characters of "font-size:10pt;" inserted, from becomes 56.
        from = end + insert.size() + 1;
    }
    return html;
}

} // namespace

QString ReadingMarkup::isolatedUserText(const QString &text)
{
    return QString(QChar(0x200E)) + QChar(0x2068) + text.toHtmlEscaped() + QChar(0x2069);
}

QString ReadingMarkup::styledBlock(const QString &text, const QFont &font, const QColor &color)
{
    if (text.isEmpty())
        return text;
    // On Qt 5's weight scale 57 is QFont::Medium, so DemiBold (63) and heavier come out bold and
    // Medium stays normal.
    const QString weight = font.weight() > 57 ? QStringLiteral("bold") : QStringLiteral("normal");
    const QString style = font.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal");
    const QString decoration = font.underline() ? QStringLiteral("underline") : QStringLiteral("none");
    // Six significant digits keep fractional sizes: 10.5 is written as "10.5" and 12.0 as "12".
    const QString size = QString::number(font.pointSizeF(), 'g', 6);
    const QString family = font.family();

    QString block = QStringLiteral("<div style=\" font-family:'%1'; font-size:%2pt; font-weight:") + weight
        + QStringLiteral("; font-style:") + style + QStringLiteral("; text-decoration:") + decoration
        + QStringLiteral("; color:%3;\">%4</div>");
    // Filled one by one, so that a "%" in the text is never taken for a place holder.
    block = block.arg(family).arg(size).arg(color.name()).arg(text);
    // Bare paragraphs leave this step with both properties set, so completeTags then adds
    // something only to paragraphs that came with a style of their own.
    block = styleParagraphs(block, family, size);
    return completeTags(block, styledParagraphStart, family, size);
}

QString ReadingMarkup::defaultStyledBlock(const QString &text, bool larger)
{
    if (text.isEmpty())
        return text;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(GlobalOptions::defaultPointSize() + (larger ? 2 : 0));
    return styledBlock(text, font, QColor(QStringLiteral("#000")));
}

QString ReadingMarkup::completeFontStyles(const QString &html)
{
    const QString size = QString::number(GlobalOptions::defaultPointSize());
    const QString family = QStringLiteral("Arial");
    // The tags are matched by their literal start, so a paragraph or span with a style is
    // completed only when style is its first attribute, and a span without one is left alone.
    QString result = styleParagraphs(html, family, size);
    result = completeTags(result, styledParagraphStart, family, size);
    return completeTags(result, styledSpanStart, family, size);
}

QString ReadingMarkup::replacePointSizes(const QString &html, const std::function<QString(double points)> &resize)
{
    static const QRegularExpression pointSize(QStringLiteral("font-size:\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)pt"));
    QString result;
    result.reserve(html.size());
    int from = 0;
    QRegularExpressionMatchIterator matches = pointSize.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies everything up to the number, "font-size:" included. The "pt" behind the number
        // goes out with the next piece or the tail, so for "font-size:12pt" only "12" changes.
        result += html.midRef(from, match.capturedStart(1) - from);
        result += resize(match.captured(1).toDouble());
        from = match.capturedEnd(1);
    }
    result += html.midRef(from);
    return result;
}

QString ReadingMarkup::scaleFontSizes(const QString &html, const ReadingScale &scale)
{
    return replacePointSizes(html, [&scale](double points) {
        // The casts drop the fraction instead of rounding: 11 points become 16 at a ppp of 1.5,
        // and 5 at a scaleSystem of 2 in an export.
        const int scaled = scale.format == ReadingScale::Screen ? static_cast<int>(points * scale.ppp)
                                                                : static_cast<int>(points / scale.scaleSystem);
        return QString::number(scaled);
    });
}

QString ReadingMarkup::insertSeparators(const QString &text)
{
    QString result = text;
    // The first heading gets a paragraph mark and later ones a subtitle mark, so it is renamed to
    // stay out of the replacements below. Only the 7 characters of "<#title" are swapped; the
    // remaining ">" or "1>" still tells which kind it was.
    const QString firstPlace = QStringLiteral("<#temporary");
    const int first = result.indexOf(QLatin1String("<#title"));
    if (first >= 0)
        result.replace(first, 7, firstPlace);
    const QString beforeSubtitle = separator + subtitleMark + QLatin1Char('\n');
    result.replace(QLatin1String("<#title>"), beforeSubtitle + QLatin1String("<#title>"));
    result.replace(QLatin1String("<#title1>"), beforeSubtitle + QLatin1String("<#title1>"));
    const QString afterTitle = QLatin1Char('\n') + separator + paragraphMark;
    result.replace(QLatin1String("</#title>"), QLatin1String("</#title>") + afterTitle);
    result.replace(QLatin1String("</#title1>"), QLatin1String("</#title1>") + afterTitle);
    const int placed = result.indexOf(firstPlace);
    if (placed >= 0)
        result.replace(placed, firstPlace.size(), separator + paragraphMark + QLatin1Char('\n') + QLatin1String("<#title"));
    return result;
}

QString ReadingMarkup::titlesToBold(const QString &text)
{
    QString result = text;
    // The ">" in each pattern keeps "<#title>" from matching inside "<#title1>", so the two kinds
    // can be replaced in turn.
    result.replace(QLatin1String("<#title>"), QLatin1String("<b><i>"));
    result.replace(QLatin1String("</#title>"), QLatin1String("</i></b>"));
    result.replace(QLatin1String("<#title1>"), QLatin1String("<b>"));
    result.replace(QLatin1String("</#title1>"), QLatin1String("</b>"));
    return result;
}

QString ReadingMarkup::htmlBody(const QString &html)
{
    if (html.isEmpty())
        return html;
    // Searched without its ">" because the body tag may carry attributes. A text lacking either
    // body tag counts as a fragment and is returned unchanged.
    const int body = html.indexOf(QLatin1String("<body"));
    const int bodyEnd = html.indexOf(QLatin1String("</body>"));
    if (body < 0 || bodyEnd < 0)
        return html;
    int start = -1;
    const int mark = html.indexOf(userTextMark, body);
    if (mark >= 0) {
        start = mark + userTextMark.size();
    } else {
        const int close = html.indexOf(QLatin1Char('>'), body);
        if (close < 0)
            return QString();
        start = close + 1;
    }
    // A marker that lies behind the end of the body puts start past bodyEnd, which gives an empty
    // text.
    return start <= bodyEnd ? html.mid(start, bodyEnd - start) : QString();
}

void ReadingMarkup::padBesidePicture(QString &html, const QSize &pictureSize, const QFont &font,
                                     const ReadingScale &scale)
{
    double pixels = QFontInfo(font).pixelSize();
    if (scale.format == ReadingScale::Screen)
        pixels *= scale.ppp;
    // The picture's line count below divides by this size, so zero must not get through.
    if (pixels <= 0.0)
        return;
    const int width = scale.scaleSystem < 2.0f ? 1000 : (scale.scaleSystem <= 3.0f ? 1500 : 2000);
    // At least 1, so that a picture as wide as the assumed line or wider cannot make the divisor
    // zero or negative.
    const double room = std::max(1, width - pictureSize.width());
    // An estimate from the character count, markup included. With 1175 characters, 10 pixels and a
    // room of 800 it is 12.5, rounded up to 13 lines. A picture 300 high spans 23 lines of 13
    // pixels, so the loop runs from 16 to 22 and adds 7 breaks.
    const int textLines = static_cast<int>(std::ceil((html.size() - 175) * pixels / room));
    const int pictureLines = static_cast<int>(std::floor(pictureSize.height() / (pixels * 1.3)));
    for (int line = textLines + 3; line < pictureLines; ++line)
        html += QStringLiteral("<br clear=\"left\">\n");
}
