#include "CityNameMatch.h"

#include <QChar>

#include <algorithm>

namespace {
// Letters a canonical decomposition leaves whole, as they are commonly written without their
// stroke or ligature on a keyboard without them.
QStringView plainLetters(QChar letter)
{
    switch (letter.unicode()) {
    case 0x00DF: return u"ss"; // ß
    case 0x00E6: return u"ae"; // æ
    case 0x00F0: return u"d";  // ð
    case 0x00F8: return u"o";  // ø
    case 0x00FE: return u"th"; // þ
    case 0x0111: return u"d";  // đ
    case 0x0131: return u"i";  // dotless i
    case 0x0142: return u"l";  // ł
    case 0x0153: return u"oe"; // œ
    default: return {};
    }
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// A word begins after anything that is neither a letter nor a digit: a space, a hyphen, an
// apostrophe, a bracket.
bool beginsWord(QStringView text, int index)
{
    return index == 0 || !text.at(index - 1).isLetterOrNumber();
}

// The full word of a two-letter abbreviation of folded text; empty for any other pair.
QStringView fullWord(QChar first)
{
    switch (first.unicode()) {
    case 'f': return u"fort";
    case 'm': return u"mount";
    case 's': return u"saint";
    default: return {};
    }
}

// "St", "Mt" and "Ft" written out, as names are written either way ("St. Petersburg", "Saint
// Petersburg"). Only a word that something other than a letter or digit follows is one of them:
// a key that ends in "st" may still become "Stockholm". A dot after it goes with it.
QString withFullWords(QString folded)
{
    for (int i = 0; i + 2 < folded.size(); ++i) {
        if (folded.at(i + 1) != QLatin1Char('t') || fullWord(folded.at(i)).isEmpty() || !beginsWord(folded, i)
            || folded.at(i + 2).isLetterOrNumber())
            continue;
        const QStringView word = fullWord(folded.at(i));
        const int length = folded.at(i + 2) == QLatin1Char('.') ? 3 : 2;
        folded.replace(i, length, word.data(), int(word.size()));
        i += int(word.size()) - 1;
    }
    return folded;
}
} // namespace

QString CityNameMatch::folded(QStringView text)
{
    // Most names are plain ASCII, which folds to its lower case alone: nothing to decompose, no
    // marks to drop. The shortcut takes about half off the time the city file takes to read.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString lower = text.toString();
        for (QChar &c : lower) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
        }
        return withFullWords(lower);
    }
    const QString decomposed = text.toString().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (isMark(c))
            continue;
        const QStringView plain = plainLetters(c);
        if (plain.isEmpty())
            result.append(c);
        else
            result.append(plain);
    }
    return withFullWords(result);
}

CityNameMatch::Rank CityNameMatch::rank(QStringView foldedName, QStringView foldedKey)
{
    if (foldedKey.isEmpty() || foldedKey.size() > foldedName.size())
        return NoMatch;
    if (foldedName.startsWith(foldedKey))
        return foldedName.size() == foldedKey.size() ? WholeName : NameStart;
    for (int from = 1;;) {
        const int at = foldedName.indexOf(foldedKey, from);
        if (at < 0)
            return NoMatch;
        if (beginsWord(foldedName, at))
            return WordStart;
        from = at + 1;
    }
}
