#include "LayoutMarkupFilter.h"

#include "LayoutFiles.h"
#include "PictureAddress.h"

#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <cmath>

namespace {

// The elements the rich-text engine shows; any other tag goes, its text stays.
const QSet<QString> knownElements = {
    "a",   "address", "b",    "big",    "blockquote", "body",   "br",   "center", "cite", "code", "dd",
    "dfn", "div",     "dl",   "dt",     "em",         "font",   "h1",   "h2",     "h3",   "h4",   "h5",
    "h6",  "head",    "hr",   "html",   "i",          "img",    "kbd",  "li",     "meta", "nobr", "ol",
    "p",   "pre",     "qt",   "s",      "samp",       "small",  "span", "strong", "sub",  "sup",  "table",
    "tbody", "td",    "tfoot", "th",    "thead",      "title",  "tr",   "tt",     "u",    "ul",   "var",
    "style"};
// Elements whose content is no markup: the first two are kept with their content made safe, the
// others go with everything up to their end tag.
const QString styleElement = QStringLiteral("style");
const QString titleElement = QStringLiteral("title");
const QSet<QString> droppedWithContent = {"script", "iframe", "noembed", "noframes", "noscript", "xmp",
                                          "textarea", "plaintext", "template", "object", "applet", "embed"};
// Attributes of layout that the engine knows; anything else (an event handler, say) goes.
const QSet<QString> knownAttributes = {"align", "valign", "bgcolor", "color", "face", "size", "width",
                                       "height", "border", "cellspacing", "cellpadding", "colspan", "rowspan",
                                       "name", "id", "alt", "title", "type", "start", "dir", "content", "value",
                                       "class", "lang", "charset"};
// Attributes holding an address: kept only when it names nothing outside.
const QString linkAttribute = QStringLiteral("href");
const QSet<QString> pictureAttributes = {"src", "background"};
const QString styleAttribute = QStringLiteral("style");

struct Attribute
{
    QString name;
    QString value;
    bool hasValue = false;
};

struct Tag
{
    QString name;
    QVector<Attribute> attributes;
    bool closing = false;
    bool selfClosing = false;
    // Position just past the tag's '>'; -1 when the text ends inside the tag.
    int end = -1;
};

bool isSpace(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r')
        || ch == QLatin1Char('\f');
}

bool isAsciiLetter(QChar ch)
{
    return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
}

// A tag from its '<' on, as a browser's tokenizer reads it: the name up to a blank, '/' or '>',
// then attributes whose quoted values may hold '>'.
Tag readTag(const QString &html, int at)
{
    Tag tag;
    const int size = html.size();
    int i = at + 1;
    if (i < size && html.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const int nameStart = i;
    while (i < size && !isSpace(html.at(i)) && html.at(i) != QLatin1Char('/') && html.at(i) != QLatin1Char('>'))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    while (i < size) {
        while (i < size && (isSpace(html.at(i)) || html.at(i) == QLatin1Char('/'))) {
            tag.selfClosing = html.at(i) == QLatin1Char('/');
            ++i;
        }
        if (i >= size)
            return tag;
        if (html.at(i) == QLatin1Char('>')) {
            tag.end = i + 1;
            return tag;
        }
        tag.selfClosing = false;
        Attribute attribute;
        const int attributeStart = i++;
        while (i < size && !isSpace(html.at(i)) && html.at(i) != QLatin1Char('/') && html.at(i) != QLatin1Char('>')
               && html.at(i) != QLatin1Char('='))
            ++i;
        attribute.name = html.mid(attributeStart, i - attributeStart).toLower();
        int afterName = i;
        while (afterName < size && isSpace(html.at(afterName)))
            ++afterName;
        if (afterName < size && html.at(afterName) == QLatin1Char('=')) {
            i = afterName + 1;
            while (i < size && isSpace(html.at(i)))
                ++i;
            attribute.hasValue = true;
            if (i < size && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                const int close = html.indexOf(html.at(i), i + 1);
                if (close < 0)
                    return tag;
                attribute.value = html.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const int valueStart = i;
                while (i < size && !isSpace(html.at(i)) && html.at(i) != QLatin1Char('>'))
                    ++i;
                attribute.value = html.mid(valueStart, i - valueStart);
            }
        }
        tag.attributes.append(attribute);
    }
    return tag;
}

// An attribute value's text with its character references resolved, for the checks below; the
// value is written out anew from this text, so the reader of the result sees exactly what was
// checked. A name this list does not know stays as it was written.
QString decodeReferences(const QString &raw)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]+);?"));
    QString decoded;
    int from = 0;
    QRegularExpressionMatchIterator matches = reference.globalMatch(raw);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        decoded += raw.midRef(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        uint code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.midRef(2).toUInt(nullptr, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.midRef(1).toUInt();
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else if (name == QLatin1String("nbsp"))
            code = 0xa0;
        else {
            decoded += match.capturedRef();
            continue;
        }
        if (code == 0 || code > 0x10ffff)
            code = 0xfffd;
        decoded += QString::fromUcs4(&code, 1);
    }
    decoded += raw.midRef(from);
    return decoded;
}

QString escaped(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (ch == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (inAttribute && ch == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (inAttribute && ch == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += ch;
    }
    return out;
}

// The address a picture of a text is written with, or an empty text when it is left out (and
// why, in pictures). A data: picture is shown decoded whole, so it is measured first: at most
// maxPictureSide pixels a side, and within what the layout's pictures may still take (counted
// down by what it takes). A bundle picture is written as the bundle address it was checked as.
QString keptPicture(const QString &address, LayoutMarkupFilter::Pictures &pictures)
{
    if (!PictureAddress::isData(address)) {
        const QString bundle = PictureAddress::bundleAddress(address);
        pictures.outsideLeftOut = pictures.outsideLeftOut || bundle.isEmpty();
        return bundle;
    }
    const QSize size = PictureAddress::dataPictureSize(address);
    if (!size.isValid() || size.width() > LayoutFiles::maxPictureSide || size.height() > LayoutFiles::maxPictureSide) {
        pictures.tooLargeLeftOut = true;
        return {};
    }
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (bytes > pictures.bytesLeft) {
        pictures.overBudgetLeftOut = true;
        return {};
    }
    pictures.bytesLeft -= bytes;
    return address.trimmed();
}

// Style text between addresses: a loader the address pattern did not take whole (one left open,
// an image set, an import) goes with the rest of its declaration.
QString withoutLoaders(const QStringRef &css)
{
    static const QRegularExpression loaders(QStringLiteral("url\\s*\\(|image-set\\s*\\(|expression\\s*\\(|@import"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = css.toString();
    QString out;
    int from = 0;
    QRegularExpressionMatch match;
    while ((match = loaders.match(text, from)).hasMatch()) {
        out += text.midRef(from, match.capturedStart() - from);
        const int declarationEnd = text.indexOf(QLatin1Char(';'), match.capturedEnd());
        from = declarationEnd < 0 ? text.size() : declarationEnd;
    }
    out += text.midRef(from);
    return out;
}

// Style text with nothing that loads: an address other than a kept picture becomes "none", and
// escapes (which could spell "url") are dropped.
QString filteredStyle(QString css, LayoutMarkupFilter::Pictures &pictures)
{
    static const QRegularExpression address(
        QStringLiteral("url\\s*\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\"']*))\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainAddress(QStringLiteral("^[A-Za-z0-9+/=:;,._%-]*$"));
    css.remove(QLatin1Char('\\'));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator matches = address.globalMatch(css);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += withoutLoaders(css.midRef(from, match.capturedStart() - from));
        const QString target = (match.captured(1) + match.captured(2) + match.captured(3)).trimmed();
        QString kept;
        if (plainAddress.match(target).hasMatch())
            kept = keptPicture(target, pictures);
        else
            pictures.outsideLeftOut = true;
        // The bundle address is plain too: what was checked is what is written.
        out += !kept.isEmpty() && plainAddress.match(kept).hasMatch() ? QStringLiteral("url(%1)").arg(kept)
                                                                       : QStringLiteral("none");
        from = match.capturedEnd();
    }
    out += withoutLoaders(css.midRef(from));
    return out;
}

// The tag written anew; empty when it goes whole: a picture element whose picture is left out
// would leave its box (as wide and high as it says) on the page.
QString writtenTag(const Tag &tag, LayoutMarkupFilter::Pictures &pictures)
{
    if (tag.closing)
        return QStringLiteral("</%1>").arg(tag.name);
    QString out = QLatin1Char('<') + tag.name;
    for (const Attribute &attribute : tag.attributes) {
        const bool isLink = attribute.name == linkAttribute;
        const bool isPicture = pictureAttributes.contains(attribute.name);
        const bool isStyle = attribute.name == styleAttribute;
        const bool isHttpEquiv = attribute.name == QLatin1String("http-equiv");
        if (!knownAttributes.contains(attribute.name) && !isLink && !isPicture && !isStyle && !isHttpEquiv)
            continue;
        QString value = decodeReferences(attribute.value);
        // The editor's own meta element names the character set; any other (a refresh, say) goes.
        if (isHttpEquiv && value.trimmed().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) != 0)
            continue;
        if (isLink && !value.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (isPicture) {
            value = keptPicture(value, pictures);
            if (value.isEmpty() && tag.name == QLatin1String("img"))
                return {};
            if (value.isEmpty())
                continue;
        }
        if (isStyle)
            value = filteredStyle(value, pictures);
        // A meta element's content names an address only for the purposes dropped above.
        if (attribute.name == QLatin1String("content") && value.contains(QLatin1Char(':')))
            continue;
        out += QLatin1Char(' ') + attribute.name;
        if (attribute.hasValue)
            out += QStringLiteral("=\"%1\"").arg(escaped(value, true));
    }
    return out + (tag.selfClosing ? QStringLiteral(" />") : QStringLiteral(">"));
}

// Where the content of a raw-text element ends: at its end tag, or the end of the text.
int rawTextEnd(const QString &html, int from, const QString &name, int *afterEndTag)
{
    const QString endTag = QStringLiteral("</") + name;
    int at = from;
    while ((at = html.indexOf(endTag, at, Qt::CaseInsensitive)) >= 0) {
        const int next = at + endTag.size();
        if (next >= html.size() || isSpace(html.at(next)) || html.at(next) == QLatin1Char('/')
            || html.at(next) == QLatin1Char('>')) {
            const int close = html.indexOf(QLatin1Char('>'), next);
            *afterEndTag = close < 0 ? html.size() : close + 1;
            return at;
        }
        at = next;
    }
    *afterEndTag = html.size();
    return html.size();
}

} // namespace

QString LayoutMarkupFilter::filtered(const QString &html, Pictures &pictures)
{
    // A text never set stays one (files keep the difference).
    if (html.isEmpty())
        return html;
    QString out;
    out.reserve(html.size());
    const int size = html.size();
    int i = 0;
    while (i < size) {
        const QChar ch = html.at(i);
        if (ch != QLatin1Char('<')) {
            out += ch == QLatin1Char('>') ? QStringLiteral("&gt;") : QString(ch);
            ++i;
            continue;
        }
        const QStringRef rest = html.midRef(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            // "<!-->" and "<!--->" are whole (empty) comments to a browser.
            int contentEnd = -1;
            int end = -1;
            if (rest.startsWith(QLatin1String("<!-->")) || rest.startsWith(QLatin1String("<!--->"))) {
                end = i + (rest.startsWith(QLatin1String("<!-->")) ? 5 : 6);
            } else {
                contentEnd = html.indexOf(QLatin1String("-->"), i + 4);
                end = contentEnd < 0 ? size : contentEnd + 3;
            }
            const QString content = contentEnd < 0 ? QString() : html.mid(i + 4, contentEnd - i - 4);
            // The program's own markers are kept; a comment that holds markup may not end where
            // another reader ends it, so it goes.
            if (contentEnd >= 0 && !content.contains(QLatin1Char('<')) && !content.contains(QLatin1Char('>')))
                out += QStringLiteral("<!--") + content + QStringLiteral("-->");
            i = end;
            continue;
        }
        if (rest.startsWith(QLatin1String("<!")) || rest.startsWith(QLatin1String("<?"))) {
            const int close = html.indexOf(QLatin1Char('>'), i);
            const int end = close < 0 ? size : close + 1;
            if (close >= 0 && rest.startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive)
                && html.indexOf(QLatin1Char('<'), i + 1) > close)
                out += html.midRef(i, end - i);
            i = end;
            continue;
        }
        const bool opensTag = i + 1 < size
            && (isAsciiLetter(html.at(i + 1))
                || (html.at(i + 1) == QLatin1Char('/') && i + 2 < size && isAsciiLetter(html.at(i + 2))));
        if (!opensTag) {
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        const Tag tag = readTag(html, i);
        if (tag.end < 0)
            break; // a tag cut off at the end shows nothing
        i = tag.end;
        if (!tag.closing && (droppedWithContent.contains(tag.name) || tag.name == styleElement || tag.name == titleElement)) {
            int after = 0;
            const int contentEnd = rawTextEnd(html, i, tag.name, &after);
            const QString content = html.mid(i, contentEnd - i);
            if (tag.name == styleElement)
                out += writtenTag(tag, pictures) + filteredStyle(content, pictures).remove(QLatin1Char('<'))
                    + QStringLiteral("</style>");
            else if (tag.name == titleElement)
                out += writtenTag(tag, pictures) + escaped(content, false) + QStringLiteral("</title>");
            i = after;
            continue;
        }
        if (knownElements.contains(tag.name))
            out += writtenTag(tag, pictures);
    }
    return out;
}

void LayoutMarkupFilter::repairFont(QFont &font, int defaultPointSize)
{
    QString family = font.family();
    family.remove(QRegularExpression(QStringLiteral("[<>\"'&;{}\\\\\\x00-\\x1f\\x7f]")));
    if (family != font.family())
        font.setFamily(family);
    const qreal points = font.pointSizeF();
    if (font.pixelSize() <= 0 && !(std::isfinite(points) && points > 0))
        font.setPointSize(defaultPointSize);
}
